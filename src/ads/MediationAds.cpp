/*
 * Wires the mediation providers into the ads facade once per run. It fetches one simulated SDK per
 * provider, binds each to its manager, and registers the managers' adapters where the facade has
 * none yet. Then it hands the settings to the AppLovin MAX and ironSource managers and applies the
 * stored consent last.
 */
#include "ads/MediationAds.h"

#include "ads/AppLovinMaxManager.h"
#include "ads/IronSourceAdsManager.h"
#include "ads/MopubAdsManager.h"
#include "ads/SimulatedMediationSdk.h"
#include "ads/VantorAdsManager.h"
#include "ads/AdsProviderAdapter.h"
#include "engine/object/Runtime.h"
#include "services/VantorGDPR.h"
#include "engine/platform/Application.h"
#include "services/VantorSettings.h"

namespace Vantor::AppSDK::Services::Ads {

namespace {
struct Started {
  bool done = false;
};
}  // namespace

void StartMediationAds(const VantorSettings& settings) {
  engine::Runtime& rt = engine::Runtime::Current();
  // Held in the runtime's statics, so the once-only rule counts per run and not per process.
  Started& started = rt.Statics<Started>();
  if (started.done) return;
  // Set before the work below, so a nested call returns at once too.
  started.done = true;
  const bool editor = engine::Application::Current().IsEditor();

  auto applovin = SimulatedSdkFor(rt, "AppLovin MAX");
  auto ironSource = SimulatedSdkFor(rt, "ironSource");
  auto mopub = SimulatedSdkFor(rt, "MoPub");
  for (auto* sdk : {applovin.get(), ironSource.get(), mopub.get()}) sdk->SetWaitForClose(editor);

  AppLovinMaxManager::BindSdk(applovin);
  IronSourceAdsManager::BindSdk(ironSource);
  // MoPub is only bound and registered here. Its scene manager initializes the SDK in its own
  // Start, which gives up when no SDK is bound, so this function has to run before that.
  MopubAdsManager::BindSdk(mopub);
  // An adapter a tool installed first (the desktop's --ads) stays in charge.
  auto adopt = [](AdsProvider p, std::shared_ptr<AdsProviderAdapter> a) {
    // Only the registration is skipped for a provider that already has an adapter; its manager is
    // still bound and, further down, initialized.
    if (!VantorAdsManager::GetAdapter(p)) VantorAdsManager::SetAdapter(p, std::move(a));
  };
  adopt(AdsProvider::ApplovinMax, AppLovinMaxManager::MakeAdapter());
  adopt(AdsProvider::IronSource, IronSourceAdsManager::MakeAdapter());
  adopt(AdsProvider::MoPub, MopubAdsManager::MakeAdapter());

  ApplovinMaxSettings max;
  max.SDKKey = settings.ApplovinMaxSdkKey;
  max.IsDebug = settings.ApplovinMaxIsDebug;
  max.RewardedAdUnitID = settings.ApplovinMaxRewardedAdUnitId;
  max.InterstitialAdUnitID = settings.ApplovinMaxInterstitialAdUnitId;
  max.BannerAdUnitID = settings.ApplovinMaxBannerAdUnitId;
  AppLovinMaxManager::InitializeService(std::move(max));
  AppLovinMaxManager::PreloadAds();
  IronSourceAdsManager::InitializeService(settings.IronSourceAndroidAppId, settings.IronSourceIsDebug,
                                          settings.BannerRetryFrequency, settings.InterstitialRetryFrequency,
                                          settings.PreloaderSceneEnabled);
  VantorGDPR::ApplyStoredConsent();
}

}  // namespace Vantor::AppSDK::Services::Ads
