/*
 * ReinitilizeWindow is the centre of this code: it redraws the day cells from LocalRewards and
 * then chooses between claim buttons, countdown or neither, by what the game manager reports. New
 * rewards, a finished claim and an expired countdown all lead back to it, so the window's state is
 * worked out in one place. Between those calls Update only counts TimeLeft down and rewrites the
 * text.
 */
#include "gui/DailyWindowController.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "ads/VantorAdsManager.h"
#include "core/DateTime.h"
#include "core/GameManager.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "feedback/AudioManager.h"
#include "gui/GuiController.h"

namespace Vantor::Casual::SDK {

namespace Ads = Vantor::AppSDK::Services::Ads;

namespace {
void SetDailyObjectActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* o = go.Get()) o->SetActive(active);
}
void DailyTapSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(AudioClipsEnum::Tap);
}
}  // namespace

void DailyWindowController::Describe(engine::TypeBuilder<DailyWindowController>& t) {
  using D = DailyWindowController;
  t.Base<engine::Behaviour>();
  t.Field("Days", &D::Days);
  t.Field("ButtonsGroup", &D::ButtonsGroup);
  t.Field("OneButtonGroup", &D::OneButtonGroup);
  t.Field("CounterGroup", &D::CounterGroup);
  t.Field("Counter", &D::Counter);
  t.Field("LocalRewards", &D::LocalRewards);
  t.Field("TimerStarted", &D::TimerStarted);
  t.Field("TimeLeft", &D::TimeLeft);
  t.Method("ReinitilizeWindow", &D::ReinitilizeWindow);
  t.Method("GetReward", &D::GetReward);
  t.Method("StartStopTimer", &D::StartStopTimer);
  t.Method("CloseWindow_GUIAction", &D::CloseWindow_GUIAction);
}

std::string DailyWindowController::FormatTimeLeft(double seconds) {
  if (!(seconds > 0)) seconds = 0;  // NaN too
  // Past any real countdown; keeps the conversion defined.
  if (seconds > 1e12) seconds = 1e12;
  const auto whole = static_cast<long long>(std::floor(seconds));
  // For 3725 seconds this gives 1:02:05: 1 full hour, 62 % 60 minutes and 5 seconds.
  return fmt::format("{}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
}

void DailyWindowController::InitializeDailies(const std::vector<DailyRewardEntity>& rewards) {
  // Kept because later refreshes, after a claim or at the countdown's end, rebuild the window from
  // it.
  LocalRewards = rewards;
  ReinitilizeWindow();
}

void DailyWindowController::ReinitilizeWindow() {
  // The flag limits this message to once per window, as the method runs again on every refresh.
  if (Days.size() < LocalRewards.size() && !_reportedFewCells) {
    _reportedFewCells = true;
    engine::Log::Error(fmt::format("DailyWindowController on {}: {} day cells for {} daily rewards; the rest are not shown",
                                   gameObject().ToString(), Days.size(), LocalRewards.size()));
  }
  // Stops at the shorter list; cells beyond the rewards are left as they are.
  for (size_t i = 0; i < LocalRewards.size() && i < Days.size(); ++i)
    if (DailyDayController* day = Days[i].Get()) day->InitializeDay(LocalRewards[i]);

  const GameManager* gm = GameManager::Instance();
  if (gm && !gm->IsDailyRewardAvailable()) {
    SetDailyObjectActive(OneButtonGroup, false);
    SetDailyObjectActive(ButtonsGroup, false);
    SetDailyObjectActive(CounterGroup, true);
    // A reward is due one day after the last claim. Claimed yesterday at 10:00 and opened today at
    // 08:00, the window has 7200 seconds left.
    const int64_t left = gm->LastDailyReward.AddDays(1).Seconds() - DateTime::Now().Seconds();
    TimeLeft = static_cast<float>(left);
    TimerStarted = true;
    ShowTimeLeft();
    return;
  }
  SetDailyObjectActive(CounterGroup, false);
  TimerStarted = false;
  // The empty check must come before the modulo below, which would otherwise divide by zero.
  if (!gm || LocalRewards.empty()) {
    // Nothing to claim: no cycle to place the day in.
    SetDailyObjectActive(OneButtonGroup, false);
    SetDailyObjectActive(ButtonsGroup, false);
    return;
  }
  // The counter keeps rising across cycles: day 9 of a 7-day cycle gives p = 1, the second record.
  // It has to be at least 1 for p to be a valid index.
  const int p = (gm->CurrentDay - 1) % static_cast<int>(LocalRewards.size());
  // The second test holds only in the first cycle. With 7 rewards, day 3 gives 3 >= 3 and offers
  // the skin, while day 10 gives 3 >= 10 and counts as a coin day.
  const bool skinDay = LocalRewards[static_cast<size_t>(p)].isSkin && p + 1 >= gm->CurrentDay;
  SetDailyObjectActive(OneButtonGroup, skinDay);
  SetDailyObjectActive(ButtonsGroup, !skinDay);
}

void DailyWindowController::CloseWindow_GUIAction() {
  DailyTapSound();
  GameManager* gm = GameManager::Instance();
  // With no GUI controller to hide the window, only the countdown is stopped.
  if (GuiController* gui = gm ? gm->Gui.Get() : nullptr) gui->ShowHideDailies(false);
  else TimerStarted = false;
}

void DailyWindowController::GetReward(bool multiplied) {
  DailyTapSound();
  GameManager* gm = GameManager::Instance();
  // Checked before the ad is requested, so no ad is shown for a reward that is not due.
  if (gm && gm->IsDailyRewardAvailable()) {
    if (multiplied) {
      // The ad can outlast the window, so the callback holds a Ref and looks the window up again
      // instead of capturing this.
      engine::Ref<DailyWindowController> self(this);
      Ads::VantorAdsManager::ShowRewarded(
          [self] {
            if (DailyWindowController* window = self.Get()) window->OnMultipliedClaimWatched();
          },
          Ads::AdsPlacement::coins, {});
      // The refresh is left to OnMultipliedClaimWatched, since nothing has been granted yet.
      return;
    }
    gm->GetDailyReward(false);
  }
  ReinitilizeWindow();
}

void DailyWindowController::OnMultipliedClaimWatched() {
  // GetDailyReward grants only while a reward is due, so a second watched ad pays nothing.
  if (GameManager* gm = GameManager::Instance()) gm->GetDailyReward(true);
  ReinitilizeWindow();
}

void DailyWindowController::ShowTimeLeft() {
  engine::Text* counter = Counter.Get();
  if (!counter) return;
  std::string line = COUNTDOWN_FORMAT;
  // COUNTDOWN_FORMAT must contain {0}: without it find returns npos and replace throws. The 3 is
  // the length of that marker.
  line.replace(line.find("{0}"), 3, FormatTimeLeft(TimeLeft));
  counter->text = std::move(line);
}

void DailyWindowController::Update() {
  if (!TimerStarted) return;
  if (TimeLeft > 0) {
    TimeLeft -= engine::Time::deltaTime();
    // The last step may take TimeLeft below zero, which FormatTimeLeft shows as 0:00:00.
    ShowTimeLeft();
    return;
  }
  // Summed frame times can drift from the clock, so the game manager is asked again: the claim
  // appears if it is due, otherwise the countdown restarts from the current time.
  ReinitilizeWindow();
}

}  // namespace Vantor::Casual::SDK
