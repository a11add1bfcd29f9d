#pragma once
// One prize of the ads chests: coins, or a skin (CoinsCount is then its catalogue
// index), with its draw range once the chances are laid out.
#include "engine/reflect/TypeBuilder.h"
#include "skins/mechanics/RewardType.h"

namespace Vantor::Casual::SDK::Mechanics {

struct AdsChestReward {
  Mechanics::RewardType RewardType = Mechanics::RewardType::Coins;
  int CoinsCount = 0;  // coins, or the skin index of a Skin reward
  int Weight = 0;      // expected >= 1
  // Computed for a draw, not data.
  int MinimalChance = 0;
  int MaximalChance = 0;
  bool AlreadyUsed = false;

  void MarkAsUsed() { AlreadyUsed = true; }
  void Default() { AlreadyUsed = false; }

  static void Describe(engine::TypeBuilder<AdsChestReward>& t) {
    t.Field("RewardType", &AdsChestReward::RewardType);
    t.Field("CoinsCount", &AdsChestReward::CoinsCount);
    t.Field("Weight", &AdsChestReward::Weight);
  }
};

}  // namespace Vantor::Casual::SDK::Mechanics
