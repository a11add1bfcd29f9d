#pragma once
// A train of pulses at a fixed interval for a fixed time, for scripts that want
// continuous feedback. Its owner calls OnUpdate_Vibrate once per frame.
#include "engine/platform/Haptics.h"

namespace Vantor::Casual::SDK {

class LongVibration {
 public:
  LongVibration() = default;
  LongVibration(float vibroTimerMax, float vibroFrequencyTimerMax, engine::HapticKind haptic);

  void Setup(float vibroTimerMax, float vibroFrequencyTimerMax, engine::HapticKind haptic);
  void Activate();
  void Reset();
  /// Advances by the frame's delta time; pulses through VibrationController.
  void OnUpdate_Vibrate();

  bool IsActive() const { return _isActive; }

 private:
  float _currentVibroTimer = 0.f;
  float _currentVibroTimerMax = 5.f;
  float _currentVibroFrequencyTimer = 0.f;
  float _currentVibroFrequencyTimerMax = 0.2f;
  engine::HapticKind _haptic = engine::HapticKind::LightImpact;
  bool _isActive = false;
};

}  // namespace Vantor::Casual::SDK
