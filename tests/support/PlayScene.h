#pragma once
// A scene for level-play tests on the real assets: physics and the UI installed, the
// game's types registered, a game manager that is awake (so Instance() answers) but
// never started (so it builds no level and reads no cohort; tests set GameOver and
// the current level and player themselves), the on-screen joystick, and a finger on
// it driven in joystick values.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "GameTypes.h"
#include "core/GameManager.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/setup/EngineTypes.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "level/LevelController.h"
#include "level/PlayerController.h"
#include "services/VantorAbTestManager.h"
#include "skins/SkinsController.h"
#include "support/TestRuntime.h"

namespace palvo_test {

class PlayScene {
 public:
  using GameManager = Vantor::Casual::SDK::GameManager;
  using GameState = GameManager::GameState;
  using PlayerController = Vantor::Casual::SDK::PlayerController;
  using LevelController = Vantor::Casual::SDK::LevelController;

  explicit PlayScene(uint64_t seed = 7) {
    engine::RegisterEngineTypes();
    palvo::RegisterGameTypes();
    static int runs = 0;
    dataDir_ = std::filesystem::temp_directory_path() /
               ("palvo_play_" + std::to_string(::getpid()) + "_" + std::to_string(++runs));
    std::filesystem::remove_all(dataDir_);
    engine::RuntimeOptions o;
    o.assetsDir = PALVO_ASSETS_DIR;
    o.dataDir = dataDir_;
    o.seed = seed;
    t.emplace(o);
    engine::InstallPhysics(t->rt);
    engine::InstallUi(t->rt);
  }
  ~PlayScene() {
    t.reset();
    std::filesystem::remove_all(dataDir_);
  }

  engine::Runtime& rt() { return t->rt; }
  void Frames(int n) { t->Frames(n); }
  void Seconds(double s) { t->Seconds(s); }
  bool Logged(engine::LogLevel at, const std::string& fragment) { return t->Logged(at, fragment); }

  /// The awake, never started game manager; GameOver is clear (the level plays).
  GameManager& Hub() {
    if (!hub) {
      auto* go = rt().CreateGameObject("GameManager");
      hub = go->AddComponent<GameManager>();
      hub->SetEnabled(false);
      hub->GameOver = false;
      Listen();
    }
    return *hub;
  }

  /// The shipped control cohort's records, with the stage scripts' test levels.
  Vantor::Casual::SDK::CohortData TestCohort() {
    auto& assets = rt().Assets();
    Vantor::Casual::SDK::CohortData cohort;
    cohort.CohortName = "Control";
    cohort.MainPreset = assets.Load<Vantor::Casual::SDK::CommonGameConfig>("config/common_control");
    cohort.SpecificPreset = assets.Load<Vantor::Casual::SDK::SpecificConfigurationProfile>("config/specific_control");
    cohort.LevelsPreset = assets.Load<Vantor::Casual::SDK::LevelsPreset>("config/levels_script_tests");
    cohort.PrizeMachinePreset = assets.Load<Vantor::Casual::SDK::Mechanics::PrizeMachinePreset>("config/prize_machine");
    EXPECT_TRUE(cohort.MainPreset && cohort.LevelsPreset);
    return cohort;
  }
  /// Makes the test cohort the active one and hands it to the hub (without starting
  /// it). Returns its common record, which the test may change.
  Vantor::Casual::SDK::CommonGameConfig& SettleCohort() {
    Vantor::Casual::SDK::CohortData cohort = TestCohort();
    Vantor::AppSDK::VantorAbTestManager::InitializeCohorts_RemoteGenerating({cohort});
    Hub().InitializeGameProfile({});
    return *Vantor::Casual::SDK::CohortData::As<Vantor::Casual::SDK::CommonGameConfig>(cohort.MainPreset);
  }

  /// The on-screen joystick over the whole screen.
  engine::Joystick& Joystick() {
    if (!joystick) {
      Spawn("templates/ui/JoystickCanvas");
      joystick = engine::FindObjectOfType<engine::Joystick>();
    }
    return *joystick;
  }

  /// The skins controller with its player root, on `preset` (the shipped catalogue by default).
  Vantor::Casual::SDK::SkinsController& Skins(Vantor::Casual::SDK::SkinsConfigurationPreset* preset = nullptr) {
    if (!skins) {
      playerRoot = rt().CreateGameObject("PlayerRoot");
      auto* go = rt().CreateGameObject("SkinsController");
      go->SetActive(false);  // wakes with its references set, as a loaded one does
      skins = go->AddComponent<Vantor::Casual::SDK::SkinsController>();
      skins->PlayerRootObj = &playerRoot->transform();
      go->SetActive(true);
    }
    skins->SkinsPreset =
        preset ? preset : rt().Assets().Load<Vantor::Casual::SDK::SkinsConfigurationPreset>("config/skins_preset");
    return *skins;
  }

  /// A copy of a template of the assets at `position`.
  engine::GameObject* Spawn(const std::string& path, glm::vec3 position = glm::vec3(0.f),
                            engine::Transform* parent = nullptr) {
    engine::GameObject* templ = rt().Assets().LoadTemplate(path);
    EXPECT_NE(templ, nullptr) << path;
    if (!templ) return nullptr;
    engine::GameObject* go = engine::Instantiate(*templ, parent);
    go->transform().SetPosition(position);
    return go;
  }

  /// The default skin's character at the origin on the ground, made the current
  /// player, with the joystick in the scene; started.
  PlayerController& SpawnPlayer() {
    Hub();
    Spawn("templates/level/Ground");
    Joystick();
    auto* go = Spawn("templates/player/Player_10");
    player = go->GetComponent<PlayerController>();
    hub->CurrentPlayerController = player;
    Frames(1);
    return *player;
  }

  /// An empty level root with a LevelController (awake, not yet started), made the
  /// current level. The test adds the stage script and sets the fields.
  LevelController& MakeLevel(const std::string& name = "Level") {
    Hub();
    levelRoot = rt().CreateGameObject(name);
    level = levelRoot->AddComponent<LevelController>();
    hub->CurrentLevelController = level;
    hub->CurrentLevelGO = levelRoot;
    return *level;
  }

  // The finger on the joystick, in the stick's values (x right, y up, each -1..1).
  /// Puts a finger down (the floating stick centres under it) and holds the value.
  void HoldStick(glm::vec2 value) {
    engine::Input& input = rt().GetInput();
    engine::RectTransform* area = joystick->gameObject().GetComponent<engine::RectTransform>();
    if (!joystick->IsHeld()) {
      press_ = area->GetScreenCenter();
      input.PointerDown(kFinger, press_);
      Frames(1);
    }
    engine::RectTransform* bg = joystick->background.Get();
    const float radius = bg->Size().x * 0.5f * joystick->handleRange * bg->ScreenScale().x;
    input.PointerMove(kFinger, press_ + glm::vec2(value.x, -value.y) * radius);
    Frames(1);
  }
  /// Lifts the finger in a frame of `frameSeconds` (a short one runs no physics step).
  void LiftStick(double frameSeconds = 1.0 / 60.0) {
    rt().GetInput().PointerUp(kFinger, press_);
    rt().Tick(frameSeconds);
  }
  /// Holds the stick at `value` for `seconds`.
  void Walk(glm::vec2 value, double seconds) {
    HoldStick(value);
    Seconds(seconds);
  }

  std::optional<TestRuntime> t;
  GameManager* hub = nullptr;
  std::vector<GameState> states;  // every state the hub's event carried
  PlayerController* player = nullptr;
  engine::Joystick* joystick = nullptr;
  engine::GameObject* levelRoot = nullptr;
  LevelController* level = nullptr;
  Vantor::Casual::SDK::SkinsController* skins = nullptr;
  engine::GameObject* playerRoot = nullptr;

 protected:
  /// Records every state the hub's event carries in `states`.
  void Listen() {
    hub->OnGameStateChanged.AddListener([this](GameState s) { states.push_back(s); });
  }

 private:
  static constexpr int kFinger = 3;
  glm::vec2 press_{0.f};
  std::filesystem::path dataDir_;
};

}  // namespace palvo_test
