#pragma once
// Pulses whose interval follows a power value: faster as the power rises. Its owner
// calls OnUpdate_SetupPower once per frame with the current power.
#include "engine/platform/Haptics.h"
#include "utilities/EquationOfLine.h"

namespace Vantor::Casual::SDK {

class PowerUpVibration {
 public:
  /// Power 0 pulses every 0.15 s, power 100 every 0.01 s.
  PowerUpVibration();
  PowerUpVibration(float minPower, float maxPower, float defaultPrintVibroTimerMin, float defaultPrintVibroTimerMax,
                   engine::HapticKind haptic);

  void Setup(float minPower, float maxPower, float defaultPrintVibroTimerMin, float defaultPrintVibroTimerMax,
             engine::HapticKind haptic);
  void Activate();
  void Reset();
  void OnUpdate_SetupPower(float power);

  bool IsActive() const { return _isActive; }
  /// The interval last computed.
  float CurrentInterval() const { return _currentVibroTimerMax; }

 private:
  EquationOfLine _equationOfLinePrintVibro;
  float _currentVibroTimer = 0.f;
  float _currentVibroTimerMax = 0.f;
  float _defaultVibroTimerMin = 0.15f;
  float _defaultVibroTimerMax = 0.01f;
  engine::HapticKind _haptic = engine::HapticKind::LightImpact;
  bool _isActive = false;
};

}  // namespace Vantor::Casual::SDK
