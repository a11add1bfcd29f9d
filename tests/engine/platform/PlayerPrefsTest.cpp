/*
 * Writes preferences under one runtime, ends it, and reads them back under a second one given the
 * same data directory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/PlayerPrefs.h"
#include "support/TestRuntime.h"

namespace {

TEST(PlayerPrefsTest, ValuesSurviveANewRuntimeOnTheSameDataDirectory) {
  auto dir = std::filesystem::temp_directory_path() / ("palvo_prefs_" + std::to_string(::getpid()));
  // Values left by an earlier run that had the same process id would otherwise be read here.
  std::filesystem::remove_all(dir);
  {
    palvo_test::TestRuntime t({{}, dir, 1});
    engine::PlayerPrefs::SetInt("clevel", 12);
    engine::PlayerPrefs::SetString("skins", "10;3");
    engine::PlayerPrefs::SetFloat("f", 0.25f);
  }
  // The first runtime ended with its scope, so the two never have the directory open together.
  palvo_test::TestRuntime t({{}, dir, 1});
  EXPECT_EQ(engine::PlayerPrefs::GetInt("clevel"), 12);
  EXPECT_EQ(engine::PlayerPrefs::GetString("skins"), "10;3");
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("f"), 0.25f);
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db"));
  std::filesystem::remove_all(dir);
}

}  // namespace
