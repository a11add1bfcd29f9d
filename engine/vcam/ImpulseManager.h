#pragma once
// The jolts in flight during one run. Impulse sources add to it, listeners read
// the sum; each jolt is dropped once its duration has passed. Ages run on the
// scaled clock, so a paused game holds its jolts. Per run: a new runtime starts
// with none.
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "engine/vcam/ImpulseDefinition.h"

namespace engine {

class ImpulseManager {
 public:
  /// Jolts kept at once; the oldest gives way, so a burst of calls cannot grow it without bound.
  static constexpr std::size_t kMaxImpulses = 64;

  /// The current run's manager.
  static ImpulseManager& Current();

  /// Starts a jolt now (`now` on the scaled clock) moving along `velocity`.
  void Add(const ImpulseDefinition& definition, const glm::vec3& velocity, double now);
  /// The summed displacement of every jolt at `now`, in world units; expired jolts are dropped.
  glm::vec3 SignalAt(double now);
  /// Jolts still in flight at `now`.
  std::size_t ActiveCount(double now);
  void Clear() { impulses_.clear(); }

 private:
  struct Impulse {
    ImpulseDefinition definition;
    glm::vec3 velocity{0.f};
    double start = 0.0;
  };
  void DropExpired(double now);

  std::vector<Impulse> impulses_;
};

}  // namespace engine
