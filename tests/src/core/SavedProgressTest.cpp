/*
 * Checks how GameManager reads its progress from PlayerPrefs, when it writes it back, and what it
 * does with saved values or cohorts it cannot use. Tests put values in the store before
 * StartManager, since they are read as the manager starts, and then compare its fields with the
 * store. NewRun ends the runtime and opens another on the same data directory, which stands for
 * closing and reopening the app. References to a manager are dead after it, so tests fetch a new
 * one.
 */
#include <gtest/gtest.h>

#include <functional>

#include "GameCoreFixture.h"
#include "core/DateTime.h"
#include "engine/reflect/Context.h"

namespace {

using engine::LogLevel;
using engine::PlayerPrefs;
using Vantor::Casual::SDK::DateTime;
using Vantor::Casual::SDK::GameManager;
namespace fs = std::filesystem;

// Adds nothing to the fixture but a suite name of its own. The data directory is named after the
// process and the test, so tests do not see each other's saves.
class SavedProgressTest : public palvo_test::GameCoreTest {};

TEST_F(SavedProgressTest, FreshStoreStartsWithTheDefaultsAndWritesNothing) {
  GameManager& gm = StartManager();
  struct Case {
    const char* key;
    std::function<int(const GameManager&)> read;
    int expected;
  };
  // Each row is read through a function because the fields differ in type; the switches are turned
  // into 0 or 1 to share one int column.
  const Case cases[] = {
      {"clevel", [](auto& g) { return g.CurrentLevel; }, 1},
      {"cscore", [](auto& g) { return g.CurrentScore; }, 0},
      {"bscore", [](auto& g) { return g.BestScore; }, 0},
      {"coins", [](auto& g) { return g.CoinsCount; }, 0},
      {"keys", [](auto& g) { return g.KeysCount; }, 0},
      {"cskin", [](auto& g) { return g.CurrentSkin; }, 10},
      {"secskin", [](auto& g) { return g.SecondarySkin; }, 100},
      {"accprogress", [](auto& g) { return g.CurrentAccumulationProgress; }, 0},
      {"cday", [](auto& g) { return g.CurrentDay; }, 1},
      {"vibration", [](auto& g) { return int{g.VibrationMuted}; }, 0},
      {"sound", [](auto& g) { return int{g.SoundsMuted}; }, 0},
      {"music", [](auto& g) { return int{g.MusicMuted}; }, 0},
      {"noads", [](auto& g) { return int{g.NoAds}; }, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.read(gm), c.expected) << c.key;
    // Checked right after the start, so a default written back merely by loading would be caught.
    EXPECT_FALSE(PlayerPrefs::HasKey(c.key)) << c.key << " is written only when it changes";
  }
  EXPECT_EQ(gm.UnlockedSkins, std::vector<int>{10});
  EXPECT_FALSE(PlayerPrefs::HasKey("skins"));
  // With no claim saved, the time is the earliest possible one, which makes the first reward
  // available at once.
  EXPECT_EQ(gm.LastDailyReward, DateTime::MinValue());
  EXPECT_TRUE(gm.IsDailyRewardAvailable());
  EXPECT_TRUE(gm.GameOver) << "waiting for the start tap";
  ASSERT_TRUE(gm.CurrentLevelGO);
  EXPECT_EQ(gm.CurrentLevelGO->name(), "Level_A");
}

TEST_F(SavedProgressTest, ProgressAndPlayStateAreRunTimeFieldsThatDataCannotSet) {
  // A scene or template naming these would overwrite the save at load; automation reads them.
  GameManager& gm = StartManager();
  // A value that is neither the default nor the one offered below, so both an overwrite and a
  // reset would show.
  gm.CoinsCount = 40;
  const engine::TypeInfo& type = gm.GetType();
  const std::pair<const char*, engine::json> refused[] = {
      {"CoinsCount", 999},        {"CurrentLevel", 50}, {"GameOver", false},
      {"UnlockedSkins", {10, 11}}, {"NoAds", true},      {"CurrentAccumulationProgress", 3},
  };
  for (const auto& [name, value] : refused) {
    SCOPED_TRACE(name);
    const engine::FieldInfo* f = type.FindField(name);
    ASSERT_NE(f, nullptr);
    engine::WriteContext wc;
    // The names follow the data's side: write turns the field into json, read sets the field from
    // json. Taking the value before and after proves that the refused read left it alone.
    const engine::json before = f->write(static_cast<engine::Object*>(&gm), wc);
    engine::SimpleReadContext ctx;
    f->read(static_cast<engine::Object*>(&gm), value, ctx);
    EXPECT_NE(ctx.Joined().find("run-time state of GameManager"), std::string::npos) << ctx.Joined();
    EXPECT_EQ(f->write(static_cast<engine::Object*>(&gm), wc), before);
  }
  EXPECT_EQ(gm.CoinsCount, 40);
  engine::SimpleReadContext editorSet;
  // The counter-check: an editor-set field of the same type still takes its value, so the refusals
  // above are not simply every read failing.
  type.FindField("EliteSkinCost")->read(static_cast<engine::Object*>(&gm), 700, editorSet);
  EXPECT_EQ(editorSet.ErrorCount(), 0);
  EXPECT_EQ(gm.EliteSkinCost, 700);
}

TEST_F(SavedProgressTest, ProgressSurvivesANewRunOnTheSameDataDirectory) {
  {
    GameManager& gm = StartManager();
    // One reward of 25 coins, which on top of the 20 banked below gives the 45 expected after the
    // new run.
    gm.DailyRewards = {{false, 25, 0}};
    gm.StartGame();
    gm.IncreaseCoins(true);
    gm.IncreaseKeys();
    gm.IncreaseScore(true);
    gm.LevelCompleted(false, false);
    EXPECT_EQ(PlayerPrefs::GetInt("clevel"), 2) << "the won level is saved at once";
    gm.LevelNext();
    gm.SaveCollectedCoins(false);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 20) << "banked coins are saved at once";
    gm.SaveCollectedKeys();
    gm.NextLevel(false, false, false);
    gm.UnlockSkin(12, false);
    gm.SwitchVibration();
    gm.GetDailyReward(false);
  }
  // No save is asked for before this point: whatever the second run finds was written by the
  // operations themselves.
  NewRun();
  GameManager& gm = StartManager();
  EXPECT_EQ(gm.CurrentLevel, 2);
  EXPECT_EQ(gm.CoinsCount, 45);
  EXPECT_EQ(gm.KeysCount, 1);
  EXPECT_EQ(gm.BestScore, 5);
  // A win keeps the running score across runs, unlike a fail, which sets it to 0.
  EXPECT_EQ(gm.CurrentScore, 5);
  EXPECT_EQ(gm.UnlockedSkins, (std::vector<int>{10, 12}));
  EXPECT_TRUE(gm.VibrationMuted);
  EXPECT_EQ(gm.CurrentDay, 2);
  EXPECT_FALSE(gm.IsDailyRewardAvailable()) << "the claim's time came back from the save";
  ASSERT_TRUE(gm.CurrentLevelGO);
  EXPECT_EQ(gm.CurrentLevelGO->name(), "Level_B");
}

// What a killed process leaves is the store's files as they are between two
// writes. A copy of them after every operation is such a kill; none of the
// copies may show a lower level or fewer banked coins than an earlier one.
TEST_F(SavedProgressTest, AKillAtAnyMomentNeverLosesTheLevelOrBankedCoins) {
  std::vector<fs::path> snapshots;
  auto snapshot = [&] {
    // Placed beside the data directory, not in it, so a snapshot never copies earlier ones.
    // TearDown therefore does not remove them and the test does so itself at the end.
    fs::path dir = dataDir_.string() + "_kill" + std::to_string(snapshots.size());
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Copied while the store is still open, so nothing that happens only at an orderly shutdown
    // can help. The prefix also takes companion files named after prefs.db, where recent writes
    // may still be.
    for (auto& entry : fs::directory_iterator(dataDir_))
      if (entry.path().filename().string().starts_with("prefs.db"))
        fs::copy_file(entry.path(), dir / entry.path().filename());
    snapshots.push_back(dir);
  };
  {
    GameManager& gm = StartManager();
    Config().LoseAdsMechanic = Vantor::Casual::SDK::LoseAdsMechanicType::Skip;
    gm.DailyRewards = {{false, 40, 0}};
    std::vector<std::function<void()>> steps = {
        [&] { gm.StartGame(); },
        [&] { gm.IncreaseCoins(true); },
        [&] { gm.LevelCompleted(false, false); },
        [&] { gm.LevelNext(); },
        [&] { gm.SaveCollectedCoins(true); },
        [&] { gm.SaveCollectedKeys(); },
        [&] { gm.NextLevel(false, false, false); },
        [&] { gm.StartGame(); },
        [&] { gm.IncreaseCoins(false); },
        [&] { gm.LevelCompleted(true, false); },
        [&] { gm.LevelCompleted(false, true); },  // a skip banks the coins and moves on
        [&] { gm.NextLevel(false, false, true); },
        [&] { gm.GetDailyReward(true); },
        [&] { gm.UnlockSkin(14, false); },
        [&] { gm.StartGame(); },
        [&] { gm.LevelCompleted(true, false); },
        [&] { gm.LevelRestart(); },
        [&] { gm.NextLevel(true, false, false); },
    };
    // One copy before the first step, so snapshot i holds the state after i steps and 18 steps
    // give 19 snapshots.
    snapshot();
    for (auto& step : steps) {
      step();
      snapshot();
    }
    // The win and the skip each add a level; the final fail and restart add none, so 1 becomes 3.
    EXPECT_EQ(gm.CurrentLevel, 3);
    // The big coin tripled is 20 * 3 = 60, the small coin banked by the skip adds 2, and the daily
    // 40 tripled adds 120: 182.
    EXPECT_EQ(gm.CoinsCount, 60 + 2 + 120);
  }
  // The live runtime must end first: PlayerPrefs is reached through static calls, and from here on
  // they have to read the snapshots.
  t.reset();
  int lastLevel = 1, lastCoins = 0;
  for (size_t i = 0; i < snapshots.size(); ++i) {
    engine::RuntimeOptions options;
    options.dataDir = snapshots[i];
    palvo_test::TestRuntime killed(options);
    // The defaults match a new game, so early snapshots without these keys count as level 1 and 0
    // coins.
    int level = PlayerPrefs::GetInt("clevel", 1);
    int coins = PlayerPrefs::GetInt("coins", 0);
    EXPECT_GE(level, lastLevel) << "after step " << i;
    EXPECT_GE(coins, lastCoins) << "after step " << i;
    lastLevel = level;
    lastCoins = coins;
  }
  // Without these final values the loop would also pass if nothing had ever been saved.
  EXPECT_EQ(lastLevel, 3);
  EXPECT_EQ(lastCoins, 182);
  for (auto& dir : snapshots) fs::remove_all(dir);
}

// Saved data that cannot be read as it should never stops the start: every
// readable part is kept and the rest is logged with its key and text.
TEST_F(SavedProgressTest, DamagedSavedValuesAreReadAsFarAsTheyGoAndLogged) {
  struct Case {
    const char* name;
    std::function<void()> save;
    std::function<void(const GameManager&)> check;
    const char* logged;  // in one error line with the key
  };
  // What is kept depends on the damage: a bad list entry is dropped alone, a list without a usable
  // entry becomes the default skin 10, a level or day below 1 becomes 1, and a level stored as
  // text is still used. All of them must be logged.
  const Case cases[] = {
      {"skins with a word", [] { PlayerPrefs::SetString("skins", "10,abc,12"); },
       [](auto& g) {
         // The 12 after the bad word must survive, so reading goes on past an entry it cannot use.
         EXPECT_EQ(g.UnlockedSkins, (std::vector<int>{10, 12}));
       },
       "\"skins\" = \"10,abc,12\""},
      {"old skins form with a broken entry", [] { PlayerPrefs::SetString("skins", "10-0-1-0-0,x-1-1-0-0,25-1-0-0-0"); },
       [](auto& g) {
         // In the old form the index is the part before the first dash, so 25-1-0-0-0 yields 25.
         EXPECT_EQ(g.UnlockedSkins, (std::vector<int>{10, 25}));
       },
       "\"x-1-1-0-0\""},
      {"skins beyond 32 bits", [] { PlayerPrefs::SetString("skins", "11,99999999999"); },
       [](auto& g) { EXPECT_EQ(g.UnlockedSkins, (std::vector<int>{11})); }, "\"99999999999\""},
      {"skins with nothing readable", [] { PlayerPrefs::SetString("skins", ",;,"); },
       [](auto& g) { EXPECT_EQ(g.UnlockedSkins, (std::vector<int>{10})); }, "\"skins\" = \",;,\" holds no skin index"},
      {"empty skins", [] { PlayerPrefs::SetString("skins", ""); },
       [](auto& g) { EXPECT_EQ(g.UnlockedSkins, (std::vector<int>{10})); }, "\"skins\" = \"\""},
      {"lreward in words", [] { PlayerPrefs::SetString("lreward", "yesterday"); },
       [](auto& g) { EXPECT_TRUE(g.IsDailyRewardAvailable()); }, "\"lreward\" = \"yesterday\""},
      {"lreward with a month 13", [] { PlayerPrefs::SetString("lreward", "13/2/2024 1:00:00 PM"); },
       [](auto& g) { EXPECT_EQ(g.LastDailyReward, DateTime::MinValue()); }, "\"lreward\" = \"13/2/2024 1:00:00 PM\""},
      {"level below 1", [] { PlayerPrefs::SetInt("clevel", -3); }, [](auto& g) { EXPECT_EQ(g.CurrentLevel, 1); },
       "\"clevel\" is -3"},
      {"level saved as text", [] { PlayerPrefs::SetString("clevel", "7"); },
       [](auto& g) { EXPECT_EQ(g.CurrentLevel, 7); }, "\"clevel\" holds the text \"7\""},
      {"day 0", [] { PlayerPrefs::SetInt("cday", 0); }, [](auto& g) { EXPECT_EQ(g.CurrentDay, 1); }, "\"cday\" is 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The order matters: the previous case's manager ends first, then its values are cleared, then
    // the damaged value is saved for the new manager to read.
    NewRun();
    PlayerPrefs::DeleteAll();
    c.save();
    GameManager& gm = StartManager();
    c.check(gm);
    EXPECT_TRUE(Logged(LogLevel::Error, c.logged));
    EXPECT_TRUE(gm.CurrentLevelGO) << "the game still starts";
  }
}

TEST_F(SavedProgressTest, SwitchesReadAsMutedOnlyForExactlyOne) {
  // The 2 is the telling case: a plain non-zero test would read it as muted.
  const std::pair<std::optional<int>, bool> cases[] = {{std::nullopt, false}, {0, false}, {1, true}, {2, false}};
  for (auto [stored, muted] : cases) {
    NewRun();
    PlayerPrefs::DeleteAll();
    if (stored) PlayerPrefs::SetInt("vibration", *stored);
    GameManager& gm = StartManager();
    EXPECT_EQ(gm.VibrationMuted, muted) << (stored ? *stored : -1);
  }
  // The manager of the last pass is still running, though the loop's reference to it is out of
  // scope.
  GameManager& gm = *GameManager::Instance();
  gm.SwitchMusic();
  EXPECT_TRUE(gm.MusicMuted);
  // The -1 default tells a missing key from a saved 0, so this also proves that the switch is
  // saved at once.
  EXPECT_EQ(PlayerPrefs::GetInt("music", -1), 1);
  gm.SwitchMusic();
  EXPECT_FALSE(gm.MusicMuted);
  EXPECT_EQ(PlayerPrefs::GetInt("music", -1), 0);
  gm.SwitchSounds();
  EXPECT_EQ(PlayerPrefs::GetInt("sound", -1), 1);
}

TEST_F(SavedProgressTest, SkinsTextFormsReadAndWriteBack) {
  struct Case {
    const char* text;
    std::vector<int> skins;
    const char* written;
  };
  // Order and duplicates are kept as they stand. The dashed form is written back as plain indices,
  // so its colour parts do not survive SaveSkinsList.
  const Case cases[] = {
      {"10,3,7", {10, 3, 7}, "10,3,7"}, {"10", {10}, "10"},
      {"10,10", {10, 10}, "10,10"},     {"10-0-1-0-0,25-1-1-1-0", {10, 25}, "10,25"},
      {"12-2-1-0-0", {12}, "12"},
  };
  GameManager& gm = StartManager();
  for (const Case& c : cases) {
    gm.UnlockedSkins = GameManager::StringToSkinsList(c.text);
    EXPECT_EQ(gm.UnlockedSkins, c.skins) << c.text;
    gm.SaveSkinsList();
    EXPECT_EQ(PlayerPrefs::GetString("skins"), c.written);
  }
  // Both forms are valid input, so none of the texts above may have caused an error.
  EXPECT_FALSE(Logged(LogLevel::Error, "skins"));

  int index = 0;
  // The five parts are the index, the current colour and one flag for each of the three colours:
  // 12-2-1-0-1 is skin 12 wearing colour 2 with the first and third flags set.
  auto state = GameManager::StringToSkinState("12-2-1-0-1", index);
  EXPECT_EQ(index, 12);
  EXPECT_EQ(state.CurrentColor, 2);
  EXPECT_TRUE(state.FirstColor);
  EXPECT_FALSE(state.SecondColor);
  EXPECT_TRUE(state.ThirdColor);
  EXPECT_EQ(GameManager::SkinStateToString(state, 12), "12-2-1-0-1");
  auto states = GameManager::StringToSkinsDictionary("10-1-1-0-0,12-2-1-1-0,12-3-0-0-0");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[12].CurrentColor, 2) << "the first entry of an index stays";
  EXPECT_TRUE(Logged(LogLevel::Error, "Dublicated skin index found: 12"));
}

// The colour states share the "skins" key with the owned list; saving them must
// keep every owned skin in the save.
TEST_F(SavedProgressTest, SavingColourStatesKeepsEveryOwnedSkin) {
  GameManager& gm = StartManager();
  gm.UnlockSkin(12, false);
  gm.UnlockSkin(31, false);
  EXPECT_FALSE(gm.IsColorUnlocked(12, 2));
  // Sets only the second flag; the current colour stays 1, which gives 12-1-1-1-0 in the save
  // below.
  gm.UnlockColor(12, 2);
  EXPECT_TRUE(gm.IsColorUnlocked(12, 2));
  EXPECT_TRUE(gm.IsColorUnlocked(31, 1)) << "a skin without a state has the default one";
  EXPECT_FALSE(gm.IsColorUnlocked(40, 1)) << "not owned";
  gm.SwitchColor(31, 3);
  // Skin 10 was never touched and is still written, with the default state 1-1-0-0. Leaving it out
  // would lose it, because the next start reads the owned skins from this same text.
  EXPECT_EQ(PlayerPrefs::GetString("skins"), "10-1-1-0-0,12-1-1-1-0,31-3-1-0-0");
  NewRun();
  EXPECT_EQ(StartManager().UnlockedSkins, (std::vector<int>{10, 12, 31}));
}

TEST_F(SavedProgressTest, ACohortWithAMissingOrWrongPresetPlaysOnTheDefaults) {
  auto cohort = FixtureCohort();
  cohort.CohortName = "Odd";
  // The cohort is a copy, so swapping its presets leaves the assets alone, and it must happen
  // before StartManager hands it over.
  cohort.MainPreset = cohort.LevelsPreset;  // a levels preset where the main one belongs
  cohort.SpecificPreset.Reset();
  GameManager& gm = StartManager(cohort);
  EXPECT_TRUE(Logged(LogLevel::Error,
                     "cohort \"Odd\": MainPreset \"config/levels.json\" is a LevelsPreset, not a CommonGameConfig"));
  EXPECT_TRUE(Logged(LogLevel::Error, "cohort \"Odd\" has no SpecificPreset"));
  // The wrong main preset is replaced by a default record, so callers of ActiveConfig still get
  // usable values.
  EXPECT_EQ(gm.ActiveConfig().CoinsForBigCoin, 20);
  EXPECT_EQ(gm.GameCurrentProfile().VibrationConfig.FailureVibration, engine::HapticKind::HeavyImpact);
  EXPECT_EQ(gm.CurrentLevelGO->name(), "Level_A") << "the levels still play";
}

TEST_F(SavedProgressTest, WithoutACohortTheGameStartsOnTheDefaultsAndBuildsNoLevel) {
  // Built by hand because StartManager would settle a cohort first.
  auto* gm = t->rt.CreateGameObject("GameManager")->AddComponent<GameManager>();
  t->Frames(1);
  EXPECT_TRUE(Logged(LogLevel::Error, "GameManager: no active cohort"));
  EXPECT_FALSE(gm->CurrentLevelGO);
  // With no level in the scene the operations must still run through: the win counts, and the big
  // coin is worth the default 20.
  gm->StartGame();
  gm->IncreaseCoins(true);
  gm->LevelCompleted(false, false);
  gm->SaveCollectedCoins(false);
  // There is no list to build from, so NextLevel returns 0, while the level number gained by the
  // win stays.
  EXPECT_EQ(gm->NextLevel(false, false, false), 0);
  EXPECT_EQ(gm->CurrentLevel, 2);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 20);
}

}  // namespace
