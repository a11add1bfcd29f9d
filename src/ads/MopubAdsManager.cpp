/*
 * Serves the facade's MoPub calls through a scene singleton and a simulated SDK that outlives it.
 * Requests go from the adapter to the manager or to MoPubService, and on to the SDK; the SDK's
 * notifications come back through the handlers set in Start and end in Handle. Handle keeps the
 * ready flags, arms the retry timers that Update counts down, raises the facade's events and calls
 * the caller back. The SDK has to be bound before Start runs.
 */
#include "ads/MopubAdsManager.h"

#include "ads/AdsProviderAdapter.h"
#include "ads/SaveHelper.h"
#include "ads/SimulatedMediationSdk.h"
#include "ads/VantorAdsManager.h"
#include "core/SdkLogger.h"
#include "engine/loop/Time.h"

namespace Vantor::AppSDK::Services::Ads {

namespace {

// What must survive a change of scene: the managers come and go, while the SDK, the consent and
// the warned mark stay for the run.
struct MopubState {
  std::shared_ptr<SimulatedMediationSdk> sdk;
  bool consent = false;
  bool warnedMissing = false;
};

MopubState& MopubStatics() { return engine::Runtime::Current().Statics<MopubState>(); }

void MopubRaise(AdsEventType e, AdsType t, AdsPlacement p, AdsStatus s) { VantorAdsManager::InvokeAdsEvent(e, t, p, s); }

// Passed to Handle as a plain int, because the header declares its parameters without this enum or
// the SDK's format type.
enum What { Loaded, LoadFailed, Displayed, DisplayFailed, Reward, Closed };

// The singleton the facade's MoPub calls need; a missing one is a scene mistake,
// said once, and the call answers as "no ad".
MopubAdsManager* Manager() {
  if (MopubAdsManager* m = MopubAdsManager::Instance()) return m;
  MopubState& s = MopubStatics();
  if (!s.warnedMissing) {
    s.warnedMissing = true;
    Core::SdkLogger::Warning("MoPub is the ads provider but the scene has no MopubAdsManager; no ads are shown");
  }
  return nullptr;
}

class MopubAdapter final : public AdsProviderAdapter {
 public:
  void ShowRewarded(std::function<void()> shown, AdsPlacement placement, std::function<void()>) override {
    if (MopubAdsManager* m = Manager()) m->ShowRewarded(std::move(shown), placement);
  }
  void ShowInterstitial(std::function<void()> shown) override {
    if (MopubAdsManager* m = Manager()) m->ShowInterstitial(std::move(shown));
  }
  void ShowBanner() override { MoPubService::ShowBanner(); }
  void HideBanner() override { MoPubService::HideBanner(); }
  bool RewardedReady() const override {
    MopubAdsManager* m = Manager();
    // Without a manager the answer is false, so a missing singleton looks like an ad that has not
    // loaded.
    return m && m->RewardedReady;
  }
  bool InterstitialReady() const override {
    MopubAdsManager* m = Manager();
    return m && m->InterstitialReady;
  }
};

}  // namespace

// Registers the settings and the two callback events. The timers, the ready flags and the
// plugin-failed flags are run-time state and are left out.
void MopubAdsManager::Describe(engine::TypeBuilder<MopubAdsManager>& t) {
  t.Base<Core::GenericMBSingletone<MopubAdsManager>>();
  t.Field("DebugEnabled", &MopubAdsManager::DebugEnabled);
  t.Field("ShowBanner", &MopubAdsManager::ShowBanner);
  t.Field("InterstitialAdUnitsAndroid", &MopubAdsManager::InterstitialAdUnitsAndroid);
  t.Field("RewardedAdUnitsAndroid", &MopubAdsManager::RewardedAdUnitsAndroid);
  t.Field("BannerAdUnitAndroid", &MopubAdsManager::BannerAdUnitAndroid);
  t.Field("InterstitialAdUnitsIos", &MopubAdsManager::InterstitialAdUnitsIos);
  t.Field("RewardedAdUnitsIos", &MopubAdsManager::RewardedAdUnitsIos);
  t.Field("BannerAdUnitIos", &MopubAdsManager::BannerAdUnitIos);
  t.Field("InterstitialRetryFrequency", &MopubAdsManager::InterstitialRetryFrequency);
  t.Field("RewardedRetryFrequency", &MopubAdsManager::RewardedRetryFrequency);
  t.Field("BannerRetryFrequency", &MopubAdsManager::BannerRetryFrequency);
  t.Field("OnRewardedShownCallback", &MopubAdsManager::OnRewardedShownCallback);
  t.Field("OnInterstitialShownCallback", &MopubAdsManager::OnInterstitialShownCallback);
}

void MopubAdsManager::BindSdk(std::shared_ptr<SimulatedMediationSdk> sdk) { MopubStatics().sdk = std::move(sdk); }
SimulatedMediationSdk* MopubAdsManager::Sdk() { return MopubStatics().sdk.get(); }
std::shared_ptr<AdsProviderAdapter> MopubAdsManager::MakeAdapter() { return std::make_shared<MopubAdapter>(); }

bool MopubAdsManager::NeedPreloadAds() const { return !Casual::SDK::SaveHelper::isNoAdsPurchased(); }

void MopubAdsManager::Start() {
  SimulatedMediationSdk* sdk = Sdk();
  if (!sdk) return;
  // The handlers reach the singleton of the moment: a replaced scene's manager is gone.
  auto to = [](int what, SimAdFormat f) {
    if (MopubAdsManager* m = MopubAdsManager::Instance()) m->Handle(what, static_cast<int>(f));
  };
  SimSdkHandlers h;
  h.loaded = [to](SimAdFormat f, const std::string&) { to(Loaded, f); };
  h.loadFailed = [to](SimAdFormat f, const std::string&, int) { to(LoadFailed, f); };
  h.displayed = [to](SimAdFormat f, const std::string&) { to(Displayed, f); };
  h.displayFailed = [to](SimAdFormat f, const std::string&, int) { to(DisplayFailed, f); };
  h.rewardEarned = [to](const std::string&) { to(Reward, SimAdFormat::Rewarded); };
  h.closed = [to](SimAdFormat f, const std::string&) { to(Closed, f); };
  // Only the first manager of a run installs its handlers; those built by a later one are
  // discarded. That works because the handlers capture no manager and look up the instance on each
  // notification.
  if (!sdk->IsInitialized()) sdk->Initialize("", std::move(h));
  if (!NeedPreloadAds()) {
    Load(static_cast<int>(SimAdFormat::Rewarded));  // rewarded videos stay after the no-ads purchase
    return;
  }
  Load(static_cast<int>(SimAdFormat::Rewarded));
  Load(static_cast<int>(SimAdFormat::Interstitial));
  if (ShowBanner) Load(static_cast<int>(SimAdFormat::Banner));
}

// Requests one ad of the given format. After the no-ads purchase, interstitial and banner requests
// end here, which also covers retries and reloads armed before the purchase. Only the first id of
// a list is used: with units "a" and "b" the request is for "a", and an empty list gives an empty
// id.
void MopubAdsManager::Load(int format) {
  SimulatedMediationSdk* sdk = Sdk();
  if (!sdk) return;
  const auto f = static_cast<SimAdFormat>(format);
  if (f != SimAdFormat::Rewarded && !NeedPreloadAds()) return;
  const std::vector<std::string>& units = f == SimAdFormat::Rewarded ? RewardedAdUnitsAndroid : InterstitialAdUnitsAndroid;
  const std::string unit = f == SimAdFormat::Banner ? BannerAdUnitAndroid : units.empty() ? std::string() : units.front();
  sdk->Load(f, unit);
}

// Counts each armed timer down and loads when it runs out. With a timer of 5 and frames of 0.5 s,
// the tenth frame reaches 0 and loads once; after that the timer rests at 0 until a failed load
// arms it again.
void MopubAdsManager::Update() {
  const float dt = engine::Time::deltaTime();
  auto tick = [&](float& timer, bool failed, SimAdFormat f) {
    if (timer <= 0) return;
    timer -= dt;
    if (timer <= 0) {
      // Reset before Load, so that a failure reported during the call can arm the timer and keep
      // its new value.
      timer = 0;
      if (!failed) Load(static_cast<int>(f));
    }
  };
  tick(RewardedRetryTimer, RewardedPluginFailed, SimAdFormat::Rewarded);
  tick(InterstitialRetryTimer, InterstitialPluginFailed, SimAdFormat::Interstitial);
  tick(BannerRetryTimer, BannerPluginFailed, SimAdFormat::Banner);
}

// Moves the state on for one SDK notification. A rewarded show that goes Displayed, Reward, Closed
// raises (started, start) and (watched, watched); without Reward, Closed raises (watched,
// canceled) instead. A closed ad or a failed display requests the next ad of the same format at
// once, whereas a failed load waits for its timer.
void MopubAdsManager::Handle(int what, int format) {
  const auto f = static_cast<SimAdFormat>(format);
  const bool rewarded = f == SimAdFormat::Rewarded;
  switch (what) {
    case Loaded:
      // The ready flag stays set until the ad is displayed or fails to display.
      if (rewarded) RewardedReady = true;
      else if (f == SimAdFormat::Interstitial) InterstitialReady = true;
      else if (ShowBanner && Sdk()) Sdk()->ShowBanner();
      break;
    case LoadFailed:
      // A frequency of 0 would reload every frame while loads keep failing.
      if (rewarded) RewardedRetryTimer = std::max(RewardedRetryFrequency, 1.f);
      else if (f == SimAdFormat::Interstitial) InterstitialRetryTimer = std::max(InterstitialRetryFrequency, 1.f);
      else BannerRetryTimer = std::max(BannerRetryFrequency, 1.f);
      break;
    case Displayed:
      if (rewarded) {
        RewardedReady = false;
        MopubRaise(AdsEventType::started, AdsType::rewarded, _rewardedPlacement, AdsStatus::start);
      } else if (_waitInterstitial) {
        // Cleared first, so a repeated notification for the same show raises no second pair of
        // events and no second callback.
        _waitInterstitial = false;
        InterstitialReady = false;
        MopubRaise(AdsEventType::started, AdsType::interstitial, AdsPlacement::after_level, AdsStatus::start);
        MopubRaise(AdsEventType::watched, AdsType::interstitial, AdsPlacement::after_level, AdsStatus::watched);
        OnInterstitialShownCallback.Invoke();
        OnInterstitialShownCallback.RemoveAllListeners();
      }
      break;
    case DisplayFailed:
      if (rewarded) {
        RewardedReady = false;
        WaitingForRewardedShown = false;
        // The reward callback is dropped without being called, since nothing was watched.
        OnRewardedShownCallback.RemoveAllListeners();
        MopubRaise(AdsEventType::started, AdsType::rewarded, _rewardedPlacement, AdsStatus::fail);
      } else {
        InterstitialReady = false;
        _waitInterstitial = false;
        // Called even though no ad appeared, so a caller that waits for the interstitial before
        // going on is not left hanging.
        OnInterstitialShownCallback.Invoke();
        OnInterstitialShownCallback.RemoveAllListeners();
      }
      Load(format);
      break;
    case Reward:
      // Accepts one reward per show, and only before Closed, which ends the waiting. A duplicate
      // or late reward is ignored.
      if (!WaitingForRewardedShown || _rewardEarned) break;
      _rewardEarned = true;
      MopubRaise(AdsEventType::watched, AdsType::rewarded, _rewardedPlacement, AdsStatus::watched);
      // WaitingForRewardedShown is still true here, so a ShowRewarded made from inside the
      // callback is ignored; the next one can start after Closed.
      OnRewardedShownCallback.Invoke();
      OnRewardedShownCallback.RemoveAllListeners();
      break;
    case Closed:
      if (rewarded) {
        if (WaitingForRewardedShown && !_rewardEarned)
          MopubRaise(AdsEventType::watched, AdsType::rewarded, _rewardedPlacement, AdsStatus::canceled);
        WaitingForRewardedShown = false;
        OnRewardedShownCallback.RemoveAllListeners();
      }
      Load(format);
      break;
    default: break;
  }
}

void MopubAdsManager::ShowInterstitial(std::function<void()> OnInterstitialShown) {
  SimulatedMediationSdk* sdk = Sdk();
  if (!sdk) return;
  // Drops the callback of an earlier request that was never displayed, so it cannot fire for this
  // one.
  OnInterstitialShownCallback.RemoveAllListeners();
  if (OnInterstitialShown) OnInterstitialShownCallback.AddListener(std::move(OnInterstitialShown));
  // Set before Show, so that a notification arriving during the call already finds it.
  _waitInterstitial = true;
  sdk->Show(SimAdFormat::Interstitial);
}

void MopubAdsManager::ShowRewarded(std::function<void()> OnRewardedShown, AdsPlacement placement) {
  SimulatedMediationSdk* sdk = Sdk();
  // While a rewarded ad is under way a second request is dropped along with its callback, and the
  // first keeps its own callback and placement. Closed or DisplayFailed ends this state.
  if (!sdk || WaitingForRewardedShown) return;
  WaitingForRewardedShown = true;
  _rewardEarned = false;
  _rewardedPlacement = placement;
  OnRewardedShownCallback.RemoveAllListeners();
  if (OnRewardedShown) OnRewardedShownCallback.AddListener(std::move(OnRewardedShown));
  sdk->Show(SimAdFormat::Rewarded);
}

void MopubAdsManager::StopStartBanner(bool stop) {
  if (stop) MoPubService::HideBanner();
  else MoPubService::ShowBanner();
}

// Does nothing after the no-ads purchase, without a manager, or while the banner is already
// visible. ShowBanner is set before the load, so the Loaded notification shows the banner if it
// was not ready yet.
void MoPubService::ShowBanner() {
  SimulatedMediationSdk* sdk = MopubAdsManager::Sdk();
  if (!sdk || Casual::SDK::SaveHelper::isNoAdsPurchased()) return;
  if (MopubAdsManager* m = MopubAdsManager::Instance(); m && !sdk->BannerVisible()) {
    m->ShowBanner = true;
    sdk->Load(SimAdFormat::Banner, m->BannerAdUnitAndroid);
    sdk->ShowBanner();
  }
}

// The SDK is told even when no manager exists, so a banner left over from an earlier scene can
// still be hidden.
void MoPubService::HideBanner() {
  if (SimulatedMediationSdk* sdk = MopubAdsManager::Sdk()) sdk->HideBanner();
  if (MopubAdsManager* m = MopubAdsManager::Instance()) m->ShowBanner = false;
}

// Kept in the run's state, so consent can be set and read before a manager exists.
void MoPubService::SetConsent(bool consent) { MopubStatics().consent = consent; }
bool MoPubService::Consent() { return MopubStatics().consent; }

}  // namespace Vantor::AppSDK::Services::Ads
