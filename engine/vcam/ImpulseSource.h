#pragma once
// Sends camera jolts: each GenerateImpulse starts one jolt of this source's
// definition in the run's impulse manager, felt by every impulse listener.
#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/vcam/ImpulseDefinition.h"

namespace engine {

class ImpulseSource final : public Behaviour {
 public:
  static void Describe(TypeBuilder<ImpulseSource>& t);

  ImpulseDefinition definition;
  /// Direction and size of a jolt sent without a velocity. = (0, -1, 0)
  glm::vec3 defaultVelocity{0.f, -1.f, 0.f};

  /// One jolt along the default velocity, at the definition's own strength.
  void GenerateImpulse();
  /// One jolt along the default velocity scaled by `force`.
  void GenerateImpulse(float force);
  /// One jolt along `velocity`.
  void GenerateImpulse(glm::vec3 velocity);

  // Distinct names for data and the drive protocol, which call by name.
  void GenerateImpulseWithForce(float force) { GenerateImpulse(force); }
  void GenerateImpulseWithVelocity(glm::vec3 velocity) { GenerateImpulse(velocity); }
};

}  // namespace engine
