#pragma once
// An ad provider for the desktop and headless editions, where no ad SDK exists.
// It shows no picture: a "simulated ad" is a span of real (unscaled) time after
// which the ad ends with the configured outcome. It raises the facade's ad events
// as a provider adapter does and calls back exactly as a real ad would, so the
// rewarded offers, interstitial pacing and banner of the game can be played and
// tested end to end:
//
// - rewarded: not ready → (started, fail) and the dismissed-callback at once;
//   otherwise (started, start), and after `rewardedSeconds` either
//   (watched, watched) and the reward callback, or (watched, canceled) / (watched,
//   fail) per `rewardedOutcome` and the dismissed-callback. Each request raises one
//   started and at most one watched event, and at most one of its callbacks. One
//   at a time: a request while one is on screen is refused like a not-ready one.
// - interstitial: not ready → nothing (the facade's pacing saw no show); otherwise
//   (started, start), and after `interstitialSeconds` (watched, watched) and the
//   shown-callback.
// - banner: shown → (watched, banner, banner, watched) and `BannerVisible`; hidden.
//
// Every step is logged at information level with the prefix "SimulatedAds: ".
#include <functional>
#include <memory>
#include <vector>

#include "ads/AdsProviderAdapter.h"

namespace engine {
class Runtime;
}

namespace Vantor::AppSDK::Services::Ads {

struct SimulatedAdsOptions {
  bool rewardedReady = true;       // = true
  bool interstitialReady = true;   // = true
  float rewardedSeconds = 2;       // = 2, unscaled
  float interstitialSeconds = 1;   // = 1, unscaled
  /// watched: reward earned; canceled: closed early; fail: broke off while playing.
  AdsStatus rewardedOutcome = AdsStatus::watched;
};

class SimulatedAdsAdapter final : public AdsProviderAdapter {
 public:
  explicit SimulatedAdsAdapter(SimulatedAdsOptions options = {}) : options_(options) {}

  void ShowRewarded(std::function<void()> onRewardedShown, AdsPlacement placement,
                    std::function<void()> onRewardedDismissed) override;
  void ShowInterstitial(std::function<void()> onShowInterstitialAdsSuccess) override;
  void ShowBanner() override;
  void HideBanner() override;
  bool RewardedReady() const override { return options_.rewardedReady && !rewardedOnScreen_; }
  bool InterstitialReady() const override { return options_.interstitialReady && !interstitialOnScreen_; }

  /// Ends the ads whose time is over; `now` is unscaled seconds. The installed
  /// module calls it at the start of every frame.
  void Update(double now);

  SimulatedAdsOptions& Options() { return options_; }
  bool BannerVisible() const { return bannerVisible_; }
  bool RewardedOnScreen() const { return rewardedOnScreen_; }
  bool InterstitialOnScreen() const { return interstitialOnScreen_; }
  int RewardedShown() const { return rewardedShown_; }
  int InterstitialsShown() const { return interstitialsShown_; }
  int BannerRequests() const { return bannerRequests_; }

 private:
  SimulatedAdsOptions options_;
  bool bannerVisible_ = false;
  bool rewardedOnScreen_ = false;
  bool interstitialOnScreen_ = false;
  double rewardedEnds_ = 0;
  double interstitialEnds_ = 0;
  AdsPlacement rewardedPlacement_ = AdsPlacement::none;
  std::function<void()> onRewardedShown_;
  std::function<void()> onRewardedDismissed_;
  std::function<void()> onInterstitialShown_;
  int rewardedShown_ = 0;
  int interstitialsShown_ = 0;
  int bannerRequests_ = 0;
};

/// Registers one simulated adapter for `providers` (by default every provider that
/// has an SDK adapter: IronSource, MoPub, ApplovinMax) and adds the module that
/// advances it. Returns the adapter, for tests and tools to steer.
std::shared_ptr<SimulatedAdsAdapter> InstallSimulatedAds(
    engine::Runtime& runtime, SimulatedAdsOptions options = {},
    std::vector<AdsProvider> providers = {AdsProvider::IronSource, AdsProvider::MoPub, AdsProvider::ApplovinMax});

}  // namespace Vantor::AppSDK::Services::Ads
