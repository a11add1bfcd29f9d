/*
 * Runs voices on a simulated clock and logs plays and stops, dropping the oldest record past the
 * limit.
 */
#include "engine/audio/NullAudioBackend.h"

namespace engine {
namespace {

template <typename T>
void Keep(std::deque<T>& records, T record) {
  records.push_back(std::move(record));
  if (records.size() > NullAudioBackend::kMaxRecords) records.pop_front();
}

}  // namespace

VoiceId NullAudioBackend::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  // Copied now, since the clip is moved away below.
  std::string name = clip ? clip->Name() : std::string();
  const bool hasClip = clip != nullptr;
  const VoiceId voice = AudioBackend::Play(std::move(clip), volume, loop);
  // The volume is logged as requested, before the mixer clamps it.
  if (hasClip) Keep(plays_, AudioPlayRecord{std::move(name), volume, loop, time_, voice});
  return voice;
}

void NullAudioBackend::Stop(VoiceId voice) {
  // Fetched before stopping, because the mixer returns no clip once the voice is Stopping.
  auto clip = mixer_.Clip(voice);
  AudioBackend::Stop(voice);
  if (clip) Keep(stops_, AudioStopRecord{clip->Name(), time_, voice});
}

void NullAudioBackend::Update(double deltaSeconds) {
  if (deltaSeconds > 0.0) time_ += deltaSeconds;
  AdvanceWithoutDevice(deltaSeconds);
}

void NullAudioBackend::ClearRecords() {
  plays_.clear();
  stops_.clear();
}

}  // namespace engine
