#pragma once
// A sound held in memory at the mixer's rate, 48 kHz. A clip decoded from a file keeps
// 16-bit samples and the file's channels (the shipped sounds are mono: a quarter of
// the memory of stereo float, and no precision lost, the files being 16-bit); a clip
// made from float samples keeps them as given, interleaved stereo. Clips are immutable
// once made and shared (shared_ptr) by every voice that plays them, so a clip outlives
// the voices that still read it. A file's samples are converted to 48 kHz when first
// read (or at Prepare), not when the file is loaded: a run without a device never reads
// them (the music's conversion was a tenth of a headless start).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;  // what the mixer puts out; a mono clip plays on both

  /// Loads a RIFF WAV file: PCM, 8 or 16 bits, mono or stereo, any sample rate
  /// (resampled linearly to 48 kHz, kept as 16-bit samples, mono or stereo as the file). The clip's name is the file's stem. On failure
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
  /// 1 or 2: the channels the clip holds (a mono clip plays the same on both sides).
  int Channels() const { return channels_; }
  std::size_t Frames() const { return frames_; }
  double LengthSeconds() const { return static_cast<double>(Frames()) / kSampleRate; }
  /// One sample in [-1, 1]; `channel` 1 of a mono clip is its only channel. `frame`
  /// must be below Frames().
  float Sample(std::size_t frame, int channel) const;
  /// The samples as stored, interleaved by Channels(): exactly one of the two is
  /// non-empty for a clip of at least one frame (16-bit for decoded files).
  std::span<const std::int16_t> Pcm16() const {
    Prepare();
    return pcm16_;
  }
  std::span<const float> Float() const { return float_; }
  /// Bytes the samples take (once made).
  std::size_t ByteSize() const {
    return float_.empty() ? frames_ * static_cast<std::size_t>(channels_) * sizeof(std::int16_t)
                          : float_.size() * sizeof(float);
  }
  /// Makes a file's samples now if they are not yet (any thread; a second caller waits
  /// for the first). A backend calls it before a voice reaches its audio thread, so the
  /// device's callback never converts a file.
  void Prepare() const;

 private:
  // A file's data chunk, kept until its samples are made.
  struct Source {
    std::vector<std::uint8_t> data;
    std::uint32_t rate = 0;
    std::uint16_t bitsPerSample = 0;
  };

  AudioClip(std::string name, int channels, std::vector<std::int16_t> pcm16, std::vector<float> samples);
  AudioClip(std::string name, int channels, std::size_t frames, Source source);

  std::string name_;
  int channels_ = kChannels;
  std::size_t frames_ = 0;
  mutable std::once_flag made_;
  mutable Source source_;
  mutable std::vector<std::int16_t> pcm16_;
  std::vector<float> float_;
};

}  // namespace engine
