#pragma once
// A main scene for level-play tests on the real assets: physics and the UI, a game
// manager on a cohort whose levels are the stage scripts' test levels, the skins
// controller with the shipped catalogue, the on-screen joystick and the rain root.
// Start(level) builds one test level (1..5) with the player in it and taps start.
//
// The game manager does not yet take the level's controller, put on the saved skin
// or reset the player when it builds a level; Start does those steps the same way.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "GameTypes.h"
#include "core/GameManager.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/object/EngineTypes.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UiSystem.h"
#include "level/LevelBot.h"
#include "level/LevelController.h"
#include "level/PlayerController.h"
#include "services/VantorAbTestManager.h"
#include "skins/SkinsController.h"
#include "support/TestRuntime.h"

namespace palvo_test {

class LevelScene {
 public:
  using GameManager = Vantor::Casual::SDK::GameManager;
  using GameState = GameManager::GameState;

  explicit LevelScene(uint64_t seed = 7) {
    engine::RegisterEngineTypes();
    palvo::RegisterGameTypes();
    static int runs = 0;
    dataDir_ = std::filesystem::temp_directory_path() /
               ("palvo_level_" + std::to_string(::getpid()) + "_" + std::to_string(++runs));
    std::filesystem::remove_all(dataDir_);
    engine::RuntimeOptions o;
    o.assetsDir = PALVO_ASSETS_DIR;
    o.dataDir = dataDir_;
    o.seed = seed;
    t.emplace(o);
    engine::InstallPhysics(t->rt);
    engine::InstallUi(t->rt);
  }
  ~LevelScene() {
    t.reset();
    std::filesystem::remove_all(dataDir_);
  }

  engine::Runtime& rt() { return t->rt; }

  /// Builds test level `script` (1..5) and taps start: GameOver is clear afterwards.
  void Start(int script) {
    auto& assets = rt().Assets();
    Vantor::Casual::SDK::CohortData cohort;
    cohort.CohortName = "ScriptTests";
    cohort.MainPreset = assets.Load<Vantor::Casual::SDK::CommonGameConfig>("config/common_control");
    cohort.SpecificPreset = assets.Load<Vantor::Casual::SDK::SpecificConfigurationProfile>("config/specific_control");
    cohort.LevelsPreset = assets.Load<Vantor::Casual::SDK::LevelsPreset>("config/levels_script_tests");
    cohort.PrizeMachinePreset = assets.Load<Vantor::Casual::SDK::Mechanics::PrizeMachinePreset>("config/prize_machine");
    ASSERT_TRUE(cohort.MainPreset && cohort.LevelsPreset);
    Vantor::AppSDK::VantorAbTestManager::InitializeCohorts_RemoteGenerating({cohort});
    engine::PlayerPrefs::SetInt(GameManager::CURRENT_LEVEL_KEY, script);

    rainRoot = rt().CreateGameObject("RainRoot");
    engine::GameObject* playerRoot = rt().CreateGameObject("PlayerRoot");
    auto* skinsObj = rt().CreateGameObject("SkinsController");
    skinsObj->SetActive(false);  // wakes with its references set, as a loaded one does
    skins = skinsObj->AddComponent<Vantor::Casual::SDK::SkinsController>();
    skins->PlayerRootObj = &playerRoot->transform();
    skins->SkinsPreset = assets.Load<Vantor::Casual::SDK::SkinsConfigurationPreset>("config/skins_preset");
    skinsObj->SetActive(true);
    engine::GameObject* joystickCanvas = assets.LoadTemplate("templates/ui/JoystickCanvas");
    ASSERT_NE(joystickCanvas, nullptr);
    engine::Instantiate(*joystickCanvas);

    auto* gmObj = rt().CreateGameObject("GameManager");
    gmObj->SetActive(false);
    gm = gmObj->AddComponent<GameManager>();
    gm->RainRoot = &rainRoot->transform();
    gmObj->SetActive(true);
    t->Frames(1);  // the manager's start builds the level
    ASSERT_TRUE(gm->CurrentLevelGO) << "no level was built";

    if (!gm->CurrentLevelController)
      gm->CurrentLevelController = gm->CurrentLevelGO->GetComponent<Vantor::Casual::SDK::LevelController>();
    if (!gm->CurrentPlayerController) skins->ChangeSkin(gm->CurrentSkin, false);
    ASSERT_TRUE(gm->CurrentPlayerController) << "no player character";
    Vantor::Casual::SDK::PlayerController* player = Player();
    player->ResetPlayer();
    gm->OnGameStateChanged.AddListener([player = engine::Ref(player)](GameState s) {
      if (player) player->OnStartGameHandler(s);
    });
    gm->OnGameStateChanged.AddListener([this](GameState s) {
      if (s == GameState::Done || s == GameState::Fail) ended = s;
    });
    t->Frames(1);  // the level and the player start
    gm->StartGame();
  }

  Vantor::Casual::SDK::PlayerController* Player() { return gm->CurrentPlayerController.Get(); }
  Vantor::Casual::SDK::LevelController* Level() { return gm->CurrentLevelController.Get(); }
  template <class T>
  T* InLevel() {
    return gm->CurrentLevelGO->GetComponentInChildren<T>(true);
  }
  engine::GameObject* Find(const std::string& pathInLevel) {
    engine::Transform* tr = gm->CurrentLevelGO->transform().Find(pathInLevel);
    return tr ? &tr->gameObject() : nullptr;
  }

  /// Frames with the bot at the joystick until the level ends or `seconds` pass.
  std::optional<GameState> PlayWithBot(double seconds) {
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames && !ended; ++i) {
      bot.Step();
      t->Frames(1);
    }
    bot.Release();
    return ended;
  }

  std::optional<TestRuntime> t;
  GameManager* gm = nullptr;
  Vantor::Casual::SDK::SkinsController* skins = nullptr;
  engine::GameObject* rainRoot = nullptr;
  palvo::LevelBot bot;
  std::optional<GameState> ended;

 private:
  std::filesystem::path dataDir_;
};

}  // namespace palvo_test
