/*
 * Runs the ads facade over the MopubAdsManager adapter, first with no such component in the scene,
 * then once for each scripted rewarded outcome. The script goes into the simulated SDK when the
 * adapter run is built, before the component is added and given its ad unit.
 */
#include <gtest/gtest.h>

#include "ads/MopubAdsManager.h"
#include "src/ads/AdsAdapterTestSupport.h"

namespace {

using namespace Vantor::AppSDK::Services::Ads;
using palvo_test::SeenAd;

TEST(MopubAdsManagerTest, WithoutTheSceneSingletonTheFacadeAnswersNoAdAndWarnsOnce) {
  palvo_test::AdapterRun<MopubAdsManager> run("mopub_missing", AdsProvider::MoPub, "MoPub");
  int rewards = 0;
  EXPECT_FALSE(VantorAdsManager::RewardedAdsIsAvailable());
  VantorAdsManager::ShowRewarded([&] { ++rewards; }, AdsPlacement::coins);
  VantorAdsManager::ShowInterstitial();
  EXPECT_EQ(VantorAdsManager::InterstitialAdsPluginAvailability(), AdsStatus::not_available);
  run.t.Seconds(3);
  EXPECT_EQ(rewards, 0);
  // Four facade calls were made above, yet exactly one warning may be logged.
  EXPECT_EQ(run.CountLogged("no MopubAdsManager"), 1u);
}

TEST(MopubAdsManagerTest, ReadyStatesFollowTheSdkAndEachOutcomeRewardsOnlyWhenWatched) {
  for (const auto& c : palvo_test::AdsAdapterRun::RewardedOutcomes(AdsPlacement::ads_chests)) {
    SCOPED_TRACE(c.name);
    // A new run for each outcome keeps the ready flag and retry timer of one case out of the next.
    palvo_test::AdapterRun<MopubAdsManager> run(
        "mopub", AdsProvider::MoPub, "MoPub", [&](SimulatedMediationSdk& sdk) { sdk.Script(SimAdFormat::Rewarded, c.script); });
    auto* manager = run.t.rt.CreateGameObject("Mopub")->AddComponent<MopubAdsManager>();
    manager->RewardedAdUnitsAndroid = {"unit"};
    run.t.Seconds(1);
    EXPECT_EQ(VantorAdsManager::RewardedAdsIsAvailable(), manager->RewardedReady);
    // A script whose load is not Fill must leave the flag false after the same second.
    EXPECT_EQ(manager->RewardedReady, c.script.load == SimLoad::Fill);
    if (c.script.load != SimLoad::Fill) {
      EXPECT_GT(manager->RewardedRetryTimer, 0.f) << "a failed load is retried";
      manager->RewardedReady = true;  // as the field allows: the facade follows it
      EXPECT_EQ(VantorAdsManager::RewardedAdsAvailability(), AdsStatus::success);
    }
    run.ExpectRewardedOutcome(c, AdsPlacement::ads_chests);
  }
}

}  // namespace
