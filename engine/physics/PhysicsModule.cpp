/*
 * Keeps the components of a run and the physics world in step. Colliders and bodies enter and
 * leave through Add and Remove, each with an entry that remembers what was last exchanged with the
 * world. A fixed step compares transforms with those entries, sends the differences in, steps the
 * world, writes moved bodies back to their transforms and then delivers trigger events and joint
 * breaks. A component's module_ and entry_ must match its place in the entry lists at all times,
 * since lookups index by entry_ without searching.
 */
#include "engine/physics/PhysicsModule.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_set>

#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/object/GameObject.h"
#include "engine/object/Guarded.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// A transform's pose composed from its locals up to (not including) `stop`, or to the
// root. Always this one function, so that a pose read twice from unchanged transforms
// compares equal to the last bit.
struct Composed {
  glm::vec3 position;
  glm::quat rotation;
  glm::vec3 scale;
};

constexpr uint64_t kChainSeed = 1469598103934665603ull;

// Walks the parents from t and folds each local pose into the result: world space without stop,
// the frame of stop with it. If asked, it also returns a hash of the ancestors' ids, which changes
// with reparenting but not with movement.
Composed Compose(const Transform& t, const Transform* stop = nullptr, uint64_t* chain = nullptr) {
  Composed c{t.localPosition(), t.localRotation(), t.localScale()};
  uint64_t h = kChainSeed;
  for (const Transform* a = t.parent();; a = a->parent()) {
    // Where the walk ends counts too: under the body, or at the root.
    h = (h ^ (a ? PhysicsModule::PackId(a->GetInstanceId()) : 0)) * 1099511628211ull;
    if (!a || a == stop) break;
    // Scale first, then rotation, then offset: a child at (1, 0, 0) under an unrotated parent at
    // (5, 0, 0) with scale 2 lands at (7, 0, 0).
    c.position = a->localPosition() + a->localRotation() * (a->localScale() * c.position);
    c.rotation = a->localRotation() * c.rotation;
    // Scales multiply per component and rotation is left out, so the result holds no shear.
    c.scale = a->localScale() * c.scale;
  }
  if (chain) *chain = h;
  return c;
}

bool SamePose(const Composed& c, const physics::Pose& p) {
  // Exact comparison is intended: unchanged transforms compose to the same bits, so no tolerance
  // is needed and even a tiny move is noticed.
  return c.position == p.position && c.rotation == p.rotation;
}

// The world pose of a frame at `offset` (in the body's frame, before the body's scale).
physics::Pose OnBody(const physics::Pose& body, glm::vec3 bodyScale, const physics::Pose& offset) {
  // The body's scale stretches the offset but is not part of the pose: offset (1, 0, 0) on an
  // unrotated body at (0, 3, 0) with scale 2 gives (2, 3, 0).
  return {body.position + body.rotation * (bodyScale * offset.position), body.rotation * offset.rotation};
}

// Destroyed, or under an object that is to be destroyed at the end of the frame.
bool GoingAway(const Component& c) {
  if (c.IsPendingDestroy() || c.IsDying()) return true;
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (t->gameObject().IsPendingDestroy()) return true;
  return false;
}


// Name lookups return a reference, so the empty name needs storage that outlives the call.
const std::string kNoName;

}  // namespace

PhysicsModule::PhysicsModule() {
  for (int i = 0; i < physics::kLayerCount; ++i) layerNames_[i] = DefaultLayerName(i);
}

PhysicsModule::~PhysicsModule() {
  // Components still in the world outlive this module only at the end of a run.
  for (auto& e : colliders_) e.collider->module_ = nullptr;
  // Cleared so that a component destroyed later does not call Remove on a module that no longer
  // exists.
  for (auto& e : bodies_) e.body->module_ = nullptr;
  for (Joint* j : joints_) j->module_ = nullptr;
}

PhysicsModule* PhysicsModule::Current() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->GetModule<PhysicsModule>() : nullptr;
}

// ---- layers and settings ----

const std::string& PhysicsModule::DefaultLayerName(int layer) {
  static const std::string names[physics::kLayerCount] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water",
                                                          "UI"};
  return layer >= 0 && layer < physics::kLayerCount ? names[layer] : kNoName;
}

const std::string& PhysicsModule::LayerName(int layer) const {
  return layer >= 0 && layer < physics::kLayerCount ? layerNames_[layer] : kNoName;
}

int PhysicsModule::LayerOf(std::string_view name) const {
  // Unnamed layers hold an empty string, so an empty name would otherwise match the first of them,
  // layer 3 among the built-in names.
  if (name.empty()) return -1;
  for (int i = 0; i < physics::kLayerCount; ++i)
    if (layerNames_[i] == name) return i;
  return -1;
}

void PhysicsModule::ApplySettings(const PhysicsSettings& s) {
  const std::string where = s.assetPath.empty() ? std::string("physics settings") : s.assetPath;
  auto validLayer = [](int l) { return l >= 0 && l < physics::kLayerCount; };

  if (std::isfinite(s.gravity.x) && std::isfinite(s.gravity.y) && std::isfinite(s.gravity.z))
    world_.SetGravity(s.gravity);
  else
    Log::Error(where + ": gravity is not finite; keeping the current gravity");

  if (!s.layers.empty()) {
    // Names are gathered in a fresh table that then replaces the old one whole. Settings that name
    // only layer 8 therefore leave layer 4 without its built-in "Water".
    std::string names[physics::kLayerCount];
    for (size_t i = 0; i < s.layers.size(); ++i) {
      const auto& l = s.layers[i];
      const std::string field = fmt::format("{}: layers[{}]", where, i);
      if (!validLayer(l.layer)) {
        Log::Error(fmt::format("{}.layer: {} is not a layer (0..31); entry skipped", field, l.layer));
      } else if (l.name.empty()) {
        // Tested before the duplicate search, because slots not filled yet are empty strings and
        // an empty name would be found among them.
        Log::Error(field + ".name: a layer name may not be empty; entry skipped");
      } else if (std::find(std::begin(names), std::end(names), l.name) != std::end(names)) {
        Log::Error(fmt::format("{}.name: \"{}\" names two layers; entry skipped", field, l.name));
      } else if (!names[l.layer].empty()) {
        Log::Error(fmt::format("{}.layer: layer {} is named twice; entry skipped", field, l.layer));
      } else {
        names[l.layer] = l.name;
      }
    }
    for (int i = 0; i < physics::kLayerCount; ++i) layerNames_[i] = names[i];
  }

  for (size_t i = 0; i < s.ignoredCollisions.size(); ++i) {
    const auto& p = s.ignoredCollisions[i];
    if (!validLayer(p.a) || !validLayer(p.b)) {
      Log::Error(fmt::format("{}: ignoredCollisions[{}]: ({}, {}) names a layer outside 0..31; entry skipped", where,
                             i, p.a, p.b));
      continue;
    }
    // Settings only switch pairs off; a pair that is not listed keeps its present state.
    world_.SetLayerCollision(p.a, p.b, false);
  }
  queriesHitTriggers = s.queriesHitTriggers;
}

// ---- membership ----

Rigidbody* PhysicsModule::FindOwner(const Collider& c) const {
  // The nearest body wins, starting at the collider's own object. A Rigidbody that is not in this
  // world, such as a disabled one, is passed over and the search goes on upward.
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (auto& comp : t->gameObject().Components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->module_ == this) return rb;
  return nullptr;
}

Rigidbody* PhysicsModule::AttachedBody(const Collider& c) const {
  // entry_ has a meaning only while the collider is in this module, so membership is checked
  // before indexing.
  return c.module_ == this ? colliders_[c.entry_].body : nullptr;
}

void PhysicsModule::Add(Collider& c) {
  if (c.module_) return;
  physics::ColliderDesc d;
  d.shape = c.Shape();
  Composed w = Compose(c.transform());
  d.pose = {w.position, w.rotation};
  d.scale = w.scale;
  d.isTrigger = c.isTrigger_;
  d.layer = c.gameObject().layer();
  // Events and raycasts give back this id instead of a pointer, so a component destroyed in the
  // meantime resolves to nothing.
  d.userData = PackId(c.GetInstanceId());
  d.name = c.transform().HierarchyPath() + " (" + c.GetType().name + ")";
  c.id_ = world_.CreateCollider(d);
  c.module_ = this;
  // Taken before the entry is appended, so the old size is the new entry's index.
  c.entry_ = colliders_.size();
  ColliderEntry& e = colliders_.emplace_back();
  e.collider = &c;
  e.id = c.id_;
  // The collider was created static; Refresh finds its body and attaches it. It needs the entry
  // and module_ to be in place.
  Refresh(e);
}

void PhysicsModule::Remove(Collider& c) {
  if (c.module_ != this) return;
  world_.DestroyCollider(c.id_);
  size_t i = c.entry_;
  if (i + 1 != colliders_.size()) {
    // The last entry fills the gap and its collider learns the new index: removing entry 1 of 4
    // moves entry 3 to slot 1. Entry order is therefore not kept, and references into the list do
    // not survive a removal.
    colliders_[i] = colliders_.back();
    colliders_[i].collider->entry_ = i;
  }
  colliders_.pop_back();
  c.module_ = nullptr;
  c.id_ = {};
}

void PhysicsModule::Add(Rigidbody& rb) {
  if (rb.module_) return;
  physics::BodyDesc d;
  Composed w = Compose(rb.transform());
  d.pose = {w.position, w.rotation};
  d.mass = rb.mass_;
  d.isKinematic = rb.isKinematic_;
  d.useGravity = rb.useGravity_;
  d.drag = rb.drag_;
  d.angularDrag = rb.angularDrag_;
  d.constraints = rb.constraints_;
  // On a return to the world these are the velocities that Remove saved.
  d.velocity = rb.velocity_;
  d.angularVelocity = rb.angularVelocity_;
  d.userData = PackId(rb.GetInstanceId());
  d.collisionGroup = rb.collisionGroup_;
  d.name = rb.transform().HierarchyPath();
  rb.id_ = world_.CreateBody(d);
  rb.module_ = this;
  rb.entry_ = bodies_.size();
  // The creation pose is stored as the last written one, so the first SyncBody does not mistake it
  // for a move.
  bodies_.push_back({&rb, rb.id_, d.pose, w.scale});
  // The colliders already here (on its object, and on children without a body of
  // their own) now move with it.
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>())
    if (c->module_ == this && FindOwner(*c) == &rb) Refresh(colliders_[c->entry_]);
}

void PhysicsModule::Remove(Rigidbody& rb) {
  if (rb.module_ != this) return;
  // Kept for the next time the body enters the world.
  rb.velocity_ = world_.GetVelocity(rb.id_);
  rb.angularVelocity_ = world_.GetAngularVelocity(rb.id_);
  // Cleared before the Refresh calls below, so that FindOwner passes over this body although the
  // component is still on its object. The velocities must be read before DestroyBody ends the
  // handle.
  rb.module_ = nullptr;
  world_.DestroyBody(rb.id_);  // its colliders stay, static, where they are
  size_t i = rb.entry_;
  if (i + 1 != bodies_.size()) {
    bodies_[i] = bodies_.back();
    bodies_[i].body->entry_ = i;
  }
  bodies_.pop_back();
  rb.id_ = {};
  // Its colliders join the next body up, if any.
  for (auto& e : colliders_)
    if (e.body == &rb) {
      // The body is already destroyed, so Refresh must not try to detach the collider from it.
      e.body = nullptr;
      Refresh(e);
    }
}

// Works out everything about a collider's place afresh: owner, layer, offset, scale and
// attachment. It runs when the collider enters, when a body above it comes or goes, and when the
// parent chain changes; smaller changes are handled in SyncCollider.
void PhysicsModule::Refresh(ColliderEntry& e) {
  Collider& c = *e.collider;
  Rigidbody* owner = FindOwner(c);
  if (e.body && e.body != owner) world_.DetachCollider(e.id);
  e.body = owner;
  e.onBodyObject = owner && &owner->gameObject() == &c.gameObject();
  e.layer = c.gameObject().layer();
  world_.SetColliderLayer(e.id, e.layer);
  physics::Pose worldPose;
  if (owner) {
    BodyEntry& b = bodies_[owner->entry_];
    // Read anew because the body's entry may still hold the scale of the last sync.
    b.scale = Compose(owner->transform()).scale;
    Composed local{glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(1.0f)};
    e.chain = 0;
    // On the body's own object the offset stays the identity and the chain stays 0; SyncCollider
    // returns for such colliders before it looks at either.
    if (!e.onBodyObject) local = Compose(c.transform(), &owner->transform(), &e.chain);
    e.pose = {local.position, local.rotation};
    e.bodyScale = b.scale;
    e.scale = b.scale * local.scale;
    // Built on the body's pose in the world, not on its transform. The offset is taken against
    // that pose on attaching, and the two can differ while a transform move has not been synced.
    worldPose = OnBody(world_.GetBodyPose(b.id), b.scale, e.pose);
  } else {
    Composed w = Compose(c.transform(), nullptr, &e.chain);
    e.pose = {w.position, w.rotation};
    e.scale = w.scale;
    worldPose = e.pose;
  }
  if (world_.GetColliderScale(e.id) != e.scale) world_.SetColliderScale(e.id, e.scale);
  // A static collider is put where it belongs first, so that attaching keeps exactly
  // the offset the transforms give; an attached one takes the new offset.
  world_.SetColliderPose(e.id, worldPose);
  // Skipped when the collider already belongs to this body; the pose set above has then updated
  // its offset.
  if (owner && world_.GetColliderBody(e.id) != owner->id_) world_.AttachCollider(e.id, owner->id_);
}

void PhysicsModule::ShapeChanged(Collider& c) {
  if (c.module_ != this) return;
  world_.SetColliderShape(c.id_, c.Shape());
}

void PhysicsModule::BodyTeleported(Rigidbody& rb) {
  if (rb.module_ != this) return;
  Composed w = Compose(rb.transform());
  // Records the present transform pose as already exchanged, so the next SyncBody finds no
  // difference and sends nothing to the world.
  bodies_[rb.entry_].written = {w.position, w.rotation};
}

std::vector<const TypeInfo*> PhysicsModule::TrackedTypes() const {
  return {&TypeOf<Collider>(), &TypeOf<Rigidbody>(), &TypeOf<Joint>()};
}

void PhysicsModule::OnComponentDestroyed(Component& c) {
  // The components leave on their disable step; this catches one that never had it.
  if (auto* col = GameObject::As<Collider>(&c)) Remove(*col);
  else if (auto* rb = GameObject::As<Rigidbody>(&c)) Remove(*rb);
  else if (auto* j = GameObject::As<Joint>(&c)) Remove(*j);
}

// ---- joints ----

void PhysicsModule::Add(Joint& j) {
  if (j.module_) return;
  // Only lists the joint. SyncJoints makes it in the world, since either body may still be on its
  // way in.
  j.module_ = this;
  joints_.push_back(&j);
}

void PhysicsModule::Remove(Joint& j) {
  if (j.module_ != this) return;
  // The handle may still be null here, when the joint was never made.
  world_.DestroyJoint(j.id_);
  j.id_ = {};
  j.module_ = nullptr;
  std::erase(joints_, &j);
}

// Makes each listed joint that is not broken and has no valid handle. A joint whose bodies are not
// both in this world is skipped and tried again at the next sync. The frames are computed once and
// reused for every later creation.
void PhysicsModule::SyncJoints() {
  for (Joint* j : joints_) {
    if (j->broken_ || world_.IsValid(j->id_)) continue;
    // Made now, or again after a body left the world (which took the joint with it).
    Rigidbody* a = j->gameObject().GetComponent<Rigidbody>();
    if (!a || a->module_ != this) continue;
    Rigidbody* b = j->connectedBody.Get();
    if (b && b->module_ != this) continue;
    // frameB_ was computed in the lost body's frame; with a null bodyB it would be read as a place
    // in the world.
    if (!b && j->framed_ && !j->toWorld_) continue;  // its connected body is gone
    const Composed wa = Compose(a->transform());
    if (!j->framed_) {
      // The joint's frame: X along axis, Y along the secondary axis made square to it.
      glm::vec3 x = glm::length(j->axis) > 1e-6f ? glm::normalize(j->axis) : glm::vec3(1, 0, 0);
      // Takes away the part of the secondary axis that lies along x: axis (1, 0, 0) with secondary
      // (1, 1, 0) leaves (0, 1, 0).
      glm::vec3 y = j->secondaryAxis - x * glm::dot(x, j->secondaryAxis);
      // Parallel or zero secondary axis: use Y made square to x, or X when x itself lies close to
      // Y. Axis and secondary both (0, 1, 0) give (1, 0, 0). Without this, normalize would divide
      // by zero.
      if (glm::length(y) < 1e-6f) y = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) - x * x.y : glm::vec3(1, 0, 0) - x * x.x;
      y = glm::normalize(y);
      // The order x, y gives a right-handed basis, which quat_cast needs to yield a rotation.
      const glm::vec3 z = glm::cross(x, y);
      const glm::quat basis = glm::quat_cast(glm::mat3(x, y, z));
      // Body poses carry no scale, so it is applied to the anchor here: scale 2 turns anchor (0,
      // 1, 0) into (0, 2, 0).
      j->frameA_ = {wa.scale * j->anchor, basis};
      // The same frame seen from the connected body (or the world) where it is now.
      const glm::vec3 worldAnchor = wa.position + wa.rotation * j->frameA_.position;
      const glm::quat worldBasis = wa.rotation * basis;
      if (b) {
        const Composed wb = Compose(b->transform());
        const glm::quat inv = glm::inverse(wb.rotation);
        // Undoes the connected body's position, then its rotation: a world anchor at (0, 5, 0) and
        // an unrotated body at (0, 3, 0) give (0, 2, 0).
        j->frameB_ = {inv * (worldAnchor - wb.position), inv * worldBasis};
      } else {
        j->frameB_ = {worldAnchor, worldBasis};
      }
      // From now on the rest pose is fixed; a joint made again later gets these frames, not ones
      // from where the bodies are then.
      j->framed_ = true;
      j->toWorld_ = !b;
    }
    physics::JointDesc d;
    j->Fill(d);
    d.bodyA = a->id_;
    d.bodyB = b ? b->id_ : physics::BodyId{};
    d.frameA = j->frameA_;
    d.frameB = j->frameB_;
    d.breakForce = j->breakForce;
    d.enableCollision = j->enableCollision;
    d.name = j->transform().HierarchyPath();
    j->id_ = world_.CreateJoint(d);
    if (j->id_.IsNull()) j->broken_ = true;  // refused (logged): do not ask again each step
  }
}

void PhysicsModule::DeliverJointBreaks() {
  for (physics::JointId id : world_.BrokenJoints())
    for (Joint* j : joints_)
      if (j->id_ == id) {
        // Besides answering IsBroken, this flag keeps SyncJoints from making the joint again at
        // the next step.
        j->broken_ = true;
        Log::Info(fmt::format("physics: the joint on {} broke (more than {} N)", j->transform().HierarchyPath(),
                              j->breakForce));
      }
}

void PhysicsModule::AdoptLiveComponents() {
  Runtime* rt = Runtime::CurrentOrNull();
  if (!rt) return;
  rt->ForEachLiveRoot([&](GameObject& root) {
    // Brings in components that were awake and enabled before the module existed. Bodies go first,
    // so each collider below finds its owner as it is added and is attached straight away.
    for (Rigidbody* rb : root.GetComponentsInChildren<Rigidbody>())
      if (rb->HasAwoken() && rb->isActiveAndEnabled() && !rb->module_) Add(*rb);
    for (Collider* c : root.GetComponentsInChildren<Collider>())
      if (c->HasAwoken() && c->isActiveAndEnabled() && !c->module_) Add(*c);
    return true;
  });
}

// ---- the step ----

void PhysicsModule::SyncBody(BodyEntry& e) {
  // The entry's written pose is the last one both sides agreed on, so a difference means that the
  // transform was moved since, by its own change or a parent's.
  Composed w = Compose(e.body->transform());
  // Stored even when the pose is unchanged, because SyncCollider reads the scale from here.
  e.scale = w.scale;
  const bool moved = w.position != e.written.position;
  const bool turned = w.rotation != e.written.rotation;
  if (!moved && !turned) return;
  if (e.body->isKinematic_) {
    // A kinematic body sweeps to its new pose and pushes what is in the way.
    if (moved) world_.MovePosition(e.id, w.position);
    if (turned) world_.MoveRotation(e.id, w.rotation);
  } else {
    // Only the part that changed is replaced. A body whose transform was moved but not turned
    // keeps the rotation the world has for it.
    physics::Pose p = world_.GetBodyPose(e.id);
    if (moved) p.position = w.position;
    if (turned) p.rotation = w.rotation;
    world_.SetBodyPose(e.id, p);
  }
  e.written = {w.position, w.rotation};
}

void PhysicsModule::SyncCollider(ColliderEntry& e) {
  Collider& c = *e.collider;
  if (int layer = c.gameObject().layer(); layer != e.layer) {
    e.layer = layer;
    world_.SetColliderLayer(e.id, layer);
  }
  // The offset from the body is the identity here, so movement needs no work and only the body's
  // scale can matter.
  if (e.onBodyObject) {
    const glm::vec3& s = bodies_[e.body->entry_].scale;
    if (s != e.scale) {
      e.scale = s;
      world_.SetColliderScale(e.id, s);
    }
    return;
  }
  uint64_t chain = 0;
  Composed w = Compose(c.transform(), e.body ? &e.body->transform() : nullptr, &chain);
  if (chain != e.chain) {
    // Reparented somewhere along the way: it may belong to another body now.
    Refresh(e);
    // Refresh has already brought pose and scale up to date.
    return;
  }
  if (e.body) {
    const BodyEntry& b = bodies_[e.body->entry_];
    glm::vec3 s = b.scale * w.scale;
    if (s != e.scale) {
      e.scale = s;
      world_.SetColliderScale(e.id, s);
    }
    // A new body scale moves the collider even when its local pose is unchanged, since OnBody
    // multiplies the offset by it.
    if (!SamePose(w, e.pose) || b.scale != e.bodyScale) {
      e.pose = {w.position, w.rotation};
      e.bodyScale = b.scale;
      world_.SetColliderPose(e.id, OnBody(world_.GetBodyPose(b.id), b.scale, e.pose));
    }
  } else {
    if (w.scale != e.scale) {
      e.scale = w.scale;
      world_.SetColliderScale(e.id, w.scale);
    }
    if (!SamePose(w, e.pose)) {
      e.pose = {w.position, w.rotation};
      world_.SetColliderPose(e.id, e.pose);
    }
  }
}

void PhysicsModule::SyncTransforms() {
  // Bodies come first because the colliders use their entries' scales and their world poses.
  // Joints come last, when every body move has been passed on.
  for (auto& b : bodies_) SyncBody(b);
  // A reparented collider's refresh may reorder nothing here: entries only move on removal.
  for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(colliders_[i]);
  if (!joints_.empty()) SyncJoints();
}

void PhysicsModule::WriteBack() {
  moved_.clear();
  bool nested = false;
  for (physics::BodyId id : world_.MovedBodies()) {
    auto* rb = dynamic_cast<Rigidbody*>(ResolveObject(UnpackId(world_.GetBodyUserData(id))));
    // The handle is compared too: a body that left and came back during the same run has a new
    // one, and a report on the old one must not move it.
    if (!rb || rb->module_ != this || !(rb->id_ == id)) continue;
    int depth = 0;
    // A body on a root object has depth 0, one on its child 1. Sorting is needed only if some
    // depth is above 0.
    for (const Transform* t = rb->transform().parent(); t; t = t->parent()) ++depth;
    nested |= depth > 0;
    moved_.push_back({depth, rb});
  }
  // Parents first: writing a parent moves its children's transforms.
  if (nested) std::stable_sort(moved_.begin(), moved_.end(), [](const Moved& a, const Moved& b) { return a.depth < b.depth; });
  for (const Moved& m : moved_) {
    physics::Pose p = world_.GetBodyPose(m.body->id_);
    m.body->transform().SetPositionAndRotation(p.position, p.rotation);
  }
  // The pose is read back through Compose, not copied from the world, because going through the
  // parents' transforms can round it. SyncBody compares exactly, and a rounding difference would
  // look like a move by game code. A second pass is used so that all transforms are final.
  for (const Moved& m : moved_) {
    Composed w = Compose(m.body->transform());
    bodies_[m.body->entry_].written = {w.position, w.rotation};
  }
}

// Tells the components on both sides of each trigger event about the other collider. Callbacks can
// destroy or disable anything, so ids are kept across calls and resolved again before each one; a
// pointer from before a callback may dangle.
void PhysicsModule::DeliverTriggers() {
  auto events = world_.TriggerEvents();
  if (events.empty()) return;
  events_.assign(events.begin(), events.end());  // callbacks may change the world

  auto present = [this](ObjectId id) -> Collider* {
    auto* c = dynamic_cast<Collider*>(ResolveObject(id));
    return c && c->module_ == this && c->isActiveAndEnabled() && !GoingAway(*c) ? c : nullptr;
  };
  for (const physics::TriggerEvent& ev : events_) {
    const ObjectId trigId = UnpackId(ev.triggerUserData), otherId = UnpackId(ev.otherUserData);
    Collider* trig = present(trigId);
    Collider* other = present(otherId);
    if (!trig || !other) continue;  // gone, disabled or inactive: nothing to tell
    const bool enter = ev.phase == physics::TriggerPhase::Enter;

    // Who hears of it: each collider's object and, for a collider on a body's child,
    // the body's object; each side is told of the other collider.
    struct Receiver {
      ObjectId object;
      bool triggerSide;
    } receivers[4];
    // Each side adds its own object and at most one body object, so four slots are enough.
    int count = 0;
    auto addSide = [&](Collider& c, bool triggerSide) {
      receivers[count++] = {c.gameObject().GetInstanceId(), triggerSide};
      // A trigger on a body's arm is reported to the arm and to the body's object. A collider on
      // the body's own object is not listed twice.
      if (Rigidbody* rb = colliders_[c.entry_].body; rb && &rb->gameObject() != &c.gameObject())
        receivers[count++] = {rb->gameObject().GetInstanceId(), triggerSide};
    };
    addSide(*trig, true);
    addSide(*other, false);

    for (int r = 0; r < count; ++r) {
      auto* go = dynamic_cast<GameObject*>(ResolveObject(receivers[r].object));
      if (!go || !go->activeInHierarchy()) continue;
      receivers_.clear();
      // The ids are copied first because a callback may add or remove components, which would
      // disturb a loop over the live list.
      for (auto& comp : go->Components()) receivers_.push_back(comp->GetInstanceId());
      for (ObjectId id : receivers_) {
        // An earlier call may have destroyed, disabled or deactivated any of them.
        trig = present(trigId);
        other = present(otherId);
        if (!trig || !other) break;
        auto* comp = dynamic_cast<Component*>(ResolveObject(id));
        if (!comp || !comp->isActiveAndEnabled() || GoingAway(*comp)) continue;
        // The trigger's side receives the other collider and the other side receives the trigger.
        Collider* arg = receivers[r].triggerSide ? other : trig;
        if (enter) Guarded(*comp, "OnTriggerEnter", [&] { comp->OnTriggerEnter(arg); });
        else Guarded(*comp, "OnTriggerExit", [&] { comp->OnTriggerExit(arg); });
      }
      // The inner break leaves one of the two null; the remaining receivers then hear nothing more
      // of this event.
      if (!trig || !other) break;
    }
  }
}

// The order matters: transforms go in before the step so the world sees what game code moved, and
// come back before the callbacks so these see the poses after the step.
void PhysicsModule::FixedStep(double dt) {
  SyncTransforms();
  world_.Step(static_cast<float>(dt));
  WriteBack();
  DeliverTriggers();
  DeliverJointBreaks();
}

// ---- install ----

PhysicsModule& InstallPhysics(Runtime& runtime) {
  // A second call returns the existing module and does not apply the settings again.
  if (auto* m = runtime.GetModule<PhysicsModule>()) return *m;
  PhysicsModule& m = runtime.AddModule<PhysicsModule>();
  const std::string path = "config/physics_settings";
  if (runtime.HasAssets() && runtime.Assets().Exists(path)) {
    if (auto* s = runtime.Assets().Load<PhysicsSettings>(path)) m.ApplySettings(*s);
    else Log::Error(path + ": the physics settings could not be loaded; the built-in settings are used");
  }
  // Done after the settings, so the components enter a world whose gravity and layer pairs are
  // already in place.
  m.AdoptLiveComponents();
  return m;
}

}  // namespace engine
