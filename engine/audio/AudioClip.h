#pragma once
// A sound held in memory in the mixer's format: 48 kHz, stereo, interleaved float
// samples in [-1, 1]. Clips are immutable once made and shared (shared_ptr) by every
// voice that plays them, so a clip outlives the voices that still read it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;

  /// Loads a RIFF WAV file: PCM, 8 or 16 bits, mono or stereo, any sample rate
  /// (resampled linearly to 48 kHz). The clip's name is the file's stem. On failure
  /// logs an error naming the file and what is wrong, fills `error` when given, and
  /// returns nullptr.
  static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& path,
                                               std::string* error = nullptr);

  /// The same decoding from bytes already in memory; `source` names them in messages.
  /// Does not log: the caller decides what a failure means.
  static std::shared_ptr<const AudioClip> Decode(std::span<const std::uint8_t> bytes,
                                                 std::string name, const std::string& source,
                                                 std::string* error);

  /// A clip from samples already in the mixer's format (interleaved stereo, 48 kHz).
  /// A trailing half frame is dropped.
  static std::shared_ptr<const AudioClip> FromSamples(std::string name,
                                                      std::vector<float> interleaved);

  const std::string& Name() const { return name_; }
  /// Interleaved left/right samples, Frames() * 2 of them.
  std::span<const float> Samples() const { return samples_; }
  std::size_t Frames() const { return samples_.size() / kChannels; }
  double LengthSeconds() const { return static_cast<double>(Frames()) / kSampleRate; }

 private:
  AudioClip(std::string name, std::vector<float> samples)
      : name_(std::move(name)), samples_(std::move(samples)) {}

  std::string name_;
  std::vector<float> samples_;
};

}  // namespace engine
