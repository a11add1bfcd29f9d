#pragma once
// The prize machine window: its view animator (boxes, ad offer), the skip button's
// reveal, the caption ("choose a box" / "tap to continue"), the key bar, the lock over
// the boxes and the boxes themselves. The visit's logic is PrizeMachineController's.
//
// View states: "Hidden" (rest), "ShowMain" -> "MainIdle", "SwitchMainToAds" ->
// "AdsIdle", "SwitchAdsToMain" -> "MainIdle", "HideMain" / "HideAds" -> "Hidden". The
// ad offer's clip calls ShowSkipButton (an animation event).
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"
#include "skins/mechanics/PrizeComponent.h"

namespace Vantor::Casual::SDK::Mechanics {

class PrizeMachineWindowController : public engine::Behaviour {
 public:
  static constexpr const char* HIDDEN_STATE = "Hidden";
  static constexpr const char* SHOW_MAIN_STATE = "ShowMain";
  static constexpr const char* MAIN_IDLE_STATE = "MainIdle";
  static constexpr const char* SWITCH_MAIN_TO_ADS_STATE = "SwitchMainToAds";
  static constexpr const char* ADS_IDLE_STATE = "AdsIdle";
  static constexpr const char* SWITCH_ADS_TO_MAIN_STATE = "SwitchAdsToMain";
  static constexpr const char* HIDE_MAIN_STATE = "HideMain";
  static constexpr const char* HIDE_ADS_STATE = "HideAds";
  static constexpr const char* SHOW_CANCEL_CLIP = "ShowCancel";
  static constexpr const char* CANCEL_HIDDEN_CLIP = "CancelHidden";
  static constexpr const char* SELECT_ACTIVE_STATE = "SelectActive";
  static constexpr const char* SWITCH_STATE = "Switch";
  static constexpr const char* NOT_ENOUGH_SHOW_STATE = "NotEnoughShow";

  static void Describe(engine::TypeBuilder<PrizeMachineWindowController>& t);

  /// Caption to "choose a box", a full key bar, the skip button hidden, every box
  /// closed, the boxes unlocked, then the boxes view.
  void Show();
  /// Leaves the window and hands the level-end flow back (GameManager.PrizeMachineWasClosed);
  /// once per visit, so a second press of skip while the window leaves does nothing.
  void Close();
  void ShowHide(bool show);
  void LockUi(bool lock);
  void SwitchMainToAds();
  void SwitchAdsToMain();
  void ShowTapToContinue();
  /// The skin on offer this visit, or none (the offer is hidden).
  void SetupSkinRewardIcon(engine::Sprite* icon);
  /// Reveals the skip button (the ad offer's animation event).
  void ShowSkipButton();
  void DecreaseProgressBarValue();
  void DefaultSetupProgressBarValue();
  int GetPrizeCount() const { return static_cast<int>(_prizeComponents.size()); }

  // UI events.
  void ShowAds_GUIAction();
  void Skip_GUIAction();
  void TapToContinue_GUIAction();

  /// Between Show and Close.
  bool IsOpen() const { return _open; }
  const std::vector<engine::Ref<PrizeComponent>>& Boxes() const { return _prizeComponents; }

  // Editor-set.
  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::Animation> _cancelAnimation;
  engine::Ref<engine::Animator> _selectBoxTextAnimator;
  engine::Ref<engine::GameObject> _skinReward;
  engine::Ref<engine::UiImage> _skinRewardIcon;
  std::vector<engine::Ref<engine::GameObject>> _progressBarElements;
  engine::Ref<engine::GameObject> _lockUiObject;
  std::vector<engine::Ref<PrizeComponent>> _prizeComponents;
  engine::Ref<engine::Animator> NoAdsAvailable;

  // Run time.
  int _currentProgressBarIndex = 0;

 private:
  bool _open = false;
};

}  // namespace Vantor::Casual::SDK::Mechanics
