// The reward windows of the shipped game, played as a finger would: the daily rewards
// window at launch, and after a won level the ads chests and then the prize machine
// (the QA_Rewards cohort: coins and keys, the chests every second level, simulated ads).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/SimulatedAdsAdapter.h"
#include "core/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "gui/DailyWindowController.h"
#include "gui/GuiController.h"
#include "scenario/MainGame.h"
#include "skins/mechanics/PrizeMachineController.h"

namespace palvo_test {
namespace {

using engine::PlayerPrefs;
using Vantor::Casual::SDK::GuiController;
namespace Ads = Vantor::AppSDK::Services::Ads;

const char* const kDaily = "GuiCanvas/RewardsWindows/DailyWindow";
const char* const kChests = "GuiCanvas/RewardsWindows/AdsChestsWindow";
const char* const kPrize = "GuiCanvas/RewardsWindows/PrizeMachineWindow";

class Rewards : public ::testing::Test {
 protected:
  GuiController& gui() { return *game.gm()->Gui.Get(); }
  std::string State(const std::string& path) {
    engine::GameObject* go = game.At(path);
    auto* a = go ? go->GetComponent<engine::Animator>() : nullptr;
    return a ? a->CurrentStateName() : "<none>";
  }

  MainGame game;
};

TEST_F(Rewards, TheDailyWindowOpensAtLaunchWhileARewardIsDue) {
  game.keepDailyWindow = true;
  ASSERT_TRUE(game.Launch());
  game.t->Seconds(0.5);
  EXPECT_EQ(State(kDaily), "ShowWindow") << "a fresh install has a reward due";
  EXPECT_EQ(gui().MainScreenAnimator->CurrentStateName(), "HideWindow");
  game.Tap({270, 480});
  EXPECT_TRUE(game.gm()->GameOver) << "no start under the window";
  ASSERT_TRUE(game.TapButton(std::string(kDaily) + "/Panel/Buttons/Claim"));
  EXPECT_EQ(game.gm()->CoinsCount, 50);
  EXPECT_EQ(game.gm()->CurrentDay, 2);
  ASSERT_TRUE(game.TapButton(std::string(kDaily) + "/Panel/Close"));
  game.t->Seconds(0.5);
  EXPECT_EQ(State(kDaily), "IdleWindow");
  EXPECT_FALSE(gui().DailiesWindow->TimerStarted) << "closing stops the countdown";
  EXPECT_TRUE(game.TapStart()) << "the main screen is back";

  ASSERT_TRUE(game.NewRun());  // keepDailyWindow still set
  game.t->Seconds(0.5);
  EXPECT_EQ(State(kDaily), "IdleWindow") << "claimed today: not opened";
  EXPECT_EQ(game.gm()->CoinsCount, 50);
}

// A won level on a chest level with a full set of keys: the chests come first, then the
// prize machine; its coins count, and the main screen follows.
TEST_F(Rewards, AWinOffersTheChestsThenThePrizeMachine) {
  game.OpenRun();
  PlayerPrefs::SetString("cohort", "QA_Rewards");
  PlayerPrefs::SetInt("keys", 3);
  auto ads = Ads::InstallSimulatedAds(game.rt());
  ASSERT_TRUE(game.Launch());
  ASSERT_TRUE(game.TapStart());
  ASSERT_EQ(game.PlayWithBot(), MainGame::GameState::Done);
  game.t->Seconds(2.6);
  ASSERT_EQ(gui().LevelEndStage(), "win");
  ASSERT_TRUE(game.TapButton("GuiCanvas/WinWindow/Panel/MultiplyCoinsGroup/Panel/NoThanks"));
  const int banked = game.gm()->CoinsCount;
  game.t->Seconds(0.5);
  EXPECT_EQ(game.gm()->CurrentLevel, 2);
  EXPECT_EQ(State(kChests), "ShowWindow") << "level 2 is a chest level";
  EXPECT_EQ(gui().WinWindow->CurrentStateName(), "IdleWindow");
  EXPECT_EQ(State(kPrize), "<none>") << "the prize machine waits for the chests: not built before it opens";

  ASSERT_TRUE(game.TapButton(std::string(kChests) + "/Panel/Open"));
  game.t->Seconds(2.5);
  const int chest = game.gm()->CoinsCount - banked;
  const bool chestSkin = game.gm()->IsSkinUnlocked(50) || game.gm()->IsSkinUnlocked(51) || game.gm()->IsSkinUnlocked(52);
  EXPECT_TRUE(chest > 0 || chestSkin) << "the chest paid coins or a surprise skin";
  ASSERT_TRUE(game.TapButton(std::string(kChests) + "/Panel/Continue"));
  game.t->Seconds(0.5);
  EXPECT_EQ(State(kChests), "IdleWindow");
  EXPECT_EQ(State(kPrize), "MainIdle");
  std::vector<std::string> order;
  for (engine::Transform* w : game.At("GuiCanvas/RewardsWindows")->transform().Children())
    order.push_back(w->gameObject().name());
  EXPECT_EQ(order, (std::vector<std::string>{"DailyWindow", "AdsChestsWindow", "PrizeMachineWindow"}))
      << "each built once when first opened, in the draw order they always had";
  EXPECT_EQ(game.gm()->KeysCount, 3) << "the level's key banked, capped at a set";

  for (int box = 1; box <= 3; ++box) {
    ASSERT_TRUE(game.TapButton(std::string(kPrize) + "/Panel/Main/Boxes/Box" + std::to_string(box))) << box;
    game.t->Seconds(0.2);
  }
  EXPECT_EQ(game.gm()->KeysCount, 0);
  game.t->Seconds(2);
  EXPECT_EQ(State(kPrize), "AdsIdle");
  ASSERT_TRUE(game.TapButton(std::string(kPrize) + "/Panel/Ads/Card/Skip"));
  game.t->Seconds(5);  // the counter rises to the prizes
  EXPECT_EQ(State(kPrize), "Hidden");
  EXPECT_GT(game.gm()->CoinsCount, banked + chest);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), game.gm()->CoinsCount);
  EXPECT_EQ(gui().MainScreenAnimator->CurrentStateName(), "IdleWindow");
  EXPECT_TRUE(game.TapStart());
}

// With a locked prize-machine skin in the skins window, the visit offers it in place of
// one coin prize; once won (here at once: a heavy skin weight) it is owned and worn,
// and every other box of the visit pays coins.
TEST_F(Rewards, ASkinOnOfferIsWonOnceAndWorn) {
  game.OpenRun();
  PlayerPrefs::SetString("cohort", "QA_Rewards");
  auto ads = Ads::InstallSimulatedAds(game.rt());
  ASSERT_TRUE(game.Launch());
  auto* machine = Vantor::Casual::SDK::Mechanics::PrizeMachineController::Instance();
  ASSERT_NE(machine, nullptr);
  Vantor::Casual::SDK::Mechanics::PrizeMachinePreset heavy;
  heavy.GoldRewards = game.gm()->ActivePrizeMachinePreset().GoldRewards;
  heavy.WeightForSkin = 1000000;
  machine->Initialize(heavy);
  game.gm()->KeysCount = 3;
  machine->ShowPrizeMachine();
  ASSERT_TRUE(machine->SkinOnOffer());
  const int skin = *machine->SkinOnOffer();
  EXPECT_GE(skin, 30);
  EXPECT_LT(skin, 40) << "a prize-machine skin";
  int used = 0;
  for (const auto& prize : machine->GoldRewards()) used += prize.AlreadyUsed ? 1 : 0;
  EXPECT_EQ(used, 1) << "the skin takes the place of one coin prize";
  game.t->Seconds(0.5);
  EXPECT_TRUE(game.At(std::string(kPrize) + "/Panel/Main/SkinOffer")->activeInHierarchy());

  ASSERT_TRUE(game.TapButton(std::string(kPrize) + "/Panel/Main/Boxes/Box2"));
  EXPECT_TRUE(machine->SkinWasRewarded());
  EXPECT_TRUE(game.gm()->IsSkinUnlocked(skin));
  EXPECT_EQ(game.gm()->CurrentSkin, skin) << "worn at once";
  EXPECT_EQ(PlayerPrefs::GetInt("cskin"), skin);
  EXPECT_TRUE(game.At(std::string(kPrize) + "/Panel/Main/Boxes/Box2/Content/SkinIcon")->activeSelf());
  const int coins = PlayerPrefs::GetInt("coins");
  ASSERT_TRUE(game.TapButton(std::string(kPrize) + "/Panel/Main/Boxes/Box7"));
  ASSERT_TRUE(game.TapButton(std::string(kPrize) + "/Panel/Main/Boxes/Box9"));
  EXPECT_GT(PlayerPrefs::GetInt("coins"), coins) << "coins only after the skin";
  EXPECT_FALSE(game.At(std::string(kPrize) + "/Panel/Main/Boxes/Box9/Content/SkinIcon")->activeSelf());
}

}  // namespace
}  // namespace palvo_test
