#pragma once
// The game's screen-space interface: the main screen with its tap-to-start area, the
// HUD groups, the settings panel and its switches, the rate-app, error and purchase
// windows, and the level-end windows with their rewarded-ad offers. Not a singleton:
// GameManager finds the one of the scene at its start and keeps it as `Gui`.
//
// The controller never moves or fades anything itself; it asks animators to play
// named states, through the panel rules (gui/PanelRules.h). The level-end screens are
// in GuiControllerLevelEnd.cpp.
//
// Beyond the plain flow, three things keep the level-end screens sound:
// - each level-end screen is left once: a second press of Continue, Restart or an
//   offer while the first one is being acted on does nothing;
// - a rewarded ad pays only into the screen that asked for it: a reward that arrives
//   after that screen was left (the ad was slow, the countdown ran out and the player
//   restarted) is dropped with a log line;
// - a watched revive gives the player another go at the same level at once, keeping
//   the coins and keys of the attempt, without an interstitial or a recorded loss.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "ads/AdsEnums.h"
#include "core/CommonGameConfig.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetRef.h"
#include "engine/loop/Routine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CoinFlyEffect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace Vantor::Casual::SDK {

class ScoreController;
class AccumulationHelper;
class DailyWindowController;
struct DailyRewardEntity;
class CustomizeWindowController;

class GuiController : public engine::Behaviour {
 public:
  static constexpr const char* GOOGLE_PLAY_LINK = "https://play.google.com/store/apps/details?id=";
  static constexpr const char* SHOW_WINDOW_STATE = "ShowWindow";
  static constexpr const char* IDLE_WINDOW_STATE = "IdleWindow";
  static constexpr const char* HIDE_WINDOW_STATE = "HideWindow";
  static constexpr const char* SWITCHER_IDLE_OFF_STATE = "SwitcherTurnOffIdle";
  static constexpr const char* SWITCHER_IDLE_ON_STATE = "SwitcherTurnOnIdle";
  static constexpr const char* SWITCHER_TURN_OFF_STATE = "SwitcherTurnOff";
  static constexpr const char* SWITCHER_TURN_ON_STATE = "SwitcherTurnOn";
  static constexpr const char* REWARD_TEXT_FORMAT = "REWARD: {0}";
  static constexpr const char* SKIP_BUTTON_TEXT = "SKIP LEVEL";
  static constexpr const char* REVIVE_BUTTON_TEXT = "REVIVE";
  static constexpr const char* NO_ADS_PRODUCT = "com.vantor.base.noads";
  // States of the level-end groups beyond the panel rules' three.
  static constexpr const char* SHOW_PROGRESS_STATE = "ShowProgress";
  static constexpr const char* HIDE_PROGRESS_STATE = "HideProgress";
  static constexpr const char* SHOW_PRIZE_STATE = "ShowPrize";
  static constexpr const char* HIDE_PRIZE_STATE = "HidePrize";
  static constexpr const char* REVIVE_COUNTDOWN_STATE = "ReviveCountdown";
  static constexpr const char* IDLE_REVIVE_COUNTDOWN_STATE = "IdleReviveCountdown";
  static constexpr const char* NOT_ENOUGH_SHOW_STATE = "NotEnoughShow";

  static void Describe(engine::TypeBuilder<GuiController>& t);
  GuiController();
  ~GuiController() override;

  // ---- Editor-set (objects of the main scene) ---------------------------------
  engine::Ref<ScoreController> _ScoreController;
  engine::Ref<engine::Text> CoinsCount;
  engine::Ref<engine::Animator> WinWindow;
  engine::Ref<engine::Animator> MultiplyCoinsGroup;
  engine::Ref<engine::Animator> AccumulationGroup;
  engine::Ref<engine::Animator> BothMechanicsGroup;
  engine::Ref<engine::Animator> ContinueGroupWin;
  engine::Ref<engine::UiImage> AccumulationSkinImage;
  engine::Ref<engine::UiImage> BMAccumulationSkinImage;
  engine::Ref<AccumulationHelper> AccHelper;
  engine::Ref<AccumulationHelper> BMAccHelper;
  engine::Ref<engine::Button> AccumulationUnlockButton;
  engine::Ref<engine::Button> BMAccumulationUnlockButton;
  engine::Ref<engine::Text> RewardText;
  engine::Ref<engine::Text> BMRewardText;
  engine::Ref<engine::GameObject> BMPrizeProgressGroup;
  engine::Ref<engine::GameObject> BMPrizeLabelGroup;
  float DelayForWinWindow = 2;  // = 2 s from the level's end to the win window
  engine::Ref<engine::Animator> LoseWindow;
  engine::Ref<engine::Animator> SkipOrRevieveCountdown;
  engine::Ref<engine::Animator> SkipOrRevieveGroup;
  engine::Ref<engine::Animator> ContinueGroupLose;
  engine::Ref<engine::Text> ReviveButtonText;
  float DelayForLoseWindow = 1.5f;  // = 1.5 s from the level's failure to the lose window
  engine::Ref<engine::Animator> SoundAnimator;
  engine::Ref<engine::Animator> MusicAnimator;
  engine::Ref<engine::Animator> VibrationAnimator;
  // The skins window is built from its template the first time it is shown (most runs
  // never open it, and reading it was a fifth of the start). Until then these three
  // are empty; SkinsWindow() builds it for a caller that needs it before.
  engine::AssetRef<engine::GameObject> SkinsWindowTemplate;
  engine::Ref<engine::GameObject> SkinsWindowNextSibling;  // drawn over the window, as before
  engine::Ref<CustomizeWindowController> CustomizeUiController;  // the skins window's logic
  engine::Ref<engine::Animator> SkinsAnimator;
  engine::Ref<engine::Animator> CurrencyAnimator;
  engine::Ref<engine::GameObject> CoinsObject;
  engine::Ref<engine::GameObject> KeysObject;
  std::vector<engine::Ref<engine::GameObject>> KeysActive;
  std::vector<engine::Ref<engine::GameObject>> KeysInActive;
  engine::Ref<engine::GameObject> SettingsButton;
  engine::Ref<engine::GameObject> VibrationSettingsSwitcher;
  engine::Ref<engine::GameObject> SoundsSettingsSwitcher;
  engine::Ref<engine::GameObject> MusicSettingsSwitcher;
  engine::Ref<engine::GameObject> VibrationSwitcherGroup;
  engine::Ref<engine::GameObject> VibrationOn;
  engine::Ref<engine::GameObject> VibrationOff;
  engine::Ref<engine::Animator> MainScreenAnimator;
  engine::Ref<engine::Animator> ScoreAnimator;
  engine::Ref<engine::Animator> SettingsAnimator;
  engine::Ref<engine::Animator> ErrorAnimator;
  engine::Ref<engine::Animator> RateAppAnimator;
  engine::Ref<engine::GameObject> Loader;
  engine::Ref<engine::GameObject> GameStartHelper;
  engine::Ref<engine::GameObject> NoAdsButton;
  engine::Ref<engine::GameObject> SkinsButton;
  engine::Ref<engine::GameObject> RestorePurchaseButton;
  engine::Ref<engine::CoinFlyEffect> CoinsEffectController;
  engine::Ref<engine::GameObject> BannersBG;
  engine::Ref<engine::GameObject> WithdrawConsentButton;
  engine::Ref<engine::Animator> NoAdsFreeGold;
  engine::Ref<engine::Animator> NoAdsRevive;
  engine::Ref<engine::Animator> NoAdsGetX3MultiplyView;
  engine::Ref<engine::Animator> NoAdsGetSkinAccumView;
  engine::Ref<engine::Animator> NoAdsGetX3BothView;
  engine::Ref<engine::Animator> NoAdsGetSkinBothView;
  engine::Ref<DailyWindowController> DailiesWindow;
  engine::Ref<engine::Animator> DailiesAnimator;

  // ---- Run-time ---------------------------------------------------------------
  bool PurchasingIsInitialized = false;
  bool PurchasingIsSubscribed = false;  // no operation reads it
  bool RateAppShowned = false;          // the rate-app window is up
  int skinForAccumulation = 0;          // -1 when no accumulation skin is left
  engine::Ref<engine::Transform> coinsSpawnPos;
  bool AccumulationGoalReady = false;

  /// The coin-fly effect's timings (0 without one); the economy paces its counters by them.
  float SummaryDelayForIncreaseCoins() const;
  float DelayBeforeIncreaseCoins() const;
  /// The configuration handed over by InitializeGui (the defaults before).
  const CommonGameConfig& ActiveGuiConfig() const;

  void Awake() override;
  void OnDestroy() override;

  // ---- Called by the game core ------------------------------------------------
  void InitializeGui(const CommonGameConfig* activeConfig, int progressionPoints);
  void UpdateCoins(bool updateCustomizeBuyButton);
  void UpdateKeys();
  void ShowCoinsForced(bool show, bool hideKeys);
  void PlayCoinsEffect(engine::Transform* pos);
  void PlayCoinsEffectAtScreen(glm::vec2 screenPoint);

  // ---- UI-bound ---------------------------------------------------------------
  void StartGame();
  void OpenSettings(bool show);
  void ShowHideSettings(bool show);
  void SwitchVibration();
  void SwitchSounds();
  void SwitchMusic();
  void ShowHideSkins(bool show);
  /// The skins window, built now if it was not yet; nullptr without a usable template.
  CustomizeWindowController* SkinsWindow();
  bool SkinsWindowBuilt() const;
  /// For the drive protocol: what an animator field of a window not built yet reports,
  /// as it did when the window was built at start and kept hidden: its controller's
  /// entry state, or "" under a part kept off. Nothing for any other field.
  std::optional<std::string> UnbuiltWindowState(const std::string& animatorField);
  /// For the drive protocol: whether `path` (a hierarchy path) names an object of a
  /// window not built yet, which is hidden until it is.
  bool InUnbuiltWindow(const std::string& path);
  void ShowHideDailies(bool show);
  /// Hands the reward list to the daily window and refreshes it.
  void InitializeDailies(const std::vector<DailyRewardEntity>& rewards);
  void ShowHideError(bool show);
  void ShowHideRateApp(bool show);
  void RateAppOpenStore();
  void BuyNoAds();
  void RestoreNoAds();
  void OnPurchaseComplete(const std::string& productId);
  void ShowHideLoader(bool show);
  void ShowHideBannersBg(bool show);
  void WithdrawConsentClick_GUIAction();
  void UpdateScore(int income);
  void UpdateProgress(int progress);
  /// The tap sound, for buttons whose operation does not play it itself.
  void PlayTapSound() { TapSound(); }

  void ShowHideScore(bool show);
  void ShowHideCurrency(bool show);
  void ShowHideMainScreen(bool show);
  void UpdateVibrationButtonState();
  void UpdateMusicButtonState();
  void UpdateSoundsButtonState();

  // ---- Level-end screens (GuiControllerLevelEnd.cpp) --------------------------
  void PrepareWinLoseWindows();
  void GameOver(bool failed);
  void ResetProgressionData(int maxProgress);
  void NextLevel(bool coinsMultiplied);
  void GetAccumulatedSkin();
  void LoseAccumulatedSkin();
  void UseSkipOrRevive();
  void RestartGame();
  void GetFreeCoins(engine::Transform* pos);
  void PrizeMachineWasClosed() { ActionsAfterComplete(); }
  void HideWinWindow();
  void HideLoseWindow();
  void ShowPrizeMachineOrDone();
  /// The end of a won level's sequence: the ads chests when they can be offered (their
  /// close goes on with ShowPrizeMachineOrDone), else ShowPrizeMachineOrDone at once.
  /// In GuiControllerRewards.cpp.
  void ShowAdsChestsOrPrizeMachine();
  void ActionsAfterComplete();
  void AccumulationGoalReached();
  void UnlockAccumulationScreen();
  void SkipOrReviveCountdownFailed();

  /// Which level-end screen is up, for automation and tests: "" (none), "win-wait",
  /// "win", "lose-wait", "lose".
  std::string LevelEndStage() const;

 private:
  // The skins window's share of initialisation, opening and closing, and price refresh
  // (GuiControllerSkins.cpp).
  void InitializeSkinsWindow();
  void PrepareSkinsWindow(bool show);
  void RefreshSkinsPrice();
  using AdsPlacement = Vantor::AppSDK::Services::Ads::AdsPlacement;
  enum class EndStage { None, WinWait, Win, LoseWait, Lose };

  void TapSound() const;
  void UpdateSwitch(engine::Animator* animator, bool muted);
  engine::Routine WinRoutine();
  engine::Routine LoseRoutine();
  engine::Routine ResumeAfterRevive();
  void LevelDone();
  void ShowCollectedCoins();
  void GenerateAccumulation();
  /// Asks for a rewarded ad for the screen that is up; `granted` runs only when the
  /// ad was watched while that same screen is still up.
  void RequestRewarded(AdsPlacement placement, void (GuiController::*granted)());
  void OnMultiplyWatched();
  void OnSkinWatched();
  void OnSkipOrReviveWatched();
  void OnFreeCoinsWatched();
  /// Builds the next level (or the same one again) and leaves the level-end screen.
  void LeaveTo(bool retry, bool skipOrReviveAds);
  bool Leaving() const { return _leftScreen == _screen; }

  const CommonGameConfig* _commonGameConfig = nullptr;
  EndStage _stage = EndStage::None;
  // Each level end opens a new screen; `_leftScreen` is the last one left.
  int _screen = 0;
  int _leftScreen = 0;
  bool _rewardedPending = false;
  uint64_t _purchaseFailedListener = 0;
  bool _purchaseListening = false;
};

/// On the lose window's countdown: its clip's last event ends the skip-or-revive offer.
class SkipOrReviveCountdownHandler : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<SkipOrReviveCountdownHandler>& t);
  void CountdownEnded();
};

}  // namespace Vantor::Casual::SDK
