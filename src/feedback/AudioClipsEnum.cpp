/*
 * Turns sound ids into names and registers the same names with the type registry. Both directions
 * draw on one table, so text made here matches the registered names.
 */
#include "feedback/AudioClipsEnum.h"

#include <array>

#include "engine/reflect/TypeBuilder.h"

namespace Vantor::Casual::SDK {

namespace {
// The position is the enum's number: index 4 is "SkinSelect" because SkinSelect = 4. A new id
// needs its name at the matching index, a larger array size and a pair in RegisterAudioClipsEnum.
constexpr std::array<const char*, 9> kNames = {"CoinCollected",    "Finish", "Tap",    "Deceleration", "SkinSelect",
                                               "SkinSelectFinish", "Water",  "Impact", "Beep"};
}

std::string AudioClipsEnumName(AudioClipsEnum id) {
  const auto i = static_cast<int32_t>(id);
  // The sign is tested before the cast to size_t, as a negative id would become a huge index. Id 9
  // falls through and returns "9".
  if (i >= 0 && i < static_cast<int32_t>(kNames.size())) return kNames[static_cast<size_t>(i)];
  return std::to_string(i);
}

void RegisterAudioClipsEnum() {
  std::initializer_list<std::pair<const char*, AudioClipsEnum>> values = {
      {kNames[0], AudioClipsEnum::CoinCollected}, {kNames[1], AudioClipsEnum::Finish},
      {kNames[2], AudioClipsEnum::Tap},           {kNames[3], AudioClipsEnum::Deceleration},
      {kNames[4], AudioClipsEnum::SkinSelect},    {kNames[5], AudioClipsEnum::SkinSelectFinish},
      {kNames[6], AudioClipsEnum::Water},         {kNames[7], AudioClipsEnum::Impact},
      {kNames[8], AudioClipsEnum::Beep}};
  engine::RegisterEnum<AudioClipsEnum>("AudioClipsEnum", values);
}

}  // namespace Vantor::Casual::SDK
