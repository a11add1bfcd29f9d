#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr std::size_t kRamp = AudioMixer::kRampFrames;

std::shared_ptr<const AudioClip> Constant(float left, float right, std::size_t frames) {
  std::vector<float> s;
  for (std::size_t i = 0; i < frames; ++i) {
    s.push_back(left);
    s.push_back(right);
  }
  return AudioClip::FromSamples("constant", std::move(s));
}

// Frame i holds (i + 1) / 1000 on both channels: every position is recognisable.
std::shared_ptr<const AudioClip> Ramp(std::size_t frames) {
  std::vector<float> s;
  for (std::size_t i = 0; i < frames; ++i) {
    const float v = static_cast<float>(i + 1) / 1000.0f;
    s.push_back(v);
    s.push_back(v);
  }
  return AudioClip::FromSamples("ramp", std::move(s));
}

// A 48 kHz 16-bit WAV of `samples`, interleaved by `channels`, decoded as a file would be.
std::shared_ptr<const AudioClip> Pcm16Clip(std::uint16_t channels, const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> b;
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
  auto u16 = [&](std::uint32_t v) { for (int i = 0; i < 2; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
  const auto data = static_cast<std::uint32_t>(samples.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  u32(36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);
  u16(channels);
  u32(48000);
  u32(48000u * channels * 2);
  u16(channels * 2u);
  u16(16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  u32(data);
  for (std::int16_t v : samples) u16(static_cast<std::uint16_t>(v));
  std::string error;
  auto clip = AudioClip::Decode(b, "pcm", "pcm.wav", &error);
  EXPECT_TRUE(clip) << error;
  return clip;
}

std::vector<float> Mix(AudioMixer& mixer, std::size_t frames) {
  std::vector<float> out(frames * 2, 99.0f);  // Mix must overwrite, not add to, the buffer
  mixer.Mix(out.data(), frames);
  return out;
}

TEST(AudioMixerTest, SumsVoicesPerChannelWithTheirVolumes) {
  AudioMixer mixer;
  mixer.Play(Constant(0.25f, 0.1f, 1000), 1.0f);
  mixer.Play(Constant(0.5f, -0.2f, 1000), 0.5f);
  const auto out = Mix(mixer, 64);
  for (std::size_t f = 0; f < 64; ++f) {
    ASSERT_FLOAT_EQ(out[2 * f], 0.5f);
    ASSERT_NEAR(out[2 * f + 1], 0.0f, 1e-7);
  }
  EXPECT_EQ(mixer.PlayingCount(), 2u);
}

TEST(AudioMixerTest, DecodedClipsPlayMonoOnBothSidesAndStereoApart) {
  AudioMixer mixer;
  mixer.Play(Pcm16Clip(1, {16384, -8192, 4096}));
  mixer.Play(Pcm16Clip(2, {8192, -8192, 0, 16384, -16384, 0}), 0.5f);
  const auto out = Mix(mixer, 4);
  // Frame by frame, left then right: the mono clip's sample on both sides plus half the stereo clip's.
  const float expected[] = {0.5f + 0.125f, 0.5f - 0.125f, -0.25f, -0.25f + 0.25f, 0.125f - 0.25f, 0.125f, 0.0f, 0.0f};
  for (std::size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << "sample " << i;
  EXPECT_EQ(mixer.PlayingCount(), 0u) << "both ended at their last frame";
}

TEST(AudioMixerTest, SilenceWhenNothingPlays) {
  AudioMixer mixer;
  for (float v : Mix(mixer, 32)) ASSERT_EQ(v, 0.0f);
}

TEST(AudioMixerTest, VolumeAndMuteGlideInsteadOfJumping) {
  AudioMixer mixer;
  const VoiceId voice = mixer.Play(Constant(0.8f, 0.8f, 48000), 1.0f, true);
  Mix(mixer, 16);

  mixer.SetVolume(voice, 0.5f);
  auto out = Mix(mixer, kRamp * 2);
  EXPECT_GT(out[0], 0.4f);  // the first frame after the change is still near the old level
  EXPECT_LT(out[0], 0.8f);
  EXPECT_FLOAT_EQ(out[2 * (kRamp * 2 - 1)], 0.4f);

  mixer.SetMute(voice, true);
  out = Mix(mixer, kRamp * 2);
  EXPECT_GT(out[0], 0.0f);
  EXPECT_EQ(out[2 * (kRamp * 2 - 1)], 0.0f);
  EXPECT_TRUE(mixer.IsPlaying(voice));  // muted voices go on playing silently
  const double before = mixer.Position(voice);
  Mix(mixer, 480);
  EXPECT_NEAR(mixer.Position(voice) - before, 0.01, 1e-9);

  mixer.SetMute(voice, false);
  out = Mix(mixer, kRamp * 2);
  EXPECT_FLOAT_EQ(out[2 * (kRamp * 2 - 1)], 0.4f);

  mixer.SetVolume(voice, 7.0f);  // clamped to full volume
  out = Mix(mixer, kRamp * 2);
  EXPECT_FLOAT_EQ(out[2 * (kRamp * 2 - 1)], 0.8f);
}

TEST(AudioMixerTest, OneShotEndsExactlyAtItsLength) {
  AudioMixer mixer;
  const VoiceId voice = mixer.Play(Ramp(100));
  auto out = Mix(mixer, 99);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  EXPECT_FLOAT_EQ(out[2 * 98], 0.099f);
  out = Mix(mixer, 10);
  EXPECT_FLOAT_EQ(out[0], 0.100f);  // the last frame
  EXPECT_EQ(out[2], 0.0f);          // then silence
  EXPECT_FALSE(mixer.IsPlaying(voice));
  EXPECT_EQ(mixer.PlayingCount(), 0u);
}

TEST(AudioMixerTest, LoopWrapsSeamlesslyUntilLoopingIsTurnedOff) {
  AudioMixer mixer;
  const VoiceId voice = mixer.Play(Ramp(100), 1.0f, true);
  auto out = Mix(mixer, 250);
  EXPECT_FLOAT_EQ(out[2 * 99], 0.100f);
  EXPECT_FLOAT_EQ(out[2 * 100], 0.001f);  // straight back to the first frame
  EXPECT_FLOAT_EQ(out[2 * 249], 0.050f);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  EXPECT_NEAR(mixer.Position(voice), 50.0 / 48000, 1e-12);

  mixer.SetLoop(voice, false);  // finishes the pass it is in
  out = Mix(mixer, 100);
  EXPECT_FLOAT_EQ(out[2 * 49], 0.100f);
  EXPECT_EQ(out[2 * 50], 0.0f);
  EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(AudioMixerTest, StopFadesOutAndOldIdsNeverReachANewVoice) {
  AudioMixer mixer;
  const VoiceId first = mixer.Play(Constant(0.5f, 0.5f, 48000), 1.0f, true);
  Mix(mixer, 10);
  mixer.Stop(first);
  EXPECT_FALSE(mixer.IsPlaying(first));
  auto out = Mix(mixer, kRamp + 10);
  EXPECT_GT(out[0], 0.45f);  // a quick fade, not a step to zero
  EXPECT_EQ(out[2 * kRamp], 0.0f);

  // The slot is reused; the stale id must not touch the new voice.
  const VoiceId second = mixer.Play(Constant(0.5f, 0.5f, 48000));
  ASSERT_TRUE(second.IsValid());
  EXPECT_EQ(second.index, first.index);
  EXPECT_NE(second, first);
  mixer.SetVolume(first, 0.0f);
  mixer.Stop(first);
  EXPECT_TRUE(mixer.IsPlaying(second));
  EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.5f);
  EXPECT_FALSE(mixer.IsPlaying(VoiceId{}));
}

TEST(AudioMixerTest, LoudSumsAreLimitedSmoothlyWithinFullScale) {
  AudioMixer mixer;
  for (int i = 0; i < 4; ++i) mixer.Play(Constant(0.9f, -0.9f, 1000));
  const auto loud = Mix(mixer, 8);
  EXPECT_LE(loud[0], 1.0f);
  EXPECT_GT(loud[0], 0.95f);
  EXPECT_FLOAT_EQ(loud[1], -loud[0]);

  AudioMixer two;
  two.Play(Constant(0.5f, 0.5f, 1000));
  two.Play(Constant(0.45f, 0.45f, 1000));
  const float justOver = Mix(two, 1)[0];
  EXPECT_LT(justOver, 0.95f);  // bent down a little,
  EXPECT_GT(justOver, 0.93f);  // not clamped flat
}

TEST(AudioMixerTest, RefusesMissingClipsAndTooManyVoices) {
  Log log;
  Log::SetCurrent(&log);
  AudioMixer mixer;
  EXPECT_FALSE(mixer.Play(nullptr).IsValid());
  EXPECT_TRUE(log.Memory().Contains(LogLevel::Error, "missing clip"));
  const auto clip = Constant(0.01f, 0.01f, 100);
  for (std::size_t i = 0; i < AudioMixer::kMaxVoices; ++i) ASSERT_TRUE(mixer.Play(clip).IsValid());
  EXPECT_FALSE(mixer.Play(clip).IsValid());
  EXPECT_TRUE(log.Memory().Contains(LogLevel::Warning, "voices are busy"));
  Mix(mixer, 100);  // they all end, and their slots are free again
  EXPECT_TRUE(mixer.Play(clip).IsValid());
  Log::SetCurrent(nullptr);
}

TEST(AudioMixerTest, EmptyClipEndsAtOnceEvenWhenLooping) {
  AudioMixer mixer;
  const VoiceId voice = mixer.Play(AudioClip::FromSamples("empty", {}), 1.0f, true);
  ASSERT_TRUE(voice.IsValid());
  Mix(mixer, 16);
  EXPECT_FALSE(mixer.IsPlaying(voice));
}

// Running without a device advances the voices instead of mixing them: afterwards they
// must be where mixing would have left them, to the frame and to the gain, through
// fades in and out, mutes, loops wrapping and one-shots ending mid-chunk.
TEST(AudioMixerTest, AdvanceLeavesTheVoicesWhereMixWould) {
  struct Step {
    std::size_t frames;
    std::function<void(AudioMixer&, const std::vector<VoiceId>&)> change;
  };
  const auto none = [](AudioMixer&, const std::vector<VoiceId>&) {};
  const Step steps[] = {
      {100, none},  // mid fade-in
      {600, [](AudioMixer& m, const std::vector<VoiceId>& v) { m.SetVolume(v[0], 0.3f); }},
      {37, [](AudioMixer& m, const std::vector<VoiceId>& v) { m.SetMute(v[1], true); }},
      {512, [](AudioMixer& m, const std::vector<VoiceId>& v) { m.SetMute(v[1], false); }},
      {1000, [](AudioMixer& m, const std::vector<VoiceId>& v) { m.Stop(v[2]); }},
      {90, [](AudioMixer& m, const std::vector<VoiceId>& v) { m.SetLoop(v[0], false); }},
      {2000, none},
  };
  AudioMixer mixed, advanced;
  std::vector<VoiceId> mixedIds, advancedIds;
  for (AudioMixer* m : {&mixed, &advanced}) {
    auto& ids = m == &mixed ? mixedIds : advancedIds;
    ids.push_back(m->Play(Ramp(333), 0.8f, /*loop=*/true));
    ids.push_back(m->Play(Ramp(1200), 1.0f));
    ids.push_back(m->Play(Constant(0.5f, -0.5f, 5000), 0.6f, /*loop=*/true));
    ids.push_back(m->Play(Ramp(700), 0.4f));
  }
  std::vector<float> scratch;
  for (const auto& step : steps) {
    step.change(mixed, mixedIds);
    step.change(advanced, advancedIds);
    scratch.assign(step.frames * 2, 0.0f);
    mixed.Mix(scratch.data(), step.frames);
    advanced.Advance(step.frames);
    ASSERT_EQ(advanced.PlayingCount(), mixed.PlayingCount()) << "after " << step.frames;
    for (std::size_t i = 0; i < mixedIds.size(); ++i) {
      EXPECT_EQ(advanced.IsPlaying(advancedIds[i]), mixed.IsPlaying(mixedIds[i])) << "voice " << i;
      EXPECT_EQ(advanced.Position(advancedIds[i]), mixed.Position(mixedIds[i])) << "voice " << i;
    }
    // The next samples show the gains too.
    std::vector<float> a(64), b(64);
    mixed.Mix(a.data(), 32);
    advanced.Mix(b.data(), 32);
    EXPECT_EQ(a, b) << "after " << step.frames;
  }
}

}  // namespace
}  // namespace engine
