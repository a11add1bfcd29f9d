#pragma once
// One coin prize of the prize machine, with its draw range once the chances are laid out.
#include "engine/reflect/TypeBuilder.h"

namespace Vantor::Casual::SDK::Mechanics {

struct PrizeMachineReward {
  int CoinsCount = 0;
  int Weight = 0;  // expected >= 1
  // Computed for a visit, not data.
  int MinimalChance = 0;
  int MaximalChance = 0;
  bool AlreadyUsed = false;

  void MarkAsUsed() { AlreadyUsed = true; }
  void Default() { AlreadyUsed = false; }

  static void Describe(engine::TypeBuilder<PrizeMachineReward>& t) {
    t.Field("CoinsCount", &PrizeMachineReward::CoinsCount);
    t.Field("Weight", &PrizeMachineReward::Weight);
  }
};

}  // namespace Vantor::Casual::SDK::Mechanics
