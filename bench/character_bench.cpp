// The characters' costs. Goals: 50 animated rigs (the townsman's animator walking, every
// bone's transform written) under 150 us per frame's animation step; a physics step with
// 10 ragdolls falling (11 bodies and 10 joints each) under 400 us. Medians are printed as
// median_us; the machines are shared, so read them over a few runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "GameTypes.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/setup/EngineRuntime.h"
#include "engine/setup/EngineTypes.h"
#include "engine/setup/StandardModules.h"
#include "level/CharacterRagdoll.h"

namespace {

namespace fs = std::filesystem;

// A fresh runtime for one benchmark call, with physics and rendering installed. Types are
// registered before the runtime is made. The process id in the directory name keeps simultaneous
// runs from sharing files. physics belongs to the runtime and must not be used after rt is reset.
struct World {
  World() {
    engine::RegisterEngineTypes();
    palvo::RegisterGameTypes();
    dir = fs::temp_directory_path() / ("palvo_character_bench_" + std::to_string(::getpid()));
    engine::RuntimeOptions o;
    o.assetsDir = PALVO_ASSETS_DIR;
    o.dataDir = dir;
    o.seed = 5;
    rt = std::make_unique<engine::EngineRuntime>(o);
    physics = &engine::InstallPhysics(*rt);
    engine::InstallRender(*rt);
  }
  ~World() {
    // The runtime goes first, so that it no longer uses the data directory when that is deleted.
    rt.reset();
    fs::remove_all(dir);
  }
  // The path must name a template the assets hold: the loaded result is dereferenced at once.
  engine::GameObject* Spawn(const char* path, glm::vec3 at) {
    engine::GameObject* go = engine::Instantiate(*rt->Assets().LoadTemplate(path));
    go->transform().SetPosition(at);
    return go;
  }
  fs::path dir;
  std::unique_ptr<engine::Runtime> rt;
  engine::PhysicsModule* physics = nullptr;
};

// Sorts the caller's times in place and takes the middle one; with an even count that is the upper
// of the two, index 2 of 4.
void Report(benchmark::State& state, std::vector<double>& seconds) {
  if (seconds.empty()) return;
  std::sort(seconds.begin(), seconds.end());
  state.counters["median_us"] = seconds[seconds.size() / 2] * 1e6;
}

void AnimatedRigs(benchmark::State& state) {
  World w;
  const int count = static_cast<int>(state.range(0));
  // Ten rigs to a row, 2 apart: rig 37 stands at x 14, z 6. Odd ones walk and even ones run
  // scared, 25 of each for 50 rigs.
  for (int i = 0; i < count; ++i) {
    engine::GameObject* c = w.Spawn("templates/parts/Townsfolk", {static_cast<float>(i % 10) * 2, 0, static_cast<float>(i / 10) * 2});
    c->GetComponent<engine::Animator>()->Play(i % 2 ? "Walk" : "RunningScared");
  }
  // One whole frame before timing, so first-frame work stays out of the samples.
  w.rt->Tick(1.0 / 60.0);
  auto* module = w.rt->GetModule<engine::AnimationModule>();
  std::vector<double> times;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    module->Animate(1.0 / 60.0);
    const auto t1 = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double>(t1 - t0).count());
    // UseManualTime takes its time from this call, so the bookkeeping outside t0 and t1 is not
    // counted.
    state.SetIterationTime(times.back());
  }
  Report(state, times);
}
BENCHMARK(AnimatedRigs)->Arg(50)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void FallingRagdolls(benchmark::State& state) {
  World w;
  w.Spawn("templates/level/Ground", {0, 0, 0});
  std::vector<engine::GameObject*> people;
  // Replaces the people with ten new ones on a grid of five by two. A frame runs after the old
  // ones are destroyed and another between spawning and going limp. The closing step brings the
  // joints in, so the counters read after the first drop include them.
  auto drop = [&] {
    for (engine::GameObject* p : people) engine::Destroy(p);
    people.clear();
    w.rt->Tick(1.0 / 60.0);
    for (int i = 0; i < 10; ++i) {
      engine::GameObject* c = w.Spawn("templates/level/Citizen", {static_cast<float>(i % 5) * 1.5f, 1.0f, static_cast<float>(i / 5) * 1.5f});
      people.push_back(c);
    }
    w.rt->Tick(1.0 / 60.0);
    for (engine::GameObject* p : people) p->GetComponent<Vantor::Palvo::CharacterRagdoll>()->FallAsRagdoll();
    w.physics->FixedStep(0.02);  // the joints join in this step
  };
  drop();
  state.counters["bodies"] = static_cast<double>(w.physics->BodyCount());
  state.counters["joints"] = static_cast<double>(w.physics->JointCount());
  std::vector<double> times;
  int steps = 0;
  for (auto _ : state) {
    // The first fall gets 99 timed steps, since the 100th iteration drops again before its own
    // step; later falls get 100.
    if (++steps % 100 == 0) {  // two seconds of falling, then again from the top
      state.PauseTiming();
      drop();
      state.ResumeTiming();
    }
    const auto t0 = std::chrono::steady_clock::now();
    w.physics->FixedStep(0.02);
    const auto t1 = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double>(t1 - t0).count());
    state.SetIterationTime(times.back());
  }
  Report(state, times);
}
BENCHMARK(FallingRagdolls)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
