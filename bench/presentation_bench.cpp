// A frame of the engine demo scene (assets/scenes/engine_demo.json: lit fogged
// primitives, 3D text, sparks, a canvas of controls, an animated panel, a pager, a
// joystick and a physics body), run the way the program runs it.
//   BM_HeadlessDemoFrame  the null backend, which builds no draw lists: goal < 100 µs.
//   BM_RenderedDemoFrame  the GL backend into a hidden 540 x 960 window, waiting for the
//                         picture each frame: goal < 16 ms on llvmpipe. Needs a display
//                         (xvfb-run); skipped without one.
// Process start to first frame and the window's peak memory: bench/run_presentation.sh.
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioModule.h"
#include "engine/object/Runtime.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/render/gl/Window.h"
#include "engine/setup/EngineRuntime.h"
#include "engine/setup/EngineTypes.h"
#include "engine/setup/StandardModules.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

constexpr double kFrame = 1.0 / 60.0;

struct Demo {
  std::unique_ptr<Window> window;  // made first, gone last
  std::unique_ptr<Runtime> runtime;
};

// As the program's session does: every module, then the scene, then a second of play
// so every component has woken, started and settled.
std::unique_ptr<Demo> StartDemo(bool rendered) {
  RegisterEngineTypes();
  auto demo = std::make_unique<Demo>();
  std::unique_ptr<RenderBackend> backend;
  if (rendered) {
    if (!std::getenv("DISPLAY")) return nullptr;
    WindowOptions options;
    options.hidden = true;
    demo->window = Window::Create(options);
    if (!demo->window) return nullptr;
    backend = GlRenderBackend::Create(*demo->window);
    if (!backend) return nullptr;
  }
  RuntimeOptions ro;
  ro.assetsDir = PALVO_ASSETS_DIR;
  ro.dataDir = std::filesystem::temp_directory_path() / "palvo_presentation_bench";
  ro.seed = 11;
  demo->runtime = std::make_unique<EngineRuntime>(ro);
  Runtime& rt = *demo->runtime;
  InstallPhysics(rt);
  InstallAudio(rt, true);
  InstallUi(rt);
  InstallRender(rt, std::move(backend));
  if (!rt.Scenes().LoadSceneNow("engine_demo")) return nullptr;
  for (int i = 0; i < 60; ++i) rt.Tick(kFrame);
  return demo;
}

void BM_HeadlessDemoFrame(benchmark::State& state) {
  std::unique_ptr<Demo> demo = StartDemo(false);
  if (!demo) {
    state.SkipWithError("the demo scene did not load");
    return;
  }
  for (auto _ : state) demo->runtime->Tick(kFrame);
  state.counters["objects"] = static_cast<double>(demo->runtime->ObjectCount());
}
BENCHMARK(BM_HeadlessDemoFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One window and context for the program: a fresh context's first frames are slow on
// llvmpipe (its shaders are compiled as they are first drawn).
Demo* TheRenderedDemo() {
  static Demo* demo = StartDemo(true).release();
  return demo;
}

void BM_RenderedDemoFrame(benchmark::State& state) {
  Demo* demo = TheRenderedDemo();
  if (!demo) {
    state.SkipWithError("no display, no GL 3.3 context, or the demo scene did not load");
    return;
  }
  RenderModule& render = *demo->runtime->GetModule<RenderModule>();
  const auto parts = state.range(0);
  for (Camera* c : FindObjectsOfType<Camera>(true)) c->SetEnabled(parts & 1);
  for (Canvas* c : FindObjectsOfType<Canvas>(true)) c->SetEnabled(parts & 2);
  for (auto _ : state) {
    demo->runtime->Tick(kFrame);
    render.Backend().Finish();
  }
  const RenderFrameSummary& f = render.LastFrame();
  state.counters["items"] = f.items;
  state.counters["particles"] = f.billboards;
  state.counters["uiQuads"] = f.uiQuads;
  if (auto* gl = dynamic_cast<GlRenderBackend*>(&render.Backend())) {
    state.counters["drawCalls"] = gl->FrameStats().drawCalls;
    state.counters["meshesDrawn"] = gl->FrameStats().meshesDrawn;
  }
}
// parts: 3 is the whole frame; 1 (the cameras only) and 2 (the UI only) show where it goes.
BENCHMARK(BM_RenderedDemoFrame)->ArgName("parts")->Arg(3)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
