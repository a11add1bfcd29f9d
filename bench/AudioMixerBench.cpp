// The audio callback's budget: one 512-frame buffer lasts 10.7 ms at 48 kHz, and the
// mixer holds its lock for the whole pass, so a pass should cost a small fraction of it.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/AudioMixer.h"

namespace {

void BM_MixVoices(benchmark::State& state) {
  engine::AudioMixer mixer;
  std::vector<float> tone(engine::AudioClip::kSampleRate * 2);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<float>(i % 97) / 200.0f;
  const auto clip = engine::AudioClip::FromSamples("tone", std::move(tone));
  for (int64_t v = 0; v < state.range(0); ++v) mixer.Play(clip, 0.3f, true);
  std::vector<float> out(512 * 2);
  for (auto _ : state) {
    mixer.Mix(out.data(), 512);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_MixVoices)->Arg(1)->Arg(8)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
