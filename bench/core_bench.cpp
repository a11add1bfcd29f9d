// Engine core costs: cloning and destroying a large template, a frame of many
// components with empty updates, and a walk over the live roots.
#include <benchmark/benchmark.h>

#include "engine/object/Behaviour.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"
#include "engine/setup/EngineRuntime.h"
#include "engine/setup/EngineTypes.h"
#include "support/AllocationCounter.h"

namespace {

using namespace engine;

class Ticker : public Behaviour {
 public:
  static void Describe(TypeBuilder<Ticker>& t) {
    t.Base<Behaviour>();
    t.Field("speed", &Ticker::speed);
    t.Field("target", &Ticker::target);
  }
  void Update() override {}
  float speed = 1;
  Ref<Transform> target;
};

// 300 objects: 30 groups of a parent and 9 children, each with a component
// that points at its parent.
GameObject* BuildTemplate(Runtime& rt) {
  GameObject* root = rt.CreateGameObject("Level", &rt.TemplateScene());
  for (int g = 0; g < 30; ++g) {
    GameObject* group = rt.CreateGameObject("Group", &rt.TemplateScene());
    group->transform().SetParent(&root->transform(), false);
    for (int c = 0; c < 9; ++c) {
      GameObject* child = rt.CreateGameObject("Item", &rt.TemplateScene());
      child->transform().SetParent(&group->transform(), false);
      auto* t = child->AddComponent<Ticker>();
      t->target = &group->transform();
    }
  }
  return root;
}

void BM_InstantiateAndDestroy300(benchmark::State& state) {
  RegisterEngineTypes();
  EngineRuntime rt;
  GameObject* tpl = BuildTemplate(rt);
  for (auto _ : state) {
    GameObject* copy = rt.Instantiate(*tpl);
    rt.Destroy(copy);
    rt.Tick(1.0 / 60.0);  // the flush at the end of the frame deletes it
  }
  state.SetLabel("per instance, goal < 1 ms");
}
BENCHMARK(BM_InstantiateAndDestroy300)->Unit(benchmark::kMicrosecond);

void BM_FrameOf1000EmptyUpdates(benchmark::State& state) {
  RegisterEngineTypes();
  EngineRuntime rt;
  for (int i = 0; i < 1000; ++i) rt.CreateGameObject("t")->AddComponent<Ticker>();
  rt.Tick(1.0 / 60.0);
  for (auto _ : state) rt.Tick(1.0 / 60.0);
  state.SetLabel("per frame, goal < 20 us");
}
BENCHMARK(BM_FrameOf1000EmptyUpdates)->Unit(benchmark::kMicrosecond);

// The walk FindObjectsOfType and the render module make every frame: 200 roots in the
// active scene and 10 persistent ones.
void BM_WalkOf210LiveRoots(benchmark::State& state) {
  RegisterEngineTypes();
  EngineRuntime rt;
  for (int i = 0; i < 200; ++i) rt.CreateGameObject("root");
  for (int i = 0; i < 10; ++i) rt.DontDestroyOnLoad(*rt.CreateGameObject("kept"));
  const std::function<bool(GameObject&)> visit = [](GameObject& root) {
    benchmark::DoNotOptimize(&root);
    return true;
  };
  rt.ForEachLiveRoot(visit);  // the snapshot buffer grows once
  const size_t before = g_allocations.load();
  for (auto _ : state) rt.ForEachLiveRoot(visit);
  if (kCounting)
    state.counters["allocations/walk"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
  state.SetLabel("per walk, goal: no allocation");
}
BENCHMARK(BM_WalkOf210LiveRoots)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
