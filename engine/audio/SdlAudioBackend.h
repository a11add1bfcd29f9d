#pragma once
// Plays the mixer through the default output device with SDL2's audio (48 kHz stereo
// float; SDL converts when the device wants something else). When no device can be
// opened it logs a warning and carries on as the null backend does: voices advance
// on the frame clock, so game logic that waits for a sound to end still works.
// The first backend starts SDL's audio subsystem, which then stays up until the process
// ends; the driver is the one chosen then.
// The device is opened at the second Update (the start of the second frame), so the
// first frame on screen does not wait for the driver's probing; until then voices keep
// time as without a device. Open() opens it at once.
#include <cstdint>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SdlAudioBackend final : public AudioBackend {
 public:
  SdlAudioBackend();
  ~SdlAudioBackend() override;

  /// Makes the clip's samples here, on the caller's thread, before the device can read them.
  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume = 1.0f, bool loop = false) override;
  void Update(double deltaSeconds) override;
  bool HasDevice() const override { return device_ != 0; }
  /// Opens the default output device now, if that has not been tried yet; false (and a
  /// warning, the first time) when there is none.
  bool Open();

 private:
  static void Callback(void* self, std::uint8_t* stream, int bytes);

  std::uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 when none is open
  bool tried_ = false;        // Open has run
  int updates_ = 0;
};

}  // namespace engine
