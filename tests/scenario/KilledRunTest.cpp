// The autoplay run killed without warning at random moments and started again on the
// same data directory, over and over: the saved level never goes back, the banked
// coins never go down, and the store opens every time.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Saved {
  int level = 1;  // "clevel", 1 when absent
  int coins = 0;  // "coins", 0 when absent
};

// Reads the two keys as a new launch would find them; nullopt (with the reason) when
// the file does not open or does not read as the store.
std::optional<Saved> ReadStore(const fs::path& file, std::string& why) {
  Saved s;
  if (!fs::exists(file)) return s;  // killed before the first write: a fresh install
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    why = std::string("open: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return std::nullopt;
  }
  sqlite3_busy_timeout(db, 2000);
  bool ok = true;
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &q, nullptr) != SQLITE_OK || sqlite3_step(q) != SQLITE_ROW ||
      std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))) != "ok") {
    why = std::string("quick_check: ") + sqlite3_errmsg(db);
    ok = false;
  }
  sqlite3_finalize(q);
  q = nullptr;
  // A run killed between making the file and writing its format leaves an empty
  // database, which the store takes as a fresh install; anything else must be a store.
  int version = -1;
  if (ok && sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
    version = sqlite3_column_int(q, 0);
  sqlite3_finalize(q);
  q = nullptr;
  if (ok && version == 0) {
    int tables = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema", -1, &q, nullptr) == SQLITE_OK &&
        sqlite3_step(q) == SQLITE_ROW)
      tables = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
    sqlite3_close(db);
    if (tables == 0) return s;
    why = "a database without the store's format version";
    return std::nullopt;
  }
  if (ok && version != 1) {
    why = "format version " + std::to_string(version);
    ok = false;
  }
  if (ok && sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE key IN ('clevel', 'coins')", -1, &q,
                               nullptr) != SQLITE_OK) {
    why = std::string("select: ") + sqlite3_errmsg(db);
    ok = false;
  }
  while (ok && sqlite3_step(q) == SQLITE_ROW) {
    const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    (key == "clevel" ? s.level : s.coins) = sqlite3_column_int(q, 1);
  }
  sqlite3_finalize(q);
  sqlite3_close(db);
  if (!ok) return std::nullopt;
  return s;
}

pid_t Launch(const fs::path& dataDir) {
  std::vector<std::string> args = {PALVO_BINARY, "--headless", "--autoplay", "1000", "--data-dir", dataDir.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

TEST(KilledRunTest, ProgressSurvivesKillsAtRandomMoments) {
  const fs::path data = fs::temp_directory_path() / ("palvo_killed_" + std::to_string(::getpid()));
  fs::remove_all(data);
  const fs::path store = data / "prefs.db";
  std::mt19937 random(20240611u);
  std::uniform_int_distribution<int> aliveMs(150, 1200);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  constexpr int kKills = 15;
  Saved last;
  int kills = 0;
  int longRunMs = 2000;
  bool needProgress = false;
  for (; kills < kKills && std::chrono::steady_clock::now() < deadline; ++kills) {
    const pid_t pid = Launch(data);
    ASSERT_GT(pid, 0) << "could not start " << PALVO_BINARY;
    // Every fifth run lives longer, and longer again while it makes no progress, so a
    // slow machine (sanitizer build, two busy cores) still gets past start-up between
    // kills instead of dying there every time. (The running game holds the store, so its
    // progress can only be read after the kill.)
    const bool longRun = kills % 5 == 4 || needProgress;
    std::this_thread::sleep_for(std::chrono::milliseconds(longRun ? longRunMs : aliveMs(random)));
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the run ended by itself before kill " << kills + 1 << " (status " << status
                                     << ")";

    std::string why;
    const std::optional<Saved> now = ReadStore(store, why);
    ASSERT_TRUE(now.has_value()) << "after kill " << kills + 1 << " the store does not open: " << why;
    EXPECT_GE(now->level, last.level) << "the level went back after kill " << kills + 1;
    EXPECT_GE(now->coins, last.coins) << "banked coins went down after kill " << kills + 1;
    if (longRun) {
      needProgress = now->level <= last.level;
      if (needProgress) longRunMs = std::min(longRunMs * 2, 16000);
    }
    last = *now;
  }
  std::printf("after %d kills: clevel=%d coins=%d\n", kills, last.level, last.coins);
  EXPECT_EQ(kills, kKills) << "only " << kills << " kills fitted in 120 s";
  EXPECT_GT(last.level, 1) << "the runs made no progress between kills, so nothing was tested";
  fs::remove_all(data);
}

}  // namespace
