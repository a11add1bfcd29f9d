// One fixed step through the physics module for a level built from components: a
// floor with a border of walls, 50 bodies (crates, balls and capsule characters, some
// with their collider on a child) and 20 trigger zones with a behaviour listening.
// Some bodies walk the ring of zones with MovePosition, as the player does; the rest
// lie still and fall asleep. It is the scene of physics_bench.cpp, so the difference
// between the two is what the components cost: finding what game code moved, writing
// poses back and delivering trigger calls.
//
// Goal: the median step of a level (walking:5) under 100 µs.
#include <cmath>
#include <numbers>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/setup/EngineRuntime.h"
#include "engine/setup/EngineTypes.h"

namespace {

using namespace engine;

constexpr float kDt = 0.02f;
constexpr int kBodies = 50;
constexpr int kTriggers = 20;

class Counter : public Behaviour {
 public:
  void OnTriggerEnter(Collider*) override { ++calls; }
  void OnTriggerExit(Collider*) override { ++calls; }
  size_t calls = 0;
};

struct Walker {
  Rigidbody* body;
  float radius;
  float phase;
};

struct Level {
  EngineRuntime rt;
  PhysicsModule* module;
  std::vector<Walker> walkers;
  std::vector<Counter*> counters;
  float time = 0.0f;

  explicit Level(int moving) {
    RegisterEngineTypes();
    module = &InstallPhysics(rt);
    auto box = [&](const char* name, glm::vec3 at, glm::vec3 size, bool trigger = false) {
      GameObject* go = rt.CreateGameObject(name);
      go->transform().SetPosition(at);
      auto* c = go->AddComponent<BoxCollider>();
      c->SetSize(size);
      c->SetIsTrigger(trigger);
      return go;
    };
    box("Floor", {0, -0.5f, 0}, {60, 1, 60});
    box("Wall", {30, 1, 0}, {1, 2, 60});
    box("Wall", {-30, 1, 0}, {1, 2, 60});
    box("Wall", {0, 1, 30}, {60, 2, 1});
    box("Wall", {0, 1, -30}, {60, 2, 1});
    for (int i = 0; i < kTriggers; ++i) {
      float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kTriggers;
      GameObject* zone = box("Zone", {12.0f * std::cos(a), 0.5f, 12.0f * std::sin(a)}, {2, 1, 2}, true);
      counters.push_back(zone->AddComponent<Counter>());
    }
    for (int i = 0; i < kBodies; ++i) {
      bool walks = i < moving;
      float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kBodies;
      glm::vec3 at = walks ? glm::vec3(12.0f * std::cos(a), 1.0f, 12.0f * std::sin(a))
                           : glm::vec3(-8.0f + 2.0f * static_cast<float>(i % 9), 0.6f,
                                       -8.0f + 2.5f * static_cast<float>(i / 9));
      GameObject* go = rt.CreateGameObject("Body");
      go->transform().SetPosition(at);
      auto* rb = go->AddComponent<Rigidbody>();
      switch (i % 3) {
        case 0: go->AddComponent<BoxCollider>(); break;
        case 1: {
          // A model child carries the shape, as characters and props do.
          GameObject* model = rt.CreateGameObject("Model");
          model->transform().SetParent(&go->transform(), false);
          model->AddComponent<SphereCollider>();
          break;
        }
        default: {
          auto* capsule = go->AddComponent<CapsuleCollider>();
          capsule->SetRadius(0.4f);
          capsule->SetHeight(1.8f);
          rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
        }
      }
      if (walks) walkers.push_back({rb, 12.0f, a});
    }
    for (int i = 0; i < 150; ++i) Step();  // let the still ones settle and sleep
  }

  // What the walkers' physics steps do, then the module's fixed step.
  void Step() {
    time += kDt;
    for (const Walker& w : walkers) {
      float a = w.phase + 3.0f / w.radius * time;
      glm::vec3 p = w.body->position();
      w.body->MovePosition({w.radius * std::cos(a), p.y, w.radius * std::sin(a)});
    }
    module->FixedStep(kDt);
  }
};

void BM_ModuleFixedStep(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  size_t before = 0;
  for (Counter* c : level.counters) before += c->calls;
  for (auto _ : state) level.Step();
  size_t after = 0;
  for (Counter* c : level.counters) after += c->calls;
  state.counters["trigger_calls_per_step"] =
      benchmark::Counter(static_cast<double>(after - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ModuleFixedStep)
    ->ArgName("walking")
    ->Arg(5)
    ->Arg(25)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
