/*
 * The named calls look up their kind in the stored config and pass it to Vibrate, the one place
 * that checks the mute switch and reaches the haptics. Initialize should come first, since until
 * then the kinds are those of a default VibrationConfig.
 */
#include "feedback/VibrationController.h"

#include "core/GameManager.h"

namespace Vantor::Casual::SDK {

void VibrationController::Describe(engine::TypeBuilder<VibrationController>& t) {
  using V = VibrationController;
  t.Base<Vantor::AppSDK::Core::GenericMBSingletone<VibrationController>>();
  t.Field("_vibrationConfig", &V::_vibrationConfig);
  t.Method("Vibrate", &V::Vibrate);
  t.Method("VibrateCollect", &V::VibrateCollect);
  t.Method("VibrateFailure", &V::VibrateFailure);
  t.Method("VibrateSkinSelector", &V::VibrateSkinSelector);
}

void VibrationController::Initialize(const VibrationConfig& vibrationConfig) { _vibrationConfig = vibrationConfig; }

void VibrationController::Vibrate(engine::HapticKind haptic) {
  const GameManager* gm = GameManager::Instance();
  // The switch is read on every call, so a change applies from the next vibration without telling
  // this controller.
  if (!gm || gm->VibrationMuted) return;
  engine::Haptics::Current().Play(haptic);
}

void VibrationController::VibrateCollect() { Vibrate(_vibrationConfig.CoinsCollectVibration); }
void VibrationController::VibrateFailure() { Vibrate(_vibrationConfig.FailureVibration); }
void VibrationController::VibrateSkinSelector() { Vibrate(_vibrationConfig.SkinSelectorVibration); }

}  // namespace Vantor::Casual::SDK
