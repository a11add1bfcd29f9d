/*
 * Delays the retry of a failed load: a public method books a call through Invoke, and once the
 * delay has run out the matching internal method asks AppLovinMaxManager to load again.
 */
#include "ads/AppLovinMaxAdsReloader.h"

#include "ads/AppLovinMaxManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"

namespace Vantor::AppSDK::Services::Ads {

void AppLovinMaxAdsReloader::Describe(engine::TypeBuilder<AppLovinMaxAdsReloader>& t) {
  t.Base<engine::Behaviour>();
  // Invoke finds its target by this text, so the names here must stay equal to the strings passed
  // to Invoke below.
  t.Method("TryReloadRewardedAds_InternalCall", &AppLovinMaxAdsReloader::TryReloadRewardedAds_InternalCall);
  t.Method("TryReloadInterstitialAds_InternalCall", &AppLovinMaxAdsReloader::TryReloadInterstitialAds_InternalCall);
}

void AppLovinMaxAdsReloader::Awake() { engine::DontDestroyOnLoad(gameObject()); }

void AppLovinMaxAdsReloader::TryReloadRewardedAds(float retryDelay) {
  Invoke("TryReloadRewardedAds_InternalCall", retryDelay);
}

void AppLovinMaxAdsReloader::TryReloadInterstitialAds(float retryDelay) {
  Invoke("TryReloadInterstitialAds_InternalCall", retryDelay);
}

void AppLovinMaxAdsReloader::TryReloadRewardedAds_InternalCall() { AppLovinMaxManager::LoadRewardedAd(); }
void AppLovinMaxAdsReloader::TryReloadInterstitialAds_InternalCall() { AppLovinMaxManager::LoadInterstitial(); }

}  // namespace Vantor::AppSDK::Services::Ads
