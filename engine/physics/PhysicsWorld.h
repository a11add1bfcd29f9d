#pragma once
// The physics world: rigid bodies, colliders, triggers, layers and raycasts over
// Bullet. It knows nothing of game objects; the Rigidbody and collider components
// keep a handle each and forward their fields here, and after every Step they read
// back the poses of the bodies that moved and deliver the trigger events.
//
// Colliders without a body are static. Colliders attached to a body move with it;
// the body's solid colliders form one compound shape. A trigger collider never
// pushes anything; after each step the world reports which solid colliders started
// or stopped overlapping it (see TriggerEvents for the rules).
//
// Handles that have gone stale are ignored: setters do nothing, getters return the
// defaults of a fresh body or collider. Bad values (a negative size, a mass of zero,
// a layer out of range) are logged as errors naming the body or collider, and a safe
// value is used instead.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/BodyDesc.h"
#include "engine/physics/ColliderDesc.h"
#include "engine/physics/JointDesc.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/Pose.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TriggerEvent.h"

namespace engine::physics {

constexpr int kLayerCount = 32;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  /// A moved-from world may only be destroyed or assigned to.
  PhysicsWorld(PhysicsWorld&&) noexcept;
  PhysicsWorld& operator=(PhysicsWorld&&) noexcept;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // ---- World ----

  /// = (0, -9.81, 0). Changing it wakes every body that uses gravity.
  void SetGravity(glm::vec3 gravity);
  glm::vec3 GetGravity() const;

  /// Whether colliders on layers a and b touch (and trigger each other); symmetric.
  /// Every pair collides by default. Applies to contacts and triggers alike.
  void SetLayerCollision(int a, int b, bool collide);
  bool GetLayerCollision(int a, int b) const;

  /// Advances the simulation by one step of dt seconds (the engine's fixed step),
  /// then works out the trigger events and the bodies that moved.
  void Step(float dt);

  /// Trigger overlaps that began (Enter) or ended (Exit) in the last Step, ordered by
  /// trigger then other collider. Valid until the next Step.
  /// - A pair counts only when at least one of the two colliders is on a body
  ///   (dynamic or kinematic): two static colliders never trigger each other.
  /// - Two triggers never trigger each other; colliders of one body neither.
  /// - A pair whose layers do not collide never triggers.
  /// - Enter comes once when the overlap starts, Exit once when it ends; leaving and
  ///   coming back gives a new Enter.
  /// - A collider that is disabled, destroyed, made a trigger or moved to a layer that
  ///   does not collide while overlapping, or whose body is disabled, gives an Exit at
  ///   the next Step.
  std::span<const TriggerEvent> TriggerEvents() const;

  /// Bodies whose pose the last Step changed: dynamic bodies that were awake and
  /// kinematic bodies that had a MovePosition/MoveRotation. Valid until the next Step.
  std::span<const BodyId> MovedBodies() const;

  /// Joints that broke in the last Step (see JointDesc::breakForce). Valid until the next Step.
  std::span<const JointId> BrokenJoints() const;

  /// The nearest collider on a layer in layerMask along the ray, within maxDistance.
  /// Triggers are skipped unless hitTriggers; disabled colliders are never hit.
  std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                    float maxDistance, uint32_t layerMask = kAllLayers,
                                    bool hitTriggers = false);

  // ---- Colliders ----

  /// A new static collider (attach it to a body to make it move).
  ColliderId CreateCollider(const ColliderDesc& desc);
  /// Removes the collider; its slot's handle goes stale.
  void DestroyCollider(ColliderId id);
  bool IsValid(ColliderId id) const;

  void SetColliderShape(ColliderId id, const ColliderShape& shape);
  ColliderShape GetColliderShape(ColliderId id) const;
  /// World pose of the collider's frame. For a collider on a body this sets its offset
  /// from the body (the body does not move); a pose that keeps the offset costs nothing.
  void SetColliderPose(ColliderId id, const Pose& pose);
  Pose GetColliderPose(ColliderId id) const;
  void SetColliderScale(ColliderId id, glm::vec3 scale);
  glm::vec3 GetColliderScale(ColliderId id) const;
  void SetTrigger(ColliderId id, bool isTrigger);
  bool IsTrigger(ColliderId id) const;
  void SetColliderEnabled(ColliderId id, bool enabled);
  bool IsColliderEnabled(ColliderId id) const;
  void SetColliderLayer(ColliderId id, int layer);
  int GetColliderLayer(ColliderId id) const;
  void SetColliderUserData(ColliderId id, uint64_t userData);
  uint64_t GetColliderUserData(ColliderId id) const;

  /// Makes the collider part of the body, keeping its current world pose as an offset
  /// from the body's pose. A collider on another body leaves that one first.
  void AttachCollider(ColliderId collider, BodyId body);
  /// The collider becomes static where it is now.
  void DetachCollider(ColliderId collider);
  /// The body the collider is attached to; null when static.
  BodyId GetColliderBody(ColliderId id) const;

  // ---- Bodies ----

  BodyId CreateBody(const BodyDesc& desc);
  /// Removes the body; its colliders stay where they are, static.
  void DestroyBody(BodyId id);
  bool IsValid(BodyId id) const;

  /// Puts the body there at once (a teleport: nothing is pushed on the way).
  void SetBodyPose(BodyId id, const Pose& pose);
  Pose GetBodyPose(BodyId id) const;
  /// Moves the body to `position` during the next Step. A kinematic body goes there
  /// exactly and pushes dynamic bodies in its way. A dynamic body travels there with
  /// the velocity that covers the distance in one step, on top of its own, so walls
  /// stop it and lighter bodies are pushed; afterwards its own velocity is given back.
  void MovePosition(BodyId id, glm::vec3 position);
  /// Turns the body to `rotation` during the next Step (a kinematic body sweeps and
  /// pushes; a dynamic body is turned at the start of the step).
  void MoveRotation(BodyId id, glm::quat rotation);

  void SetMass(BodyId id, float mass);
  float GetMass(BodyId id) const;
  void SetKinematic(BodyId id, bool isKinematic);
  bool IsKinematic(BodyId id) const;
  /// A disabled body is out of the simulation (its object is inactive): it keeps its
  /// pose and velocity, and its colliders neither touch, trigger nor stop rays. = true
  void SetBodyEnabled(BodyId id, bool enabled);
  bool IsBodyEnabled(BodyId id) const;
  void SetUseGravity(BodyId id, bool useGravity);
  bool GetUseGravity(BodyId id) const;
  void SetDrag(BodyId id, float drag);
  float GetDrag(BodyId id) const;
  void SetAngularDrag(BodyId id, float angularDrag);
  float GetAngularDrag(BodyId id) const;
  /// Frozen axes drop their part of later velocities, forces and contacts.
  void SetConstraints(BodyId id, Constraints constraints);
  Constraints GetConstraints(BodyId id) const;
  /// Bodies of one nonzero group never touch each other (the bones of one ragdoll); = 0.
  void SetBodyCollisionGroup(BodyId id, uint32_t group);
  uint32_t GetBodyCollisionGroup(BodyId id) const;
  void SetBodyUserData(BodyId id, uint64_t userData);
  uint64_t GetBodyUserData(BodyId id) const;

  /// Velocity of the centre of mass. Setting it wakes the body; frozen axes stay zero.
  void SetVelocity(BodyId id, glm::vec3 velocity);
  glm::vec3 GetVelocity(BodyId id) const;
  void SetAngularVelocity(BodyId id, glm::vec3 angularVelocity);
  glm::vec3 GetAngularVelocity(BodyId id) const;
  /// World position of the centre of mass (the volume-weighted centre of its solid
  /// colliders; the body's origin when it has none).
  glm::vec3 GetCenterOfMass(BodyId id) const;

  /// Pushes the body's centre of mass. Kinematic bodies ignore forces. Wakes the body.
  void AddForce(BodyId id, glm::vec3 force, ForceMode mode = ForceMode::Force);
  /// An explosion at `position`: the body is pushed away from the point `upwardsModifier`
  /// below it with `force` × (1 − distance / radius), the distance being from `position`
  /// to the body's centre of mass. Bodies at or beyond the radius are untouched; a radius
  /// of zero or less pushes with the full force at any distance.
  void AddExplosionForce(BodyId id, float force, glm::vec3 position, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  // ---- Joints ----

  /// A new joint (see JointDesc). Null, with a logged error, when a body is not live or
  /// both are the same. A joint acts while both its bodies are in the simulation; a
  /// disabled body's joint waits. Destroying either body destroys the joint.
  JointId CreateJoint(const JointDesc& desc);
  void DestroyJoint(JointId id);
  bool IsValid(JointId id) const;
  /// A broken joint stays valid but never acts again.
  bool IsJointBroken(JointId id) const;

  void WakeUp(BodyId id);
  /// A resting body falls asleep after a while; contacts, moves and forces wake it.
  bool IsSleeping(BodyId id) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
