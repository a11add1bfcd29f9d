/*
 * Finds a sound id's clip by its position in the parallel lists.
 */
#include "core/AudioConfig.h"

#include <algorithm>

namespace Vantor::Casual::SDK {

const std::string* AudioConfig::GetClip(AudioClipsEnum id) const {
  auto it = std::find(AudioClipsTypes.begin(), AudioClipsTypes.end(), id);
  if (it == AudioClipsTypes.end()) return nullptr;
  auto i = static_cast<size_t>(it - AudioClipsTypes.begin());
  // The pointer is into AudioClips, so changing that list can invalidate it.
  return i < AudioClips.size() ? &AudioClips[i] : nullptr;
}

}  // namespace Vantor::Casual::SDK
