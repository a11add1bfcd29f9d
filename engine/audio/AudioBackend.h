#pragma once
// Where the mixer's output goes. The game talks to one backend per runtime: voices
// are started and changed through it from the main thread, and Update is called once
// per frame with the frame's unscaled delta.
#include <cstddef>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;

  /// See AudioMixer::Play.
  virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume = 1.0f,
                       bool loop = false);
  virtual void Stop(VoiceId voice);
  void SetVolume(VoiceId voice, float volume) { mixer_.SetVolume(voice, volume); }
  void SetMute(VoiceId voice, bool muted) { mixer_.SetMute(voice, muted); }
  void SetLoop(VoiceId voice, bool loop) { mixer_.SetLoop(voice, loop); }
  bool IsPlaying(VoiceId voice) const { return mixer_.IsPlaying(voice); }
  double Position(VoiceId voice) const { return mixer_.Position(voice); }

  /// Once per frame on the main thread.
  virtual void Update(double deltaSeconds) = 0;
  /// True when the mixer feeds a real output device.
  virtual bool HasDevice() const = 0;

  AudioMixer& Mixer() { return mixer_; }

 protected:
  AudioBackend() = default;

  /// Runs the mixer for `seconds` of simulated time, as a device would have pulled it,
  /// so that voices advance and one-shots end on time without a device. Fractions of
  /// a frame carry over to the next call.
  void AdvanceWithoutDevice(double seconds);

  AudioMixer mixer_;

 private:
  static constexpr std::size_t kScratchFrames = 512;
  static_assert(kScratchFrames >= AudioMixer::kRampFrames,
                "a stopping voice must fade out within one scratch chunk");
  double pendingFrames_ = 0.0;
};

}  // namespace engine
