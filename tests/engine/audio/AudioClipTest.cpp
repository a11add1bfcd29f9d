/*
 * Tests how WAV bytes become an AudioClip, using files built in memory so that each expected
 * sample can be computed. MakeWav turns a WavSpec into a complete file image, and RawSample and
 * Expected describe the same ramps before and after decoding. One parameterised suite checks
 * accepted formats through Decode; another writes damaged images to disk and checks the errors
 * from Load. Further tests cover two threads asking for samples at once, the clip's name and a
 * missing file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// WAV numbers are little-endian, so the low byte goes first: 44100 is 0xAC44 and is written as
// 0x44, 0xAC. Bits above the sixteenth are dropped.
void PutU16(Bytes& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void PutU32(Bytes& b, std::uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}

// Copies exactly four characters and no terminator, so the tag must have at least four; "fmt "
// needs its trailing space.
void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// The cases fill this by position, as in {1, 2, 22050, 16}, so reordering the fields would
// silently change their meaning.
struct WavSpec {
  unsigned format = 1;  // 1 PCM, 3 float, 0xFFFE extensible
  unsigned channels = 1;
  std::uint32_t rate = 48000;
  unsigned bits = 16;
  bool oddChunkFirst = false;  // an unknown odd-sized chunk (with its pad byte) before fmt
};

// The raw sample value of frame f, channel c: ramps that differ per channel, so that
// resampling (which keeps a ramp a ramp) and channel order can both be checked exactly.
int RawSample(const WavSpec& spec, std::size_t f, unsigned c) {
  const int k = static_cast<int>(f);
  // With the 200 frames of the format test these ramps run from 28 to 227 and from 228 down to 29,
  // so they fit an unsigned byte without wrapping.
  if (spec.bits == 8) return c == 0 ? 28 + k : 228 - k;
  // Over 200 frames this stays between -10000 and 10000. Longer clips can leave the 16-bit range
  // and wrap when written, and then Expected no longer describes them.
  return c == 0 ? k * 100 - 10000 : 10000 - k * 50;
}

// Gives the value a decoded clip should have at a source position, which may be fractional. For
// 16-bit channel 0 at frame 0.5: -10000 + 100 * 0.5 = -9950, and divided by 32768 that is about
// -0.3037.
float Expected(const WavSpec& spec, double frame, unsigned c) {
  // Linear in the frame number, so the value between frames is the interpolation.
  const double a = RawSample(spec, 0, c);
  const double slope = RawSample(spec, 1, c) - a;
  const double raw = a + slope * frame;
  // 8-bit WAV samples are unsigned with silence at 128, while 16-bit ones are signed around zero.
  return static_cast<float>(spec.bits == 8 ? (raw - 128.0) / 128.0 : raw / 32768.0);
}

// Builds the sample data and the format fields first, because each chunk's size has to be written
// ahead of its contents.
Bytes MakeWav(const WavSpec& spec, std::size_t frames) {
  Bytes data;
  for (std::size_t f = 0; f < frames; ++f) {
    for (unsigned c = 0; c < spec.channels; ++c) {
      const int v = RawSample(spec, f, c);
      if (spec.bits == 8) {
        data.push_back(static_cast<std::uint8_t>(v));
      } else {
        // Any depth other than 8 is written as two bytes, so in the 24-bit case only the header
        // claims 24.
        PutU16(data, static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
      }
    }
  }
  Bytes fmt;
  // Bytes per frame: 2 channels of 16 bits give 4. The byte rate is this times the sample rate.
  const unsigned align = spec.channels * spec.bits / 8;
  PutU16(fmt, spec.format);
  PutU16(fmt, spec.channels);
  PutU32(fmt, spec.rate);
  PutU32(fmt, spec.rate * align);
  PutU16(fmt, align);
  PutU16(fmt, spec.bits);
  if (spec.format == 0xFFFE) {
    // Size of the extension that follows: 2 bytes of valid bits, 4 of channel mask and 16 of GUID
    // make 22.
    PutU16(fmt, 22);
    PutU16(fmt, spec.bits);
    PutU32(fmt, spec.channels == 1 ? 0x4 : 0x3);
    PutU16(fmt, 1);  // sub-format GUID: PCM
    const std::uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                   0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    fmt.insert(fmt.end(), rest, rest + 14);
  }
  Bytes out;
  PutTag(out, "RIFF");
  PutU32(out, 0);  // patched below
  PutTag(out, "WAVE");
  if (spec.oddChunkFirst) {
    PutTag(out, "LIST");
    // The size leaves out the pad byte, so a reader that skips only three bytes would miss the
    // start of "fmt ".
    PutU32(out, 3);
    out.insert(out.end(), {'a', 'b', 'c', 0});  // three bytes and the pad
  }
  PutTag(out, "fmt ");
  PutU32(out, static_cast<std::uint32_t>(fmt.size()));
  out.insert(out.end(), fmt.begin(), fmt.end());
  PutTag(out, "data");
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  // The RIFF size counts everything after its own tag and size field, hence the 8, and is known
  // only once all chunks are in place.
  const auto riff = static_cast<std::uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
  return out;
}

std::filesystem::path WriteTemp(const std::string& name, const Bytes& bytes) {
  const auto path = std::filesystem::path(testing::TempDir()) / name;
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before a
  // caller opens the path.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

struct FormatCase {
  const char* label;
  WavSpec spec;
};

// GoogleTest finds this by argument lookup and prints the label instead of the raw bytes of the
// struct.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.label; }

class AudioClipFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(AudioClipFormatTest, DecodesTo48kWithLinearResamplingIn16Bits) {
  const WavSpec& spec = GetParam().spec;
  constexpr std::size_t kFrames = 200;
  std::string error;
  auto clip = AudioClip::Decode(MakeWav(spec, kFrames), "ramp", "ramp.wav", &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->Name(), "ramp");
  // 200 frames at 22050 Hz come to 435.37 and round to 435; at 44100 Hz, 217.69 rounds to 218.
  // That rounding is why the length below may be off by up to one output frame.
  const auto expectedFrames = static_cast<std::size_t>(std::llround(kFrames * 48000.0 / spec.rate));
  ASSERT_EQ(clip->Frames(), expectedFrames);
  EXPECT_NEAR(clip->LengthSeconds(), static_cast<double>(kFrames) / spec.rate, 1.0 / 48000);
  // Held as 16-bit samples in the file's channels, not widened to stereo float.
  EXPECT_EQ(clip->Channels(), static_cast<int>(spec.channels));
  EXPECT_EQ(clip->ByteSize(), clip->Frames() * spec.channels * sizeof(std::int16_t));
  for (std::size_t i = 0; i < clip->Frames(); i += 7) {
    // Maps an output frame back to its source position: at 22050 Hz, frame 7 lies at 3.215625.
    const double source = static_cast<double>(i) * spec.rate / 48000.0;
    if (source > kFrames - 1) break;  // past the last source frame the loader holds it
    // A mono clip must return its only channel for the right side too.
    const unsigned right = spec.channels == 2 ? 1 : 0;
    ASSERT_NEAR(clip->Sample(i, 0), Expected(spec, source, 0), 1e-4) << "frame " << i;
    ASSERT_NEAR(clip->Sample(i, 1), Expected(spec, source, right), 1e-4) << "frame " << i;
  }
  // The length told before the samples were made is the length they have.
  EXPECT_EQ(clip->Pcm16().size(), clip->Frames() * spec.channels);
}

// A file's samples are made on first use; two threads asking at once both get them whole.
TEST(AudioClipTest, SamplesMadeOnFirstUseAreWholeForEveryThread) {
  const Bytes wav = MakeWav({1, 2, 22050, 16}, 20000);
  auto reference = AudioClip::Decode(wav, "ramp", "ramp.wav", nullptr);
  ASSERT_TRUE(reference);
  // Only the reference is prepared ahead; the clips in the loop are not, so there both threads
  // meet the first use.
  reference->Prepare();
  const std::vector<std::int16_t> want(reference->Pcm16().begin(), reference->Pcm16().end());
  ASSERT_EQ(want.size(), reference->Frames() * 2);
  // First use happens once per clip, so each round decodes a new one. The threads fill separate
  // vectors and share only the clip, and join comes before seen[1] is read.
  for (int round = 0; round < 20; ++round) {
    auto clip = AudioClip::Decode(wav, "ramp", "ramp.wav", nullptr);
    ASSERT_TRUE(clip);
    std::vector<std::int16_t> seen[2];
    std::thread other([&] { seen[1].assign(clip->Pcm16().begin(), clip->Pcm16().end()); });
    seen[0].assign(clip->Pcm16().begin(), clip->Pcm16().end());
    other.join();
    ASSERT_EQ(seen[0], want);
    ASSERT_EQ(seen[1], want);
  }
}

// The labels become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, AudioClipFormatTest,
    testing::Values(FormatCase{"Mono8At22050", {1, 1, 22050, 8}},
                    FormatCase{"Stereo8At44100", {1, 2, 44100, 8}},
                    FormatCase{"Mono16At44100", {1, 1, 44100, 16}},
                    FormatCase{"Stereo16At48000", {1, 2, 48000, 16}},
                    FormatCase{"Stereo16At22050", {1, 2, 22050, 16}},
                    FormatCase{"ExtensiblePcmMono16", {0xFFFE, 1, 44100, 16}},
                    FormatCase{"OddChunkBeforeFormat", {1, 1, 48000, 16, true}}),
    [](const auto& test) { return std::string(test.param.label); });

TEST(AudioClipTest, LoadNamesTheClipAfterTheFile) {
  // 441 frames at 44100 Hz are exactly 0.01 s, or 480 frames at 48 kHz, so the length needs no
  // allowance for rounding.
  const auto path = WriteTemp("Coin_Test.wav", MakeWav({1, 1, 44100, 16}, 441));
  auto clip = AudioClip::Load(path);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Name(), "Coin_Test");
  EXPECT_NEAR(clip->LengthSeconds(), 0.01, 1e-6);
}

struct BrokenClipCase {
  const char* label;
  Bytes bytes;
  const char* fragment;  // part of the explanation
};

// The image is 44 + 400 bytes, cut to 407: the data chunk still claims 400 bytes but 363 remain.
Bytes Truncated() {
  Bytes b = MakeWav({1, 2, 44100, 16}, 100);
  b.resize(b.size() - 37);
  return b;
}

Bytes HalfFrame() {
  Bytes b = MakeWav({1, 2, 44100, 16}, 10);
  // In a plain header the data size starts at offset 40. Claiming 38 bytes at 4 per frame means
  // nine and a half frames; the resize below drops the same two bytes so that the chunk is not
  // merely truncated.
  b[40] = static_cast<std::uint8_t>(b[40] - 2);  // data size: 40 - 2, not whole frames
  b.resize(b.size() - 2);
  return b;
}

Bytes NoData() {
  Bytes b = MakeWav({1, 1, 44100, 16}, 10);
  // 12 bytes of RIFF header plus 8 + 16 of fmt chunk.
  b.resize(36);  // RIFF header and fmt chunk only
  return b;
}

void PrintTo(const BrokenClipCase& c, std::ostream* os) { *os << c.label; }

class AudioClipBrokenTest : public testing::TestWithParam<BrokenClipCase> {};

TEST_P(AudioClipBrokenTest, IsRejectedWithAnErrorNamingFileAndProblem) {
  Log log;
  Log::SetCurrent(&log);
  const auto path = WriteTemp(std::string(GetParam().label) + ".wav", GetParam().bytes);
  std::string error;
  auto clip = AudioClip::Load(path, &error);
  // The log is a local, so it is detached before the test ends; its memory can still be read
  // below.
  Log::SetCurrent(nullptr);
  EXPECT_FALSE(clip);
  EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().fragment), std::string::npos) << error;
  EXPECT_TRUE(log.Memory().Contains(LogLevel::Error, GetParam().fragment));
}

// Bytes(64, 'x') needs parentheses, as braces would make a two-byte list. The float case keeps 16
// bits, so its format tag alone is at odds with the accepted cases.
INSTANTIATE_TEST_SUITE_P(
    Files, AudioClipBrokenTest,
    testing::Values(BrokenClipCase{"Truncated", Truncated(), "truncated"},
                    BrokenClipCase{"HalfFrame", HalfFrame(), "whole number"},
                    BrokenClipCase{"FloatFormat", MakeWav({3, 1, 44100, 16}, 10), "IEEE float"},
                    BrokenClipCase{"TwentyFourBit", MakeWav({1, 1, 44100, 24}, 10), "24-bit"},
                    BrokenClipCase{"ThreeChannels", MakeWav({1, 3, 44100, 16}, 10), "3 channels"},
                    BrokenClipCase{"NoDataChunk", NoData(), "no data chunk"},
                    BrokenClipCase{"NotRiff", Bytes(64, 'x'), "not a RIFF WAVE"},
                    BrokenClipCase{"HeaderOnly", Bytes{'R', 'I', 'F', 'F'}, "too short"}),
    [](const auto& test) { return std::string(test.param.label); });

// Load must report the failure through its empty result and the error text, with both the path and
// the reason in it.
TEST(AudioClipTest, MissingFileIsAnErrorNotACrash) {
  std::string error;
  EXPECT_FALSE(AudioClip::Load("/nonexistent/dir/Nope.wav", &error));
  EXPECT_NE(error.find("/nonexistent/dir/Nope.wav"), std::string::npos);
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace engine
