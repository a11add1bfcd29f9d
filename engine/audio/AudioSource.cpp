/*
 * Lets a game object start and control sounds through the current run's backend. Play keeps one
 * voice id in voice_, while PlayOneShot appends its voices to oneShots_ with their own scale; the
 * setters store the value and push it to both, except looping, which reaches the main voice only.
 * Stored settings survive without a backend and are used by the next voice started. Disabling and
 * destroying both lead to Stop, which ends the voices and forgets their ids.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/AudioModule.h"

namespace engine {

namespace {
struct AudioWarnings {
  bool noModule = false;  // warned once per run that sound is not installed
};
}  // namespace

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Base<Behaviour>();
  t.Field("clip", &AudioSource::clip);
  // Goes through the setters so that values set by name are clamped and reach sounding voices.
  t.Property("volume", &AudioSource::volume, &AudioSource::SetVolume);
  t.Property("mute", &AudioSource::mute, &AudioSource::SetMute);
  t.Property("loop", &AudioSource::loop, &AudioSource::SetLoop);
  t.Field("playOnAwake", &AudioSource::playOnAwake);
  t.Method("Play", &AudioSource::Play);
  t.Method("Stop", &AudioSource::Stop);
  t.Method("SetMute", &AudioSource::SetMute);
  t.Method("SetVolume", &AudioSource::SetVolume);
  t.Method("isPlaying", &AudioSource::isPlaying);
}

// `what` names the caller for the warning; null means a quiet lookup, used by the setters and
// Stop, which have nothing to play.
AudioBackend* AudioSource::Backend(const char* what) const {
  if (AudioModule* m = AudioModule::Current()) return &m->Backend();
  if (what) {
    auto& warned = Runtime::Current().Statics<AudioWarnings>().noModule;
    if (!warned) {
      warned = true;
      Log::Warning(fmt::format("{}: {} asked for sound, but this run has no audio installed; nothing plays",
                               ToString(), what));
    }
  }
  return nullptr;
}

void AudioSource::SetVolume(float v) {
  volume_ = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
  AudioBackend* b = Backend(nullptr);
  if (!b) return;
  b->SetVolume(voice_, volume_);
  // With volume 0.5 and a scale of 0.4 the one-shot gets 0.2.
  for (auto& [voice, scale] : oneShots_) b->SetVolume(voice, volume_ * scale);
}

void AudioSource::SetMute(bool m) {
  mute_ = m;
  AudioBackend* b = Backend(nullptr);
  if (!b) return;
  b->SetMute(voice_, mute_);
  for (auto& [voice, scale] : oneShots_) b->SetMute(voice, mute_);
}

void AudioSource::SetLoop(bool l) {
  loop_ = l;
  if (AudioBackend* b = Backend(nullptr)) b->SetLoop(voice_, loop_);
}

void AudioSource::Play() {
  AudioBackend* b = Backend("Play");
  if (!b) return;
  if (voice_.IsValid()) b->Stop(voice_);
  // Cleared before the clip check, so a refused Play leaves no old id behind.
  voice_ = {};
  const AudioClipAsset* c = clip.Get();
  if (!c || !c->Clip()) {
    Log::Warning(fmt::format("{}: Play without a clip; nothing plays", ToString()));
    return;
  }
  voice_ = StartVoice(*b, *c, volume_, loop_);
}

VoiceId AudioSource::StartVoice(AudioBackend& backend, const AudioClipAsset& c, float volume, bool loop) const {
  if (!mute_) return backend.Play(c.Clip(), volume, loop);
  // The mixer starts a voice at full gain and glides a mute in; a muted source must
  // not blip, so its voice starts silent and takes its volume once muted.
  const VoiceId v = backend.Play(c.Clip(), 0.f, loop);
  // Mute before volume: a device thread may mix between these calls and would otherwise ramp the
  // gain up.
  backend.SetMute(v, true);
  backend.SetVolume(v, volume);
  return v;
}

void AudioSource::PlayOneShot(AudioClipAsset* oneShot, float volumeScale) {
  AudioBackend* b = Backend("PlayOneShot");
  if (!b) return;
  if (!oneShot || !oneShot->Clip()) {
    Log::Warning(fmt::format("{}: PlayOneShot without a clip; nothing plays", ToString()));
    return;
  }
  // Drops ended one-shots first, so the list doesn't grow with each sound played.
  PruneOneShots(*b);
  const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.f) : 0.f;
  const VoiceId v = StartVoice(*b, *oneShot, volume_ * scale, false);
  if (!v.IsValid()) return;
  oneShots_.emplace_back(v, scale);
}

void AudioSource::Stop() {
  if (AudioBackend* b = Backend(nullptr)) {
    if (voice_.IsValid()) b->Stop(voice_);
    for (auto& [voice, scale] : oneShots_) b->Stop(voice);
  }
  // Forgetting the ids leaves a second Stop, such as OnDestroy after OnDisable, with nothing to
  // do.
  voice_ = {};
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  if (!voice_.IsValid()) return false;
  AudioModule* m = AudioModule::Current();
  return m && m->Backend().IsPlaying(voice_);
}

void AudioSource::PruneOneShots(AudioBackend& backend) {
  std::erase_if(oneShots_, [&](const auto& o) { return !backend.IsPlaying(o.first); });
}

void AudioSource::OnEnable() {
  // Runs on each enable, so re-enabling the source starts the clip over.
  if (playOnAwake && clip) Play();
}

// Disabling comes first on destruction too; OnDestroy covers a source destroyed while disabled.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
