#include "ads/MediationAds.h"

#include "ads/AppLovinMaxManager.h"
#include "ads/IronSourceAdsManager.h"
#include "ads/MopubAdsManager.h"
#include "ads/SimulatedMediationSdk.h"
#include "ads/VantorAdsManager.h"
#include "engine/object/Runtime.h"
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
  Started& started = rt.Statics<Started>();
  if (started.done) return;
  started.done = true;
  const bool editor = engine::Application::Current().IsEditor();

  auto applovin = SimulatedSdkFor(rt, "AppLovin MAX");
  auto ironSource = SimulatedSdkFor(rt, "ironSource");
  auto mopub = SimulatedSdkFor(rt, "MoPub");
  for (auto* sdk : {applovin.get(), ironSource.get(), mopub.get()}) sdk->SetWaitForClose(editor);

  AppLovinMaxManager::BindSdk(applovin);
  IronSourceAdsManager::BindSdk(ironSource);
  MopubAdsManager::BindSdk(mopub);
  VantorAdsManager::SetAdapter(AdsProvider::ApplovinMax, AppLovinMaxManager::MakeAdapter());
  VantorAdsManager::SetAdapter(AdsProvider::IronSource, IronSourceAdsManager::MakeAdapter());
  VantorAdsManager::SetAdapter(AdsProvider::MoPub, MopubAdsManager::MakeAdapter());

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
}

}  // namespace Vantor::AppSDK::Services::Ads
