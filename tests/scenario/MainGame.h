#pragma once
// The shipped game on the real assets, headless, as the program runs it: the engine's
// modules with null backends, the preloader first, then the main scene. A
// test plays it like a player: it waits for a level that wants its start tap, taps,
// lets the level bot steer (or leaves the character alone), and on the level's end
// does what the level-end screens' plain buttons do. NewRun() ends the run and starts
// another on the same data directory, as relaunching the app does.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "GameTypes.h"
#include "core/GameManager.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderModule.h"
#include "engine/setup/EngineTypes.h"
#include "engine/setup/StandardModules.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "gui/GuiController.h"
#include "level/LevelBot.h"
#include "level/LevelController.h"
#include "level/PlayerController.h"
#include "support/TestRuntime.h"

namespace palvo_test {

class MainGame {
 public:
  using GameManager = Vantor::Casual::SDK::GameManager;
  using GameState = GameManager::GameState;

  /// A fresh data directory named after the running test (removed at the end).
  MainGame() {
    engine::RegisterEngineTypes();
    palvo::RegisterGameTypes();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dataDir_ = std::filesystem::temp_directory_path() / ("palvo_main_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(dataDir_);
  }
  ~MainGame() {
    t.reset();
    std::filesystem::remove_all(dataDir_);
  }

  /// Starts a run (ending the one before) without loading a scene, so a test may
  /// write saved progress first.
  void OpenRun() {
    t.reset();
    engine::RuntimeOptions o;
    o.assetsDir = PALVO_ASSETS_DIR;
    o.dataDir = dataDir_;
    o.seed = 11;
    t.emplace(o);
    // The texts the tests read are the English ones, whatever the machine's locale.
    t->rt.GetApplication().SetLanguageOverride("English");
    // What the program installs for a headless run: null audio and rendering.
    engine::InstallPhysics(t->rt);
    engine::InstallAudio(t->rt, /*headless=*/true);
    engine::InstallUi(t->rt);
    engine::InstallRender(t->rt);
  }
  /// Loads the preloader of the open run; true once a level waits for its start tap.
  /// The daily rewards window that opens at launch while a reward is due is closed
  /// first, as a player who skips it does, unless keepDailyWindow is set.
  bool Launch() {
    if (!t) OpenRun();
    if (!t->rt.Scenes().LoadSceneNow("preloader")) return false;
    if (!WaitForLevel()) return false;
    if (!keepDailyWindow) CloseDailyWindow();
    return true;
  }
  /// Closes the daily rewards window when it is up and waits for it to go.
  void CloseDailyWindow() {
    auto* gui = gm() ? gm()->Gui.Get() : nullptr;
    if (!gui || !gui->DailiesAnimator || gui->DailiesAnimator->CurrentStateName() != "ShowWindow") return;
    gui->ShowHideDailies(false);
    t->Seconds(0.4);  // its hide and the main screen's return
  }
  bool keepDailyWindow = false;
  /// A new run on the same data directory, through the preloader.
  bool NewRun() {
    OpenRun();
    return Launch();
  }

  engine::Runtime& rt() { return t->rt; }
  GameManager* gm() { return GameManager::Instance(); }
  const std::filesystem::path& DataDir() const { return dataDir_; }

  /// Frames until the built level is joined to the player and waits for the tap.
  bool WaitForLevel(double seconds = 10) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !ReadyToStart(); ++i) t->Frames(1);
    if (!ReadyToStart()) return false;
    t->Frames(1);  // its start step
    return true;
  }
  bool ReadyToStart() {
    GameManager* g = gm();
    return g && g->GameOver && g->CurrentLevelGO && g->CurrentLevelController && g->CurrentPlayerController &&
           g->CurrentLevelController->gameObject().GetInstanceId() == g->CurrentLevelGO->GetInstanceId();
  }

  /// A tap in the middle of the screen. Watches the level's end from here on.
  bool TapStart() {
    Tap({270, 480});
    if (!gm() || gm()->GameOver) return false;
    auto endedAt = std::make_shared<std::optional<GameState>>();
    endedAt_ = endedAt;
    gm()->OnGameStateChanged.AddListener([endedAt](GameState s) {
      if (!*endedAt && (s == GameState::Done || s == GameState::Fail)) *endedAt = s;
    });
    return true;
  }
  void Tap(glm::vec2 screen) {
    engine::Input& input = rt().GetInput();
    input.PointerDown(0, screen);
    t->Frames(1);
    input.PointerUp(0, screen);
    t->Frames(1);
  }

  /// The object at a hierarchy path from a scene root ("GuiCanvas/WinWindow/Panel"); null when none.
  engine::GameObject* At(const std::string& path) {
    const std::string root = path.substr(0, path.find('/'));
    engine::GameObject* found = nullptr;
    rt().ForEachLiveRoot([&](engine::GameObject& go) {
      if (go.name() != root) return true;
      engine::Transform* tr = root.size() < path.size() ? go.transform().Find(path.substr(root.size() + 1)) : &go.transform();
      found = tr ? &tr->gameObject() : nullptr;
      return false;
    });
    return found;
  }
  /// A finger on the middle of the button at `path`: true when its click went through.
  bool TapButton(const std::string& path) {
    engine::GameObject* go = At(path);
    auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
    EXPECT_NE(button, nullptr) << "no button at " << path;
    if (!button) return false;
    int clicks = 0;
    auto id = button->onClick.AddListener([&] { ++clicks; });
    Tap(go->GetComponent<engine::RectTransform>()->GetScreenCenter());
    button->onClick.RemoveListener(id);
    return clicks == 1;
  }

  /// Ends the run, so everything it recorded is on disk.
  void EndRun() { t.reset(); }

  /// Frames with the bot at the joystick until the level ends, `seconds` pass or
  /// `stopWhen` says so.
  std::optional<GameState> PlayWithBot(double seconds = 60, const std::function<bool()>& stopWhen = {}) {
    palvo::LevelBot bot;
    for (int i = 0; i < static_cast<int>(seconds * 60) && !Ended() && !(stopWhen && stopWhen()); ++i) {
      bot.Step();
      t->Frames(1);
    }
    bot.Release();
    return Ended();
  }
  /// Frames without input until the level ends or `seconds` pass.
  std::optional<GameState> Wait(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !Ended(); ++i) t->Frames(1);
    return Ended();
  }
  std::optional<GameState> Ended() const { return endedAt_ ? *endedAt_ : std::nullopt; }

  /// The win screen's continue: Next, the level's coins and keys banked, the next level.
  bool Continue() {
    gm()->LevelNext();
    gm()->SaveCollectedCoins(false);
    gm()->SaveCollectedKeys();
    gm()->NextLevel(false, false, false);
    return WaitForLevel();
  }
  /// The lose screen's restart: the same level again.
  bool Restart() {
    gm()->LevelRestart();
    gm()->NextLevel(true, false, false);
    return WaitForLevel();
  }

  Vantor::Casual::SDK::LevelController* Level() { return gm()->CurrentLevelController.Get(); }
  std::string LevelName() { return gm()->CurrentLevelInfo().LevelName; }

  std::optional<TestRuntime> t;

 private:
  std::filesystem::path dataDir_;
  std::shared_ptr<std::optional<GameState>> endedAt_;
};

}  // namespace palvo_test
