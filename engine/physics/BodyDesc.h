#pragma once
// The settings of a rigid body. Enum values match the ones the game's data stores.
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "engine/physics/Pose.h"

namespace engine::physics {

/// How AddForce's vector is applied.
enum class ForceMode : int {
  Force = 0,           // newtons, spread over the next step (Δv = F / m × dt)
  Impulse = 1,         // newton-seconds, at once (Δv = J / m)
  VelocityChange = 2,  // metres per second, at once, whatever the mass
  Acceleration = 5,    // metres per second², over the next step, whatever the mass
};

/// Axes a body may not move along or turn about (world axes). Bit flags.
enum class Constraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};

constexpr Constraints operator|(Constraints a, Constraints b) {
  return static_cast<Constraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr Constraints operator&(Constraints a, Constraints b) {
  return static_cast<Constraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
/// True when every flag of `flags` is set in `set`.
constexpr bool HasAll(Constraints set, Constraints flags) { return (set & flags) == flags; }

/// Everything a body starts with; each field can be changed later through the world.
struct BodyDesc {
  Pose pose;
  float mass = 1.0f;  // kilograms, > 0
  bool isKinematic = false;
  bool useGravity = true;
  float drag = 0.0f;          // linear damping: v ← v / (1 + drag × dt) each step
  float angularDrag = 0.05f;  // the same for the angular velocity
  Constraints constraints = Constraints::None;
  glm::vec3 velocity{0.0f};
  glm::vec3 angularVelocity{0.0f};  // radians per second, world axes
  uint64_t userData = 0;
  uint32_t collisionGroup = 0;  // bodies of one nonzero group never touch each other
  std::string name;  // named in error messages
};

}  // namespace engine::physics
