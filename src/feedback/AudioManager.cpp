/*
 * Plays effects and music through two editor-set sources, with the mute switches read from
 * GameManager at each call. InitializeAudio stores the clip table that PlaySound later looks ids
 * up in, so it has to run before effects can be found. Started effects are also noted in a bounded
 * list, which TakePlayedSounds hands over and empties.
 */
#include "feedback/AudioManager.h"

#include "core/GameManager.h"
#include "core/SdkLogger.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/object/Runtime.h"

namespace Vantor::Casual::SDK {

using Vantor::AppSDK::Core::SdkLogger;

void AudioManager::Describe(engine::TypeBuilder<AudioManager>& t) {
  // PlaySound takes this enum as its parameter, so its names are registered along with the
  // methods. Other callers may register it too, since the call is idempotent.
  RegisterAudioClipsEnum();
  using A = AudioManager;
  t.Base<Vantor::AppSDK::Core::GenericMBSingletone<AudioManager>>();
  t.Field("SoundEffects", &A::SoundEffects);
  t.Field("MusicSource", &A::MusicSource);
  t.Field("EffectsSource", &A::EffectsSource);
  t.Method("PlaySound", &A::PlaySound);
  t.Method("MuteMusic", &A::MuteMusic);
  t.Method("MuteSounds", &A::MuteSounds);
}

void AudioManager::InitializeAudio(const AudioConfig& audioConfig) {
  _audioConfig = audioConfig;
  MuteMusic();
}

void AudioManager::PlaySound(AudioClipsEnum soundType) {
  const GameManager* gm = GameManager::Instance();
  // Without a GameManager sounds count as on. A muted call leaves before the list is touched, so
  // it is not reported as played.
  if (gm && gm->SoundsMuted) return;
  engine::AudioClipAsset* clip = nullptr;
  if (const std::string* path = _audioConfig.GetClip(soundType)) {
    engine::Runtime& rt = engine::Runtime::Current();
    // HasAssets is asked before Assets() is used, and a path that does not exist leaves clip null,
    // which ends in the warning below.
    if (rt.HasAssets() && rt.Assets().Exists(*path)) clip = rt.Assets().Load<engine::AudioClipAsset>(*path);
  }
  engine::AudioSource* source = EffectsSource.Get();
  // An absent effects source gives the same "not found" text as an absent clip.
  if (!clip || !source) {
    SdkLogger::Warning("Sount " + AudioClipsEnumName(soundType) + " not found");
    return;
  }
  source->SetClip(clip);
  source->Play();
  // Dropping the oldest id first keeps the list at 256: the 257th sound pushes out the first.
  if (_played.size() >= MAX_PLAYED_SOUNDS) _played.erase(_played.begin());
  _played.push_back(soundType);
}

void AudioManager::MuteMusic() {
  engine::AudioSource* music = MusicSource.Get();
  if (!music) return;
  const GameManager* gm = GameManager::Instance();
  if (gm && gm->MusicMuted)
    music->Stop();
  else
    music->Play();
}

void AudioManager::MuteSounds() { SoundEffects.Invoke(); }

std::vector<AudioClipsEnum> AudioManager::TakePlayedSounds() {
  std::vector<AudioClipsEnum> taken;
  // The swap leaves _played empty, so each id is handed out once.
  taken.swap(_played);
  return taken;
}

}  // namespace Vantor::Casual::SDK
