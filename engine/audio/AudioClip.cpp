/*
 * Decodes WAV files into clips the mixer can read and puts off the costly part. Decode walks the
 * chunks, checks the format and keeps the raw data chunk along with the frame count it will have
 * at 48 kHz. Prepare later turns that data into 16-bit samples with ToPcm16 and ResampleLinear,
 * once per clip, and frees the raw bytes; Sample calls it itself. Clips made by FromSamples hold
 * floats and skip all of this.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "engine/platform/FileBytes.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
// Says that the real format code is in the sub-format further on in the chunk.
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// WAV numbers are little-endian. Building them byte by byte works on any host and at any
// alignment, which matters as chunk bodies may start anywhere in the buffer.
std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Reads four bytes without a length check, so the caller must have made sure they exist.
bool TagIs(const std::uint8_t* p, const char* tag) {
  return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}

// Used for error messages only; a code without a name here is shown in hex.
std::string FormatName(std::uint16_t format) {
  switch (format) {
    case 2: return "ADPCM";
    case 3: return "IEEE float";
    case 6: return "A-law";
    case 7: return "mu-law";
    case 0x55: return "MP3";
    default: return fmt::format("0x{:04X}", format);
  }
}

// The parts of the fmt chunk that decoding needs. Decode uses it only after ParseFormat has
// accepted it.
struct WavFormat {
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint16_t blockAlign = 0;
};

// Checks the fmt chunk; returns an explanation when it is not a format we play.
std::optional<std::string> ParseFormat(std::span<const std::uint8_t> chunk, WavFormat& out) {
  if (chunk.size() < 16) {
    return fmt::format("fmt chunk is {} bytes, needs at least 16", chunk.size());
  }
  const std::uint8_t* p = chunk.data();
  std::uint16_t format = ReadU16(p);
  out.channels = ReadU16(p + 2);
  out.sampleRate = ReadU32(p + 4);
  out.blockAlign = ReadU16(p + 12);
  out.bitsPerSample = ReadU16(p + 14);
  if (format == kFormatExtensible) {
    // The sub-format GUID starts with the plain format code.
    if (chunk.size() < 40) return std::string("extensible fmt chunk is too short");
    format = ReadU16(p + 24);
  }
  if (format != kFormatPcm) {
    return fmt::format("sample format {} is not supported (only PCM)", FormatName(format));
  }
  if (out.channels != 1 && out.channels != 2) {
    return fmt::format("{} channels are not supported (only mono or stereo)", out.channels);
  }
  if (out.bitsPerSample != 8 && out.bitsPerSample != 16) {
    return fmt::format("{}-bit samples are not supported (only 8 or 16)", out.bitsPerSample);
  }
  // The lower bound also keeps the rate from being zero, and the resampling divides by it.
  if (out.sampleRate < 1000 || out.sampleRate > 384000) {
    return fmt::format("sample rate {} Hz is out of range", out.sampleRate);
  }
  // Stereo at 16 bits gives 2 * 16 / 8 = 4 bytes a frame. Past this check blockAlign is 1, 2 or 4,
  // so Decode can divide by it.
  const unsigned expectedAlign = out.channels * out.bitsPerSample / 8u;
  if (out.blockAlign != expectedAlign) {
    return fmt::format("block align {} does not match {} channel(s) of {} bits", out.blockAlign,
                       out.channels, out.bitsPerSample);
  }
  return std::nullopt;
}

// The source's samples as 16-bit, its channels interleaved, at the source rate.
std::vector<std::int16_t> ToPcm16(std::span<const std::uint8_t> data, const WavFormat& format) {
  const std::size_t count = data.size() / (format.bitsPerSample / 8u);
  std::vector<std::int16_t> out(count);
  const std::uint8_t* p = data.data();
  for (std::size_t i = 0; i < count; ++i) {
    // 8-bit WAV samples are unsigned around 128, 16-bit ones are signed. So 0 becomes -32768, 128
    // becomes 0 and 255 becomes 32512.
    out[i] = format.bitsPerSample == 8 ? static_cast<std::int16_t>((p[i] - 128) * 256)
                                       : static_cast<std::int16_t>(ReadU16(p + i * 2));
  }
  return out;
}

// In fixed point: the position in 32.32 frames, the blend in 16 bits. Every launch
// resamples every sound, and doubles with a rounding call per sample were a visible
// part of start-up; the result is within a 16-bit step of the exact line.
// Frames at 48 kHz from `inFrames` at `rate`: what ResampleLinear makes, known before it runs.
std::size_t ResampledFrames(std::size_t inFrames, std::uint32_t rate) {
  if (rate == static_cast<std::uint32_t>(AudioClip::kSampleRate) || inFrames == 0) return inFrames;
  // 22050 frames at 44100 Hz become 24000. Decode stores this number as the clip's length before
  // any sample exists, so ResampleLinear must produce exactly as many.
  return static_cast<std::size_t>(std::llround(static_cast<double>(inFrames) * AudioClip::kSampleRate / rate));
}

std::vector<std::int16_t> ResampleLinear(std::vector<std::int16_t> in, int channels, std::uint32_t rate) {
  const std::size_t inFrames = in.size() / static_cast<std::size_t>(channels);
  if (rate == static_cast<std::uint32_t>(AudioClip::kSampleRate) || inFrames == 0) return in;
  // Source frames per output frame, with 32 fraction bits. At 24000 Hz the step is one half, so
  // output frame 3 lies at 1.5: a is 1 and t is 0x8000, midway between source frames 1 and 2.
  const std::uint64_t step = (std::uint64_t{rate} << 32) / AudioClip::kSampleRate;
  const std::size_t outFrames = ResampledFrames(inFrames, rate);
  const auto width = static_cast<std::size_t>(channels);
  std::vector<std::int16_t> out(outFrames * width);
  for (std::size_t i = 0; i < outFrames; ++i) {
    const std::uint64_t position = i * step;
    std::size_t a = static_cast<std::size_t>(position >> 32);
    std::int64_t t = static_cast<std::int64_t>((position >> 16) & 0xFFFF);
    // Upsampling runs past the last source frame, which has no successor to blend with. Two frames
    // at 24000 Hz make four, at 0, 0.5, 1 and 1.5, and the last two both take source frame 1. The
    // subtraction cannot wrap, as empty input has returned above.
    if (a >= inFrames - 1) {  // the last source frame is held
      a = inFrames - 1;
      t = 0;
    }
    const std::size_t b = a + 1 < inFrames ? a + 1 : a;
    for (std::size_t c = 0; c < width; ++c) {
      const std::int64_t from = in[width * a + c], to = in[width * b + c];
      // Between two 16-bit values, so always inside the range.
      out[width * i + c] = static_cast<std::int16_t>(from + (((to - from) * t + 0x8000) >> 16));
    }
  }
  return out;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, std::vector<std::int16_t> pcm16, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels),
      frames_((pcm16.size() + samples.size()) / static_cast<std::size_t>(channels)),
      pcm16_(std::move(pcm16)),
      float_(std::move(samples)) {}

// The frame count is passed in because the samples do not exist yet; it lets length queries answer
// without converting anything.
AudioClip::AudioClip(std::string name, int channels, std::size_t frames, Source source)
    : name_(std::move(name)), channels_(channels), frames_(frames), source_(std::move(source)) {}

void AudioClip::Prepare() const {
  std::call_once(made_, [this] {
    // Float clips have no source, and neither does a file with an empty data chunk.
    if (source_.data.empty()) return;
    WavFormat format;
    format.channels = static_cast<std::uint16_t>(channels_);
    format.sampleRate = source_.rate;
    format.bitsPerSample = source_.bitsPerSample;
    pcm16_ = ResampleLinear(ToPcm16(source_.data, format), channels_, source_.rate);
    // The raw bytes are of no use once the samples are made, so their memory is released.
    source_ = {};
  });
}

float AudioClip::Sample(std::size_t frame, int channel) const {
  Prepare();
  // In a stereo clip, frame 10 of channel 1 is at index 21. A mono clip ignores the channel and
  // uses the frame as the index.
  const std::size_t at = frame * static_cast<std::size_t>(channels_) + (channels_ == 2 ? static_cast<std::size_t>(channel & 1) : 0u);
  // Dividing by 32768 maps -32768 to exactly -1, while 32767 ends just below 1.
  return pcm16_.empty() ? float_[at] : static_cast<float>(pcm16_[at]) / 32768.0f;
}

std::shared_ptr<const AudioClip> AudioClip::Decode(std::span<const std::uint8_t> bytes,
                                                   std::string name, const std::string& source,
                                                   std::string* error) {
  auto fail = [&](std::string what) -> std::shared_ptr<const AudioClip> {
    if (error) *error = fmt::format("audio clip '{}': {}", source, what);
    return nullptr;
  };
  // The header is 12 bytes: "RIFF", a size and "WAVE". That size is not consulted; the limits
  // below come from the bytes actually present.
  if (bytes.size() < 12) return fail(fmt::format("file is {} bytes, too short for a WAV header", bytes.size()));
  if (!TagIs(bytes.data(), "RIFF") || !TagIs(bytes.data() + 8, "WAVE")) {
    return fail("not a RIFF WAVE file");
  }
  std::optional<WavFormat> format;
  std::size_t offset = 12;
  // Each chunk is a 4-byte tag, a 4-byte size and a body. Chunks other than "fmt " and "data" are
  // stepped over.
  while (offset + 8 <= bytes.size()) {
    const std::uint8_t* header = bytes.data() + offset;
    const std::size_t size = ReadU32(header + 4);
    const std::size_t bodyStart = offset + 8;
    const std::size_t remaining = bytes.size() - bodyStart;
    const std::string tag(reinterpret_cast<const char*>(header), 4);
    // Compared with what remains, not added to the offset first, so a huge declared size cannot
    // overflow.
    if (size > remaining) {
      return fail(fmt::format("file is truncated: chunk '{}' declares {} bytes but only {} remain",
                              tag, size, remaining));
    }
    const auto body = bytes.subspan(bodyStart, size);
    if (tag == "fmt ") {
      WavFormat parsed;
      if (auto problem = ParseFormat(body, parsed)) return fail(*problem);
      format = parsed;
    } else if (tag == "data") {
      // The frame size comes from the fmt chunk, so the data cannot be measured without it.
      if (!format) return fail("data chunk comes before the fmt chunk");
      if (size % format->blockAlign != 0) {
        return fail(fmt::format("file is truncated: data chunk of {} bytes is not a whole number "
                                "of {}-byte frames",
                                size, format->blockAlign));
      }
      // Copies the bytes, since the span belongs to the caller and the clip may be converted long
      // after.
      Source data{{body.begin(), body.end()}, format->sampleRate, format->bitsPerSample};
      const std::size_t frames = ResampledFrames(size / format->blockAlign, format->sampleRate);
      // The first data chunk ends the walk; whatever follows it is not looked at. The constructor
      // is private, which rules out make_shared.
      return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), format->channels, frames, std::move(data)));
    }
    // Chunks are padded to an even size.
    offset = bodyStart + size + (size & 1u);
  }
  // Between one and seven bytes are left, too few for another chunk header.
  if (offset < bytes.size()) {
    return fail(fmt::format("file is truncated: {} stray bytes where a chunk header should be",
                            bytes.size() - offset));
  }
  return fail(format ? "no data chunk (file truncated?)" : "no fmt chunk");
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& path,
                                                 std::string* error) {
  std::string message;
  std::shared_ptr<const AudioClip> clip;
  if (const auto bytes = ReadFileBytes(path); !bytes) {
    message = fmt::format("audio clip '{}': cannot open the file", path.string());
  } else {
    // The clip is named after the file's stem, while messages carry the whole path.
    clip = Decode(*bytes, path.stem().string(), path.string(), &message);
  }
  if (!clip) {
    Log::Error(message);
    if (error) *error = message;
  }
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name,
                                                        std::vector<float> interleaved) {
  // Seven floats are cut to six, so that the buffer holds whole stereo frames.
  interleaved.resize(interleaved.size() - interleaved.size() % kChannels);
  return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), kChannels, {}, std::move(interleaved)));
}

}  // namespace engine
