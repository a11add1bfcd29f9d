#pragma once
// Sound for one run: owns the run's audio backend (the null backend headless and
// in tests, SDL's device in the window) and advances it at the start of each
// frame by the frame's unscaled time, so sounds go on while the game is paused.
// AudioSource components play through it.
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/object/Runtime.h"

namespace engine {

class AudioModule final : public RuntimeModule {
 public:
  AudioModule(Runtime& runtime, std::unique_ptr<AudioBackend> backend);
  ~AudioModule() override;

  /// The current run's module; nullptr when the run has no audio installed.
  static AudioModule* Current();

  AudioBackend& Backend() { return *backend_; }
  /// The backend as the null backend (its play and stop records), or nullptr with a device.
  NullAudioBackend* NullBackend() { return dynamic_cast<NullAudioBackend*>(backend_.get()); }

  void BeginFrame() override;

 private:
  Runtime& runtime_;
  std::unique_ptr<AudioBackend> backend_;
};

/// Adds the audio module to `runtime` (null backend when `headless`, else SDL's)
/// and teaches its asset database to load .wav clips. Returns the module.
AudioModule& InstallAudio(Runtime& runtime, bool headless);

}  // namespace engine
