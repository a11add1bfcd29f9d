#pragma once
// A world position and rotation, as the physics world reads and writes them.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::physics {

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // = identity (w first)
};

}  // namespace engine::physics
