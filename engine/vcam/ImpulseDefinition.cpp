/*
 * Turns a jolt's age into a signed strength: Evaluate rejects ages outside the jolt's life, shapes
 * the rest by the share of life spent, and scales by amplitude.
 */
#include "engine/vcam/ImpulseDefinition.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ImpulseDefinition::Describe(TypeBuilder<ImpulseDefinition>& t) {
  RegisterEnum<ImpulseShape>("ImpulseShape", {{"Bump", ImpulseShape::Bump},
                                              {"Recoil", ImpulseShape::Recoil},
                                              {"Explosion", ImpulseShape::Explosion},
                                              {"Rumble", ImpulseShape::Rumble}});
  t.Field("shape", &ImpulseDefinition::shape);
  t.Field("amplitude", &ImpulseDefinition::amplitude);
  t.Field("frequency", &ImpulseDefinition::frequency);
  t.Field("duration", &ImpulseDefinition::duration);
}

float ImpulseDefinition::Evaluate(double age) const {
  // The negated comparisons also catch NaN, and a duration of zero never reaches the division
  // below.
  if (!(duration > 0.f) || !(age >= 0.0) || IsOver(age)) return 0.f;
  constexpr double kPi = 3.14159265358979323846;
  const double u = age / duration;  // 0..1 over the jolt's life
  // Runs on seconds, not on u, so a longer jolt swings more times, not more slowly.
  const double wave = std::sin(2.0 * kPi * frequency * age);
  double v = 0.0;
  switch (shape) {
    case ImpulseShape::Bump: v = std::sin(kPi * u); break;
    case ImpulseShape::Recoil: {
      constexpr double kKick = 0.15;  // share of the life spent reaching the peak
      if (u < kKick) v = std::sin(0.5 * kPi * u / kKick);
      else v = std::pow(1.0 - (u - kKick) / (1.0 - kKick), 2.0);
      break;
    }
    case ImpulseShape::Explosion: v = (1.0 - u) * (1.0 - u) * wave; break;
    case ImpulseShape::Rumble: {
      constexpr double kFade = 0.1;
      // Rises over the first tenth and falls over the last: u = 0.05 gives edge 0.5, which the
      // next line smooths to 0.5.
      const double edge = std::clamp(std::min(u, 1.0 - u) / kFade, 0.0, 1.0);
      v = edge * edge * (3.0 - 2.0 * edge) * wave;
      break;
    }
    default: return 0.f;  // an unknown shape from data sends nothing rather than garbage
  }
  return static_cast<float>(v * amplitude);
}

}  // namespace engine
