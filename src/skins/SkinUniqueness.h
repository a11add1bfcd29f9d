#pragma once
// How a skin is obtained; it decides which mechanic hands the skin out.
#include <cstdint>

namespace Vantor::Casual::SDK {

enum class SkinUniqueness : int32_t {
  Common = 0,         // bought with coins by the skins window's random unlock
  PrizeMachine = 1,   // the prize machine's skin pool
  SurpriseChest = 2,  // its own page group in the skins window; handed out by no category
  Accumulation = 3,   // the accumulation bar's pool
};

void RegisterSkinUniqueness();

}  // namespace Vantor::Casual::SDK
