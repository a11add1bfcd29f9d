/*
 * Passes a joint component's enabling and disabling on to the PhysicsModule and translates its
 * settings for the physics world. Enabling only lists the joint with the module; the world's joint
 * is made in a later SyncJoints, once the bodies are there. Fill supplies the part that differs by
 * kind and runs only at that creation, so a field changed on an acting joint does not reach the
 * world until the joint is made again.
 */
#include "engine/physics/Joint.h"

#include <glm/trigonometric.hpp>

#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Joint::Describe(TypeBuilder<Joint>& t) {
  t.Base<Behaviour>();
  t.Field("connectedBody", &Joint::connectedBody);
  t.Field("anchor", &Joint::anchor);
  t.Field("axis", &Joint::axis);
  t.Field("secondaryAxis", &Joint::secondaryAxis);
  t.Field("breakForce", &Joint::breakForce);
  t.Field("enableCollision", &Joint::enableCollision);
  t.Method("IsBroken", &Joint::IsBroken);
}

Joint::~Joint() {
  if (module_) module_->Remove(*this);
}

// Being listed with the module is not enough: the handle is null before the first creation and
// stops being valid when a body leaves the world.
bool Joint::IsActing() const { return module_ && module_->World().IsValid(id_) && !broken_; }

void Joint::OnEnable() {
  if (PhysicsModule* m = PhysicsModule::Current()) m->Add(*this);
}

void Joint::OnDisable() {
  if (module_) module_->Remove(*this);
}

void Joint::OnDestroy() {
  if (module_) module_->Remove(*this);
}

void FixedJoint::Describe(TypeBuilder<FixedJoint>& t) { t.Base<Joint>(); }

void FixedJoint::Fill(physics::JointDesc& d) const { d.kind = physics::JointKind::Fixed; }

void HingeJoint::Describe(TypeBuilder<HingeJoint>& t) {
  t.Base<Joint>();
  t.Field("useLimits", &HingeJoint::useLimits);
  t.Field("lowerAngle", &HingeJoint::lowerAngle);
  t.Field("upperAngle", &HingeJoint::upperAngle);
}

void HingeJoint::Fill(physics::JointDesc& d) const {
  d.kind = physics::JointKind::Hinge;
  d.useLimits = useLimits;
  // The component keeps degrees and JointDesc takes radians: 90 becomes about 1.571.
  d.lowerAngle = glm::radians(lowerAngle);
  d.upperAngle = glm::radians(upperAngle);
}

void ConeTwistJoint::Describe(TypeBuilder<ConeTwistJoint>& t) {
  t.Base<Joint>();
  t.Field("swingSpanY", &ConeTwistJoint::swingSpanY);
  t.Field("swingSpanZ", &ConeTwistJoint::swingSpanZ);
  t.Field("twistSpan", &ConeTwistJoint::twistSpan);
}

void ConeTwistJoint::Fill(physics::JointDesc& d) const {
  d.kind = physics::JointKind::ConeTwist;
  d.swingSpanY = glm::radians(swingSpanY);
  d.swingSpanZ = glm::radians(swingSpanZ);
  d.twistSpan = glm::radians(twistSpan);
}

}  // namespace engine
