#include <gtest/gtest.h>

#include "ads/MopubAdsManager.h"
#include "src/ads/AdsAdapterTestSupport.h"

namespace {

using namespace Vantor::AppSDK::Services::Ads;
using palvo_test::SeenAd;

TEST(MopubAdsManagerTest, WithoutTheSceneSingletonTheFacadeAnswersNoAdAndWarnsOnce) {
  palvo_test::AdsAdapterRun run("mopub_missing", AdsProvider::MoPub);
  MopubAdsManager::BindSdk(SimulatedSdkFor(run.t.rt, "MoPub"));
  VantorAdsManager::SetAdapter(AdsProvider::MoPub, MopubAdsManager::MakeAdapter());
  int rewards = 0;
  EXPECT_FALSE(VantorAdsManager::RewardedAdsIsAvailable());
  VantorAdsManager::ShowRewarded([&] { ++rewards; }, AdsPlacement::coins);
  VantorAdsManager::ShowInterstitial();
  EXPECT_EQ(VantorAdsManager::InterstitialAdsPluginAvailability(), AdsStatus::not_available);
  run.t.Seconds(3);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(run.CountLogged("no MopubAdsManager"), 1u);
}

TEST(MopubAdsManagerTest, ReadyStatesFollowTheSdkAndEachOutcomeRewardsOnlyWhenWatched) {
  for (const auto& c : palvo_test::AdsAdapterRun::RewardedOutcomes(AdsPlacement::ads_chests)) {
    SCOPED_TRACE(c.name);
    palvo_test::AdsAdapterRun run("mopub", AdsProvider::MoPub);
    auto sdk = SimulatedSdkFor(run.t.rt, "MoPub");
    sdk->Script(SimAdFormat::Rewarded, c.script);
    MopubAdsManager::BindSdk(sdk);
    VantorAdsManager::SetAdapter(AdsProvider::MoPub, MopubAdsManager::MakeAdapter());
    auto* manager = run.t.rt.CreateGameObject("Mopub")->AddComponent<MopubAdsManager>();
    manager->RewardedAdUnitsAndroid = {"unit"};
    run.t.Seconds(1);
    EXPECT_EQ(VantorAdsManager::RewardedAdsIsAvailable(), manager->RewardedReady);
    EXPECT_EQ(manager->RewardedReady, c.script.load == SimLoad::Fill);
    if (c.script.load != SimLoad::Fill) {
      EXPECT_GT(manager->RewardedRetryTimer, 0.f) << "a failed load is retried";
      manager->RewardedReady = true;  // as the field allows: the facade follows it
      EXPECT_EQ(VantorAdsManager::RewardedAdsAvailability(), AdsStatus::success);
    }
    run.seen.clear();
    int rewards = 0;
    VantorAdsManager::ShowRewarded([&] { ++rewards; }, AdsPlacement::ads_chests);
    run.t.Seconds(3);
    ASSERT_FALSE(run.seen.empty());
    EXPECT_EQ(std::vector<SeenAd>(run.seen.begin() + 1, run.seen.end()), c.events);
    EXPECT_EQ(rewards, c.rewards);
  }
}

}  // namespace
