#pragma once
// The AppLovin MAX adapter behind the ads facade. A static class; its state lives in
// the run's storage. It turns the SDK's notifications (the handlers below) into the
// facade's ad events and callbacks, and retries failed loads with a capped
// exponential back-off (2, 4, ... 64 s) through its reloader.
//
// The SDK is the in-process SimulatedMediationSdk ("AppLovin MAX"); BindSdk registers
// the handlers with it. Without a bound SDK, loads and shows do nothing and the
// availability queries answer false.
//
// Beyond the handlers an SDK binding was given to call:
// - the reward notification has its handler (OnRewardedAdReceivedRewardEvent): it
//   raises (watched, rewarded, P, watched) and invokes the shown-callback once;
// - a dismissal, and a failure to display, drop the request's callbacks, so a reward
//   of an old request can never fire with the next ad;
// - InitializeService creates the reloader, and a load failure without one makes it.
#include <functional>
#include <memory>
#include <string>

#include "ads/AdsEnums.h"
#include "engine/events/Event.h"
#include "engine/render/Color.h"

namespace Vantor::AppSDK::Services::Ads {

class AppLovinMaxAdsReloader;
class AdsProviderAdapter;
class SimulatedMediationSdk;

struct ApplovinMaxSettings {
  std::string SDKKey;  // a setting, never logged
  bool IsDebug = false;
  std::string RewardedAdUnitID;
  std::string InterstitialAdUnitID;
  std::string BannerAdUnitID;
  engine::Color BannerBGColor{0, 0, 0, 1};  // = opaque black
};

class AppLovinMaxManager {
 public:
  static constexpr const char* ADSRELOADER_OBJECT_NAME = "AdsReloader";

  static engine::Event<>& OnRewardedShownCallback();
  static engine::Event<>& OnRewardedDismissedCallback();
  static engine::Event<>& OnInterstitialShownCallback();
  static bool DebugEnabled();
  static bool WaitingForRewardedShown();
  static AdsPlacement CurrentRewardedPlacement();
  static int RewardedRetryAttempt();
  static int InterstitialRetryAttempt();

  // ---- set-up ----
  /// The SDK the adapter talks to for the rest of the run (nullptr: none).
  static void BindSdk(std::shared_ptr<SimulatedMediationSdk> sdk);
  static SimulatedMediationSdk* Sdk();
  /// Keeps the settings, makes the reloader and starts the SDK with the key.
  static void InitializeService(ApplovinMaxSettings settings);
  static void CreateReloader();
  static AppLovinMaxAdsReloader* Reloader();
  /// Loads rewarded, interstitial and banner unless the no-ads product was bought.
  static void PreloadAds();
  /// The adapter to register with the facade for ApplovinMax.
  static std::shared_ptr<AdsProviderAdapter> MakeAdapter();

  // ---- SDK-facing operations ----
  static void InitializeRewardedAds();
  static void InitializeInterstitialAds();
  static void InitializeBannerAds();
  static void LoadRewardedAd();
  static void LoadInterstitial();
  static void ShowRewarded(std::function<void()> onRewardedShown, AdsPlacement placement,
                           std::function<void()> onRewardedDismissed);
  static void ShowInterstitial(std::function<void()> onShowInterstitialAdsSuccess);
  static void ShowBanner();
  static void HideBanner();
  static bool IsRewardedVideoAvailable();
  static bool IsInterstitialAvailable();

  // ---- SDK notification handlers ----
  static void OnRewardedAdLoadedEvent(const std::string& adUnitId);
  static void OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode);
  static void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
  static void OnRewardedAdDisplayedEvent(const std::string& adUnitId);
  static void OnRewardedAdClickedEvent(const std::string& adUnitId);
  static void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId);
  static void OnRewardedAdDismissedEvent(const std::string& adUnitId);
  static void OnInterstitialLoadedEvent(const std::string& adUnitId);
  static void OnInterstitialFailedEvent(const std::string& adUnitId, int errorCode);
  static void InterstitialFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
  static void OnInterstitialDisplayedEvent(const std::string& adUnitId);
  static void OnInterstitialClickedEvent(const std::string& obj);
  static void OnInterstitialDismissedEvent(const std::string& adUnitId);
  static void OnBannerAdLoadedEvent(const std::string& obj);

  /// The back-off before retry number `attempt` (1, 2, ...): 2^min(6, attempt) seconds.
  static float RetryDelay(int attempt);
};

}  // namespace Vantor::AppSDK::Services::Ads
