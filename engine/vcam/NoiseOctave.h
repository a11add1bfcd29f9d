#pragma once
// One layer of a noise profile: per-axis strength and speed of a smooth wobble.
#include <glm/glm.hpp>

#include "engine/reflect/TypeBuilder.h"

namespace engine {

struct NoiseOctave {
  /// Largest swing per axis: world units for position, degrees for rotation. = 0
  glm::vec3 amplitude{0.f};
  /// Wobbles per second per axis (before the noise stage's frequency gain). = 1
  glm::vec3 frequency{1.f};

  static void Describe(TypeBuilder<NoiseOctave>& t) {
    t.Field("amplitude", &NoiseOctave::amplitude);
    t.Field("frequency", &NoiseOctave::frequency);
  }
};

}  // namespace engine
