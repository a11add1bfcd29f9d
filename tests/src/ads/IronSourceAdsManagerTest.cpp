/*
 * Tests the IronSource adapter over a simulated SDK: rewarded outcomes, retries after failed
 * loads, pausing, and the effect of the no-ads purchase. Starting the service requests ads at
 * once, so scripts, default outcomes and the purchase flag have to be set before the start.
 */
#include <gtest/gtest.h>

#include "ads/IronSourceAdsManager.h"
#include "ads/IronSourceAdsReloader.h"
#include "ads/SaveHelper.h"
#include "src/ads/AdsAdapterTestSupport.h"

namespace {

using namespace Vantor::AppSDK::Services::Ads;
using palvo_test::SeenAd;

// One run with the adapter started (retry intervals `retry`) after `script` set the SDK's ads.
struct IronSourceRun {
  // The script goes to the adapter run, which applies it while being built; the service starts
  // only in the body, so the first loads already follow it.
  explicit IronSourceRun(float retry = 0, const std::function<void(SimulatedMediationSdk&)>& script = {})
      : run("ironsource", AdsProvider::IronSource, "ironSource", script), sdk(run.sdk) {
    IronSourceAdsManager::InitializeService("app-key", false, retry, retry, true);
  }
  palvo_test::AdapterRun<IronSourceAdsManager> run;
  std::shared_ptr<SimulatedMediationSdk>& sdk;
};

TEST(IronSourceAdsManagerTest, EachRewardedOutcomeRaisesItsEventsAndRewardsOnlyWhenWatched) {
  for (const auto& c : palvo_test::AdsAdapterRun::RewardedOutcomes(AdsPlacement::mult_finish_reward)) {
    SCOPED_TRACE(c.name);
    IronSourceRun r(0, [&](SimulatedMediationSdk& sdk) { sdk.Script(SimAdFormat::Rewarded, c.script); });
    r.run.t.Seconds(1);
    // Only the "no fill" outcome leaves nothing to show. An ad whose show will fail still counts
    // as available until it is tried.
    EXPECT_EQ(VantorAdsManager::RewardedAdsIsAvailable(), c.script.load == SimLoad::Fill);
    r.run.ExpectRewardedOutcome(c, AdsPlacement::mult_finish_reward);
    EXPECT_FALSE(IronSourceAdsManager::WaitingForRewardedShown());
  }
}

TEST(IronSourceAdsManagerTest, ARetryIntervalOfZeroDoesNotStormTheSdk) {
  SimAdScript fails;
  fails.load = SimLoad::Error;
  fails.loadSeconds = 0;
  // Set as the default and not queued, so every interstitial load fails and the retries go on for
  // the whole test.
  IronSourceRun r(0, [&](SimulatedMediationSdk& sdk) { sdk.SetDefault(SimAdFormat::Interstitial, fails); });
  // Several failures reported at once leave one retry pending, not several.
  IronSourceAdsReloader* reloader = IronSourceAdsManager::Reloader();
  ASSERT_NE(reloader, nullptr);
  reloader->InterstitialRetry();
  reloader->InterstitialRetry();
  r.run.t.Seconds(30);
  const size_t loads = r.sdk->LoadRequests(SimAdFormat::Interstitial).size();
  // One load at the start, one for each minimum interval in 30 s, and one to spare for rounding.
  // The lower bound below keeps the test from passing if retries stop altogether.
  EXPECT_LE(loads, 1 + 30 / IronSourceAdsManager::MIN_RETRY_SECONDS + 1) << "not one load per frame";
  EXPECT_GE(loads, 5u) << "failures are still retried";
}

TEST(IronSourceAdsManagerTest, ABannerRetryAfterTheBannerPartFailedForGoodLoadsNothing) {
  IronSourceRun r(3);
  // Counted after the start, so the start-up banner load is not mistaken for a retry.
  const size_t before = r.sdk->LoadRequests(SimAdFormat::Banner).size();
  IronSourceAdsManager::SetPluginFailed(false, false, true);
  IronSourceAdsManager::Reloader()->BannerRetry();
  // Twice the 3 s retry interval, so a retry that had been scheduled would have fired by now.
  r.run.t.Seconds(6);
  EXPECT_EQ(r.sdk->LoadRequests(SimAdFormat::Banner).size(), before);
  EXPECT_FALSE(IronSourceAdsManager::Reloader()->BannerRetryPending());
}

TEST(IronSourceAdsManagerTest, PauseReachesTheSdkOnlyOnceItIsInitializedAndNoAdsStopsLoads) {
  // Built without the helper above, which would start the service before the first pause is sent.
  palvo_test::AdapterRun<IronSourceAdsManager> run("ironsource_pause", AdsProvider::IronSource, "ironSource");
  auto& sdk = run.sdk;
  // The pause is sent both through the runtime and straight to the facade; neither may reach the
  // SDK before the start.
  run.t.rt.SendApplicationPause(true);
  VantorAdsManager::HandleApplicationPause(true);
  EXPECT_FALSE(sdk->Paused()) << "not started yet";

  Vantor::Casual::SDK::SaveHelper::SaveNoAds();
  IronSourceAdsManager::InitializeService("app-key", false, 0, 0, true);
  EXPECT_TRUE(sdk->LoadRequests(SimAdFormat::Interstitial).empty());
  EXPECT_TRUE(sdk->LoadRequests(SimAdFormat::Banner).empty());
  EXPECT_EQ(sdk->LoadRequests(SimAdFormat::Rewarded).size(), 1u) << "rewarded videos stay";
  run.t.rt.SendApplicationPause(true);
  EXPECT_TRUE(sdk->Paused());
  run.t.rt.SendApplicationPause(false);
  EXPECT_FALSE(sdk->Paused());
}

}  // namespace
