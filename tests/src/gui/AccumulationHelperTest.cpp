// The win window's accumulation bar: the saved value first, the fill after 0.8 s at
// its speed, the unlock call below 100 % and the prize 0.5 s after a full bar; a
// FillSpeed of 0 or less still ends the fill; percentages stay within 0..100.
#include <gtest/gtest.h>

#include <memory>

#include "gui/AccumulationHelper.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "gui/GuiController.h"
#include "support/PlayScene.h"

namespace {

using palvo_test::PlayScene;
using Vantor::Casual::SDK::AccumulationHelper;

class AccumulationHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Hub().CurrentAccumulationProgress = 40;
    auto* go = s.rt().CreateGameObject("Bar");
    bar = go->AddComponent<AccumulationHelper>();
    bar->Percents = s.rt().CreateGameObject("Percents")->AddComponent<engine::Text>();
    bar->FillImage = s.rt().CreateGameObject("Fill")->AddComponent<engine::UiImage>();
    s.Frames(1);
  }
  std::string Text() const { return bar->Percents->text; }
  float Fill() const { return bar->FillImage->fillAmount; }

  PlayScene s;
  AccumulationHelper* bar = nullptr;
};

TEST_F(AccumulationHelperTest, BelowTheGoalTheBarFillsAndLetsThePlayerGoOn) {
  EXPECT_EQ(Text(), "40%") << "the saved value before the first frame";
  EXPECT_FLOAT_EQ(Fill(), 0.4f);
  bar->StartAccumulation(40, 50, 41);
  s.Seconds(0.7);
  EXPECT_FALSE(bar->AccumulationStarted) << "waits 0.8 s";
  s.Seconds(0.2);
  EXPECT_TRUE(bar->AccumulationStarted);
  s.Seconds(0.5);
  EXPECT_GT(bar->CurrentProgress, 43.f);
  EXPECT_LT(bar->CurrentProgress, 46.f) << "about 9 % per second";
  s.Seconds(1.0);
  EXPECT_FALSE(bar->AccumulationStarted);
  EXPECT_FLOAT_EQ(bar->CurrentProgress, 50);
  EXPECT_EQ(Text(), "50%");
  EXPECT_NEAR(Fill(), 0.5f, 0.01f);
  EXPECT_FALSE(bar->NeedUnlockSkin);
}

TEST_F(AccumulationHelperTest, AtTheGoalTheBarShowsAFullBarAndTheGoalFollows) {
  struct Case {
    int start, end;
    double fillSeconds;  // from the fill's start to a full bar
  } cases[] = {{90, 100, 1.2}, {100, 100, 0.05}};  // 100 to 100: a prize left open last run
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    bar->StartAccumulation(c.start, c.end, 41);
    EXPECT_TRUE(bar->NeedUnlockSkin);
    s.Seconds(0.8 + c.fillSeconds);
    EXPECT_FALSE(bar->AccumulationStarted);
    EXPECT_EQ(Text(), "100%");
    EXPECT_FLOAT_EQ(Fill(), 1.f);
  }
}

// A bar whose speed is 0 (or negative) would fill for ever and the prize never come.
TEST_F(AccumulationHelperTest, AFillSpeedOfZeroOrLessStillEndsTheFill) {
  for (float speed : {0.f, -5.f}) {
    SCOPED_TRACE(speed);
    bar->FillSpeed = speed;
    bar->StartAccumulation(60, 75, 41);
    s.Seconds(0.9);
    EXPECT_FALSE(bar->AccumulationStarted);
    EXPECT_EQ(Text(), "75%");
    EXPECT_FLOAT_EQ(Fill(), 0.75f);
  }
}

TEST_F(AccumulationHelperTest, PercentagesOutsideTheBarAreClamped) {
  s.hub->CurrentAccumulationProgress = 130;
  bar->InitializePercent();
  EXPECT_EQ(Text(), "100%");
  EXPECT_FLOAT_EQ(Fill(), 1.f);
  s.hub->CurrentAccumulationProgress = -20;
  bar->InitializePercent();
  EXPECT_EQ(Text(), "0%");
  EXPECT_FLOAT_EQ(Fill(), 0.f);
}

}  // namespace

// On the win screen: below the goal the unlock button is enabled when the fill starts;
// at the goal the accumulation group turns to its prize 0.5 s after the bar is full.
TEST(AccumulationHelperGuiTest, TheBarTellsTheWinScreenWhenThePlayerMayGoOnAndWhenThePrizeIsDue) {
  PlayScene s;
  auto& config = s.SettleCohort();
  config.CurrentAdsProvider = Vantor::AppSDK::Services::Ads::AdsProvider::NoAds;  // no offer of its own
  config.WinAdsMechanic = Vantor::Casual::SDK::WinAdsMechanicType::Accumulation;
  auto* guiObj = s.rt().CreateGameObject("Gui");
  auto* gui = guiObj->AddComponent<Vantor::Casual::SDK::GuiController>();
  s.hub->Gui = gui;
  auto* groupObj = s.rt().CreateGameObject("AccumulationGroup");
  auto* panel = s.rt().CreateGameObject("Panel");
  panel->transform().SetParent(&groupObj->transform());
  panel->AddComponent<engine::CanvasGroup>();
  for (const char* part : {"Progress", "Prize"}) s.rt().CreateGameObject(part)->transform().SetParent(&panel->transform());
  auto* group = groupObj->AddComponent<engine::Animator>();
  group->controller = s.rt().Assets().Load<engine::AnimatorControllerAsset>("anim/gui_accumulation_controller");
  gui->AccumulationGroup = group;
  auto* button = s.rt().CreateGameObject("Unlock")->AddComponent<engine::Button>();
  button->interactable = false;
  gui->AccumulationUnlockButton = button;
  auto* bar = s.rt().CreateGameObject("Bar")->AddComponent<AccumulationHelper>();
  s.Frames(1);
  gui->GameOver(false);
  s.Seconds(gui->DelayForWinWindow + 0.1);
  ASSERT_EQ(gui->LevelEndStage(), "win");

  bar->StartAccumulation(40, 50, 41);
  s.Seconds(0.7);
  EXPECT_FALSE(button->interactable);
  s.Seconds(0.2);
  EXPECT_TRUE(button->interactable) << "the player may go on while the bar still fills";

  bar->StartAccumulation(90, 100, 41);
  s.Seconds(0.8 + 1.2 + 0.3);
  EXPECT_FALSE(bar->AccumulationStarted);
  EXPECT_NE(group->CurrentStateName(), "ShowPrize") << "the prize waits 0.5 s after the full bar";
  s.Seconds(0.3);
  EXPECT_EQ(group->CurrentStateName(), "ShowPrize");
  EXPECT_FALSE(button->interactable);
}
