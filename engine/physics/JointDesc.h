#pragma once
// The settings of a joint between two bodies of a PhysicsWorld (or one body and the
// world). Each body carries a joint frame, given in the body's own frame (its pose, not
// its centre of mass): the joint keeps the two frames' origins together and limits how
// the frames may turn against each other. The frame's X axis is the joint's main axis
// (a hinge turns about it, a cone-twist twists about it), its Y axis the second one.
#include <limits>
#include <string>

#include "engine/physics/PhysicsIds.h"
#include "engine/physics/Pose.h"

namespace engine::physics {

enum class JointKind : int {
  Fixed = 0,      // no relative motion at all
  Hinge = 1,      // turns about X only (elbows, knees)
  ConeTwist = 2,  // swings within a cone about X and twists about it (shoulders, hips)
};

struct JointDesc {
  JointKind kind = JointKind::Fixed;
  BodyId bodyA;  // must be a live body
  BodyId bodyB;  // null: the joint holds bodyA to a fixed point of the world
  Pose frameA;   // in bodyA's frame
  Pose frameB;   // in bodyB's frame, or in the world when bodyB is null
  // Hinge: the turn about X allowed from the frames' rest, radians; no limit when
  // useLimits is false.
  bool useLimits = false;
  float lowerAngle = 0.0f;
  float upperAngle = 0.0f;
  // Cone-twist: the cone's half angles about the frame's Y and Z axes and the twist's
  // half range about X, radians.
  float swingSpanY = 0.0f;
  float swingSpanZ = 0.0f;
  float twistSpan = 0.0f;
  // The joint breaks (stops acting, for good) when holding the bodies takes more than
  // this force, newtons. Infinity: never.
  float breakForce = std::numeric_limits<float>::infinity();
  bool enableCollision = false;  // whether the two bodies still collide with each other
  std::string name;              // named in error messages
};

}  // namespace engine::physics
