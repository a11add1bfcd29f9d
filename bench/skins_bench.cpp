// Opening the skins window in the shipped main scene (headless, null backend):
//  - BM_OpenSkinsWindow: GuiController.ShowHideSkins(true) (price and footer, every
//    cell's look, the worn skin's preview model made on the garage stage, the start
//    page) and the frame that starts it; goal < 2 ms. Closing it (the preview model
//    destroyed) is outside the timing.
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
#include "gui/GuiController.h"
#include "skins/CustomizeWindowController.h"
#include "skins/SkinsController.h"

namespace {

namespace fs = std::filesystem;
constexpr double kSkinsDt = 1.0 / 60.0;

void BM_OpenSkinsWindow(benchmark::State& state) {
  engine::RegisterEngineTypes();
  palvo::RegisterGameTypes();
  const fs::path dir = fs::temp_directory_path() / ("palvo_skins_bench_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  engine::RuntimeOptions o;
  o.assetsDir = PALVO_ASSETS_DIR;
  o.dataDir = dir;
  o.seed = 3;
  auto rt = std::make_unique<engine::EngineRuntime>(o);
  engine::InstallPhysics(*rt);
  engine::InstallAudio(*rt, /*headless=*/true);
  engine::InstallUi(*rt);
  engine::InstallRender(*rt);
  // A player a few skins into the catalogue.
  engine::PlayerPrefs::SetString("skins", "10,11,12,20,30,40");
  if (!rt->Scenes().LoadSceneNow("preloader")) {
    state.SkipWithError("the preloader did not load");
    return;
  }
  for (int i = 0; i < 300; ++i) rt->Tick(kSkinsDt);
  auto* gm = Vantor::Casual::SDK::GameManager::Instance();
  Vantor::Casual::SDK::GuiController* gui = gm ? gm->Gui.Get() : nullptr;
  if (!gui || !gui->SkinsWindow()) {
    state.SkipWithError("the main scene or its skins window did not come up");
    return;
  }
  auto open = [&](bool show) {
    gui->ShowHideSkins(show);
    rt->Tick(kSkinsDt);
  };
  for (int i = 0; i < 5; ++i) {  // pools and caches warmed
    open(true);
    open(false);
  }
  for (auto _ : state) {
    open(true);
    state.PauseTiming();
    open(false);
    state.ResumeTiming();
  }
  state.counters["cells"] = static_cast<double>(gui->CustomizeUiController->SkinButtons.size());
  rt.reset();
  fs::remove_all(dir);
}
BENCHMARK(BM_OpenSkinsWindow)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
