#include "engine/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

VoiceId AudioBackend::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  return mixer_.Play(std::move(clip), volume, loop);
}

void AudioBackend::Stop(VoiceId voice) { mixer_.Stop(voice); }

void AudioBackend::AdvanceWithoutDevice(double seconds) {
  if (seconds > 0.0) pendingFrames_ += seconds * AudioMixer::kSampleRate;
  auto frames = static_cast<std::size_t>(std::floor(pendingFrames_));
  pendingFrames_ -= static_cast<double>(frames);
  while (frames > 0) {
    const std::size_t chunk = std::min(frames, kScratchFrames);
    // Nobody hears it: the voices move on without their samples being made (mixing
    // them was half of a headless frame).
    mixer_.Advance(chunk);
    frames -= chunk;
    // Nothing left to hear: a stopping voice fades out within one full chunk.
    if (chunk == kScratchFrames && mixer_.PlayingCount() == 0) break;
  }
  mixer_.ReleaseFinished();
}

}  // namespace engine
