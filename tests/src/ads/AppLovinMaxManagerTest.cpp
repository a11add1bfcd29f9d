/*
 * Tests the AppLovin MAX adapter over a simulated SDK, both through the facade and by calling its
 * notification handlers directly. Each test gets a fresh run with the service already started,
 * queues scripts that later loads take in order, and then lets simulated time pass. Starting the
 * service requests no rewarded ad here, so tests that need one load it themselves.
 */
#include <gtest/gtest.h>

#include "ads/AppLovinMaxAdsReloader.h"
#include "ads/AppLovinMaxManager.h"
#include "src/ads/AdsAdapterTestSupport.h"

namespace {

using namespace Vantor::AppSDK::Services::Ads;
using palvo_test::SeenAd;

// One run with the adapter started over its simulated SDK.
struct AppLovinRun {
  // The run member is built before this body, so the adapter is already bound to the simulated SDK
  // when the service starts.
  AppLovinRun() {
    ApplovinMaxSettings settings;
    settings.SDKKey = "test-key";
    settings.RewardedAdUnitID = "rewarded-unit";
    AppLovinMaxManager::InitializeService(settings);
  }
  palvo_test::AdapterRun<AppLovinMaxManager> run{"applovin", AdsProvider::ApplovinMax, "AppLovin MAX"};
  std::shared_ptr<SimulatedMediationSdk>& sdk = run.sdk;
};

class AppLovinMaxManagerTest : public testing::Test, protected AppLovinRun {};

TEST(AppLovinMaxManagerOutcomesTest, EachRewardedOutcomeRaisesItsEventsAndRewardsOnlyWhenWatched) {
  for (const auto& c : palvo_test::AdsAdapterRun::RewardedOutcomes(AdsPlacement::coins)) {
    SCOPED_TRACE(c.name);
    // A new run for each outcome keeps scripts, events and waiting rewards from leaking into the
    // next one.
    AppLovinRun r;
    r.sdk->Script(SimAdFormat::Rewarded, c.script);
    AppLovinMaxManager::LoadRewardedAd();
    r.run.t.Seconds(1);  // loaded (or not)
    r.run.ExpectRewardedOutcome(c, AdsPlacement::coins, /*takesDismissal=*/true);
    EXPECT_FALSE(AppLovinMaxManager::WaitingForRewardedShown());
  }
}

TEST_F(AppLovinMaxManagerTest, AnEarlierRequestsRewardNeverFiresWithTheNextAd) {
  SimAdScript closes;
  closes.ending = SimEnding::CloseWithoutReward;
  // Applies to the first load only; the ad loaded after it follows the default script and is
  // watched to the end.
  sdk->Script(SimAdFormat::Rewarded, closes);
  AppLovinMaxManager::LoadRewardedAd();
  run.t.Seconds(1);
  int first = 0, second = 0;
  VantorAdsManager::ShowRewarded([&] { ++first; }, AdsPlacement::keys);
  run.t.Seconds(3);  // closed without reward; the next ad loads on its own
  ASSERT_TRUE(AppLovinMaxManager::IsRewardedVideoAvailable());
  // The first request's callback was never used up. If it were still registered, this ad's reward
  // would run it too and both counters would be 1.
  VantorAdsManager::ShowRewarded([&] { ++second; }, AdsPlacement::skin);
  run.t.Seconds(3);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(AppLovinMaxManager::OnRewardedShownCallback().RuntimeListenerCount(), 0u);
}

TEST_F(AppLovinMaxManagerTest, FailedLoadsBackOffTwoToSixtyFourSecondsAndASuccessStartsAgain) {
  SimAdScript noFill;
  noFill.load = SimLoad::NoFill;
  noFill.loadSeconds = 0;
  // Seven failures, then a fill, then one more failure kept for the load that follows the show.
  for (int i = 0; i < 7; ++i) sdk->Script(SimAdFormat::Rewarded, noFill);
  SimAdScript fill;
  fill.loadSeconds = 0;
  sdk->Script(SimAdFormat::Rewarded, fill);
  sdk->Script(SimAdFormat::Rewarded, noFill);
  AppLovinMaxManager::LoadRewardedAd();
  // The waits double from 2 s and stop at 64, so the seventh is 64 and not 128. They add up to 190
  // s, and one more second lets the eighth load finish.
  run.t.Seconds(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
  const auto& at = sdk->LoadRequests(SimAdFormat::Rewarded);
  ASSERT_EQ(at.size(), 8u);
  const double expected[] = {2, 4, 8, 16, 32, 64, 64};
  for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(at[i + 1] - at[i], expected[i], 0.05) << "retry " << i + 1;
  EXPECT_EQ(AppLovinMaxManager::RewardedRetryAttempt(), 0) << "the eighth load filled";

  // Shown and closed: the load after it fails and waits 2 s again.
  VantorAdsManager::ShowRewarded({}, AdsPlacement::coins);
  // Long enough for the ad to play and close and for the next load to fail. The attempt count is 1
  // and not 8, so the fill did reset the back-off.
  run.t.Seconds(3);
  EXPECT_EQ(AppLovinMaxManager::RewardedRetryAttempt(), 1);
  const size_t before = sdk->LoadRequests(SimAdFormat::Rewarded).size();
  run.t.Seconds(2.1);
  EXPECT_EQ(sdk->LoadRequests(SimAdFormat::Rewarded).size(), before + 1);
}

TEST_F(AppLovinMaxManagerTest, HandlersKeepEachEventToOncePerRequest) {
  // A dismissal without a pending impression raises nothing and calls nothing back.
  int dismissed = 0;
  AppLovinMaxManager::OnRewardedDismissedCallback().AddListener([&] { ++dismissed; });
  // Called by hand with no ad on show, so there is no impression for it to close.
  AppLovinMaxManager::OnRewardedAdDismissedEvent("unit");
  EXPECT_TRUE(run.seen.empty());
  EXPECT_EQ(dismissed, 0);

  AppLovinMaxManager::LoadRewardedAd();
  run.t.Seconds(1);
  VantorAdsManager::ShowRewarded({}, AdsPlacement::color);
  run.t.Frames(1);
  AppLovinMaxManager::OnRewardedAdDisplayedEvent("unit");  // a second displayed notification
  int started = 0;
  for (const SeenAd& s : run.seen) started += s.event == "started";
  EXPECT_EQ(started, 1);

  run.seen.clear();
  // Banners are the exception to once per request: each loaded notification raises its own
  // "watched" event.
  AppLovinMaxManager::OnBannerAdLoadedEvent("banner");
  AppLovinMaxManager::OnBannerAdLoadedEvent("banner");
  const SeenAd banner{"watched", AdsType::banner, AdsPlacement::banner, AdsStatus::watched};
  EXPECT_EQ(run.seen, (std::vector<SeenAd>{banner, banner}));
}

TEST_F(AppLovinMaxManagerTest, TheReloaderIsMadeAtStartAndALoadFailureWithoutOneMakesIt) {
  AppLovinMaxAdsReloader* made = AppLovinMaxManager::Reloader();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "AdsReloader");
  // Takes effect at once, so the failure below finds no reloader and has to create one before it
  // can schedule the retry.
  engine::Runtime::Current().DestroyImmediate(&made->gameObject());
  AppLovinMaxManager::OnInterstitialFailedEvent("unit", 204);  // no crash: it makes another
  ASSERT_NE(AppLovinMaxManager::Reloader(), nullptr);
  // The pending retry is looked up by method name, so this text must match the name the reloader
  // schedules.
  EXPECT_TRUE(AppLovinMaxManager::Reloader()->IsInvoking("TryReloadInterstitialAds_InternalCall"));
}

}  // namespace
