// The shipped game, headless, on the real assets:
//  - MainSceneFrame: one frame of the main scene while the bot plays a busy level
//    (the townsfolk about, the character walking, the camera following). Only the
//    frame is timed; the bot's planning and the rebuild after a level's end are not.
//  - NextLevel: moving on after a win, the new level built and the old one destroyed:
//    GameManager::NextLevel and the frame in which the old level goes and the new one
//    starts, cycling through all ten levels (and their environments).
//  - ProcessStart: the program launched on the main scene until its first frame is
//    done and it has quit (so the time includes the teardown too).
// Goals: a frame under 200 us, a level change under 3 ms, a start under 300 ms. The
// timed benchmarks report the median and the 99th percentile of their iterations as
// counters (median_us, p99_us); the start reports the median of its repetitions.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "core/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioModule.h"
#include "engine/object/Runtime.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderModule.h"
#include "engine/setup/EngineRuntime.h"
#include "engine/setup/EngineTypes.h"
#include "engine/setup/StandardModules.h"
#include "engine/ui/UiSystem.h"
#include "gui/GuiController.h"
#include "level/LevelBot.h"
#include "level/LevelController.h"
#include "level/PlayerController.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Vantor::Casual::SDK::GameManager;
using Vantor::Casual::SDK::GuiController;
constexpr double kDt = 1.0 / 60.0;

// Median and 99th percentile of the iterations' times, as counters in microseconds.
void ReportSpread(benchmark::State& state, std::vector<double>& seconds) {
  if (seconds.empty()) return;
  std::sort(seconds.begin(), seconds.end());
  state.counters["median_us"] = seconds[seconds.size() / 2] * 1e6;
  state.counters["p99_us"] = seconds[std::min(seconds.size() - 1, seconds.size() * 99 / 100)] * 1e6;
}

// A run of the game from its preloader on a data directory of its own.
class Game {
 public:
  explicit Game(int level) {
    engine::RegisterEngineTypes();
    palvo::RegisterGameTypes();
    dir_ = fs::temp_directory_path() / ("palvo_game_bench_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    engine::RuntimeOptions o;
    o.assetsDir = PALVO_ASSETS_DIR;
    o.dataDir = dir_;
    o.seed = 3;
    rt = std::make_unique<engine::EngineRuntime>(o);
    // What the program installs for a headless run: null audio and rendering.
    engine::InstallPhysics(*rt);
    engine::InstallAudio(*rt, /*headless=*/true);
    engine::InstallUi(*rt);
    engine::InstallRender(*rt);
    engine::PlayerPrefs::SetInt("clevel", level);
    rt->Scenes().LoadSceneNow("preloader");
    WaitForLevel();
  }
  ~Game() {
    rt.reset();
    fs::remove_all(dir_);
  }
  GameManager* gm() { return GameManager::Instance(); }
  bool Ready() {
    GameManager* g = gm();
    return g && g->GameOver && g->CurrentLevelGO && g->CurrentLevelController && g->CurrentPlayerController &&
           g->CurrentLevelController->gameObject().GetInstanceId() == g->CurrentLevelGO->GetInstanceId();
  }
  bool WaitForLevel() {
    for (int i = 0; i < 600 && !Ready(); ++i) rt->Tick(kDt);
    if (!Ready()) return false;
    rt->Tick(kDt);
    return true;
  }
  /// The daily rewards window that opens at launch while a reward is due takes the
  /// start tap; it is closed first, as a player who skips it does.
  void CloseDailyWindow() {
    GuiController* gui = gm() ? gm()->Gui.Get() : nullptr;
    if (!gui || !gui->DailiesAnimator || gui->DailiesAnimator->CurrentStateName() != "ShowWindow") return;
    gui->ShowHideDailies(false);
    for (int i = 0; i < 24; ++i) rt->Tick(kDt);  // its hide and the main screen's return
  }
  void TapStart() {
    CloseDailyWindow();
    engine::Input& input = rt->GetInput();
    input.PointerDown(0, {270, 480});
    rt->Tick(kDt);
    input.PointerUp(0, {270, 480});
    rt->Tick(kDt);
  }
  std::unique_ptr<engine::Runtime> rt;

 private:
  fs::path dir_;
};

void MainSceneFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  Game game(level);
  if (!game.Ready()) {
    state.SkipWithError("no level waits for its start tap");
    return;
  }
  game.TapStart();
  if (game.gm()->GameOver) {  // else every frame timed would be the rebuild's
    state.SkipWithError("the start tap did not start the level");
    return;
  }
  palvo::LevelBot bot;
  std::vector<double> times;
  for (auto _ : state) {
    bot.Step();
    const auto t0 = std::chrono::steady_clock::now();
    game.rt->Tick(kDt);
    const auto t1 = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double>(t1 - t0).count());
    state.SetIterationTime(times.back());
    if (game.gm()->GameOver) {  // the level ended: the same one again
      bot.Release();
      game.gm()->CurrentLevel = level;
      game.gm()->NextLevel(true, false, false);
      game.WaitForLevel();
      game.TapStart();
    }
  }
  ReportSpread(state, times);
}
// Level_07: three house sites, nine townsfolk, rain; Level_08: five townsfolk running
// about the fire all the time.
BENCHMARK(MainSceneFrame)->Arg(7)->Arg(8)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void NextLevel(benchmark::State& state) {
  Game game(1);
  if (!game.Ready()) {
    state.SkipWithError("no level waits for its start tap");
    return;
  }
  std::vector<double> times;
  for (auto _ : state) {
    game.gm()->CurrentLevel += 1;  // as a win leaves it
    const auto t0 = std::chrono::steady_clock::now();
    game.gm()->NextLevel(false, false, false);
    game.rt->Tick(kDt);
    const auto t1 = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double>(t1 - t0).count());
    state.SetIterationTime(times.back());
    game.rt->Tick(kDt);  // the level's wiring settles before the next change
  }
  ReportSpread(state, times);
}
BENCHMARK(NextLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

fs::path Binary() {
  if (const char* env = std::getenv("PALVO_BINARY")) return env;
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "palvo";
}

void ProcessStart(benchmark::State& state) {
  const fs::path binary = Binary();
  if (!fs::exists(binary)) {
    state.SkipWithError(("no program at " + binary.string() + "; set PALVO_BINARY").c_str());
    return;
  }
  const fs::path data = fs::temp_directory_path() / ("palvo_start_bench_" + std::to_string(::getpid()));
  fs::remove_all(data);
  std::vector<std::string> args = {binary.string(), "--headless", "--scene", "main_scene", "--frames", "1",
                                   "--data-dir", data.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (rc != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program did not start and quit cleanly");
      break;
    }
  }
  fs::remove_all(data);
}
BENCHMARK(ProcessStart)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
