/*
 * Plays the prize machine's views and passes its button presses on. The controller orders view
 * changes, the lock and the key bar, while the ad button goes to the game manager and both leave
 * buttons go to Close. Show and Close bracket a visit through _open, which the controller also
 * checks before it accepts a box press or an ad result. View changes test the animator's current
 * state first, so a repeated request does not restart a view that is already there.
 */
#include "skins/mechanics/PrizeMachineWindowController.h"

#include "ads/VantorAdsManager.h"
#include "core/GameManager.h"
#include "feedback/AudioManager.h"
#include "gui/PanelRules.h"

namespace Vantor::Casual::SDK::Mechanics {

namespace Ads = Vantor::AppSDK::Services::Ads;

namespace {
void SetPrizeWindowPartActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* o = go.Get()) o->SetActive(active);
}
// The windows' buttons play the tap sound, as every button of the interface does.
void PrizeWindowTapSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(AudioClipsEnum::Tap);
}
}  // namespace

void PrizeMachineWindowController::Describe(engine::TypeBuilder<PrizeMachineWindowController>& t) {
  using W = PrizeMachineWindowController;
  t.Base<engine::Behaviour>();
  t.Field("_animator", &W::_animator);
  t.Field("_cancelAnimation", &W::_cancelAnimation);
  t.Field("_selectBoxTextAnimator", &W::_selectBoxTextAnimator);
  t.Field("_skinReward", &W::_skinReward);
  t.Field("_skinRewardIcon", &W::_skinRewardIcon);
  t.Field("_progressBarElements", &W::_progressBarElements);
  t.Field("_lockUiObject", &W::_lockUiObject);
  t.Field("_prizeComponents", &W::_prizeComponents);
  t.Field("NoAdsAvailable", &W::NoAdsAvailable);
  t.Field("_currentProgressBarIndex", &W::_currentProgressBarIndex);
  t.Method("Show", &W::Show);
  t.Method("Close", &W::Close);
  t.Method("ShowHide", &W::ShowHide);
  t.Method("LockUi", &W::LockUi);
  t.Method("SwitchMainToAds", &W::SwitchMainToAds);
  t.Method("SwitchAdsToMain", &W::SwitchAdsToMain);
  t.Method("ShowTapToContinue", &W::ShowTapToContinue);
  t.Method("ShowSkipButton", &W::ShowSkipButton);
  t.Method("DecreaseProgressBarValue", &W::DecreaseProgressBarValue);
  t.Method("DefaultSetupProgressBarValue", &W::DefaultSetupProgressBarValue);
  t.Method("GetPrizeCount", &W::GetPrizeCount);
  t.Method("ShowAds_GUIAction", &W::ShowAds_GUIAction);
  t.Method("Skip_GUIAction", &W::Skip_GUIAction);
  t.Method("TapToContinue_GUIAction", &W::TapToContinue_GUIAction);
}

// Resets everything a former visit may have changed before the view appears, so no opened box or
// half-empty bar is seen.
void PrizeMachineWindowController::Show() {
  _open = true;
  if (engine::Animator* caption = _selectBoxTextAnimator.Get()) caption->Play(SELECT_ACTIVE_STATE);
  DefaultSetupProgressBarValue();
  if (engine::Animation* cancel = _cancelAnimation.Get()) cancel->Play(CANCEL_HIDDEN_CLIP);
  for (const auto& box : _prizeComponents)
    if (PrizeComponent* b = box.Get()) b->SetupAsDefault();
  // A visit that ran out of keys leaves the lock on, and without this the new boxes could not be
  // pressed.
  LockUi(false);
  ShowHide(true);
}

void PrizeMachineWindowController::Close() {
  if (!_open) return;
  // Dropped before the game manager is told, so a Close reached again from that call returns at
  // once and the flow is handed back once.
  _open = false;
  ShowHide(false);
  if (GameManager* gm = GameManager::Instance()) gm->PrizeMachineWasClosed();
  if (engine::Animation* cancel = _cancelAnimation.Get()) cancel->Play(CANCEL_HIDDEN_CLIP);
}

// Moves the view only; _open and the level-end flow are left to Show and Close. Showing works only
// from "Hidden", and hiding does nothing when already there.
void PrizeMachineWindowController::ShowHide(bool show) {
  engine::Animator* animator = _animator.Get();
  if (!animator) return;
  const bool hidden = PanelRules::InState(animator, HIDDEN_STATE);
  if (show) {
    if (hidden) animator->Play(SHOW_MAIN_STATE);
    return;
  }
  if (hidden) return;
  // The leaving clip has to match the view on screen: "HideAds" from "AdsIdle", "HideMain" from
  // any other state.
  animator->Play(PanelRules::InState(animator, ADS_IDLE_STATE) ? HIDE_ADS_STATE : HIDE_MAIN_STATE);
}

void PrizeMachineWindowController::LockUi(bool lock) { SetPrizeWindowPartActive(_lockUiObject, lock); }

void PrizeMachineWindowController::SwitchMainToAds() {
  engine::Animator* animator = _animator.Get();
  if (animator && !PanelRules::InState(animator, ADS_IDLE_STATE)) animator->Play(SWITCH_MAIN_TO_ADS_STATE);
}

void PrizeMachineWindowController::SwitchAdsToMain() {
  // A watched ad brings a new set of keys, so the bar is filled again and counting restarts at its
  // first element.
  DefaultSetupProgressBarValue();
  engine::Animator* animator = _animator.Get();
  if (animator && !PanelRules::InState(animator, MAIN_IDLE_STATE)) animator->Play(SWITCH_ADS_TO_MAIN_STATE);
  // The ad offer may have revealed the skip button; it must not stay over the boxes.
  if (engine::Animation* cancel = _cancelAnimation.Get()) cancel->Play(CANCEL_HIDDEN_CLIP);
}

void PrizeMachineWindowController::ShowTapToContinue() {
  if (engine::Animator* caption = _selectBoxTextAnimator.Get()) caption->Play(SWITCH_STATE);
}

void PrizeMachineWindowController::SetupSkinRewardIcon(engine::Sprite* icon) {
  if (engine::UiImage* image = _skinRewardIcon.Get()) image->sprite = icon;
  // A null icon hides the whole offer, both when no skin was picked and when the picked one has no
  // icon to show.
  SetPrizeWindowPartActive(_skinReward, icon != nullptr);
}

void PrizeMachineWindowController::ShowSkipButton() {
  if (engine::Animation* cancel = _cancelAnimation.Get()) cancel->Play(SHOW_CANCEL_CLIP);
}

// The index names the next element to switch off. With 3 elements the calls switch off 0, 1 and 2;
// a fourth finds index 3 and returns, so more keys than elements do no harm.
void PrizeMachineWindowController::DecreaseProgressBarValue() {
  if (_currentProgressBarIndex < 0 || _currentProgressBarIndex >= static_cast<int>(_progressBarElements.size()))
    return;
  SetPrizeWindowPartActive(_progressBarElements[static_cast<size_t>(_currentProgressBarIndex)], false);
  ++_currentProgressBarIndex;
}

// Elements and index are reset together; with the index left at 3, a refilled bar of 3 would no
// longer go down.
void PrizeMachineWindowController::DefaultSetupProgressBarValue() {
  for (const auto& element : _progressBarElements) SetPrizeWindowPartActive(element, true);
  _currentProgressBarIndex = 0;
}

void PrizeMachineWindowController::ShowAds_GUIAction() {
  PrizeWindowTapSound();
  StopAllRoutines();
  if (!Ads::VantorAdsManager::RewardedAdsIsAvailable())
    if (engine::Animator* notice = NoAdsAvailable.Get()) notice->Play(NOT_ENOUGH_SHOW_STATE);
  // Reached with or without the notice above: the game manager gets the request in both cases, and
  // the result comes back through the controller's OnRewardedSuccess or OnRewardedFailure.
  if (GameManager* gm = GameManager::Instance()) gm->ShowKeysRewarded();
}

// Leaves from the ad offer. It ends in the same Close as the tap to continue, so either way the
// level-end flow resumes just once.
void PrizeMachineWindowController::Skip_GUIAction() {
  PrizeWindowTapSound();
  StopAllRoutines();
  Close();
}

void PrizeMachineWindowController::TapToContinue_GUIAction() {
  PrizeWindowTapSound();
  StopAllRoutines();
  Close();
}

}  // namespace Vantor::Casual::SDK::Mechanics
