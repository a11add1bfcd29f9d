/*
 * Drives a started GameManager through whole levels and checks what it builds, raises, saves and
 * reports on the way. Tests call the level operations in the order play makes them (StartGame,
 * LevelCompleted, LevelNext or LevelRestart, then NextLevel) and compare the scene, PlayerPrefs
 * and recorded states with the expected road. StateRecorder hears the state event through a
 * persistent call and the fixture's lambda through a run-time one, because the two live
 * differently across levels. A replaced object is gone only after the next frame, so tests run a
 * frame before they check for that.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <sqlite3.h>
#include "GameCoreFixture.h"

#include "ads/VantorAdsManager.h"
#include "engine/object/Behaviour.h"
#include "engine/platform/Automation.h"
#include "services/Quilla.h"

namespace {

using engine::LogLevel;
using engine::PlayerPrefs;
using Vantor::Casual::SDK::GameManager;
using Vantor::Casual::SDK::LevelsPreset;
using Vantor::Casual::SDK::LoseAdsMechanicType;
using State = GameManager::GameState;
using Vantor::AppSDK::Services::Ads::VantorAdsManager;

// An editor-set listener of the game-state event: a component whose operation the
// event names, as a scene wires one.
class StateRecorder : public engine::Behaviour {
 public:
  // The name registered here is the one Listen puts in its PersistentCall; if only one of them
  // changes, the event no longer finds the operation.
  static void Describe(engine::TypeBuilder<StateRecorder>& t) {
    t.Base<engine::Behaviour>();
    t.Method("OnState", &StateRecorder::OnState);
  }
  void OnState(State s) { states.push_back(s); }
  std::vector<State> states;
};

// Keeps a separate record for each kind of listener, so a test can tell what a new level does to
// either.
class LevelFlowTest : public palvo_test::GameCoreTest {
 protected:
  // Wires an editor-set recorder and a run-time listener to the event.
  void Listen(GameManager& gm) {
    // The persistent listener outlives a level change, so a repeated Listen must not add it again,
    // or each state would be recorded twice.
    if (!recorder_) {
      // The result is unused: the call is there to have the type known before it is looked up by
      // the name in the persistent call.
      engine::TypeOf<StateRecorder>();
      auto* go = t->rt.CreateGameObject("Recorder");
      recorder_ = go->AddComponent<StateRecorder>();
      engine::PersistentCall call;
      call.target = go;
      call.component = "StateRecorder";
      call.method = "OnState";
      gm.OnGameStateChanged.AddPersistentListener(call);
    }
    // Capturing this is sound because TearDown ends the runtime, and the manager with it, before
    // the test object and runtime_ go.
    gm.OnGameStateChanged.AddListener([this](State s) { runtime_.push_back(s); });
  }
  // Root objects of the scene that are stand-in levels.
  std::vector<std::string> LevelsInScene() {
    std::vector<std::string> names;
    t->rt.ForEachLiveRoot([&](engine::GameObject& root) {
      if (root.name().starts_with("Level_")) names.push_back(root.name());
      // True keeps the walk going, so a second level left in the scene would show up in the list.
      return true;
    });
    return names;
  }
  // Owned by the scene, not by the test; it is valid only as long as the current runtime.
  StateRecorder* recorder_ = nullptr;
  std::vector<State> runtime_;
};

TEST_F(LevelFlowTest, LevelIndexAndLoopNumberFollowTheLevelNumber) {
  GameManager& gm = StartManager();
  // The manager hands its preset out as const. The cast lets a test edit the very object the
  // manager reads, and the edit ends with this test's runtime.
  auto& preset = const_cast<LevelsPreset&>(gm.ActiveLevelsPreset());
  struct Case {
    int names;  // names in Levels (resource mode)
    int level;
    int index;
    int loop;
  };
  // Index is (level - 1) % names and loop is (level - 1) / names + 1: level 12 of 5 gives 11 % 5 =
  // 1 and 11 / 5 + 1 = 3. Levels 5 and 10 guard the edge, where the last level still belongs to
  // its own loop.
  const Case cases[] = {
      {5, 1, 0, 1}, {5, 5, 4, 1}, {5, 6, 0, 2}, {5, 12, 1, 3}, {5, 10, 4, 2},
      {1, 1, 0, 1}, {1, 7, 0, 7}, {3, 3, 2, 1}, {3, 4, 0, 2},
  };
  for (const Case& c : cases) {
    preset.Levels.assign(static_cast<size_t>(c.names), "Level_A");
    gm.CurrentLevel = c.level;
    EXPECT_EQ(gm.SelectNextLevel(), c.index) << c.names << " levels, level " << c.level;
    EXPECT_EQ(gm.GetLoopNumber(), c.loop) << c.names << " levels, level " << c.level;
  }
  // Direct mode picks among the templates but counts loops by the names.
  preset.UseResourcesLoading = false;
  // Two templates against three names make the two counts differ: level 3 gives index 2 % 2 = 0,
  // but loop 2 / 3 + 1 = 1. Counting loops by templates would give 2.
  preset.NonResourcesLevels = {t->rt.Assets().LoadTemplate("Level_A"), t->rt.Assets().LoadTemplate("Level_B")};
  preset.Levels = {"One", "Two", "Three"};
  gm.CurrentLevel = 3;
  EXPECT_EQ(gm.LevelsCount(), 2);
  EXPECT_EQ(gm.SelectNextLevel(), 0);
  EXPECT_EQ(gm.GetLoopNumber(), 1);
}

TEST_F(LevelFlowTest, WinningTheLastLevelLoopsToTheFirstWithTheNextLoopNumber) {
  // Saved before StartManager, because the manager reads its progress when it starts.
  PlayerPrefs::SetInt("clevel", 3);
  GameManager& gm = StartManager();
  EXPECT_EQ(gm.CurrentLevelGO->name(), "Level_C");
  EXPECT_EQ(gm.CurrentLevelInfo().LevelNumber, 3);
  gm.StartGame();
  gm.LevelCompleted(false, false);
  EXPECT_EQ(gm.CurrentLevel, 4);
  gm.NextLevel(false, false, false);
  EXPECT_EQ(gm.CurrentLevelGO->name(), "Level_A");
  const auto& info = gm.CurrentLevelInfo();
  // LevelNumber is the place in the list and starts again at 1, while CurrentLevel keeps counting:
  // level 4 of three is place 1 in loop 2.
  EXPECT_EQ(info.LevelNumber, 1);
  EXPECT_EQ(info.LevelName, "Level_A");
  EXPECT_EQ(info.LevelLoop, 2);
  EXPECT_EQ(info.CurrentLevel, 4);
  EXPECT_FALSE(info.LevelRandom);
  EXPECT_TRUE(Logged(LogLevel::Info, "Level index: 0"));
}

TEST_F(LevelFlowTest, WinThenNextRaisesStartDoneNextAndReplacesTheLevel) {
  GameManager& gm = StartManager();
  Listen(gm);
  // A Ref turns false once its object is destroyed, which lets the test watch the old level go
  // without touching freed memory.
  engine::Ref<engine::GameObject> first = gm.CurrentLevelGO;
  gm.StartGame();
  EXPECT_FALSE(gm.GameOver);
  gm.LevelCompleted(false, false);
  gm.LevelCompleted(false, false);  // a level ends once
  EXPECT_TRUE(gm.GameOver);
  gm.LevelNext();
  gm.SaveCollectedCoins(false);
  gm.SaveCollectedKeys();
  gm.NextLevel(false, false, false);
  // Only one Done is expected although LevelCompleted ran twice: the second call must raise
  // nothing.
  const std::vector<State> expected = {State::Start, State::Done, State::Next};
  EXPECT_EQ(recorder_->states, expected);
  EXPECT_EQ(runtime_, expected);
  EXPECT_EQ(gm.OnGameStateChanged.RuntimeListenerCount(), 0u) << "a new level drops the run-time listeners";

  EXPECT_EQ(gm.CurrentLevelGO->name(), "Level_B");
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->activeSelf()) << "the old level stops at once";
  t->Frames(1);
  EXPECT_FALSE(first);
  EXPECT_EQ(LevelsInScene(), std::vector<std::string>{"Level_B"});

  // The editor-set listener stays for the next level.
  gm.StartGame();
  EXPECT_EQ(recorder_->states.back(), State::Start);
  // Still the three states from before NextLevel: this Start reached the recorder alone.
  EXPECT_EQ(runtime_.size(), 3u);
}

TEST_F(LevelFlowTest, FailThenRestartRaisesStartFailRestartAndRebuildsTheSameLevel) {
  PlayerPrefs::SetInt("clevel", 2);
  GameManager& gm = StartManager();
  Listen(gm);
  engine::Ref<engine::GameObject> first = gm.CurrentLevelGO;
  gm.StartGame();
  gm.IncreaseScore(true);
  gm.IncreaseCoins(true);
  // The first argument marks a fail. It clears the running score, here 5, but only after that
  // score has counted for the best one.
  gm.LevelCompleted(true, false);
  EXPECT_TRUE(gm.GameOver);
  EXPECT_EQ(gm.CurrentScore, 0);
  EXPECT_EQ(PlayerPrefs::GetInt("cscore", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("bscore"), 5) << "the best score counts the failed run";
  gm.LevelRestart();
  gm.NextLevel(true, false, false);
  EXPECT_EQ(recorder_->states, (std::vector<State>{State::Start, State::Fail, State::Restart}));
  EXPECT_EQ(gm.CurrentLevel, 2);
  EXPECT_EQ(gm.CurrentCoinsCollected, 0) << "a restart drops the level's coins";
  EXPECT_EQ(gm.CoinsCount, 0);
  EXPECT_EQ(gm.CurrentLevelGO->name(), "Level_B");
  // Compared before the next frame, while the old level still exists, so two different addresses
  // really mean two objects.
  EXPECT_NE(gm.CurrentLevelGO.Get(), first.Get()) << "a fresh copy of the same level";
  t->Frames(1);
  EXPECT_EQ(LevelsInScene(), std::vector<std::string>{"Level_B"});
}

TEST_F(LevelFlowTest, SkipAfterAFailBanksTheLevelAndAsksForNoInterstitial) {
  GameManager& gm = StartManager();
  // Changed after StartManager, since Config() has no record to return until the manager's cohort
  // is set.
  Config().LoseAdsMechanic = LoseAdsMechanicType::Skip;
  // Interstitial requests pass the gates at once, so each request is counted.
  Config().DelayInSecondsBeforeFirstInterstitialAd = 0;
  Config().DelayInSecondsBetweenInterstitialAds = 0;
  VantorAdsManager::InitializeAds(0, 0, 3);
  t->Frames(2);
  Listen(gm);
  gm.StartGame();
  gm.IncreaseCoins(true);
  gm.IncreaseKeys();
  gm.LevelCompleted(true, false);
  // The second argument lets a level that has already failed be completed after all. With Skip
  // this moves on to level 2 and banks the 20 coins and one key without the SaveCollected calls.
  gm.LevelCompleted(false, true);
  EXPECT_EQ(runtime_, (std::vector<State>{State::Start, State::Fail, State::Done}));
  EXPECT_TRUE(gm.GameOver);
  EXPECT_EQ(gm.CurrentLevel, 2);
  EXPECT_EQ(PlayerPrefs::GetInt("clevel"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 20);
  EXPECT_EQ(PlayerPrefs::GetInt("keys"), 1);
  // Taken just before NextLevel, so the checks below compare differences and do not depend on how
  // many requests came earlier.
  const int requests = VantorAdsManager::InterstitialCounter();
  gm.NextLevel(false, false, true);
  EXPECT_EQ(VantorAdsManager::InterstitialCounter(), requests) << "no interstitial after a skip ad";
  EXPECT_EQ(gm.CurrentLevelGO->name(), "Level_B");
  t->Frames(1);
  gm.StartGame();
  gm.LevelCompleted(true, false);
  gm.NextLevel(true, false, false);
  EXPECT_EQ(VantorAdsManager::InterstitialCounter(), requests + 1) << "a restart asks for one";
}

TEST_F(LevelFlowTest, ReviveMarksTheLevelAndKeepsItsNumber) {
  GameManager& gm = StartManager();
  Config().LoseAdsMechanic = LoseAdsMechanicType::Revive;
  Listen(gm);
  gm.StartGame();
  gm.LevelCompleted(true, false);
  // The same call as in the skip test, but under Revive: Done is raised, yet the level is neither
  // advanced nor saved, as the absent "clevel" key shows.
  gm.LevelCompleted(false, true);
  EXPECT_EQ(runtime_, (std::vector<State>{State::Start, State::Fail, State::Done}));
  EXPECT_EQ(gm.CurrentLevel, 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("clevel"));
  EXPECT_TRUE(gm.GameOver);
  EXPECT_TRUE(gm.CurrentLevelInfo().RevivesEnabled);
  EXPECT_EQ(gm.CurrentLevelInfo().LevelContinue, 1);
}

// The light kit's play record: (event, level, complete, score) in order.
std::vector<std::string> PlayRecord() {
  // Flushed first, so that the events reported so far are in the file when the second, read-only
  // connection opens it.
  Vantor::AppSDK::Services::Quilla::Flush();
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(Vantor::AppSDK::Services::Quilla::DatabasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT event, level, complete, score FROM level_events ORDER BY id", -1, &q, nullptr);
    // A failed prepare leaves q null, so the loop is passed over and the caller sees an empty
    // record, which fails its comparison.
    while (q && sqlite3_step(q) == SQLITE_ROW) {
      std::string row = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
      row += std::string(" ") + reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
      // A start row has no result, so its null columns are left out and it reads just "start Level
      // 1".
      if (sqlite3_column_type(q, 2) != SQLITE_NULL)
        row += fmt::format(" complete={} score={}", sqlite3_column_int(q, 2), sqlite3_column_double(q, 3));
      rows.push_back(row);
    }
    sqlite3_finalize(q);
  }
  // SQLite wants a handle closed even when opening it failed, hence the call outside the if.
  sqlite3_close(db);
  return rows;
}

TEST_F(LevelFlowTest, AnalyticsGetOneStartPerLevelAndTheFailedAttemptAtItsRestart) {
  GameManager& gm = StartManager();
  gm.StartGame();
  gm.StartGame();  // a second tap on the same level instance
  gm.IncreaseScore(true);
  gm.LevelCompleted(false, false);
  gm.NextLevel(false, false, false);
  gm.StartGame();
  gm.IncreaseScore(false);
  gm.LevelCompleted(true, false);
  // The three rows are the start and finish of level 1 and the start of level 2; the second
  // StartGame added none.
  EXPECT_EQ(PlayRecord().size(), 3u) << "a fail itself reports nothing";
  gm.LevelRestart();
  gm.NextLevel(true, false, false);
  // The failed attempt appears only now, with score 0, which is what a fail leaves in
  // CurrentScore.
  EXPECT_EQ(PlayRecord(), (std::vector<std::string>{"start Level 1", "finish Level 1 complete=1 score=5",
                                                    "start Level 2", "finish Level 2 complete=0 score=0"}));
  EXPECT_EQ(PlayerPrefs::GetInt("games_played"), 2);
  EXPECT_EQ(gm.CurrentLevelInfo().LevelCount, 0) << "the rebuilt level counts at its own start";
  gm.StartGame();
  EXPECT_EQ(gm.CurrentLevelInfo().LevelCount, 3);
}

TEST_F(LevelFlowTest, DirectModeBuildsTheListedTemplates) {
  GameManager& gm = StartManager(FixtureCohort("config/levels_direct"));
  ASSERT_TRUE(gm.CurrentLevelGO);
  // The object is named after its template but LevelInfo takes the listed name, so in direct mode
  // the two need not match.
  EXPECT_EQ(gm.CurrentLevelGO->name(), "Level_C");
  EXPECT_EQ(gm.CurrentLevelInfo().LevelName, "First");
  gm.StartGame();
  gm.LevelCompleted(false, false);
  gm.NextLevel(false, false, false);
  EXPECT_EQ(gm.CurrentLevelGO->name(), "Level_A");
}

TEST_F(LevelFlowTest, AMissingLevelTemplateKeepsTheLevelInPlace) {
  GameManager& gm = StartManager();
  auto& preset = const_cast<LevelsPreset&>(gm.ActiveLevelsPreset());
  // Edited after Level_A was built; winning it makes CurrentLevel 2, which picks index 1, the
  // missing template.
  preset.Levels = {"Level_A", "Level_Missing"};
  gm.StartGame();
  gm.LevelCompleted(false, false);
  gm.NextLevel(false, false, false);
  EXPECT_TRUE(Logged(LogLevel::Error, "no level template at \"Level_Missing\""));
  ASSERT_TRUE(gm.CurrentLevelGO);
  EXPECT_EQ(gm.CurrentLevelGO->name(), "Level_A");
  // The new template has to be found before the old level is switched off, or a bad name would
  // leave the player with no level.
  EXPECT_TRUE(gm.CurrentLevelGO->activeSelf());

  // An empty list gives no index to pick, so even a restart must stop with an error and return 0.
  preset.Levels.clear();
  EXPECT_EQ(gm.NextLevel(true, false, false), 0);
  EXPECT_TRUE(Logged(LogLevel::Error, "lists no level"));
}

TEST_F(LevelFlowTest, EnvironmentsAreKeptByNameAndAMissingOneChangesNothing) {
  GameManager& gm = StartManager();
  EXPECT_EQ(gm.InitializeEnvironment("env/env_a"), nullptr) << "environments are off by default";
  Config().EnvironmentTemplatesEnabled = true;
  auto* a = gm.InitializeEnvironment("env/env_a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->gameObject().name(), "Env_a");
  EXPECT_EQ(gm.InitializeEnvironment("env/env_a"), a) << "the same environment stays";
  EXPECT_EQ(gm.InitializeEnvironment("env/nowhere"), a);
  // Watches the first environment, to show below that a change of environment destroys it and does
  // not merely hide it.
  engine::Ref<engine::GameObject> first(&a->gameObject());
  auto* b = gm.InitializeEnvironment("env/env_b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->gameObject().name(), "Env_b");
  t->Frames(1);
  EXPECT_FALSE(first);
  EXPECT_EQ(gm.EnvironmentData.Get(), b);
}

// Until the screens exist, automation moves through the levels with the
// manager's operations by name, as the drive protocol's "call" does.
TEST_F(LevelFlowTest, TheLevelRoadCanBeDrivenByOperationNames) {
  GameManager& gm = StartManager();
  auto call = [&](const char* op, std::vector<engine::json> args = {}) {
    // Looked up by name and argument count, so a changed parameter list fails here as a missing
    // operation.
    const engine::MethodInfo* m = gm.GetType().FindMethod(op, static_cast<int>(args.size()));
    if (!m) {
      // ADD_FAILURE is used because the ASSERT macros return without a value, which a lambda
      // returning json does not allow.
      ADD_FAILURE() << "no operation " << op;
      return engine::json();
    }
    engine::SimpleReadContext ctx;
    engine::json result = m->invoke(&gm, args, ctx);
    EXPECT_EQ(ctx.ErrorCount(), 0) << op << ": " << ctx.Joined();
    return result;
  };
  call("StartGame");
  call("IncreaseCoins", {true});
  call("LevelCompleted", {false, false});
  call("LevelNext");
  call("SaveCollectedCoins", {true});
  call("SaveCollectedKeys");
  EXPECT_EQ(call("NextLevel", {false, false, false}), 1) << "the new level's NeededProgression";
  call("StartGame");
  call("LevelCompleted", {true, false});
  call("LevelRestart");
  call("NextLevel", {true, false, false});
  EXPECT_EQ(gm.CurrentLevel, 2);
  // The big coin's 20 coins, banked with true, count three times: 20 * 3 = 60.
  EXPECT_EQ(gm.CoinsCount, 60);
  EXPECT_EQ(call("GetLevelTemplateName", {1}), "Level_B");

  engine::json state = engine::json::object();
  engine::ReportState(state);
  EXPECT_EQ(state["level"], 2);
  EXPECT_EQ(state["coins"], 60);
  // The rebuilt level has not been started, so the game still counts as over.
  EXPECT_EQ(state["gameOver"], true);
  EXPECT_EQ(state["skin"], 10);
  for (const char* key : {"coinsCollected", "keys", "score", "bestScore"}) EXPECT_TRUE(state.contains(key)) << key;
}

}  // namespace
