/*
 * Ties a sound backend to a run: InstallAudio picks the backend and adds the module, Current finds
 * it for callers, and BeginFrame drives the backend's Update each frame.
 */
#include "engine/audio/AudioModule.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/SdlAudioBackend.h"

namespace engine {

AudioModule::AudioModule(Runtime& runtime, std::unique_ptr<AudioBackend> backend)
    : runtime_(runtime), backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {}

AudioModule::~AudioModule() {
  // Sources stop their voices when they go; whatever is left (one-shots) ends with the run.
  backend_->Mixer().StopAll();
}

// Returns null both when no run is current and when the run has no audio, so callers need one
// check.
AudioModule* AudioModule::Current() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->GetModule<AudioModule>() : nullptr;
}

void AudioModule::BeginFrame() { backend_->Update(runtime_.GetTime().unscaledDeltaTime_); }

AudioModule& InstallAudio(Runtime& runtime, bool headless) {
  // The existing module stays, even if `headless` differs from the first install.
  if (AudioModule* existing = runtime.GetModule<AudioModule>()) {
    Log::Warning("audio is already installed in this run; the second install is ignored");
    return *existing;
  }
  if (runtime.HasAssets()) AudioClipAsset::RegisterLoader(runtime.Assets());
  std::unique_ptr<AudioBackend> backend;
  if (headless) backend = std::make_unique<NullAudioBackend>();
  else backend = std::make_unique<SdlAudioBackend>();
  return runtime.AddModule<AudioModule>(runtime, std::move(backend));
}

}  // namespace engine
