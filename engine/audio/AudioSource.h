#pragma once
// A sound emitter on a game object: plays its clip (Play, looping or not) and any
// number of one-shots (PlayOneShot) through the run's audio module. Volume, mute
// and loop apply at once to what is playing. Disabling or destroying the source
// stops every voice it started. The run needs the audio module (InstallAudio);
// without it, playing is refused with one warning per run.
#include <utility>
#include <vector>

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioMixer.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"

namespace engine {

class AudioBackend;

class AudioSource final : public Behaviour {
 public:
  static void Describe(TypeBuilder<AudioSource>& t);

  /// What Play plays; a change takes effect at the next Play. An asset of the run.
  Ref<AudioClipAsset> clip;
  /// Play when the source is enabled (also when it first wakes). = true
  bool playOnAwake = true;

  float volume() const { return volume_; }
  /// Clamped to 0..1. = 1
  void SetVolume(float volume);
  bool mute() const { return mute_; }
  /// A muted source's voices go on silently (and still count as playing); one
  /// started muted is recorded by the null backend at volume 0. = false
  void SetMute(bool mute);
  bool loop() const { return loop_; }
  /// Turning it off lets the clip finish its current pass. = false
  void SetLoop(bool loop);
  void SetClip(AudioClipAsset* c) { clip = c; }

  /// Plays `clip` from its beginning, cutting off what Play started before.
  void Play();
  /// Stops the clip and every one-shot of this source.
  void Stop();
  /// Plays `oneShot` once at `volumeScale` times the source's volume, beside whatever plays.
  void PlayOneShot(AudioClipAsset* oneShot, float volumeScale = 1.f);
  /// True while the clip started by Play plays (one-shots do not count).
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioBackend* Backend(const char* what) const;
  VoiceId StartVoice(AudioBackend& backend, const AudioClipAsset& c, float volume, bool loop) const;
  void PruneOneShots(AudioBackend& backend);

  float volume_ = 1.f;
  bool mute_ = false;
  bool loop_ = false;
  VoiceId voice_;
  std::vector<std::pair<VoiceId, float>> oneShots_;  // voice and its volume scale
};

}  // namespace engine
