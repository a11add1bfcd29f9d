// The shipped main scene (test cohort, every particle entry filled), headless, null
// backend, as the program runs it:
//  - BM_EveryEffectBurstFrame: the frame in which every particle effect of the game bursts
//    at once (coins and key on the player, the skin unlock on the preview stage, a "+N"
//    score text), the bursts' copies made and their first step simulated. Goal < 300 µs.
//    Between iterations (untimed) the bursts play out and remove themselves.
//  - BM_FrameWhileEveryEffectPlays: the frames after such a burst, while all of them play.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "GameTypes.h"
#include "core/GameManager.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioModule.h"
#include "engine/setup/EngineRuntime.h"
#include "engine/setup/EngineTypes.h"
#include "engine/setup/StandardModules.h"
#include "engine/object/Runtime.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiSystem.h"
#include "gui/ParticleController.h"
#include "level/PlayerController.h"

namespace {

namespace fs = std::filesystem;
constexpr double kDt = 1.0 / 60.0;
using Vantor::Casual::SDK::GameManager;
using Vantor::Casual::SDK::ParticleController;

struct RewardsGame {
  std::unique_ptr<engine::Runtime> rt;
  fs::path dir;
  ~RewardsGame() {
    rt.reset();
    fs::remove_all(dir);
  }
};

std::unique_ptr<RewardsGame> StartRewardsGame() {
  engine::RegisterEngineTypes();
  palvo::RegisterGameTypes();
  auto game = std::make_unique<RewardsGame>();
  game->dir = fs::temp_directory_path() / ("palvo_rewards_bench_" + std::to_string(::getpid()));
  fs::remove_all(game->dir);
  engine::RuntimeOptions o;
  o.assetsDir = PALVO_ASSETS_DIR;
  o.dataDir = game->dir;
  o.seed = 5;
  game->rt = std::make_unique<engine::EngineRuntime>(o);
  engine::InstallPhysics(*game->rt);
  engine::InstallAudio(*game->rt, /*headless=*/true);
  engine::InstallUi(*game->rt);
  engine::InstallRender(*game->rt);
  engine::PlayerPrefs::SetString("cohort", "Test");
  if (!game->rt->Scenes().LoadSceneNow("preloader")) return nullptr;
  for (int i = 0; i < 300; ++i) game->rt->Tick(kDt);
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->CurrentPlayerController || !ParticleController::Instance()) return nullptr;
  return game;
}

void BurstEveryEffect() {
  ParticleController& particles = *ParticleController::Instance();
  engine::GameObject& player = GameManager::Instance()->CurrentPlayerController->gameObject();
  particles.PlayCoinsCollectedOnPlayer();
  particles.PlayKeysCollectedOnPlayer();
  particles.PlaySkinUnlocked();
  particles.PlayScoreIncrease(&player, 5);
}

void BM_EveryEffectBurstFrame(benchmark::State& state) {
  std::unique_ptr<RewardsGame> game = StartRewardsGame();
  if (!game) {
    state.SkipWithError("the main scene did not come up with a player and the particle controller");
    return;
  }
  size_t before = 0, after = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 240; ++i) game->rt->Tick(kDt);  // the last bursts played out and gone
    before = game->rt->ObjectCount();
    state.ResumeTiming();
    BurstEveryEffect();
    game->rt->Tick(kDt);
    state.PauseTiming();
    after = game->rt->ObjectCount();
    state.ResumeTiming();
  }
  // The objects the four bursts' copies add (0 would mean no effect played).
  state.counters["burst_objects"] = static_cast<double>(after - before);
}
BENCHMARK(BM_EveryEffectBurstFrame)->Unit(benchmark::kMicrosecond)->Iterations(200)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_FrameWhileEveryEffectPlays(benchmark::State& state) {
  std::unique_ptr<RewardsGame> game = StartRewardsGame();
  if (!game) {
    state.SkipWithError("the main scene did not come up with a player and the particle controller");
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 30 == 0) {
      state.PauseTiming();
      for (int i = 0; i < 240; ++i) game->rt->Tick(kDt);
      BurstEveryEffect();
      game->rt->Tick(kDt);
      state.ResumeTiming();
    }
    game->rt->Tick(kDt);
  }
}
BENCHMARK(BM_FrameWhileEveryEffectPlays)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
