// The screens of the shipped game, played as a finger would: taps on buttons inside
// their rectangles, through the event system. The win and lose windows with their
// timing and their ad offers (on the QA cohorts, with the simulated ads), the settings
// switches across a relaunch, and the faults the level-end screens must not have.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ads/SimulatedAdsAdapter.h"
#include "ads/VantorPurchasingManager.h"
#include "core/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "feedback/AudioManager.h"
#include "gui/GuiController.h"
#include "skins/CustomizeWindowController.h"
#include "skins/SkinsController.h"
#include "scenario/MainGame.h"

namespace palvo_test {
namespace {

using GameState = MainGame::GameState;
using engine::PlayerPrefs;
using Vantor::Casual::SDK::AudioClipsEnum;
using Vantor::Casual::SDK::AudioManager;
using Vantor::Casual::SDK::GuiController;
namespace Ads = Vantor::AppSDK::Services::Ads;

const char* const kWin = "GuiCanvas/WinWindow/Panel/";
const char* const kLose = "GuiCanvas/LoseWindow/Panel/";

class Screens : public ::testing::Test {
 protected:
  /// A run in `cohort` ("" = the shipped default) with simulated ads when `ads` is set.
  bool Launch(const std::string& cohort = "", const Ads::SimulatedAdsOptions* ads = nullptr,
              int accumulation = -1) {
    game.OpenRun();
    if (!cohort.empty()) PlayerPrefs::SetString("cohort", cohort);
    if (accumulation >= 0) PlayerPrefs::SetInt("accprogress", accumulation);
    if (ads) adapter = Ads::InstallSimulatedAds(game.rt(), *ads);
    return game.Launch();
  }
  GuiController& gui() { return *game.gm()->Gui.Get(); }
  std::string StateOf(const engine::Ref<engine::Animator>& a) { return a ? a->CurrentStateName() : "<none>"; }

  /// Plays the first level with the bot to its end; false when it did not end in `state`.
  bool Play(GameState state = GameState::Done) {
    if (!game.TapStart()) return false;
    collected = 0;
    auto ended = game.PlayWithBot(60, [&] {
      collected = game.gm()->CurrentCoinsCollected;
      return false;
    });
    collected = game.gm()->CurrentCoinsCollected;
    return ended == state;
  }
  void WaitForWinWindow() {
    game.t->Seconds(2.6);  // the delay, the window's show and its group's
    ASSERT_EQ(gui().LevelEndStage(), "win");
  }

  MainGame game;
  std::shared_ptr<Ads::SimulatedAdsAdapter> adapter;
  int collected = 0;
};

// The loop a player meets first: the win window after its delay, Continue, the next
// level with the coins banked (and still there after a relaunch).
TEST_F(Screens, FreshStartWinContinueBuildsLevelTwoWithTheCoinsBanked) {
  ASSERT_TRUE(Launch("Test"));  // the cohort with a coin counter
  EXPECT_EQ(StateOf(gui().MainScreenAnimator), "IdleWindow");
  ASSERT_TRUE(Play());
  ASSERT_GT(collected, 0) << "level 1 has coins on the way";
  game.t->Seconds(1.9);
  EXPECT_EQ(StateOf(gui().WinWindow), "IdleWindow") << "not before the delay";
  game.t->Seconds(0.2);
  EXPECT_EQ(StateOf(gui().WinWindow), "ShowWindow") << "there after the delay";
  EXPECT_EQ(StateOf(gui().ContinueGroupWin), "ShowWindow");
  EXPECT_EQ(gui().RewardText->text, "REWARD: " + std::to_string(collected));
  game.t->Seconds(0.5);
  ASSERT_TRUE(game.TapButton(std::string(kWin) + "ContinueGroupWin/Panel/Continue"));
  ASSERT_TRUE(game.WaitForLevel());
  EXPECT_EQ(game.gm()->CurrentLevel, 2);
  EXPECT_EQ(game.LevelName(), game.gm()->GetLevelTemplateName(1));
  EXPECT_EQ(game.gm()->CoinsCount, collected);
  EXPECT_EQ(gui().CoinsCount->text, std::to_string(collected));
  game.t->Seconds(0.5);
  EXPECT_EQ(StateOf(gui().WinWindow), "IdleWindow");
  EXPECT_EQ(StateOf(gui().MainScreenAnimator), "IdleWindow") << "the main screen is back";

  ASSERT_TRUE(game.NewRun());
  EXPECT_EQ(game.gm()->CurrentLevel, 2);
  EXPECT_EQ(game.gm()->CoinsCount, collected);
  EXPECT_EQ(gui().CoinsCount->text, std::to_string(collected));
}

TEST_F(Screens, TheLoseWindowComesAfterOneAndAHalfSecondsAndRetryRebuildsTheLevel) {
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(game.TapStart());
  const engine::ObjectId before = game.gm()->CurrentLevelGO->GetInstanceId();
  game.gm()->LevelCompleted(true, false);  // what an enemy attack does
  game.t->Seconds(1.4);
  EXPECT_EQ(StateOf(gui().LoseWindow), "IdleWindow");
  game.t->Seconds(0.2);
  EXPECT_EQ(StateOf(gui().LoseWindow), "ShowWindow");
  EXPECT_EQ(StateOf(gui().ContinueGroupLose), "ShowWindow") << "no offer without ads";
  game.t->Seconds(0.5);
  ASSERT_TRUE(game.TapButton(std::string(kLose) + "ContinueGroupLose/Panel/Retry"));
  ASSERT_TRUE(game.WaitForLevel());
  EXPECT_EQ(game.gm()->CurrentLevel, 1);
  EXPECT_NE(game.gm()->CurrentLevelGO->GetInstanceId(), before) << "built again";
  EXPECT_EQ(gui().LevelEndStage(), "");
}

TEST_F(Screens, SwitchesAreKeptAcrossARelaunchAndTheTapSoundObeysThem) {
  ASSERT_TRUE(Launch("Test"));  // its settings offer all three switches
  AudioManager::Instance()->TakePlayedSounds();
  ASSERT_TRUE(game.TapButton("GuiCanvas/MainScreen/Panel/SettingsButton"));
  game.t->Seconds(0.5);
  EXPECT_EQ(StateOf(gui().SettingsAnimator), "ShowWindow");
  auto played = AudioManager::Instance()->TakePlayedSounds();
  EXPECT_EQ(played, std::vector<AudioClipsEnum>{AudioClipsEnum::Tap});
  ASSERT_TRUE(game.TapButton("GuiCanvas/SettingsWindow/Panel/SoundRow/Switch"));
  ASSERT_TRUE(game.TapButton("GuiCanvas/SettingsWindow/Panel/MusicRow/Switch"));
  EXPECT_TRUE(AudioManager::Instance()->TakePlayedSounds().empty()) << "sounds are off now";
  game.t->Seconds(0.5);
  EXPECT_EQ(StateOf(gui().SoundAnimator), "SwitcherTurnOffIdle");
  EXPECT_EQ(StateOf(gui().MusicAnimator), "SwitcherTurnOffIdle");
  EXPECT_EQ(StateOf(gui().VibrationAnimator), "SwitcherTurnOnIdle");
  ASSERT_TRUE(game.TapButton("GuiCanvas/SettingsWindow/Panel/Close"));
  game.t->Seconds(0.5);
  EXPECT_EQ(StateOf(gui().SettingsAnimator), "IdleWindow");
  EXPECT_EQ(StateOf(gui().MainScreenAnimator), "IdleWindow");

  ASSERT_TRUE(game.NewRun());
  EXPECT_TRUE(game.gm()->SoundsMuted);
  EXPECT_TRUE(game.gm()->MusicMuted);
  EXPECT_FALSE(game.gm()->VibrationMuted);
  game.t->Seconds(0.5);
  EXPECT_EQ(StateOf(gui().SoundAnimator), "SwitcherTurnOffIdle");
  EXPECT_EQ(StateOf(gui().MusicAnimator), "SwitcherTurnOffIdle");
  EXPECT_EQ(StateOf(gui().VibrationAnimator), "SwitcherTurnOnIdle");
}

// ---- Win offers --------------------------------------------------------------------

// A QA cohort whose win window makes the offer, and whether the player watches the ad.
struct WinCase {
  const char* cohort;
  bool watched;
};

std::string WinCaseName(const WinCase& c) { return std::string(c.cohort) + (c.watched ? "_Watched" : "_Canceled"); }
void PrintTo(const WinCase& c, std::ostream* os) { *os << WinCaseName(c); }

// Each offer over only the cohorts that make it: the accumulation cohort has no multiply
// offer and the multiply cohort no accumulation bar.
class WinMultiplyOffer : public Screens, public ::testing::WithParamInterface<WinCase> {};
class WinAccumulationOffer : public Screens, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinMultiplyOffer, PaysThreeTimesWhenWatchedAndNothingWhenCanceled) {
  Ads::SimulatedAdsOptions ads;
  ads.rewardedOutcome = GetParam().watched ? Ads::AdsStatus::watched : Ads::AdsStatus::canceled;
  ASSERT_TRUE(Launch(GetParam().cohort, &ads, 0));
  ASSERT_TRUE(Play());
  WaitForWinWindow();
  const bool both = std::string(GetParam().cohort) == "QA_Both";
  const std::string group = both ? "BothMechanicsGroup/Panel/Progress/" : "MultiplyCoinsGroup/Panel/";
  EXPECT_EQ(StateOf(both ? gui().BothMechanicsGroup : gui().MultiplyCoinsGroup), both ? "ShowProgress" : "ShowWindow");
  EXPECT_EQ(StateOf(gui().ContinueGroupWin), "IdleWindow");
  ASSERT_TRUE(game.TapButton(kWin + group + "Multiply"));
  ASSERT_TRUE(game.TapButton(kWin + group + "Multiply")) << "a second press while the ad plays";
  game.t->Seconds(2.5);
  if (GetParam().watched) {
    EXPECT_EQ(adapter->RewardedShown(), 1) << "paid once";
    ASSERT_TRUE(game.WaitForLevel());
    EXPECT_EQ(game.gm()->CurrentLevel, 2);
    EXPECT_EQ(game.gm()->CoinsCount, collected * 3);
    EXPECT_EQ(adapter->InterstitialsShown(), 0) << "no interstitial after a rewarded ad";
    return;
  }
  EXPECT_EQ(gui().LevelEndStage(), "win") << "the window stays";
  EXPECT_EQ(game.gm()->CoinsCount, 0);
  game.t->Seconds(0.6);  // the combined group's plain button opens with its bar
  ASSERT_TRUE(game.TapButton(kWin + group + "NoThanks"));
  ASSERT_TRUE(game.WaitForLevel());
  EXPECT_EQ(game.gm()->CurrentLevel, 2);
  EXPECT_EQ(game.gm()->CoinsCount, collected) << "the plain path banks them once";
}

TEST_P(WinAccumulationOffer, TheSkinIsWonForAWatchedAdAndGivenUpOtherwise) {
  const bool both = std::string(GetParam().cohort) == "QA_Both";
  Ads::SimulatedAdsOptions ads;
  ads.rewardedOutcome = GetParam().watched ? Ads::AdsStatus::watched : Ads::AdsStatus::canceled;
  ASSERT_TRUE(Launch(GetParam().cohort, &ads, 95));  // the next gain reaches 100
  ASSERT_TRUE(Play());
  WaitForWinWindow();
  EXPECT_EQ(game.gm()->CurrentAccumulationProgress, 100) << "saved before the bar is seen";
  const int skin = gui().skinForAccumulation;
  ASSERT_TRUE(skin == 40 || skin == 41) << skin;
  game.t->Seconds(2);  // 0.8 s wait, the fill from 95, 0.5 s to the goal
  if (both) {
    EXPECT_TRUE(gui().AccumulationGoalReady);
    ASSERT_TRUE(game.TapButton(std::string(kWin) + "BothMechanicsGroup/Panel/Progress/NoThanks"));
    EXPECT_EQ(game.gm()->CoinsCount, collected) << "the coins are banked before the prize";
    game.t->Seconds(0.5);
  }
  engine::Ref<engine::Animator> group = both ? gui().BothMechanicsGroup : gui().AccumulationGroup;
  const std::string prize = std::string(kWin) + (both ? "BothMechanicsGroup" : "AccumulationGroup") + "/Panel/Prize/";
  ASSERT_EQ(StateOf(group), "ShowPrize");
  ASSERT_TRUE(game.TapButton(prize + "GetSkin"));
  game.t->Seconds(2.5);
  if (GetParam().watched) {
    ASSERT_TRUE(game.WaitForLevel());
    EXPECT_TRUE(game.gm()->IsSkinUnlocked(skin));
    EXPECT_EQ(game.gm()->CurrentAccumulationProgress, 0);
    EXPECT_EQ(game.gm()->CurrentLevel, 2);
    return;
  }
  EXPECT_EQ(StateOf(group), "ShowPrize") << "nothing granted, the prize still offered";
  ASSERT_TRUE(game.TapButton(prize + "LoseSkin"));
  ASSERT_TRUE(game.WaitForLevel());
  EXPECT_FALSE(game.gm()->IsSkinUnlocked(skin));
  EXPECT_EQ(game.gm()->CurrentAccumulationProgress, 0);
  EXPECT_EQ(game.gm()->CurrentLevel, 2);
}

INSTANTIATE_TEST_SUITE_P(Cohorts, WinMultiplyOffer,
                         ::testing::Values(WinCase{"QA_Multiply", true}, WinCase{"QA_Multiply", false},
                                           WinCase{"QA_Both", true}, WinCase{"QA_Both", false}),
                         [](const auto& test) { return WinCaseName(test.param); });
INSTANTIATE_TEST_SUITE_P(Cohorts, WinAccumulationOffer,
                         ::testing::Values(WinCase{"QA_Accumulation", true}, WinCase{"QA_Accumulation", false},
                                           WinCase{"QA_Both", true}, WinCase{"QA_Both", false}),
                         [](const auto& test) { return WinCaseName(test.param); });

TEST_F(Screens, WithoutAnAdReadyTheOffersGiveWayToThePlainButtons) {
  Ads::SimulatedAdsOptions ads;
  ads.rewardedReady = false;
  ASSERT_TRUE(Launch("QA_Multiply", &ads));
  ASSERT_TRUE(Play());
  WaitForWinWindow();
  EXPECT_EQ(StateOf(gui().MultiplyCoinsGroup), "IdleWindow");
  EXPECT_EQ(StateOf(gui().ContinueGroupWin), "ShowWindow");
}

// ---- Lose offers -------------------------------------------------------------------

TEST_F(Screens, SkipWatchedBuildsTheNextLevelWithoutAnInterstitial) {
  Ads::SimulatedAdsOptions ads;
  ASSERT_TRUE(Launch("QA_Multiply", &ads));  // its lose offer is the skip
  ASSERT_TRUE(game.TapStart());
  game.gm()->LevelCompleted(true, false);
  game.t->Seconds(2);
  EXPECT_EQ(StateOf(gui().SkipOrRevieveGroup), "ShowWindow");
  EXPECT_EQ(StateOf(gui().SkipOrRevieveCountdown), "ReviveCountdown");
  EXPECT_EQ(gui().ReviveButtonText->text, "SKIP LEVEL");
  ASSERT_TRUE(game.TapButton(std::string(kLose) + "SkipOrReviveGroup/Panel/UseOffer"));
  game.t->Seconds(2.5);
  ASSERT_TRUE(game.WaitForLevel());
  EXPECT_EQ(game.gm()->CurrentLevel, 2);
  EXPECT_EQ(adapter->InterstitialsShown(), 0);
  game.t->Seconds(0.5);
  EXPECT_EQ(StateOf(gui().LoseWindow), "IdleWindow");
  EXPECT_EQ(StateOf(gui().MainScreenAnimator), "IdleWindow");
}

TEST_F(Screens, TheCountdownEndWithdrawsTheOfferAndALateRewardGrantsNothing) {
  Ads::SimulatedAdsOptions ads;
  ads.rewardedSeconds = 8;  // longer than the countdown and the retry after it
  ASSERT_TRUE(Launch("QA_Multiply", &ads));
  ASSERT_TRUE(game.TapStart());
  game.gm()->LevelCompleted(true, false);
  game.t->Seconds(2);
  ASSERT_TRUE(game.TapButton(std::string(kLose) + "SkipOrReviveGroup/Panel/UseOffer"));
  game.t->Seconds(5);  // the countdown runs out while the ad plays
  EXPECT_EQ(StateOf(gui().SkipOrRevieveGroup), "IdleWindow");
  EXPECT_EQ(StateOf(gui().ContinueGroupLose), "ShowWindow");
  ASSERT_TRUE(game.TapButton(std::string(kLose) + "ContinueGroupLose/Panel/Retry"));
  ASSERT_TRUE(game.WaitForLevel());
  ASSERT_TRUE(game.TapStart());
  game.t->Seconds(3);  // the ad ends now, on a newer level
  EXPECT_EQ(adapter->RewardedShown(), 1);
  EXPECT_EQ(game.gm()->CurrentLevel, 1) << "the late reward skipped nothing";
  EXPECT_FALSE(game.gm()->GameOver) << "and the level goes on";
}

TEST_F(Screens, AWatchedReviveLeavesTheLevelPlayableAndWinnable) {
  Ads::SimulatedAdsOptions ads;
  ASSERT_TRUE(Launch("QA_Accumulation", &ads));  // its lose offer is the revive
  ASSERT_TRUE(game.TapStart());
  game.t->Seconds(1);
  game.gm()->CurrentCoinsCollected = 7;  // what the attempt picked up
  game.gm()->LevelCompleted(true, false);
  game.t->Seconds(2);
  EXPECT_EQ(gui().ReviveButtonText->text, "REVIVE");
  ASSERT_TRUE(game.TapButton(std::string(kLose) + "SkipOrReviveGroup/Panel/UseOffer"));
  game.t->Seconds(2.5);
  EXPECT_FALSE(game.gm()->GameOver) << "play resumes";
  EXPECT_EQ(game.gm()->CurrentLevel, 1);
  EXPECT_EQ(game.gm()->CurrentCoinsCollected, 7) << "the attempt's coins are kept";
  EXPECT_EQ(adapter->InterstitialsShown(), 0);
  EXPECT_EQ(StateOf(gui().LoseWindow), "IdleWindow");
  EXPECT_EQ(StateOf(gui().MainScreenAnimator), "HideWindow") << "no start tap needed";
  bool won = false;
  game.gm()->OnGameStateChanged.AddListener([&](GameState s) { won = won || s == GameState::Done; });
  palvo::LevelBot bot;
  for (int i = 0; i < 60 * 60 && !won; ++i) {
    bot.Step();
    game.t->Frames(1);
  }
  bot.Release();
  EXPECT_TRUE(won) << "and the level can be won";
  game.t->Seconds(2.6);
  EXPECT_EQ(gui().LevelEndStage(), "win");
}

// ---- Faults ------------------------------------------------------------------------

TEST_F(Screens, ADoublePressOfContinueBuildsOneLevelAndBanksOnce) {
  ASSERT_TRUE(Launch("Test"));
  ASSERT_TRUE(Play());
  WaitForWinWindow();
  auto* button = game.At(std::string(kWin) + "ContinueGroupWin/Panel/Continue")->GetComponent<engine::Button>();
  EXPECT_TRUE(button->Press());
  const engine::ObjectId built = game.gm()->CurrentLevelGO->GetInstanceId();
  button->Press();  // the second finger of the same frame
  EXPECT_EQ(game.gm()->CurrentLevelGO->GetInstanceId(), built) << "one level built";
  EXPECT_EQ(game.gm()->CoinsCount, collected);
  ASSERT_TRUE(game.WaitForLevel());
  EXPECT_EQ(game.gm()->CurrentLevel, 2);
}

TEST_F(Screens, ADoublePressOfRetryRebuildsTheLevelOnce) {
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(game.TapStart());
  game.gm()->LevelCompleted(true, false);
  game.t->Seconds(2);
  auto* button = game.At(std::string(kLose) + "ContinueGroupLose/Panel/Retry")->GetComponent<engine::Button>();
  EXPECT_TRUE(button->Press());
  const engine::ObjectId built = game.gm()->CurrentLevelGO->GetInstanceId();
  button->Press();
  EXPECT_EQ(game.gm()->CurrentLevelGO->GetInstanceId(), built) << "one level built";
  ASSERT_TRUE(game.WaitForLevel());
  EXPECT_EQ(game.gm()->CurrentLevel, 1);
}

TEST_F(Screens, TheLoaderGoesWhenAPurchaseCannotComplete) {
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(game.TapButton("GuiCanvas/MainScreen/Panel/NoAdsButton"));
  // This build has no store: the purchase is refused at once and the loader must not stay.
  EXPECT_FALSE(gui().Loader->activeSelf());
  EXPECT_FALSE(game.gm()->NoAds);
  gui().OnPurchaseComplete(GuiController::NO_ADS_PRODUCT);
  EXPECT_TRUE(game.gm()->NoAds);
  EXPECT_FALSE(gui().NoAdsButton->activeSelf());
}

TEST_F(Screens, KeySlotsFollowTheCountOverTheSlotsTheSceneHas) {
  ASSERT_TRUE(Launch("QA_Both"));  // coins and keys
  game.gm()->KeysCount = 1;
  game.gm()->CurrentKeysCollected = 1;
  gui().UpdateKeys();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(gui().KeysActive[i]->activeSelf(), i < 2) << i;
    EXPECT_EQ(gui().KeysInActive[i]->activeSelf(), i >= 2) << i;
  }
  gui().KeysActive.pop_back();  // a scene with fewer slots than three must not be read past
  game.gm()->KeysCount = 5;
  gui().UpdateKeys();
  EXPECT_TRUE(gui().KeysActive[1]->activeSelf());
  EXPECT_FALSE(gui().KeysInActive[2]->activeSelf());
}

TEST_F(Screens, TheRateAppWindowKeepsTheStartTapAwayUntilItCloses) {
  ASSERT_TRUE(Launch());
  game.gm()->RateApp();
  game.t->Seconds(0.5);
  EXPECT_EQ(StateOf(gui().RateAppAnimator), "ShowWindow");
  EXPECT_EQ(StateOf(gui().MainScreenAnimator), "HideWindow");
  gui().ShowHideMainScreen(true);  // a show request while it is up hides it
  EXPECT_EQ(StateOf(gui().MainScreenAnimator), "HideWindow");
  game.Tap({270, 700});
  EXPECT_TRUE(game.gm()->GameOver) << "no start under the window";
  ASSERT_TRUE(game.TapButton("GuiCanvas/RateAppWindow/Panel/Later"));
  game.t->Seconds(0.5);
  EXPECT_EQ(StateOf(gui().RateAppAnimator), "IdleWindow");
  EXPECT_EQ(StateOf(gui().MainScreenAnimator), "IdleWindow");
  EXPECT_TRUE(game.TapStart());
}

// The skins window is built the first time it is shown, in its old place in the draw
// order (under the reward windows), set up as it was when built at start: the
// catalogue's icons, the worn skin selected, the GUI's hint. Until then the skins
// controller draws prizes and puts skins on from the catalogue alone.
TEST_F(Screens, TheSkinsWindowIsBuiltWhenFirstShownAsItWasAtStart) {
  ASSERT_TRUE(Launch("QA_Both"));
  auto* skins = Vantor::Casual::SDK::SkinsController::Instance();
  ASSERT_NE(skins, nullptr);
  engine::Transform& canvas = gui().transform();
  auto children = [&] {
    std::vector<std::string> names;
    for (engine::Transform* c : canvas.Children()) names.push_back(c->gameObject().name());
    return names;
  };
  const std::vector<std::string> before = children();
  EXPECT_EQ(canvas.Find("SkinsWindow"), nullptr);
  EXPECT_FALSE(gui().SkinsWindowBuilt());
  EXPECT_FALSE(skins->CustomizeUiController);
  const std::optional<int> prize = skins->RequestRandomSkinIndexForChest();
  ASSERT_TRUE(prize.has_value());
  EXPECT_GE(*prize, 30);
  EXPECT_LE(*prize, 34) << "a PrizeMachine skin";
  game.gm()->UnlockSkin(12, false);
  skins->ChangeSkin(12, false);
  game.t->Frames(2);
  EXPECT_FALSE(gui().SkinsWindowBuilt()) << "putting a skin on needs no window";
  EXPECT_FALSE(game.t->Logged(engine::LogLevel::Warning, "CustomizeUiController"));

  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    gui().ShowHideSkins(true);
    game.t->Seconds(0.5);
    gui().ShowHideSkins(false);
    game.t->Seconds(0.5);
  }
  std::vector<std::string> expected = before;
  expected.insert(std::find(expected.begin(), expected.end(), "RewardsWindows"), "SkinsWindow");
  EXPECT_EQ(children(), expected) << "one window, drawn where it was";
  auto* window = gui().CustomizeUiController.Get();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(skins->CustomizeUiController.Get(), window);
  EXPECT_EQ(gui().SkinsAnimator.Get(), window->GetComponent<engine::Animator>());
  EXPECT_EQ(StateOf(gui().SkinsAnimator), "IdleWindow");
  ASSERT_TRUE(gui().NoAdsFreeGold);
  EXPECT_EQ(gui().NoAdsFreeGold.Get(), window->NoVideoHint.Get());
  EXPECT_EQ(window->CurrentSelectedSkin, 12);
  int checked = 0;
  for (auto& ref : window->SkinButtons) {
    Vantor::Casual::SDK::SkinButton& cell = *ref;
    SCOPED_TRACE(cell.SkinIndex);
    EXPECT_EQ(cell.UnlockedIcon->GetComponent<engine::UiImage>()->sprite, skins->GetIconForSkin(cell.SkinIndex));
    EXPECT_EQ(cell.CustomizeController.Get(), window);
    EXPECT_EQ(cell.SelectedBG->activeSelf(), cell.SkinIndex == 12);
    EXPECT_EQ(cell.LockedBG->activeSelf(), !game.gm()->IsSkinUnlocked(cell.SkinIndex));
    checked += cell.Uniqueness == Vantor::Casual::SDK::SkinUniqueness::PrizeMachine;
  }
  EXPECT_EQ(checked, 5) << "the catalogue's categories";
  EXPECT_EQ(window->AdsRewardText->text, "+" + std::to_string(game.gm()->ActiveConfig().CoinsFromAds));
}

// The skins preview's render target (colour and depth, 2 MiB on the window's renderer)
// is made when the window first opens, not at launch, and shows on every opening.
TEST_F(Screens, TheSkinsPreviewGetsItsPictureWhenTheWindowOpens) {
  ASSERT_TRUE(Launch());
  auto* window = gui().SkinsWindow();  // built before its first showing, to look inside
  ASSERT_NE(window, nullptr);
  engine::RawImage* preview = window->PreviewImage.Get();
  ASSERT_NE(preview, nullptr);
  game.t->Frames(2);
  EXPECT_FALSE(preview->texture) << "no render target before the window is opened";
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    gui().ShowHideSkins(true);
    game.t->Frames(2);
    ASSERT_TRUE(preview->texture);
    EXPECT_EQ(preview->texture, window->PreviewTexture.Get()->ColorTexture());
    gui().ShowHideSkins(false);
    game.t->Frames(2);
  }
}

}  // namespace
}  // namespace palvo_test
