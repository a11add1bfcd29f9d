// The GUI controller's windows, HUD groups, settings switches, counters, store page
// and purchase buttons. The level-end screens are in GuiControllerLevelEnd.cpp.
#include "gui/GuiController.h"

#include <algorithm>

#include "ads/SaveHelper.h"
#include "ads/VantorAdsManager.h"
#include "ads/VantorPurchasingManager.h"
#include "core/GameManager.h"
#include "core/SdkLogger.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"
#include "feedback/AudioManager.h"
#include "gui/AccumulationHelper.h"
#include "gui/DailyWindowController.h"
#include "gui/PanelRules.h"
#include "gui/ScoreController.h"
#include "services/VantorGDPR.h"
#include "skins/CustomizeWindowController.h"

namespace Vantor::Casual::SDK {

using Vantor::AppSDK::Core::SdkLogger;
using Vantor::AppSDK::Purchasing::VantorPurchasingManager;
namespace Ads = Vantor::AppSDK::Services::Ads;
using Vantor::AppSDK::VantorGDPR;

namespace {

// Scenes may leave a reference empty; the call then does nothing, so callers need no test of their
// own.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* o = go.Get()) o->SetActive(active);
}

// False for an empty reference and for an object switched off through a parent, which activeSelf
// alone would miss.
bool ActiveInScene(const engine::Ref<engine::GameObject>& go) {
  const engine::GameObject* o = go.Get();
  return o && o->activeInHierarchy();
}

}  // namespace

void GuiController::Describe(engine::TypeBuilder<GuiController>& t) {
  using G = GuiController;
  t.Base<engine::Behaviour>();
  t.Field("_ScoreController", &G::_ScoreController);
  t.Field("CoinsCount", &G::CoinsCount);
  t.Field("WinWindow", &G::WinWindow);
  t.Field("MultiplyCoinsGroup", &G::MultiplyCoinsGroup);
  t.Field("AccumulationGroup", &G::AccumulationGroup);
  t.Field("BothMechanicsGroup", &G::BothMechanicsGroup);
  t.Field("ContinueGroupWin", &G::ContinueGroupWin);
  t.Field("AccumulationSkinImage", &G::AccumulationSkinImage);
  t.Field("BMAccumulationSkinImage", &G::BMAccumulationSkinImage);
  t.Field("AccHelper", &G::AccHelper);
  t.Field("BMAccHelper", &G::BMAccHelper);
  t.Field("AccumulationUnlockButton", &G::AccumulationUnlockButton);
  t.Field("BMAccumulationUnlockButton", &G::BMAccumulationUnlockButton);
  t.Field("RewardText", &G::RewardText);
  t.Field("BMRewardText", &G::BMRewardText);
  t.Field("BMPrizeProgressGroup", &G::BMPrizeProgressGroup);
  t.Field("BMPrizeLabelGroup", &G::BMPrizeLabelGroup);
  t.Field("DelayForWinWindow", &G::DelayForWinWindow);
  t.Field("LoseWindow", &G::LoseWindow);
  t.Field("SkipOrRevieveCountdown", &G::SkipOrRevieveCountdown);
  t.Field("SkipOrRevieveGroup", &G::SkipOrRevieveGroup);
  t.Field("ContinueGroupLose", &G::ContinueGroupLose);
  t.Field("ReviveButtonText", &G::ReviveButtonText);
  t.Field("DelayForLoseWindow", &G::DelayForLoseWindow);
  // The names of animator fields also become keys in the automation report, such as
  // "GuiController.SoundAnimator", so renaming one changes that output too.
  t.Field("SoundAnimator", &G::SoundAnimator);
  t.Field("MusicAnimator", &G::MusicAnimator);
  t.Field("VibrationAnimator", &G::VibrationAnimator);
  t.Field("SkinsWindowTemplate", &G::SkinsWindowTemplate);
  t.Field("SkinsWindowNextSibling", &G::SkinsWindowNextSibling);
  t.Field("CustomizeUiController", &G::CustomizeUiController);
  t.Field("SkinsAnimator", &G::SkinsAnimator);
  t.Field("CurrencyAnimator", &G::CurrencyAnimator);
  t.Field("CoinsObject", &G::CoinsObject);
  t.Field("KeysObject", &G::KeysObject);
  t.Field("KeysActive", &G::KeysActive);
  t.Field("KeysInActive", &G::KeysInActive);
  t.Field("SettingsButton", &G::SettingsButton);
  t.Field("VibrationSettingsSwitcher", &G::VibrationSettingsSwitcher);
  t.Field("SoundsSettingsSwitcher", &G::SoundsSettingsSwitcher);
  t.Field("MusicSettingsSwitcher", &G::MusicSettingsSwitcher);
  t.Field("VibrationSwitcherGroup", &G::VibrationSwitcherGroup);
  t.Field("VibrationOn", &G::VibrationOn);
  t.Field("VibrationOff", &G::VibrationOff);
  t.Field("MainScreenAnimator", &G::MainScreenAnimator);
  t.Field("ScoreAnimator", &G::ScoreAnimator);
  t.Field("SettingsAnimator", &G::SettingsAnimator);
  t.Field("ErrorAnimator", &G::ErrorAnimator);
  t.Field("RateAppAnimator", &G::RateAppAnimator);
  t.Field("Loader", &G::Loader);
  t.Field("GameStartHelper", &G::GameStartHelper);
  t.Field("NoAdsButton", &G::NoAdsButton);
  t.Field("SkinsButton", &G::SkinsButton);
  t.Field("RestorePurchaseButton", &G::RestorePurchaseButton);
  t.Field("CoinsEffectController", &G::CoinsEffectController);
  t.Field("BannersBG", &G::BannersBG);
  t.Field("WithdrawConsentButton", &G::WithdrawConsentButton);
  t.Field("NoAdsFreeGold", &G::NoAdsFreeGold);
  t.Field("NoAdsRevive", &G::NoAdsRevive);
  t.Field("NoAdsGetX3MultiplyView", &G::NoAdsGetX3MultiplyView);
  t.Field("NoAdsGetSkinAccumView", &G::NoAdsGetSkinAccumView);
  t.Field("NoAdsGetX3BothView", &G::NoAdsGetX3BothView);
  t.Field("NoAdsGetSkinBothView", &G::NoAdsGetSkinBothView);
  t.Field("DailiesWindow", &G::DailiesWindow);
  t.Field("DailiesAnimator", &G::DailiesAnimator);
  t.Field("PurchasingIsInitialized", &G::PurchasingIsInitialized);
  t.Field("PurchasingIsSubscribed", &G::PurchasingIsSubscribed);
  t.Field("RateAppShowned", &G::RateAppShowned);
  t.Field("skinForAccumulation", &G::skinForAccumulation);
  t.Field("coinsSpawnPos", &G::coinsSpawnPos);
  t.Field("AccumulationGoalReady", &G::AccumulationGoalReady);

  // The scene's buttons, the tap area, animation events and automation.
  t.Method("StartGame", &G::StartGame);
  t.Method("OpenSettings", &G::OpenSettings);
  t.Method("ShowHideSettings", &G::ShowHideSettings);
  t.Method("SwitchVibration", &G::SwitchVibration);
  t.Method("SwitchSounds", &G::SwitchSounds);
  t.Method("SwitchMusic", &G::SwitchMusic);
  t.Method("ShowHideSkins", &G::ShowHideSkins);
  t.Method("ShowHideDailies", &G::ShowHideDailies);
  t.Method("ShowHideError", &G::ShowHideError);
  t.Method("ShowHideRateApp", &G::ShowHideRateApp);
  t.Method("RateAppOpenStore", &G::RateAppOpenStore);
  t.Method("BuyNoAds", &G::BuyNoAds);
  t.Method("RestoreNoAds", &G::RestoreNoAds);
  t.Method("OnPurchaseComplete", &G::OnPurchaseComplete);
  t.Method("ShowHideLoader", &G::ShowHideLoader);
  t.Method("ShowHideBannersBg", &G::ShowHideBannersBg);
  t.Method("WithdrawConsentClick_GUIAction", &G::WithdrawConsentClick_GUIAction);
  t.Method("UpdateScore", &G::UpdateScore);
  t.Method("UpdateProgress", &G::UpdateProgress);
  t.Method("PlayTapSound", &G::PlayTapSound);
  t.Method("UpdateCoins", &G::UpdateCoins);
  t.Method("UpdateKeys", &G::UpdateKeys);
  t.Method("ShowCoinsForced", &G::ShowCoinsForced);
  t.Method("ShowHideScore", &G::ShowHideScore);
  t.Method("ShowHideCurrency", &G::ShowHideCurrency);
  t.Method("ShowHideMainScreen", &G::ShowHideMainScreen);
  // PlainLevelEndButton compares button calls with the strings NextLevel, LoseAccumulatedSkin and
  // RestartGame; a rename here must be made there as well.
  t.Method("NextLevel", &G::NextLevel);
  t.Method("GetAccumulatedSkin", &G::GetAccumulatedSkin);
  t.Method("LoseAccumulatedSkin", &G::LoseAccumulatedSkin);
  t.Method("UseSkipOrRevive", &G::UseSkipOrRevive);
  t.Method("RestartGame", &G::RestartGame);
  t.Method("PrizeMachineWasClosed", &G::PrizeMachineWasClosed);
  t.Method("HideWinWindow", &G::HideWinWindow);
  t.Method("HideLoseWindow", &G::HideLoseWindow);
  t.Method("ShowPrizeMachineOrDone", &G::ShowPrizeMachineOrDone);
  t.Method("ShowAdsChestsOrPrizeMachine", &G::ShowAdsChestsOrPrizeMachine);
  t.Method("ActionsAfterComplete", &G::ActionsAfterComplete);
  t.Method("AccumulationGoalReached", &G::AccumulationGoalReached);
  t.Method("UnlockAccumulationScreen", &G::UnlockAccumulationScreen);
  t.Method("SkipOrReviveCountdownFailed", &G::SkipOrReviveCountdownFailed);
  t.Method("ResetProgressionData", &G::ResetProgressionData);
  t.Method("LevelEndStage", &G::LevelEndStage);
}

GuiController::GuiController() = default;
GuiController::~GuiController() = default;

// Tries the config handed to InitializeGui, then the game manager's active one, then built-in
// defaults, so a caller gets a reference even before initialisation. The pointer from
// InitializeGui is kept and the config is not copied, so that config must outlive its use here.
const CommonGameConfig& GuiController::ActiveGuiConfig() const {
  if (_commonGameConfig) return *_commonGameConfig;
  if (GameManager* gm = GameManager::Instance()) return gm->ActiveConfig();
  static const CommonGameConfig defaults;
  return defaults;
}

float GuiController::SummaryDelayForIncreaseCoins() const {
  const engine::CoinFlyEffect* e = CoinsEffectController.Get();
  return e ? e->SummaryDelayForIncreaseCoins : 0.f;
}

float GuiController::DelayBeforeIncreaseCoins() const {
  const engine::CoinFlyEffect* e = CoinsEffectController.Get();
  return e ? e->DelayBeforeIncreaseCoins : 0.f;
}

// Runs the setup once, guarded by PurchasingIsInitialized. On the early return no listener is
// added and _purchaseListening is left as it was, so OnDestroy removes only what was really added.
void GuiController::Awake() {
  // The purchasing initialisation is only a guard; the purchase service starts itself.
  if (PurchasingIsInitialized) {
    SdkLogger::Warning("ShopManager.InitShop: already init");
    return;
  }
  PurchasingIsInitialized = true;
  // A purchase that cannot complete must not leave the loader up for good.
  engine::Ref<GuiController> self(this);
  // The lambda looks the controller up through a Ref at each call instead of holding `this`, so a
  // failure reported after the controller is gone does nothing. The returned handle is kept for
  // RemoveListener.
  _purchaseFailedListener =
      VantorPurchasingManager::OnPurchaseFailed().AddListener([self](const std::string&, const std::string&) {
        if (GuiController* gui = self.Get()) gui->ShowHideLoader(false);
      });
  _purchaseListening = true;
}

// With no current runtime the removal is skipped, but the flag is cleared either way, so a second
// call does nothing.
void GuiController::OnDestroy() {
  if (_purchaseListening && engine::Runtime::CurrentOrNull())
    VantorPurchasingManager::OnPurchaseFailed().RemoveListener(_purchaseFailedListener);
  _purchaseListening = false;
}

void GuiController::TapSound() const {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(AudioClipsEnum::Tap);
}

// ---- Initialisation ----------------------------------------------------------------

void GuiController::InitializeGui(const CommonGameConfig* activeConfig, int progressionPoints) {
  // Set before anything else, because ActiveGuiConfig reads it in this method and in later calls;
  // a null config falls back to the game manager's.
  _commonGameConfig = activeConfig;
  const CommonGameConfig& config = ActiveGuiConfig();
  UpdateVibrationButtonState();
  UpdateMusicButtonState();
  UpdateSoundsButtonState();

  if (ScoreController* score = _ScoreController.Get()) {
    score->ResetData(progressionPoints);
    score->ShowBestScore();
    score->SetupProgressView();
  }

  // Coins leaves KeysObject as the scene has it, and NoCurrency touches neither object;
  // ShowCoinsForced with show false is the call that sets both from the currency type.
  switch (config.GameCurrency) {
    case CurrencyTypeEnum::CoinsAndKeys:
      SetActive(CoinsObject, true);
      SetActive(KeysObject, true);
      UpdateCoins(false);
      UpdateKeys();
      break;
    case CurrencyTypeEnum::Coins:
      SetActive(CoinsObject, true);
      UpdateCoins(false);
      break;
    case CurrencyTypeEnum::NoCurrency:
      break;
  }

  InitializeSkinsWindow();

  const GameManager* gm = GameManager::Instance();
  // With purchases enabled the restore button is shown even to a player who already has no ads;
  // only the buy button depends on NoAds.
  if (config.InAppsEnabled) {
    SetActive(NoAdsButton, !(gm && gm->NoAds));
    SetActive(RestorePurchaseButton, true);
  } else {
    SetActive(NoAdsButton, false);
    SetActive(RestorePurchaseButton, false);
  }
  SetActive(SkinsButton, config.GameHasSkins);

  // The separate vibration switcher group is decided only when the settings button is off; with
  // the button on, the group keeps its scene state.
  if (config.ShowSettingsButton) {
    SetActive(SettingsButton, true);
    SetActive(VibrationSettingsSwitcher, config.VibrationSettings);
    SetActive(SoundsSettingsSwitcher, config.SoundsSettings);
    SetActive(MusicSettingsSwitcher, config.MusicSettings);
  } else {
    SetActive(SettingsButton, false);
    SetActive(VibrationSwitcherGroup, config.ShowVibrationSwitcher);
  }

  // Only switches the background on. Turning it off is left to OnPurchaseComplete and
  // ShowHideBannersBg.
  if (config.CurrentAdsProvider != Ads::AdsProvider::NoAds && !SaveHelper::isNoAdsPurchased())
    SetActive(BannersBG, true);

  PrepareWinLoseWindows();

  VantorGDPR::RequestGdprApplicability([this](bool applies) { SetActive(WithdrawConsentButton, applies); });
  VantorGDPR::CheckGDPR();
}

// ---- HUD groups --------------------------------------------------------------------

void GuiController::ShowHideScore(bool show) { PanelRules::Hud(ScoreAnimator.Get(), show); }

void GuiController::ShowHideCurrency(bool show) { PanelRules::Hud(CurrencyAnimator.Get(), show); }

void GuiController::ShowHideMainScreen(bool show) {
  // While the rate-app window is up, a request to show the main screen is turned into a hide, so
  // another window that closes meanwhile cannot bring it back.
  PanelRules::Hud(MainScreenAnimator.Get(), show && !RateAppShowned);
  if (!RateAppShowned) SetActive(GameStartHelper, show);
  VantorGDPR::CheckGDPR();
  if (show) {
    Ads::VantorAdsManager::ShowCrossPromo();
  } else {
    Ads::VantorAdsManager::HideCrossPromo();
  }
}

// ---- Windows -----------------------------------------------------------------------

void GuiController::ShowHideSettings(bool show) {
  TapSound();
  PanelRules::Window(SettingsAnimator.Get(), show);
}

// ShowHideSettings moves only the panel; this one also sends the main screen, score and currency
// the opposite way, so they give way to the panel and return when it closes.
void GuiController::OpenSettings(bool show) {
  ShowHideSettings(show);
  ShowHideMainScreen(!show);
  ShowHideScore(!show);
  ShowHideCurrency(!show);
}

void GuiController::ShowHideError(bool show) {
  // Closing brings back the main screen and the score, but opening hides neither of them here, so
  // that is up to the caller.
  if (!show) {
    ShowHideMainScreen(true);
    ShowHideScore(true);
  }
  PanelRules::Window(ErrorAnimator.Get(), show);
}

void GuiController::ShowHideRateApp(bool show) {
  // The flag must change before ShowHideMainScreen runs, as that method reads it: on closing, a
  // flag still true would keep the main screen hidden.
  RateAppShowned = show;
  PanelRules::Window(RateAppAnimator.Get(), show);
  ShowHideMainScreen(!show);
  ShowHideScore(!show);
  ShowHideCurrency(!show);
}

void GuiController::ShowHideDailies(bool show) {
  // The daily window is refreshed before its opening animation is requested; on closing, only its
  // TimerStarted flag is cleared.
  if (DailyWindowController* dailies = DailiesWindow.Get()) {
    if (show) dailies->ReinitilizeWindow();
    else dailies->TimerStarted = false;
  }
  PanelRules::Window(DailiesAnimator.Get(), show);
  ShowHideMainScreen(!show);
  ShowHideScore(!show);
}

void GuiController::InitializeDailies(const std::vector<DailyRewardEntity>& rewards) {
  if (DailyWindowController* dailies = DailiesWindow.Get()) dailies->InitializeDailies(rewards);
}

void GuiController::ShowHideSkins(bool show) {
  TapSound();
  PrepareSkinsWindow(show);  // builds the window on its first showing
  // The animator is read only after PrepareSkinsWindow, because the reference is empty until the
  // window has been built.
  PanelRules::Window(SkinsAnimator.Get(), show);
  ShowHideMainScreen(!show);
  ShowHideScore(!show);
  // Opening shows the coins even in a game without a currency and hides the keys; closing passes
  // false, which restores what the config asks for.
  ShowCoinsForced(show, true);
}

// ---- Settings switches -------------------------------------------------------------------

void GuiController::SwitchVibration() {
  // The manager switches first, because UpdateVibrationButtonState reads VibrationMuted back from
  // it; with the order reversed the button would show the old setting.
  if (GameManager* gm = GameManager::Instance()) gm->SwitchVibration();
  TapSound();
  UpdateVibrationButtonState();
}

void GuiController::SwitchSounds() {
  if (GameManager* gm = GameManager::Instance()) gm->SwitchSounds();
  TapSound();
  UpdateSoundsButtonState();
}

void GuiController::SwitchMusic() {
  if (GameManager* gm = GameManager::Instance()) gm->SwitchMusic();
  TapSound();
  UpdateMusicButtonState();
}

void GuiController::UpdateSwitch(engine::Animator* animator, bool muted) {
  const char* target = muted ? SWITCHER_TURN_OFF_STATE : SWITCHER_TURN_ON_STATE;
  const char* rest = muted ? SWITCHER_IDLE_OFF_STATE : SWITCHER_IDLE_ON_STATE;
  // Leaves a switch alone when it rests in the wanted state or is already moving there, so
  // repeated updates do not restart the slide. Muted, for example, checks SWITCHER_IDLE_OFF_STATE
  // and SWITCHER_TURN_OFF_STATE.
  if (!animator || PanelRules::InState(animator, rest) || PanelRules::InState(animator, target)) return;
  // A switch off screen (the settings panel is closed) has nothing to show moving: it
  // takes its resting state, so the panel opens on the saved setting, not on a slide to it.
  animator->Play(animator->isActiveAndEnabled() ? target : rest);
}

void GuiController::UpdateVibrationButtonState() {
  const GameManager* gm = GameManager::Instance();
  const bool muted = gm && gm->VibrationMuted;
  UpdateSwitch(VibrationAnimator.Get(), muted);
  // The pair gets opposite values, so one of the two is shown at a time; a missing game manager
  // counts as not muted.
  SetActive(VibrationOn, !muted);
  SetActive(VibrationOff, muted);
}

void GuiController::UpdateMusicButtonState() {
  const GameManager* gm = GameManager::Instance();
  UpdateSwitch(MusicAnimator.Get(), gm && gm->MusicMuted);
}

void GuiController::UpdateSoundsButtonState() {
  const GameManager* gm = GameManager::Instance();
  UpdateSwitch(SoundAnimator.Get(), gm && gm->SoundsMuted);
}

// ---- Currency ----------------------------------------------------------------------------

void GuiController::UpdateCoins(bool updateCustomizeBuyButton) {
  const GameManager* gm = GameManager::Instance();
  if (engine::Text* text = CoinsCount.Get(); text && gm) {
    // Banked plus collected, widened so that two large counts cannot overflow.
    const long long total = static_cast<long long>(gm->CoinsCount) + gm->CurrentCoinsCollected;
    std::string shown = std::to_string(total);
    // Compared first so that an unchanged total does not write to the text again: 120 banked and 5
    // collected give "125", and a second call with the same counts leaves it alone.
    if (text->text != shown) text->text = std::move(shown);
  }
  if (updateCustomizeBuyButton) RefreshSkinsPrice();
}

void GuiController::UpdateKeys() {
  const GameManager* gm = GameManager::Instance();
  if (!gm) return;
  const long long total = static_cast<long long>(gm->KeysCount) + gm->CurrentKeysCollected;
  // Every slot the scene has: a scene with fewer than three slots must not index past them.
  const size_t slots = std::max(KeysActive.size(), KeysInActive.size());
  for (size_t i = 0; i < slots; ++i) {
    // Slot i is filled while i is below the total: with 2 keys and 3 slots, slots 0 and 1 are
    // filled and slot 2 is empty. A total above the slot count fills them all.
    const bool filled = static_cast<long long>(i) < total;
    if (i < KeysActive.size()) SetActive(KeysActive[i], filled);
    if (i < KeysInActive.size()) SetActive(KeysInActive[i], !filled);
  }
}

// With show true the coins appear whatever the currency, and hideKeys counts only in a game with
// keys. With show false hideKeys is ignored and both objects go back to what the currency type
// calls for.
void GuiController::ShowCoinsForced(bool show, bool hideKeys) {
  const CurrencyTypeEnum currency = ActiveGuiConfig().GameCurrency;
  if (show) {
    SetActive(CoinsObject, true);
    if (currency == CurrencyTypeEnum::CoinsAndKeys) SetActive(KeysObject, !hideKeys);
    return;
  }
  SetActive(CoinsObject, currency != CurrencyTypeEnum::NoCurrency);
  SetActive(KeysObject, currency == CurrencyTypeEnum::CoinsAndKeys);
}

// Takes the start point from the RectTransform of `pos`. A null `pos`, or one without a
// RectTransform, falls back to the effect's own rectangle; if that is missing too, nothing plays.
void GuiController::PlayCoinsEffect(engine::Transform* pos) {
  engine::CoinFlyEffect* effect = CoinsEffectController.Get();
  if (!effect) return;
  if (pos)
    if (auto* rect = pos->gameObject().GetComponent<engine::RectTransform>()) {
      effect->CollectAt(*rect);
      return;
    }
  // Not a UI element: the coins pop at the middle of the counter's side of the screen.
  if (auto* own = effect->GetComponent<engine::RectTransform>()) effect->CollectAt(*own);
}

void GuiController::PlayCoinsEffectAtScreen(glm::vec2 screenPoint) {
  if (engine::CoinFlyEffect* effect = CoinsEffectController.Get()) effect->CollectAtScreenPoint(screenPoint);
}

// ---- Store page, purchases, consent -----------------------------------------------------

void GuiController::RateAppOpenStore() {
  engine::Application& app = engine::Runtime::Current().GetApplication();
  // The store page is addressed by appending the application's own identifier to the link, so the
  // page follows the identifier the app runs under.
  app.OpenURL(std::string(GOOGLE_PLAY_LINK) + app.Identifier());
  ShowHideRateApp(false);
}

void GuiController::BuyNoAds() {
  TapSound();
  const GameManager* gm = GameManager::Instance();
  // Already bought: leaves before the loader goes up, as no purchase result would follow to take
  // it down.
  if (gm && gm->NoAds) return;
  // The loader goes up before the purchase starts. If the purchase failed inside BuyProduct, the
  // listener from Awake would hide the loader at once; in the reverse order it would be raised
  // after the failure and stay.
  SetActive(Loader, true);
  VantorPurchasingManager::BuyProduct(NO_ADS_PRODUCT);
}

void GuiController::RestoreNoAds() {
  TapSound();
  const GameManager* gm = GameManager::Instance();
  if (gm && gm->NoAds) return;
  VantorPurchasingManager::RestorePurchases();
}

// Grants the no-ads purchase and takes the loader down for any product. The grant is recorded
// twice: SaveHelper holds it for the check in InitializeGui, and the game manager's NoAds stops
// BuyNoAds and RestoreNoAds from starting again in this run.
void GuiController::OnPurchaseComplete(const std::string& productId) {
  if (productId == NO_ADS_PRODUCT) {
    SaveHelper::SaveNoAds();
    if (GameManager* gm = GameManager::Instance()) gm->NoAds = true;
    SetActive(NoAdsButton, false);
    SetActive(Loader, false);
    Ads::VantorAdsManager::HideBanner();
    VantorPurchasingManager::OnProductPurchasedSuccessfull(NO_ADS_PRODUCT);
    SetActive(BannersBG, false);
  }
  // Outside the test so that a completed purchase of another product also lowers a loader that is
  // up.
  SetActive(Loader, false);
}

void GuiController::ShowHideLoader(bool show) { SetActive(Loader, show); }

void GuiController::ShowHideBannersBg(bool show) { SetActive(BannersBG, show); }

void GuiController::WithdrawConsentClick_GUIAction() { VantorGDPR::WithdrawConsent(); }

// ---- Start of play and forwarders ----------------------------------------------------------

void GuiController::StartGame() {
  // A tap counts only while the tap area is active in the scene. ShowHideMainScreen(false) below
  // normally switches it off, so a second tap ends here.
  if (!ActiveInScene(GameStartHelper)) return;
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->StartGame();
  ShowHideMainScreen(false);
  if (ScoreController* score = _ScoreController.Get()) score->ShowHideAdditionalInfo(false);
}

// Score calls go through the controller, so callers need no reference to ScoreController; without
// one the call is dropped.
void GuiController::UpdateScore(int income) {
  if (ScoreController* score = _ScoreController.Get()) score->UpdateScore(income);
}

void GuiController::UpdateProgress(int progress) {
  if (ScoreController* score = _ScoreController.Get()) score->UpdateProgress(progress);
}

// ---- Countdown handler --------------------------------------------------------------------

void SkipOrReviveCountdownHandler::Describe(engine::TypeBuilder<SkipOrReviveCountdownHandler>& t) {
  t.Base<engine::Behaviour>();
  t.Method("CountdownEnded", &SkipOrReviveCountdownHandler::CountdownEnded);
}

// Passes the end of the countdown on to GuiController::SkipOrReviveCountdownFailed. The controller
// is looked up through the game manager at each call, so no reference has to be set on this
// component; if either is missing, the event is dropped.
void SkipOrReviveCountdownHandler::CountdownEnded() {
  if (GameManager* gm = GameManager::Instance())
    if (GuiController* gui = gm->Gui.Get()) gui->SkipOrReviveCountdownFailed();
}

}  // namespace Vantor::Casual::SDK
