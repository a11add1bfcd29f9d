/*
 * Forwards the public physics interface to a Bullet-backed world, turning ids into slots on the
 * way. Setters that resolve an id here do nothing when it has no slot, and the matching getters
 * return a fixed default, so a caller that must tell a real value from a default asks IsValid
 * first. Step advances the simulation, after which the trigger events, moved bodies and broken
 * joints are read back. Some state, such as mass, drag and user data, is read from the slot, while
 * velocities and sleep state are asked of the Bullet body itself.
 */
#include "engine/physics/PhysicsWorld.h"

#include <fmt/format.h>

#include "engine/physics/BulletWorld.h"

namespace engine::physics {

using namespace bullet;

// The pimpl is the Bullet-side world itself; what follows checks handles and hands on.
struct PhysicsWorld::Impl final : BulletWorld {};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defaulted here because Impl is complete only in this file, and deleting it through the pointer
// needs the complete type.
PhysicsWorld::~PhysicsWorld() = default;
// Moving hands over impl_ and leaves the source with none. The methods below use impl_ unchecked,
// so a moved-from world can only be assigned to or destroyed.
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

// ---- world ----

void PhysicsWorld::SetGravity(glm::vec3 gravity) { impl_->SetGravity(gravity); }
glm::vec3 PhysicsWorld::GetGravity() const { return impl_->Gravity(); }
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) { impl_->SetLayerCollision(a, b, collide); }
bool PhysicsWorld::GetLayerCollision(int a, int b) const { return impl_->GetLayerCollision(a, b); }
void PhysicsWorld::Step(float dt) { impl_->Step(dt); }
// A span does not own its elements, here and in the next two getters: copy out what is needed
// before another Step or any other call that may change the list.
std::span<const TriggerEvent> PhysicsWorld::TriggerEvents() const { return impl_->TriggerEvents(); }
std::span<const BodyId> PhysicsWorld::MovedBodies() const { return impl_->MovedBodies(); }
std::span<const JointId> PhysicsWorld::BrokenJoints() const { return impl_->BrokenJoints(); }

// ---- joints ----

JointId PhysicsWorld::CreateJoint(const JointDesc& desc) { return impl_->CreateJoint(desc); }
void PhysicsWorld::DestroyJoint(JointId id) {
  if (JointSlot* j = impl_->Joint(id)) impl_->DestroyJoint(*j);
}
bool PhysicsWorld::IsValid(JointId id) const { return impl_->Joint(id) != nullptr; }
// False for an intact joint and also for an id with no slot; IsValid tells the two apart.
bool PhysicsWorld::IsJointBroken(JointId id) const {
  const JointSlot* j = impl_->Joint(id);
  return j && impl_->IsBroken(*j);
}
// Whether triggers count is decided per call. The world has no default of its own here, so a
// caller wanting PhysicsModule's queriesHitTriggers has to pass it in.
std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                uint32_t layerMask, bool hitTriggers) {
  return impl_->Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
}

// ---- colliders ----

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc) { return impl_->CreateCollider(desc); }
void PhysicsWorld::DestroyCollider(ColliderId id) { impl_->DestroyCollider(id); }
bool PhysicsWorld::IsValid(ColliderId id) const { return impl_->Collider(id) != nullptr; }

void PhysicsWorld::SetColliderShape(ColliderId id, const ColliderShape& shape) {
  if (auto* c = impl_->Collider(id)) impl_->SetShape(*c, shape);
}
ColliderShape PhysicsWorld::GetColliderShape(ColliderId id) const {
  auto* c = impl_->Collider(id);
  return c ? c->shape : ColliderShape{};
}
void PhysicsWorld::SetColliderPose(ColliderId id, const Pose& pose) {
  if (auto* c = impl_->Collider(id)) impl_->SetColliderPose(*c, pose);
}
Pose PhysicsWorld::GetColliderPose(ColliderId id) const {
  auto* c = impl_->Collider(id);
  return c ? impl_->ColliderPose(*c) : Pose{};
}
void PhysicsWorld::SetColliderScale(ColliderId id, glm::vec3 scale) {
  if (auto* c = impl_->Collider(id)) impl_->SetScale(*c, scale);
}
glm::vec3 PhysicsWorld::GetColliderScale(ColliderId id) const {
  auto* c = impl_->Collider(id);
  return c ? c->scale : glm::vec3(1.0f);
}
void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
  if (auto* c = impl_->Collider(id)) impl_->SetTrigger(*c, isTrigger);
}
bool PhysicsWorld::IsTrigger(ColliderId id) const {
  auto* c = impl_->Collider(id);
  return c && c->trigger;
}
void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
  if (auto* c = impl_->Collider(id)) impl_->SetEnabled(*c, enabled);
}
// An id with no slot reads as enabled, so true does not prove that the collider exists.
bool PhysicsWorld::IsColliderEnabled(ColliderId id) const {
  auto* c = impl_->Collider(id);
  return c ? c->enabled : true;
}
void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
  if (auto* c = impl_->Collider(id)) impl_->SetLayer(*c, layer);
}
// The fallback 0 is also a real layer number.
int PhysicsWorld::GetColliderLayer(ColliderId id) const {
  auto* c = impl_->Collider(id);
  return c ? c->layer : 0;
}
// Written straight to the slot: the value is only carried for the caller, so Bullet has nothing to
// update.
void PhysicsWorld::SetColliderUserData(ColliderId id, uint64_t userData) {
  if (auto* c = impl_->Collider(id)) c->userData = userData;
}
// With PhysicsModule::PackId, index 3 and generation 2 are stored as 3 * 2^32 + 2 = 12884901890.
// The fallback 0 unpacks to index 0, generation 0.
uint64_t PhysicsWorld::GetColliderUserData(ColliderId id) const {
  auto* c = impl_->Collider(id);
  return c ? c->userData : 0;
}
// Both ids must resolve; if either does not, the collider keeps whatever attachment it had.
void PhysicsWorld::AttachCollider(ColliderId collider, BodyId body) {
  auto* c = impl_->Collider(collider);
  auto* b = impl_->Body(body);
  if (c && b) impl_->Attach(*c, *b);
}
void PhysicsWorld::DetachCollider(ColliderId collider) {
  if (auto* c = impl_->Collider(collider)) impl_->Detach(*c);
}
BodyId PhysicsWorld::GetColliderBody(ColliderId id) const {
  auto* c = impl_->Collider(id);
  return c ? impl_->BodyOf(*c) : BodyId{};
}

// ---- bodies ----

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) { return impl_->CreateBody(desc); }
void PhysicsWorld::DestroyBody(BodyId id) { impl_->DestroyBody(id); }
bool PhysicsWorld::IsValid(BodyId id) const { return impl_->Body(id) != nullptr; }

void PhysicsWorld::SetBodyPose(BodyId id, const Pose& pose) {
  if (auto* b = impl_->Body(id)) impl_->SetBodyPose(*b, pose);
}
Pose PhysicsWorld::GetBodyPose(BodyId id) const {
  auto* b = impl_->Body(id);
  return b ? ToPose(BulletWorld::BodyFrame(*b)) : Pose{};
}
// Only records a target on the slot; the body does not move during this call. A second call before
// the target is used replaces the first.
void PhysicsWorld::MovePosition(BodyId id, glm::vec3 position) {
  auto* b = impl_->Body(id);
  if (!b) return;
  // Checked before storing, so a NaN or infinite component leaves an earlier pending target as it
  // was.
  if (!Finite(position)) {
    Log::Error(fmt::format("physics: {}: move target is not finite; ignored", impl_->Describe(*b)));
    return;
  }
  b->pendingPosition = position;
  // Bullet does not integrate sleeping bodies, so a dynamic one is woken for the target to take
  // effect. Passing true forces the activation, which also restarts its idle timer.
  if (!b->kinematic) b->rb->activate(true);
}
// The rotation target is kept apart from the position target, so setting one leaves the other
// pending.
void PhysicsWorld::MoveRotation(BodyId id, glm::quat rotation) {
  auto* b = impl_->Body(id);
  if (!b) return;
  b->pendingRotation = rotation;
  if (!b->kinematic) b->rb->activate(true);
}
void PhysicsWorld::SetMass(BodyId id, float mass) {
  if (auto* b = impl_->Body(id)) impl_->SetMass(*b, mass);
}
float PhysicsWorld::GetMass(BodyId id) const {
  auto* b = impl_->Body(id);
  return b ? b->mass : 1.0f;
}
void PhysicsWorld::SetKinematic(BodyId id, bool isKinematic) {
  if (auto* b = impl_->Body(id)) impl_->SetKinematic(*b, isKinematic);
}
void PhysicsWorld::SetBodyEnabled(BodyId id, bool enabled) {
  if (auto* b = impl_->Body(id)) impl_->SetBodyEnabled(*b, enabled);
}
bool PhysicsWorld::IsBodyEnabled(BodyId id) const {
  auto* b = impl_->Body(id);
  return b ? b->enabled : true;
}
// An unknown id reads as not kinematic here, yet as enabled in IsBodyEnabled.
bool PhysicsWorld::IsKinematic(BodyId id) const {
  auto* b = impl_->Body(id);
  return b && b->kinematic;
}
void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
  if (auto* b = impl_->Body(id)) impl_->SetUseGravity(*b, useGravity);
}
bool PhysicsWorld::GetUseGravity(BodyId id) const {
  auto* b = impl_->Body(id);
  return b ? b->useGravity : true;
}
// Linear and angular drag share one setter in the Bullet world; the last argument picks which,
// false for linear and true for angular.
void PhysicsWorld::SetDrag(BodyId id, float drag) {
  if (auto* b = impl_->Body(id)) impl_->SetDrag(*b, drag, false);
}
float PhysicsWorld::GetDrag(BodyId id) const {
  auto* b = impl_->Body(id);
  return b ? b->drag : 0.0f;
}
void PhysicsWorld::SetAngularDrag(BodyId id, float angularDrag) {
  if (auto* b = impl_->Body(id)) impl_->SetDrag(*b, angularDrag, true);
}
// The fallback is 0.05, not the 0 that GetDrag gives.
float PhysicsWorld::GetAngularDrag(BodyId id) const {
  auto* b = impl_->Body(id);
  return b ? b->angularDrag : 0.05f;
}
void PhysicsWorld::SetConstraints(BodyId id, Constraints constraints) {
  if (auto* b = impl_->Body(id)) impl_->SetConstraints(*b, constraints);
}
Constraints PhysicsWorld::GetConstraints(BodyId id) const {
  auto* b = impl_->Body(id);
  return b ? b->constraints : Constraints::None;
}
// Setting the group a body already has returns early and skips the refiltering. Otherwise the new
// group must be stored before Refilter, which is given only the slot and so has to find the value
// there.
void PhysicsWorld::SetBodyCollisionGroup(BodyId id, uint32_t group) {
  BodySlot* b = impl_->Body(id);
  if (!b || b->group == group) return;
  b->group = group;
  impl_->Refilter(*b);
}
uint32_t PhysicsWorld::GetBodyCollisionGroup(BodyId id) const {
  const BodySlot* b = impl_->Body(id);
  return b ? b->group : 0;
}

void PhysicsWorld::SetBodyUserData(BodyId id, uint64_t userData) {
  if (auto* b = impl_->Body(id)) b->userData = userData;
}
uint64_t PhysicsWorld::GetBodyUserData(BodyId id) const {
  auto* b = impl_->Body(id);
  return b ? b->userData : 0;
}
void PhysicsWorld::SetVelocity(BodyId id, glm::vec3 velocity) {
  if (auto* b = impl_->Body(id)) impl_->SetVelocity(*b, velocity);
}
// Read from the Bullet body at the time of the call, so it includes what the last step did to the
// velocity.
glm::vec3 PhysicsWorld::GetVelocity(BodyId id) const {
  auto* b = impl_->Body(id);
  return b ? ToGlm(b->rb->getLinearVelocity()) : glm::vec3(0.0f);
}
void PhysicsWorld::SetAngularVelocity(BodyId id, glm::vec3 angularVelocity) {
  if (auto* b = impl_->Body(id)) impl_->SetAngularVelocity(*b, angularVelocity);
}
glm::vec3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
  auto* b = impl_->Body(id);
  return b ? ToGlm(b->rb->getAngularVelocity()) : glm::vec3(0.0f);
}
// The fallback is the world origin, which a real body's center of mass may also be.
glm::vec3 PhysicsWorld::GetCenterOfMass(BodyId id) const {
  auto* b = impl_->Body(id);
  return b ? impl_->CenterOfMass(*b) : glm::vec3(0.0f);
}
void PhysicsWorld::AddForce(BodyId id, glm::vec3 force, ForceMode mode) {
  if (auto* b = impl_->Body(id)) impl_->AddForce(*b, force, mode);
}
void PhysicsWorld::AddExplosionForce(BodyId id, float force, glm::vec3 position, float radius,
                                     float upwardsModifier, ForceMode mode) {
  if (auto* b = impl_->Body(id))
    impl_->AddExplosionForce(*b, force, position, radius, upwardsModifier, mode);
}
// Kinematic bodies are left alone, as in MovePosition and MoveRotation.
void PhysicsWorld::WakeUp(BodyId id) {
  if (auto* b = impl_->Body(id)) {
    if (!b->kinematic) b->rb->activate(true);
  }
}
// Only a body fully put to sleep counts. One that Bullet has merely marked as wanting deactivation
// still reads as awake, and so does an id with no slot.
bool PhysicsWorld::IsSleeping(BodyId id) const {
  auto* b = impl_->Body(id);
  return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine::physics
