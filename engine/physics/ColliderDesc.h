#pragma once
// What a collider is made of: one of three primitive shapes, described in the local
// space of the collider's own frame (the transform of the object that carries it),
// plus the flags every collider has.
#include <cstdint>
#include <string>
#include <variant>

#include <glm/vec3.hpp>

#include "engine/physics/Pose.h"

namespace engine::physics {

/// An axis-aligned box in the collider's frame.
struct BoxShape {
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};  // full edge lengths
};

struct SphereShape {
  glm::vec3 center{0.0f};
  float radius = 0.5f;
};

/// A capsule whose height includes both caps (a height under 2 × radius is a sphere).
struct CapsuleShape {
  glm::vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  // the long axis: 0 = x, 1 = y, 2 = z
};

using ColliderShape = std::variant<BoxShape, SphereShape, CapsuleShape>;

/// Everything a collider starts with; each field can be changed later through the world.
struct ColliderDesc {
  ColliderShape shape = BoxShape{};
  /// World pose of the collider's frame. For a collider attached to a body later, its
  /// offset from the body is taken from this pose and the body's pose at that time.
  Pose pose;
  /// The frame's lossy world scale; it scales the shape and its centre.
  glm::vec3 scale{1.0f};
  bool isTrigger = false;
  bool enabled = true;  // a disabled collider is out of the world entirely
  int layer = 0;        // 0..31
  /// Free for the owner: the engine's glue keeps the component's handle here.
  uint64_t userData = 0;
  /// Named in error messages (the glue passes the object's path).
  std::string name;
};

}  // namespace engine::physics
