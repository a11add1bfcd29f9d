/*
 * Plays ads as timed spans instead of pictures. A show request stores its callbacks and an end
 * time; the module passes the clock to Update at the start of each frame, and Update ends what is
 * due, raises the events and calls back. Rewarded and interstitial ads have separate state, so one
 * of each may run at the same time.
 */
#include "ads/SimulatedAdsAdapter.h"

#include <utility>

#include "ads/VantorAdsManager.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Log.h"

namespace Vantor::AppSDK::Services::Ads {

namespace {

// Both the end times and Update's argument come from this clock, so they can be compared, and a
// game slowed or paused by its time scale does not hold an ad up.
double Now() { return engine::Runtime::Current().GetTime().unscaledTime_; }

void Note(const std::string& text) { engine::Log::Info("SimulatedAds: " + text); }

void SimulatedRaise(AdsEventType e, AdsType t, AdsPlacement p, AdsStatus s) { VantorAdsManager::InvokeAdsEvent(e, t, p, s); }

// Hands the adapter the frame's clock; ad callbacks then arrive at the start of a
// frame, as an SDK's notifications reach the main thread.
class SimulatedAdsModule final : public engine::RuntimeModule {
 public:
  explicit SimulatedAdsModule(std::shared_ptr<SimulatedAdsAdapter> adapter) : adapter_(std::move(adapter)) {}
  void BeginFrame() override { adapter_->Update(Now()); }

 private:
  std::shared_ptr<SimulatedAdsAdapter> adapter_;
};

}  // namespace

void SimulatedAdsAdapter::ShowRewarded(std::function<void()> onRewardedShown, AdsPlacement placement,
                                       std::function<void()> onRewardedDismissed) {
  // Also true while a rewarded ad is on screen. The refusal returns before any member is written,
  // so the running ad keeps its callbacks, placement and end time.
  if (!RewardedReady()) {
    Note("rewarded ad for " + ToString(placement) + " is not available");
    SimulatedRaise(AdsEventType::started, AdsType::rewarded, placement, AdsStatus::fail);
    if (onRewardedDismissed) onRewardedDismissed();
    return;
  }
  rewardedOnScreen_ = true;
  rewardedPlacement_ = placement;
  // Fixed at the start: an ad of 2 s begun at 10.0 ends in the first frame whose time is 12.0 or
  // later. Changing the option meanwhile affects only the next ad.
  rewardedEnds_ = Now() + options_.rewardedSeconds;
  onRewardedShown_ = std::move(onRewardedShown);
  onRewardedDismissed_ = std::move(onRewardedDismissed);
  Note("rewarded ad for " + ToString(placement) + " started");
  SimulatedRaise(AdsEventType::started, AdsType::rewarded, placement, AdsStatus::start);
}

void SimulatedAdsAdapter::ShowInterstitial(std::function<void()> onShowInterstitialAdsSuccess) {
  if (!InterstitialReady()) {
    Note("interstitial is not available");
    // The callback is dropped uncalled, and no event is raised.
    return;
  }
  interstitialOnScreen_ = true;
  interstitialEnds_ = Now() + options_.interstitialSeconds;
  onInterstitialShown_ = std::move(onShowInterstitialAdsSuccess);
  Note("interstitial started");
  SimulatedRaise(AdsEventType::started, AdsType::interstitial, AdsPlacement::after_level, AdsStatus::start);
}

void SimulatedAdsAdapter::ShowBanner() {
  // Counts requests, not appearances: a call while the banner is visible also adds one and raises
  // the event again.
  ++bannerRequests_;
  bannerVisible_ = true;
  Note("banner shown");
  SimulatedRaise(AdsEventType::watched, AdsType::banner, AdsPlacement::banner, AdsStatus::watched);
}

void SimulatedAdsAdapter::HideBanner() {
  if (bannerVisible_) Note("banner hidden");
  bannerVisible_ = false;
}

void SimulatedAdsAdapter::Update(double now) {
  if (rewardedOnScreen_ && now >= rewardedEnds_) {
    // Cleared before the event and the callbacks, so RewardedReady can be true again inside them
    // and a follow-up request is accepted.
    rewardedOnScreen_ = false;
    // Taken out first: a callback may ask for the next ad.
    auto shown = std::exchange(onRewardedShown_, nullptr);
    auto dismissed = std::exchange(onRewardedDismissed_, nullptr);
    const AdsPlacement p = rewardedPlacement_;
    // Read when the ad ends, so an outcome changed through Options() during the ad still applies
    // to it.
    switch (options_.rewardedOutcome) {
      case AdsStatus::watched:
        ++rewardedShown_;
        Note("rewarded ad for " + ToString(p) + " watched; reward earned");
        SimulatedRaise(AdsEventType::watched, AdsType::rewarded, p, AdsStatus::watched);
        if (shown) shown();
        break;
      case AdsStatus::fail:
        Note("rewarded ad for " + ToString(p) + " failed while playing");
        SimulatedRaise(AdsEventType::watched, AdsType::rewarded, p, AdsStatus::fail);
        if (dismissed) dismissed();
        break;
      // Any status other than watched or fail counts as closed early.
      default:
        Note("rewarded ad for " + ToString(p) + " closed without reward");
        SimulatedRaise(AdsEventType::watched, AdsType::rewarded, p, AdsStatus::canceled);
        if (dismissed) dismissed();
        break;
    }
  }
  if (interstitialOnScreen_ && now >= interstitialEnds_) {
    interstitialOnScreen_ = false;
    ++interstitialsShown_;
    auto shown = std::exchange(onInterstitialShown_, nullptr);
    Note("interstitial watched");
    SimulatedRaise(AdsEventType::watched, AdsType::interstitial, AdsPlacement::after_level, AdsStatus::watched);
    if (shown) shown();
  }
}

// The module and the facade share one adapter, so all given providers share its on-screen state
// and counters. An adapter already set for one of them is replaced.
std::shared_ptr<SimulatedAdsAdapter> InstallSimulatedAds(engine::Runtime& runtime, SimulatedAdsOptions options,
                                                         std::vector<AdsProvider> providers) {
  auto adapter = std::make_shared<SimulatedAdsAdapter>(options);
  runtime.AddModule<SimulatedAdsModule>(adapter);
  for (AdsProvider p : providers) VantorAdsManager::SetAdapter(p, adapter);
  return adapter;
}

}  // namespace Vantor::AppSDK::Services::Ads
