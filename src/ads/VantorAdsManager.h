#pragma once
// The one door through which the game asks for advertising: rewarded videos,
// interstitials between levels and a banner. A static facade; its state lives in
// the run's storage, made at first use and gone with the run.
//
// The provider is read afresh on every call from the game's binding. Requests go
// to the adapter registered for that provider; a provider without an adapter (or
// NoAds) gets nothing, and its ready states answer false. Zolmar, the publisher
// kit, never gets a request from the facade. Pacing of interstitials (a time gate
// and a level count), the no-ads purchase and the three ad events are the
// facade's own. Main thread only.
#include <functional>
#include <memory>

#include "ads/AdsEnums.h"
#include "ads/AdsEvent.h"
#include "ads/AdsGameBinding.h"
#include "ads/AdsProviderAdapter.h"

namespace Vantor::AppSDK::Services::Ads {

class VantorAdsManager {
 public:
  // --- Events -----------------------------------------------------------------
  static AdsEvent& OnAdsAvailable();
  static AdsEvent& OnAdsStarted();
  static AdsEvent& OnAdsWatch();

  // --- Wiring -----------------------------------------------------------------
  /// The game's answers (provider, no-ads, interstitial switches); see AdsGameBinding.
  static void BindGame(AdsGameBinding binding);
  /// The adapter that serves `provider` for the rest of the run; nullptr removes it.
  /// NoAds and Zolmar never reach an adapter.
  static void SetAdapter(AdsProvider provider, std::shared_ptr<AdsProviderAdapter> adapter);
  static AdsProviderAdapter* GetAdapter(AdsProvider provider);
  /// The provider of this call: the binding's answer, values outside the list as NoAds.
  static AdsProvider CurrentProvider();

  // --- Start-up ---------------------------------------------------------------
  /// GameStart, InterstitialSetup with the same values, then ShowBanner without a callback.
  static void InitializeAds(int delayAfterAppLaunch, int delayAfterLastAds, int maxGamesBetweenInterstitialAds);
  /// Starts the launch clock (unscaled seconds); as the editor, with a provider that
  /// has an SDK, makes the fake ad canvases.
  static void GameStart();
  /// The editor's fake banner and full-screen ad canvases; nothing outside `--editor`.
  static void CreateFakeEditorAds();
  /// Keeps the two delays; the level frequency is read from the configuration at show time.
  static void InterstitialSetup(int delayAfterAppLaunch, int delayAfterLastAds, int maxGamesBetweenInterstitialAds);

  // --- Rewarded ---------------------------------------------------------------
  /// Raises availability (rewarded, placement, RewardedAdsAvailability()), then hands
  /// the request to the adapter, which decides. `OnRewardedShown` runs when the reward
  /// is earned, `onRewardedDismissed` when the video closes without one.
  static void ShowRewarded(std::function<void()> OnRewardedShown, AdsPlacement placement,
                           std::function<void()> onRewardedDismissed = {});
  static bool RewardedAdsIsAvailable();
  static AdsStatus RewardedAdsAvailability();
  /// Reports a rewarded show to analytics; changes no facade state.
  static void RewardedAdsWasShown(AdsPlacement placement);
  /// Restarts the between-interstitials clock (only once an interstitial was shown does it count).
  static void SaveInterstitialTimeAfterRewarded();

  // --- Interstitial -----------------------------------------------------------
  /// Paced request: Zolmar returns; then the enable gate, the time gate, the count.
  static void ShowInterstitial();
  /// False after the no-ads purchase; otherwise the configuration's switch.
  static bool InterstitialAdsIsEnabled();
  /// Before the first shown interstitial: strictly more than the launch delay since
  /// GameStart; after: at least the between delay since the last one.
  static bool CheckTimeForShowInterstitialAds();
  static AdsStatus InterstitialAdsPluginAvailability();
  /// The shown-callback handed to the adapter with every interstitial request.
  static void OnShowInterstitialAdsSuccess();
  static void InterstitialAdsWasShown(AdsPlacement placement);

  // --- Banner -----------------------------------------------------------------
  /// Nothing after the no-ads purchase; for NoAds runs `callback` when given.
  static void ShowBanner(std::function<void()> callback = {});
  static void HideBanner();

  // --- Events and platform ----------------------------------------------------
  static void SendAdsEvent(AdsEventType eventType, AdsType adsType, AdsPlacement placement, AdsStatus status);
  /// Raises the event of `adsEventType` (another value raises nothing). A listener's
  /// exception is caught and logged as "Critical error invoke {type}".
  static void InvokeAdsEvent(AdsEventType adsEventType, AdsType adsType, AdsPlacement placement, AdsStatus adsStatus);
  /// Passed to the IronSource adapter when one is registered, whatever the active provider.
  static void HandleApplicationPause(bool pauseStatus);
  static void ShowCrossPromo();
  static void HideCrossPromo();

  // --- Read-outs (tests, developer tools) -------------------------------------
  static int InterstitialCounter();
  static bool FirstInterstitialDisplayed();
  static float LaunchTime();
  static float LastInterstitialShowTime();
};

}  // namespace Vantor::AppSDK::Services::Ads
