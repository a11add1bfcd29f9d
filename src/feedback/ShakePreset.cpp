/*
 * Registers the settings under the names used for reflection and fills them, either with the
 * default blend at construction or all together through Init.
 */
#include "feedback/ShakePreset.h"

#include <numbers>

namespace Vantor::Casual::SDK {

void ShakePreset::Describe(engine::TypeBuilder<ShakePreset>& t) {
  engine::RegisterEnum<Target>("ShakePreset.Target", {{"Position", Target::Position}, {"Rotation", Target::Rotation}});
  t.Base<engine::ScriptableObject>();
  t.Field("target", &ShakePreset::target);
  t.Field("amplitude", &ShakePreset::amplitude);
  t.Field("frequency", &ShakePreset::frequency);
  t.Field("duration", &ShakePreset::duration);
  t.Field("blendOverLifetime", &ShakePreset::blendOverLifetime);
}

ShakePreset::ShakePreset() : blendOverLifetime(DefaultBlend()) {}

engine::AnimationCurve ShakePreset::DefaultBlend() {
  return engine::AnimationCurve({{0.f, 0.f, 0.f, 4 * std::numbers::pi_v<float>}, {0.2f, 1.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}});
}

// A ShakeEvent already running keeps the duration it started with, but picks up the new amplitude,
// frequency, blend and target at its next use of them.
void ShakePreset::Init(float a, float f, float d, const engine::AnimationCurve& blend, Target tg) {
  amplitude = a;
  frequency = f;
  duration = d;
  blendOverLifetime = blend;
  target = tg;
}

}  // namespace Vantor::Casual::SDK
