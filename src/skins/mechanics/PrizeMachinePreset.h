#pragma once
// A cohort's prize machine settings: the key limits the economy keeps to, and the prize table.
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "skins/mechanics/PrizeMachineReward.h"

namespace Vantor::Casual::SDK::Mechanics {

class PrizeMachinePreset : public engine::ScriptableObject {
 public:
  static void Describe(engine::TypeBuilder<PrizeMachinePreset>& t) {
    t.Base<engine::ScriptableObject>();
    t.Field("MaxKeysCount", &PrizeMachinePreset::MaxKeysCount);
    t.Field("MinimalKeysForShowWindow", &PrizeMachinePreset::MinimalKeysForShowWindow);
    t.Field("RewardedAdsCount", &PrizeMachinePreset::RewardedAdsCount);
    t.Field("WeightForSkin", &PrizeMachinePreset::WeightForSkin);
    t.Field("GoldRewards", &PrizeMachinePreset::GoldRewards);
  }

  int MaxKeysCount = 3;              // = 3, most keys held; also the keys one rewarded ad grants
  int MinimalKeysForShowWindow = 3;  // = 3, keys (held plus collected) that open the machine
  int RewardedAdsCount = 2;          // = 2, key ads offered per visit
  int WeightForSkin = 10;            // = 10
  std::vector<PrizeMachineReward> GoldRewards;
};

}  // namespace Vantor::Casual::SDK::Mechanics
