// One frame of 100 animators: each advances and samples a looping 1 s clip with six
// curves and two events. Goal: under 50 us per frame for all of them, with no
// allocation. Run with --benchmark_repetitions to read the median.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/anim/AnimatorPlayer.h"

#include "support/AllocationCounter.h"

namespace {

using engine::AnimatedPropertyKind;

// The keys run from time 0 to 1, the length of the clip, and begin and end on value 0, so the loop
// closes without a jump. Component and field stay empty except for the Field curve.
engine::PropertyCurve Curve(AnimatedPropertyKind kind, int channel, const char* component = "",
                            const char* field = "") {
  engine::PropertyCurve c;
  c.path = "Panel";
  c.property.kind = kind;
  c.property.channel = channel;
  c.property.component = component;
  c.property.field = field;
  c.curve = engine::AnimationCurve({{0, 0, 0, 2}, {0.4f, 1, 0, 0}, {1, 0, -1, 0}});
  return c;
}

// Builds one looping state over one clip. The players share the returned controller, so its curves
// and events exist once for the hundred.
std::shared_ptr<const engine::AnimatorController> MakeController() {
  std::vector<engine::PropertyCurve> curves = {
      Curve(AnimatedPropertyKind::Position, 0), Curve(AnimatedPropertyKind::Position, 1),
      Curve(AnimatedPropertyKind::Position, 2), Curve(AnimatedPropertyKind::Rotation, 1),
      Curve(AnimatedPropertyKind::Scale, 0),
      Curve(AnimatedPropertyKind::Field, -1, "CanvasGroup", "alpha")};
  std::vector<engine::AnimationEvent> events = {{0.25f, "Beat", nullptr}, {0.75f, "Offbeat", nullptr}};
  engine::AnimatorState state;
  state.name = "Pulse";
  state.clip = std::make_shared<const engine::AnimationClip>("Pulse", 1.0f, true, std::move(curves),
                                                             std::move(events));
  state.loop = true;
  std::string error;
  auto controller = engine::AnimatorController::Create({state}, &error);
  // Stop the program rather than time animators with nothing to play.
  if (!controller) std::abort();
  return std::make_shared<const engine::AnimatorController>(std::move(*controller));
}

class CountingSink final : public engine::AnimationEventSink {
 public:
  void OnAnimationEvent(const engine::AnimationEvent& event) override { ++count; }
  size_t count = 0;
};

void BM_HundredAnimatorsOneFrame(benchmark::State& bench) {
  const auto controller = MakeController();
  std::vector<engine::AnimatorPlayer> players;
  players.reserve(100);
  for (int i = 0; i < 100; ++i) {
    players.emplace_back(controller);
    // Start points run from 0.00 to 0.99 of the 1 s clip. At 60 frames a second, 100 players with
    // 2 events each give about 200 / 60 = 3.33 events a frame, the figure to expect in
    // events_per_frame.
    players.back().Play(0, static_cast<float>(i) / 100.0f);  // spread the events over frames
  }
  CountingSink sink;
  float sum = 0;
  const size_t allocationsBefore = g_allocations.load();
  // The setup above has certainly allocated, so a count of zero means the counting is not hooked
  // in, and the check at the end would pass for nothing.
  if (kCounting && allocationsBefore == 0) bench.SkipWithError("the allocation counter is not in use");
  for (auto _ : bench) {
    for (auto& player : players) {
      player.Advance(1.0f / 60.0f, sink);
      // Summing the values, together with DoNotOptimize below, keeps the compiler from dropping
      // the sampling.
      player.Sample([&](size_t, const engine::PropertyCurve&, float value) { sum += value; });
    }
    benchmark::DoNotOptimize(sum);
  }
  // Read before the counters are set, since adding entries to that map allocates.
  const size_t allocations = g_allocations.load() - allocationsBefore;
  bench.counters["events_per_frame"] =
      static_cast<double>(sink.count) / static_cast<double>(bench.iterations());
  if (!kCounting) return;
  bench.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(bench.iterations());
  if (allocations != 0) bench.SkipWithError("a frame allocated");
}
BENCHMARK(BM_HundredAnimatorsOneFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
