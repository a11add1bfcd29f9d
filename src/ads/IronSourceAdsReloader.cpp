/*
 * Repeats ad loads after a delay, with at most one retry pending per ad type. A retry call marks
 * its type as pending and starts a routine; the routine waits, clears the mark and asks
 * IronSourceAdsManager to load again. Intervals and plugin-failed flags are read from the manager,
 * so the pending marks are the only state kept here.
 */
#include "ads/IronSourceAdsReloader.h"

#include <algorithm>

#include "ads/IronSourceAdsManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"

namespace Vantor::AppSDK::Services::Ads {

namespace {
// The longer of the two waits: a configured 0 gives 5 s, a configured 30 stays 30 s.
float Interval(float configured) { return std::max(configured, IronSourceAdsManager::MIN_RETRY_SECONDS); }
}  // namespace

void IronSourceAdsReloader::Describe(engine::TypeBuilder<IronSourceAdsReloader>& t) {
  t.Base<engine::Behaviour>();
  t.Method("BannerRetry", &IronSourceAdsReloader::BannerRetry);
  t.Method("InterstitialRetry", &IronSourceAdsReloader::InterstitialRetry);
}

void IronSourceAdsReloader::Awake() { engine::DontDestroyOnLoad(gameObject()); }

void IronSourceAdsReloader::OnApplicationPause(bool paused) {
  // Pause changes that arrive while the manager is not initialized are dropped, not kept for
  // later.
  if (IronSourceAdsManager::Initialized()) IronSourceAdsManager::ApplicationOnPaused(paused);
}

void IronSourceAdsReloader::BannerRetry() {
  if (_bannerPending) return;  // the pending retry will load; a second would only double it
  _bannerPending = true;
  StartRoutine(BannerRetryRoutine());
}

void IronSourceAdsReloader::InterstitialRetry() {
  if (_interstitialPending) return;
  _interstitialPending = true;
  StartRoutine(InterstitialRetryRoutine());
}

void IronSourceAdsReloader::RewardedRetry() {
  if (_rewardedPending) return;
  _rewardedPending = true;
  StartRoutine(RewardedRetryRoutine());
}

engine::Routine IronSourceAdsReloader::RewardedRetryRoutine() {
  co_await engine::WaitForSeconds(Interval(IronSourceAdsManager::InterstitialRetryFrequency()));
  // Cleared before the load, so that a load failing at once can schedule the next retry instead of
  // being taken for a duplicate.
  _rewardedPending = false;
  if (!IronSourceAdsManager::RewardedPluginFailed()) IronSourceAdsManager::LoadRewarded();
}

engine::Routine IronSourceAdsReloader::BannerRetryRoutine() {
  co_await engine::WaitForSeconds(Interval(IronSourceAdsManager::BannerRetryFrequency()));
  _bannerPending = false;
  // Checked after the wait, so a plugin failure flagged in the meantime still ends the chain of
  // retries.
  if (!IronSourceAdsManager::BannerPluginFailed()) IronSourceAdsManager::LoadBanner();
}

engine::Routine IronSourceAdsReloader::InterstitialRetryRoutine() {
  co_await engine::WaitForSeconds(Interval(IronSourceAdsManager::InterstitialRetryFrequency()));
  _interstitialPending = false;
  if (!IronSourceAdsManager::InterstitialPluginFailed()) IronSourceAdsManager::LoadInterstitial();
}

}  // namespace Vantor::AppSDK::Services::Ads
