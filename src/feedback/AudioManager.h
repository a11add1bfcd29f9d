#pragma once
// The game's one music track and its named sound effects. Effects play by id on the
// single effects source (a new one cuts off the one still playing) unless the player
// switched sounds off; the music follows the music switch; MuteSounds tells every
// scene source with an AudioSourceController to follow the sound switch. The clips
// come from the active cohort's AudioConfig, handed over by the game's start-up.
//
// The ids played are also kept for automation (TakePlayedSounds), a bounded list.
#include <string>
#include <vector>

#include "core/AudioConfig.h"
#include "core/GenericMBSingletone.h"
#include "engine/audio/AudioSource.h"
#include "engine/events/Event.h"
#include "engine/object/Ref.h"
#include "feedback/AudioClipsEnum.h"

namespace Vantor::Casual::SDK {

class AudioManager : public Vantor::AppSDK::Core::GenericMBSingletone<AudioManager> {
 public:
  /// At most this many played ids wait for TakePlayedSounds; older ones are dropped.
  static constexpr size_t MAX_PLAYED_SOUNDS = 256;

  static void Describe(engine::TypeBuilder<AudioManager>& t);

  /// Keeps the configuration, then MuteMusic(). Once, from the game's start-up.
  void InitializeAudio(const AudioConfig& audioConfig);
  /// The effect's clip on EffectsSource, from its start. Nothing while sounds are
  /// off; an id without a clip logs "Sount {id} not found" and plays nothing.
  void PlaySound(AudioClipsEnum soundType);
  /// Stops the music while GameManager.MusicMuted, else plays it from its beginning.
  void MuteMusic();
  /// Raises SoundEffects: every registered source applies the sound switch.
  void MuteSounds();

  /// The ids PlaySound started since the last call, oldest first.
  std::vector<AudioClipsEnum> TakePlayedSounds();

  // Editor-set.
  engine::Event<> SoundEffects;  // the sources that follow the sound switch
  engine::Ref<engine::AudioSource> MusicSource;    // its clip and loop are editor-set
  engine::Ref<engine::AudioSource> EffectsSource;  // every effect plays here

  const AudioConfig& Config() const { return _audioConfig; }

 private:
  AudioConfig _audioConfig;
  std::vector<AudioClipsEnum> _played;
};

}  // namespace Vantor::Casual::SDK
