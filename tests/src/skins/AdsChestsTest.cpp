// The ads chests on the shipped window: one prize for a watched ad, nothing for a
// canceled or failed one, and always a way out (the skip button comes back when the ad
// is not watched); the draw table with owned skins left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/SimulatedAdsAdapter.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "engine/ui/Button.h"
#include "skins/mechanics/AdsChestsController.h"
#include "skins/mechanics/AdsChestsWindowController.h"
#include "support/PlayScene.h"

namespace {

using palvo_test::PlayScene;
using Vantor::Casual::SDK::Mechanics::AdsChestReward;
using Vantor::Casual::SDK::Mechanics::AdsChestsController;
using Vantor::Casual::SDK::Mechanics::AdsChestsWindowController;
using Vantor::Casual::SDK::Mechanics::RewardType;
namespace Ads = Vantor::AppSDK::Services::Ads;

class AdsChestsTest : public ::testing::Test {
 protected:
  // Order matters: the cohort is settled and its ads provider chosen before the simulated ads are
  // installed, and the window template is spawned before the controller is looked up. The
  // assertion guards the lines after it, which use the controller.
  void SetUp() override {
    s.SettleCohort().CurrentAdsProvider = Ads::AdsProvider::ApplovinMax;
    ads = Ads::InstallSimulatedAds(s.rt());
    s.Spawn("templates/ui/RewardsWindows");
    chests = AdsChestsController::Instance();
    window = chests ? chests->Window() : nullptr;  // built before its first showing, to look inside
    ASSERT_TRUE(chests && window);
    // Coins only, so a watched ad shows on the balance (skin prizes: the draw test).
    chests->Rewards = {{RewardType::Coins, 50, 6}, {RewardType::Coins, 200, 1}};
    s.Frames(1);
  }
  // An unset reference counts as not shown, and so does an active object under an inactive parent.
  bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
  // False means there was no button to press or the press was not accepted, so asserting on it
  // also checks that the button is usable.
  bool Press(const engine::Ref<engine::GameObject>& go) {
    auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
    return button && button->Press();
  }
  std::string View() { return window->_animator->CurrentStateName(); }

  PlayScene s;
  std::shared_ptr<Ads::SimulatedAdsAdapter> ads;
  // Plain pointers to components in the scene; the fixture does not own them.
  AdsChestsController* chests = nullptr;
  AdsChestsWindowController* window = nullptr;
};

// The ad button pressed after the skip button has shown hides it; an ad that is not
// watched must bring it back, or the window has no way out.
TEST_F(AdsChestsTest, WatchedCanceledAndFailedAdsAlwaysLeaveAWayOut) {
  for (Ads::AdsStatus outcome : {Ads::AdsStatus::watched, Ads::AdsStatus::canceled, Ads::AdsStatus::fail}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    ads->Options().rewardedOutcome = outcome;
    const int before = s.Hub().CoinsCount;
    chests->ShowWindow();
    s.Seconds(0.5);
    EXPECT_EQ(View(), "ShowWindow");
    EXPECT_TRUE(Shown(window->_adsButton));
    EXPECT_FALSE(Shown(window->_skipButton)) << "the skip button waits 2 s";
    // 0.5 s plus 1.6 s is 2.1 s since opening, just past the 2 s reveal.
    s.Seconds(1.6);
    ASSERT_TRUE(Shown(window->_skipButton));

    ASSERT_TRUE(Press(window->_adsButton));
    EXPECT_FALSE(Shown(window->_adsButton));
    EXPECT_FALSE(Shown(window->_skipButton));
    s.Seconds(2.5);  // the video
    const bool watched = outcome == Ads::AdsStatus::watched;
    // The balance grows exactly when the ad was watched. The stored "coins" value must match the
    // balance in all three outcomes, so a payment is saved and a refused one leaves no trace.
    EXPECT_EQ(s.Hub().CoinsCount > before, watched);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("coins"), s.Hub().CoinsCount);
    EXPECT_EQ(Shown(window->_tapToContinueButton), watched);
    EXPECT_EQ(Shown(&window->_coinsCountText->gameObject()), watched);
    if (watched) {
      // The number on the window is the gain from this prize, not the new total.
      EXPECT_EQ(window->_coinsCountText->text, std::to_string(s.Hub().CoinsCount - before));
      ASSERT_TRUE(Press(window->_tapToContinueButton));
    } else {
      EXPECT_TRUE(Shown(window->_adsButton)) << "another try";
      ASSERT_TRUE(Shown(window->_skipButton)) << "and the way out";
      ASSERT_TRUE(Press(window->_skipButton));
    }
    // Closing takes effect at once, but the animator needs a moment to get back to idle. The next
    // outcome reopens this same window, so it has to be back at rest.
    EXPECT_FALSE(window->IsOpen());
    s.Seconds(0.3);
    EXPECT_EQ(View(), "IdleWindow");
  }
}

TEST_F(AdsChestsTest, TheSkipButtonComesTwoSecondsAfterOpeningAndSkipStopsItsRoutine) {
  ads->Options().rewardedOutcome = Ads::AdsStatus::watched;
  chests->ShowWindow();
  s.Frames(1);
  ASSERT_TRUE(Press(window->_adsButton));  // at once
  EXPECT_FALSE(Shown(window->_skipButton));
  // The ad was started one frame after opening, so the 2 s reveal comes due while the prize flow
  // is under way. Pressing the ad button hides the skip button but does not cancel its reveal.
  s.Seconds(2.1);
  EXPECT_TRUE(Shown(window->_skipButton)) << "the pending reveal still comes";
  ASSERT_TRUE(Press(window->_tapToContinueButton));
  const int paid = s.Hub().CoinsCount;
  EXPECT_GT(paid, 0);
  // A late second watched ad pays nothing into a closed window.
  chests->OnRewardedSuccess();
  EXPECT_EQ(s.Hub().CoinsCount, paid);

  chests->ShowWindow();
  s.Seconds(0.5);
  window->Skip_GUIAction();
  s.Seconds(0.3);
  chests->ShowWindow();
  // The first opening's reveal would come due 2 s after it, and 0.5 + 0.3 + 1.6 = 2.4 s have
  // passed, so a routine left running would show the button by now. The second opening is only 1.6
  // s old and gets its own reveal during the next 0.5 s.
  s.Seconds(1.6);
  EXPECT_FALSE(Shown(window->_skipButton)) << "the first opening's reveal was stopped";
  s.Seconds(0.5);
  EXPECT_TRUE(Shown(window->_skipButton));
}

TEST_F(AdsChestsTest, OwnedSkinsLeaveTheDrawAndAnEmptyTablePaysNothing) {
  chests->Rewards = {{RewardType::Coins, 50, 6}, {RewardType::Skin, 31, 3}, {RewardType::Coins, 200, 1}};
  chests->InitializeChances();
  using R = std::vector<std::pair<int, int>>;
  auto ranges = [&] {
    R r;
    for (const AdsChestReward& c : chests->Rewards) r.emplace_back(c.MinimalChance, c.MaximalChance);
    return r;
  };
  // Weights 6, 3 and 1 become inclusive ranges laid end to end: 0 to 5, 6 to 8 and 9 to 9.
  EXPECT_EQ(ranges(), (R{{0, 5}, {6, 8}, {9, 9}}));
  s.Hub().UnlockedSkins.push_back(31);
  for (auto& c : chests->Rewards) c.Default();
  chests->InitializeChances();
  // The owned skin gets a range far below zero that no draw reaches, and the last prize moves down
  // from 9 to 6, so the remaining weights 6 and 1 cover 0 to 6 without a gap.
  EXPECT_EQ(ranges(), (R{{0, 5}, {-1000000, -1000}, {6, 6}}));
  EXPECT_TRUE(s.Logged(engine::LogLevel::Info, "Reward 1 31 was used"));
  // The draw returns the index of the prize in Rewards, and index 1 is the owned skin. With its
  // old share of 3 in 10, the chance of missing it 40 times in a row would be below one in a
  // million.
  for (int i = 0; i < 40; ++i) {
    const auto paid = chests->GenerateReward();
    ASSERT_TRUE(paid);
    EXPECT_NE(*paid, 1u) << "an owned skin is never drawn";
  }

  // A skin prize is owned at once, not worn.
  chests->Rewards = {{RewardType::Skin, 50, 1}};
  const int worn = s.Hub().CurrentSkin;
  // An optional holding 0 means the first prize was drawn, which is different from an empty one.
  // The table was replaced without calling InitializeChances, so the draw has to work out the
  // ranges itself.
  ASSERT_EQ(chests->GenerateReward(), std::optional<size_t>(0));
  EXPECT_TRUE(s.Hub().IsSkinUnlocked(50));
  EXPECT_EQ(s.Hub().CurrentSkin, worn);
  // The window was never opened in this test, so the objects' own flags are read instead of their
  // visibility in the hierarchy.
  EXPECT_TRUE(window->_skinRewardIcon->gameObject().activeSelf());
  EXPECT_FALSE(window->_coinsCountText->gameObject().activeSelf());

  // Three tables with nothing to draw: no entries, a single weight of 0, and a single skin that
  // was unlocked above. Each must give an empty result and leave the balance alone.
  for (const std::vector<AdsChestReward>& table :
       {std::vector<AdsChestReward>{}, std::vector<AdsChestReward>{{RewardType::Coins, 10, 0}},
        std::vector<AdsChestReward>{{RewardType::Skin, 31, 4}}}) {
    chests->Rewards = table;
    const int before = s.Hub().CoinsCount;
    EXPECT_FALSE(chests->GenerateReward());
    EXPECT_EQ(s.Hub().CoinsCount, before);
  }
  EXPECT_TRUE(s.Logged(engine::LogLevel::Error, "no reward can be drawn"));
}

TEST_F(AdsChestsTest, PrizeFrequenciesFollowTheWeightsAndAWeightlessPrizeIsNeverDrawn) {
  chests->Rewards = {{RewardType::Coins, 10, 3}, {RewardType::Coins, 20, 0}, {RewardType::Coins, 30, 1}};
  // A fixed seed makes the draws repeatable, so the frequency checks do not vary from run to run.
  engine::Random::Current().Seed(7);
  std::vector<int> counts(3);
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) {
    const auto paid = chests->GenerateReward();
    ASSERT_TRUE(paid);
    ++counts[*paid];
  }
  EXPECT_EQ(counts[1], 0) << "weight 0 is never drawn";
  // Weights 3, 0 and 1 add up to 4, so the shares are 3/4 and 1/4: about 3000 and 1000 of the 4000
  // draws, each allowed to be off by 120.
  EXPECT_NEAR(counts[0] / double(kDraws), 0.75, 0.03);
  EXPECT_NEAR(counts[2] / double(kDraws), 0.25, 0.03);
  EXPECT_TRUE(s.Logged(engine::LogLevel::Warning, "Rewards[1] has weight 0; it is never drawn"));
}

}  // namespace
