#pragma once
// Turns the game's small moments (a pick-up, a failed level, a selector step) into the
// haptic kind the cohort configured for them and plays it on the platform haptics,
// unless the player switched vibration off.
#include "core/GenericMBSingletone.h"
#include "core/VibrationConfig.h"
#include "engine/platform/Haptics.h"

namespace Vantor::Casual::SDK {

class VibrationController : public Vantor::AppSDK::Core::GenericMBSingletone<VibrationController> {
 public:
  static void Describe(engine::TypeBuilder<VibrationController>& t);

  /// Keeps the cohort's kinds. From the game's start-up.
  void Initialize(const VibrationConfig& vibrationConfig);

  /// Plays `haptic` unless GameManager.VibrationMuted. With no game manager there is
  /// no switch to read, so nothing plays.
  void Vibrate(engine::HapticKind haptic);
  void VibrateCollect();
  void VibrateFailure();
  void VibrateSkinSelector();

  const VibrationConfig& Config() const { return _vibrationConfig; }

 private:
  VibrationConfig _vibrationConfig;
};

}  // namespace Vantor::Casual::SDK
