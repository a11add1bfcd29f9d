#pragma once
// The Bullet side of the physics world: the slots of colliders, bodies and joints,
// and the class that keeps them in step with Bullet's world. Only the physics
// world's own sources include this (PhysicsWorld.h hides it behind a pimpl), so
// Bullet's headers reach nothing else.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <numbers>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/base/SlotMap.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"

namespace engine::physics::bullet {

constexpr uint32_t kNone = 0xFFFFFFFFu;
// Shapes never get thinner than this, so a zero size or scale stays a valid shape.
constexpr float kMinExtent = 1e-4f;
// Bullet keeps a margin inside boxes; thin boxes need a thinner one.
constexpr float kBoxMargin = 0.04f;
constexpr float kFriction = 0.6f;
constexpr float kSleepLinear = 0.15f;
constexpr float kSleepAngular = 0.15f;
constexpr float kMaxRayLength = 1e5f;
// How far past its broadphase bounds a body may have been pushed within one step.
constexpr float kBoundsSlack = 0.25f;

// What a Bullet object stands for; kept in its user index 2, its slot in user index.
enum ObjectKind : int { kStaticObject = 0, kTriggerObject = 1, kBodyObject = 2 };

inline btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const Pose& p) {
  glm::quat q = p.rotation;
  float len = glm::length(q);
  q = len > 1e-6f ? q / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return btTransform(ToBt(q), ToBt(p.position));
}
inline Pose ToPose(const btTransform& t) { return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())}; }
inline btTransform Translation(const btVector3& v) { return btTransform(btQuaternion::getIdentity(), v); }

inline bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

inline bool SameTransform(const btTransform& a, const btTransform& b) {
  constexpr float kEps = 1e-5f;
  if ((a.getOrigin() - b.getOrigin()).length2() > kEps * kEps) return false;
  return std::abs(a.getRotation().dot(b.getRotation())) > 1.0f - kEps;
}

inline btVector3 FactorFor(Constraints c, Constraints x, Constraints y, Constraints z) {
  return {HasAll(c, x) ? 0.0f : 1.0f, HasAll(c, y) ? 0.0f : 1.0f, HasAll(c, z) ? 0.0f : 1.0f};
}

struct ColliderSlot {
  std::string name;
  uint64_t userData = 0;
  ColliderShape shape = BoxShape{};
  glm::vec3 scale{1.0f};
  Pose pose;                                     // world pose of the frame while static
  btTransform offset = btTransform::getIdentity();  // frame relative to the body's frame
  uint32_t body = kNone;
  int layer = 0;
  bool trigger = false;
  bool enabled = true;
  std::unique_ptr<btConvexInternalShape> btShape;
  btVector3 center{0, 0, 0};  // shape centre in the frame, scaled
  float volume = 0.0f;
  // Stands for the collider while it is static or a trigger; a solid collider on a
  // body lives in the body's shape instead and this stays out of the world.
  std::unique_ptr<btCollisionObject> object;
  bool objectInWorld = false;
};

struct BodySlot {
  std::string name;
  uint64_t userData = 0;
  uint32_t group = 0;  // bodies of one nonzero group never touch (a ragdoll's bones)
  float mass = 1.0f;
  bool kinematic = false;
  bool useGravity = true;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  Constraints constraints = Constraints::None;
  // The body's shape: one solid collider's own shape, or a compound of several (empty
  // when it has none). Bullet's transform of the body sits at its centre of mass,
  // comFrame from the body's own frame.
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rb;
  btTransform comFrame = btTransform::getIdentity();
  btTransform comFrameInverse = btTransform::getIdentity();
  btVector3 unitInertia{0, 0, 0};  // principal inertia for a mass of 1
  std::vector<uint32_t> colliders;
  uint32_t layers = 0;  // layers of the solid colliders in its shape
  bool dirty = false;
  bool enabled = true;
  bool inWorld = false;
  std::optional<glm::vec3> pendingPosition;
  std::optional<glm::quat> pendingRotation;
  // Step bookkeeping.
  btVector3 moveVelocity{0, 0, 0};
  btVector3 ownVelocity{0, 0, 0};
  bool awakeBeforeStep = false;
  bool movedByCall = false;
  // Moves on whenever the body leaves or rejoins Bullet's world or its centre of mass
  // moves, so joints know to rebuild their constraints.
  uint32_t version = 0;
};

struct JointSlot {
  JointDesc desc;
  uint32_t a = kNone, b = kNone;  // body slots; b is kNone for a joint to the world
  uint32_t versionA = 0, versionB = 0;
  std::unique_ptr<btTypedConstraint> constraint;
  bool inWorld = false;
  bool broken = false;
};

struct TriggerPair {
  uint32_t trigger, triggerGeneration, other, otherGeneration;
  uint64_t triggerUserData, otherUserData;

  auto Key() const { return std::tie(trigger, triggerGeneration, other, otherGeneration); }
};

bool ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b);

// Everything behind PhysicsWorld. It lives at a fixed address (inside the pimpl), so
// Bullet objects may point back at it.
class BulletWorld {
 public:
  BulletWorld();
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  // ---- lookups ----

  ColliderSlot* Collider(ColliderId id) { return colliders_.Get(id); }
  const ColliderSlot* Collider(ColliderId id) const { return colliders_.Get(id); }
  BodySlot* Body(BodyId id) { return bodies_.Get(id); }
  const BodySlot* Body(BodyId id) const { return bodies_.Get(id); }
  uint32_t IndexOf(const ColliderSlot& c) const { return colliders_.IndexOf(c); }
  uint32_t IndexOf(const BodySlot& b) const { return bodies_.IndexOf(b); }
  uint32_t IndexOf(const JointSlot& j) const { return joints_.IndexOf(j); }
  BodyId IdOf(const BodySlot& b) const { return bodies_.IdAt(IndexOf(b)); }
  JointSlot* Joint(JointId id) { return joints_.Get(id); }
  const JointSlot* Joint(JointId id) const { return joints_.Get(id); }

  static int KindOf(const btCollisionObject& o) { return o.getUserIndex2(); }
  static uint32_t SlotOf(const btCollisionObject& o) { return static_cast<uint32_t>(o.getUserIndex()); }

  uint32_t LayersOf(const btCollisionObject& o) const {
    if (KindOf(o) == kBodyObject) return bodies_.At(SlotOf(o)).layers;
    return 1u << colliders_.At(SlotOf(o)).layer;
  }
  uint32_t CollideMaskOf(uint32_t layers) const {
    uint32_t mask = 0;
    for (int i = 0; i < kLayerCount; ++i)
      if (layers & (1u << i)) mask |= layerRows_[static_cast<size_t>(i)];
    return mask;
  }
  bool LayersCollide(int a, int b) const { return (layerRows_[static_cast<size_t>(a)] >> b) & 1u; }
  int LayerOfShape(const btCollisionShape& s) const {
    return colliders_.At(static_cast<uint32_t>(s.getUserIndex())).layer;
  }

  // Contacts: solid against solid, at least one dynamic, layers willing.
  bool SolidPairAllowed(const btCollisionObject& a, const btCollisionObject& b) const {
    if (KindOf(a) == kTriggerObject || KindOf(b) == kTriggerObject) return false;
    if (a.isStaticOrKinematicObject() && b.isStaticOrKinematicObject()) return false;
    if (KindOf(a) == kBodyObject && KindOf(b) == kBodyObject) {
      const uint32_t group = bodies_.At(SlotOf(a)).group;
      if (group != 0 && group == bodies_.At(SlotOf(b)).group) return false;
    }
    return (CollideMaskOf(LayersOf(a)) & LayersOf(b)) != 0;
  }

  // Trigger overlaps: the trigger rules of TriggerEvents.
  bool TriggerMayTouch(uint32_t trigger, const btCollisionObject& o) const {
    const ColliderSlot& t = colliders_.At(trigger);
    uint32_t layers = 0;
    switch (KindOf(o)) {
      case kTriggerObject: return false;
      case kStaticObject:
        if (t.body == kNone) return false;
        layers = 1u << colliders_.At(SlotOf(o)).layer;
        break;
      case kBodyObject:
        if (SlotOf(o) == t.body) return false;
        layers = bodies_.At(SlotOf(o)).layers;
        break;
      default: return false;
    }
    return (layerRows_[static_cast<size_t>(t.layer)] & layers) != 0;
  }

  // ---- world settings ----

  glm::vec3 Gravity() const { return gravity_; }
  void SetGravity(glm::vec3 g);

  static bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

  void SetLayerCollision(int a, int b, bool collide);
  bool GetLayerCollision(int a, int b) const { return ValidLayer(a) && ValidLayer(b) && LayersCollide(a, b); }

  // ---- colliders ----

  std::string Describe(const ColliderSlot& c) const;
  std::string Describe(const BodySlot& b) const;
  /// True when `v` is finite; otherwise logs "physics: <slot>: <what> is not finite; <instead>".
  template <class Slot>
  bool FiniteOrLogged(const Slot& slot, glm::vec3 v, std::string_view what, std::string_view instead) const {
    if (Finite(v)) return true;
    Log::Error(fmt::format("physics: {}: {} is not finite; {}", Describe(slot), what, instead));
    return false;
  }
  ColliderId CreateCollider(const ColliderDesc& desc);
  void DestroyCollider(ColliderId id);
  void SetShape(ColliderSlot& c, const ColliderShape& shape);
  void SetScale(ColliderSlot& c, glm::vec3 scale);
  Pose ColliderPose(const ColliderSlot& c) const;
  void SetColliderPose(ColliderSlot& c, const Pose& pose);
  void SetTrigger(ColliderSlot& c, bool trigger);
  void SetEnabled(ColliderSlot& c, bool enabled);
  void SetLayer(ColliderSlot& c, int layer);
  void Attach(ColliderSlot& c, BodySlot& b);
  void Detach(ColliderSlot& c);
  BodyId BodyOf(const ColliderSlot& c) const;

  // ---- bodies ----

  BodyId CreateBody(const BodyDesc& desc);
  void DestroyBody(BodyId id);
  // The body's own frame (its pose); Bullet's transform sits at the centre of mass.
  static btTransform BodyFrame(const BodySlot& b);
  void SetBodyPose(BodySlot& b, const Pose& pose);
  void SetMass(BodySlot& b, float mass);
  void SetKinematic(BodySlot& b, bool kinematic);
  void SetBodyEnabled(BodySlot& b, bool enabled);
  void SetUseGravity(BodySlot& b, bool use);
  void SetDrag(BodySlot& b, float drag, bool angular);
  void SetConstraints(BodySlot& b, Constraints constraints);
  void SetVelocity(BodySlot& b, glm::vec3 v);
  void SetAngularVelocity(BodySlot& b, glm::vec3 w);
  glm::vec3 CenterOfMass(BodySlot& b);
  void AddForce(BodySlot& b, glm::vec3 f, ForceMode mode);

  void AddExplosionForce(BodySlot& b, float force, glm::vec3 at, float radius, float upwards,
                         ForceMode mode);

  // ---- step ----

  void Step(float dt);

  std::span<const TriggerEvent> TriggerEvents() const { return events_; }
  std::span<const BodyId> MovedBodies() const { return moved_; }
  std::span<const JointId> BrokenJoints() const { return broken_; }

  // ---- joints ----

  JointId CreateJoint(const JointDesc& desc);
  void DestroyJoint(JointSlot& j);

  bool IsBroken(const JointSlot& j) const { return j.broken; }

  // Pairs already cached were let in by the old filter: re-adding the body asks again.
  void Refilter(BodySlot& b);

  std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t mask,
                                    bool hitTriggers);
  void Flush();

 private:
  void RemoveConstraint(JointSlot& j);
  // Bullet's constraint frames sit in each body's centre-of-mass frame; ours in the
  // body's own frame, so they are worked out again whenever a body is rebuilt.
  void BuildConstraint(JointSlot& j);
  void SyncJoints(float dt);
  void CollectBrokenJoints();

  struct PairFilter final : btOverlapFilterCallback {
    explicit PairFilter(const BulletWorld& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
      return world.SolidPairAllowed(*static_cast<const btCollisionObject*>(a->m_clientObject),
                                    *static_cast<const btCollisionObject*>(b->m_clientObject));
    }
    const BulletWorld& world;
  };
  // Does a convex pair touch? GJK alone answers it (Bullet's contact queries would also
  // work out how deep, which costs several times more). Cores plus margins are the shapes.
  static bool Touching(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                       const btTransform& tb);
  // Collects the solid colliders that touch one trigger.
  struct TriggerQuery final : btBroadphaseAabbCallback {
    TriggerQuery(const BulletWorld& w, uint32_t t, std::vector<uint32_t>& out) : world(w), trigger(t), hits(out) {
      const ColliderSlot& c = world.colliders_.At(t);
      object = c.object.get();
      shape = c.btShape.get();
      shape->getAabb(object->getWorldTransform(), lo, hi);
    }
    // The broadphase bounds of bodies date from the start of the step, stretched over
    // their predicted move; contacts may have pushed a body a little past them.
    btVector3 SearchLo() const { return lo - btVector3(kBoundsSlack, kBoundsSlack, kBoundsSlack); }
    btVector3 SearchHi() const { return hi + btVector3(kBoundsSlack, kBoundsSlack, kBoundsSlack); }
    bool process(const btBroadphaseProxy* proxy) override {
      const auto& o = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (&o == object || !world.TriggerMayTouch(trigger, o)) return true;
      const btCollisionShape* s = o.getCollisionShape();
      if (!s->isCompound()) {
        Test(*s, o.getWorldTransform());
        return true;
      }
      const auto& compound = static_cast<const btCompoundShape&>(*s);
      int layer = world.colliders_.At(trigger).layer;
      for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const btCollisionShape& child = *compound.getChildShape(i);
        if (world.LayersCollide(layer, world.LayerOfShape(child)))
          Test(child, o.getWorldTransform() * compound.getChildTransform(i));
      }
      return true;
    }
    void Test(const btCollisionShape& s, const btTransform& t) {
      btVector3 otherLo, otherHi;
      s.getAabb(t, otherLo, otherHi);
      if (!TestAabbAgainstAabb2(lo, hi, otherLo, otherHi)) return;
      if (Touching(*shape, object->getWorldTransform(), static_cast<const btConvexShape&>(s), t))
        hits.push_back(static_cast<uint32_t>(s.getUserIndex()));
    }
    const BulletWorld& world;
    uint32_t trigger;
    std::vector<uint32_t>& hits;
    const btCollisionObject* object;
    const btConvexShape* shape;
    btVector3 lo, hi;
  };

  struct RayQuery final : btCollisionWorld::ClosestRayResultCallback {
    RayQuery(const BulletWorld& w, const btVector3& from, const btVector3& to, uint32_t m, bool triggers)
        : ClosestRayResultCallback(from, to), world(w), mask(m), hitTriggers(triggers) {
      // The default ray-versus-convex test is off by up to a centimetre.
      m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto& o = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (KindOf(o) == kTriggerObject && !hitTriggers) return false;
      return (world.LayersOf(o) & mask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      const btCollisionObject& o = *r.m_collisionObject;
      uint32_t c = SlotOf(o);
      if (KindOf(o) == kBodyObject) {
        const btCollisionShape* shape = o.getCollisionShape();
        if (shape->isCompound()) {
          const auto& compound = static_cast<const btCompoundShape&>(*shape);
          int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
          if (child < 0 || child >= compound.getNumChildShapes()) return m_closestHitFraction;
          shape = compound.getChildShape(child);
        }
        c = static_cast<uint32_t>(shape->getUserIndex());
        if (!(mask & (1u << world.colliders_.At(c).layer))) return m_closestHitFraction;
      }
      collider = c;
      return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const BulletWorld& world;
    uint32_t mask;
    bool hitTriggers;
    uint32_t collider = kNone;
  };

  struct WakeQuery final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (KindOf(*o) == kBodyObject && !o->isStaticOrKinematicObject()) o->activate(true);
      return true;
    }
  };
  // Shapes still referenced by a compound wait here until the compound is rebuilt.
  void Retire(std::unique_ptr<btConvexInternalShape> shape);
  void RetireFlush();
  void SetBodyInWorld(BodySlot& b, bool in);
  void MarkDirty(BodySlot& b);
  void RemoveFromBody(ColliderSlot& c);
  void UpdateObjectFlags(ColliderSlot& c);
  // Puts the collider's own object where the collider is now.
  void PlaceObject(ColliderSlot& c);
  void SyncTriggers(BodySlot& b);
  void UpdateMembership(ColliderSlot& c);
  void SetObjectInWorld(ColliderSlot& c, bool in);
  void WakeAround(const btCollisionObject& o);
  void RebuildShape(ColliderSlot& c);
  void ApplyFactors(BodySlot& b);
  void ApplyMotionType(BodySlot& b);
  // Rebuilds the body's shape from its solid colliders and re-adds it to the world,
  // keeping its pose and motion.
  void Rebuild(BodySlot& b);
  void BeginStep(BodySlot& b, float dt);
  void EndStep(BodySlot& b);
  void UpdateTriggers();
  // Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms (4.4 MB,
  // cleared at start: 3 ms of it). A level touches a few dozen pairs (34 manifolds at
  // most over 40 autoplayed levels); past the pools Bullet takes more from the heap, so
  // these sizes only bound the up-front block, which is resident for the whole run.
  static btDefaultCollisionConstructionInfo PoolSizes();
  btDefaultCollisionConfiguration config_{PoolSizes()};
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld dynamics_;
  PairFilter filter_{*this};
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::array<uint32_t, kLayerCount> layerRows_{};
  SlotMap<ColliderSlot, ColliderId> colliders_;
  SlotMap<BodySlot, BodyId> bodies_;
  SlotMap<JointSlot, JointId> joints_;
  std::vector<JointId> broken_;
  std::vector<uint32_t> dirtyBodies_;
  std::vector<std::unique_ptr<btConvexInternalShape>> retired_;
  bool boundsStale_ = false;

  std::vector<TriggerPair> overlaps_;  // overlapping at the end of the last step
  std::vector<TriggerPair> current_;
  std::vector<uint32_t> hits_;
  std::vector<TriggerEvent> events_;
  std::vector<BodyId> moved_;
};

}  // namespace engine::physics::bullet
