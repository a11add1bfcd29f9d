// The daily rewards window on the shipped template: the day cells and the buttons for
// the day to claim, the claim itself, the countdown (the whole remaining time, also
// past a day) and a device clock set back, which must not lock the rewards.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ads/SimulatedAdsAdapter.h"
#include "core/DateTime.h"
#include "engine/anim/Animator.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "gui/DailyWindowController.h"
#include "support/PlayScene.h"

namespace {

using palvo_test::PlayScene;
using Vantor::Casual::SDK::DailyDayController;
using Vantor::Casual::SDK::DailyRewardEntity;
using Vantor::Casual::SDK::DailyWindowController;
using Vantor::Casual::SDK::DateTime;
namespace Ads = Vantor::AppSDK::Services::Ads;

class DailyWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock follows the frames, so a countdown that reaches zero finds the reward due.
    start_ = *DateTime::FromParts(2026, 3, 14, 9, 0, 0);
    DateTime::SetNowSource([this] { return start_.AddSeconds(static_cast<int64_t>(s.rt().GetTime().time_)); });
    s.Hub().DailyRewards = {{false, 50, 0},  {false, 75, 0},   {false, 100, 0}, {false, 150, 0},
                            {true, 12, 300}, {false, 200, 0},  {false, 500, 0}};
    s.Spawn("templates/ui/RewardsWindows");
    window = engine::FindObjectOfType<DailyWindowController>(true);
    ASSERT_NE(window, nullptr);
    // Shown, as the GUI controller shows it (its buttons are pressed on screen).
    window->GetComponent<engine::Animator>()->Play("ShowWindow");
    s.Frames(1);
  }
  DateTime Now() const { return DateTime::Now(); }
  void Open(int currentDay, DateTime lastClaim) {
    s.Hub().CurrentDay = currentDay;
    s.Hub().LastDailyReward = lastClaim;
    window->InitializeDailies(s.Hub().DailyRewards);
  }
  DailyDayController& Cell(int day) { return *window->Days[static_cast<size_t>(day - 1)].Get(); }
  bool Active(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
  engine::Button& ButtonAt(const std::string& path) {
    engine::Transform* t = window->transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return *t->gameObject().GetComponent<engine::Button>();
  }
  std::string Counter() { return window->Counter->text; }

  PlayScene s;
  DateTime start_;
  DailyWindowController* window = nullptr;
};

TEST_F(DailyWindowTest, DayThreeIsHighlightedAndItsClaimPaysAndStartsTheCountdown) {
  Open(3, Now().AddDays(-2));
  for (int day = 1; day <= 7; ++day) {
    SCOPED_TRACE(day);
    EXPECT_EQ(Active(Cell(day).ActiveDayBG), day == 3);
    EXPECT_EQ(Active(Cell(day).NotActiveDayBG), day != 3);
    EXPECT_FLOAT_EQ(Cell(day).Canvas->alpha, day < 3 ? 0.7f : 1.f) << "days passed in this cycle fade";
    EXPECT_EQ(Active(Cell(day).CarGroup), day == 5) << "the skin day shows its skin until it is claimed";
  }
  EXPECT_EQ(Cell(3).CoinsReward->text, "100");
  EXPECT_EQ(Cell(5).CoinsReward->text, "300") << "a skin day's cell shows the coins it gives later";
  EXPECT_TRUE(Active(window->ButtonsGroup));
  EXPECT_FALSE(Active(window->OneButtonGroup));
  EXPECT_FALSE(Active(window->CounterGroup));

  ASSERT_TRUE(ButtonAt("Panel/Buttons/Claim").Press());
  EXPECT_EQ(s.Hub().CoinsCount, 100);
  EXPECT_EQ(s.Hub().CurrentDay, 4);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("cday"), 4);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("coins"), 100);
  EXPECT_TRUE(Active(window->CounterGroup)) << "the next reward is a day away";
  EXPECT_FALSE(Active(window->ButtonsGroup));
  EXPECT_TRUE(Active(Cell(4).ActiveDayBG));
  EXPECT_EQ(Counter(), "NEW IN 24:00:00");
  s.Frames(1);
  EXPECT_EQ(Counter(), "NEW IN 23:59:59");

  // A second claim (a double tap) grants nothing.
  window->GetReward(false);
  EXPECT_EQ(s.Hub().CoinsCount, 100);
  EXPECT_EQ(s.Hub().CurrentDay, 4);
}

TEST_F(DailyWindowTest, TheCycleRepeatsAndTheSkinDayOffersOnlyThePlainClaimInTheFirstCycle) {
  struct Case {
    int currentDay, highlighted;
    bool skinPicture, oneButton;
  } cases[] = {{5, 5, true, true}, {10, 3, false, false}, {12, 5, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.currentDay);
    Open(c.currentDay, Now().AddDays(-1));
    for (int day = 1; day <= 7; ++day) EXPECT_EQ(Active(Cell(day).ActiveDayBG), day == c.highlighted) << day;
    EXPECT_EQ(Active(Cell(5).CarGroup), c.skinPicture);
    EXPECT_EQ(Active(window->OneButtonGroup), c.oneButton);
    EXPECT_EQ(Active(window->ButtonsGroup), !c.oneButton);
  }
}

// The remaining time is shown whole: hours are not wrapped at a day (a day and two
// hours would read as two hours), and a time below zero reads as none left.
TEST_F(DailyWindowTest, TheCountdownShowsTheWholeRemainingTime) {
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {{303, "0:05:03"},
               {14399.98, "3:59:59"},
               {86399, "23:59:59"},
               {86400 + 7200 + 5, "26:00:05"},
               {3 * 86400, "72:00:00"},
               {-2.5, "0:00:00"},
               {std::numeric_limits<double>::quiet_NaN(), "0:00:00"}};
  for (const Case& c : cases) EXPECT_EQ(DailyWindowController::FormatTimeLeft(c.seconds), c.text) << c.seconds;

  Open(2, Now().AddSeconds(-86400 + 3));  // due in three seconds
  EXPECT_EQ(Counter(), "NEW IN 0:00:03");
  s.Seconds(2);
  EXPECT_EQ(Counter(), "NEW IN 0:00:01");
  EXPECT_TRUE(Active(window->CounterGroup));
  s.Seconds(1.5);
  EXPECT_FALSE(Active(window->CounterGroup)) << "at zero the window offers the claim by itself";
  EXPECT_FALSE(window->TimerStarted);
  EXPECT_TRUE(Active(window->ButtonsGroup));
}

// A last claim later than now: the device clock was set back. Waiting until the clock
// passes that claim again would lock the rewards for as long as it was set back.
TEST_F(DailyWindowTest, AClockSetBackDoesNotLockTheRewards) {
  Open(4, Now().AddDays(30));
  EXPECT_TRUE(s.Hub().IsDailyRewardAvailable());
  EXPECT_FALSE(Active(window->CounterGroup));
  ASSERT_TRUE(Active(window->ButtonsGroup));
  ASSERT_TRUE(ButtonAt("Panel/Buttons/Claim").Press());
  EXPECT_EQ(s.Hub().CoinsCount, 150);
  EXPECT_EQ(s.Hub().LastDailyReward, Now()) << "the claim is dated by the clock as it is now";
  EXPECT_TRUE(Active(window->CounterGroup)) << "and the next one is a day from it";
  EXPECT_EQ(Counter(), "NEW IN 24:00:00");
}

TEST_F(DailyWindowTest, TheMultipliedClaimPaysOnlyForAWatchedAd) {
  s.SettleCohort().CurrentAdsProvider = Ads::AdsProvider::ApplovinMax;
  auto ads = Ads::InstallSimulatedAds(s.rt());
  const int multiplier = s.Hub().ActiveConfig().CoinsForAdsMultiplier;
  for (Ads::AdsStatus outcome : {Ads::AdsStatus::canceled, Ads::AdsStatus::fail, Ads::AdsStatus::watched}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    ads->Options().rewardedOutcome = outcome;
    Open(1, DateTime::MinValue());
    ASSERT_TRUE(ButtonAt("Panel/Buttons/ClaimMultiplied").Press());
    EXPECT_EQ(s.Hub().CoinsCount, 0) << "not before the video has played";
    s.Seconds(2.5);
    const bool watched = outcome == Ads::AdsStatus::watched;
    EXPECT_EQ(s.Hub().CoinsCount, watched ? 50 * multiplier : 0);
    EXPECT_EQ(s.Hub().CurrentDay, watched ? 2 : 1);
    EXPECT_EQ(Active(window->ButtonsGroup), !watched) << "not watched: the claim is still offered";
  }
}

}  // namespace
