#include "app/Autoplay.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

#include "app/DriveProtocol.h"

#include "core/GameManager.h"
#include "engine/loop/Time.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Input.h"
#include "engine/reflect/TypeInfo.h"
#include "level/GameStartHelper.h"
#include "level/LevelBot.h"
#include "level/LevelController.h"
#include "level/LevelSubcontrollerBase.h"
#include "level/PlayerController.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "gui/GuiAutomation.h"
#include "gui/RewardsAutomation.h"

namespace palvo {

namespace {

using Vantor::Casual::SDK::GameManager;
using GameState = GameManager::GameState;

GameManager* Manager() { return engine::Runtime::CurrentOrNull() ? GameManager::Instance() : nullptr; }

// A level is ready for its start tap when it is built and joined to the player.
bool ReadyToStart(const GameManager* gm) {
  return gm && gm->GameOver && gm->CurrentLevelGO && gm->CurrentLevelController && gm->CurrentPlayerController &&
         gm->CurrentLevelController->gameObject().GetInstanceId() == gm->CurrentLevelGO->GetInstanceId();
}

std::string ScriptName(const GameManager& gm) {
  const auto* level = gm.CurrentLevelController.Get();
  const auto* script = level ? level->_levelSubcontroller.Get() : nullptr;
  return script ? script->GetType().name : "none";
}

// The level-end choices are GameManager operations called as the drive protocol calls
// them, so a recorded autoplay run (--record) replays.
void Choose(Session& session, std::FILE* out, const char* op, nlohmann::json args = nlohmann::json::array()) {
  nlohmann::json answer = DriveProtocol(session).Handle(
      {{"cmd", "call"}, {"component", "GameManager"}, {"op", op}, {"args", std::move(args)}});
  if (answer.contains("error")) std::fprintf(out, "autoplay: %s\n", answer["error"].get<std::string>().c_str());
}

bool OnStartArea(glm::vec2 screen) {
  auto* ui = engine::UiSystem::Current();
  for (engine::GameObject* go = ui ? ui->Raycast(screen) : nullptr; go;
       go = go->transform().parent() ? &go->transform().parent()->gameObject() : nullptr)
    if (go->GetComponent<Vantor::Casual::SDK::GameStartHelper>()) return true;
  return false;
}

}  // namespace

bool Autoplay::TapPlainButton() {
  const double dt = session_.Options().dt;
  const int timeout = static_cast<int>(settings_.endScreenTimeout / dt + 0.5);
  const int settle = static_cast<int>(settings_.endScreenPause / dt + 0.5);
  int shownFor = 0;
  for (int i = 0; i < timeout; ++i) {
    engine::Button* button = Vantor::Casual::SDK::PlainLevelEndButton();
    auto* rect = button ? button->GetComponent<engine::RectTransform>() : nullptr;
    auto* ui = engine::UiSystem::Current();
    // Only once the window has settled, and where a finger on the button's centre lands on it.
    const glm::vec2 at = rect ? rect->GetScreenCenter() : glm::vec2(0.f);
    engine::GameObject* hit = rect && ui ? ui->Raycast(at) : nullptr;
    const bool onButton = hit && (hit == &button->gameObject() || hit->transform().IsChildOf(button->transform()));
    shownFor = onButton ? shownFor + 1 : 0;
    if (shownFor > settle) {
      engine::Input& input = session_.Runtime().GetInput();
      input.PointerDown(0, at);
      session_.Frame();
      input.PointerUp(0, at);
      session_.Frame();
      return true;
    }
    session_.Frame();
  }
  return false;
}

bool Autoplay::StepRewardsWindows() {
  const double dt = session_.Options().dt;
  const int settle = static_cast<int>(settings_.endScreenPause / dt + 0.5);
  engine::Button* button = Vantor::Casual::SDK::RewardsWindowButton();
  auto* rect = button ? button->GetComponent<engine::RectTransform>() : nullptr;
  auto* ui = engine::UiSystem::Current();
  const glm::vec2 at = rect ? rect->GetScreenCenter() : glm::vec2(0.f);
  engine::GameObject* hit = rect && ui ? ui->Raycast(at) : nullptr;
  const bool onButton = hit && (hit == &button->gameObject() || hit->transform().IsChildOf(button->transform()));
  const engine::ObjectId id = onButton ? button->GetInstanceId() : engine::ObjectId{};
  rewardsSettled_ = id && id == rewardsButton_ ? rewardsSettled_ + 1 : 0;
  rewardsButton_ = id;
  if (!id || rewardsSettled_ <= settle) {
    session_.Frame();
    return false;
  }
  engine::Input& input = session_.Runtime().GetInput();
  input.PointerDown(0, at);
  session_.Frame();
  input.PointerUp(0, at);
  session_.Frame();
  rewardsSettled_ = 0;
  rewardsButton_ = {};
  return true;
}

int Autoplay::Run() {
  const double dt = session_.Options().dt;
  auto framesFor = [dt](double seconds) { return static_cast<int>(seconds / dt + 0.5); };
  auto frame = [this] { session_.Frame(); };

  int wins = 0, losses = 0;
  long long totalCoins = 0;
  double totalSeconds = 0;
  for (int played = 0; played < settings_.levels; ++played) {
    // Up to a level that waits for its tap (the preloader first, then each new level).
    GameManager* gm = Manager();
    for (int i = 0; i < framesFor(settings_.startTimeout) && !ReadyToStart(gm); ++i) {
      frame();
      gm = Manager();
    }
    if (!ReadyToStart(gm)) {
      std::fprintf(out_, "autoplay: no level waits for its start tap after %.0f s; stopping\n",
                   settings_.startTimeout);
      std::fflush(out_);
      return 1;
    }
    frame();  // the level's start step runs before the tap, as on a device

    // The start tap, in the middle of the screen, where the tap-to-start area is.
    const int level = gm->CurrentLevel;
    const std::string name = gm->CurrentLevelInfo().LevelName;
    const std::string script = ScriptName(*gm);
    engine::Input& input = session_.Runtime().GetInput();
    const glm::vec2 centre = session_.FromReference({540.f, 960.f});
    // The main screen comes back as the level-end window goes: wait until a finger in
    // the middle of the screen lands on the tap-to-start area.
    // A reward window (the daily rewards at launch, the chests or the prize machine
    // after a win) is gone through first; each tap gives the next step its own time.
    for (int i = 0; i < framesFor(settings_.endScreenTimeout) && !OnStartArea(centre); ++i)
      if (StepRewardsWindows()) i = 0;
    input.PointerDown(0, centre);
    frame();
    input.PointerUp(0, centre);
    frame();
    gm = Manager();
    if (!gm || gm->GameOver) {
      std::fprintf(out_, "autoplay: the start tap did not start level %d (%s); stopping\n", level, name.c_str());
      std::fflush(out_);
      return 1;
    }

    // Shared with the listener, which the next level's build removes.
    auto endedAt = std::make_shared<std::optional<GameState>>();
    gm->OnGameStateChanged.AddListener([endedAt](GameState s) {
      if (!*endedAt && (s == GameState::Done || s == GameState::Fail)) *endedAt = s;
    });
    const std::optional<GameState>& ended = *endedAt;
    const double started = engine::Time::time();
    LevelBot bot;
    for (int i = 0; i < framesFor(settings_.levelTimeout) && !ended; ++i) {
      bot.Step();
      frame();
    }
    bot.Release();
    gm = Manager();
    if (!gm) {
      std::fprintf(out_, "autoplay: the game manager is gone; stopping\n");
      std::fflush(out_);
      return 1;
    }
    const double seconds = engine::Time::time() - started;
    const bool won = ended == GameState::Done;
    const char* result = won ? "win" : (ended ? "lose" : "timeout");
    const int coins = gm->CurrentCoinsCollected;
    std::fprintf(out_, "level=%d name=%s script=%s result=%s seconds=%.1f coins=%d\n", level, name.c_str(),
                 script.c_str(), result, seconds, coins);
    std::fflush(out_);
    totalSeconds += seconds;

    if (won) {
      ++wins;
      totalCoins += coins;
    } else {
      ++losses;
      if (!ended) Choose(session_, out_, "LevelCompleted", {true, false});  // a level that ran out of time is given up
    }
    // The level-end window, then its plain button, tapped as a finger would.
    if (!TapPlainButton()) {
      std::fprintf(out_, "autoplay: the %s window of level %d offered no button to go on; stopping\n",
                   won ? "win" : "lose", level);
      std::fflush(out_);
      return 1;
    }
  }
  GameManager* gm = Manager();
  std::fprintf(out_, "autoplay: levels=%d wins=%d losses=%d seconds=%.1f coins=%lld level=%d\n", settings_.levels,
               wins, losses, totalSeconds, totalCoins, gm ? gm->CurrentLevel : 0);
  std::fflush(out_);
  return 0;
}

}  // namespace palvo
