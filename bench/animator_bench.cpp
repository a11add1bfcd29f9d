// One animation step of 100 Animator components on live objects, through the
// AnimationModule: each animator's looping clip drives six curves over four targets
// (a child's position x/y, scale x, a float field and one colour channel of a component,
// and the object's own rotation) and fires two events into a component. Goal: under
// 50 us per step for all of them, with no allocation. Run with --benchmark_repetitions
// (the program sets 9) and read the median.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"
#include "engine/setup/EngineRuntime.h"
#include "engine/setup/EngineTypes.h"

#include "support/AllocationCounter.h"

namespace {

class Fader : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<Fader>& t) {
    t.Base<engine::Behaviour>();
    t.Field("alpha", &Fader::alpha);
    t.Field("tint", &Fader::tint);
  }
  float alpha = 1;
  glm::vec4 tint{1};
};

class Metronome : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<Metronome>& t) {
    t.Base<engine::Behaviour>();
    t.Method("Beat", &Metronome::Beat);
  }
  void Beat(int n) { beats += n; }
  long beats = 0;
};

std::unique_ptr<engine::AnimatorControllerAsset> MakeController() {
  const char* clip = R"({"name": "Pulse", "length": 1, "loop": true,
    "curves": [
      {"path": "Panel", "property": "position.x", "keys": [[0, 0, 0, 2], [0.4, 1, 0, 0], [1, 0, -1, 0]]},
      {"path": "Panel", "property": "position.y", "keys": [[0, 0, 0, 2], [0.4, 1, 0, 0], [1, 0, -1, 0]]},
      {"path": "Panel", "property": "scale.x", "keys": [[0, 1, 0, 0], [0.5, 1.2, 0, 0], [1, 1, 0, 0]]},
      {"path": "Panel", "property": "Fader.alpha", "keys": [[0, 0, 0, 0], [1, 1, 0, 0]]},
      {"path": "Panel", "property": "Fader.tint.a", "keys": [[0, 1, 0, 0], [1, 0, 0, 0]]},
      {"property": "rotation.y", "keys": [[0, 0, 360, 360], [1, 360, 360, 360]]}],
    "events": [{"time": 0.25, "function": "Beat", "argument": 1}, {"time": 0.75, "function": "Beat", "argument": 2}]})";
  nlohmann::json states = {{"states", {{{"name", "Pulse"}, {"clip", nlohmann::json::parse(clip)}}}}};
  std::string error;
  auto controller = engine::AnimatorController::FromJson(states, {}, &error);
  if (!controller) std::abort();
  return std::make_unique<engine::AnimatorControllerAsset>(
      std::make_shared<const engine::AnimatorController>(std::move(*controller)), "pulse");
}

struct Scene {
  Scene() {
    engine::RegisterEngineTypes();
    engine::TypeOf<Fader>();
    engine::TypeOf<Metronome>();
    controller = MakeController();
    for (int i = 0; i < 100; ++i) {
      engine::GameObject* root = rt.CreateGameObject("Widget");
      engine::GameObject* panel = rt.CreateGameObject("Panel");
      panel->transform().SetParent(&root->transform());
      panel->AddComponent<Fader>();
      metronomes.push_back(root->AddComponent<Metronome>());
      auto* animator = root->AddComponent<engine::Animator>();
      animator->controller = controller.get();
      animator->Play("Pulse", 0, static_cast<float>(i) / 100.0f);  // spread the events over steps
    }
    module = rt.GetModule<engine::AnimationModule>();
    if (!module || module->Animators().size() != 100) std::abort();
  }
  long Beats() const {
    long n = 0;
    for (auto* m : metronomes) n += m->beats;
    return n;
  }

  engine::EngineRuntime rt{engine::RuntimeOptions{{}, "/tmp/palvo_animator_bench", 1}};
  std::unique_ptr<engine::AnimatorControllerAsset> controller;
  std::vector<Metronome*> metronomes;
  engine::AnimationModule* module = nullptr;
};

void Report(benchmark::State& bench, size_t allocations, long beats) {
  const auto iterations = static_cast<double>(bench.iterations());
  bench.counters["events_per_step"] = static_cast<double>(beats) / iterations;
  if (!kCounting) return;
  bench.counters["allocs_per_step"] = static_cast<double>(allocations) / iterations;
  if (allocations != 0) bench.SkipWithError("a step allocated");
}

// The animation step alone, as the frame runs it.
void BM_HundredAnimatorComponentsOneStep(benchmark::State& bench) {
  Scene scene;
  for (int i = 0; i < 3; ++i) scene.module->Animate(1.0 / 60.0);  // warm: first passes of every path
  const long beatsBefore = scene.Beats();
  const size_t allocationsBefore = g_allocations.load();
  for (auto _ : bench) scene.module->Animate(1.0 / 60.0);
  const size_t allocations = g_allocations.load() - allocationsBefore;
  // Events carry 1 and 2: count events, not strokes.
  Report(bench, allocations, (scene.Beats() - beatsBefore) * 2 / 3);
}
BENCHMARK(BM_HundredAnimatorComponentsOneStep)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// A whole frame of the same scene, for scale: what the step costs beside the loop.
void BM_HundredAnimatorComponentsWholeFrame(benchmark::State& bench) {
  Scene scene;
  for (int i = 0; i < 3; ++i) scene.rt.Tick(1.0 / 60.0);
  const long beatsBefore = scene.Beats();
  for (auto _ : bench) scene.rt.Tick(1.0 / 60.0);
  bench.counters["events_per_frame"] =
      static_cast<double>((scene.Beats() - beatsBefore) * 2 / 3) / static_cast<double>(bench.iterations());
}
BENCHMARK(BM_HundredAnimatorComponentsWholeFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
