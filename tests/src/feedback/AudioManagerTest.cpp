// The shipped audio manager on the null audio backend: effects by id obey the sound
// switch, ids without a clip are logged, the music follows its switch from start-up
// on, and sources with an AudioSourceController follow the sound switch.
#include <gtest/gtest.h>

#include "core/AudioConfig.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/platform/PlayerPrefs.h"
#include "feedback/AudioManager.h"
#include "feedback/AudioSourceController.h"
#include "support/PlayScene.h"

namespace {

using engine::LogLevel;
using palvo_test::PlayScene;
using Vantor::Casual::SDK::AudioClipsEnum;
using Vantor::Casual::SDK::AudioConfig;
// An alias, not a using-declaration: the singleton test of the same program has a file-local AudioManager.
using GameAudioManager = Vantor::Casual::SDK::AudioManager;
using Vantor::Casual::SDK::AudioSourceController;

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend = engine::InstallAudio(s.rt(), true).NullBackend();
    s.Hub();
    s.Spawn("templates/audio/AudioManager");
    audio = GameAudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    s.Frames(1);
  }
  /// Tap and Beep listed, only Tap with a clip.
  static AudioConfig TapOnly() {
    AudioConfig config;
    config.AudioClipsTypes = {AudioClipsEnum::Tap, AudioClipsEnum::Beep};
    config.AudioClips = {"audio/Tap"};
    return config;
  }
  size_t PlaysOf(const std::string& clip) const {
    size_t n = 0;
    for (const auto& p : backend->Plays()) n += p.clip == clip;
    return n;
  }

  PlayScene s;
  engine::NullAudioBackend* backend = nullptr;
  GameAudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, EffectsPlayByIdAndAnIdWithoutAClipIsLogged) {
  audio->InitializeAudio(TapOnly());
  audio->PlaySound(AudioClipsEnum::Tap);
  EXPECT_EQ(PlaysOf("Tap"), 1u);
  EXPECT_TRUE(audio->EffectsSource->isPlaying());
  for (auto [id, name] : {std::pair{AudioClipsEnum::Beep, "Beep"}, std::pair{AudioClipsEnum::Water, "Water"}}) {
    audio->PlaySound(id);
    EXPECT_TRUE(s.Logged(LogLevel::Warning, std::string("[Vantor] [ERROR] Sount ") + name + " not found")) << name;
  }
  const auto played = audio->TakePlayedSounds();
  EXPECT_EQ(played, std::vector<AudioClipsEnum>{AudioClipsEnum::Tap}) << "what automation reads";
  EXPECT_TRUE(audio->TakePlayedSounds().empty());
}

TEST_F(AudioManagerTest, WithSoundsOffNothingPlaysAndNothingIsLogged) {
  audio->InitializeAudio(TapOnly());
  s.hub->SwitchSounds();
  ASSERT_TRUE(s.hub->SoundsMuted);
  audio->PlaySound(AudioClipsEnum::Tap);
  audio->PlaySound(AudioClipsEnum::Beep);
  EXPECT_EQ(PlaysOf("Tap"), 0u);
  EXPECT_FALSE(s.Logged(LogLevel::Warning, "Sount Beep not found"));
  s.hub->SwitchSounds();
  audio->PlaySound(AudioClipsEnum::Tap);
  EXPECT_EQ(PlaysOf("Tap"), 1u);
}

// A new effect cuts off the one still playing on the single effects source.
TEST_F(AudioManagerTest, ASecondEffectCutsTheFirstOff) {
  AudioConfig config;
  config.AudioClipsTypes = {AudioClipsEnum::Finish, AudioClipsEnum::Tap};
  config.AudioClips = {"audio/Finish", "audio/Tap"};
  audio->InitializeAudio(config);
  audio->PlaySound(AudioClipsEnum::Finish);
  s.Frames(1);
  audio->PlaySound(AudioClipsEnum::Tap);
  ASSERT_FALSE(backend->Stops().empty());
  EXPECT_EQ(backend->Stops().back().clip, "Finish");
}

// The music never plays on wake; start-up applies the saved switch, and every flip of
// the switch stops it or starts it again from its beginning.
TEST_F(AudioManagerTest, TheMusicFollowsItsSwitch) {
  EXPECT_EQ(PlaysOf("Music"), 0u) << "nothing before start-up";
  for (bool muted : {true, false}) {
    s.hub->MusicMuted = muted;
    audio->InitializeAudio(TapOnly());
    EXPECT_EQ(audio->MusicSource->isPlaying(), !muted);
  }
  EXPECT_TRUE(audio->MusicSource->loop());
  s.hub->SwitchMusic();
  EXPECT_FALSE(audio->MusicSource->isPlaying());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("music"), 1);
  const size_t before = PlaysOf("Music");
  s.hub->SwitchMusic();
  EXPECT_TRUE(audio->MusicSource->isPlaying());
  EXPECT_EQ(PlaysOf("Music"), before + 1) << "started again from its beginning";
}

TEST_F(AudioManagerTest, SourcesWithAControllerFollowTheSoundSwitch) {
  auto makeSource = [&](const char* name) {
    auto* go = s.rt().CreateGameObject(name);
    auto* source = go->AddComponent<engine::AudioSource>();
    go->AddComponent<AudioSourceController>();
    return source;
  };
  s.hub->SoundsMuted = true;  // saved off from an earlier run
  engine::AudioSource* a = makeSource("A");
  engine::AudioSource* b = makeSource("B");
  s.Frames(1);
  EXPECT_TRUE(a->mute()) << "the saved switch holds from the start";
  s.hub->SwitchSounds();
  EXPECT_FALSE(a->mute());
  EXPECT_FALSE(b->mute());

  engine::Destroy(&b->gameObject());
  s.Frames(1);
  EXPECT_EQ(audio->SoundEffects.RuntimeListenerCount(), 1u) << "a destroyed source is no longer called";
  s.hub->SwitchSounds();
  EXPECT_TRUE(a->mute());
}

}  // namespace
