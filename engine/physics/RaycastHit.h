#pragma once
// The nearest collider a ray met.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsIds.h"

namespace engine::physics {

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // unit, facing the ray's origin
  float distance = 0.0f;   // from the origin along the ray
  ColliderId collider;
  BodyId body;  // null when the collider is static
  uint64_t colliderUserData = 0;
};

}  // namespace engine::physics
