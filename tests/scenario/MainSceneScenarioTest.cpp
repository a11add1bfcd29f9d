// The shipped game from its preloader: a fresh start, every shipped level won by the
// bot, an enemy level lost when left alone, the restart, a skip, the level loop and
// the analytics record.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <memory>
#include <string>

#include "core/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "gui/GraphicsManager.h"
#include "level/CitizenController.h"
#include "level/GameStartHelper.h"
#include "level/LevelSubcontrollerBase.h"
#include "scenario/MainGame.h"
#include "services/Quilla.h"
#include "skins/SkinsController.h"

namespace palvo_test {
namespace {

using GameState = MainGame::GameState;
using engine::PlayerPrefs;

constexpr int kShippedLevels = 10;

// Rows of the run's analytics record: (event, level, complete).
struct EventCounts {
  int starts = 0, wins = 0, losses = 0;
};
EventCounts CountEvents(const std::filesystem::path& db, const std::string& level) {
  EventCounts n;
  sqlite3* handle = nullptr;
  EXPECT_EQ(sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << db;
  sqlite3_stmt* q = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(handle, "SELECT event, complete FROM level_events WHERE level = ?1", -1, &q, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(handle);
  sqlite3_bind_text(q, 1, level.c_str(), -1, SQLITE_TRANSIENT);
  while (q && sqlite3_step(q) == SQLITE_ROW) {
    const std::string event = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    if (event == "start") ++n.starts;
    else if (sqlite3_column_int(q, 1) != 0) ++n.wins;
    else ++n.losses;
  }
  sqlite3_finalize(q);
  sqlite3_close(handle);
  return n;
}

TEST(MainSceneScenarioTest, AFreshStoreStartsAtLevelOneWithTheDefaults) {
  MainGame game;
  ASSERT_TRUE(game.Launch()) << "no level waits for its start tap";
  auto* gm = game.gm();
  EXPECT_EQ(game.rt().Scenes().GetActiveScene()->name, "main_scene");
  EXPECT_TRUE(game.rt().Assets().Errors().empty()) << game.rt().Assets().Errors().front().ToString();
  EXPECT_EQ(gm->CurrentLevel, 1);
  EXPECT_EQ(gm->CoinsCount, 0);
  EXPECT_EQ(gm->KeysCount, 0);
  EXPECT_EQ(gm->CurrentSkin, 10);
  EXPECT_EQ(gm->DailyRewards.size(), 7u);
  EXPECT_EQ(game.LevelName(), "Level_01");
  EXPECT_EQ(gm->CurrentLevelInfo().LevelLoop, 1);

  // The character stands in the skins controller's player root; the level's
  // environment and its graphics preset (the meadow's haze) are in place.
  auto* skins = Vantor::Casual::SDK::SkinsController::Instance();
  ASSERT_NE(skins, nullptr);
  EXPECT_EQ(gm->CurrentPlayerController->transform().parent(), skins->PlayerRootObj.Get());
  ASSERT_TRUE(gm->EnvironmentData);
  EXPECT_EQ(gm->EnvironmentData->gameObject().name(), "Env_Meadow");
  EXPECT_TRUE(engine::RenderSettings::fog());
  EXPECT_FLOAT_EQ(engine::RenderSettings::fogEndDistance(), 90);
  auto* graphics = Vantor::Casual::SDK::GraphicsManager::Instance();
  ASSERT_TRUE(graphics && graphics->MainCamera);
  EXPECT_NEAR(graphics->MainCamera->backgroundColor.b, 0xF0 / 255.f, 1e-3f);

  // The tap-to-start area starts play once and hides until the next level: taps
  // during play are the joystick's.
  auto* helper = engine::FindObjectOfType<Vantor::Casual::SDK::GameStartHelper>(true);
  ASSERT_NE(helper, nullptr);
  engine::GameObject* area = &helper->gameObject();
  EXPECT_TRUE(area->activeSelf());
  auto starts = std::make_shared<int>(0);
  gm->OnGameStateChanged.AddListener([starts](GameState s) { *starts += s == GameState::Start; });
  ASSERT_TRUE(game.TapStart());
  EXPECT_FALSE(gm->GameOver);
  EXPECT_FALSE(area->activeSelf());
  game.Tap({270, 480});
  game.Wait(0.5);
  EXPECT_EQ(*starts, 1) << "a tap during play started the level again";
  EXPECT_FALSE(area->activeSelf());
}

class ShippedLevelTest : public ::testing::TestWithParam<int> {};

// Each shipped level, started from the saved level number, is won by the bot; at the
// finish its finish characters are out and cheering and its finish camera is on.
TEST_P(ShippedLevelTest, TheBotWinsIt) {
  const int level = GetParam();
  MainGame game;
  game.OpenRun();
  PlayerPrefs::SetInt("clevel", level);
  ASSERT_TRUE(game.Launch());
  auto* gm = game.gm();
  const std::string expected = (level < 10 ? "Level_0" : "Level_") + std::to_string(level);
  ASSERT_EQ(game.LevelName(), expected);
  auto* controller = game.Level();
  ASSERT_TRUE(controller->_levelSubcontroller);
  ASSERT_TRUE(game.TapStart());

  const auto ended = game.PlayWithBot(60);
  ASSERT_TRUE(ended.has_value()) << expected << " did not end in 60 s; stage "
                                 << controller->_levelSubcontroller->_currentStage;
  ASSERT_EQ(*ended, GameState::Done) << expected;
  EXPECT_EQ(gm->CurrentLevel, level + 1);
  EXPECT_EQ(PlayerPrefs::GetInt("clevel"), level + 1);

  game.Wait(1);  // the cheering starts after the level's delay
  ASSERT_FALSE(controller->_finishCharacters.empty()) << expected;
  for (auto& c : controller->_finishCharacters) {
    ASSERT_TRUE(c) << expected;
    EXPECT_TRUE(c->gameObject().activeInHierarchy()) << c->gameObject().name();
    EXPECT_EQ(c->_characterAnimator->CurrentStateName(), "Cheers") << c->gameObject().name();
  }
  ASSERT_TRUE(controller->_finishCamera) << expected;
  EXPECT_TRUE(controller->_finishCamera->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelTest, ::testing::Range(1, kShippedLevels + 1),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });

// An enemy level left alone after one touch: the group reaches the town, the
// townsfolk die and the level fails; the restart rebuilds the same level and the
// failed attempt is reported once, as a loss.
TEST(MainSceneScenarioTest, AnEnemyLevelLeftAloneFailsAndTheRestartReplaysIt) {
  MainGame game;
  game.OpenRun();
  PlayerPrefs::SetInt("clevel", 4);
  ASSERT_TRUE(game.Launch());
  auto* gm = game.gm();
  ASSERT_EQ(game.LevelName(), "Level_04");
  ASSERT_TRUE(game.TapStart());
  game.Tap({270, 800});  // the first touch of play sets the group marching

  const auto ended = game.Wait(25);
  ASSERT_TRUE(ended.has_value()) << "the group never reached the town";
  EXPECT_EQ(*ended, GameState::Fail);
  EXPECT_TRUE(gm->GameOver);
  for (auto& c : game.Level()->GetDefaultCharacters())
    EXPECT_EQ(c->_characterAnimator->CurrentStateName(), "Death1") << c->gameObject().name();
  EXPECT_EQ(gm->CurrentLevel, 4);
  EXPECT_EQ(PlayerPrefs::GetInt("cscore", -1), 0);
  game.Tap({270, 480});  // a tap on the lost level's screen does not bring it back to play
  EXPECT_TRUE(gm->GameOver);

  const engine::ObjectId failed = gm->CurrentLevelGO->GetInstanceId();
  ASSERT_TRUE(game.Restart());
  EXPECT_NE(gm->CurrentLevelGO->GetInstanceId(), failed) << "the level was not rebuilt";
  EXPECT_EQ(game.LevelName(), "Level_04");
  EXPECT_EQ(game.Level()->_levelSubcontroller->_currentStage, 0);
  EXPECT_EQ(gm->CurrentLevel, 4);
  ASSERT_TRUE(game.TapStart()) << "the rebuilt level does not start";

  const auto db = game.DataDir() / Vantor::AppSDK::Services::Quilla::DATABASE_FILE;
  game.EndRun();
  const EventCounts n = CountEvents(db, "Level 4");
  EXPECT_EQ(n.starts, 2) << "one start per built level";
  EXPECT_EQ(n.losses, 1) << "the failed attempt is reported once, at the restart";
  EXPECT_EQ(n.wins, 0);
}

// A skip after a fail moves on one level and banks what the level collected. The
// shipped cohorts offer no skip; here the control cohort's lose screen does.
TEST(MainSceneScenarioTest, ASkipRaisesTheLevelAndBanksItsCoins) {
  MainGame game;
  game.OpenRun();
  PlayerPrefs::SetInt("clevel", 9);
  PlayerPrefs::SetInt("coins", 40);
  auto* config = game.rt().Assets().Load<Vantor::Casual::SDK::CommonGameConfig>("config/common_control");
  ASSERT_NE(config, nullptr);
  config->LoseAdsMechanic = Vantor::Casual::SDK::LoseAdsMechanicType::Skip;
  ASSERT_TRUE(game.Launch());
  auto* gm = game.gm();
  ASSERT_EQ(game.LevelName(), "Level_09");
  ASSERT_TRUE(game.TapStart());
  // Coins picked up on the way to the boulder, then the raiders are left to take the town.
  game.PlayWithBot(20, [gm] { return gm->CurrentCoinsCollected > 0; });
  const int collected = gm->CurrentCoinsCollected;
  ASSERT_GT(collected, 0);
  ASSERT_EQ(game.Wait(30), GameState::Fail);
  ASSERT_EQ(gm->CurrentCoinsCollected, collected);

  gm->LevelCompleted(false, true);  // the skip offer's rewarded ad was watched
  EXPECT_EQ(gm->CurrentLevel, 10);
  EXPECT_EQ(PlayerPrefs::GetInt("clevel"), 10);
  EXPECT_EQ(gm->CoinsCount, 40 + collected);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 40 + collected);
  gm->NextLevel(false, false, true);
  ASSERT_TRUE(game.WaitForLevel());
  EXPECT_EQ(game.LevelName(), "Level_10");
  EXPECT_EQ(gm->CurrentCoinsCollected, 0);
}

// Past the last shipped level the list starts over with the next loop number.
TEST(MainSceneScenarioTest, LevelsLoopWithTheirLoopNumber) {
  MainGame game;
  game.OpenRun();
  PlayerPrefs::SetInt("clevel", kShippedLevels);
  ASSERT_TRUE(game.Launch());
  auto* gm = game.gm();
  EXPECT_EQ(gm->CurrentLevelInfo().LevelLoop, 1);
  ASSERT_TRUE(game.TapStart());
  ASSERT_EQ(game.PlayWithBot(60), GameState::Done);
  const int coins = gm->CurrentCoinsCollected;
  ASSERT_TRUE(game.Continue());
  EXPECT_EQ(gm->CoinsCount, coins) << "the level's coins are banked on continue";
  EXPECT_EQ(gm->CurrentLevel, kShippedLevels + 1);
  EXPECT_EQ(game.LevelName(), "Level_01");
  EXPECT_EQ(gm->CurrentLevelInfo().LevelNumber, 1);
  EXPECT_EQ(gm->CurrentLevelInfo().LevelLoop, 2);

  // The second loop's first level plays like the first loop's, after a relaunch too.
  ASSERT_TRUE(game.NewRun());
  EXPECT_EQ(game.gm()->CurrentLevel, kShippedLevels + 1);
  EXPECT_EQ(game.gm()->CurrentLevelInfo().LevelLoop, 2);
  EXPECT_EQ(game.gm()->CoinsCount, coins);
  ASSERT_TRUE(game.TapStart());
  EXPECT_EQ(game.PlayWithBot(60), GameState::Done);
}

// Every level played leaves a start and an end in the analytics record, across runs.
TEST(MainSceneScenarioTest, TheAnalyticsRecordHoldsTheStartsAndEnds) {
  MainGame game;
  ASSERT_TRUE(game.Launch());
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(game.TapStart());
    ASSERT_EQ(game.PlayWithBot(60), GameState::Done) << "level " << game.gm()->CurrentLevel;
    ASSERT_TRUE(game.Continue());
  }
  ASSERT_TRUE(game.NewRun());  // a relaunch adds to the same record
  ASSERT_TRUE(game.TapStart());
  ASSERT_EQ(game.PlayWithBot(60), GameState::Done);
  const auto db = game.DataDir() / Vantor::AppSDK::Services::Quilla::DATABASE_FILE;
  game.EndRun();
  for (int level = 1; level <= 4; ++level) {
    const EventCounts n = CountEvents(db, "Level " + std::to_string(level));
    EXPECT_EQ(n.starts, 1) << "level " << level;
    EXPECT_EQ(n.wins, 1) << "level " << level;
    EXPECT_EQ(n.losses, 0) << "level " << level;
  }
}

}  // namespace
}  // namespace palvo_test
