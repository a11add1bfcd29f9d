// The world itself: settings, the step, and the bookkeeping around Bullet's world.
#include "engine/physics/BulletWorld.h"

#include <fmt/format.h>

namespace engine::physics::bullet {

BulletWorld::BulletWorld() : dynamics_(&dispatcher_, &broadphase_, &solver_, &config_) {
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

BulletWorld::~BulletWorld() {
  // Bullet's world must not outlive-reference our objects: take them all out first.
  joints_.ForEach([&](JointId, JointSlot& j) { RemoveConstraint(j); });
  auto& objects = dynamics_.getCollisionObjectArray();
  for (int i = objects.size() - 1; i >= 0; --i) dynamics_.removeCollisionObject(objects[i]);
}

void BulletWorld::SetGravity(glm::vec3 g) {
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

void BulletWorld::SetLayerCollision(int a, int b, bool collide) {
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

void BulletWorld::Step(float dt) {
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

void BulletWorld::Refilter(BodySlot& b) {
  if (!b.inWorld) return;
  SetBodyInWorld(b, false);
  SetBodyInWorld(b, true);
}

void BulletWorld::Flush() {
  for (uint32_t i : dirtyBodies_) {
    BodySlot& b = bodies_.At(i);
    if (bodies_.IsLive(i) && b.dirty) Rebuild(b);
  }
  dirtyBodies_.clear();
  RetireFlush();
}

void BulletWorld::Retire(std::unique_ptr<btConvexInternalShape> shape) {
  if (shape) retired_.push_back(std::move(shape));
}

void BulletWorld::RetireFlush() {
  if (dirtyBodies_.empty()) retired_.clear();
}

void BulletWorld::SetBodyInWorld(BodySlot& b, bool in) {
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

void BulletWorld::MarkDirty(BodySlot& b) {
  if (b.dirty) return;
  b.dirty = true;
  dirtyBodies_.push_back(IndexOf(b));
}

void BulletWorld::WakeAround(const btCollisionObject& o) {
  if (!o.getCollisionShape()) return;
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  btVector3 slack(0.05f, 0.05f, 0.05f);
  WakeQuery query;
  broadphase_.aabbTest(lo - slack, hi + slack, query);
}

void BulletWorld::BeginStep(BodySlot& b, float dt) {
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

void BulletWorld::EndStep(BodySlot& b) {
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

btDefaultCollisionConstructionInfo BulletWorld::PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 64;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
  return info;
}

bool ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
  auto* world = static_cast<const BulletWorld*>(a->getUserPointer());
  if (!world || world != b->getUserPointer()) return true;
  return world->LayersCollide(world->LayerOfShape(*a), world->LayerOfShape(*b));
}

}  // namespace engine::physics::bullet
