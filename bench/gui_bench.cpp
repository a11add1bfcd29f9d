// The main scene with its whole interface (main screen, HUD, settings, rate-app, error,
// loader and both level-end windows with all their groups), run as the program runs it:
//  - BM_InterfaceIdleFrame: a frame of the main screen waiting for its tap, null backend.
//    Counts the allocations of the UI step (the event system, the animators and the draw
//    list) per frame when nothing changes: goal 0.
//  - BM_InterfaceDrawList: building the UI's draw list alone, with its allocations.
//  - BM_RenderedInterfaceFrame: the GL backend into a hidden 540 x 960 window, the main
//    screen over the first level, waiting for the picture: goal < 16 ms on llvmpipe.
//    Needs a display (xvfb-run); skipped without one.
// The busiest level in play with the interface is game_bench's MainSceneFrame (< 200 µs).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "GameTypes.h"
#include "core/GameManager.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioModule.h"
#include "engine/object/Runtime.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderModule.h"
#include "engine/render/UiQuad.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/render/gl/Window.h"
#include "engine/setup/EngineRuntime.h"
#include "engine/setup/EngineTypes.h"
#include "engine/setup/StandardModules.h"
#include "engine/ui/UiSystem.h"
#include "support/AllocationCounter.h"

namespace {

namespace fs = std::filesystem;
constexpr double kDt = 1.0 / 60.0;

struct Game {
  std::unique_ptr<engine::Window> window;  // made first, gone last
  std::unique_ptr<engine::Runtime> rt;
  fs::path dir;
  ~Game() {
    rt.reset();
    fs::remove_all(dir);
  }
};

// The shipped game through its preloader, in the test cohort (coin counter and level
// bar on the HUD), until the main screen waits for its tap and its animators settled.
std::unique_ptr<Game> StartGame(bool rendered) {
  engine::RegisterEngineTypes();
  palvo::RegisterGameTypes();
  auto game = std::make_unique<Game>();
  std::unique_ptr<engine::RenderBackend> backend;
  if (rendered) {
    if (!std::getenv("DISPLAY")) return nullptr;
    engine::WindowOptions options;
    options.hidden = true;
    game->window = engine::Window::Create(options);
    if (!game->window) return nullptr;
    backend = engine::GlRenderBackend::Create(*game->window);
    if (!backend) return nullptr;
  }
  game->dir = fs::temp_directory_path() / ("palvo_gui_bench_" + std::to_string(::getpid()) + (rendered ? "r" : "h"));
  fs::remove_all(game->dir);
  engine::RuntimeOptions o;
  o.assetsDir = PALVO_ASSETS_DIR;
  o.dataDir = game->dir;
  o.seed = 3;
  game->rt = std::make_unique<engine::EngineRuntime>(o);
  engine::InstallPhysics(*game->rt);
  engine::InstallAudio(*game->rt, /*headless=*/true);
  engine::InstallUi(*game->rt);
  engine::InstallRender(*game->rt, std::move(backend));
  engine::PlayerPrefs::SetString("cohort", "Test");
  if (!game->rt->Scenes().LoadSceneNow("preloader")) return nullptr;
  for (int i = 0; i < 300; ++i) game->rt->Tick(kDt);
  if (!Vantor::Casual::SDK::GameManager::InstanceExist()) return nullptr;
  return game;
}

void BM_InterfaceIdleFrame(benchmark::State& state) {
  std::unique_ptr<Game> game = StartGame(false);
  if (!game) {
    state.SkipWithError("the main scene did not come up");
    return;
  }
  for (int i = 0; i < 120; ++i) game->rt->Tick(kDt);  // caches and pools warmed
  const size_t before = g_allocations.load();
  size_t frames = 0;
  for (auto _ : state) {
    game->rt->Tick(kDt);
    ++frames;
  }
  if (kCounting)
    state.counters["allocs_per_frame"] = static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
  state.counters["objects"] = static_cast<double>(game->rt->ObjectCount());
}
BENCHMARK(BM_InterfaceIdleFrame)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_InterfaceDrawList(benchmark::State& state) {
  std::unique_ptr<Game> game = StartGame(false);
  if (!game) {
    state.SkipWithError("the main scene did not come up");
    return;
  }
  engine::UiSystem& ui = *engine::UiSystem::Current();
  std::vector<engine::UiQuad> quads;
  for (int i = 0; i < 10; ++i) ui.BuildDrawList(540, 960, quads);
  const size_t before = g_allocations.load();
  size_t builds = 0;
  for (auto _ : state) {
    ui.BuildDrawList(540, 960, quads);
    ++builds;
  }
  if (kCounting)
    state.counters["allocs_per_build"] = static_cast<double>(g_allocations.load() - before) / static_cast<double>(builds);
  state.counters["quads"] = static_cast<double>(quads.size());
}
BENCHMARK(BM_InterfaceDrawList)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_RenderedInterfaceFrame(benchmark::State& state) {
  static Game* game = StartGame(true).release();  // one context for the program
  if (!game) {
    state.SkipWithError("no display, no GL 3.3 context, or the main scene did not come up");
    return;
  }
  engine::RenderModule& render = *game->rt->GetModule<engine::RenderModule>();
  for (auto _ : state) {
    game->rt->Tick(kDt);
    render.Backend().Finish();
  }
  state.counters["uiQuads"] = render.LastFrame().uiQuads;
  state.counters["items"] = render.LastFrame().items;
}
BENCHMARK(BM_RenderedInterfaceFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
