/*
 * Routes the game's ad requests to the adapter registered for the current provider, and decides
 * when an interstitial may be asked for. A request looks up the provider through the game's
 * binding, finds its adapter and hands over; with no adapter it ends quietly. Interstitials first
 * pass an enable check, a time gate and a count, and the shown-callback given to the adapter feeds
 * the time gate for the next one. All of this shares one state object in the run's statics, so
 * BindGame and SetAdapter should come before InitializeAds, which sets the launch time and asks
 * for the banner.
 */
#include "ads/VantorAdsManager.h"

#include <map>
#include <stdexcept>

#include "ads/SaveHelper.h"
#include "core/SdkLogger.h"
#include "engine/loop/Time.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Application.h"
#include "services/VantorAnalytics.h"
#include "services/VantorSDKHelper.h"
#include "ads/IronSourceAdsManager.h"

namespace Vantor::AppSDK::Services::Ads {

namespace {

// The delays are in seconds and hold until InterstitialSetup replaces them. Both times are
// readings of the unscaled clock.
struct AdsManagerState {
  AdsEvent OnAdsAvailable;
  AdsEvent OnAdsStarted;
  AdsEvent OnAdsWatch;
  int _delayAfterAppLaunch = 30;
  int _delayAfterLastInterstitialAds = 30;
  int _interstitialCounter = 0;
  float _launchTime = 0;
  float _lastInterstitialShowTime = 0;
  bool _firstInterstitialDisplayed = false;

  AdsGameBinding binding;
  bool warnedUnbound = false;
  // Owns a share of each adapter; the lookups hand out plain pointers, which should not be kept
  // across a SetAdapter for the same provider.
  std::map<AdsProvider, std::shared_ptr<AdsProviderAdapter>> adapters;
};

AdsManagerState& AdsManagerStatics() { return engine::Runtime::Current().Statics<AdsManagerState>(); }

// The facade is meant to be used once the game manager has bound its cohort; say so
// once if it is not, rather than every call.
void WarnUnbound(AdsManagerState& s) {
  if (s.warnedUnbound) return;
  s.warnedUnbound = true;
  Core::SdkLogger::Warning("VantorAdsManager used before the game bound its configuration; running as NoAds");
}

// The binding's answer, when it has one, replaces the saved purchase rather than adding to it.
bool NoAdsState() {
  AdsManagerState& s = AdsManagerStatics();
  if (s.binding.NoAds) return s.binding.NoAds();
  return Casual::SDK::SaveHelper::isNoAdsPurchased();
}

int InterstitialsFrequency() {
  AdsManagerState& s = AdsManagerStatics();
  if (s.binding.InterstitialsFrequencyInLevels) return s.binding.InterstitialsFrequencyInLevels();
  // Without a binding the third request to pass the gates is the first to go to an adapter: the
  // counts 1 and 2 are below 3.
  return 3;
}

// The adapter a request goes to: none for NoAds and Zolmar, or when none is registered.
AdsProviderAdapter* AdapterFor(AdsProvider provider) {
  if (provider == AdsProvider::NoAds || provider == AdsProvider::Zolmar) return nullptr;
  AdsManagerState& s = AdsManagerStatics();
  auto it = s.adapters.find(provider);
  return it == s.adapters.end() ? nullptr : it->second.get();
}


}  // namespace

AdsEvent& VantorAdsManager::OnAdsAvailable() { return AdsManagerStatics().OnAdsAvailable; }
AdsEvent& VantorAdsManager::OnAdsStarted() { return AdsManagerStatics().OnAdsStarted; }
AdsEvent& VantorAdsManager::OnAdsWatch() { return AdsManagerStatics().OnAdsWatch; }

// Replaces the whole binding. A function left empty falls back to its default: NoAds as provider,
// the saved purchase for no-ads, interstitials enabled, and a frequency of 3.
void VantorAdsManager::BindGame(AdsGameBinding binding) { AdsManagerStatics().binding = std::move(binding); }

void VantorAdsManager::SetAdapter(AdsProvider provider, std::shared_ptr<AdsProviderAdapter> adapter) {
  AdsManagerState& s = AdsManagerStatics();
  // A null adapter is erased rather than stored, so a lookup that finds an entry yields a usable
  // pointer.
  if (adapter) s.adapters[provider] = std::move(adapter);
  else s.adapters.erase(provider);
}

// Unlike AdapterFor, this does not filter NoAds or Zolmar; it returns whatever was registered
// under the key.
AdsProviderAdapter* VantorAdsManager::GetAdapter(AdsProvider provider) {
  AdsManagerState& s = AdsManagerStatics();
  auto it = s.adapters.find(provider);
  return it == s.adapters.end() ? nullptr : it->second.get();
}

AdsProvider VantorAdsManager::CurrentProvider() {
  AdsManagerState& s = AdsManagerStatics();
  if (!s.binding.GetCurrentAdsProvider) {
    WarnUnbound(s);
    return AdsProvider::NoAds;
  }
  AdsProvider p = s.binding.GetCurrentAdsProvider();
  auto n = static_cast<int32_t>(p);
  // The binding may have cast a plain number to the enum, so the range is checked before the value
  // is used; -1, for instance, becomes NoAds.
  return n >= 0 && n <= static_cast<int32_t>(AdsProvider::ApplovinMax) ? p : AdsProvider::NoAds;
}

// --- Start-up ------------------------------------------------------------------

void VantorAdsManager::InitializeAds(int delayAfterAppLaunch, int delayAfterLastAds,
                                     int maxGamesBetweenInterstitialAds) {
  // The launch clock starts first, since the launch delay is measured from it.
  GameStart();
  InterstitialSetup(delayAfterAppLaunch, delayAfterLastAds, maxGamesBetweenInterstitialAds);
  ShowBanner();
}

void VantorAdsManager::GameStart() {
  // Calling this again restarts the launch delay, which matters until the first interstitial has
  // been shown.
  AdsManagerStatics()._launchTime = engine::Time::unscaledTime();
  const AdsProvider provider = CurrentProvider();
  if (engine::Application::Current().IsEditor() && provider != AdsProvider::NoAds && provider != AdsProvider::Zolmar)
    CreateFakeEditorAds();
}

void VantorAdsManager::InterstitialSetup(int delayAfterAppLaunch, int delayAfterLastAds,
                                         int maxGamesBetweenInterstitialAds) {
  AdsManagerState& s = AdsManagerStatics();
  s._delayAfterAppLaunch = delayAfterAppLaunch;
  s._delayAfterLastInterstitialAds = delayAfterLastAds;
}

// --- Rewarded --------------------------------------------------------------------

void VantorAdsManager::ShowRewarded(std::function<void()> OnRewardedShown, AdsPlacement placement,
                                    std::function<void()> onRewardedDismissed) {
  // Raised before the adapter is looked up, so listeners hear of the request even when no adapter
  // can serve it. In that case neither callback runs. The provider is read again afterwards, so a
  // change made by a listener takes effect.
  InvokeAdsEvent(AdsEventType::availability, AdsType::rewarded, placement, RewardedAdsAvailability());
  if (AdsProviderAdapter* adapter = AdapterFor(CurrentProvider()))
    adapter->ShowRewarded(std::move(OnRewardedShown), placement, std::move(onRewardedDismissed));
}

bool VantorAdsManager::RewardedAdsIsAvailable() {
  AdsProviderAdapter* adapter = AdapterFor(CurrentProvider());
  return adapter && adapter->RewardedReady();
}

AdsStatus VantorAdsManager::RewardedAdsAvailability() {
  return RewardedAdsIsAvailable() ? AdsStatus::success : AdsStatus::not_available;
}

void VantorAdsManager::RewardedAdsWasShown(AdsPlacement placement) {
  VantorAnalytics::AdShow(AdsType::rewarded, placement, "undefined");
}

void VantorAdsManager::SaveInterstitialTimeAfterRewarded() {
  // Leaves _firstInterstitialDisplayed alone, so a rewarded video seen before the first
  // interstitial does not end the launch delay.
  AdsManagerStatics()._lastInterstitialShowTime = engine::Time::unscaledTime();
}

// --- Interstitial ----------------------------------------------------------------

void VantorAdsManager::ShowInterstitial() {
  AdsProvider provider = CurrentProvider();
  if (provider == AdsProvider::Zolmar) return;
  if (!InterstitialAdsIsEnabled()) return;
  // Requests stopped here or by the enable check are not counted; the counter moves on only for
  // those that pass both.
  if (!CheckTimeForShowInterstitialAds()) return;
  AdsManagerState& s = AdsManagerStatics();
  // Never reset: once the count has reached the frequency, the time gate alone spaces them.
  ++s._interstitialCounter;
  if (s._interstitialCounter < InterstitialsFrequency()) return;
  // Asking does not restart the clock; the shown-callback does. If the adapter never runs it, the
  // next call passes the same gates and asks again.
  if (AdsProviderAdapter* adapter = AdapterFor(provider)) adapter->ShowInterstitial(&OnShowInterstitialAdsSuccess);
}

bool VantorAdsManager::InterstitialAdsIsEnabled() {
  if (NoAdsState()) return false;
  AdsManagerState& s = AdsManagerStatics();
  return s.binding.InterstitialsEnabled ? s.binding.InterstitialsEnabled() : true;
}

bool VantorAdsManager::CheckTimeForShowInterstitialAds() {
  AdsManagerState& s = AdsManagerStatics();
  const float now = engine::Time::unscaledTime();
  // With a launch at 5 s and a delay of 30, a request at 35 s is refused because 30 is not more
  // than 30, while one at 35.5 s passes.
  if (!s._firstInterstitialDisplayed) return now - s._launchTime > static_cast<float>(s._delayAfterAppLaunch);
  // Here the limit itself passes: after a show at 100 s with a delay of 30, a request at 130 s
  // goes through.
  return now - s._lastInterstitialShowTime >= static_cast<float>(s._delayAfterLastInterstitialAds);
}

// Tells whether the adapter has an ad ready; the enable check and the pacing play no part, so
// success does not mean ShowInterstitial would show one.
AdsStatus VantorAdsManager::InterstitialAdsPluginAvailability() {
  AdsProviderAdapter* adapter = AdapterFor(CurrentProvider());
  return adapter && adapter->InterstitialReady() ? AdsStatus::success : AdsStatus::not_available;
}

// The callback carries no arguments, so the placement reported to analytics is fixed here.
void VantorAdsManager::OnShowInterstitialAdsSuccess() { InterstitialAdsWasShown(AdsPlacement::after_level); }

void VantorAdsManager::InterstitialAdsWasShown(AdsPlacement placement) {
  AdsManagerState& s = AdsManagerStatics();
  // Switches the time gate from the launch delay to the between delay, measured from the time
  // stored next.
  s._firstInterstitialDisplayed = true;
  s._lastInterstitialShowTime = engine::Time::unscaledTime();
  VantorAnalytics::AdShow(AdsType::interstitial, placement, "undefined");
}

// --- Banner ----------------------------------------------------------------------

void VantorAdsManager::ShowBanner(std::function<void()> callback) {
  // Returns before the provider is read, so a buyer's callback is not run either.
  if (Casual::SDK::SaveHelper::isNoAdsPurchased()) return;
  AdsProvider provider = CurrentProvider();
  // The callback is run in this case alone; the adapter's ShowBanner is not given it.
  if (provider == AdsProvider::NoAds) {
    if (callback) callback();
    return;
  }
  if (AdsProviderAdapter* adapter = AdapterFor(provider)) adapter->ShowBanner();
}

void VantorAdsManager::HideBanner() {
  if (AdsProviderAdapter* adapter = AdapterFor(CurrentProvider())) adapter->HideBanner();
}

// --- Events and platform -----------------------------------------------------------

void VantorAdsManager::SendAdsEvent(AdsEventType eventType, AdsType adsType, AdsPlacement placement,
                                    AdsStatus status) {
  InvokeAdsEvent(eventType, adsType, placement, status);
}

void VantorAdsManager::InvokeAdsEvent(AdsEventType adsEventType, AdsType adsType, AdsPlacement placement,
                                      AdsStatus adsStatus) {
  AdsManagerState& s = AdsManagerStatics();
  AdsEvent* event = nullptr;
  switch (adsEventType) {
    case AdsEventType::availability: event = &s.OnAdsAvailable; break;
    case AdsEventType::started: event = &s.OnAdsStarted; break;
    case AdsEventType::watched: event = &s.OnAdsWatch; break;
  }
  // Still null when the value matches none of the cases, as a number cast to the enum can.
  if (!event) return;
  AdsEventParams params;
  params.AdType = adsType;
  params.Placement = placement;
  params.Result = adsStatus;
  // Asked again for every event raised, so listeners get the connection status of that moment.
  params.Connection = Casual::SDK::VantorSDKHelper::GetInternetConnectionStatus();
  const std::string message = "Critical error invoke " + ToString(adsEventType);
  // A throwing listener ends this invocation (the rest are not called); play goes on.
  try {
    event->Invoke(params);
  } catch (const std::exception& e) {
    Core::SdkLogger::Exception(message, e);
  } catch (...) {
    // The logger is handed an exception object, so a thrown value of another type is wrapped in
    // one.
    Core::SdkLogger::Exception(message, std::runtime_error("a listener threw a value that is not an exception"));
  }
}

void VantorAdsManager::HandleApplicationPause(bool pauseStatus) {
  // The adapter is passed pause changes only once the ironSource manager reports that it is
  // initialized.
  if (!IronSourceAdsManager::Initialized()) return;
  if (AdsProviderAdapter* adapter = GetAdapter(AdsProvider::IronSource)) adapter->ApplicationOnPaused(pauseStatus);
}

// Cross-promotion belongs to the publisher kit, which the facade does not reach.
void VantorAdsManager::ShowCrossPromo() { CurrentProvider(); }
// Looks up the provider and drops the answer; what remains is the call into the binding, or the
// one-time warning when nothing is bound.
void VantorAdsManager::HideCrossPromo() { CurrentProvider(); }

// --- Read-outs -----------------------------------------------------------------------

int VantorAdsManager::InterstitialCounter() { return AdsManagerStatics()._interstitialCounter; }
bool VantorAdsManager::FirstInterstitialDisplayed() { return AdsManagerStatics()._firstInterstitialDisplayed; }
// Reads 0 until GameStart has run.
float VantorAdsManager::LaunchTime() { return AdsManagerStatics()._launchTime; }
// Also moved by SaveInterstitialTimeAfterRewarded, so a value here does not prove an interstitial
// was shown; FirstInterstitialDisplayed tells that.
float VantorAdsManager::LastInterstitialShowTime() { return AdsManagerStatics()._lastInterstitialShowTime; }

}  // namespace Vantor::AppSDK::Services::Ads
