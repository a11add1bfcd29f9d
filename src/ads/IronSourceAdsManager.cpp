/*
 * Drives the IronSource side of the ads facade: it starts the SDK, loads and shows ads and turns
 * the SDK's notices into ad events and one-time callbacks. InitializeService registers the local
 * On... functions as handlers and begins the first loads. A show then records the request in
 * IronSourceState, and the handlers close that request, send its events and load the next ad.
 * Failed loads go to the reloader instead. A banner works by wish: StopStartBanner notes whether
 * one is wanted, and a banner that loads later is shown if the wish still stands.
 */
#include "ads/IronSourceAdsManager.h"

#include "ads/AdsProviderAdapter.h"
#include "ads/IronSourceAdsReloader.h"
#include "ads/SaveHelper.h"
#include "ads/SimulatedMediationSdk.h"
#include "ads/VantorAdsManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"

namespace Vantor::AppSDK::Services::Ads {

namespace {

struct IronSourceState {
  bool DebugEnabled = false;
  // Set when a banner has loaded and lowered when a load fails; it decides whether a wish for a
  // banner can be met at once or needs a load first.
  bool BannerReady = false;
  bool Initialized = false;
  float BannerRetryFrequency = 0;
  float InterstitialRetryFrequency = 0;
  bool WaitingForRewardedShown = false;
  engine::Event<> OnRewardedShownCallback;
  engine::Event<> OnInterstitialShownCallback;
  bool InterstitialPluginFailed = false;
  bool RewardedPluginFailed = false;
  bool BannerPluginFailed = false;
  engine::Ref<IronSourceAdsReloader> _adsReloader;
  std::shared_ptr<SimulatedMediationSdk> sdk;
  bool consent = false;
  // Remembers the last start or stop, so a banner that finishes loading after a stop stays hidden.
  bool bannerWanted = false;
  AdsPlacement rewardedPlacement = AdsPlacement::none;
  // Separates a close after the reward from a close without it, and blocks a second payout for one
  // request.
  bool rewardEarned = false;
  // Set by a show and cleared by the first display or failure notice, which makes later notices
  // for the same interstitial harmless.
  bool waitInterstitialShown = false;
};

IronSourceState& IronSourceStatics() { return engine::Runtime::Current().Statics<IronSourceState>(); }

void IronSourceRaise(AdsEventType e, AdsType t, AdsPlacement p, AdsStatus s) { VantorAdsManager::InvokeAdsEvent(e, t, p, s); }

// Returns the reloader and makes one if needed: first the kept one, then one found in the scene,
// then a new object. The class method of the same name only looks at the kept one and can return
// null.
IronSourceAdsReloader& Reloader() {
  IronSourceState& s = IronSourceStatics();
  if (!s._adsReloader) {
    if (auto* found = engine::FindObjectOfType<IronSourceAdsReloader>()) {
      s._adsReloader = engine::Ref<IronSourceAdsReloader>(found);
    } else {
      auto* go = engine::Runtime::Current().CreateGameObject(IronSourceAdsManager::ADSRELOADER_OBJECT_NAME);
      s._adsReloader = engine::Ref<IronSourceAdsReloader>(go->AddComponent<IronSourceAdsReloader>());
    }
  }
  return *s._adsReloader;
}

class IronSourceAdapter final : public AdsProviderAdapter {
 public:
  void ShowRewarded(std::function<void()> shown, AdsPlacement placement, std::function<void()>) override {
    IronSourceAdsManager::ShowRewarded(std::move(shown), placement);
  }
  void ShowInterstitial(std::function<void()> shown) override { IronSourceAdsManager::ShowInterstitial(std::move(shown)); }
  // The argument means stop, so false starts the banner and true hides it.
  void ShowBanner() override { IronSourceAdsManager::StopStartBanner(false); }
  void HideBanner() override { IronSourceAdsManager::StopStartBanner(true); }
  bool RewardedReady() const override { return IronSourceAdsManager::RewardedReady(); }
  bool InterstitialReady() const override { return IronSourceAdsManager::InterstitialReady(); }
  void ApplicationOnPaused(bool paused) override { IronSourceAdsManager::ApplicationOnPaused(paused); }
};

void OnLoaded(SimAdFormat f) {
  IronSourceState& s = IronSourceStatics();
  // Rewarded ads and interstitials need no note here, because whether they are ready is asked of
  // the SDK itself.
  if (f != SimAdFormat::Banner) return;
  s.BannerReady = true;
  if (s.bannerWanted && s.sdk) s.sdk->ShowBanner();
}

void OnLoadFailed(SimAdFormat f) {
  switch (f) {
    // With BannerReady lowered, the next start asks for a load instead of showing a banner that is
    // not there.
    case SimAdFormat::Banner: IronSourceStatics().BannerReady = false; Reloader().BannerRetry(); break;
    case SimAdFormat::Interstitial: Reloader().InterstitialRetry(); break;
    case SimAdFormat::Rewarded: Reloader().RewardedRetry(); break;
  }
}

void OnDisplayed(SimAdFormat f) {
  IronSourceState& s = IronSourceStatics();
  if (f == SimAdFormat::Rewarded) {
    IronSourceRaise(AdsEventType::started, AdsType::rewarded, s.rewardedPlacement, AdsStatus::start);
  } else if (f == SimAdFormat::Interstitial && s.waitInterstitialShown) {
    // Cleared before the events and the callback run, so a display notice repeated in the meantime
    // does nothing.
    s.waitInterstitialShown = false;
    IronSourceRaise(AdsEventType::started, AdsType::interstitial, AdsPlacement::after_level, AdsStatus::start);
    IronSourceRaise(AdsEventType::watched, AdsType::interstitial, AdsPlacement::after_level, AdsStatus::watched);
    s.OnInterstitialShownCallback.Invoke();
    s.OnInterstitialShownCallback.RemoveAllListeners();
  }
}

void OnDisplayFailed(SimAdFormat f) {
  IronSourceState& s = IronSourceStatics();
  if (f == SimAdFormat::Rewarded) {
    s.WaitingForRewardedShown = false;
    // The listeners are dropped without being called: no ad was shown, so no reward is due, and a
    // later ad must not pay for this request.
    s.OnRewardedShownCallback.RemoveAllListeners();
    IronSourceRaise(AdsEventType::started, AdsType::rewarded, s.rewardedPlacement, AdsStatus::fail);
    IronSourceAdsManager::LoadRewarded();
  } else if (f == SimAdFormat::Interstitial && s.waitInterstitialShown) {
    s.waitInterstitialShown = false;
    IronSourceRaise(AdsEventType::started, AdsType::interstitial, AdsPlacement::after_level, AdsStatus::fail);
    // The callback runs after a failure too, so it tells the caller that the request is over, not
    // that the player saw an ad.
    s.OnInterstitialShownCallback.Invoke();
    s.OnInterstitialShownCallback.RemoveAllListeners();
    IronSourceAdsManager::LoadInterstitial();
  }
}

void OnReward() {
  IronSourceState& s = IronSourceStatics();
  // Drops a reward that comes with no request open, and a second one for the same request.
  if (!s.WaitingForRewardedShown || s.rewardEarned) return;
  s.rewardEarned = true;
  IronSourceRaise(AdsEventType::watched, AdsType::rewarded, s.rewardedPlacement, AdsStatus::watched);
  // The request stays open until the ad closes, so a ShowRewarded from inside this callback is
  // refused and its listener is not lost to the clearing on the next line.
  s.OnRewardedShownCallback.Invoke();
  s.OnRewardedShownCallback.RemoveAllListeners();
}

void OnClosed(SimAdFormat f) {
  IronSourceState& s = IronSourceStatics();
  if (f == SimAdFormat::Rewarded) {
    // The two flags give three cases: open without reward is canceled, open with reward was
    // already reported as watched, and with no open request nothing is sent.
    if (s.WaitingForRewardedShown && !s.rewardEarned)
      IronSourceRaise(AdsEventType::watched, AdsType::rewarded, s.rewardedPlacement, AdsStatus::canceled);
    s.WaitingForRewardedShown = false;
    // Removes a reward listener that was not called, so that the next ad cannot pay it.
    s.OnRewardedShownCallback.RemoveAllListeners();
    IronSourceAdsManager::LoadRewarded();
  } else if (f == SimAdFormat::Interstitial) {
    IronSourceAdsManager::LoadInterstitial();
  }
}

}  // namespace

bool IronSourceAdsManager::DebugEnabled() { return IronSourceStatics().DebugEnabled; }
bool IronSourceAdsManager::BannerReady() { return IronSourceStatics().BannerReady; }
void IronSourceAdsManager::SetBannerReady(bool ready) { IronSourceStatics().BannerReady = ready; }
bool IronSourceAdsManager::Initialized() { return IronSourceStatics().Initialized; }
void IronSourceAdsManager::SetInitialized(bool initialized) { IronSourceStatics().Initialized = initialized; }
float IronSourceAdsManager::BannerRetryFrequency() { return IronSourceStatics().BannerRetryFrequency; }
void IronSourceAdsManager::SetBannerRetryFrequency(float seconds) { IronSourceStatics().BannerRetryFrequency = seconds; }
float IronSourceAdsManager::InterstitialRetryFrequency() { return IronSourceStatics().InterstitialRetryFrequency; }
void IronSourceAdsManager::SetInterstitialRetryFrequency(float seconds) { IronSourceStatics().InterstitialRetryFrequency = seconds; }
bool IronSourceAdsManager::WaitingForRewardedShown() { return IronSourceStatics().WaitingForRewardedShown; }
engine::Event<>& IronSourceAdsManager::OnRewardedShownCallback() { return IronSourceStatics().OnRewardedShownCallback; }
engine::Event<>& IronSourceAdsManager::OnInterstitialShownCallback() { return IronSourceStatics().OnInterstitialShownCallback; }
bool IronSourceAdsManager::InterstitialPluginFailed() { return IronSourceStatics().InterstitialPluginFailed; }
bool IronSourceAdsManager::RewardedPluginFailed() { return IronSourceStatics().RewardedPluginFailed; }
bool IronSourceAdsManager::BannerPluginFailed() { return IronSourceStatics().BannerPluginFailed; }
// Replaces all three flags at once; to change one, pass the present values of the other two.
void IronSourceAdsManager::SetPluginFailed(bool interstitial, bool rewarded, bool banner) {
  IronSourceState& s = IronSourceStatics();
  s.InterstitialPluginFailed = interstitial;
  s.RewardedPluginFailed = rewarded;
  s.BannerPluginFailed = banner;
}

void IronSourceAdsManager::BindSdk(std::shared_ptr<SimulatedMediationSdk> sdk) { IronSourceStatics().sdk = std::move(sdk); }
SimulatedMediationSdk* IronSourceAdsManager::Sdk() { return IronSourceStatics().sdk.get(); }
IronSourceAdsReloader* IronSourceAdsManager::Reloader() { return IronSourceStatics()._adsReloader.Get(); }
std::shared_ptr<AdsProviderAdapter> IronSourceAdsManager::MakeAdapter() { return std::make_shared<IronSourceAdapter>(); }

void IronSourceAdsManager::InitializeService(const std::string& appKey, bool isDebug, float bannerRetryFrequency,
                                             float interstitialRetryFrequency, bool) {
  IronSourceState& s = IronSourceStatics();
  s.DebugEnabled = isDebug;
  s.BannerRetryFrequency = bannerRetryFrequency;
  s.InterstitialRetryFrequency = interstitialRetryFrequency;
  ::Vantor::AppSDK::Services::Ads::Reloader();
  // With no SDK bound the settings and the reloader are ready, but Initialized stays as it was and
  // nothing loads. Binding an SDK later does not start it; this method has to be called again.
  if (!s.sdk) return;
  SimSdkHandlers h;
  h.loaded = [](SimAdFormat f, const std::string&) { OnLoaded(f); };
  h.loadFailed = [](SimAdFormat f, const std::string&, int) { OnLoadFailed(f); };
  h.displayed = [](SimAdFormat f, const std::string&) { OnDisplayed(f); };
  h.displayFailed = [](SimAdFormat f, const std::string&, int) { OnDisplayFailed(f); };
  h.rewardEarned = [](const std::string&) { OnReward(); };
  h.closed = [](SimAdFormat f, const std::string&) { OnClosed(f); };
  // The handlers go in before the first loads below, so no result of those loads can be missed.
  s.sdk->Initialize(appKey, std::move(h));
  s.Initialized = true;
  LoadRewarded();
  LoadInterstitial();
  LoadBanner();
}

void IronSourceAdsManager::SetConsent(bool status) { IronSourceStatics().consent = status; }
bool IronSourceAdsManager::Consent() { return IronSourceStatics().consent; }

void IronSourceAdsManager::StopStartBanner(bool stop) {
  IronSourceState& s = IronSourceStatics();
  // Noted even when no SDK is bound. With one, a start has two ways: a ready banner is shown now,
  // otherwise a load is asked for and OnLoaded shows the banner when it arrives.
  s.bannerWanted = !stop;
  if (!s.sdk) return;
  if (stop) s.sdk->HideBanner();
  else if (s.BannerReady) s.sdk->ShowBanner();
  else LoadBanner();
}

void IronSourceAdsManager::ShowInterstitial(std::function<void()> OnInterstitialShown) {
  IronSourceState& s = IronSourceStatics();
  if (!s.sdk) return;
  // A second call is not refused, unlike with rewarded ads; it replaces the callback of the first.
  s.OnInterstitialShownCallback.RemoveAllListeners();
  if (OnInterstitialShown) s.OnInterstitialShownCallback.AddListener(std::move(OnInterstitialShown));
  s.waitInterstitialShown = true;
  s.sdk->Show(SimAdFormat::Interstitial);
}

void IronSourceAdsManager::ShowRewarded(std::function<void()> OnRewardedShown, AdsPlacement placement) {
  IronSourceState& s = IronSourceStatics();
  // A refused request returns silently: its callback is neither kept nor called, and the open
  // request is left as it is.
  if (!s.sdk || s.WaitingForRewardedShown) return;
  s.WaitingForRewardedShown = true;
  // Must be reset for each request; left true from the last ad, it would make OnReward ignore this
  // one's reward.
  s.rewardEarned = false;
  s.rewardedPlacement = placement;
  s.OnRewardedShownCallback.RemoveAllListeners();
  if (OnRewardedShown) s.OnRewardedShownCallback.AddListener(std::move(OnRewardedShown));
  s.sdk->Show(SimAdFormat::Rewarded);
}

void IronSourceAdsManager::ApplicationOnPaused(bool onPaused) {
  if (auto* sdk = Sdk()) sdk->OnPause(onPaused);
}

bool IronSourceAdsManager::GetRewardedStatus() {
  auto* sdk = Sdk();
  // Without an SDK the answer is false, so callers need no test of their own.
  return sdk && sdk->IsReady(SimAdFormat::Rewarded);
}

bool IronSourceAdsManager::GetInterstitialStatus() {
  auto* sdk = Sdk();
  return sdk && sdk->IsReady(SimAdFormat::Interstitial);
}

void IronSourceAdsManager::LoadBanner() {
  // The purchase is looked up on each call, so buying no-ads during a run stops later loads. It
  // does not hide a banner that is already up.
  if (Casual::SDK::SaveHelper::isNoAdsPurchased()) return;
  if (auto* sdk = Sdk()) sdk->Load(SimAdFormat::Banner, "banner");
}

void IronSourceAdsManager::LoadInterstitial() {
  if (Casual::SDK::SaveHelper::isNoAdsPurchased()) return;
  if (auto* sdk = Sdk()) sdk->Load(SimAdFormat::Interstitial, "interstitial");
}

void IronSourceAdsManager::LoadRewarded() {
  // There is no purchase check here: rewarded ads go on loading for players who bought no-ads.
  if (auto* sdk = Sdk()) sdk->Load(SimAdFormat::Rewarded, "rewarded");
}

bool IronSourceAdsManager::NeedPreloadAds() { return !Casual::SDK::SaveHelper::isNoAdsPurchased(); }

}  // namespace Vantor::AppSDK::Services::Ads
