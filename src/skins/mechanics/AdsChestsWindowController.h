#pragma once
// The ads chests window: one prize for one rewarded ad, with a skip button that shows
// 2 s after the window opens. When it closes the level-end flow goes on to the prize
// machine or the main screen (GameManager.AdsChestsWasClosed).
//
// An ad that is not watched (canceled, failed or unavailable) brings the ad button
// back and shows the skip button at once: pressing the ad button hides the skip
// button, and without this the window had no way out once the ad failed.
#include "engine/anim/Animator.h"
#include "engine/loop/Routine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace Vantor::Casual::SDK::Mechanics {

class AdsChestsWindowController : public engine::Behaviour {
 public:
  static constexpr const char* IDLE_WINDOW_STATE = "IdleWindow";
  static constexpr const char* SHOW_WINDOW_STATE = "ShowWindow";
  static constexpr const char* HIDE_WINDOW_STATE = "HideWindow";
  static constexpr float SKIP_BUTTON_DELAY = 2;  // s

  static void Describe(engine::TypeBuilder<AdsChestsWindowController>& t);

  /// Shows the window with the ad button; the skip button follows after 2 s.
  void Show();
  /// Hides the window and hands the level-end flow on; once per opening.
  void Close();
  void ShowHide(bool show);
  void ShowSkipButton(bool show);
  void ShowAdsButton(bool show);
  void ShowTapToContinue(bool show);
  void RewardGold(int coins);
  void RewardSkin(engine::Sprite* icon);
  /// The ad closed without a reward: the ad button again, and the skip button at once.
  void OnAdNotWatched();

  // UI events.
  void ShowAds_GUIAction();
  void Skip_GUIAction();
  void TapToContinue_GUIAction();

  /// Between Show and Close.
  bool IsOpen() const { return _open; }

  // Editor-set.
  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::GameObject> _tapToContinueButton;
  engine::Ref<engine::GameObject> _skipButton;
  engine::Ref<engine::GameObject> _adsButton;
  engine::Ref<engine::UiImage> _skinRewardIcon;
  engine::Ref<engine::Text> _coinsCountText;

 private:
  engine::Routine ShowSkipButtonRoutine(float delay);
  bool _open = false;
};

}  // namespace Vantor::Casual::SDK::Mechanics
