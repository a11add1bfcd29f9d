#pragma once
// Sums the playing voices into the device's buffer. The main thread starts, stops and
// changes voices; the audio device thread calls Mix. One mutex guards the voice table,
// and each side holds it only for a short copy-free pass; Mix never allocates or frees
// (a finished voice keeps its clip until the main thread reuses or releases the slot).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/audio/AudioClip.h"
#include "engine/base/SlotMap.h"

namespace engine {

/// Names one voice: slot index plus generation, so an id of a finished voice never
/// reaches the voice that later reuses its slot. The default id names no voice.
struct VoiceId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0: no voice
  bool IsValid() const { return generation != 0; }
  friend bool operator==(const VoiceId&, const VoiceId&) = default;
};

class AudioMixer {
 public:
  static constexpr int kSampleRate = AudioClip::kSampleRate;
  static constexpr int kChannels = AudioClip::kChannels;
  static constexpr std::size_t kMaxVoices = 32;
  /// Volume changes, mutes and stops glide over this many frames (5 ms) instead of
  /// jumping, which would click.
  static constexpr std::size_t kRampFrames = 240;

  AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  /// Starts `clip` from its beginning. `volume` is clamped to [0, 1]. Returns an
  /// invalid id (and logs why) when the clip is null or every voice is busy.
  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume = 1.0f, bool loop = false);
  /// Stops the voice (a short fade); IsPlaying is false from now on. Unknown or
  /// finished ids are ignored.
  void Stop(VoiceId voice);
  void StopAll();
  void SetVolume(VoiceId voice, float volume);
  /// A muted voice goes on advancing silently and still counts as playing.
  void SetMute(VoiceId voice, bool muted);
  /// Turning looping off lets the voice finish its current pass.
  void SetLoop(VoiceId voice, bool loop);
  /// True from Play until Stop, or until a one-shot reaches its clip's end.
  bool IsPlaying(VoiceId voice) const;
  /// Seconds into the clip of a playing voice; 0 for any other id.
  double Position(VoiceId voice) const;
  /// The clip of a playing voice; nullptr for any other id.
  std::shared_ptr<const AudioClip> Clip(VoiceId voice) const;
  /// Voices playing now.
  std::size_t PlayingCount() const;
  /// Drops the clip references of finished voices (main thread; never in Mix).
  void ReleaseFinished();

  /// Writes `frames` interleaved stereo frames to `out` (overwriting it): the sum of the
  /// voices, softly limited so that it never leaves [-1, 1]. Audio thread safe.
  void Mix(float* out, std::size_t frames);
  /// Moves the voices on by `frames` exactly as Mix would (fades, loops, one-shots
  /// ending), without making the samples: for running without a device.
  void Advance(std::size_t frames);

 private:
  // A finished voice keeps its slot (and clip) until the main thread frees it.
  enum class State : std::uint8_t { Playing, Stopping, Finished };

  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    State state = State::Playing;
    bool loop = false;
    bool muted = false;
    float volume = 1.0f;
    float gain = 0.0f;  // what is applied now; ramps towards volume (or 0)
    std::size_t position = 0;  // next frame to play
  };

  Voice* Find(VoiceId voice) { return voices_.Get(voice); }
  const Voice* Find(VoiceId voice) const { return voices_.Get(voice); }
  /// Frees the finished voices' slots, handing their clips to `released` (to be let go
  /// of after the lock). Main thread, under the lock.
  void FreeFinished(std::array<std::shared_ptr<const AudioClip>, kMaxVoices>& released);
  static void MixVoice(Voice& voice, float* out, std::size_t frames);
  // One frame's step of the gain toward its target; false once a stopping voice is silent.
  static bool RampGain(Voice& voice);
  static void AdvanceVoice(Voice& voice, std::size_t frames);
  template <typename Frames>
  static void MixFrames(Voice& voice, const Frames& clip, std::size_t length, float* out, std::size_t frames);

  mutable std::mutex mutex_;
  SlotMap<Voice, VoiceId> voices_{kMaxVoices};  // storage reserved up front: Mix never allocates
};

}  // namespace engine
