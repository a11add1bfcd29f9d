/*
 * Sends a haptic pulse at intervals until a total time has passed. One timer measures the whole
 * run and the other the gap since the last pulse; both advance only while active. Setup leaves the
 * train stopped, so Activate must follow it.
 */
#include "feedback/LongVibration.h"

#include "engine/loop/Time.h"
#include "feedback/VibrationController.h"

namespace Vantor::Casual::SDK {

LongVibration::LongVibration(float vibroTimerMax, float vibroFrequencyTimerMax, engine::HapticKind haptic) {
  Setup(vibroTimerMax, vibroFrequencyTimerMax, haptic);
}

void LongVibration::Setup(float vibroTimerMax, float vibroFrequencyTimerMax, engine::HapticKind haptic) {
  _isActive = false;
  _currentVibroTimerMax = vibroTimerMax;
  _currentVibroFrequencyTimerMax = vibroFrequencyTimerMax;
  _haptic = haptic;
  _currentVibroTimer = 0.f;
  _currentVibroFrequencyTimer = 0.f;
}

void LongVibration::Activate() {
  _currentVibroTimer = 0.f;
  _currentVibroFrequencyTimer = 0.f;
  _isActive = true;
}

void LongVibration::Reset() {
  _isActive = false;
  _currentVibroTimer = 0.f;
  _currentVibroFrequencyTimer = 0.f;
}

void LongVibration::OnUpdate_Vibrate() {
  if (!_isActive) return;
  // The end is tested before a pulse, so the call that finds the time exceeded stops without
  // pulsing.
  if (_currentVibroTimer > _currentVibroTimerMax) {
    _isActive = false;
    return;
  }
  // The first pulse waits a full interval. With 0.2 s and frames of 0.125 s the third call pulses
  // (0.25 > 0.2), then every second call, so the real gap is rounded up to whole frames.
  if (_currentVibroFrequencyTimer > _currentVibroFrequencyTimerMax) {
    _currentVibroFrequencyTimer = 0.f;
    if (VibrationController* vc = VibrationController::Instance()) vc->Vibrate(_haptic);
  }
  const float dt = engine::Time::deltaTime();
  _currentVibroTimer += dt;
  _currentVibroFrequencyTimer += dt;
}

}  // namespace Vantor::Casual::SDK
