#pragma once
// The companion of IronSourceAdsManager: retries failed banner and interstitial
// loads after the manager's intervals, and passes the application's pause state on.
// Lives on the scene object "AdsReloader", which survives scene loads.
//
// One retry per ad type is pending at a time, and an interval below
// IronSourceAdsManager::MIN_RETRY_SECONDS waits that long instead: with the settings'
// interval of 0, failures that keep coming would otherwise reload every frame.
#include "engine/loop/Routine.h"
#include "engine/object/Behaviour.h"

namespace Vantor::AppSDK::Services::Ads {

class IronSourceAdsReloader : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<IronSourceAdsReloader>& t);

  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void BannerRetry();
  void InterstitialRetry();
  void RewardedRetry();
  engine::Routine BannerRetryRoutine();
  engine::Routine InterstitialRetryRoutine();
  engine::Routine RewardedRetryRoutine();

  bool BannerRetryPending() const { return _bannerPending; }
  bool InterstitialRetryPending() const { return _interstitialPending; }

 private:
  bool _bannerPending = false;
  bool _interstitialPending = false;
  bool _rewardedPending = false;
};

}  // namespace Vantor::AppSDK::Services::Ads
