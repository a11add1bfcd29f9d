/*
 * Registers the reward kinds with the engine under the names "Coins" and "Skin".
 */
#include "skins/mechanics/RewardType.h"

#include "engine/reflect/TypeBuilder.h"

namespace Vantor::Casual::SDK::Mechanics {

void RegisterRewardType() {
  engine::RegisterEnum<RewardType>("RewardType", {{"Coins", RewardType::Coins}, {"Skin", RewardType::Skin}});
}

}  // namespace Vantor::Casual::SDK::Mechanics
