#pragma once
// The ironSource adapter behind the ads facade. A static class; its state lives in the
// run's storage. Its SDK is the in-process SimulatedMediationSdk ("ironSource"),
// bound with BindSdk and started by InitializeService; failed banner and interstitial
// loads are retried by the reloader at the configured intervals (never faster than
// MIN_RETRY_SECONDS, one pending retry per type); rewarded loads, which the vendor's
// SDK retries by itself, are retried by the reloader at the interstitial interval.
//
// It raises the facade's started and watched events for its ads, and calls the
// rewarded callback only when the reward is earned, once; the interstitial callback
// once the interstitial has been displayed (or failed to display, which the pacing
// counts as shown).
#include <functional>
#include <memory>
#include <string>

#include "ads/AdsEnums.h"
#include "engine/events/Event.h"

namespace Vantor::AppSDK::Services::Ads {

class AdsProviderAdapter;
class IronSourceAdsReloader;
class SimulatedMediationSdk;

class IronSourceAdsManager {
 public:
  static constexpr const char* ADSRELOADER_OBJECT_NAME = "AdsReloader";
  /// The shortest wait between retries of one ad type, seconds.
  static constexpr float MIN_RETRY_SECONDS = 5;

  static bool DebugEnabled();
  static bool BannerReady();
  static void SetBannerReady(bool ready);
  static bool Initialized();
  static void SetInitialized(bool initialized);
  static float BannerRetryFrequency();
  static void SetBannerRetryFrequency(float seconds);
  static float InterstitialRetryFrequency();
  static void SetInterstitialRetryFrequency(float seconds);
  static bool WaitingForRewardedShown();
  static engine::Event<>& OnRewardedShownCallback();
  static engine::Event<>& OnInterstitialShownCallback();
  static bool InterstitialPluginFailed();
  static bool RewardedPluginFailed();
  static bool BannerPluginFailed();
  static void SetPluginFailed(bool interstitial, bool rewarded, bool banner);
  static bool InterstitialReady() { return GetInterstitialStatus(); }
  static bool RewardedReady() { return GetRewardedStatus(); }

  static void BindSdk(std::shared_ptr<SimulatedMediationSdk> sdk);
  static SimulatedMediationSdk* Sdk();
  static IronSourceAdsReloader* Reloader();
  static std::shared_ptr<AdsProviderAdapter> MakeAdapter();

  /// Starts the SDK with `appKey` (never logged), keeps the retry intervals, makes the
  /// reloader and loads what the no-ads state allows.
  static void InitializeService(const std::string& appKey, bool isDebug, float bannerRetryFrequency,
                                float interstitialRetryFrequency, bool preloaderSceneEnabled);
  static void SetConsent(bool status);
  static bool Consent();
  /// true hides the banner, false shows it.
  static void StopStartBanner(bool stop);
  static void ShowInterstitial(std::function<void()> OnInterstitialShown);
  static void ShowRewarded(std::function<void()> OnRewardedShown, AdsPlacement placement = AdsPlacement::none);
  static void ApplicationOnPaused(bool onPaused);
  static bool GetRewardedStatus();
  static bool GetInterstitialStatus();
  static void LoadBanner();
  static void LoadInterstitial();
  static void LoadRewarded();
  static bool NeedPreloadAds();
};

}  // namespace Vantor::AppSDK::Services::Ads
