/*
 * StartAccumulation stores the range and starts a delayed routine, which raises
 * AccumulationStarted; Update then moves CurrentProgress and redraws through Show until the end is
 * reached. NeedUnlockSkin decides which report the GUI gets: the unlock of the screen as the fill
 * begins, or the goal after a full bar and a further wait.
 */
#include "gui/AccumulationHelper.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "engine/loop/Time.h"
#include "gui/GuiController.h"
#include "services/LocalizationController.h"

namespace Vantor::Casual::SDK {

namespace {
// NaN is handled first because std::clamp would not bring it into range, and Show converts the
// result to an integer.
float ClampPercent(float percent) { return std::isnan(percent) ? 0.f : std::clamp(percent, 0.f, 100.f); }
}  // namespace

void AccumulationHelper::Describe(engine::TypeBuilder<AccumulationHelper>& t) {
  using A = AccumulationHelper;
  t.Base<engine::Behaviour>();
  t.Field("Percents", &A::Percents);
  t.Field("FillImage", &A::FillImage);
  t.Field("FillSpeed", &A::FillSpeed);
  t.Field("LocalStartProgress", &A::LocalStartProgress);
  t.Field("LocalEndProgress", &A::LocalEndProgress);
  t.Field("AccumulationStarted", &A::AccumulationStarted);
  t.Field("NeedUnlockSkin", &A::NeedUnlockSkin);
  t.Field("LocalSkinIndex", &A::LocalSkinIndex);
  t.Field("CurrentProgress", &A::CurrentProgress);
  t.Method("InitializePercent", &A::InitializePercent);
  t.Method("StartAccumulation", &A::StartAccumulation);
}

void AccumulationHelper::Start() { InitializePercent(); }

void AccumulationHelper::Show(float percent, bool roundText) {
  percent = ClampPercent(percent);
  if (engine::Text* text = Percents.Get())
    // Halves go to the even integer (the default rounding mode). The sign's place is the
    // language's ("50 %" in French).
    LocalizationController::SetText(
        text, "percent",
        {std::to_string(roundText ? static_cast<long>(std::nearbyint(percent)) : static_cast<long>(percent))}, "{0}%");
  // The bar takes the unrounded value: at 49.6 a rounded text reads 50 while the fill is 0.496.
  if (engine::UiImage* fill = FillImage.Get()) fill->fillAmount = percent / 100.f;
}

void AccumulationHelper::InitializePercent() {
  const GameManager* gm = GameManager::Instance();
  Show(static_cast<float>(gm ? gm->CurrentAccumulationProgress : 0), false);
}

void AccumulationHelper::StartAccumulation(int startProgress, int endProgress, int skinIndex) {
  LocalSkinIndex = skinIndex;
  LocalStartProgress = static_cast<float>(startProgress);
  LocalEndProgress = static_cast<float>(endProgress);
  // Set before the routine starts, since DelayedStart reads it after its wait.
  NeedUnlockSkin = endProgress >= 100;
  StartRoutine(DelayedStart());
}

engine::Routine AccumulationHelper::DelayedStart() {
  co_await engine::WaitForSeconds(START_DELAY_SECONDS);
  AccumulationStarted = true;
  // No wait separates this from the flag above, so Update cannot see the flag with an old
  // progress.
  CurrentProgress = LocalStartProgress;
  if (!NeedUnlockSkin) ReportUnlockScreen();
}

void AccumulationHelper::Update() {
  if (!AccumulationStarted) return;
  const bool canFill = FillSpeed > 0.f;  // false for NaN too
  // From 20 to 65 at 9 percent per second the fill takes about 5 seconds. An end at or below the
  // start finishes on the first update.
  if (canFill && LocalEndProgress - CurrentProgress > FINISH_EPSILON) {
    CurrentProgress += FillSpeed * engine::Time::deltaTime();
    Show(CurrentProgress, true);
    return;
  }
  // The last step can stop slightly short or run past, so the exact end is stored here.
  CurrentProgress = LocalEndProgress;
  // Lowered before the prize is handled, so later frames return early and DelayedUnlock is started
  // once per fill.
  AccumulationStarted = false;
  if (!canFill) Show(CurrentProgress, true);  // no steps were shown: the end at once
  if (NeedUnlockSkin) {
    // The fill may end at 99.96, so the bar is set to exactly full before the wait.
    Show(100.f, true);
    StartRoutine(DelayedUnlock());
  }
}

engine::Routine AccumulationHelper::DelayedUnlock() {
  co_await engine::WaitForSeconds(UNLOCK_DELAY_SECONDS);
  ReportGoalReached();
}

void AccumulationHelper::ReportUnlockScreen() {
  const GameManager* gm = GameManager::Instance();
  // A missing game manager or GUI controller drops the report silently.
  if (GuiController* gui = gm ? gm->Gui.Get() : nullptr) gui->UnlockAccumulationScreen();
}

void AccumulationHelper::ReportGoalReached() {
  const GameManager* gm = GameManager::Instance();
  if (GuiController* gui = gm ? gm->Gui.Get() : nullptr) gui->AccumulationGoalReached();
}

}  // namespace Vantor::Casual::SDK
