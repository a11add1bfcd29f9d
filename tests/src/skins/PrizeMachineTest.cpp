// The prize machine on the shipped window: a visit with three keys and with the keys of
// two watched ads, the draw following the weights over many seeded visits, and the
// tables and presses that must neither crash nor pay twice.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ads/SimulatedAdsAdapter.h"
#include "engine/anim/Animator.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "skins/mechanics/AdsChestsController.h"
#include "skins/mechanics/AdsChestsWindowController.h"
#include "skins/mechanics/PrizeComponent.h"
#include "skins/mechanics/PrizeMachineController.h"
#include "skins/mechanics/PrizeMachineWindowController.h"
#include "support/PlayScene.h"

namespace {

using palvo_test::PlayScene;
using Vantor::Casual::SDK::CurrencyTypeEnum;
using Vantor::Casual::SDK::Mechanics::PrizeComponent;
using Vantor::Casual::SDK::Mechanics::PrizeMachineController;
using Vantor::Casual::SDK::Mechanics::PrizeMachinePreset;
using Vantor::Casual::SDK::Mechanics::PrizeMachineReward;
using Vantor::Casual::SDK::Mechanics::PrizeMachineWindowController;
namespace Ads = Vantor::AppSDK::Services::Ads;

class PrizeMachineTest : public ::testing::Test {
 protected:
  explicit PrizeMachineTest(uint64_t seed = 7) : s(seed) {}
  void SetUp() override {
    auto& config = s.SettleCohort();
    config.GameCurrency = CurrencyTypeEnum::CoinsAndKeys;
    config.CurrentAdsProvider = Ads::AdsProvider::ApplovinMax;
    ads = Ads::InstallSimulatedAds(s.rt());
    s.Spawn("templates/ui/RewardsWindows");
    machine = PrizeMachineController::Instance();
    window = machine ? machine->Window() : nullptr;  // built before its first showing, to look inside
    ASSERT_TRUE(machine && window);
    machine->Initialize(s.Hub().ActivePrizeMachinePreset());
    s.Frames(1);
  }
  /// A new visit with `keys` (on `table` when given), `seconds` after it started.
  void Visit(int keys, const std::vector<PrizeMachineReward>* table = nullptr, double seconds = 0.4) {
    if (table) {
      PrizeMachinePreset preset;
      preset.name = "test_table";
      preset.GoldRewards = *table;
      machine->Initialize(preset);
    }
    s.Hub().KeysCount = keys;
    machine->ShowPrizeMachine();
    s.Seconds(seconds);  // the window's show
  }
  PrizeComponent& Box(int i) { return *window->Boxes()[static_cast<size_t>(i)].Get(); }
  /// The box's own button, as a tap on it presses it; false when it refused.
  bool Open(int i) { return Box(i).Button->Press(); }
  std::string View() { return window->_animator->CurrentStateName(); }
  std::string Caption() { return window->_selectBoxTextAnimator->CurrentStateName(); }
  bool Shown(const char* path) {
    engine::Transform* t = window->transform().Find(path);
    return t && t->gameObject().activeInHierarchy();
  }
  int KeysLeftOnTheBar() {
    int n = 0;
    for (const auto& e : window->_progressBarElements) n += e->activeSelf() ? 1 : 0;
    return n;
  }
  int SavedCoins() { return engine::PlayerPrefs::GetInt("coins"); }
  int Paid(int box) { return std::stoi(Box(box).CoinsCountText->text); }

  PlayScene s;
  std::shared_ptr<Ads::SimulatedAdsAdapter> ads;
  PrizeMachineController* machine = nullptr;
  PrizeMachineWindowController* window = nullptr;
};

// The machine's window is built before the chests' here (the fixture asks for it); the
// chests still go to their place under it, and neither is built twice.
TEST_F(PrizeMachineTest, WindowsBuiltInAnyOrderKeepTheirDrawOrder) {
  auto* chests = Vantor::Casual::SDK::Mechanics::AdsChestsController::Instance();
  ASSERT_NE(chests, nullptr);
  EXPECT_FALSE(chests->WindowBuilt());
  ASSERT_NE(chests->Window(), nullptr);
  EXPECT_EQ(machine->Window(), window);
  std::vector<std::string> order;
  for (engine::Transform* child : machine->transform().Children()) order.push_back(child->gameObject().name());
  EXPECT_EQ(order, (std::vector<std::string>{"DailyWindow", "AdsChestsWindow", "PrizeMachineWindow"}));
}

// A template whose window lacks its controller opens nothing and leaves nothing behind,
// however often it is asked for.
TEST_F(PrizeMachineTest, AWindowTemplateWithoutItsControllerLeavesNoWindowBehind) {
  auto* chests = Vantor::Casual::SDK::Mechanics::AdsChestsController::Instance();
  ASSERT_NE(chests, nullptr);
  chests->WindowTemplate = s.rt().CreateGameObject("NotAWindow");
  const int children = chests->transform().childCount();
  EXPECT_EQ(chests->Window(), nullptr);
  EXPECT_EQ(chests->Window(), nullptr);
  s.Frames(1);
  EXPECT_EQ(chests->transform().childCount(), children);
  EXPECT_FALSE(chests->WindowBuilt());
}

// Three keys, two ads for three more each: nine boxes, every prize saved at once
// (also while the counter of the one before is still rising), then tap to continue.
TEST_F(PrizeMachineTest, AVisitWithThreeKeysAndTheKeysOfTwoAds) {
  Visit(3);
  EXPECT_EQ(View(), "MainIdle");
  EXPECT_EQ(Caption(), "SelectActive");
  EXPECT_EQ(KeysLeftOnTheBar(), 3);
  int paid = 0;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Open(i)) << i;
    paid += Paid(i);
    EXPECT_TRUE(Box(i).Opened());
    EXPECT_EQ(Box(i).Animator->CurrentStateName(), "Unlock");
    EXPECT_EQ(SavedCoins(), paid) << "saved at once, before the counter has risen";
  }
  EXPECT_EQ(s.Hub().KeysCount, 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("keys"), 0);
  EXPECT_EQ(KeysLeftOnTheBar(), 0);
  EXPECT_TRUE(window->_lockUiObject->activeSelf()) << "no key: the boxes are locked";
  EXPECT_FALSE(Open(0)) << "an opened box does not open again";
  s.Seconds(0.5);
  EXPECT_EQ(View(), "AdsIdle");
  EXPECT_FALSE(Shown("Panel/Ads/Card/Skip")) << "the skip button comes a moment later";
  s.Seconds(1.5);
  EXPECT_TRUE(Shown("Panel/Ads/Card/Skip"));

  for (int ad = 1; ad <= 2; ++ad) {
    SCOPED_TRACE(ad);
    window->ShowAds_GUIAction();
    s.Seconds(2.5);  // the video
    EXPECT_EQ(s.Hub().AdsKeysCount, 3);
    EXPECT_EQ(machine->RewardedAdsShownCount(), ad);
    EXPECT_EQ(KeysLeftOnTheBar(), 3) << "a full bar again";
    EXPECT_FALSE(Shown("Panel/Ads/Card/Skip"));
    EXPECT_FALSE(window->_lockUiObject->activeSelf());
    s.Seconds(0.4);
    EXPECT_EQ(View(), "MainIdle");
    for (int i = ad * 3; i < ad * 3 + 3; ++i) {
      ASSERT_TRUE(Open(i)) << i;
      paid += Paid(i);
    }
    EXPECT_EQ(s.Hub().AdsKeysCount, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("keys"), 0) << "ad keys are not saved";
    s.Seconds(0.5);
  }
  EXPECT_EQ(machine->OpenedChests(), 9);
  EXPECT_EQ(View(), "MainIdle") << "after the second ad no more are offered";
  EXPECT_EQ(Caption(), "Switch");
  s.Seconds(20);
  EXPECT_EQ(s.Hub().CoinsCount, paid) << "the counter has reached every prize";
  EXPECT_EQ(SavedCoins(), paid);

  window->TapToContinue_GUIAction();
  EXPECT_FALSE(window->IsOpen());
  s.Seconds(0.4);
  EXPECT_EQ(View(), "Hidden");
}

TEST_F(PrizeMachineTest, WithoutAnAdTheVisitEndsWhenTheKeysRunOut) {
  ads->Options().rewardedReady = false;
  Visit(3);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Open(i));
  s.Seconds(0.5);
  EXPECT_EQ(View(), "MainIdle");
  EXPECT_EQ(Caption(), "Switch");
  EXPECT_TRUE(Shown("Panel/Main/Caption/Continue"));
}

// Pressing a box needs a key; a box that was opened pays once. (The lock over the boxes
// stops taps, but a press by path or a second finger reaches the button.)
TEST_F(PrizeMachineTest, ABoxWithNoKeyLeftOrOpenedAgainPaysNothing) {
  Visit(1);
  ASSERT_TRUE(Open(4));
  const int paid = SavedCoins();
  ASSERT_GT(paid, 0);
  machine->UseKeyForReward(&Box(4));
  EXPECT_EQ(SavedCoins(), paid) << "opened again";
  ASSERT_TRUE(Open(5));
  EXPECT_EQ(SavedCoins(), paid) << "no key left";
  EXPECT_FALSE(Box(5).Opened());
  EXPECT_TRUE(Box(5).Button->interactable) << "it stays a closed box";
  EXPECT_EQ(s.Hub().KeysCount, 0);
  EXPECT_EQ(machine->OpenedChests(), 1);
}

// Tables the configuration should not hold still give a visit that runs: weights below
// 1 are never drawn, a used-up table goes back into the draw, and a table with nothing
// to draw leaves the boxes empty.
TEST_F(PrizeMachineTest, EmptyZeroWeightAndUsedUpTablesNeitherCrashNorPayTwice) {
  struct Case {
    const char* what;
    std::vector<PrizeMachineReward> table;
    int paidForThree;
  } cases[] = {
      {"empty", {}, 0},
      {"zero weights", {{10, 0}, {20, 0}}, 0},
      {"negative and zero weights beside one prize", {{10, -4}, {20, 0}, {7, 2}}, 21},
      {"fewer prizes than keys", {{5, 1}, {6, 1}}, -1},  // both, then one of them again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = SavedCoins();
    Visit(3, &c.table);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Open(i)) << i;
    EXPECT_EQ(s.Hub().KeysCount, 0);
    EXPECT_EQ(machine->OpenedChests(), 3);
    if (c.paidForThree < 0) {
      // The first two boxes pay the two prizes, the third one of them again.
      EXPECT_EQ(Paid(0) + Paid(1), 11);
      EXPECT_TRUE(Paid(2) == 5 || Paid(2) == 6);
      EXPECT_EQ(SavedCoins() - before, 11 + Paid(2));
    } else {
      EXPECT_EQ(SavedCoins() - before, c.paidForThree);
    }
    window->Skip_GUIAction();
    s.Seconds(0.4);
  }
  EXPECT_TRUE(s.Logged(engine::LogLevel::Warning, "test_table: GoldRewards[0] has weight 0; it is never drawn"));
  EXPECT_TRUE(s.Logged(engine::LogLevel::Error, "test_table: GoldRewards holds no prize"));
}

TEST_F(PrizeMachineTest, TheDrawTableTilesTheWeightsAndSkipsUsedPrizes) {
  PrizeMachinePreset preset;
  preset.GoldRewards = {{1, 5}, {2, 3}, {3, 2}};
  machine->Initialize(preset);
  machine->InitializeChances();
  auto ranges = [&] {
    std::vector<std::pair<int, int>> r;
    for (const PrizeMachineReward& g : machine->GoldRewards()) r.emplace_back(g.MinimalChance, g.MaximalChance);
    return r;
  };
  using R = std::vector<std::pair<int, int>>;
  EXPECT_EQ(ranges(), (R{{0, 4}, {5, 7}, {8, 9}}));
  EXPECT_EQ(machine->MinimalChanceForSkin(), 10);
  EXPECT_EQ(machine->MaximalChanceForSkin(), 19) << "WeightForSkin 10";
  const_cast<PrizeMachineReward&>(machine->GoldRewards()[1]).MarkAsUsed();
  machine->InitializeChances();
  EXPECT_EQ(ranges(), (R{{0, 4}, {-1000000, -1000}, {5, 6}}));
}

// Many seeded visits of one box each: each coin prize comes about as often as its weight
// says, and the same seed gives the same sequence.
TEST_F(PrizeMachineTest, PrizeFrequenciesFollowTheWeights) {
  const std::vector<PrizeMachineReward> table = {{1, 5}, {2, 3}, {3, 2}};
  Visit(0);
  auto run = [&](int visits) {
    std::vector<int> drawn;
    for (int v = 0; v < visits; ++v) {
      Visit(1, &table, 0);  // the window stays up; each visit closes the boxes again
      EXPECT_TRUE(Open(v % 9));
      drawn.push_back(Paid(v % 9));
    }
    return drawn;
  };
  engine::Random::Current().Seed(99);
  const std::vector<int> drawn = run(3000);
  std::map<int, int> counts;
  for (int coins : drawn) ++counts[coins];
  EXPECT_NEAR(counts[1] / 3000.0, 0.5, 0.03);
  EXPECT_NEAR(counts[2] / 3000.0, 0.3, 0.03);
  EXPECT_NEAR(counts[3] / 3000.0, 0.2, 0.03);
  engine::Random::Current().Seed(99);
  EXPECT_EQ(run(50), std::vector<int>(drawn.begin(), drawn.begin() + 50)) << "replays with the seed";
}

}  // namespace
