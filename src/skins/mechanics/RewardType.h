#pragma once
// What a prize gives: coins, or a skin of the catalogue.
#include <cstdint>

namespace Vantor::Casual::SDK::Mechanics {

enum class RewardType : int32_t { Coins = 0, Skin = 1 };

void RegisterRewardType();

}  // namespace Vantor::Casual::SDK::Mechanics
