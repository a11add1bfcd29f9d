/*
 * Drives AppLovin MAX for the ads facade: it asks the SDK to load and show ads and turns its
 * reports into ad events and one-time callbacks. A show stores the request in MaxState and raises
 * its flags; the handlers registered by InitializeService read those flags, send events through
 * VantorAdsManager and clear them. A rewarded ad or interstitial that closes or fails to display
 * is followed at once by a new load, while one that fails to load is tried again after a growing
 * delay. The order of calls is BindSdk, InitializeService, then PreloadAds.
 */
#include "ads/AppLovinMaxManager.h"

#include <algorithm>
#include <cmath>

#include "ads/AdsProviderAdapter.h"
#include "ads/AppLovinMaxAdsReloader.h"
#include "ads/SimulatedMediationSdk.h"
#include "ads/VantorAdsManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "services/VantorSDKHelper.h"

namespace Vantor::AppSDK::Services::Ads {

namespace {

// All state of the static class. The wait flags work once per request: a show sets them, and the
// first handler that acts on one clears it, so repeated notices from the SDK do not repeat an
// event.
struct MaxState {
  ApplovinMaxSettings _applovinMaxSettings;
  engine::Event<> OnRewardedShownCallback;
  engine::Event<> OnRewardedDismissedCallback;
  engine::Event<> OnInterstitialShownCallback;
  // Counts load failures since the last successful load; a load sets it back to 0, so the next
  // failure starts again with the shortest delay.
  int _rewardedRetryAttempt = 0;
  int _interstitialRetryAttempt = 0;
  engine::Ref<AppLovinMaxAdsReloader> _adsReloader;
  // True from an accepted ShowRewarded until the ad closes or fails. It refuses a second request
  // and lets a reward through only while a request is open.
  bool WaitingForRewardedShown = false;
  AdsPlacement _currentRewardedPlacement = AdsPlacement::none;
  // Guards the started event, which is sent as either start or fail.
  bool _waitForSendOnStartRewardedAds = false;
  // Guards the watched event, which ends as clicked, watched or canceled, whichever is reported
  // first.
  bool _waitRewardedImpression = false;
  bool _waitInterstitialImpression = false;
  bool _waitForSendOnStartAdsInterstitialEvent = false;
  std::shared_ptr<SimulatedMediationSdk> sdk;
};

MaxState& MaxStatics() { return engine::Runtime::Current().Statics<MaxState>(); }

void MaxRaise(AdsEventType e, AdsType t, AdsPlacement p, AdsStatus s) { VantorAdsManager::InvokeAdsEvent(e, t, p, s); }

// Invokes the event's listeners once and forgets them.
void MaxFire(engine::Event<>& event) {
  event.Invoke();
  event.RemoveAllListeners();
}

// Holds no state of its own; each call goes to the static class, so two adapters made by
// MakeAdapter would share one request and one SDK.
class MaxAdapter final : public AdsProviderAdapter {
 public:
  void ShowRewarded(std::function<void()> shown, AdsPlacement placement, std::function<void()> dismissed) override {
    AppLovinMaxManager::ShowRewarded(std::move(shown), placement, std::move(dismissed));
  }
  void ShowInterstitial(std::function<void()> shown) override { AppLovinMaxManager::ShowInterstitial(std::move(shown)); }
  void ShowBanner() override { AppLovinMaxManager::ShowBanner(); }
  void HideBanner() override { AppLovinMaxManager::HideBanner(); }
  bool RewardedReady() const override { return AppLovinMaxManager::IsRewardedVideoAvailable(); }
  bool InterstitialReady() const override { return AppLovinMaxManager::IsInterstitialAvailable(); }
};

}  // namespace

// These accessors hand out the live events, not copies. A listener added here is dropped by the
// next accepted show, and also once the event has fired.
engine::Event<>& AppLovinMaxManager::OnRewardedShownCallback() { return MaxStatics().OnRewardedShownCallback; }
engine::Event<>& AppLovinMaxManager::OnRewardedDismissedCallback() { return MaxStatics().OnRewardedDismissedCallback; }
engine::Event<>& AppLovinMaxManager::OnInterstitialShownCallback() { return MaxStatics().OnInterstitialShownCallback; }
bool AppLovinMaxManager::DebugEnabled() { return MaxStatics()._applovinMaxSettings.IsDebug; }
bool AppLovinMaxManager::WaitingForRewardedShown() { return MaxStatics().WaitingForRewardedShown; }
AdsPlacement AppLovinMaxManager::CurrentRewardedPlacement() { return MaxStatics()._currentRewardedPlacement; }
int AppLovinMaxManager::RewardedRetryAttempt() { return MaxStatics()._rewardedRetryAttempt; }
int AppLovinMaxManager::InterstitialRetryAttempt() { return MaxStatics()._interstitialRetryAttempt; }
std::shared_ptr<AdsProviderAdapter> AppLovinMaxManager::MakeAdapter() { return std::make_shared<MaxAdapter>(); }

float AppLovinMaxManager::RetryDelay(int attempt) {
  // The third failure in a row waits 2^3 = 8 seconds; the ninth is cut to 6 and waits 2^6 = 64.
  // The cap keeps a long time offline from pushing the next try ever further away.
  return static_cast<float>(std::pow(2.0, static_cast<double>(std::min(6, attempt))));
}

// ---- set-up ----

void AppLovinMaxManager::BindSdk(std::shared_ptr<SimulatedMediationSdk> sdk) { MaxStatics().sdk = std::move(sdk); }
// The pointer is borrowed: MaxState shares ownership of the SDK, and binding another one may end
// its life.
SimulatedMediationSdk* AppLovinMaxManager::Sdk() { return MaxStatics().sdk.get(); }

void AppLovinMaxManager::InitializeService(ApplovinMaxSettings settings) {
  MaxState& s = MaxStatics();
  s._applovinMaxSettings = std::move(settings);
  CreateReloader();
  // The handlers are registered below, not by BindSdk. If no SDK is bound yet, the settings and
  // the reloader are still in place, but an SDK bound later gets no handlers until this method
  // runs again.
  if (!s.sdk) return;
  SimSdkHandlers h;
  // The lambdas capture nothing and the handlers look up MaxState on each call, so the SDK never
  // holds a reference into that state.
  h.loaded = [](SimAdFormat f, const std::string& unit) {
    if (f == SimAdFormat::Rewarded) OnRewardedAdLoadedEvent(unit);
    else if (f == SimAdFormat::Interstitial) OnInterstitialLoadedEvent(unit);
    else OnBannerAdLoadedEvent(unit);
  };
  // A banner that fails to load is ignored here: it gets neither an event nor a retry.
  h.loadFailed = [](SimAdFormat f, const std::string& unit, int code) {
    if (f == SimAdFormat::Rewarded) OnRewardedAdFailedEvent(unit, code);
    else if (f == SimAdFormat::Interstitial) OnInterstitialFailedEvent(unit, code);
  };
  h.displayed = [](SimAdFormat f, const std::string& unit) {
    if (f == SimAdFormat::Rewarded) OnRewardedAdDisplayedEvent(unit);
    else if (f == SimAdFormat::Interstitial) OnInterstitialDisplayedEvent(unit);
  };
  h.displayFailed = [](SimAdFormat f, const std::string& unit, int code) {
    if (f == SimAdFormat::Rewarded) OnRewardedAdFailedToDisplayEvent(unit, code);
    else if (f == SimAdFormat::Interstitial) InterstitialFailedToDisplayEvent(unit, code);
  };
  h.clicked = [](SimAdFormat f, const std::string& unit) {
    if (f == SimAdFormat::Rewarded) OnRewardedAdClickedEvent(unit);
    else if (f == SimAdFormat::Interstitial) OnInterstitialClickedEvent(unit);
  };
  h.rewardEarned = [](const std::string& unit) { OnRewardedAdReceivedRewardEvent(unit); };
  h.closed = [](SimAdFormat f, const std::string& unit) {
    if (f == SimAdFormat::Rewarded) OnRewardedAdDismissedEvent(unit);
    else if (f == SimAdFormat::Interstitial) OnInterstitialDismissedEvent(unit);
  };
  s.sdk->Initialize(s._applovinMaxSettings.SDKKey, std::move(h));
}

void AppLovinMaxManager::CreateReloader() {
  MaxState& s = MaxStatics();
  if (s._adsReloader) return;
  // A reloader already in the scene is adopted and renamed, so there is no second one beside it.
  if (auto* found = engine::FindObjectOfType<AppLovinMaxAdsReloader>()) {
    found->gameObject().SetName(ADSRELOADER_OBJECT_NAME);
    s._adsReloader = engine::Ref<AppLovinMaxAdsReloader>(found);
    return;
  }
  auto* go = engine::Runtime::Current().CreateGameObject(ADSRELOADER_OBJECT_NAME);
  s._adsReloader = engine::Ref<AppLovinMaxAdsReloader>(go->AddComponent<AppLovinMaxAdsReloader>());
}

AppLovinMaxAdsReloader* AppLovinMaxManager::Reloader() { return MaxStatics()._adsReloader.Get(); }

void AppLovinMaxManager::PreloadAds() {
  // The three loads below are only started here; their results arrive through the handlers. The
  // unit IDs come from the settings, so InitializeService must have run before.
  if (!Casual::SDK::VantorSDKHelper::NeedPreloadAds()) return;
  InitializeRewardedAds();
  InitializeInterstitialAds();
  InitializeBannerAds();
}

// ---- SDK-facing operations ----

void AppLovinMaxManager::InitializeRewardedAds() { LoadRewardedAd(); }
void AppLovinMaxManager::InitializeInterstitialAds() { LoadInterstitial(); }
void AppLovinMaxManager::InitializeBannerAds() {
  MaxState& s = MaxStatics();
  if (s.sdk) s.sdk->Load(SimAdFormat::Banner, s._applovinMaxSettings.BannerAdUnitID);
}

void AppLovinMaxManager::LoadRewardedAd() {
  MaxState& s = MaxStatics();
  if (s.sdk) s.sdk->Load(SimAdFormat::Rewarded, s._applovinMaxSettings.RewardedAdUnitID);
}

void AppLovinMaxManager::LoadInterstitial() {
  MaxState& s = MaxStatics();
  if (s.sdk) s.sdk->Load(SimAdFormat::Interstitial, s._applovinMaxSettings.InterstitialAdUnitID);
}

void AppLovinMaxManager::ShowRewarded(std::function<void()> onRewardedShown, AdsPlacement placement,
                                      std::function<void()> onRewardedDismissed) {
  MaxState& s = MaxStatics();
  if (!s.sdk) return;
  // A request while one plays would mix their callbacks: the second is refused.
  if (s.WaitingForRewardedShown) return;
  // The request is written down in full before Show, so even a notice sent from within that call
  // would find its placement, flags and listeners.
  s._currentRewardedPlacement = placement;
  s._waitForSendOnStartRewardedAds = true;
  s._waitRewardedImpression = true;
  s.WaitingForRewardedShown = true;
  // Clearing first keeps listeners of an earlier request from being called for this one.
  s.OnRewardedShownCallback.RemoveAllListeners();
  s.OnRewardedDismissedCallback.RemoveAllListeners();
  if (onRewardedShown) s.OnRewardedShownCallback.AddListener(std::move(onRewardedShown));
  if (onRewardedDismissed) s.OnRewardedDismissedCallback.AddListener(std::move(onRewardedDismissed));
  s.sdk->Show(SimAdFormat::Rewarded);
}

void AppLovinMaxManager::ShowInterstitial(std::function<void()> onShowInterstitialAdsSuccess) {
  MaxState& s = MaxStatics();
  if (!s.sdk) return;
  // Interstitials have no check for an open request: a second call sets the flags again and
  // replaces the callback of the first.
  s._waitInterstitialImpression = true;
  s._waitForSendOnStartAdsInterstitialEvent = true;
  s.OnInterstitialShownCallback.RemoveAllListeners();
  if (onShowInterstitialAdsSuccess) s.OnInterstitialShownCallback.AddListener(std::move(onShowInterstitialAdsSuccess));
  s.sdk->Show(SimAdFormat::Interstitial);
}

void AppLovinMaxManager::ShowBanner() {
  if (auto* sdk = Sdk()) sdk->ShowBanner();
}
void AppLovinMaxManager::HideBanner() {
  if (auto* sdk = Sdk()) sdk->HideBanner();
}
bool AppLovinMaxManager::IsRewardedVideoAvailable() {
  auto* sdk = Sdk();
  // The null test comes first, so with no SDK bound the answer is false and the SDK is not asked.
  return sdk && sdk->IsReady(SimAdFormat::Rewarded);
}
bool AppLovinMaxManager::IsInterstitialAvailable() {
  auto* sdk = Sdk();
  return sdk && sdk->IsReady(SimAdFormat::Interstitial);
}

// ---- handlers ----

void AppLovinMaxManager::OnRewardedAdLoadedEvent(const std::string&) { MaxStatics()._rewardedRetryAttempt = 0; }

void AppLovinMaxManager::OnRewardedAdFailedEvent(const std::string&, int) {
  MaxState& s = MaxStatics();
  s._waitRewardedImpression = false;
  s.WaitingForRewardedShown = false;
  // Counted before the delay is worked out, so the first failure waits 2 seconds and the second 4,
  // not 1 and 2.
  ++s._rewardedRetryAttempt;
  // Makes the reloader if InitializeService has not run or if its object is gone, because the next
  // line uses it without a test.
  if (!s._adsReloader) CreateReloader();
  s._adsReloader->TryReloadRewardedAds(RetryDelay(s._rewardedRetryAttempt));
}

void AppLovinMaxManager::OnRewardedAdFailedToDisplayEvent(const std::string&, int) {
  MaxState& s = MaxStatics();
  s._waitRewardedImpression = false;
  // Still set only when no display was reported for this request, so a request that has already
  // sent start does not send fail as well.
  if (s._waitForSendOnStartRewardedAds) {
    s._waitForSendOnStartRewardedAds = false;
    MaxRaise(AdsEventType::started, AdsType::rewarded, s._currentRewardedPlacement, AdsStatus::fail);
  }
  s.WaitingForRewardedShown = false;
  // Nothing was shown: this request's callbacks must not fire with a later ad.
  s.OnRewardedShownCallback.RemoveAllListeners();
  s.OnRewardedDismissedCallback.RemoveAllListeners();
  // Loads without delay; the back-off begins only if this load fails too.
  LoadRewardedAd();
}

void AppLovinMaxManager::OnRewardedAdDisplayedEvent(const std::string&) {
  MaxState& s = MaxStatics();
  // The event says that the ad came up. Whether it was watched is decided later by the click,
  // reward or dismissal handler.
  if (s._waitForSendOnStartRewardedAds) {
    s._waitForSendOnStartRewardedAds = false;
    MaxRaise(AdsEventType::started, AdsType::rewarded, s._currentRewardedPlacement, AdsStatus::start);
  }
}

void AppLovinMaxManager::OnRewardedAdClickedEvent(const std::string&) {
  MaxState& s = MaxStatics();
  // A click uses up the impression, so a reward that follows sends no second watched event but
  // still reaches the shown callback.
  if (s._waitRewardedImpression) {
    s._waitRewardedImpression = false;
    MaxRaise(AdsEventType::watched, AdsType::rewarded, s._currentRewardedPlacement, AdsStatus::clicked);
  }
}

void AppLovinMaxManager::OnRewardedAdReceivedRewardEvent(const std::string&) {
  MaxState& s = MaxStatics();
  if (!s.WaitingForRewardedShown) return;  // no request of ours is on screen
  // A second reward notice for the same ad finds this flag cleared and the listeners gone, so it
  // neither sends an event nor pays out again.
  if (s._waitRewardedImpression) {
    s._waitRewardedImpression = false;
    MaxRaise(AdsEventType::watched, AdsType::rewarded, s._currentRewardedPlacement, AdsStatus::watched);
  }
  // Earned: the dismissal that follows is not a close without reward.
  s.OnRewardedDismissedCallback.RemoveAllListeners();
  // WaitingForRewardedShown stays true until the ad closes, so a ShowRewarded made from inside
  // this callback is refused and cannot lose its listeners to the clearing that follows the call.
  MaxFire(s.OnRewardedShownCallback);
}

void AppLovinMaxManager::OnRewardedAdDismissedEvent(const std::string&) {
  MaxState& s = MaxStatics();
  // The reward handler has cleared this flag if the reward was earned, so an ad that paid out is
  // not reported as canceled when it closes.
  if (s._waitRewardedImpression) {
    s._waitRewardedImpression = false;
    MaxRaise(AdsEventType::watched, AdsType::rewarded, s._currentRewardedPlacement, AdsStatus::canceled);
    MaxFire(s.OnRewardedDismissedCallback);
  }
  // Lowered only after the dismissal callback has run. A new request made inside that callback is
  // refused, so the clearing below cannot remove its listeners.
  s.WaitingForRewardedShown = false;
  // The request is over: a reward that did not come must not come with the next ad.
  s.OnRewardedShownCallback.RemoveAllListeners();
  s.OnRewardedDismissedCallback.RemoveAllListeners();
  LoadRewardedAd();
}

void AppLovinMaxManager::OnInterstitialLoadedEvent(const std::string&) { MaxStatics()._interstitialRetryAttempt = 0; }

void AppLovinMaxManager::OnInterstitialFailedEvent(const std::string&, int) {
  MaxState& s = MaxStatics();
  s._waitInterstitialImpression = false;
  ++s._interstitialRetryAttempt;
  if (!s._adsReloader) CreateReloader();
  // Works like the rewarded retry but with its own counter: a run of failed interstitials does not
  // lengthen the wait for rewarded ads.
  s._adsReloader->TryReloadInterstitialAds(RetryDelay(s._interstitialRetryAttempt));
}

void AppLovinMaxManager::InterstitialFailedToDisplayEvent(const std::string&, int) {
  MaxState& s = MaxStatics();
  s._waitInterstitialImpression = false;
  // After a reported display this flag is down, and a late failure sends no event.
  if (s._waitForSendOnStartAdsInterstitialEvent) {
    s._waitForSendOnStartAdsInterstitialEvent = false;
    MaxRaise(AdsEventType::started, AdsType::interstitial, AdsPlacement::after_level, AdsStatus::fail);
  }
  // Counted as shown, so the pacing waits before asking again.
  MaxFire(s.OnInterstitialShownCallback);
  LoadInterstitial();
}

void AppLovinMaxManager::OnInterstitialDisplayedEvent(const std::string&) {
  MaxState& s = MaxStatics();
  // An interstitial counts as watched as soon as it is displayed, not when it closes. A click or
  // dismissal after that finds the flag down and sends nothing.
  if (s._waitInterstitialImpression) {
    s._waitInterstitialImpression = false;
    MaxRaise(AdsEventType::watched, AdsType::interstitial, AdsPlacement::after_level, AdsStatus::watched);
  }
  if (s._waitForSendOnStartAdsInterstitialEvent) {
    s._waitForSendOnStartAdsInterstitialEvent = false;
    MaxRaise(AdsEventType::started, AdsType::interstitial, AdsPlacement::after_level, AdsStatus::start);
  }
  MaxFire(s.OnInterstitialShownCallback);
}

void AppLovinMaxManager::OnInterstitialClickedEvent(const std::string&) {
  MaxState& s = MaxStatics();
  if (s._waitInterstitialImpression) {
    s._waitInterstitialImpression = false;
    MaxRaise(AdsEventType::watched, AdsType::interstitial, AdsPlacement::after_level, AdsStatus::clicked);
  }
}

void AppLovinMaxManager::OnInterstitialDismissedEvent(const std::string&) {
  MaxState& s = MaxStatics();
  // Reached with the flag still set only if the ad closed with neither a display nor a click
  // reported; that is the case sent as canceled.
  if (s._waitInterstitialImpression) {
    s._waitInterstitialImpression = false;
    MaxRaise(AdsEventType::watched, AdsType::interstitial, AdsPlacement::after_level, AdsStatus::canceled);
  }
  // The used ad is replaced right away, so that the next one has time to load before it is asked
  // for.
  LoadInterstitial();
}

void AppLovinMaxManager::OnBannerAdLoadedEvent(const std::string&) {
  // No flag guards this event, so each banner load that the SDK reports sends one.
  MaxRaise(AdsEventType::watched, AdsType::banner, AdsPlacement::banner, AdsStatus::watched);
}

}  // namespace Vantor::AppSDK::Services::Ads
