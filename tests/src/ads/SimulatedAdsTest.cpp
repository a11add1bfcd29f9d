/*
 * Checks what the ads facade reports to the game while the simulated adapter plays the ads, and
 * how purchasing answers with no store. The fixture installs the adapter, binds the game's
 * settings to the facade and routes three of its events into one list, so a test can compare both
 * what was announced and in which order. Time is moved by hand: a request puts the ad on screen,
 * and its result arrives once the runtime has advanced far enough. The purchasing test uses its
 * own runtime and data directory instead of the fixture.
 */
#include <gtest/gtest.h>

#include "ads/SimulatedAdsAdapter.h"
#include "ads/VantorAdsManager.h"
#include "ads/VantorPurchasingManager.h"
#include "src/services/ServicesTestSupport.h"

namespace {

using namespace Vantor::AppSDK::Services::Ads;

struct Seen {
  // Holds which listener recorded the entry, since the event parameters are stored without saying
  // which event carried them.
  std::string event;
  AdsType type;
  AdsPlacement placement;
  AdsStatus result;
  bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Seen
// for failed comparisons to print readable entries.
void PrintTo(const Seen& s, std::ostream* os) {
  *os << s.event << "/" << ToString(s.type) << "/" << ToString(s.placement) << "/" << ToString(s.result);
}

class SimulatedAdsTest : public testing::Test {
 protected:
  SimulatedAdsTest() : t(palvo_test::OnData(dir.path())) {
    ads = InstallSimulatedAds(t.rt, {});
    VantorAdsManager::BindGame({[] { return AdsProvider::ApplovinMax; }, [] { return false; }, [] { return true; },
                                [] { return 1; }});
    auto record = [this](const char* name) {
      // The inner lambda outlives the call to record, so it copies the name pointer, which refers
      // to a string literal. It also holds this, so the list must exist whenever an event fires.
      return [this, name](AdsEventParams e) { seen.push_back({name, e.AdType, e.Placement, e.Result}); };
    };
    VantorAdsManager::OnAdsAvailable().AddListener(record("availability"));
    VantorAdsManager::OnAdsStarted().AddListener(record("started"));
    VantorAdsManager::OnAdsWatch().AddListener(record("watched"));
  }

  // Must stay declared before the runtime, which is built on its path: members are constructed in
  // declaration order and destroyed in reverse.
  palvo_test::TempDir dir{"simads"};
  palvo_test::TestRuntime t;
  std::shared_ptr<SimulatedAdsAdapter> ads;
  std::vector<Seen> seen;
};

TEST_F(SimulatedAdsTest, RewardedOutcomesReachExactlyOneCallbackAfterTheAd) {
  struct Case {
    AdsStatus outcome;
    int rewards, dismissals;
    Seen last;
  } cases[] = {
      {AdsStatus::watched, 1, 0, {"watched", AdsType::rewarded, AdsPlacement::keys, AdsStatus::watched}},
      {AdsStatus::canceled, 0, 1, {"watched", AdsType::rewarded, AdsPlacement::keys, AdsStatus::canceled}},
      {AdsStatus::fail, 0, 1, {"watched", AdsType::rewarded, AdsPlacement::keys, AdsStatus::fail}},
  };
  for (const Case& c : cases) {
    // All cases share one adapter and one list, so entries of the previous case must go first.
    seen.clear();
    ads->Options().rewardedOutcome = c.outcome;
    int rewards = 0, dismissals = 0;
    VantorAdsManager::ShowRewarded([&] { ++rewards; }, AdsPlacement::keys, [&] { ++dismissals; });
    EXPECT_TRUE(ads->RewardedOnScreen());
    EXPECT_FALSE(VantorAdsManager::RewardedAdsIsAvailable()) << "one at a time";
    t.Seconds(1.9);
    // Still silent at 1.9 seconds; the callback is due by 2.1. The 3 seconds after that would
    // expose a second callback.
    EXPECT_EQ(rewards + dismissals, 0) << "not before the ad has run";
    t.Seconds(0.2);
    t.Seconds(3);
    EXPECT_EQ(rewards, c.rewards) << ToString(c.outcome);
    EXPECT_EQ(dismissals, c.dismissals) << ToString(c.outcome);
    std::vector<Seen> expected{{"availability", AdsType::rewarded, AdsPlacement::keys, AdsStatus::success},
                               {"started", AdsType::rewarded, AdsPlacement::keys, AdsStatus::start},
                               c.last};
    EXPECT_EQ(seen, expected) << ToString(c.outcome);
  }
}

TEST_F(SimulatedAdsTest, NotReadyRewardedFailsAtOnceAndASecondRequestIsRefused) {
  int rewards = 0, dismissals = 0;
  VantorAdsManager::ShowRewarded([&] { ++rewards; }, AdsPlacement::coins, [&] { ++dismissals; });
  VantorAdsManager::ShowRewarded([&] { ++rewards; }, AdsPlacement::color, [&] { ++dismissals; });
  // No time has passed yet, so this dismissal can only come from the refused second request, not
  // from the first ad.
  EXPECT_EQ(dismissals, 1) << "the second request closes at once";
  EXPECT_EQ(seen.back(), (Seen{"started", AdsType::rewarded, AdsPlacement::color, AdsStatus::fail}));
  t.Seconds(3);
  EXPECT_EQ(rewards, 1) << "the first still pays once";

  ads->Options().rewardedReady = false;
  seen.clear();
  VantorAdsManager::ShowRewarded([&] { ++rewards; }, AdsPlacement::coins, [&] { ++dismissals; });
  EXPECT_EQ(dismissals, 2);
  std::vector<Seen> expected{{"availability", AdsType::rewarded, AdsPlacement::coins, AdsStatus::not_available},
                             {"started", AdsType::rewarded, AdsPlacement::coins, AdsStatus::fail}};
  EXPECT_EQ(seen, expected);
  // Time runs on to catch a late reward: the total must stay at the 1 paid by the first ad.
  t.Seconds(3);
  EXPECT_EQ(rewards, 1);
}

TEST_F(SimulatedAdsTest, InterstitialCountsAsShownOnlyOnceItHasPlayed) {
  VantorAdsManager::GameStart();
  t.Seconds(31);
  VantorAdsManager::ShowInterstitial();
  EXPECT_TRUE(ads->InterstitialOnScreen());
  // The ad is on screen but has not finished, so the flag is still false; it turns true within the
  // next 1.1 seconds.
  EXPECT_FALSE(VantorAdsManager::FirstInterstitialDisplayed());
  t.Seconds(1.1);
  EXPECT_TRUE(VantorAdsManager::FirstInterstitialDisplayed());
  EXPECT_EQ(ads->InterstitialsShown(), 1);
  // Unlike a rewarded request, this one announces no availability entry before the start.
  std::vector<Seen> expected{{"started", AdsType::interstitial, AdsPlacement::after_level, AdsStatus::start},
                             {"watched", AdsType::interstitial, AdsPlacement::after_level, AdsStatus::watched}};
  EXPECT_EQ(seen, expected);

  ads->Options().interstitialReady = false;
  t.Seconds(31);
  VantorAdsManager::ShowInterstitial();
  t.Seconds(2);
  EXPECT_EQ(ads->InterstitialsShown(), 1);
  EXPECT_EQ(VantorAdsManager::InterstitialCounter(), 2) << "counted by the facade, not shown by the provider";
}

TEST_F(SimulatedAdsTest, BannerShowsAndHides) {
  VantorAdsManager::ShowBanner();
  EXPECT_TRUE(ads->BannerVisible());
  EXPECT_EQ(seen.back(), (Seen{"watched", AdsType::banner, AdsPlacement::banner, AdsStatus::watched}));
  VantorAdsManager::HideBanner();
  EXPECT_FALSE(ads->BannerVisible());
}

TEST(PurchasingTest, WithoutAStoreEveryAttemptIsRefusedAtOnce) {
  using Vantor::AppSDK::Purchasing::VantorPurchasingManager;
  palvo_test::TempDir dir("purchase");
  palvo_test::TestRuntime t(palvo_test::OnData(dir.path()));
  std::vector<std::string> failed;
  VantorPurchasingManager::OnPurchaseFailed().AddListener(
      [&](std::string id, std::string reason) { failed.push_back(id + ": " + reason); });
  VantorPurchasingManager::Initialize();
  VantorPurchasingManager::BuyProduct(VantorPurchasingManager::NO_ADS_PRODUCT_ID);
  VantorPurchasingManager::RestorePurchases();
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_EQ(failed[0], "com.vantor.base.noads: no in-app store is connected in this build");
  // A restore names no product, so the id is empty and the joined text begins with the colon.
  EXPECT_EQ(failed[1], ": no in-app store is connected in this build");
  EXPECT_FALSE(VantorPurchasingManager::StoreConnected());
  EXPECT_TRUE(t.Logged(engine::LogLevel::Warning, "purchase of com.vantor.base.noads cannot complete"));
}

}  // namespace
