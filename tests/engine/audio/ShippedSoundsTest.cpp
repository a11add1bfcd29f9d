#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

const std::filesystem::path kAudioDir = std::filesystem::path(PALVO_ASSETS_DIR) / "audio";

// The game's sound ids, each with a clip of the same name, and the music.
const char* const kSounds[] = {"CoinCollected", "Finish", "Tap", "Deceleration", "SkinSelect",
                               "SkinSelectFinish", "Water", "Impact", "Beep", "Music"};

TEST(ShippedSoundsTest, EverySoundIdHasAClip) {
  for (const char* name : kSounds) {
    EXPECT_TRUE(std::filesystem::exists(kAudioDir / (std::string(name) + ".wav"))) << name;
  }
}

TEST(ShippedSoundsTest, EveryShippedClipLoadsAudibleShortAndUnclipped) {
  int loaded = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kAudioDir)) {
    if (entry.path().extension() != ".wav") continue;
    SCOPED_TRACE(entry.path().string());
    std::string error;
    const auto clip = AudioClip::Load(entry.path(), &error);
    ASSERT_TRUE(clip) << error;
    ++loaded;
    EXPECT_GT(clip->LengthSeconds(), 0.01);
    EXPECT_LT(clip->LengthSeconds(), 5.0);
    float peak = 0.0f;
    for (std::size_t f = 0; f < clip->Frames(); ++f)
      for (int c = 0; c < clip->Channels(); ++c) peak = std::max(peak, std::fabs(clip->Sample(f, c)));
    EXPECT_GT(peak, 0.2f);   // audible
    EXPECT_LT(peak, 0.95f);  // headroom left for the mixer
    if (clip->Name() != "Music") {
      // One-shots start and end in silence, or they click.
      EXPECT_LT(std::fabs(clip->Sample(0, 0)), 0.01f);
      EXPECT_LT(std::fabs(clip->Sample(clip->Frames() - 1, 1)), 0.01f);
    }
  }
  EXPECT_GE(loaded, static_cast<int>(std::size(kSounds)));
}

TEST(ShippedSoundsTest, MusicLoopsWithoutASeam) {
  const auto clip = AudioClip::Load(kAudioDir / "Music.wav");
  ASSERT_TRUE(clip);
  // The step across the loop point is no bigger than steps inside the music.
  float largestStep = 0.0f;
  for (std::size_t f = 1; f < clip->Frames(); ++f)
    largestStep = std::max(largestStep, std::fabs(clip->Sample(f, 0) - clip->Sample(f - 1, 0)));
  EXPECT_LE(std::fabs(clip->Sample(0, 0) - clip->Sample(clip->Frames() - 1, 0)), largestStep);
  EXPECT_GT(largestStep, 0.0f);
}

}  // namespace
}  // namespace engine
