#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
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
#include <limits>

#include "engine/base/SlotMap.h"
#include "engine/platform/Log.h"

namespace engine::physics {
namespace {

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

btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
btTransform ToBt(const Pose& p) {
  glm::quat q = p.rotation;
  float len = glm::length(q);
  q = len > 1e-6f ? q / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return btTransform(ToBt(q), ToBt(p.position));
}
Pose ToPose(const btTransform& t) { return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())}; }
btTransform Translation(const btVector3& v) { return btTransform(btQuaternion::getIdentity(), v); }

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool SameTransform(const btTransform& a, const btTransform& b) {
  constexpr float kEps = 1e-5f;
  if ((a.getOrigin() - b.getOrigin()).length2() > kEps * kEps) return false;
  return std::abs(a.getRotation().dot(b.getRotation())) > 1.0f - kEps;
}

btVector3 FactorFor(Constraints c, Constraints x, Constraints y, Constraints z) {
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

class World;
bool ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b);

// Everything behind PhysicsWorld. It lives at a fixed address (inside the pimpl), so
// Bullet objects may point back at it.
class World {
 public:
  World() : dynamics_(&dispatcher_, &broadphase_, &solver_, &config_) {
    layerRows_.fill(kAllLayers);
    dynamics_.setGravity(ToBt(gravity_));
    // Static colliders never move on their own; their bounds are refreshed when moved.
    dynamics_.setForceUpdateAllAabbs(false);
    dynamics_.getPairCache()->setOverlapFilterCallback(&filter_);
    // Six solver passes, as game engines commonly use; Bullet's ten cost a tenth more per
    // step and our scenes have no tall stacks that would need them.
    dynamics_.getSolverInfo().m_numIterations = 6;
    // Bullet offers one global hook for pairs inside compound shapes; it lets each
    // world filter the colliders of a body by layer (shapes tell whose they are).
    gCompoundChildShapePairCallback = &ChildShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMayTouch;
  }

  ~World() {
    // Bullet's world must not outlive-reference our objects: take them all out first.
    joints_.ForEach([&](JointId, JointSlot& j) { RemoveConstraint(j); });
    auto& objects = dynamics_.getCollisionObjectArray();
    for (int i = objects.size() - 1; i >= 0; --i) dynamics_.removeCollisionObject(objects[i]);
  }

  World(const World&) = delete;
  World& operator=(const World&) = delete;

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
  void SetGravity(glm::vec3 g) {
    if (!Finite(g)) {
      Log::Error(fmt::format("physics: gravity ({}, {}, {}) is not a finite vector; keeping the old one",
                             g.x, g.y, g.z));
      return;
    }
    gravity_ = g;
    dynamics_.setGravity(ToBt(g));
    bodies_.ForEach([&](BodyId, BodySlot& b) {
      if (b.kinematic || !b.useGravity) return;
      b.rb->setGravity(ToBt(g));
      b.rb->activate(true);
    });
  }

  static bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

  void SetLayerCollision(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
      Log::Error(fmt::format("physics: layer collision ({}, {}) names a layer outside 0..31; ignored", a, b));
      return;
    }
    auto set = [&](int row, int bit) {
      uint32_t& r = layerRows_[static_cast<size_t>(row)];
      r = collide ? (r | (1u << bit)) : (r & ~(1u << bit));
    };
    set(a, b);
    set(b, a);
    // Bullet filters pairs only when they first meet; re-adding the bodies re-files them.
    bodies_.ForEach([&](BodyId, BodySlot& body) { MarkDirty(body); });
  }
  bool GetLayerCollision(int a, int b) const { return ValidLayer(a) && ValidLayer(b) && LayersCollide(a, b); }

  // ---- colliders ----

  std::string Describe(const ColliderSlot& c) const {
    return c.name.empty() ? fmt::format("collider #{}", IndexOf(c)) : fmt::format("collider '{}'", c.name);
  }
  std::string Describe(const BodySlot& b) const {
    return b.name.empty() ? fmt::format("body #{}", IndexOf(b)) : fmt::format("body '{}'", b.name);
  }

  ColliderId CreateCollider(const ColliderDesc& desc) {
    const ColliderId id = colliders_.Insert(ColliderSlot{});
    const uint32_t index = id.index;
    ColliderSlot& c = colliders_.At(index);
    c.name = desc.name;
    c.userData = desc.userData;
    c.shape = desc.shape;
    c.scale = desc.scale;
    c.pose = desc.pose;
    c.trigger = desc.isTrigger;
    c.enabled = desc.enabled;
    c.layer = 0;
    if (!ValidLayer(desc.layer)) {
      Log::Error(fmt::format("physics: {}: layer {} is outside 0..31; using 0", Describe(c), desc.layer));
    } else {
      c.layer = desc.layer;
    }
    if (!Finite(c.pose.position)) {
      Log::Error(fmt::format("physics: {}: position is not finite; using the origin", Describe(c)));
      c.pose.position = glm::vec3(0.0f);
    }
    c.object = std::make_unique<btCollisionObject>();
    c.object->setUserIndex(static_cast<int>(index));
    c.object->setFriction(kFriction);
    c.object->setActivationState(ISLAND_SLEEPING);
    RebuildShape(c);
    UpdateObjectFlags(c);
    PlaceObject(c);
    UpdateMembership(c);
    return id;
  }

  void DestroyCollider(ColliderId id) {
    ColliderSlot* c = Collider(id);
    if (!c) return;
    if (c->body != kNone) RemoveFromBody(*c);
    SetObjectInWorld(*c, false);
    Retire(std::move(c->btShape));
    colliders_.Remove(id);
  }

  void SetShape(ColliderSlot& c, const ColliderShape& shape) {
    c.shape = shape;
    RebuildShape(c);
  }
  void SetScale(ColliderSlot& c, glm::vec3 scale) {
    c.scale = scale;
    RebuildShape(c);
  }

  Pose ColliderPose(const ColliderSlot& c) const {
    if (c.body == kNone) return c.pose;
    return ToPose(BodyFrame(bodies_.At(c.body)) * c.offset);
  }

  void SetColliderPose(ColliderSlot& c, const Pose& pose) {
    if (!Finite(pose.position)) {
      Log::Error(fmt::format("physics: {}: position is not finite; pose not changed", Describe(c)));
      return;
    }
    if (c.body != kNone) {
      BodySlot& b = bodies_.At(c.body);
      btTransform offset = BodyFrame(b).inverse() * ToBt(pose);
      if (SameTransform(offset, c.offset)) return;
      c.offset = offset;
      if (c.trigger) {
        PlaceObject(c);
      } else {
        MarkDirty(b);
      }
      return;
    }
    c.pose = pose;
    PlaceObject(c);
  }

  void SetTrigger(ColliderSlot& c, bool trigger) {
    if (c.trigger == trigger) return;
    SetObjectInWorld(c, false);  // re-added below so Bullet re-files its pairs
    c.trigger = trigger;
    UpdateObjectFlags(c);
    if (c.body != kNone) MarkDirty(bodies_.At(c.body));
    PlaceObject(c);
    UpdateMembership(c);
  }

  void SetEnabled(ColliderSlot& c, bool enabled) {
    if (c.enabled == enabled) return;
    c.enabled = enabled;
    if (c.body != kNone && !c.trigger) MarkDirty(bodies_.At(c.body));
    if (enabled) PlaceObject(c);
    UpdateMembership(c);
  }

  void SetLayer(ColliderSlot& c, int layer) {
    if (!ValidLayer(layer)) {
      Log::Error(fmt::format("physics: {}: layer {} is outside 0..31; layer not changed", Describe(c), layer));
      return;
    }
    if (c.layer == layer) return;
    c.layer = layer;
    if (c.body != kNone && !c.trigger) MarkDirty(bodies_.At(c.body));
    if (c.objectInWorld) {  // re-file its pairs under the new layer
      SetObjectInWorld(c, false);
      UpdateMembership(c);
    }
  }

  void Attach(ColliderSlot& c, BodySlot& b) {
    uint32_t bodyIndex = IndexOf(b);
    if (c.body == bodyIndex) return;
    Pose world = ColliderPose(c);
    if (c.body != kNone) RemoveFromBody(c);
    c.offset = BodyFrame(b).inverse() * ToBt(world);
    c.body = bodyIndex;
    b.colliders.push_back(IndexOf(c));
    MarkDirty(b);
    PlaceObject(c);
    UpdateMembership(c);
  }

  void Detach(ColliderSlot& c) {
    if (c.body == kNone) return;
    RemoveFromBody(c);
    PlaceObject(c);
    UpdateMembership(c);
  }

  BodyId BodyOf(const ColliderSlot& c) const {
    return c.body == kNone ? BodyId{} : IdOf(bodies_.At(c.body));
  }

  // ---- bodies ----

  BodyId CreateBody(const BodyDesc& desc) {
    const BodyId id = bodies_.Insert(BodySlot{});
    const uint32_t index = id.index;
    BodySlot& b = bodies_.At(index);
    b.name = desc.name;
    b.userData = desc.userData;
    b.group = desc.collisionGroup;
    b.kinematic = desc.isKinematic;
    b.useGravity = desc.useGravity;
    b.constraints = desc.constraints;
    b.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.compound.get(), btVector3(0, 0, 0));
    info.m_friction = kFriction;
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserIndex(static_cast<int>(index));
    b.rb->setUserIndex2(kBodyObject);
    // Gravity is ours to hand out per body (useGravity), not the world's.
    b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    SetMass(b, desc.mass);
    SetDrag(b, desc.drag, false);
    SetDrag(b, desc.angularDrag, true);
    Pose pose = desc.pose;
    if (!Finite(pose.position)) {
      Log::Error(fmt::format("physics: {}: position is not finite; using the origin", Describe(b)));
      pose.position = glm::vec3(0.0f);
    }
    b.rb->setWorldTransform(ToBt(pose));
    b.rb->setInterpolationWorldTransform(ToBt(pose));
    ApplyMotionType(b);
    SetBodyInWorld(b, true);
    SetVelocity(b, desc.velocity);
    SetAngularVelocity(b, desc.angularVelocity);
    return id;
  }

  void DestroyBody(BodyId id) {
    BodySlot* b = Body(id);
    if (!b) return;
    // A joint cannot outlive one of its bodies: Bullet's constraint points at it.
    joints_.ForEach([&](JointId, JointSlot& j) {
      if (j.a == id.index || j.b == id.index) DestroyJoint(j);
    });
    std::vector<uint32_t> attached = b->colliders;
    for (uint32_t ci : attached) Detach(colliders_.At(ci));
    SetBodyInWorld(*b, false);
    b->rb.reset();
    b->compound.reset();
    bodies_.Remove(id);
  }

  // The body's own frame (its pose); Bullet's transform sits at the centre of mass.
  static btTransform BodyFrame(const BodySlot& b) {
    return b.rb->getWorldTransform() * b.comFrameInverse;
  }

  void SetBodyPose(BodySlot& b, const Pose& pose) {
    if (!Finite(pose.position)) {
      Log::Error(fmt::format("physics: {}: position is not finite; pose not changed", Describe(b)));
      return;
    }
    btTransform t = ToBt(pose) * b.comFrame;
    b.rb->setWorldTransform(t);
    b.rb->setInterpolationWorldTransform(t);  // a teleport: a kinematic body gets no velocity
    if (b.inWorld) dynamics_.updateSingleAabb(b.rb.get());
    if (!b.kinematic) b.rb->activate(true);
    SyncTriggers(b);
  }

  void SetMass(BodySlot& b, float mass) {
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
      Log::Error(fmt::format("physics: {}: mass {} is not a positive number; keeping {}", Describe(b),
                             mass, b.mass));
      return;
    }
    b.mass = mass;
    if (!b.kinematic) ApplyMotionType(b);
  }

  void SetKinematic(BodySlot& b, bool kinematic) {
    if (b.kinematic == kinematic) return;
    b.kinematic = kinematic;
    // Bullet keeps kinematic and dynamic bodies in different lists: re-add it now.
    Rebuild(b);
  }

  void SetBodyEnabled(BodySlot& b, bool enabled) {
    if (b.enabled == enabled) return;
    b.enabled = enabled;
    b.pendingPosition.reset();
    b.pendingRotation.reset();
    if (b.dirty && enabled) {
      Rebuild(b);  // adds it back
    } else {
      SetBodyInWorld(b, enabled);
      if (enabled && !b.kinematic) b.rb->activate(true);
    }
    for (uint32_t ci : b.colliders) UpdateMembership(colliders_.At(ci));
  }

  void SetUseGravity(BodySlot& b, bool use) {
    b.useGravity = use;
    if (!b.kinematic) {
      b.rb->setGravity(use ? ToBt(gravity_) : btVector3(0, 0, 0));
      b.rb->activate(true);
    }
  }

  void SetDrag(BodySlot& b, float drag, bool angular) {
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
      Log::Error(fmt::format("physics: {}: {} {} is not a number of zero or more; keeping {}", Describe(b),
                             angular ? "angular drag" : "drag", drag, angular ? b.angularDrag : b.drag));
      return;
    }
    (angular ? b.angularDrag : b.drag) = drag;
  }

  void SetConstraints(BodySlot& b, Constraints constraints) {
    b.constraints = constraints;
    ApplyFactors(b);
    if (!b.kinematic) {
      b.rb->setLinearVelocity(b.rb->getLinearVelocity() * b.rb->getLinearFactor());
      b.rb->setAngularVelocity(b.rb->getAngularVelocity() * b.rb->getAngularFactor());
    }
  }

  void SetVelocity(BodySlot& b, glm::vec3 v) {
    if (b.kinematic) return;  // a kinematic body's velocity comes from its moves
    if (!Finite(v)) {
      Log::Error(fmt::format("physics: {}: velocity is not finite; not changed", Describe(b)));
      return;
    }
    b.rb->setLinearVelocity(ToBt(v) * b.rb->getLinearFactor());
    if (v != glm::vec3(0.0f)) b.rb->activate(true);
  }

  void SetAngularVelocity(BodySlot& b, glm::vec3 w) {
    if (b.kinematic) return;
    if (!Finite(w)) {
      Log::Error(fmt::format("physics: {}: angular velocity is not finite; not changed", Describe(b)));
      return;
    }
    b.rb->setAngularVelocity(ToBt(w) * b.rb->getAngularFactor());
    if (w != glm::vec3(0.0f)) b.rb->activate(true);
  }

  glm::vec3 CenterOfMass(BodySlot& b) {
    Flush();
    return ToGlm(b.rb->getCenterOfMassPosition());
  }

  void AddForce(BodySlot& b, glm::vec3 f, ForceMode mode) {
    if (b.kinematic) return;
    if (!Finite(f)) {
      Log::Error(fmt::format("physics: {}: force is not finite; ignored", Describe(b)));
      return;
    }
    btRigidBody& rb = *b.rb;
    btVector3 v = ToBt(f);
    switch (mode) {
      case ForceMode::Force: rb.applyCentralForce(v); break;
      case ForceMode::Acceleration: rb.applyCentralForce(v * b.mass); break;
      case ForceMode::Impulse: rb.applyCentralImpulse(v); break;
      case ForceMode::VelocityChange:
        rb.setLinearVelocity(rb.getLinearVelocity() + v * rb.getLinearFactor());
        break;
      default:
        Log::Error(fmt::format("physics: {}: unknown force mode {}; ignored", Describe(b),
                               static_cast<int>(mode)));
        return;
    }
    rb.activate(true);
  }

  void AddExplosionForce(BodySlot& b, float force, glm::vec3 at, float radius, float upwards,
                         ForceMode mode) {
    if (b.kinematic) return;
    glm::vec3 com = CenterOfMass(b);
    float distance = glm::length(com - at);
    float falloff = 1.0f;
    if (radius > 0.0f) {
      if (distance >= radius) return;
      falloff = 1.0f - distance / radius;
    }
    glm::vec3 away = com - (at - glm::vec3(0.0f, upwards, 0.0f));
    float len = glm::length(away);
    glm::vec3 dir = len > 1e-6f ? away / len : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(b, dir * (force * falloff), mode);
  }

  // ---- step ----

  void Step(float dt) {
    events_.clear();
    moved_.clear();
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
      Log::Error(fmt::format("physics: step of {} s: the time step must be positive; nothing simulated", dt));
      return;
    }
    Flush();
    SyncJoints(dt);
    bodies_.ForEach([&](BodyId, BodySlot& b) {
      if (b.enabled) BeginStep(b, dt);
    });
    dynamics_.stepSimulation(dt, 0, dt);
    bodies_.ForEach([&](BodyId, BodySlot& b) {
      if (b.enabled) EndStep(b);
    });
    CollectBrokenJoints();
    // Bullet refreshed the bounds before moving the bodies (spanning the whole predicted
    // move); rays want them exact, so they are refreshed on the first ray after a step.
    boundsStale_ = true;
    UpdateTriggers();
    RetireFlush();
  }

  std::span<const TriggerEvent> TriggerEvents() const { return events_; }
  std::span<const BodyId> MovedBodies() const { return moved_; }
  std::span<const JointId> BrokenJoints() const { return broken_; }

  // ---- joints ----

  JointId CreateJoint(const JointDesc& desc) {
    const BodySlot* a = Body(desc.bodyA);
    const std::string what = desc.name.empty() ? std::string("joint") : fmt::format("joint '{}'", desc.name);
    if (!a) {
      Log::Error(fmt::format("physics: {}: its first body is not a live body; no joint made", what));
      return {};
    }
    if (!desc.bodyB.IsNull() && !Body(desc.bodyB)) {
      Log::Error(fmt::format("physics: {}: its connected body is not a live body; no joint made", what));
      return {};
    }
    if (desc.bodyA == desc.bodyB) {
      Log::Error(fmt::format("physics: {}: a body cannot be joined to itself; no joint made", what));
      return {};
    }
    const JointId id = joints_.Insert(JointSlot{});
    const uint32_t index = id.index;
    JointSlot& j = joints_.At(index);
    j.desc = desc;
    j.a = desc.bodyA.index;
    j.b = desc.bodyB.IsNull() ? kNone : desc.bodyB.index;
    auto checkAngle = [&](const char* field, float& v) {
      if (!std::isfinite(v)) {
        Log::Error(fmt::format("physics: {}: {} is not finite; using 0", what, field));
        v = 0.0f;
      }
    };
    checkAngle("lower angle", j.desc.lowerAngle);
    checkAngle("upper angle", j.desc.upperAngle);
    checkAngle("swing span y", j.desc.swingSpanY);
    checkAngle("swing span z", j.desc.swingSpanZ);
    checkAngle("twist span", j.desc.twistSpan);
    if (std::isnan(j.desc.breakForce) || j.desc.breakForce < 0.0f) {
      Log::Error(fmt::format("physics: {}: break force {} is not zero or more; the joint never breaks", what,
                             j.desc.breakForce));
      j.desc.breakForce = std::numeric_limits<float>::infinity();
    }
    if (!Finite(j.desc.frameA.position) || !Finite(j.desc.frameB.position)) {
      Log::Error(fmt::format("physics: {}: an anchor is not finite; using the body's origin", what));
      if (!Finite(j.desc.frameA.position)) j.desc.frameA.position = glm::vec3(0.0f);
      if (!Finite(j.desc.frameB.position)) j.desc.frameB.position = glm::vec3(0.0f);
    }
    BuildConstraint(j);
    return id;
  }

  void DestroyJoint(JointSlot& j) {
    RemoveConstraint(j);
    joints_.Remove(joints_.IdAt(IndexOf(j)));
  }

  bool IsBroken(const JointSlot& j) const { return j.broken; }

  // Pairs already cached were let in by the old filter: re-adding the body asks again.
  void Refilter(BodySlot& b) {
    if (!b.inWorld) return;
    SetBodyInWorld(b, false);
    SetBodyInWorld(b, true);
  }


  std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                    uint32_t mask, bool hitTriggers) {
    float len = glm::length(direction);
    if (!Finite(origin) || !(len > 1e-12f) || !std::isfinite(len) || !(maxDistance > 0.0f)) return {};
    Flush();
    if (boundsStale_) {
      dynamics_.updateAabbs();
      boundsStale_ = false;
    }
    glm::vec3 dir = direction / len;
    float reach = std::min(maxDistance, kMaxRayLength);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    RayQuery query(*this, from, to, mask, hitTriggers);
    dynamics_.rayTest(from, to, query);
    if (!query.hasHit() || query.collider == kNone) return {};
    const ColliderSlot& c = colliders_.At(query.collider);
    RaycastHit hit;
    hit.point = ToGlm(query.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(query.m_hitNormalWorld));
    hit.distance = query.m_closestHitFraction * reach;
    hit.collider = colliders_.IdAt(query.collider);
    hit.body = BodyOf(c);
    hit.colliderUserData = c.userData;
    return hit;
  }

  void Flush() {
    for (uint32_t i : dirtyBodies_) {
      BodySlot& b = bodies_.At(i);
      if (bodies_.IsLive(i) && b.dirty) Rebuild(b);
    }
    dirtyBodies_.clear();
    RetireFlush();
  }

 private:
  void RemoveConstraint(JointSlot& j) {
    if (j.inWorld) dynamics_.removeConstraint(j.constraint.get());
    j.inWorld = false;
    j.constraint.reset();
  }

  // Bullet's constraint frames sit in each body's centre-of-mass frame; ours in the
  // body's own frame, so they are worked out again whenever a body is rebuilt.
  void BuildConstraint(JointSlot& j) {
    RemoveConstraint(j);
    if (j.broken) return;
    BodySlot& a = bodies_.At(j.a);
    BodySlot* b = j.b == kNone ? nullptr : &bodies_.At(j.b);
    j.versionA = a.version;
    j.versionB = b ? b->version : 0;
    if (!a.inWorld || (b && !b->inWorld)) return;
    // Bullet's hinge turns about its frames' Z axis; ours about X.
    const btTransform axisFix = j.desc.kind == JointKind::Hinge
                                    ? btTransform(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI))
                                    : btTransform::getIdentity();
    btTransform fa = a.comFrameInverse * ToBt(j.desc.frameA) * axisFix;
    btTransform fb = (b ? b->comFrameInverse : btTransform::getIdentity()) * ToBt(j.desc.frameB) * axisFix;
    btRigidBody& ra = *a.rb;
    // Bullet's one-body forms read the world frame from the body's; the fixed body keeps
    // both frames ours.
    btRigidBody& rb = b ? *b->rb : btTypedConstraint::getFixedBody();
    switch (j.desc.kind) {
      case JointKind::Hinge: {
        auto hinge = std::make_unique<btHingeConstraint>(ra, rb, fa, fb, false);
        if (j.desc.useLimits) hinge->setLimit(j.desc.lowerAngle, j.desc.upperAngle);
        j.constraint = std::move(hinge);
        break;
      }
      case JointKind::ConeTwist: {
        auto cone = std::make_unique<btConeTwistConstraint>(ra, rb, fa, fb);
        // Bullet's first swing span turns about Z, the second about Y.
        cone->setLimit(std::abs(j.desc.swingSpanZ), std::abs(j.desc.swingSpanY), std::abs(j.desc.twistSpan));
        j.constraint = std::move(cone);
        break;
      }
      case JointKind::Fixed:
      default:
        j.constraint = std::make_unique<btFixedConstraint>(ra, rb, fa, fb);
        break;
    }
    dynamics_.addConstraint(j.constraint.get(), !j.desc.enableCollision);
    j.inWorld = true;
    ra.activate(true);
    if (b) b->rb->activate(true);
  }

  void SyncJoints(float dt) {
    joints_.ForEach([&](JointId, JointSlot& j) {
      if (j.broken) return;
      const BodySlot& a = bodies_.At(j.a);
      const BodySlot* b = j.b == kNone ? nullptr : &bodies_.At(j.b);
      if (!j.constraint || a.version != j.versionA || (b && b->version != j.versionB)) BuildConstraint(j);
      if (j.inWorld && std::isfinite(j.desc.breakForce))
        // Bullet compares each row's impulse of one step with the threshold.
        j.constraint->setBreakingImpulseThreshold(j.desc.breakForce * dt);
    });
  }

  void CollectBrokenJoints() {
    broken_.clear();
    joints_.ForEach([&](JointId id, JointSlot& j) {
      if (!j.inWorld || j.constraint->isEnabled()) return;
      j.broken = true;
      RemoveConstraint(j);
      broken_.push_back(id);
    });
  }

  struct PairFilter final : btOverlapFilterCallback {
    explicit PairFilter(const World& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
      return world.SolidPairAllowed(*static_cast<const btCollisionObject*>(a->m_clientObject),
                                    *static_cast<const btCollisionObject*>(b->m_clientObject));
    }
    const World& world;
  };

  // Does a convex pair touch? GJK alone answers it (Bullet's contact queries would also
  // work out how deep, which costs several times more). Cores plus margins are the shapes.
  static bool Touching(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                       const btTransform& tb) {
    btGjkEpaSolver2::sResults r;
    if (!btGjkEpaSolver2::Distance(&a, ta, &b, tb, tb.getOrigin() - ta.getOrigin(), r)) return true;
    return r.distance <= a.getMargin() + b.getMargin();
  }

  // Collects the solid colliders that touch one trigger.
  struct TriggerQuery final : btBroadphaseAabbCallback {
    TriggerQuery(const World& w, uint32_t t, std::vector<uint32_t>& out) : world(w), trigger(t), hits(out) {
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
    const World& world;
    uint32_t trigger;
    std::vector<uint32_t>& hits;
    const btCollisionObject* object;
    const btConvexShape* shape;
    btVector3 lo, hi;
  };

  struct RayQuery final : btCollisionWorld::ClosestRayResultCallback {
    RayQuery(const World& w, const btVector3& from, const btVector3& to, uint32_t m, bool triggers)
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
    const World& world;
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
  void Retire(std::unique_ptr<btConvexInternalShape> shape) {
    if (shape) retired_.push_back(std::move(shape));
  }
  void RetireFlush() {
    if (dirtyBodies_.empty()) retired_.clear();
  }

  void SetBodyInWorld(BodySlot& b, bool in) {
    if (b.inWorld == in) return;
    // Bodies resting on this one must notice it arriving or leaving.
    WakeAround(*b.rb);
    if (in) {
      dynamics_.addRigidBody(b.rb.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    } else {
      dynamics_.removeRigidBody(b.rb.get());
    }
    b.inWorld = in;
    ++b.version;
    if (in) WakeAround(*b.rb);
  }

  void MarkDirty(BodySlot& b) {
    if (b.dirty) return;
    b.dirty = true;
    dirtyBodies_.push_back(IndexOf(b));
  }

  void RemoveFromBody(ColliderSlot& c) {
    BodySlot& b = bodies_.At(c.body);
    c.pose = ColliderPose(c);
    std::erase(b.colliders, IndexOf(c));
    c.body = kNone;
    c.offset = btTransform::getIdentity();
    MarkDirty(b);
  }

  void UpdateObjectFlags(ColliderSlot& c) {
    btCollisionObject& o = *c.object;
    o.setUserIndex2(c.trigger ? kTriggerObject : kStaticObject);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
  }

  // Puts the collider's own object where the collider is now.
  void PlaceObject(ColliderSlot& c) {
    btTransform frame = c.body == kNone ? ToBt(c.pose) : BodyFrame(bodies_.At(c.body)) * c.offset;
    btTransform t = frame * Translation(c.center);
    btCollisionObject& o = *c.object;
    if (c.objectInWorld && !c.trigger) WakeAround(o);
    o.setWorldTransform(t);
    o.setInterpolationWorldTransform(t);
    if (c.objectInWorld) {
      dynamics_.updateSingleAabb(&o);
      if (!c.trigger) WakeAround(o);
    }
  }

  void SyncTriggers(BodySlot& b) {
    for (uint32_t ci : b.colliders) {
      ColliderSlot& c = colliders_.At(ci);
      if (c.trigger) PlaceObject(c);
    }
  }

  void UpdateMembership(ColliderSlot& c) {
    bool bodyOn = c.body == kNone || bodies_.At(c.body).enabled;
    SetObjectInWorld(c, c.enabled && bodyOn && (c.body == kNone || c.trigger));
  }

  void SetObjectInWorld(ColliderSlot& c, bool in) {
    if (c.objectInWorld == in) return;
    btCollisionObject& o = *c.object;
    if (in) {
      dynamics_.addCollisionObject(&o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    } else {
      dynamics_.removeCollisionObject(&o);
    }
    c.objectInWorld = in;
    // Bodies resting on a solid collider must notice it arriving or leaving.
    if (!c.trigger) WakeAround(o);
  }

  void WakeAround(const btCollisionObject& o) {
    if (!o.getCollisionShape()) return;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    btVector3 slack(0.05f, 0.05f, 0.05f);
    WakeQuery query;
    broadphase_.aabbTest(lo - slack, hi + slack, query);
  }

  void RebuildShape(ColliderSlot& c) {
    std::string what = Describe(c);
    glm::vec3 scale = c.scale;
    if (!Finite(scale)) {
      Log::Error(fmt::format("physics: {}: scale is not finite; using 1", what));
      scale = c.scale = glm::vec3(1.0f);
    }
    glm::vec3 absScale = glm::abs(scale);
    auto extent = [](float v) { return std::max(v, kMinExtent); };
    auto checkLength = [&](const char* field, float& v, float fallback) {
      if (!std::isfinite(v)) {
        Log::Error(fmt::format("physics: {}: {} is not finite; using {}", what, field, fallback));
        v = fallback;
      } else if (v < 0.0f) {
        Log::Error(fmt::format("physics: {}: {} {} is negative; using {}", what, field, v, -v));
        v = -v;
      }
    };
    auto checkCenter = [&](glm::vec3& center) {
      if (!Finite(center)) {
        Log::Error(fmt::format("physics: {}: centre is not finite; using (0, 0, 0)", what));
        center = glm::vec3(0.0f);
      }
    };

    std::unique_ptr<btConvexInternalShape> shape;
    glm::vec3 center{0.0f};
    float volume = 0.0f;
    if (auto* box = std::get_if<BoxShape>(&c.shape)) {
      checkCenter(box->center);
      checkLength("box size x", box->size.x, 1.0f);
      checkLength("box size y", box->size.y, 1.0f);
      checkLength("box size z", box->size.z, 1.0f);
      btVector3 half(extent(box->size.x * absScale.x * 0.5f), extent(box->size.y * absScale.y * 0.5f),
                     extent(box->size.z * absScale.z * 0.5f));
      auto b = std::make_unique<btBoxShape>(half);
      b->setMargin(std::min(kBoxMargin, 0.2f * half[half.minAxis()]));
      shape = std::move(b);
      center = box->center;
      volume = 8.0f * half.x() * half.y() * half.z();
    } else if (auto* sphere = std::get_if<SphereShape>(&c.shape)) {
      checkCenter(sphere->center);
      checkLength("sphere radius", sphere->radius, 0.5f);
      float r = extent(sphere->radius * std::max({absScale.x, absScale.y, absScale.z}));
      shape = std::make_unique<btSphereShape>(r);
      center = sphere->center;
      volume = 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
    } else if (auto* capsule = std::get_if<CapsuleShape>(&c.shape)) {
      checkCenter(capsule->center);
      checkLength("capsule radius", capsule->radius, 0.5f);
      checkLength("capsule height", capsule->height, 2.0f);
      if (capsule->direction < 0 || capsule->direction > 2) {
        Log::Error(fmt::format("physics: {}: capsule direction {} is not 0, 1 or 2; using 1 (y)", what,
                               capsule->direction));
        capsule->direction = 1;
      }
      int axis = capsule->direction;
      float across = std::max(absScale[(axis + 1) % 3], absScale[(axis + 2) % 3]);
      float r = extent(capsule->radius * across);
      float straight = std::max(0.0f, capsule->height * absScale[axis] - 2.0f * r);
      if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, straight);
      else if (axis == 1) shape = std::make_unique<btCapsuleShape>(r, straight);
      else shape = std::make_unique<btCapsuleShapeZ>(r, straight);
      center = capsule->center;
      volume = std::numbers::pi_v<float> * r * r * (straight + 4.0f / 3.0f * r);
    }
    shape->setUserPointer(this);
    shape->setUserIndex(static_cast<int>(IndexOf(c)));
    c.center = ToBt(center * scale);
    c.volume = volume;

    bool wasInWorld = c.objectInWorld;
    SetObjectInWorld(c, false);  // Bullet caches per-shape pair algorithms
    c.object->setCollisionShape(shape.get());
    Retire(std::move(c.btShape));
    c.btShape = std::move(shape);
    if (c.body != kNone && !c.trigger) MarkDirty(bodies_.At(c.body));
    PlaceObject(c);
    if (wasInWorld) UpdateMembership(c);
  }

  void ApplyFactors(BodySlot& b) {
    b.rb->setLinearFactor(FactorFor(b.constraints, Constraints::FreezePositionX, Constraints::FreezePositionY,
                                    Constraints::FreezePositionZ));
    b.rb->setAngularFactor(FactorFor(b.constraints, Constraints::FreezeRotationX,
                                     Constraints::FreezeRotationY, Constraints::FreezeRotationZ));
  }

  void ApplyMotionType(BodySlot& b) {
    btRigidBody& rb = *b.rb;
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) {
      rb.setMassProps(0.0f, btVector3(0, 0, 0));
      // setMassProps(0) marks the body static; keep it marked kinematic only.
      rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      rb.setLinearVelocity(btVector3(0, 0, 0));
      rb.setAngularVelocity(btVector3(0, 0, 0));
      rb.setInterpolationWorldTransform(rb.getWorldTransform());
      rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      rb.setMassProps(b.mass, b.unitInertia * b.mass);
      rb.setCollisionFlags(flags);
      rb.updateInertiaTensor();
      rb.setGravity(b.useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
      if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
    }
    ApplyFactors(b);
  }

  // Rebuilds the body's shape from its solid colliders and re-adds it to the world,
  // keeping its pose and motion.
  void Rebuild(BodySlot& b) {
    b.dirty = false;
    btRigidBody& rb = *b.rb;
    btTransform frame = BodyFrame(b);
    btVector3 oldCom = rb.getCenterOfMassPosition();
    btVector3 v = rb.getLinearVelocity(), w = rb.getAngularVelocity();
    SetBodyInWorld(b, false);

    struct Part {
      btConvexInternalShape* shape;
      btTransform local;  // in the body's frame
      float volume;
    };
    std::vector<Part> parts;
    b.layers = 0;
    for (uint32_t ci : b.colliders) {
      const ColliderSlot& c = colliders_.At(ci);
      if (!c.enabled || c.trigger) continue;
      parts.push_back({c.btShape.get(), c.offset * Translation(c.center), std::max(c.volume, 1e-12f)});
      b.layers |= 1u << c.layer;
    }

    btVector3 inertia(0, 0, 0);
    if (parts.size() == 1) {
      // A single collider needs no compound: its shape is the body's, its centre the
      // centre of mass, and its axes the principal ones.
      rb.setCollisionShape(parts[0].shape);
      b.compound.reset();
      b.comFrame = parts[0].local;
      parts[0].shape->calculateLocalInertia(1.0f, inertia);
    } else {
      float totalVolume = 0.0f;
      btVector3 weighted(0, 0, 0);
      for (const Part& p : parts) {
        totalVolume += p.volume;
        weighted += p.local.getOrigin() * p.volume;
      }
      btVector3 com = parts.empty() ? btVector3(0, 0, 0) : weighted / totalVolume;
      auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
      for (const Part& p : parts) {
        btTransform child = Translation(-com) * p.local;
        compound->addChildShape(child, p.shape);
        // Each part's share of a unit mass, moved to the centre of mass (parallel axes).
        float m = p.volume / totalVolume;
        btVector3 own;
        p.shape->calculateLocalInertia(m, own);
        const btMatrix3x3& r = child.getBasis();
        const btVector3& d = child.getOrigin();
        for (int axis = 0; axis < 3; ++axis) {
          float rotated = 0.0f;
          for (int k = 0; k < 3; ++k) rotated += r[axis][k] * r[axis][k] * own[k];
          inertia[axis] += rotated + m * (d.length2() - d[axis] * d[axis]);
        }
      }
      rb.setCollisionShape(compound.get());
      b.compound = std::move(compound);
      b.comFrame = Translation(com);
    }
    b.comFrameInverse = b.comFrame.inverse();
    b.unitInertia = inertia;
    ApplyMotionType(b);

    btTransform t = frame * b.comFrame;
    rb.setWorldTransform(t);
    rb.setInterpolationWorldTransform(t);
    if (!b.kinematic) {
      rb.setLinearVelocity((v + w.cross(rb.getCenterOfMassPosition() - oldCom)) * rb.getLinearFactor());
      rb.setAngularVelocity(w * rb.getAngularFactor());
    }
    // Fast bodies sweep a sphere between steps so they do not pass through thin walls.
    if (!parts.empty()) {
      btVector3 lo, hi;
      rb.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 size = hi - lo;
      float thinnest = 0.5f * size[size.minAxis()];
      rb.setCcdMotionThreshold(thinnest);
      rb.setCcdSweptSphereRadius(0.8f * thinnest);
    } else {
      rb.setCcdMotionThreshold(0.0f);
    }
    SetBodyInWorld(b, b.enabled);
    if (!b.kinematic) rb.activate(true);
    SyncTriggers(b);
  }

  void BeginStep(BodySlot& b, float dt) {
    btRigidBody& rb = *b.rb;
    b.moveVelocity.setZero();
    b.movedByCall = false;
    if (b.kinematic) {
      if (b.pendingPosition || b.pendingRotation) {
        Pose target = ToPose(BodyFrame(b));
        if (b.pendingPosition) target.position = *b.pendingPosition;
        if (b.pendingRotation) target.rotation = *b.pendingRotation;
        // Only the current transform moves: Bullet derives the velocity that pushes others
        // from the distance to last step's transform.
        rb.setWorldTransform(ToBt(target) * b.comFrame);
        b.movedByCall = true;
      }
    } else {
      if (b.pendingRotation) {
        Pose p = ToPose(BodyFrame(b));
        p.rotation = *b.pendingRotation;
        btTransform t = ToBt(p) * b.comFrame;
        rb.setWorldTransform(t);
        rb.setInterpolationWorldTransform(t);
        rb.activate(true);
      }
      if (rb.isActive()) {
        rb.setLinearVelocity(rb.getLinearVelocity() / (1.0f + b.drag * dt));
        rb.setAngularVelocity(rb.getAngularVelocity() / (1.0f + b.angularDrag * dt));
      }
      if (b.pendingPosition) {
        Pose p = ToPose(BodyFrame(b));
        p.position = *b.pendingPosition;
        btVector3 target = (ToBt(p) * b.comFrame).getOrigin();
        b.moveVelocity = (target - rb.getCenterOfMassPosition()) / dt * rb.getLinearFactor();
        b.ownVelocity = rb.getLinearVelocity();
        rb.setLinearVelocity(b.ownVelocity + b.moveVelocity);
        rb.activate(true);
      }
      b.awakeBeforeStep = rb.isActive();
    }
    b.pendingPosition.reset();
    b.pendingRotation.reset();
  }

  void EndStep(BodySlot& b) {
    btRigidBody& rb = *b.rb;
    bool moved = b.kinematic ? b.movedByCall : (b.awakeBeforeStep || rb.isActive());
    if (!b.kinematic && !b.moveVelocity.fuzzyZero()) {
      // Take the move's velocity back out along its direction, but never so much that
      // the body turns back: what a wall took from the move is not owed again.
      float added = b.moveVelocity.length();
      btVector3 n = b.moveVelocity / added;
      btVector3 v = rb.getLinearVelocity();
      float along = v.dot(n);
      float own = b.ownVelocity.dot(n);
      float kept = std::max(along - added, std::min(along, own));
      rb.setLinearVelocity(v + n * (kept - along));
    }
    if (moved) {
      moved_.push_back(IdOf(b));
      SyncTriggers(b);
    }
  }

  void UpdateTriggers() {
    current_.clear();
    for (uint32_t i = 0; i < colliders_.SlotCount(); ++i) {
      ColliderSlot& t = colliders_.At(i);
      if (!colliders_.IsLive(i) || !t.trigger || !t.objectInWorld) continue;
      hits_.clear();
      TriggerQuery query(*this, i, hits_);
      broadphase_.aabbTest(query.SearchLo(), query.SearchHi(), query);
      std::sort(hits_.begin(), hits_.end());
      hits_.erase(std::unique(hits_.begin(), hits_.end()), hits_.end());
      for (uint32_t h : hits_) {
        const ColliderSlot& o = colliders_.At(h);
        current_.push_back({i, colliders_.IdAt(i).generation, h, colliders_.IdAt(h).generation, t.userData, o.userData});
      }
    }
    // Both lists are ordered by key; walk them together.
    size_t a = 0, b = 0;
    while (a < overlaps_.size() || b < current_.size()) {
      bool takeOld = b == current_.size() || (a < overlaps_.size() && overlaps_[a].Key() < current_[b].Key());
      bool takeNew = a == overlaps_.size() || (b < current_.size() && current_[b].Key() < overlaps_[a].Key());
      if (takeOld) {
        const TriggerPair& p = overlaps_[a++];
        events_.push_back({{p.trigger, p.triggerGeneration}, {p.other, p.otherGeneration}, p.triggerUserData,
                           p.otherUserData, TriggerPhase::Exit});
      } else if (takeNew) {
        const TriggerPair& p = current_[b++];
        events_.push_back({{p.trigger, p.triggerGeneration}, {p.other, p.otherGeneration}, p.triggerUserData,
                           p.otherUserData, TriggerPhase::Enter});
      } else {
        ++a;
        ++b;
      }
    }
    overlaps_.swap(current_);
  }

  // Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms (4.4 MB,
  // cleared at start: 3 ms of it). A level touches a few dozen pairs; past the pools
  // Bullet takes more from the heap, so these sizes only bound the up-front block.
  static btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
  }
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

bool ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
  auto* world = static_cast<const World*>(a->getUserPointer());
  if (!world || world != b->getUserPointer()) return true;
  return world->LayersCollide(world->LayerOfShape(*a), world->LayerOfShape(*b));
}

}  // namespace

struct PhysicsWorld::Impl {
  World world;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

// ---- world ----

void PhysicsWorld::SetGravity(glm::vec3 gravity) { impl_->world.SetGravity(gravity); }
glm::vec3 PhysicsWorld::GetGravity() const { return impl_->world.Gravity(); }
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) { impl_->world.SetLayerCollision(a, b, collide); }
bool PhysicsWorld::GetLayerCollision(int a, int b) const { return impl_->world.GetLayerCollision(a, b); }
void PhysicsWorld::Step(float dt) { impl_->world.Step(dt); }
std::span<const TriggerEvent> PhysicsWorld::TriggerEvents() const { return impl_->world.TriggerEvents(); }
std::span<const BodyId> PhysicsWorld::MovedBodies() const { return impl_->world.MovedBodies(); }
std::span<const JointId> PhysicsWorld::BrokenJoints() const { return impl_->world.BrokenJoints(); }

// ---- joints ----

JointId PhysicsWorld::CreateJoint(const JointDesc& desc) { return impl_->world.CreateJoint(desc); }
void PhysicsWorld::DestroyJoint(JointId id) {
  if (JointSlot* j = impl_->world.Joint(id)) impl_->world.DestroyJoint(*j);
}
bool PhysicsWorld::IsValid(JointId id) const { return impl_->world.Joint(id) != nullptr; }
bool PhysicsWorld::IsJointBroken(JointId id) const {
  const JointSlot* j = impl_->world.Joint(id);
  return j && impl_->world.IsBroken(*j);
}
std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                uint32_t layerMask, bool hitTriggers) {
  return impl_->world.Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
}

// ---- colliders ----

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc) { return impl_->world.CreateCollider(desc); }
void PhysicsWorld::DestroyCollider(ColliderId id) { impl_->world.DestroyCollider(id); }
bool PhysicsWorld::IsValid(ColliderId id) const { return impl_->world.Collider(id) != nullptr; }

void PhysicsWorld::SetColliderShape(ColliderId id, const ColliderShape& shape) {
  if (auto* c = impl_->world.Collider(id)) impl_->world.SetShape(*c, shape);
}
ColliderShape PhysicsWorld::GetColliderShape(ColliderId id) const {
  auto* c = impl_->world.Collider(id);
  return c ? c->shape : ColliderShape{};
}
void PhysicsWorld::SetColliderPose(ColliderId id, const Pose& pose) {
  if (auto* c = impl_->world.Collider(id)) impl_->world.SetColliderPose(*c, pose);
}
Pose PhysicsWorld::GetColliderPose(ColliderId id) const {
  auto* c = impl_->world.Collider(id);
  return c ? impl_->world.ColliderPose(*c) : Pose{};
}
void PhysicsWorld::SetColliderScale(ColliderId id, glm::vec3 scale) {
  if (auto* c = impl_->world.Collider(id)) impl_->world.SetScale(*c, scale);
}
glm::vec3 PhysicsWorld::GetColliderScale(ColliderId id) const {
  auto* c = impl_->world.Collider(id);
  return c ? c->scale : glm::vec3(1.0f);
}
void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
  if (auto* c = impl_->world.Collider(id)) impl_->world.SetTrigger(*c, isTrigger);
}
bool PhysicsWorld::IsTrigger(ColliderId id) const {
  auto* c = impl_->world.Collider(id);
  return c && c->trigger;
}
void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
  if (auto* c = impl_->world.Collider(id)) impl_->world.SetEnabled(*c, enabled);
}
bool PhysicsWorld::IsColliderEnabled(ColliderId id) const {
  auto* c = impl_->world.Collider(id);
  return c ? c->enabled : true;
}
void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
  if (auto* c = impl_->world.Collider(id)) impl_->world.SetLayer(*c, layer);
}
int PhysicsWorld::GetColliderLayer(ColliderId id) const {
  auto* c = impl_->world.Collider(id);
  return c ? c->layer : 0;
}
void PhysicsWorld::SetColliderUserData(ColliderId id, uint64_t userData) {
  if (auto* c = impl_->world.Collider(id)) c->userData = userData;
}
uint64_t PhysicsWorld::GetColliderUserData(ColliderId id) const {
  auto* c = impl_->world.Collider(id);
  return c ? c->userData : 0;
}
void PhysicsWorld::AttachCollider(ColliderId collider, BodyId body) {
  auto* c = impl_->world.Collider(collider);
  auto* b = impl_->world.Body(body);
  if (c && b) impl_->world.Attach(*c, *b);
}
void PhysicsWorld::DetachCollider(ColliderId collider) {
  if (auto* c = impl_->world.Collider(collider)) impl_->world.Detach(*c);
}
BodyId PhysicsWorld::GetColliderBody(ColliderId id) const {
  auto* c = impl_->world.Collider(id);
  return c ? impl_->world.BodyOf(*c) : BodyId{};
}

// ---- bodies ----

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) { return impl_->world.CreateBody(desc); }
void PhysicsWorld::DestroyBody(BodyId id) { impl_->world.DestroyBody(id); }
bool PhysicsWorld::IsValid(BodyId id) const { return impl_->world.Body(id) != nullptr; }

void PhysicsWorld::SetBodyPose(BodyId id, const Pose& pose) {
  if (auto* b = impl_->world.Body(id)) impl_->world.SetBodyPose(*b, pose);
}
Pose PhysicsWorld::GetBodyPose(BodyId id) const {
  auto* b = impl_->world.Body(id);
  return b ? ToPose(World::BodyFrame(*b)) : Pose{};
}
void PhysicsWorld::MovePosition(BodyId id, glm::vec3 position) {
  auto* b = impl_->world.Body(id);
  if (!b) return;
  if (!Finite(position)) {
    Log::Error(fmt::format("physics: {}: move target is not finite; ignored", impl_->world.Describe(*b)));
    return;
  }
  b->pendingPosition = position;
  if (!b->kinematic) b->rb->activate(true);
}
void PhysicsWorld::MoveRotation(BodyId id, glm::quat rotation) {
  auto* b = impl_->world.Body(id);
  if (!b) return;
  b->pendingRotation = rotation;
  if (!b->kinematic) b->rb->activate(true);
}
void PhysicsWorld::SetMass(BodyId id, float mass) {
  if (auto* b = impl_->world.Body(id)) impl_->world.SetMass(*b, mass);
}
float PhysicsWorld::GetMass(BodyId id) const {
  auto* b = impl_->world.Body(id);
  return b ? b->mass : 1.0f;
}
void PhysicsWorld::SetKinematic(BodyId id, bool isKinematic) {
  if (auto* b = impl_->world.Body(id)) impl_->world.SetKinematic(*b, isKinematic);
}
void PhysicsWorld::SetBodyEnabled(BodyId id, bool enabled) {
  if (auto* b = impl_->world.Body(id)) impl_->world.SetBodyEnabled(*b, enabled);
}
bool PhysicsWorld::IsBodyEnabled(BodyId id) const {
  auto* b = impl_->world.Body(id);
  return b ? b->enabled : true;
}
bool PhysicsWorld::IsKinematic(BodyId id) const {
  auto* b = impl_->world.Body(id);
  return b && b->kinematic;
}
void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
  if (auto* b = impl_->world.Body(id)) impl_->world.SetUseGravity(*b, useGravity);
}
bool PhysicsWorld::GetUseGravity(BodyId id) const {
  auto* b = impl_->world.Body(id);
  return b ? b->useGravity : true;
}
void PhysicsWorld::SetDrag(BodyId id, float drag) {
  if (auto* b = impl_->world.Body(id)) impl_->world.SetDrag(*b, drag, false);
}
float PhysicsWorld::GetDrag(BodyId id) const {
  auto* b = impl_->world.Body(id);
  return b ? b->drag : 0.0f;
}
void PhysicsWorld::SetAngularDrag(BodyId id, float angularDrag) {
  if (auto* b = impl_->world.Body(id)) impl_->world.SetDrag(*b, angularDrag, true);
}
float PhysicsWorld::GetAngularDrag(BodyId id) const {
  auto* b = impl_->world.Body(id);
  return b ? b->angularDrag : 0.05f;
}
void PhysicsWorld::SetConstraints(BodyId id, Constraints constraints) {
  if (auto* b = impl_->world.Body(id)) impl_->world.SetConstraints(*b, constraints);
}
Constraints PhysicsWorld::GetConstraints(BodyId id) const {
  auto* b = impl_->world.Body(id);
  return b ? b->constraints : Constraints::None;
}
void PhysicsWorld::SetBodyCollisionGroup(BodyId id, uint32_t group) {
  BodySlot* b = impl_->world.Body(id);
  if (!b || b->group == group) return;
  b->group = group;
  impl_->world.Refilter(*b);
}
uint32_t PhysicsWorld::GetBodyCollisionGroup(BodyId id) const {
  const BodySlot* b = impl_->world.Body(id);
  return b ? b->group : 0;
}

void PhysicsWorld::SetBodyUserData(BodyId id, uint64_t userData) {
  if (auto* b = impl_->world.Body(id)) b->userData = userData;
}
uint64_t PhysicsWorld::GetBodyUserData(BodyId id) const {
  auto* b = impl_->world.Body(id);
  return b ? b->userData : 0;
}
void PhysicsWorld::SetVelocity(BodyId id, glm::vec3 velocity) {
  if (auto* b = impl_->world.Body(id)) impl_->world.SetVelocity(*b, velocity);
}
glm::vec3 PhysicsWorld::GetVelocity(BodyId id) const {
  auto* b = impl_->world.Body(id);
  return b ? ToGlm(b->rb->getLinearVelocity()) : glm::vec3(0.0f);
}
void PhysicsWorld::SetAngularVelocity(BodyId id, glm::vec3 angularVelocity) {
  if (auto* b = impl_->world.Body(id)) impl_->world.SetAngularVelocity(*b, angularVelocity);
}
glm::vec3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
  auto* b = impl_->world.Body(id);
  return b ? ToGlm(b->rb->getAngularVelocity()) : glm::vec3(0.0f);
}
glm::vec3 PhysicsWorld::GetCenterOfMass(BodyId id) const {
  auto* b = impl_->world.Body(id);
  return b ? impl_->world.CenterOfMass(*b) : glm::vec3(0.0f);
}
void PhysicsWorld::AddForce(BodyId id, glm::vec3 force, ForceMode mode) {
  if (auto* b = impl_->world.Body(id)) impl_->world.AddForce(*b, force, mode);
}
void PhysicsWorld::AddExplosionForce(BodyId id, float force, glm::vec3 position, float radius,
                                     float upwardsModifier, ForceMode mode) {
  if (auto* b = impl_->world.Body(id))
    impl_->world.AddExplosionForce(*b, force, position, radius, upwardsModifier, mode);
}
void PhysicsWorld::WakeUp(BodyId id) {
  if (auto* b = impl_->world.Body(id)) {
    if (!b->kinematic) b->rb->activate(true);
  }
}
bool PhysicsWorld::IsSleeping(BodyId id) const {
  auto* b = impl_->world.Body(id);
  return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine::physics
