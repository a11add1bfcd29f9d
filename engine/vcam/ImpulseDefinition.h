#pragma once
// What one camera jolt looks like: its shape over time, strength, speed of
// oscillation and length. A record: impulse sources carry one, and presets in
// configuration assets hold one to put on a source.
#include "engine/reflect/TypeBuilder.h"

namespace engine {

enum class ImpulseShape : int {
  Bump = 0,       // one smooth push along the velocity and back
  Recoil = 1,     // a sharp kick, then an easing return
  Explosion = 2,  // an oscillation that starts strong and dies away
  Rumble = 3,     // an even oscillation that fades in and out
};

struct ImpulseDefinition {
  ImpulseShape shape = ImpulseShape::Bump;  // = Bump
  float amplitude = 1.f;   // = 1; scales the velocity it is sent with
  float frequency = 10.f;  // = 10; oscillations per second (Explosion, Rumble)
  float duration = 0.2f;   // = 0.2 seconds; at or below 0 no jolt is sent

  static void Describe(TypeBuilder<ImpulseDefinition>& t);

  /// A jolt counts as over within this of its duration, so 12 frames of 1/60 s end a 0.2 s jolt.
  static constexpr double kTimeSlack = 1e-6;

  /// Displacement per unit of velocity `age` seconds after the jolt began: 0
  /// before it and from `duration` on.
  float Evaluate(double age) const;
  bool IsOver(double age) const { return age + kTimeSlack >= duration; }
};

}  // namespace engine
