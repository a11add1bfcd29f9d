/*
 * Keeps a fixed table of voices and turns them into sound or, without a device, just moves them
 * through time. Control calls change a voice's state and targets under the mutex, and Mix or
 * Advance acts on them later. A voice goes from Playing to Finished at its clip's end, or through
 * Stopping while its gain fades to zero. Finished voices hold their slot until Play or
 * ReleaseFinished runs FreeFinished. MixFrames and AdvanceVoice must keep the same order of gain
 * step, position step and end check to stay in agreement.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// A full glide from 0 to 1 takes 240 frames; a change from 1 to 0.5 takes half as many.
constexpr float kRampStep = 1.0f / static_cast<float>(AudioMixer::kRampFrames);
// Below this the sum passes untouched; above it bends smoothly towards 1.
constexpr float kLimiterKnee = 0.9f;

// The bend meets the straight part at the knee, and tanh stays within 1, so the result does too. A
// sum of 0.5 is unchanged, 1.0 becomes about 0.976, and 2.0 lands almost at 1.
float Limit(float x) {
  const float magnitude = std::fabs(x);
  if (magnitude <= kLimiterKnee) return x;
  const float bent =
      kLimiterKnee + (1.0f - kLimiterKnee) * std::tanh((magnitude - kLimiterKnee) / (1.0f - kLimiterKnee));
  return std::copysign(bent, x);
}

float ClampVolume(float volume) {
  if (!(volume > 0.0f)) return 0.0f;  // also catches NaN
  return std::min(volume, 1.0f);
}

}  // namespace

AudioMixer::AudioMixer() { voices_.Reserve(kMaxVoices); }

// Each voice's slot index is unique, so no clip overwrites another in `released`. Moving the clip
// out matters: dropping the last reference here would free its samples while the audio thread may
// be waiting for the lock.
void AudioMixer::FreeFinished(std::array<std::shared_ptr<const AudioClip>, kMaxVoices>& released) {
  voices_.ForEach([&](VoiceId id, Voice& v) {
    if (v.state == State::Finished && id.index < kMaxVoices) {
      released[id.index] = std::move(v.clip);
      voices_.Remove(id);
    }
  });
}

VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  if (!clip) {
    Log::Error("audio: cannot play a missing clip");
    return {};
  }
  std::array<std::shared_ptr<const AudioClip>, kMaxVoices> released;  // freed after the lock is let go
  VoiceId id;
  {
    std::lock_guard lock(mutex_);
    FreeFinished(released);
    Voice voice;
    // Copied, not moved, because the warning below still needs the clip's name.
    voice.clip = clip;
    voice.loop = loop;
    voice.volume = ClampVolume(volume);
    // Starting at the target gain skips the ramp, so the clip's first frames are heard at the
    // requested volume.
    voice.gain = voice.volume;
    id = voices_.Insert(std::move(voice));
  }
  if (!id.IsValid()) {
    Log::Warning(fmt::format("audio: all {} voices are busy; '{}' is not played", kMaxVoices,
                             clip->Name()));
  }
  return id;
}

void AudioMixer::Stop(VoiceId voice) {
  std::lock_guard lock(mutex_);
  // Only a playing voice may enter Stopping; a Finished one must not be revived.
  if (Voice* v = Find(voice); v && v->state == State::Playing) v->state = State::Stopping;
}

void AudioMixer::StopAll() {
  std::lock_guard lock(mutex_);
  voices_.ForEach([](VoiceId, Voice& v) {
    if (v.state == State::Playing) v.state = State::Stopping;
  });
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) v->volume = ClampVolume(volume);
}

void AudioMixer::SetMute(VoiceId voice, bool muted) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) v->muted = muted;
}

void AudioMixer::SetLoop(VoiceId voice, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) v->loop = loop;
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(voice);
  return v && v->state == State::Playing;
}

double AudioMixer::Position(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(voice);
  if (!v || v->state != State::Playing) return 0.0;
  return static_cast<double>(v->position) / kSampleRate;
}

std::shared_ptr<const AudioClip> AudioMixer::Clip(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(voice);
  return v && v->state == State::Playing ? v->clip : nullptr;
}

std::size_t AudioMixer::PlayingCount() const {
  std::lock_guard lock(mutex_);
  std::size_t playing = 0;
  voices_.ForEach([&](VoiceId, const Voice& v) { playing += v.state == State::Playing; });
  return playing;
}

void AudioMixer::ReleaseFinished() {
  std::array<std::shared_ptr<const AudioClip>, kMaxVoices> released;
  {
    std::lock_guard lock(mutex_);
    FreeFinished(released);
  }
}

namespace {

// A clip's frame as a left/right pair, for each way clips store their samples.
struct FloatStereoFrames {
  const float* data;
  float Left(std::size_t f) const { return data[2 * f]; }
  float Right(std::size_t f) const { return data[2 * f + 1]; }
};
struct Pcm16StereoFrames {
  const std::int16_t* data;
  // Dividing by 32768 maps -32768 to -1 and 32767 to just under 1.
  float Left(std::size_t f) const { return static_cast<float>(data[2 * f]) * (1.0f / 32768.0f); }
  float Right(std::size_t f) const { return static_cast<float>(data[2 * f + 1]) * (1.0f / 32768.0f); }
};
struct Pcm16MonoFrames {
  const std::int16_t* data;
  float Left(std::size_t f) const { return static_cast<float>(data[f]) * (1.0f / 32768.0f); }
  float Right(std::size_t f) const { return Left(f); }
};

}  // namespace

bool AudioMixer::RampGain(Voice& voice) {
  // Stopping wins over volume, so SetVolume during a fade-out can't bring the voice back.
  const float target = (voice.state == State::Stopping || voice.muted) ? 0.0f : voice.volume;
  if (voice.gain < target) {
    // min and max land the gain exactly on the target instead of swinging around it; AdvanceVoice
    // relies on this when it compares the two for equality.
    voice.gain = std::min(target, voice.gain + kRampStep);
  } else if (voice.gain > target) {
    voice.gain = std::max(target, voice.gain - kRampStep);
  }
  if (voice.state == State::Stopping && voice.gain <= 0.0f) {
    voice.state = State::Finished;
    return false;
  }
  return true;
}

template <typename Frames>
void AudioMixer::MixFrames(Voice& voice, const Frames& clip, std::size_t length, float* out, std::size_t frames) {
  for (std::size_t f = 0; f < frames; ++f) {
    if (!RampGain(voice)) return;
    out[2 * f] += clip.Left(voice.position) * voice.gain;
    out[2 * f + 1] += clip.Right(voice.position) * voice.gain;
    // Ending right after the last frame makes a one-shot stop playing exactly on time.
    if (++voice.position == length) {
      if (voice.loop && voice.state == State::Playing) {
        voice.position = 0;
      } else {
        voice.state = State::Finished;
        return;
      }
    }
  }
}

void AudioMixer::MixVoice(Voice& voice, float* out, std::size_t frames) {
  const AudioClip& clip = *voice.clip;
  const std::size_t length = clip.Frames();
  // Without this check an empty clip would be read out of bounds, since MixFrames tests for the
  // end only after playing a frame.
  if (voice.position >= length) {  // an empty clip, or looping was turned off at the end
    voice.state = State::Finished;
    return;
  }
  if (!clip.Float().empty()) {
    MixFrames(voice, FloatStereoFrames{clip.Float().data()}, length, out, frames);
  } else if (clip.Channels() == 2) {
    MixFrames(voice, Pcm16StereoFrames{clip.Pcm16().data()}, length, out, frames);
  } else {
    MixFrames(voice, Pcm16MonoFrames{clip.Pcm16().data()}, length, out, frames);
  }
}

void AudioMixer::Mix(float* out, std::size_t frames) {
  std::memset(out, 0, frames * kChannels * sizeof(float));
  {
    std::lock_guard lock(mutex_);
    voices_.ForEach([&](VoiceId, Voice& v) {
      if (v.state == State::Playing || v.state == State::Stopping) MixVoice(v, out, frames);
    });
  }
  // Limits the finished sum, not single voices, and needs no lock because it touches only the
  // caller's buffer.
  for (std::size_t i = 0; i < frames * kChannels; ++i) out[i] = Limit(out[i]);
}

// MixFrames's steps without the samples. Frame by frame while a fade runs; once the
// gain sits at its target, whole stretches up to the clip's end at once.
void AudioMixer::AdvanceVoice(Voice& voice, std::size_t frames) {
  const std::size_t length = voice.clip->Frames();
  if (voice.position >= length) {
    voice.state = State::Finished;
    return;
  }
  std::size_t f = 0;
  while (f < frames) {
    const float target = (voice.state == State::Stopping || voice.muted) ? 0.0f : voice.volume;
    std::size_t step = 1;
    // A stopping voice takes this branch even at gain 0, as when muted, because RampGain is what
    // marks a silent one Finished.
    if (voice.gain != target || voice.state == State::Stopping) {
      if (!RampGain(voice)) return;
    } else {
      // With 250 frames to go and a looping voice at 900 of 1000, the steps are 100, a wrap to 0,
      // then 150.
      step = std::min(frames - f, length - voice.position);
    }
    f += step;
    voice.position += step;
    if (voice.position == length) {
      if (voice.loop && voice.state == State::Playing) {
        voice.position = 0;
      } else {
        voice.state = State::Finished;
        return;
      }
    }
  }
}

void AudioMixer::Advance(std::size_t frames) {
  std::lock_guard lock(mutex_);
  voices_.ForEach([&](VoiceId, Voice& v) {
    if (v.state == State::Playing || v.state == State::Stopping) AdvanceVoice(v, frames);
  });
}

}  // namespace engine
