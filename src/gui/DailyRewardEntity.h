#pragma once
// One day of the daily reward cycle.
#include "engine/reflect/TypeBuilder.h"

namespace Vantor::Casual::SDK {

struct DailyRewardEntity {
  bool isSkin = false;
  int Value = 0;             // coins, or the skin index when isSkin
  int AlternativeValue = 0;  // coins given instead of the skin once the cycle repeats

  static void Describe(engine::TypeBuilder<DailyRewardEntity>& t) {
    t.Field("isSkin", &DailyRewardEntity::isSkin);
    t.Field("Value", &DailyRewardEntity::Value);
    t.Field("AlternativeValue", &DailyRewardEntity::AlternativeValue);
  }
};

}  // namespace Vantor::Casual::SDK
