#pragma once
// A noise pattern for virtual cameras: a few octaves of Perlin noise on position
// and on rotation. A configuration asset ({"type": "NoiseProfile", "fields":
// {"position": [{"amplitude": [...], "frequency": [...]}], "rotation": [...]}}),
// shared by every noise stage that names it; read-only at run time.
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/vcam/NoiseOctave.h"

namespace engine {

class NoiseProfile final : public ScriptableObject {
 public:
  static void Describe(TypeBuilder<NoiseProfile>& t);

  /// Offsets along the camera's own axes.
  std::vector<NoiseOctave> position;
  /// Euler degrees about the camera's own axes.
  std::vector<NoiseOctave> rotation;

  /// The summed octaves at noise time `time` (seconds times the frequency gain);
  /// `seed` shifts where each axis reads the noise, so cameras do not shake alike.
  /// Each axis stays within the sum of its octaves' amplitudes.
  static glm::vec3 Sample(const std::vector<NoiseOctave>& octaves, double time, const glm::vec3& seed, int row);
  /// The bound of Sample per axis: the sum of the octaves' amplitudes.
  static glm::vec3 Bound(const std::vector<NoiseOctave>& octaves);
};

}  // namespace engine
