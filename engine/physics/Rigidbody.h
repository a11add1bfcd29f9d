#pragma once
// A rigid body on a game object: the object's colliders, and those of its children
// that have no body of their own, move as one. A dynamic body is moved by the
// simulation, which writes its pose to the transform after each fixed step; a
// kinematic body follows game code (its transform or MovePosition) and pushes dynamic
// bodies out of its way. Setting the transform of a dynamic body teleports it.
//
// The body is in the physics world while its object is active in a live scene; a
// body added at run time takes in the colliders already there. Out of the world (no
// physics installed, object inactive) the fields keep their values for the next time
// and the moves and forces are refused with a logged error.
#include <cstddef>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/object/Component.h"
#include "engine/physics/BodyDesc.h"
#include "engine/physics/PhysicsIds.h"

namespace engine {

class PhysicsModule;

using RigidbodyConstraints = physics::Constraints;
using ForceMode = physics::ForceMode;

/// In data: a number, a flag's name ("FreezeRotation") or a list of names
/// (["FreezePositionY", "FreezeRotation"]).
template <>
struct FieldCodec<physics::Constraints> {
  static std::string Name() { return "RigidbodyConstraints"; }
  static void Read(physics::Constraints& v, const json& j, ReadContext& ctx);
  static json Write(const physics::Constraints& v, WriteContext& ctx);
  static void Copy(physics::Constraints& d, const physics::Constraints& s, CloneContext&) { d = s; }
};

/// Kept so data that names it loads; poses are written at fixed steps, unsmoothed.
enum class RigidbodyInterpolation { None = 0, Interpolate = 1, Extrapolate = 2 };

class Rigidbody : public Component {
 public:
  static void Describe(TypeBuilder<Rigidbody>& t);
  ~Rigidbody() override;

  /// = 1 kg, > 0.
  float mass() const { return mass_; }
  void SetMass(float mass);
  /// = 0. Linear damping per second.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  /// = 0.05. Angular damping per second.
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angularDrag);
  /// = true.
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  /// = false.
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool isKinematic);
  /// = None. World axes the body may not move along or turn about.
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);
  /// = None; has no effect (see RigidbodyInterpolation).
  RigidbodyInterpolation interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation interpolation) { interpolation_ = interpolation; }

  /// Metres per second. Out of the world it is kept and given to the body on entry.
  glm::vec3 velocity() const;
  void SetVelocity(glm::vec3 velocity);
  /// Radians per second about the world axes.
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(glm::vec3 angularVelocity);
  /// The body's pose in the world (the transform's when out of the world). Setting it
  /// teleports the body and its transform at once: nothing is pushed on the way.
  glm::vec3 position() const;
  void SetPosition(glm::vec3 position);
  glm::quat rotation() const;
  void SetRotation(glm::quat rotation);
  /// World position of the centre of mass.
  glm::vec3 worldCenterOfMass() const;

  /// Moves the body there during the next fixed step, colliding on the way: a kinematic
  /// body goes there and pushes; a dynamic body is stopped by walls.
  void MovePosition(glm::vec3 position);
  void MoveRotation(glm::quat rotation);
  /// Pushes the centre of mass (see ForceMode for the units). Kinematic bodies ignore it.
  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  /// Pushes the body away from `position` (see PhysicsWorld::AddExplosionForce).
  void AddExplosionForce(float explosionForce, glm::vec3 explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);
  void WakeUp();
  /// Stops the body where it is (both velocities to zero); the world lets it fall asleep
  /// once it rests, and any push wakes it.
  void Sleep();
  bool IsSleeping() const;

  /// = 0. Bodies of one nonzero group never touch each other (the bones of one ragdoll).
  uint32_t collisionGroup() const { return collisionGroup_; }
  void SetCollisionGroup(uint32_t group);

  bool IsInWorld() const { return module_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsModule;
  // Logs once per body that a call needs the body to be in a physics world.
  bool Refuse(const char* what);

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  uint32_t collisionGroup_ = 0;
  bool refused_ = false;
  // Kept by the module while the body is in its world.
  PhysicsModule* module_ = nullptr;
  physics::BodyId id_;
  size_t entry_ = 0;
};

}  // namespace engine
