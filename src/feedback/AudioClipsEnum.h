#pragma once
// The game's sound ids, as configuration data names them.
#include <cstdint>
#include <string>

namespace Vantor::Casual::SDK {

enum class AudioClipsEnum : int32_t {
  CoinCollected = 0,
  Finish = 1,
  Tap = 2,
  Deceleration = 3,
  SkinSelect = 4,
  SkinSelectFinish = 5,
  Water = 6,
  Impact = 7,
  Beep = 8,
};

/// "Tap", "Beep", ...; the number as text for a value outside the list.
std::string AudioClipsEnumName(AudioClipsEnum id);
/// Registers the names with the type registry (idempotent).
void RegisterAudioClipsEnum();

}  // namespace Vantor::Casual::SDK
