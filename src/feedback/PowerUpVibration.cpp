/*
 * Sends haptic pulses whose spacing is recomputed from the power on each update. Setup builds the
 * power-to-interval mapping and leaves the object stopped; Activate starts it from a zero timer,
 * and Reset stops it while keeping the mapping.
 */
#include "feedback/PowerUpVibration.h"

#include "engine/loop/Time.h"
#include "feedback/VibrationController.h"

namespace Vantor::Casual::SDK {

PowerUpVibration::PowerUpVibration() { Setup(0.f, 100.f, 0.15f, 0.01f, engine::HapticKind::LightImpact); }

PowerUpVibration::PowerUpVibration(float minPower, float maxPower, float defaultPrintVibroTimerMin,
                                   float defaultPrintVibroTimerMax, engine::HapticKind haptic) {
  Setup(minPower, maxPower, defaultPrintVibroTimerMin, defaultPrintVibroTimerMax, haptic);
}

void PowerUpVibration::Setup(float minPower, float maxPower, float defaultPrintVibroTimerMin,
                             float defaultPrintVibroTimerMax, engine::HapticKind haptic) {
  _isActive = false;
  _defaultVibroTimerMin = defaultPrintVibroTimerMin;
  _defaultVibroTimerMax = defaultPrintVibroTimerMax;
  _haptic = haptic;
  // Min and Max here name the ends of the power range, not the size of the interval: by default
  // minPower 0 goes with 0.15 s and maxPower 100 with the shorter 0.01 s.
  _equationOfLinePrintVibro = EquationOfLine(minPower, maxPower, defaultPrintVibroTimerMin, defaultPrintVibroTimerMax);
  _currentVibroTimer = 0.f;
}

void PowerUpVibration::Activate() {
  _isActive = true;
  _currentVibroTimer = 0.f;
}

void PowerUpVibration::Reset() {
  _isActive = false;
  _currentVibroTimer = 0.f;
}

void PowerUpVibration::OnUpdate_SetupPower(float power) {
  if (!_isActive) return;
  const float interval = _equationOfLinePrintVibro.GetValue(power);
  _currentVibroTimerMax = interval;
  // The elapsed time is compared with the interval for this frame's power, so a sudden rise can
  // make a pulse due at once: 0.1 s elapsed is too short for 0.15 s but exceeds 0.01 s.
  if (_currentVibroTimer > interval) {
    _currentVibroTimer = 0.f;
    if (VibrationController* vc = VibrationController::Instance()) vc->Vibrate(_haptic);
  }
  // Time is added after the test, so the first call after Activate compares zero.
  _currentVibroTimer += engine::Time::deltaTime();
}

}  // namespace Vantor::Casual::SDK
