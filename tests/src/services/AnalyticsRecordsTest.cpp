/*
 * Pins down what the analytics records report: the names, order and values of the level and skin
 * maps, the stored games-played count, the first-launch test and the text forms of enums. The map
 * tests fill a record, turn it into a field map and compare its text. The stored-value tests first
 * open a runtime on a temporary directory, because the counter and the first-launch check work
 * from PlayerPrefs.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/SdkLogger.h"
#include "engine/platform/PlayerPrefs.h"
#include "src/services/ServicesTestSupport.h"
#include "services/GamesPlayedHelper.h"
#include "services/LevelInfo.h"
#include "services/SkinInfo.h"
#include "services/VantorAnalytics.h"

namespace {

using namespace Vantor::AppSDK::Services;
using Vantor::AppSDK::Core::SdkLogger;

// The numbers 4, 9, 2, 1 and 12 all differ, so a value that lands under the wrong name shows up in
// the expected text.
LevelInfo Level(bool random, bool revives) {
  LevelInfo info;
  info.LevelNumber = 4;
  info.LevelName = "Level_04";
  info.LevelCount = 9;
  info.LevelLoop = 2;
  info.LevelRandom = random;
  info.RevivesEnabled = revives;
  info.LevelContinue = 1;
  info.CurrentLevel = 12;
  return info;
}

// The maps' text form shows names, order, values and their kinds (True for a bool) at once.
TEST(AnalyticsRecordsTest, LevelMapsCarryTheirNamesInOrder) {
  // A random level carries level_random in place of level_loop. The continue entry needs both
  // revives and the finish map: with revives on, the start map still leaves it out.
  struct Case {
    bool random, revives, finish;
    const char* text;
  } cases[] = {
      {false, false, false, "{level_number:4;level_name:Level_04;level_count:9;param_current_level:12;level_loop:2;}"},
      {true, false, false, "{level_number:4;level_name:Level_04;level_count:9;param_current_level:12;level_random:True;}"},
      {false, false, true, "{level_number:4;level_name:Level_04;level_count:9;param_current_level:12;level_loop:2;}"},
      {false, true, true,
       "{level_number:4;level_name:Level_04;level_count:9;param_current_level:12;level_loop:2;continue:1;}"},
      {false, true, false, "{level_number:4;level_name:Level_04;level_count:9;param_current_level:12;level_loop:2;}"},
  };
  for (const Case& c : cases) {
    LevelInfo info = Level(c.random, c.revives);
    auto map = c.finish ? info.GetFinishFields() : info.GetStartFields();
    EXPECT_EQ(SdkLogger::GetStringFromDict(map), c.text);
  }
  auto start = Level(true, false).GetStartFields();
  // Find gives a pointer, so a missing name has to end the test here before the next line
  // dereferences it.
  ASSERT_NE(start.Find("level_random"), nullptr);
  // Text alone cannot tell a bool from a string that reads True, so the stored kind is checked as
  // well.
  EXPECT_TRUE(std::holds_alternative<bool>(*start.Find("level_random")));
  EXPECT_TRUE(std::holds_alternative<int>(*start.Find("level_number")));
}

TEST(AnalyticsRecordsTest, SkinMapNamesTheSkinAndItsUnlock) {
  SkinInfo info;
  // The uniqueness of 3 has no entry in the expected map; skin_name is built from SkinId alone, 7
  // giving skin_7.
  info.SkinUniqueness = 3;
  info.SkinId = 7;
  info.SkinRarityType = SkinRarityType::epic;
  info.SkinGettingType = SkinGettingType::specific;
  info.CurrencyType = CurrencyType::ads;
  EXPECT_EQ(SdkLogger::GetStringFromDict(info.GetFields()),
            "{skin_type:character;skin_name:skin_7;skin_rarity:epic;unlock_type:specific_ads;}");
  // The same record is changed and asked again: unlock_type joins the getting type and the
  // currency, so random and currency give random_currency.
  info.SkinId = 31;
  info.SkinGettingType = SkinGettingType::random;
  info.CurrencyType = CurrencyType::currency;
  auto fields = info.GetFields();
  ASSERT_TRUE(fields.Find("unlock_type") && fields.Find("skin_name"));
  EXPECT_EQ(Vantor::AppSDK::Core::ToText(*fields.Find("unlock_type")), "random_currency");
  EXPECT_EQ(Vantor::AppSDK::Core::ToText(*fields.Find("skin_name")), "skin_31");
}

TEST(AnalyticsRecordsTest, GamesPlayedCountsFromOneAndSurvivesARestart) {
  palvo_test::TempDir dir("games_played");
  {
    // This runtime closes at the end of the block, so the 3 expected from the next one can only
    // come from the count of 2 kept in the shared directory.
    palvo_test::TestRuntime t(palvo_test::OnData(dir.path()));
    EXPECT_EQ(GamesPlayedHelper::IncrementGamesPlayedCount(), 1);
    EXPECT_EQ(GamesPlayedHelper::IncrementGamesPlayedCount(), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("games_played"), 2);
  }
  palvo_test::TestRuntime t(palvo_test::OnData(dir.path()));
  EXPECT_EQ(GamesPlayedHelper::IncrementGamesPlayedCount(), 3);
}

TEST(AnalyticsRecordsTest, GamesPlayedStopsAtTheLargestIntInsteadOfWrapping) {
  palvo_test::TempDir dir("games_played_max");
  palvo_test::TestRuntime t(palvo_test::OnData(dir.path()));
  // One below the limit: the first call still counts up to INT_MAX, the second has to stay there,
  // since signed overflow is undefined in C++.
  engine::PlayerPrefs::SetInt("games_played", INT_MAX - 1);
  EXPECT_EQ(GamesPlayedHelper::IncrementGamesPlayedCount(), INT_MAX);
  EXPECT_EQ(GamesPlayedHelper::IncrementGamesPlayedCount(), INT_MAX);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("games_played"), INT_MAX);
}

TEST(AnalyticsRecordsTest, FirstLaunchUntilALevelIsSavedOrTheCohortWasSent) {
  palvo_test::TempDir dir("first_launch");
  palvo_test::TestRuntime t(palvo_test::OnData(dir.path()));
  EXPECT_TRUE(VantorAnalytics::IsFirstLaunch());
  engine::PlayerPrefs::SetInt("PLAYER_COHORT_SENDED", 1);
  EXPECT_FALSE(VantorAnalytics::IsFirstLaunch());
  // With the cohort key gone, the saved level is the only thing left that can make the next answer
  // false.
  engine::PlayerPrefs::DeleteKey("PLAYER_COHORT_SENDED");
  engine::PlayerPrefs::SetInt("clevel", 1);
  EXPECT_FALSE(VantorAnalytics::IsFirstLaunch());
}

TEST(AnalyticsRecordsTest, LevelStringIsTheSameForStartAndEnd) {
  EXPECT_EQ(VantorAnalytics::LevelString(12), "Level 12");
  EXPECT_EQ(ToString(LevelResult::leave), "leave");
  EXPECT_EQ(ToString(AbTestActionType::remove), "remove");
  // A value outside the named results comes out as its number.
  EXPECT_EQ(ToString(static_cast<LevelResult>(7)), "7");
}

}  // namespace
