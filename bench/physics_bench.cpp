// One fixed step of a level-sized physics world: a floor with a border of walls,
// 50 dynamic bodies (crates, balls and capsule characters) and 20 trigger zones.
// Some bodies walk the ring of zones with MovePosition, as the player does; the rest
// lie still and fall asleep.
//
// Goal: the median step of a level (walking:5) under 100 µs.
#include <cmath>
#include <numbers>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine::physics;

constexpr float kDt = 0.02f;
constexpr int kBodies = 50;
constexpr int kTriggers = 20;

struct Walker {
  BodyId body;
  glm::vec3 center;
  float radius;
  float phase;
};

struct Level {
  PhysicsWorld world;
  std::vector<Walker> walkers;
  float time = 0.0f;

  explicit Level(int moving) {
    auto box = [&](glm::vec3 at, glm::vec3 size, bool trigger = false) {
      ColliderDesc d;
      d.shape = BoxShape{{0, 0, 0}, size};
      d.pose.position = at;
      d.isTrigger = trigger;
      return world.CreateCollider(d);
    };
    box({0, -0.5f, 0}, {60, 1, 60});
    box({30, 1, 0}, {1, 2, 60});
    box({-30, 1, 0}, {1, 2, 60});
    box({0, 1, 30}, {60, 2, 1});
    box({0, 1, -30}, {60, 2, 1});
    for (int i = 0; i < kTriggers; ++i) {
      float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kTriggers;
      box({12.0f * std::cos(a), 0.5f, 12.0f * std::sin(a)}, {2, 1, 2}, true);
    }
    for (int i = 0; i < kBodies; ++i) {
      // Walkers start on the ring of triggers; the others lie in rows inside it.
      bool walks = i < moving;
      float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kBodies;
      glm::vec3 at = walks ? glm::vec3(12.0f * std::cos(a), 1.0f, 12.0f * std::sin(a))
                           : glm::vec3(-8.0f + 2.0f * static_cast<float>(i % 9), 0.6f,
                                       -8.0f + 2.5f * static_cast<float>(i / 9));
      ColliderDesc d;
      d.pose.position = at;
      BodyDesc b;
      switch (i % 3) {
        case 0: d.shape = BoxShape{}; break;
        case 1: d.shape = SphereShape{}; break;
        default:
          d.shape = CapsuleShape{{0, 0, 0}, 0.4f, 1.8f, 1};
          b.constraints = Constraints::FreezeRotation;
      }
      b.pose = d.pose;
      BodyId body = world.CreateBody(b);
      world.AttachCollider(world.CreateCollider(d), body);
      if (walks) walkers.push_back({body, glm::vec3(0, 0, 0), 12.0f, a});
    }
    for (int i = 0; i < 150; ++i) world.Step(kDt);  // let the still ones settle and sleep
  }

  void Step() {
    time += kDt;
    for (const Walker& w : walkers) {
      // Three metres per second along the ring of triggers.
      float a = w.phase + 3.0f / w.radius * time;
      glm::vec3 p = world.GetBodyPose(w.body).position;
      world.MovePosition(w.body, {w.center.x + w.radius * std::cos(a), p.y, w.center.z + w.radius * std::sin(a)});
    }
    world.Step(kDt);
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  size_t events = 0;
  for (auto _ : state) {
    level.Step();
    events += level.world.TriggerEvents().size();
  }
  state.counters["trigger_events_per_step"] =
      benchmark::Counter(static_cast<double>(events) / static_cast<double>(state.iterations()));
}
// A level: the player and a few bodies it pushes move, the rest lie still. Then two
// heavier mixes: half the bodies walking, and every body walking.
BENCHMARK(BM_PhysicsStep)
    ->ArgName("walking")
    ->Arg(5)
    ->Arg(25)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_Raycast(benchmark::State& state) {
  Level level(25);
  for (auto _ : state) {
    auto hit = level.world.Raycast({0, 10, 0}, {0.3f, -1, 0.2f}, 100.0f);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
