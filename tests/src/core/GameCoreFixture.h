#pragma once
// A main scene for the game core's tests: a runtime on a fresh data directory with
// the small assets of tests/fixtures/core (three stand-in levels, two environments,
// default configuration records), a settled cohort and a started GameManager.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <optional>
#include <string>

#include "GameTypes.h"
#include "core/CoreTypes.h"
#include "core/GameManager.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/platform/PlayerPrefs.h"
#include "services/VantorAbTestManager.h"
#include "support/TestRuntime.h"

namespace palvo_test {

class GameCoreTest : public ::testing::Test {
 protected:
  using GameManager = Vantor::Casual::SDK::GameManager;
  using GameState = GameManager::GameState;

  void SetUp() override {
    palvo::RegisterGameTypes();  // the stand-in levels carry level controllers
    dataDir_ =
        std::filesystem::temp_directory_path() / ("palvo_core_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir_);
    NewRun();
  }
  void TearDown() override {
    t.reset();
    std::filesystem::remove_all(dataDir_);
  }

  /// A new app run on the same data directory (the previous run ends first).
  void NewRun() {
    t.reset();
    engine::RuntimeOptions options;
    options.assetsDir = PALVO_FIXTURES_DIR "/core/assets";
    options.dataDir = dataDir_;
    options.seed = 7;
    t.emplace(options);
  }

  /// The fixture cohort: default records and the three resource-mode levels.
  Vantor::Casual::SDK::CohortData FixtureCohort(const std::string& levels = "config/levels") {
    auto& assets = t->rt.Assets();
    Vantor::Casual::SDK::CohortData c;
    c.CohortName = "Control";
    c.MainPreset = assets.Load<Vantor::Casual::SDK::CommonGameConfig>("config/common");
    c.SpecificPreset = assets.Load<Vantor::Casual::SDK::SpecificConfigurationProfile>("config/specific");
    c.LevelsPreset = assets.Load<Vantor::Casual::SDK::LevelsPreset>(levels);
    c.PrizeMachinePreset = assets.Load<Vantor::Casual::SDK::Mechanics::PrizeMachinePreset>("config/prize");
    return c;
  }
  /// The active cohort's records, for a test to change (each test has its own copy of the assets).
  Vantor::Casual::SDK::CommonGameConfig& Config() { return *config_; }
  Vantor::Casual::SDK::Mechanics::PrizeMachinePreset& Prize() { return *prize_; }

  /// Settles `cohort` and starts a GameManager in the scene (its start step runs on the first frame).
  GameManager& StartManager(std::optional<Vantor::Casual::SDK::CohortData> cohort = std::nullopt) {
    if (!cohort) cohort = FixtureCohort();
    config_ = Vantor::Casual::SDK::CohortData::As<Vantor::Casual::SDK::CommonGameConfig>(cohort->MainPreset);
    prize_ = Vantor::Casual::SDK::CohortData::As<Vantor::Casual::SDK::Mechanics::PrizeMachinePreset>(
        cohort->PrizeMachinePreset);
    Vantor::AppSDK::VantorAbTestManager::InitializeCohorts_RemoteGenerating({*cohort});
    auto* gm = t->rt.CreateGameObject("GameManager")->AddComponent<GameManager>();
    t->Frames(1);
    return *gm;
  }

  bool Logged(engine::LogLevel level, const std::string& fragment) { return t->Logged(level, fragment); }

  std::optional<TestRuntime> t;
  std::filesystem::path dataDir_;

 private:
  Vantor::Casual::SDK::CommonGameConfig* config_ = nullptr;
  Vantor::Casual::SDK::Mechanics::PrizeMachinePreset* prize_ = nullptr;
};

}  // namespace palvo_test
