#pragma once
// Kinds of objects the player carries; the kind picks the hold point and the pose.
#include <cstdint>

namespace Vantor::Palvo {

enum class CollectibleType : int32_t { Vertical = 0, Large = 1, Small = 2, Animal = 3 };

/// Registers the names, so data may name the kinds.
void RegisterCollectibleType();

}  // namespace Vantor::Palvo
