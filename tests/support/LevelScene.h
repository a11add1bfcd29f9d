#pragma once
// The main scene around one of the stage scripts' test levels, as the game starts it:
// a game manager started on the test cohort (whose levels are the five test levels),
// the skins controller with the shipped catalogue, the joystick and the rain root.
// Start(level) lets the manager build test level 1..5 with the player in it, as the
// game does, and taps start.
#include "engine/platform/PlayerPrefs.h"
#include "level/LevelBot.h"
#include "support/PlayScene.h"

namespace palvo_test {

class LevelScene : public PlayScene {
 public:
  void Start(int script) {
    Vantor::AppSDK::VantorAbTestManager::InitializeCohorts_RemoteGenerating({TestCohort()});
    engine::PlayerPrefs::SetInt(GameManager::CURRENT_LEVEL_KEY, script);
    rainRoot = rt().CreateGameObject("RainRoot");
    Skins();
    Joystick();

    auto* gmObj = rt().CreateGameObject("GameManager");
    gmObj->SetActive(false);  // wakes with its references set, as a loaded one does
    hub = gmObj->AddComponent<GameManager>();
    hub->RainRoot = &rainRoot->transform();
    gmObj->SetActive(true);
    Frames(1);  // the manager's start puts on the skin and builds the level
    ASSERT_TRUE(hub->CurrentLevelGO) << "no level was built";
    ASSERT_TRUE(hub->CurrentLevelController) << "the built level is not the current one";
    ASSERT_TRUE(hub->CurrentPlayerController) << "no player character";
    player = hub->CurrentPlayerController.Get();
    level = hub->CurrentLevelController.Get();
    levelRoot = hub->CurrentLevelGO.Get();
    Listen();
    Frames(1);  // the level and the player start
    hub->StartGame();
  }

  /// The state that ended the level (Done or Fail), if it has ended.
  std::optional<GameState> Ended() const {
    for (GameState s : states)
      if (s == GameState::Done || s == GameState::Fail) return s;
    return std::nullopt;
  }

  /// Frames with the bot at the joystick until the level ends or `seconds` pass.
  std::optional<GameState> PlayWithBot(double seconds) {
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames && !Ended(); ++i) {
      bot.Step();
      Frames(1);
    }
    bot.Release();
    return Ended();
  }

  engine::GameObject* rainRoot = nullptr;
  palvo::LevelBot bot;
};

}  // namespace palvo_test
