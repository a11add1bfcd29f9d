#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/platform/Log.h"
#include "engine/platform/SdlLibrary.h"

namespace engine {
namespace {

std::shared_ptr<const AudioClip> Tone(const char* name, double seconds) {
  const auto frames = static_cast<std::size_t>(seconds * AudioClip::kSampleRate);
  return AudioClip::FromSamples(name, std::vector<float>(frames * 2, 0.1f));
}

TEST(NullAudioBackendTest, RecordsPlaysAndStopsOnItsClock) {
  NullAudioBackend audio;
  audio.Update(0.5);
  const VoiceId music = audio.Play(Tone("Music", 3.0), 0.6f, true);
  audio.Update(0.25);
  const VoiceId tap = audio.Play(Tone("Tap", 0.02));
  audio.Stop(music);
  audio.Update(0.25);
  audio.Stop(tap);  // already over: nothing was stopped
  audio.Stop(music);

  ASSERT_EQ(audio.Plays().size(), 2u);
  const AudioPlayRecord& first = audio.Plays()[0];
  EXPECT_EQ(first.clip, "Music");
  EXPECT_FLOAT_EQ(first.volume, 0.6f);
  EXPECT_TRUE(first.loop);
  EXPECT_DOUBLE_EQ(first.time, 0.5);
  EXPECT_EQ(first.voice, music);
  EXPECT_EQ(audio.Plays()[1].clip, "Tap");
  EXPECT_FALSE(audio.Plays()[1].loop);
  EXPECT_DOUBLE_EQ(audio.Plays()[1].time, 0.75);

  ASSERT_EQ(audio.Stops().size(), 1u);
  EXPECT_EQ(audio.Stops()[0].clip, "Music");
  EXPECT_DOUBLE_EQ(audio.Stops()[0].time, 0.75);
  EXPECT_DOUBLE_EQ(audio.Time(), 1.0);
}

TEST(NullAudioBackendTest, OneShotEndsOnTimeAtFrameSteps) {
  NullAudioBackend audio;
  const VoiceId voice = audio.Play(Tone("Finish", 0.5));
  const VoiceId loop = audio.Play(Tone("Music", 0.1), 1.0f, true);
  // 1/60 s is 800 frames: the half second is over on exactly the 30th step.
  for (int step = 1; step <= 29; ++step) {
    audio.Update(1.0 / 60.0);
    ASSERT_TRUE(audio.IsPlaying(voice)) << "step " << step;
  }
  audio.Update(1.0 / 60.0);
  EXPECT_FALSE(audio.IsPlaying(voice));
  EXPECT_TRUE(audio.IsPlaying(loop));
}

TEST(NullAudioBackendTest, FractionsOfAFrameCarryOver) {
  NullAudioBackend audio;
  const VoiceId voice = audio.Play(Tone("Beep", 0.01));  // 480 frames
  // 0.7 frame per step: a backend that dropped the fraction would never advance.
  const double step = 0.7 / AudioClip::kSampleRate;
  for (int i = 0; i < 685; ++i) audio.Update(step);
  EXPECT_TRUE(audio.IsPlaying(voice));  // 479.5 frames so far
  for (int i = 0; i < 2; ++i) audio.Update(step);
  EXPECT_FALSE(audio.IsPlaying(voice));
}

// SDL reads its driver choice from the environment; restore it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SdlAudioBackendTest, WithoutADeviceWarnsAndKeepsTimeLikeTheNullBackend) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  Log log;
  Log::SetCurrent(&log);
  {
    SdlAudioBackend audio;
    const VoiceId voice = audio.Play(Tone("Tap", 0.1));
    audio.Update(0.05);  // the first frame: the device is not asked for yet
    EXPECT_TRUE(audio.IsPlaying(voice));
    EXPECT_FALSE(log.Memory().Contains(LogLevel::Warning, "audio:"));
    audio.Update(0.05);  // the second: tried, none, and time kept all along
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_TRUE(log.Memory().Contains(LogLevel::Warning, "audio:"));
    EXPECT_FALSE(audio.IsPlaying(voice));
  }
  Log::SetCurrent(nullptr);
}

TEST(SdlAudioBackendTest, DeviceThreadPlaysVoicesToTheirEnd) {
  // SDL's dummy driver runs a real device thread that consumes audio in real time.
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  SdlAudioBackend audio;
  // Voices started before the device opens (at launch, under the first frame) play
  // through it once it does, at the second frame.
  const VoiceId voice = audio.Play(Tone("Tap", 0.05));
  const VoiceId loop = audio.Play(Tone("Music", 0.02), 0.5f, true);
  audio.Update(0.0);
  EXPECT_FALSE(audio.HasDevice()) << "the first frame does not wait for the driver";
  audio.Update(0.0);
  ASSERT_TRUE(audio.HasDevice());
  EXPECT_TRUE(audio.IsPlaying(voice));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (audio.IsPlaying(voice) && std::chrono::steady_clock::now() < deadline) {
    audio.Update(0.0);  // a device run ignores the frame time
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(audio.IsPlaying(voice));
  EXPECT_TRUE(audio.IsPlaying(loop));
  audio.Stop(loop);
  EXPECT_FALSE(audio.IsPlaying(loop));
}

TEST(SdlAudioBackendTest, TheSubsystemOutlivesABackendAndServesTheNext) {
  // Quitting it at every teardown made each exit wait on the driver's threads.
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  { SdlAudioBackend first; ASSERT_TRUE(first.Open()); }
  EXPECT_NE(engine::sdl::Opened().SDL_WasInit(SDL_INIT_AUDIO), 0u);
  SdlAudioBackend second;
  EXPECT_TRUE(second.Open());
  EXPECT_TRUE(second.HasDevice());
  const VoiceId voice = second.Play(Tone("Tap", 0.01));
  EXPECT_TRUE(second.IsPlaying(voice));
}

}  // namespace
}  // namespace engine
