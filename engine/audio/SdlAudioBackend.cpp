#include "engine/audio/SdlAudioBackend.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/platform/SdlLibrary.h"

namespace engine {

SdlAudioBackend::SdlAudioBackend() = default;

bool SdlAudioBackend::Open() {
  if (tried_) return device_ != 0;
  tried_ = true;
  const sdl::Library* library = sdl::Open();
  if (!library) {
    Log::Warning("audio: no SDL; playing silently");
    return false;
  }
  const sdl::Library& lib = *library;
  // Audio stays up once started, for the rest of the process (see the destructor).
  if (!lib.SDL_WasInit(SDL_INIT_AUDIO) && lib.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(fmt::format("audio: no audio driver ({}); playing silently", lib.SDL_GetError()));
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = AudioMixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = AudioMixer::kChannels;
  want.samples = 512;  // about 11 ms: short enough for taps to feel immediate
  want.callback = &SdlAudioBackend::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the device really takes.
  device_ = lib.SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Log::Warning(fmt::format("audio: cannot open the default output device ({}); playing silently",
                             lib.SDL_GetError()));
    return false;
  }
  Log::Info(fmt::format("audio: playing through '{}' at {} Hz", lib.SDL_GetCurrentAudioDriver(),
                        have.freq));
  lib.SDL_PauseAudioDevice(device_, 0);
  return true;
}

SdlAudioBackend::~SdlAudioBackend() {
  // Closing waits for the callback to return, so the mixer is no longer read after this.
  if (device_ != 0) sdl::Opened().SDL_CloseAudioDevice(device_);
  // The subsystem is left running: quitting it joins ALSA's device-watching thread, which
  // sleeps in 100 ms steps, so every exit waited up to a tenth of a second for it. A later
  // backend (a restarted run) finds it up; the process's end stops it.
}

VoiceId SdlAudioBackend::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  // Also before the device opens: the voice may still be playing when it does.
  if (clip) clip->Prepare();
  return AudioBackend::Play(std::move(clip), volume, loop);
}

void SdlAudioBackend::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* backend = static_cast<SdlAudioBackend*>(self);
  const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * AudioMixer::kChannels);
  backend->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioBackend::Update(double deltaSeconds) {
  // The first frame's picture goes out before the driver is probed (3 to 10 ms of
  // ALSA and Pulse set-up); the second frame opens the device.
  if (!tried_ && ++updates_ >= 2) Open();
  if (device_ != 0) {
    mixer_.ReleaseFinished();
  } else {
    AdvanceWithoutDevice(deltaSeconds);
  }
}

}  // namespace engine
