/*
 * Drives the chest window's buttons, prize display and animation, while the controller decides
 * what is won. Show starts an offer; the ad button asks the game manager for an ad, and the
 * outcome arrives as RewardGold or RewardSkin with ShowTapToContinue, or as OnAdNotWatched. Skip
 * and tap-to-continue both leave through Close, which passes control back to the game manager. The
 * _open flag marks the time between Show and Close, so late or repeated calls can be ignored.
 */
#include "skins/mechanics/AdsChestsWindowController.h"

#include <string>

#include "core/GameManager.h"
#include "feedback/AudioManager.h"
#include "gui/PanelRules.h"

namespace Vantor::Casual::SDK::Mechanics {

namespace {
// An unset reference is passed over, so a window lacking one part still works with the others.
void SetChestPartActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* o = go.Get()) o->SetActive(active);
}
// The object that shows a reward: the image's or the text's own.
template <class T>
void SetChestRewardShown(const engine::Ref<T>& part, bool shown) {
  if (T* p = part.Get()) p->gameObject().SetActive(shown);
}
// The windows' buttons play the tap sound, as every button of the interface does.
void ChestsWindowTapSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(AudioClipsEnum::Tap);
}
}  // namespace

void AdsChestsWindowController::Describe(engine::TypeBuilder<AdsChestsWindowController>& t) {
  using W = AdsChestsWindowController;
  t.Base<engine::Behaviour>();
  t.Field("_animator", &W::_animator);
  t.Field("_tapToContinueButton", &W::_tapToContinueButton);
  t.Field("_skipButton", &W::_skipButton);
  t.Field("_adsButton", &W::_adsButton);
  t.Field("_skinRewardIcon", &W::_skinRewardIcon);
  t.Field("_coinsCountText", &W::_coinsCountText);
  t.Method("Show", &W::Show);
  t.Method("Close", &W::Close);
  t.Method("ShowHide", &W::ShowHide);
  t.Method("ShowSkipButton", &W::ShowSkipButton);
  t.Method("ShowAdsButton", &W::ShowAdsButton);
  t.Method("ShowTapToContinue", &W::ShowTapToContinue);
  t.Method("RewardGold", &W::RewardGold);
  t.Method("ShowAds_GUIAction", &W::ShowAds_GUIAction);
  t.Method("Skip_GUIAction", &W::Skip_GUIAction);
  t.Method("TapToContinue_GUIAction", &W::TapToContinue_GUIAction);
}

void AdsChestsWindowController::Show() {
  _open = true;
  // A fresh offer: no prize shown, only the ad button.
  SetChestRewardShown(_skinRewardIcon, false);
  SetChestRewardShown(_coinsCountText, false);
  SetChestPartActive(_tapToContinueButton, false);
  SetChestPartActive(_skipButton, false);
  ShowHide(true);
  ShowAdsButton(true);
  // Only starts the wait; the button was hidden above and appears once the delay is over.
  ShowSkipButton(true);
}

void AdsChestsWindowController::Close() {
  if (!_open) return;
  // Cleared before the game manager is told, so a second Close, even one made during that call,
  // returns at once and the level-end flow moves on only once.
  _open = false;
  ShowHide(false);
  SetChestPartActive(_skipButton, false);
  SetChestPartActive(_tapToContinueButton, false);
  if (GameManager* gm = GameManager::Instance()) gm->AdsChestsWasClosed();
}

void AdsChestsWindowController::ShowHide(bool show) {
  engine::Animator* animator = _animator.Get();
  if (!animator) return;
  if (show) {
    // The show animation starts only from the idle state, so a window already showing does not
    // start it again.
    if (PanelRules::InState(animator, IDLE_WINDOW_STATE)) animator->Play(SHOW_WINDOW_STATE);
    return;
  }
  // An idle window is hidden already and a hiding one is on its way; playing the state again would
  // flash or restart the animation.
  if (PanelRules::InState(animator, IDLE_WINDOW_STATE) || PanelRules::InState(animator, HIDE_WINDOW_STATE)) return;
  animator->Play(HIDE_WINDOW_STATE);
}

void AdsChestsWindowController::ShowSkipButton(bool show) {
  if (show) StartRoutine(ShowSkipButtonRoutine(SKIP_BUTTON_DELAY));
  else SetChestPartActive(_skipButton, false);
}

engine::Routine AdsChestsWindowController::ShowSkipButtonRoutine(float delay) {
  co_await engine::WaitForSeconds(delay);
  SetChestPartActive(_skipButton, true);
}

void AdsChestsWindowController::ShowAdsButton(bool show) { SetChestPartActive(_adsButton, show); }

void AdsChestsWindowController::ShowTapToContinue(bool show) { SetChestPartActive(_tapToContinueButton, show); }

void AdsChestsWindowController::RewardGold(int coins) {
  // The text is filled before its object is shown, so the last prize's number never appears. The
  // skin icon is hidden because the two prize displays exclude each other.
  if (engine::Text* text = _coinsCountText.Get()) text->text = std::to_string(coins);
  SetChestRewardShown(_coinsCountText, true);
  SetChestRewardShown(_skinRewardIcon, false);
}

void AdsChestsWindowController::RewardSkin(engine::Sprite* icon) {
  if (engine::UiImage* image = _skinRewardIcon.Get()) image->sprite = icon;
  SetChestRewardShown(_skinRewardIcon, true);
  SetChestRewardShown(_coinsCountText, false);
}

void AdsChestsWindowController::OnAdNotWatched() {
  // An ad result that comes after closing must not bring the buttons back.
  if (!_open) return;
  ShowAdsButton(true);
  SetChestPartActive(_skipButton, true);
}

void AdsChestsWindowController::ShowAds_GUIAction() {
  ChestsWindowTapSound();
  // Both buttons go before the ad is requested, so a second press cannot ask for another ad or
  // skip the offer.
  SetChestPartActive(_adsButton, false);
  SetChestPartActive(_skipButton, false);
  if (GameManager* gm = GameManager::Instance()) gm->ShowAdsChestsRewarded();
}

void AdsChestsWindowController::Skip_GUIAction() {
  ChestsWindowTapSound();
  // The skip timer may still be waiting, for instance when an ad failed within the first 2 s and
  // OnAdNotWatched showed the button early. Left running, it would turn the button on again after
  // Close had hidden it.
  StopAllRoutines();
  Close();
}

void AdsChestsWindowController::TapToContinue_GUIAction() {
  ChestsWindowTapSound();
  StopAllRoutines();
  Close();
}

}  // namespace Vantor::Casual::SDK::Mechanics
