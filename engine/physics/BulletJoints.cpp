// Joints: Bullet constraints between two bodies, rebuilt when a body changes, and breaking.
#include "engine/physics/BulletWorld.h"

#include <fmt/format.h>

namespace engine::physics::bullet {

// Makes joints between two bodies, or between one body and the world, as Bullet constraints, and
// keeps them matched to bodies that get rebuilt. CreateJoint stores a checked copy of the
// description in a slot, and BuildConstraint turns that slot into a constraint once its bodies are
// in the world. In a step, SyncJoints runs before the simulation to rebuild outdated constraints
// and set break thresholds; CollectBrokenJoints runs after it to take out those that Bullet
// disabled. The slot's broken flag keeps such a joint from being built again.
JointId BulletWorld::CreateJoint(const JointDesc& desc) {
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
  // NaN needs its own test because it compares false with everything. Infinity passes, and
  // SyncJoints then sets no threshold.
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

void BulletWorld::DestroyJoint(JointSlot& j) {
  // The constraint must leave Bullet's world before the slot goes: the slot owns it, and Bullet
  // holds only a bare pointer.
  RemoveConstraint(j);
  joints_.Remove(joints_.IdAt(IndexOf(j)));
}

void BulletWorld::RemoveConstraint(JointSlot& j) {
  if (j.inWorld) dynamics_.removeConstraint(j.constraint.get());
  j.inWorld = false;
  j.constraint.reset();
}

void BulletWorld::BuildConstraint(JointSlot& j) {
  RemoveConstraint(j);
  if (j.broken) return;
  BodySlot& a = bodies_.At(j.a);
  BodySlot* b = j.b == kNone ? nullptr : &bodies_.At(j.b);
  j.versionA = a.version;
  j.versionB = b ? b->version : 0;
  // While a body is out of the world the joint has no constraint, and SyncJoints tries again on
  // the next step.
  if (!a.inWorld || (b && !b->inWorld)) return;
  // Bullet's hinge turns about its frames' Z axis; ours about X.
  const btTransform axisFix = j.desc.kind == JointKind::Hinge
                                  ? btTransform(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI))
                                  : btTransform::getIdentity();
  // comFrameInverse takes the frame from the body's own frame to its centre of mass: with the
  // centre at (0, 1, 0) and no rotation, an anchor at (0, 1, 0) becomes the origin. axisFix comes
  // last so that it turns the joint's own axes.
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
  // Bullet's flag disables collisions between the linked bodies, hence the negation.
  dynamics_.addConstraint(j.constraint.get(), !j.desc.enableCollision);
  j.inWorld = true;
  ra.activate(true);
  if (b) b->rb->activate(true);
}

void BulletWorld::SyncJoints(float dt) {
  joints_.ForEach([&](JointId, JointSlot& j) {
    if (j.broken) return;
    const BodySlot& a = bodies_.At(j.a);
    const BodySlot* b = j.b == kNone ? nullptr : &bodies_.At(j.b);
    // A body that was rebuilt may have a new centre of mass, which would leave the old frames
    // wrong; its version tells.
    if (!j.constraint || a.version != j.versionA || (b && b->version != j.versionB)) BuildConstraint(j);
    if (j.inWorld && std::isfinite(j.desc.breakForce))
      // Bullet compares each row's impulse of one step with the threshold.
      j.constraint->setBreakingImpulseThreshold(j.desc.breakForce * dt);
  });
}

void BulletWorld::CollectBrokenJoints() {
  broken_.clear();
  joints_.ForEach([&](JointId id, JointSlot& j) {
    // Bullet disables a constraint whose impulse reaches the threshold, so one that is in the
    // world but disabled has broken.
    if (!j.inWorld || j.constraint->isEnabled()) return;
    j.broken = true;
    RemoveConstraint(j);
    broken_.push_back(id);
  });
}

}  // namespace engine::physics::bullet
