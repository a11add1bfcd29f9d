#pragma once
// Joints hold the Rigidbody on their object to `connectedBody` (or, without one, to the
// point of the world where the anchor was when the joint first acted). The anchor and
// axes are in the object's local space; the connected side is worked out from where the
// two bodies are when the joint is first made, so the pose at that moment is the rest
// pose the limits count from. It is kept for the joint's life, also when an object is
// deactivated and comes back.
//
//   FixedJoint      nothing moves against the other (a hat on a head)
//   HingeJoint      turns about `axis` only, within [lowerAngle, upperAngle] when
//                   useLimits (elbows, knees)
//   ConeTwistJoint  swings within a cone around `axis` (swingSpanY about
//                   secondaryAxis, swingSpanZ about the third axis) and twists about it
//                   within ±twistSpan (shoulders, hips, neck)
//
// A joint acts while its object's body and the connected body are in the physics world.
// When holding the bodies takes more than `breakForce` newtons it breaks: it stops
// acting for good and IsBroken() turns true (the break is logged). Angles are in degrees.
#include <limits>

#include <glm/vec3.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/physics/JointDesc.h"
#include "engine/physics/PhysicsIds.h"

namespace engine {

class PhysicsModule;
class Rigidbody;

class Joint : public Behaviour {
 public:
  static void Describe(TypeBuilder<Joint>& t);
  ~Joint() override;

  Ref<Rigidbody> connectedBody;                                // = none: the world
  glm::vec3 anchor{0.0f};                                      // = origin, local space
  glm::vec3 axis{1.0f, 0.0f, 0.0f};                            // = +X, local space
  glm::vec3 secondaryAxis{0.0f, 1.0f, 0.0f};                   // = +Y, local space
  float breakForce = std::numeric_limits<float>::infinity();  // = never breaks
  bool enableCollision = false;                                // = false: the two bodies pass through each other

  bool IsBroken() const { return broken_; }
  /// Whether the joint is in the physics world now.
  bool IsActing() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  /// The kind and limits of this joint; frames and bodies are filled in by the module.
  virtual void Fill(physics::JointDesc& d) const = 0;

 private:
  friend class PhysicsModule;
  PhysicsModule* module_ = nullptr;
  physics::JointId id_;
  bool framed_ = false;  // frames worked out (at the first creation)
  bool toWorld_ = false;  // framed without a connected body
  physics::Pose frameA_, frameB_;
  bool broken_ = false;
};

class FixedJoint final : public Joint {
 public:
  static void Describe(TypeBuilder<FixedJoint>& t);

 protected:
  void Fill(physics::JointDesc& d) const override;
};

class HingeJoint final : public Joint {
 public:
  static void Describe(TypeBuilder<HingeJoint>& t);

  bool useLimits = false;   // = false: turns freely
  float lowerAngle = 0.0f;  // degrees, from the rest pose
  float upperAngle = 0.0f;

 protected:
  void Fill(physics::JointDesc& d) const override;
};

class ConeTwistJoint final : public Joint {
 public:
  static void Describe(TypeBuilder<ConeTwistJoint>& t);

  float swingSpanY = 45.0f;  // = 45 degrees each way
  float swingSpanZ = 45.0f;  // = 45
  float twistSpan = 20.0f;   // = 20

 protected:
  void Fill(physics::JointDesc& d) const override;
};

}  // namespace engine
