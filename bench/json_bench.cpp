// Reading the shipped templates' JSON: nlohmann's parser against the asset database's
// reader (direct builder, nlohmann for the rest). Both make the same DOM, which dies in
// the loop as it does after loading, so the two rows compare whole reads.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/JsonText.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::vector<std::string>& Templates() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(PALVO_ASSETS_DIR) / "templates")) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      out.push_back(ss.str());
    }
    return out;
  }();
  return texts;
}

template <class Parse>
void ParseAll(benchmark::State& state, Parse parse) {
  const auto& texts = Templates();
  int64_t bytes = 0;
  for (const auto& t : texts) bytes += static_cast<int64_t>(t.size());
  for (auto _ : state) {
    for (const auto& t : texts) {
      json dom = parse(t);
      benchmark::DoNotOptimize(dom);
    }
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.SetLabel(std::to_string(texts.size()) + " files, " + std::to_string(bytes / 1024) + " KiB");
}

void BM_ReadTemplatesNlohmann(benchmark::State& state) {
  ParseAll(state, [](const std::string& t) { return json::parse(t, nullptr, true, /*ignore_comments=*/true); });
}
BENCHMARK(BM_ReadTemplatesNlohmann)->Unit(benchmark::kMillisecond);

void BM_ReadTemplatesAssetReader(benchmark::State& state) {
  ParseAll(state, [](const std::string& t) { return engine::ParseJsonText(t); });
}
BENCHMARK(BM_ReadTemplatesAssetReader)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
