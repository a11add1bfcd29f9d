// The shipped full-screen overlays: the black screen fades in, reports once that it is
// black, fades out; a show asked during the fade-out is played when it ends; the
// blink restarts.
#include <gtest/gtest.h>

#include <memory>

#include "gui/BlackScreenData.h"
#include "gui/FullScreenController.h"
#include "support/PlayScene.h"

namespace {

using palvo_test::PlayScene;
using Vantor::Casual::SDK::FullScreenController;

class FullScreenControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Hub();
    canvas = s.Spawn("templates/ui/FullScreenCanvas");
    ASSERT_NE(canvas, nullptr);
    fs = FullScreenController::Instance();
    ASSERT_NE(fs, nullptr);
    black = fs->BlackScreenData->Animator.Get();
    ASSERT_NE(black, nullptr);
    s.Frames(1);
  }
  const std::string& Black() const { return black->CurrentStateName(); }
  /// Adds a one-shot listener that counts into `shown`.
  void ListenOnce() {
    fs->FullScreenOnShown.AddListener([n = shown] { ++*n; });
  }

  PlayScene s;
  engine::GameObject* canvas = nullptr;
  FullScreenController* fs = nullptr;
  engine::Animator* black = nullptr;
  std::shared_ptr<int> shown = std::make_shared<int>(0);
};

TEST_F(FullScreenControllerTest, ShowReportsOnceWhenBlackAndHideGoesBackToIdle) {
  EXPECT_EQ(Black(), "BlackScreen_Idle");
  fs->Hide();
  EXPECT_EQ(Black(), "BlackScreen_Idle") << "hiding an idle screen does nothing";

  ListenOnce();
  fs->Show();
  EXPECT_EQ(Black(), "BlackScreen_Show");
  s.Seconds(0.2);
  fs->Show();  // a second show only sets the speed
  EXPECT_EQ(*shown, 0);
  s.Seconds(0.3);
  EXPECT_EQ(*shown, 1) << "raised once the show has run";
  s.Seconds(0.5);
  EXPECT_EQ(*shown, 1);
  EXPECT_EQ(Black(), "BlackScreen_Show") << "held black";

  fs->Hide();
  EXPECT_EQ(Black(), "BlackScreen_Hide");
  s.Seconds(0.5);
  EXPECT_EQ(Black(), "BlackScreen_Idle");

  fs->Show();  // the listener went with the first raise
  s.Seconds(0.5);
  EXPECT_EQ(*shown, 1);
}

TEST_F(FullScreenControllerTest, HideDuringTheShowStartsTheFadeOutAtOnce) {
  ListenOnce();
  fs->Show();
  s.Seconds(0.1);
  fs->Hide();
  EXPECT_EQ(Black(), "BlackScreen_Hide");
  s.Seconds(0.5);
  EXPECT_EQ(Black(), "BlackScreen_Idle");
  EXPECT_EQ(*shown, 0) << "the screen never got black";
}

// The text's rule drops such a request: the caller waiting for black would wait for ever.
TEST_F(FullScreenControllerTest, AShowDuringTheFadeOutIsPlayedWhenTheFadeOutEnds) {
  fs->Show();
  s.Seconds(0.5);
  fs->Hide();
  s.Seconds(0.1);
  ListenOnce();
  fs->Show();
  EXPECT_EQ(Black(), "BlackScreen_Hide");
  EXPECT_TRUE(fs->ShowPending());
  s.Seconds(0.4);
  EXPECT_EQ(Black(), "BlackScreen_Show");
  s.Seconds(0.5);
  EXPECT_EQ(*shown, 1) << "the waiting caller hears that the screen is black";

  // A hide after such a request cancels it.
  fs->Hide();
  s.Seconds(0.1);
  fs->Show();
  fs->Hide();
  EXPECT_FALSE(fs->ShowPending());
  s.Seconds(0.6);
  EXPECT_EQ(Black(), "BlackScreen_Idle");
}

TEST_F(FullScreenControllerTest, SpeedsScaleTheFadeAndTheBlinkRestarts) {
  fs->FullScreenSpeed = 2;
  ListenOnce();
  fs->Show();
  EXPECT_FLOAT_EQ(black->speed(), 2);
  s.Seconds(0.25);
  EXPECT_EQ(*shown, 1) << "twice as fast: black in 0.2 s";

  engine::Animator* blink = fs->BlinkAnimator.Get();
  fs->BlinkSpeed = 0.5f;
  fs->Blink();
  EXPECT_EQ(blink->CurrentStateName(), "WhiteBlink_Show");
  EXPECT_FLOAT_EQ(blink->speed(), 0.5f);
  s.Seconds(0.3);
  const float before = blink->GetCurrentNormalizedTime();
  fs->Blink();
  EXPECT_LT(blink->GetCurrentNormalizedTime(), before) << "a blink restarts a running one";
  s.Seconds(1.0);
  EXPECT_EQ(blink->CurrentStateName(), "WhiteBlink_Idle");
}

}  // namespace
