#pragma once
// The companion of AppLovinMaxManager that retries failed loads after a delay of game
// time (a delayed call by operation name). Lives on the scene object "AdsReloader",
// which survives scene loads.
#include "engine/object/Behaviour.h"

namespace Vantor::AppSDK::Services::Ads {

class AppLovinMaxAdsReloader : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<AppLovinMaxAdsReloader>& t);

  void Awake() override;
  void TryReloadRewardedAds(float retryDelay);
  void TryReloadInterstitialAds(float retryDelay);
  void TryReloadRewardedAds_InternalCall();
  void TryReloadInterstitialAds_InternalCall();
};

}  // namespace Vantor::AppSDK::Services::Ads
