#pragma once
// What the ads facade hands a request to: one adapter per ad provider. The facade
// keeps the pacing, events and bookkeeping; an adapter only loads, shows and
// answers whether an ad is ready. Adapters run on the main thread and call back
// there.
//
// The facade's callers rely on: `onRewardedShown` invoked at most once per request
// and only when the reward is earned; `onRewardedDismissed` when the video closes
// without reward; the interstitial callback invoked once it has been displayed;
// the ready states answering whether an ad can be shown now.
#include <functional>

#include "ads/AdsEnums.h"

namespace Vantor::AppSDK::Services::Ads {

class AdsProviderAdapter {
 public:
  virtual ~AdsProviderAdapter() = default;

  virtual void ShowRewarded(std::function<void()> onRewardedShown, AdsPlacement placement,
                            std::function<void()> onRewardedDismissed) = 0;
  virtual void ShowInterstitial(std::function<void()> onShowInterstitialAdsSuccess) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual bool RewardedReady() const = 0;
  virtual bool InterstitialReady() const = 0;
  /// The app lost (true) or regained focus; = nothing.
  virtual void ApplicationOnPaused(bool pauseStatus) {}
};

}  // namespace Vantor::AppSDK::Services::Ads
