#pragma once
// A cohort's sound table: two parallel lists, the sound ids and the clips
// (resource paths of the sound files, "audio/Tap").
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "feedback/AudioClipsEnum.h"

namespace Vantor::Casual::SDK {

struct AudioConfig {
  std::vector<AudioClipsEnum> AudioClipsTypes;
  std::vector<std::string> AudioClips;

  /// The clip of `id`: the one at the first position of `id` in AudioClipsTypes;
  /// nullptr when the id is absent or the clip list is shorter.
  const std::string* GetClip(AudioClipsEnum id) const;

  static void Describe(engine::TypeBuilder<AudioConfig>& t) {
    RegisterAudioClipsEnum();
    t.Field("AudioClipsTypes", &AudioConfig::AudioClipsTypes);
    t.Field("AudioClips", &AudioConfig::AudioClips).ResourcePaths();
  }
};

}  // namespace Vantor::Casual::SDK
