// Virtual cameras: one frame of a brain choosing among three followed cameras,
// one of them with a two-octave noise stage and an impulse listener, with the
// live camera changing every half second so blends are part of the mix.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/object/Behaviour.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"
#include "engine/setup/EngineRuntime.h"
#include "engine/setup/EngineTypes.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/CameraNoise.h"
#include "engine/vcam/ImpulseListener.h"
#include "engine/vcam/ImpulseSource.h"
#include "engine/vcam/NoiseProfile.h"
#include "engine/vcam/VirtualCamera.h"

namespace {

using namespace engine;

// Walks in a circle and, every 30 frames, hands the view to the next camera.
class Walker : public Behaviour {
 public:
  void Update() override {
    const float t = Time::time();
    transform().SetPosition({3.f * std::cos(t), 0.f, 3.f * std::sin(t)});
    if (++frames_ % 30 == 0 && cameras[0]) {
      current_ = (current_ + 1) % 3;
      for (int i = 0; i < 3; ++i) cameras[i]->priority = i == current_ ? 20 : 10;
      if (source) source->GenerateImpulse(0.2f);
    }
  }
  VirtualCamera* cameras[3] = {};
  ImpulseSource* source = nullptr;

 private:
  int frames_ = 0;
  int current_ = 0;
};

struct Scene {
  explicit Scene(Runtime& rt, bool withCameras) {
    Walker* walker = rt.CreateGameObject("Player")->AddComponent<Walker>();
    if (!withCameras) return;
    profile.SetTypeInfo(&TypeOf<NoiseProfile>());
    profile.position = {{{0.1f, 0.1f, 0.05f}, {1.f, 1.2f, 0.8f}}, {{0.02f, 0.02f, 0.01f}, {6.f, 7.f, 5.f}}};
    profile.rotation = {{{1.f, 1.f, 0.5f}, {0.5f, 0.6f, 0.4f}}, {{0.2f, 0.2f, 0.1f}, {4.f, 3.f, 5.f}}};
    const glm::vec3 offsets[3] = {{0, 6, -8}, {4, 3, -4}, {-4, 10, 0}};
    for (int i = 0; i < 3; ++i) {
      GameObject* go = rt.CreateGameObject("VCam");
      auto* cam = go->AddComponent<VirtualCamera>();
      cam->followOffset = offsets[i];
      cam->SetFollow(&walker->transform());
      cam->SetLookAt(&walker->transform());
      cam->damping = i == 1 ? 0.5f : 0.f;
      walker->cameras[i] = cam;
      if (i == 0) {
        auto* noise = go->AddComponent<CameraNoise>();
        noise->profile = &profile;
        noise->amplitudeGain = 5.f;
        noise->frequencyGain = 10.f;
        go->AddComponent<ImpulseListener>();
      }
    }
    walker->source = rt.CreateGameObject("Shaker")->AddComponent<ImpulseSource>();
    rt.CreateGameObject("Main Camera")->AddComponent<CameraBrain>();
  }
  NoiseProfile profile;
};

void RunFrames(benchmark::State& state, bool withCameras) {
  RegisterEngineTypes();
  EngineRuntime rt;
  Scene scene(rt, withCameras);
  for (int i = 0; i < 120; ++i) rt.Tick(1.0 / 60.0);
  for (auto _ : state) rt.Tick(1.0 / 60.0);
}

void BM_FrameWithBrainAndThreeCameras(benchmark::State& state) {
  RunFrames(state, true);
  state.SetLabel("per frame, goal well under 20 us");
}
BENCHMARK(BM_FrameWithBrainAndThreeCameras)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same frame without the cameras: what the runtime itself costs.
void BM_FrameWithoutCameras(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_FrameWithoutCameras)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
