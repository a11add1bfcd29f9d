#pragma once
// One day cell of the daily rewards window: the coin or skin picture, the coin amount,
// and the highlight of the day to claim next (days already passed in this cycle fade).
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "gui/DailyRewardEntity.h"

namespace Vantor::Casual::SDK {

class DailyDayController : public engine::Behaviour {
 public:
  static constexpr float PASSED_DAY_ALPHA = 0.7f;

  static void Describe(engine::TypeBuilder<DailyDayController>& t);

  /// Refreshes the cell from its day's record and the game manager's day counter.
  /// Without a game manager the cell reads as day 1 of a one-day cycle.
  void InitializeDay(const DailyRewardEntity& daySettings);

  // Editor-set.
  int DayNumber = 1;  // 1-based position in the cycle
  engine::Ref<engine::GameObject> ActiveDayBG;
  engine::Ref<engine::GameObject> NotActiveDayBG;
  engine::Ref<engine::Text> CoinsReward;
  engine::Ref<engine::GameObject> CoinsGroup;
  engine::Ref<engine::GameObject> CarGroup;
  /// Fades the whole cell; the cell's own group when not set.
  engine::Ref<engine::CanvasGroup> Canvas;
};

}  // namespace Vantor::Casual::SDK
