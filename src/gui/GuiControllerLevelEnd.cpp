// The level-end screens of the GUI controller: the win window with its ad offers
// (multiply the coins, the accumulation bar and its skin, both), the lose window with
// its skip-or-revive offer and countdown, and the way back to the main screen.
#include <fmt/format.h>

#include "ads/VantorAdsManager.h"
#include "core/GameManager.h"
#include "engine/platform/Log.h"
#include "gui/AccumulationHelper.h"
#include "gui/GuiController.h"
#include "gui/PanelRules.h"
#include "gui/ScoreController.h"
#include "services/LocalizationController.h"
#include "services/LocalizationKeys.h"
#include "services/VantorAnalytics.h"
#include "skins/SkinsController.h"
#include "skins/mechanics/PrizeMachineController.h"

namespace Vantor::Casual::SDK {

namespace Ads = Vantor::AppSDK::Services::Ads;
using Vantor::AppSDK::Services::VantorAnalytics;

namespace {

// An empty reference is skipped, so a scene that leaves a group unset does not break the level-end
// flow. The overloads and SetInteractable below follow the same rule.
void SetShown(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* o = go.Get()) o->SetActive(active);
}

// Switches the animator's whole object, not just the animation, so a group turned off this way is
// out of the window altogether.
void SetShown(const engine::Ref<engine::Animator>& animator, bool active) {
  if (engine::Animator* a = animator.Get()) a->gameObject().SetActive(active);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
  if (engine::Button* b = button.Get()) b->interactable = on;
}

// Asked afresh at each use, because the answer can change between the window opening and the
// player's press.
bool RewardedAvailable() { return Ads::VantorAdsManager::RewardedAdsIsAvailable(); }

void Hint(const engine::Ref<engine::Animator>& hint) {
  PanelRules::Play(hint.Get(), GuiController::NOT_ENOUGH_SHOW_STATE);
}

}  // namespace

// Follows `_stage`, which stays on a waiting value until the window's delay has passed and falls
// back to None as soon as the screen is left, even if the window is still being hidden.
std::string GuiController::LevelEndStage() const {
  switch (_stage) {
    case EndStage::None: return "";
    case EndStage::WinWait: return "win-wait";
    case EndStage::Win: return "win";
    case EndStage::LoseWait: return "lose-wait";
    case EndStage::Lose: return "lose";
  }
  return "";
}

// ---- Preparation -------------------------------------------------------------------

void GuiController::PrepareWinLoseWindows() {
  const CommonGameConfig& config = ActiveGuiConfig();
  // Without an ads provider the offer groups are all switched off and the revive caption is left
  // alone. WinRoutine and LoseRoutine test the same provider value and go straight to their
  // Continue groups.
  if (config.CurrentAdsProvider == Ads::AdsProvider::NoAds) {
    SetShown(AccumulationGroup, false);
    SetShown(MultiplyCoinsGroup, false);
    SetShown(BothMechanicsGroup, false);
    SetShown(SkipOrRevieveGroup, false);
    return;
  }
  // Each case switches off the groups of the mechanics that were not chosen. Nothing is switched
  // on here, so the chosen group has to be active already.
  switch (config.WinAdsMechanic) {
    case WinAdsMechanicType::None:
      SetShown(AccumulationGroup, false);
      SetShown(MultiplyCoinsGroup, false);
      SetShown(BothMechanicsGroup, false);
      break;
    case WinAdsMechanicType::CoinsMultiply:
      SetShown(AccumulationGroup, false);
      SetShown(BothMechanicsGroup, false);
      break;
    case WinAdsMechanicType::Accumulation:
      SetShown(MultiplyCoinsGroup, false);
      SetShown(BothMechanicsGroup, false);
      break;
    case WinAdsMechanicType::BothMechanics:
      SetShown(AccumulationGroup, false);
      SetShown(MultiplyCoinsGroup, false);
      break;
  }
  engine::Text* caption = ReviveButtonText.Get();
  // Skip has its own caption and every remaining mechanic counts as a revive.
  // OnSkipOrReviveWatched splits them the same way, so the caption matches what the ad grants.
  switch (config.LoseAdsMechanic) {
    case LoseAdsMechanicType::None: SetShown(SkipOrRevieveGroup, false); break;
    case LoseAdsMechanicType::Skip:
      LocalizationController::SetText(caption, "skip_level", {}, SKIP_BUTTON_TEXT);
      break;
    default:
      LocalizationController::SetText(caption, "revive", {}, REVIVE_BUTTON_TEXT);
      break;
  }
}

// ---- Level end -----------------------------------------------------------------------

void GuiController::GameOver(bool failed) {
  // A new screen: whatever an older one asked for no longer pays into it.
  ++_screen;
  // Frees the new screen to ask for its own ad even if one requested by an older screen has not
  // answered yet.
  _rewardedPending = false;
  if (failed) {
    // Set before the delay starts, so a level built during the wait is noticed by
    // ResetProgressionData, while presses, which need Lose, are still ignored.
    _stage = EndStage::LoseWait;
    StartRoutine(LoseRoutine());
  } else {
    LevelDone();
  }
}

// Fills the progress display at once, then leaves the window itself to WinRoutine, which opens it
// after DelayForWinWindow.
void GuiController::LevelDone() {
  if (ScoreController* score = _ScoreController.Get()) {
    score->SetMaxProgress();
    score->ShowLevelPassed();
  }
  _stage = EndStage::WinWait;
  StartRoutine(WinRoutine());
}

void GuiController::ResetProgressionData(int maxProgress) {
  // A level built while a level-end screen is up, by something other than that screen
  // (automation, a developer tool): the old screen has nothing left to offer.
  if (_stage != EndStage::None && !Leaving()) {
    // Marking the screen as left also stops a routine still in its delay. With `_screen` and
    // `_leftScreen` both 3, a WinRoutine started for screen 3 wakes, finds Leaving() true and ends
    // without opening its window.
    _leftScreen = _screen;
    _stage = EndStage::None;
    HideWinWindow();
    HideLoseWindow();
    PanelRules::Play(SkipOrRevieveCountdown.Get(), IDLE_REVIVE_COUNTDOWN_STATE);
    ShowHideScore(true);
    ShowHideMainScreen(true);
  }
  // This part runs on every call. The revive path marks its screen as left beforehand, so it gets
  // just this score reset and no main screen.
  if (ScoreController* score = _ScoreController.Get()) {
    score->ResetData(maxProgress);
    score->ShowBestScore();
  }
}

void GuiController::ShowCollectedCoins() {
  const GameManager* gm = GameManager::Instance();
  // Without a game manager the reward reads 0.
  const std::string coins = std::to_string(gm ? gm->CurrentCoinsCollected : 0);
  // Both captions are written, so this need not know which of the two reward groups the
  // configuration will show.
  for (engine::Text* t : {RewardText.Get(), BMRewardText.Get()})
    LocalizationController::SetText(t, LocalizationKeys::REWARD_TEXT_FORMAT, {coins}, REWARD_TEXT_FORMAT);
}

engine::Routine GuiController::WinRoutine() {
  // The screen number is copied before the wait, because `_screen` may have moved on by the time
  // the routine resumes.
  const int screen = _screen;
  co_await engine::WaitForSeconds(DelayForWinWindow);
  // Two cases end the routine: a newer level end has raised `_screen`, for example from 2 to 3, or
  // this same screen was left during the delay.
  if (screen != _screen || Leaving()) co_return;
  ShowHideScore(false);
  ShowCollectedCoins();
  if (ScoreController* score = _ScoreController.Get()) {
    score->ShowLevelPassed();
    score->ShowBestScore();
    score->ShowHideAdditionalInfo(true);
  }
  PanelRules::ShowWindow(WinWindow.Get());
  // From here on the win window's buttons work, since their handlers return early in every stage
  // but Win.
  _stage = EndStage::Win;

  const CommonGameConfig& config = ActiveGuiConfig();
  if (config.CurrentAdsProvider == Ads::AdsProvider::NoAds) {
    PanelRules::Play(ContinueGroupWin.Get(), SHOW_WINDOW_STATE);
    co_return;
  }
  switch (config.WinAdsMechanic) {
    case WinAdsMechanicType::None: PanelRules::Play(ContinueGroupWin.Get(), SHOW_WINDOW_STATE); break;
    case WinAdsMechanicType::CoinsMultiply:
      // The multiply offer replaces the plain Continue group. When no ad is available Continue is
      // shown instead, so the player is not left with an offer that cannot be met.
      PanelRules::Play(RewardedAvailable() ? MultiplyCoinsGroup.Get() : ContinueGroupWin.Get(), SHOW_WINDOW_STATE);
      break;
    case WinAdsMechanicType::Accumulation:
    case WinAdsMechanicType::BothMechanics: {
      const bool both = config.WinAdsMechanic == WinAdsMechanicType::BothMechanics;
      if (AccumulationHelper* bar = (both ? BMAccHelper : AccHelper).Get()) bar->InitializePercent();
      // GenerateAccumulation is what calls AccumulatePoints, so when no rewarded ad is available
      // this routine adds no points and shows Continue.
      if (RewardedAvailable()) GenerateAccumulation();
      else PanelRules::Play(ContinueGroupWin.Get(), SHOW_WINDOW_STATE);
      break;
    }
  }
}

void GuiController::GenerateAccumulation() {
  const bool both = ActiveGuiConfig().WinAdsMechanic == WinAdsMechanicType::BothMechanics;
  SkinsController* skins = SkinsController::Instance();
  // A missing skins controller is treated like having no skin left, both giving -1. Past the next
  // check `skins` is therefore known to be non-null.
  skinForAccumulation = skins ? skins->GetRandomSkinForAccumulation() : -1;
  if (skinForAccumulation == -1) {
    // The combined group still opens without a skin, because its multiply offer remains useful;
    // just the prize parts are hidden. The plain accumulation group would have nothing to offer,
    // so Continue takes its place.
    if (both) {
      SetShown(BMPrizeProgressGroup, false);
      SetShown(BMPrizeLabelGroup, false);
      PanelRules::Play(BothMechanicsGroup.Get(), SHOW_PROGRESS_STATE);
    } else {
      PanelRules::Play(ContinueGroupWin.Get(), SHOW_WINDOW_STATE);
    }
    return;
  }
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // The progress is read before AccumulatePoints is called, so the bar runs from the value before
  // this win to the value the call returns. Swapping the two lines could lose the starting point.
  const int start = gm->CurrentAccumulationProgress;
  const int end = gm->AccumulatePoints();
  engine::Sprite* icon = skins->GetIconForSkin(skinForAccumulation);
  if (both) {
    // Switched back on explicitly, because an earlier win without a skin may have hidden them.
    SetShown(BMPrizeProgressGroup, true);
    SetShown(BMPrizeLabelGroup, true);
    if (engine::UiImage* image = BMAccumulationSkinImage.Get()) image->sprite = icon;
    if (AccumulationHelper* bar = BMAccHelper.Get()) bar->StartAccumulation(start, end, skinForAccumulation);
    PanelRules::Play(BothMechanicsGroup.Get(), SHOW_PROGRESS_STATE);
  } else {
    if (engine::UiImage* image = AccumulationSkinImage.Get()) image->sprite = icon;
    if (AccumulationHelper* bar = AccHelper.Get()) bar->StartAccumulation(start, end, skinForAccumulation);
    PanelRules::Play(AccumulationGroup.Get(), SHOW_PROGRESS_STATE);
  }
}

void GuiController::UnlockAccumulationScreen() {
  if (_stage != EndStage::Win || Leaving()) return;
  // Both buttons are enabled without checking the mechanic, as the group not in use was switched
  // off in PrepareWinLoseWindows.
  SetInteractable(AccumulationUnlockButton, true);
  SetInteractable(BMAccumulationUnlockButton, true);
}

void GuiController::AccumulationGoalReached() {
  if (_stage != EndStage::Win || Leaving()) return;
  if (ActiveGuiConfig().WinAdsMechanic == WinAdsMechanicType::BothMechanics) {
    // The combined group does not turn to the prize yet. The flag makes NextLevel or
    // OnMultiplyWatched show it once the coins have been dealt with.
    AccumulationGoalReady = true;
    // The combined group's plain button is how the player reaches the prize without
    // the multiply ad; disabling it here would leave no way out when that ad fails.
    SetInteractable(BMAccumulationUnlockButton, true);
    return;
  }
  // With accumulation alone the prize comes up at once, so the plain button is disabled. The state
  // check keeps a repeated call from playing the prize animation again.
  SetInteractable(AccumulationUnlockButton, false);
  if (!PanelRules::InState(AccumulationGroup.Get(), SHOW_PRIZE_STATE))
    PanelRules::Play(AccumulationGroup.Get(), SHOW_PRIZE_STATE);
}

// ---- Rewarded offers -------------------------------------------------------------------

void GuiController::RequestRewarded(AdsPlacement placement, void (GuiController::*granted)()) {
  // One request at a time: a second press while the first ad plays asks for nothing.
  if (_rewardedPending) return;
  _rewardedPending = true;
  // Free coins are not tied to a level end, so their reward is paid whichever screen is up. The
  // other placements pay into the screen that asked.
  const bool screenBound = placement != AdsPlacement::coins;
  const int screen = _screen;
  // The ad answers later, when the controller may be gone. The callbacks hold a reference and
  // check it instead of using `this`.
  engine::Ref<GuiController> self(this);
  Ads::VantorAdsManager::ShowRewarded(
      [self, screen, screenBound, granted, placement] {
        GuiController* gui = self.Get();
        if (!gui) return;
        // Cleared before the screen check, so a dropped reward does not block the next request.
        gui->_rewardedPending = false;
        // An ad asked for on screen 4 is dropped if `_screen` is 5 by now, and also if it is still
        // 4 but that screen was left. The return also skips the analytics call below.
        if (screenBound && (screen != gui->_screen || gui->Leaving())) {
          engine::Log::Warning(fmt::format("GuiController: a rewarded ad ({}) was watched after its screen closed; "
                                           "it grants nothing",
                                           Ads::ToString(placement)));
          return;
        }
        (gui->*granted)();
        VantorAnalytics::AdShow(Ads::AdsType::rewarded, placement, "undefined");
      },
      placement,
      [self] {
        // This callback grants nothing; it frees the flag so the player can press again.
        if (GuiController* gui = self.Get()) gui->_rewardedPending = false;
      });
}

void GuiController::NextLevel(bool coinsMultiplied) {
  // Covers a press during the delay before the window as well as a second press after the screen
  // was left.
  if (_stage != EndStage::Win || Leaving()) return;
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->LevelNext();
  TapSound();
  // On the multiply path nothing is saved yet: coins and keys are saved in OnMultiplyWatched. The
  // screen stays open until then, so plain Continue still works if the ad is not watched.
  if (coinsMultiplied) {
    if (!RewardedAvailable())
      Hint(ActiveGuiConfig().WinAdsMechanic == WinAdsMechanicType::BothMechanics ? NoAdsGetX3BothView
                                                                                  : NoAdsGetX3MultiplyView);
    RequestRewarded(AdsPlacement::mult_finish_reward, &GuiController::OnMultiplyWatched);
    return;
  }
  gm->SaveCollectedCoins(false);
  gm->SaveCollectedKeys();
  // The screen is not left here. The stage stays Win so that GetAccumulatedSkin or
  // LoseAccumulatedSkin can finish it from the prize view.
  if (AccumulationGoalReady) {
    if (!PanelRules::InState(BothMechanicsGroup.Get(), SHOW_PRIZE_STATE))
      PanelRules::Play(BothMechanicsGroup.Get(), SHOW_PRIZE_STATE);
    return;
  }
  // The next level is built while the win window is still up. The window is hidden later, by
  // ShowPrizeMachineOrDone or ActionsAfterComplete.
  LeaveTo(false, false);
  ShowAdsChestsOrPrizeMachine();
}

void GuiController::OnMultiplyWatched() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->SaveCollectedCoins(true);
  gm->SaveCollectedKeys();
  // Same detour as in NextLevel: a reached goal shows the prize first, and the skin handlers then
  // leave the screen.
  if (AccumulationGoalReady) {
    if (!PanelRules::InState(BothMechanicsGroup.Get(), SHOW_PRIZE_STATE))
      PanelRules::Play(BothMechanicsGroup.Get(), SHOW_PRIZE_STATE);
    return;
  }
  LeaveTo(false, true);
  ShowAdsChestsOrPrizeMachine();
}

void GuiController::GetAccumulatedSkin() {
  if (_stage != EndStage::Win || Leaving()) return;
  TapSound();
  if (!RewardedAvailable())
    Hint(ActiveGuiConfig().WinAdsMechanic == WinAdsMechanicType::BothMechanics ? NoAdsGetSkinBothView
                                                                                : NoAdsGetSkinAccumView);
  RequestRewarded(AdsPlacement::skin, &GuiController::OnSkinWatched);
}

void GuiController::OnSkinWatched() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (skinForAccumulation >= 0) gm->UnlockAccumulatedSkin(skinForAccumulation);
  // If the flag stayed set, Continue on a later win would show the prize view without the goal
  // having been reached.
  AccumulationGoalReady = false;
  LeaveTo(false, true);
  ShowAdsChestsOrPrizeMachine();
}

void GuiController::LoseAccumulatedSkin() {
  if (_stage != EndStage::Win || Leaving()) return;
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  TapSound();
  // Giving up the skin also gives up the progress towards it, so accumulation starts over.
  gm->ResetAccumulationProgress();
  AccumulationGoalReady = false;
  LeaveTo(false, false);
  ShowAdsChestsOrPrizeMachine();
}

void GuiController::GetFreeCoins(engine::Transform* pos) {
  TapSound();
  // Kept until the ad has been watched, as OnFreeCoinsWatched takes no arguments and needs the
  // place the coins fly from.
  coinsSpawnPos = pos;
  if (!RewardedAvailable()) Hint(NoAdsFreeGold);
  RequestRewarded(AdsPlacement::coins, &GuiController::OnFreeCoinsWatched);
}

void GuiController::OnFreeCoinsWatched() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->GetFreeCoins();
  UpdateCoins(false);
  PlayCoinsEffect(coinsSpawnPos.Get());
  RefreshSkinsPrice();
}

// ---- Leaving the win window -------------------------------------------------------------

void GuiController::LeaveTo(bool retry, bool skipOrReviveAds) {
  // Marked as left before the level is built, so a ResetProgressionData call during the build
  // would not tear down the screen a second time, and late rewards are refused from here on.
  _leftScreen = _screen;
  _stage = EndStage::None;
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // The returned points become the new maximum of the progress display.
  const int points = gm->NextLevel(retry, false, skipOrReviveAds);
  if (ScoreController* score = _ScoreController.Get()) score->ResetData(points);
}

void GuiController::ShowPrizeMachineOrDone() {
  GameManager* gm = GameManager::Instance();
  auto* prizeMachine = Mechanics::PrizeMachineController::Instance();
  // CanShowPrizeMachine banks the level's keys when it answers true, so it is asked
  // only when there is a machine to open.
  if (gm && prizeMachine && gm->CanShowPrizeMachine()) {
    ShowCoinsForced(true, true);
    HideWinWindow();
    // Its close runs GameManager.PrizeMachineWasClosed, which ends the sequence.
    prizeMachine->ShowPrizeMachine();
    return;
  }
  ActionsAfterComplete();
}

void GuiController::ActionsAfterComplete() {
  // Reached directly when there is no prize machine to show, or through PrizeMachineWasClosed
  // after one. In the second case HideWinWindow has already run once.
  ShowHideScore(true);
  HideWinWindow();
  ShowHideMainScreen(true);
  if (ScoreController* score = _ScoreController.Get()) score->ShowBestScore();
}

void GuiController::HideWinWindow() {
  PanelRules::HideWindow(WinWindow.Get());
  PanelRules::HideWindow(ContinueGroupWin.Get());
  const CommonGameConfig& config = ActiveGuiConfig();
  // The offer groups were switched off for this provider, so there is nothing more to hide.
  if (config.CurrentAdsProvider == Ads::AdsProvider::NoAds) return;
  // The progress and prize views have separate hide states, so the one played must match the view
  // that is up: ShowProgress leads to HideProgress, ShowPrize to HidePrize. A group already hiding
  // or idle is left alone, which makes a repeated call harmless to it.
  auto hideAccumulation = [](engine::Animator* group, const engine::Ref<engine::Button>& button) {
    if (group && !PanelRules::InState(group, HIDE_PRIZE_STATE) && !PanelRules::InState(group, HIDE_PROGRESS_STATE) &&
        !PanelRules::InState(group, IDLE_WINDOW_STATE)) {
      if (PanelRules::InState(group, SHOW_PROGRESS_STATE)) group->Play(HIDE_PROGRESS_STATE);
      else if (PanelRules::InState(group, SHOW_PRIZE_STATE)) group->Play(HIDE_PRIZE_STATE);
    }
    // Disabled whatever state the group is in, so on the next win the button waits for
    // UnlockAccumulationScreen or AccumulationGoalReached.
    SetInteractable(button, false);
  };
  switch (config.WinAdsMechanic) {
    case WinAdsMechanicType::CoinsMultiply: PanelRules::HideWindow(MultiplyCoinsGroup.Get()); break;
    case WinAdsMechanicType::Accumulation: hideAccumulation(AccumulationGroup.Get(), AccumulationUnlockButton); break;
    case WinAdsMechanicType::BothMechanics:
      hideAccumulation(BothMechanicsGroup.Get(), BMAccumulationUnlockButton);
      break;
    case WinAdsMechanicType::None: break;
  }
}

// ---- Lose window ---------------------------------------------------------------------

engine::Routine GuiController::LoseRoutine() {
  const int screen = _screen;
  co_await engine::WaitForSeconds(DelayForLoseWindow);
  // The same two checks as in WinRoutine, for a newer level end and for this screen being left
  // during the delay.
  if (screen != _screen || Leaving()) co_return;
  ShowHideScore(false);
  if (ScoreController* score = _ScoreController.Get()) {
    score->ShowPercentCompleted();
    score->ShowBestScore();
    score->ShowHideAdditionalInfo(true);
  }
  PanelRules::ShowWindow(LoseWindow.Get());
  _stage = EndStage::Lose;
  const CommonGameConfig& config = ActiveGuiConfig();
  // The offer needs a provider, a mechanic and an ad available now. If one is missing, Continue is
  // shown at once and the countdown is kept idle, so it cannot end an offer that was never made.
  if (config.CurrentAdsProvider != Ads::AdsProvider::NoAds && config.LoseAdsMechanic != LoseAdsMechanicType::None &&
      RewardedAvailable()) {
    PanelRules::Play(SkipOrRevieveGroup.Get(), SHOW_WINDOW_STATE);
    PanelRules::Play(SkipOrRevieveCountdown.Get(), REVIVE_COUNTDOWN_STATE);
  } else {
    PanelRules::Play(ContinueGroupLose.Get(), SHOW_WINDOW_STATE);
    PanelRules::Play(SkipOrRevieveCountdown.Get(), IDLE_REVIVE_COUNTDOWN_STATE);
  }
}

void GuiController::SkipOrReviveCountdownFailed() {
  // A countdown event after the window was left must not bring a group back.
  if (_stage != EndStage::Lose || Leaving()) return;
  // Swaps the offer for Continue without touching the stage. An ad already playing when the
  // countdown runs out therefore still pays, unless the player restarts first.
  PanelRules::HideWindow(SkipOrRevieveGroup.Get());
  PanelRules::ShowWindow(ContinueGroupLose.Get());
}

void GuiController::UseSkipOrRevive() {
  if (_stage != EndStage::Lose || Leaving()) return;
  // Without a mechanic a watched ad would complete the level and build nothing.
  if (ActiveGuiConfig().LoseAdsMechanic == LoseAdsMechanicType::None) return;
  TapSound();
  if (!RewardedAvailable()) Hint(NoAdsRevive);
  RequestRewarded(AdsPlacement::skip_or_revive, &GuiController::OnSkipOrReviveWatched);
}

void GuiController::OnSkipOrReviveWatched() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  const bool skip = ActiveGuiConfig().LoseAdsMechanic == LoseAdsMechanicType::Skip;
  gm->LevelCompleted(false, true);
  if (skip) {
    // A skip moves on to the next level and returns to the main screen, so the player starts it
    // with a tap, unlike a revive.
    LeaveTo(false, true);
    ShowHideMainScreen(true);
  } else {
    // Another go at the same level at once: built afresh (the attempt's coins and keys
    // stay, nothing is banked or reported as lost, no interstitial), and play resumes
    // without the start tap once the new level has had its first frame.
    _leftScreen = _screen;
    _stage = EndStage::None;
    const int points = gm->InstantiateLevel(gm->CurrentLevelIndex());
    // The screen was marked as left just above, so this resets the score display without bringing
    // up the main screen.
    ResetProgressionData(points);
    UpdateCoins(false);
    UpdateKeys();
    StartRoutine(ResumeAfterRevive());
  }
  HideLoseWindow();
  ShowHideScore(true);
  PanelRules::Play(SkipOrRevieveCountdown.Get(), IDLE_REVIVE_COUNTDOWN_STATE);
  if (ScoreController* score = _ScoreController.Get()) score->ShowBestScore();
}

engine::Routine GuiController::ResumeAfterRevive() {
  co_await engine::NextFrame();
  // Checked again after the frame, so a game that has already been started is not started twice.
  if (GameManager* gm = GameManager::Instance(); gm && gm->GameOver) gm->StartGame();
}

void GuiController::RestartGame() {
  if (_stage != EndStage::Lose || Leaving()) return;
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->LevelRestart();
  TapSound();
  // The first argument asks for the same level again instead of the next one.
  LeaveTo(true, false);
  HideLoseWindow();
  ShowHideMainScreen(true);
  ShowHideScore(true);
  PanelRules::Play(SkipOrRevieveCountdown.Get(), IDLE_REVIVE_COUNTDOWN_STATE);
}

void GuiController::HideLoseWindow() {
  // Hides both the offer and the Continue group, since the countdown may have swapped one for the
  // other and the callers do not track which is up.
  PanelRules::HideWindow(LoseWindow.Get());
  PanelRules::HideWindow(SkipOrRevieveGroup.Get());
  PanelRules::HideWindow(ContinueGroupLose.Get());
}

}  // namespace Vantor::Casual::SDK
