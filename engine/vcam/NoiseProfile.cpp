#include "engine/vcam/NoiseProfile.h"

#include <cmath>

#include "engine/platform/Random.h"

namespace engine {

void NoiseProfile::Describe(TypeBuilder<NoiseProfile>& t) {
  t.Base<ScriptableObject>();
  t.Field("position", &NoiseProfile::position);
  t.Field("rotation", &NoiseProfile::rotation);
}

glm::vec3 NoiseProfile::Sample(const std::vector<NoiseOctave>& octaves, double time, const glm::vec3& seed, int row) {
  glm::vec3 out(0.f);
  for (size_t i = 0; i < octaves.size(); ++i) {
    const NoiseOctave& o = octaves[i];
    for (int a = 0; a < 3; ++a) {
      if (o.amplitude[a] == 0.f) continue;
      // Folded in double: the noise repeats every 256 units, and a long run's
      // time would lose the fraction in float.
      const double x = std::fmod(time * o.frequency[a] + seed[a], 256.0);
      // Every axis of every octave reads its own row, so they move independently.
      const float y = static_cast<float>(row * 3 + a) + 11.f * static_cast<float>(i) + 0.5f;
      out[a] += o.amplitude[a] * 2.f * (PerlinNoise(static_cast<float>(x), y) - 0.5f);
    }
  }
  return out;
}

glm::vec3 NoiseProfile::Bound(const std::vector<NoiseOctave>& octaves) {
  glm::vec3 out(0.f);
  for (const NoiseOctave& o : octaves) out += glm::abs(o.amplitude);
  return out;
}

}  // namespace engine
