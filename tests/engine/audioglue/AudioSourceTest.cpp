/*
 * Drives AudioSource components against a null backend that records instead of sounding: a test
 * starts or stops a source, steps frames or mixes samples by hand, then reads the play and stop
 * records and the mixer's voice count. The clips are generated tones, except in the template test,
 * which loads a real wav through the asset database from a temporary folder. Audio has to be
 * installed on the runtime before a source can play; one test leaves that out on purpose and
 * expects a single warning.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "support/TestRuntime.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// A steady tone of `seconds`, loud enough to tell from silence.
std::unique_ptr<AudioClipAsset> SourceTone(const char* name, double seconds) {
  // Two floats per frame, left and right interleaved with the same value; the cast drops a
  // fraction of a frame. At 0.05 radians a frame the sine repeats about every 126 frames, so a
  // 1024-frame measurement covers some eight cycles and is sure to meet the 0.5 peak.
  const auto frames = static_cast<size_t>(seconds * AudioClip::kSampleRate);
  std::vector<float> samples(frames * 2);
  for (size_t i = 0; i < frames; ++i) samples[2 * i] = samples[2 * i + 1] = 0.5f * std::sin(0.05f * float(i));
  return AudioClipAsset::FromClip(AudioClip::FromSamples(name, std::move(samples)));
}

// Mixing moves the voices and their fades on as well as measuring them, so tests also call this
// and drop the result just to get past a fade.
float Peak(AudioMixer& mixer, size_t frames) {
  std::vector<float> out(frames * 2);
  mixer.Mix(out.data(), frames);
  float peak = 0.f;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  return peak;
}

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override { backend = InstallAudio(t.rt, true).NullBackend(); }
  // The component has already woken when playOnAwake is cleared, which makes no sound because the
  // clip is set only afterwards. Clearing it keeps a later enable from adding a play to the
  // records.
  AudioSource* MakeSource(AudioClipAsset* clip, bool loop = false) {
    auto* s = t.rt.CreateGameObject("Speaker")->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->SetClip(clip);
    s->SetLoop(loop);
    return s;
  }

  palvo_test::TestRuntime t;
  NullAudioBackend* backend = nullptr;
  // A quarter second is 15 frames at 60 Hz: 10 frames stop short of the end, 20 go past it.
  std::unique_ptr<AudioClipAsset> blip = SourceTone("Blip", 0.25);
};

TEST_F(AudioSourceTest, PlayIsRecordedAndEndsWithTheClipUnlessItLoops) {
  ASSERT_TRUE(backend);
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop);
    // Both passes share one backend, so the records are emptied for Plays()[0] to mean this pass's
    // play.
    backend->ClearRecords();
    AudioSource* s = MakeSource(blip.get(), loop);
    s->SetVolume(0.4f);
    s->Play();
    ASSERT_EQ(backend->Plays().size(), 1u);
    EXPECT_EQ(backend->Plays()[0].clip, "Blip");
    EXPECT_FLOAT_EQ(backend->Plays()[0].volume, 0.4f);
    EXPECT_EQ(backend->Plays()[0].loop, loop);
    EXPECT_TRUE(s->isPlaying());
    t.Frames(10);
    EXPECT_TRUE(s->isPlaying());
    t.Frames(10);  // a third of a second: past the clip's quarter
    EXPECT_EQ(s->isPlaying(), loop);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
  }
}

TEST_F(AudioSourceTest, PlayAgainRestartsTheClipAndOneShotsPlayBesideIt) {
  AudioSource* s = MakeSource(blip.get());
  s->SetVolume(0.5f);
  auto bang = SourceTone("Bang", 1.0);
  s->Play();
  s->PlayOneShot(bang.get(), 0.5f);
  // Six frames are 0.1 s, so neither the 0.25 s blip nor the 1 s bang has ended by itself when
  // Play comes again.
  t.Frames(6);
  s->Play();  // cuts the first pass off, not the one-shot
  ASSERT_EQ(backend->Plays().size(), 3u);
  EXPECT_EQ(backend->Plays()[1].clip, "Bang");
  // A one-shot's scale multiplies the source's volume: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(backend->Plays()[1].volume, 0.25f);
  ASSERT_EQ(backend->Stops().size(), 1u);
  EXPECT_EQ(backend->Stops()[0].clip, "Blip");
  // The second pass of Blip, and Bang still running from before the restart.
  EXPECT_EQ(backend->Mixer().PlayingCount(), 2u);
  // Stop silences the source: its clip and its one-shots.
  s->Stop();
  EXPECT_EQ(backend->Mixer().PlayingCount(), 0u);
  // One stop from the restart, plus the two voices ended just now.
  EXPECT_EQ(backend->Stops().size(), 3u);
}

TEST_F(AudioSourceTest, MuteSilencesWhatPlaysAndWhatStartsButTheVoicesRunOn) {
  AudioSource* s = MakeSource(blip.get(), true);
  s->Play();
  EXPECT_GT(Peak(backend->Mixer(), 1024), 0.1f);
  s->SetMute(true);
  // Volume changes are ramped, so the ramp is mixed and thrown away first; measured together with
  // it, the old level would still show.
  Peak(backend->Mixer(), AudioMixer::kRampFrames);  // the fade to silence
  EXPECT_LT(Peak(backend->Mixer(), 1024), 1e-6f);
  EXPECT_TRUE(s->isPlaying());

  s->Stop();
  Peak(backend->Mixer(), AudioMixer::kRampFrames);  // the stop's fade
  s->Play();  // a muted source starts muted, without a blip
  s->PlayOneShot(blip.get());
  // Muted plays are recorded like others: the loop, its restart and the one-shot.
  EXPECT_EQ(backend->Plays().size(), 3u);
  // No ramp is skipped before this measurement, so a voice that began loud and then faded down
  // would fail here.
  EXPECT_LT(Peak(backend->Mixer(), 1024), 1e-6f);
  s->SetMute(false);
  Peak(backend->Mixer(), AudioMixer::kRampFrames);
  // Nothing was played again after unmuting; the loop had kept running silently and is heard once
  // its gain has ramped back up.
  EXPECT_GT(Peak(backend->Mixer(), 1024), 0.1f);
}

TEST_F(AudioSourceTest, ASourceThatGoesAwayStopsItsVoices) {
  struct Case {
    const char* name;
    std::function<void(AudioSource&)> remove;
  };
  // Each case ends the source by another route, and all must give the same result: both of its
  // voices stopped.
  const Case cases[] = {
      {"destroyed", [](AudioSource& s) { Runtime::Current().Destroy(&s.gameObject()); }},
      {"component destroyed", [](AudioSource& s) { Runtime::Current().Destroy(&s); }},
      {"disabled", [](AudioSource& s) { s.SetEnabled(false); }},
      {"object deactivated", [](AudioSource& s) { s.gameObject().SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    backend->ClearRecords();
    AudioSource* s = MakeSource(blip.get(), true);
    s->Play();
    s->PlayOneShot(blip.get());
    t.Frames(1);
    c.remove(*s);
    t.Frames(1);
    EXPECT_EQ(backend->Mixer().PlayingCount(), 0u);
    // Only two of the blip's 15 frames have been stepped, so the one-shot cannot have run out by
    // itself; both stops come from the removal.
    ASSERT_EQ(backend->Stops().size(), 2u);
    EXPECT_EQ(backend->Stops()[0].clip, "Blip");
  }
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndPlayWithoutAClipWarns) {
  auto* s = t.rt.CreateGameObject("Music")->AddComponent<AudioSource>();  // wakes with no clip yet
  EXPECT_TRUE(backend->Plays().empty());
  s->SetClip(blip.get());
  // Going off and on again enables the source a second time, now with a clip, and playOnAwake
  // still has its default, so this is where the one play comes from.
  s->SetEnabled(false);
  s->SetEnabled(true);
  ASSERT_EQ(backend->Plays().size(), 1u);
  s->SetClip(nullptr);
  s->Play();
  EXPECT_TRUE(t.Logged(LogLevel::Warning, "Music (AudioSource): Play without a clip"));
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, TheBackendRunsOnUnscaledTime) {
  t.rt.GetTime().timeScale_ = 0;  // paused: sounds still end
  AudioSource* s = MakeSource(blip.get());
  t.Frames(30);
  s->Play();
  // The 30 frames before Play are half a second of unscaled time, though scaled time has not moved
  // at all.
  EXPECT_NEAR(backend->Plays()[0].time, 0.5, 1e-9);
  t.Frames(20);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_NEAR(backend->Time(), t.rt.GetTime().unscaledTime_, 1e-9);
}

// Does without the fixture, whose SetUp would install audio. Play and PlayOneShot are both refused
// but share one warning, while the mute flag is still stored.
TEST(AudioWithoutModuleTest, PlayingIsRefusedWithOneWarningPerRun) {
  palvo_test::TestRuntime t;
  auto clip = SourceTone("Blip", 0.1);
  auto* s = t.rt.CreateGameObject("Speaker")->AddComponent<AudioSource>();
  s->SetClip(clip.get());
  s->Play();
  s->PlayOneShot(clip.get());
  s->SetMute(true);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->mute());
  size_t warnings = 0;
  for (const auto& e : t.rt.GetLog().Memory().Entries())
    if (e.level == LogLevel::Warning && e.text.find("no audio installed") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1u);
}

// Gives each test an asset folder of its own; the process id and test name in the path keep
// parallel runs apart. A test builds its runtime itself, after writing its templates.
class AudioAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Templates name components by type, so "AudioSource" must be registered before one is loaded.
    RegisterAudioTypes();
    dir = fs::temp_directory_path() / ("palvo_audioglue_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "audio");
    fs::create_directories(dir / "templates");
    fs::copy_file(fs::path(PALVO_ASSETS_DIR) / "audio/CoinCollected.wav", dir / "audio/CoinCollected.wav");
    std::ofstream(dir / "audio/Broken.wav") << "RIFF, but not really";
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(AudioAssetsTest, TemplatesNameWavClipsByResourcePathAndBrokenOnesAreReported) {
  std::ofstream(dir / "templates/coin.json") << R"({"root": {"name": "Coin", "components": [
      {"type": "AudioSource", "fields": {"clip": "@audio/CoinCollected", "volume": 0.7, "mute": false, "playOnAwake": true}}]}})";
  std::ofstream(dir / "templates/bad.json") << R"({"root": {"name": "Bad", "components": [
      {"type": "AudioSource", "fields": {"clip": "@audio/Broken"}}]}})";
  palvo_test::TestRuntime t({dir, {}, 0});
  NullAudioBackend* backend = InstallAudio(t.rt, true).NullBackend();
  GameObject* coin = t.rt.Assets().LoadTemplate("templates/coin");
  ASSERT_TRUE(coin);
  // Broken.wav is already in the folder, but nothing has referred to it yet, so the list is still
  // empty.
  EXPECT_TRUE(t.rt.Assets().Errors().empty());
  // The template itself never wakes, so only the copy plays.
  EXPECT_TRUE(backend->Plays().empty());
  // Instantiating wakes the copy at once: its play is recorded without a frame being stepped.
  GameObject* copy = t.rt.Instantiate(*coin);
  ASSERT_EQ(backend->Plays().size(), 1u);
  EXPECT_EQ(backend->Plays()[0].clip, "CoinCollected");
  EXPECT_FLOAT_EQ(backend->Plays()[0].volume, 0.7f);
  auto* clip = copy->GetComponent<AudioSource>()->clip.Get();
  ASSERT_TRUE(clip);
  // The reference leaves the extension out; the loaded asset carries its full path below the asset
  // folder.
  EXPECT_EQ(clip->assetPath, "audio/CoinCollected.wav");
  EXPECT_GT(clip->length(), 0.0);

  t.rt.Assets().LoadTemplate("templates/bad");
  // Two errors are wanted, one naming the unreadable file and one naming the template field that
  // asked for it.
  EXPECT_TRUE(t.Logged(LogLevel::Error, "audio/Broken.wav"));
  EXPECT_TRUE(t.Logged(LogLevel::Error, "Bad: AudioSource.clip: reference \"@audio/Broken\""));
}

}  // namespace
