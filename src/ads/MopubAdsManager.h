#pragma once
// The MoPub adapter behind the ads facade: a scene singleton that holds the ad-unit
// ids and the ready states, and loads, shows and retries through its SDK (the
// in-process SimulatedMediationSdk "MoPub", bound with BindSdk). Failed loads are
// retried after the matching RetryFrequency, counted down in RetryTimer each frame.
//
// The facade reaches it only while the singleton exists: without it the MoPub
// adapter answers "not ready" and shows nothing, with one warning per run.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsEnums.h"
#include "core/GenericMBSingletone.h"
#include "engine/events/Event.h"

namespace Vantor::AppSDK::Services::Ads {

class AdsProviderAdapter;
class SimulatedMediationSdk;

class MopubAdsManager : public Core::GenericMBSingletone<MopubAdsManager> {
 public:
  static void Describe(engine::TypeBuilder<MopubAdsManager>& t);

  bool DebugEnabled = false;
  bool ShowBanner = false;
  std::vector<std::string> InterstitialAdUnitsAndroid;
  std::vector<std::string> RewardedAdUnitsAndroid;
  std::string BannerAdUnitAndroid;
  std::vector<std::string> InterstitialAdUnitsIos;
  std::vector<std::string> RewardedAdUnitsIos;
  std::string BannerAdUnitIos;
  float InterstitialRetryFrequency = 5;  // = 5 s
  float RewardedRetryFrequency = 5;      // = 5 s
  float BannerRetryFrequency = 5;        // = 5 s
  float InterstitialRetryTimer = 0;      // counting down while a retry is due; 0: none
  float RewardedRetryTimer = 0;
  float BannerRetryTimer = 0;
  bool InterstitialReady = false;
  bool RewardedReady = false;
  bool WaitingForRewardedShown = false;
  engine::Event<> OnRewardedShownCallback;
  engine::Event<> OnInterstitialShownCallback;
  bool InterstitialPluginFailed = false;
  bool RewardedPluginFailed = false;
  bool BannerPluginFailed = false;

  const std::vector<std::string>& GetIntestitialAdUnits() const { return InterstitialAdUnitsAndroid; }
  const std::vector<std::string>& GetRewardedAdUnits() const { return RewardedAdUnitsAndroid; }
  const std::string& GetBannerAdUnit() const { return BannerAdUnitAndroid; }
  bool NeedPreloadAds() const;

  void ShowInterstitial(std::function<void()> OnInterstitialShown);
  void ShowRewarded(std::function<void()> OnRewardedShown, AdsPlacement placement = AdsPlacement::none);
  void StopStartBanner(bool stop);

  void Start() override;
  void Update() override;

  /// The SDK every MopubAdsManager of the run talks to (nullptr: none).
  static void BindSdk(std::shared_ptr<SimulatedMediationSdk> sdk);
  static SimulatedMediationSdk* Sdk();
  /// The facade's adapter for MoPub; it goes through the singleton when one exists.
  static std::shared_ptr<AdsProviderAdapter> MakeAdapter();

 private:
  void Load(int format);
  void Handle(int what, int format);
  AdsPlacement _rewardedPlacement = AdsPlacement::none;
  bool _rewardEarned = false;
  bool _waitInterstitial = false;
};

/// The banner and consent calls of the MoPub adapter.
class MoPubService {
 public:
  static void ShowBanner();
  static void HideBanner();
  static void SetConsent(bool consent);
  static bool Consent();
};

}  // namespace Vantor::AppSDK::Services::Ads
