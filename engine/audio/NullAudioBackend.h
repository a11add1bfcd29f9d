#pragma once
// The backend without a device: headless runs and tests. Voices advance on a simulated
// clock (Update's deltas), so a one-shot stops playing when its length has passed, and
// every play and stop is recorded for tests to read.
#include <cstddef>
#include <deque>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

struct AudioPlayRecord {
  std::string clip;  // the clip's name
  float volume = 1.0f;
  bool loop = false;
  double time = 0.0;  // the backend's clock when it started
  VoiceId voice;
};

struct AudioStopRecord {
  std::string clip;
  double time = 0.0;
  VoiceId voice;
};

class NullAudioBackend final : public AudioBackend {
 public:
  /// Records kept of each kind; older ones are dropped so long headless runs stay small.
  static constexpr std::size_t kMaxRecords = 4096;

  NullAudioBackend() = default;

  /// Records the play of any clip (also one that found no free voice: the request was
  /// made); a null clip is refused by the mixer and not recorded.
  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume = 1.0f,
               bool loop = false) override;
  /// Records the stop of a voice that was playing; other ids are ignored.
  void Stop(VoiceId voice) override;
  /// Advances the clock and the voices by `deltaSeconds`.
  void Update(double deltaSeconds) override;
  bool HasDevice() const override { return false; }

  /// Seconds of simulated time since construction.
  double Time() const { return time_; }
  const std::deque<AudioPlayRecord>& Plays() const { return plays_; }
  const std::deque<AudioStopRecord>& Stops() const { return stops_; }
  void ClearRecords();

 private:
  double time_ = 0.0;
  std::deque<AudioPlayRecord> plays_;
  std::deque<AudioStopRecord> stops_;
};

}  // namespace engine
