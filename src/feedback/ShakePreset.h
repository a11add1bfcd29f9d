#pragma once
// A camera shake's settings: what it moves, how far and how fast its noise runs, how
// long it lasts and how strong it is over its life (blendOverLifetime, by age 0..1).
#include <cstdint>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimationCurveCodec.h"
#include "engine/assets/ScriptableObject.h"

namespace Vantor::Casual::SDK {

class ShakePreset : public engine::ScriptableObject {
 public:
  enum class Target : int32_t { Position = 0, Rotation = 1 };

  static void Describe(engine::TypeBuilder<ShakePreset>& t);
  ShakePreset();

  Target target = Target::Position;
  float amplitude = 1.f;  // world units of local position, or degrees
  float frequency = 1.f;  // noise units per second
  float duration = 1.f;   // seconds
  // = up steeply to full strength at a fifth of the life, down to nothing at its end.
  engine::AnimationCurve blendOverLifetime;

  void Init(float amplitude, float frequency, float duration, const engine::AnimationCurve& blend, Target target);
  static engine::AnimationCurve DefaultBlend();
};

}  // namespace Vantor::Casual::SDK
