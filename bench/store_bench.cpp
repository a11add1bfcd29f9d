// How much a saved-progress write costs next to the cheapest durable write a program can
// make: one 4 KiB write() plus fsync() to a file in the same directory, measured in the
// same run on the same disk. The store commits every write but does not fsync
// (WAL, synchronous=NORMAL), so it should cost a small fraction of that; the goal is a
// ratio under 0.2.
//
// Files go to $PALVO_BENCH_DIR, else ./store_bench_data (a real disk: on a RAM-backed
// /tmp an fsync is free and the ratio says nothing).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/KeyValueStore.h"

namespace {
namespace fs = std::filesystem;

fs::path BenchDir() {
  const char* env = std::getenv("PALVO_BENCH_DIR");
  fs::path dir = env && *env ? fs::path(env) : fs::current_path() / "store_bench_data";
  fs::create_directories(dir);
  return dir;
}

void BM_StoreSetInt(benchmark::State& state) {
  const fs::path file = BenchDir() / "bench_prefs.db";
  fs::remove(file);
  fs::remove(fs::path(file.string() + "-wal"));
  fs::remove(fs::path(file.string() + "-shm"));
  auto store = engine::KeyValueStore::Open(file);
  int coins = 0;
  for (auto _ : state) store->SetInt("coins", ++coins);
  state.SetItemsProcessed(state.iterations());
  store.reset();
  fs::remove(file);
}

void BM_Write4KiBAndFsync(benchmark::State& state) {
  const fs::path file = BenchDir() / "bench_fsync.bin";
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    state.SkipWithError("cannot create the fsync file");
    return;
  }
  std::vector<char> page(4096, 'x');
  for (auto _ : state) {
    ++page[0];
    if (::pwrite(fd, page.data(), page.size(), 0) != static_cast<ssize_t>(page.size()) ||
        ::fsync(fd) != 0) {
      state.SkipWithError("write or fsync failed");
      break;
    }
  }
  ::close(fd);
  fs::remove(file);
}

BENCHMARK(BM_StoreSetInt)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Write4KiBAndFsync)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Prints the usual table, and remembers each benchmark's median real time.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      // With repetitions only aggregates arrive; without, the single run stands for it.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      medians[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }
  std::map<std::string, double> medians;  // microseconds per iteration
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("store_bench: files in %s\n", BenchDir().c_str());
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto store = reporter.medians.find("BM_StoreSetInt");
  auto fsync = reporter.medians.find("BM_Write4KiBAndFsync");
  if (store == reporter.medians.end() || fsync == reporter.medians.end() || fsync->second <= 0) {
    std::printf("store_bench: both benchmarks must run for the ratio\n");
    return 0;
  }
  const double ratio = store->second / fsync->second;
  std::printf("store SetInt %.2f us, 4 KiB write+fsync %.2f us: ratio %.3f (goal < 0.2) %s\n",
              store->second, fsync->second, ratio, ratio < 0.2 ? "OK" : "OVER GOAL");
  return 0;
}
