#include "gui/DailyDayController.h"

#include <string>

#include "core/GameManager.h"

namespace Vantor::Casual::SDK {

namespace {
void SetDayObjectActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* o = go.Get()) o->SetActive(active);
}
}  // namespace

void DailyDayController::Describe(engine::TypeBuilder<DailyDayController>& t) {
  using D = DailyDayController;
  t.Base<engine::Behaviour>();
  t.Field("DayNumber", &D::DayNumber);
  t.Field("ActiveDayBG", &D::ActiveDayBG);
  t.Field("NotActiveDayBG", &D::NotActiveDayBG);
  t.Field("CoinsReward", &D::CoinsReward);
  t.Field("CoinsGroup", &D::CoinsGroup);
  t.Field("CarGroup", &D::CarGroup);
  t.Field("Canvas", &D::Canvas);
}

void DailyDayController::InitializeDay(const DailyRewardEntity& daySettings) {
  const GameManager* gm = GameManager::Instance();
  const int currentDay = gm ? gm->CurrentDay : 1;
  const int total = gm ? gm->GetTotalDailyRewards() : 0;
  // The cycle position of the next claim; an empty cycle has none (day 1 is shown as next).
  const int next = total > 0 ? (currentDay - 1) % total + 1 : 1;

  // A skin day shows the skin until it is claimed in the first cycle, coins from then on.
  const bool skin = daySettings.isSkin && currentDay <= DayNumber;
  SetDayObjectActive(CarGroup, skin);
  SetDayObjectActive(CoinsGroup, !skin);

  SetDayObjectActive(ActiveDayBG, DayNumber == next);
  SetDayObjectActive(NotActiveDayBG, DayNumber != next);
  if (!Canvas) Canvas = GetComponent<engine::CanvasGroup>();
  if (engine::CanvasGroup* group = Canvas.Get()) group->alpha = DayNumber < next ? PASSED_DAY_ALPHA : 1.f;

  if (engine::Text* coins = CoinsReward.Get())
    coins->text = std::to_string(daySettings.isSkin ? daySettings.AlternativeValue : daySettings.Value);
}

}  // namespace Vantor::Casual::SDK
