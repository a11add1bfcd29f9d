// What a level start costs the frame. The light kit's record is written by a
// background worker, so the main thread pays only for queueing it; the reference is
// the same record committed on the calling thread (one transaction, WAL,
// synchronous=NORMAL), which is what the frame would pay without the worker.
// The goal: queueing costs under a tenth of the synchronous commit.
//
// Files go to $PALVO_BENCH_DIR, else ./analytics_bench_data (a real disk).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

#include "GameTypes.h"
#include "engine/object/Runtime.h"
#include "engine/setup/EngineRuntime.h"
#include "engine/setup/EngineTypes.h"
#include "services/Quilla.h"

namespace {
namespace fs = std::filesystem;

fs::path BenchDir(const char* leaf) {
  const char* env = std::getenv("PALVO_BENCH_DIR");
  fs::path dir = (env && *env ? fs::path(env) : fs::current_path() / "analytics_bench_data") / leaf;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void BM_LightKitLevelStart(benchmark::State& state) {
  engine::RegisterEngineTypes();
  palvo::RegisterGameTypes();
  engine::RuntimeOptions options;
  options.dataDir = BenchDir("queued");
  engine::EngineRuntime rt(options);
  using Vantor::AppSDK::Services::Quilla;
  Quilla::OnGameStarted("Level 0");  // the kit starts itself on its first call
  Quilla::Flush();
  for (auto _ : state) Quilla::OnGameStarted("Level 12");
  Quilla::Flush();  // after the timed loop: the worker's share is not the frame's
  state.SetItemsProcessed(state.iterations());
}

void BM_SynchronousCommitOfTheSameRecord(benchmark::State& state) {
  const fs::path file = BenchDir("sync") / "analytics.db";
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               "CREATE TABLE level_events (id INTEGER PRIMARY KEY, session INTEGER, event TEXT, level TEXT,"
               " complete INTEGER, score REAL, properties TEXT, at REAL, play_time REAL);",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO level_events (session, event, level, at, play_time) VALUES (1, 'start', ?1, ?2, ?3)",
                     -1, &insert, nullptr);
  double t = 0;
  for (auto _ : state) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_bind_text(insert, 1, "Level 12", -1, SQLITE_STATIC);
    sqlite3_bind_double(insert, 2, 1.7e9 + t);
    sqlite3_bind_double(insert, 3, t += 1);
    sqlite3_step(insert);
    sqlite3_reset(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_LightKitLevelStart)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SynchronousCommitOfTheSameRecord)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
