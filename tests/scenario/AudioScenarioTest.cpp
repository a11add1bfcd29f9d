// The shipped main scene's sound: the music loop plays from start-up unless the saved
// switch turned it off, and the saved sound switch silences the effects, run after run.
#include <gtest/gtest.h>

#include "engine/audio/AudioModule.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/platform/PlayerPrefs.h"
#include "feedback/AudioManager.h"
#include "scenario/MainGame.h"

namespace palvo_test {
namespace {

using Vantor::Casual::SDK::AudioClipsEnum;
using Vantor::Casual::SDK::AudioManager;

size_t TapsPlayed() {
  size_t n = 0;
  for (const auto& p : engine::AudioModule::Current()->NullBackend()->Plays()) n += p.clip == "Tap";
  return n;
}

TEST(AudioScenarioTest, TheMusicAndTheEffectsObeyTheSavedSwitches) {
  MainGame game;
  ASSERT_TRUE(game.Launch());
  AudioManager* audio = AudioManager::Instance();
  ASSERT_NE(audio, nullptr);
  ASSERT_TRUE(audio->MusicSource);
  EXPECT_TRUE(audio->MusicSource->isPlaying()) << "a fresh install hears the music";
  EXPECT_TRUE(audio->MusicSource->loop());
  audio->PlaySound(AudioClipsEnum::Tap);
  EXPECT_EQ(TapsPlayed(), 1u);

  game.gm()->SwitchMusic();
  game.gm()->SwitchSounds();
  EXPECT_FALSE(audio->MusicSource->isPlaying());

  ASSERT_TRUE(game.NewRun()) << "relaunch";
  audio = AudioManager::Instance();
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(game.gm()->MusicMuted);
  EXPECT_FALSE(audio->MusicSource->isPlaying()) << "the music stays off after a relaunch";
  audio->PlaySound(AudioClipsEnum::Tap);
  EXPECT_EQ(TapsPlayed(), 0u) << "and so do the effects";

  game.gm()->SwitchMusic();
  EXPECT_TRUE(audio->MusicSource->isPlaying());
}

}  // namespace
}  // namespace palvo_test
