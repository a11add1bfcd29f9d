/*
 * Checks the level records that the analytics code leaves in an SQLite file, by opening that file
 * with plain SQLite calls instead of asking the writer. A test records events inside a runtime,
 * then either ends the runtime or calls Flush, since one of the two must happen before the rows
 * can be counted on. The later tests put something unusable in the file's place and check that
 * play continues, that the old content is kept, and that losses are logged.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <optional>

#include "src/services/ServicesTestSupport.h"
#include "services/Quilla.h"
#include "services/VantorAnalytics.h"

namespace {

using namespace Vantor::AppSDK::Services;
using engine::LogLevel;
namespace fs = std::filesystem;

// One row of level_events. The optionals stand for columns that can be NULL, so a start without a
// result differs from a finish with the value 0.
struct Row {
  int64_t session;
  std::string event, level;
  std::optional<int> complete;
  std::optional<double> score;
  std::optional<std::string> properties;
  double at, playTime;
};

// Read straight from the file, as the publisher's tools would.
std::vector<Row> ReadRows(const fs::path& file) {
  std::vector<Row> rows;
  sqlite3* db = nullptr;
  // Read-only mode does not create a file, so a missing database fails here instead of turning up
  // as an empty one.
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << file;
  sqlite3_stmt* st = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db,
                               "SELECT session, event, level, complete, score, properties, at, play_time "
                               "FROM level_events ORDER BY id",
                               -1, &st, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(db);
  // If the statement could not be prepared, `st` is null and the result is an empty list on top of
  // the failed expectation.
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    Row r;
    r.session = sqlite3_column_int64(st, 0);
    // SQLite owns the returned text and may release it at the next step, so it is copied into the
    // row here.
    r.event = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    r.level = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
    // SQLite converts NULL to 0 when asked for a number. Without the type check a start would read
    // as complete = 0, the same as a lost level.
    if (sqlite3_column_type(st, 3) != SQLITE_NULL) r.complete = sqlite3_column_int(st, 3);
    if (sqlite3_column_type(st, 4) != SQLITE_NULL) r.score = sqlite3_column_double(st, 4);
    if (sqlite3_column_type(st, 5) != SQLITE_NULL)
      r.properties = reinterpret_cast<const char*>(sqlite3_column_text(st, 5));
    r.at = sqlite3_column_double(st, 6);
    r.playTime = sqlite3_column_double(st, 7);
    rows.push_back(r);
  }
  // The statement goes before the connection, because sqlite3_close refuses to close while a
  // statement is open. Both calls accept null.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

// Returns -1 if the table cannot be read, which keeps that case apart from a table with no
// sessions.
int64_t Sessions(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  int64_t n = -1;
  if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sessions", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    n = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return n;
}

TEST(LightKitRecordTest, StartsAndEndsAreInTheFileAfterTheRunEnds) {
  palvo_test::TempDir dir("kit");
  const fs::path file = dir.path() / "analytics.db";
  {
    palvo_test::TestRuntime t(palvo_test::OnData(dir.path()));
    EXPECT_EQ(Quilla::DatabasePath(), file);
    LevelInfo info;
    VantorAnalytics::StartLevel(3, info);
    t.Seconds(2);
    // The second number is the score: the 40 here is read back from the finish row as 40.0.
    VantorAnalytics::EndLevel(3, 40, 2, 100, LevelResult::win, info, "");
    VantorAnalytics::StartLevel(4, info);
    VantorAnalytics::EndLevel(4, 7, 1, 50, LevelResult::lose, info, "");
    VantorAnalytics::StartLevel(4, info);
    VantorAnalytics::EndLevel(4, 0, 1, 10, LevelResult::leave, info, "");
    VantorAnalytics::StartLevel(5, info);  // a start without an end (a skipped level)
  }
  // There was no Flush, so these rows show that ending the runtime writes what was still pending.
  // Four starts and three finishes make seven.
  auto rows = ReadRows(file);
  ASSERT_EQ(rows.size(), 7u);
  const char* events[] = {"start", "finish", "start", "finish", "start", "finish", "start"};
  const char* levels[] = {"Level 3", "Level 3", "Level 4", "Level 4", "Level 4", "Level 4", "Level 5"};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].event, events[i]) << i;
    EXPECT_EQ(rows[i].level, levels[i]) << i;
    EXPECT_EQ(rows[i].session, rows[0].session);
    EXPECT_GT(rows[i].at, 1.6e9) << "wall clock seconds";
    EXPECT_EQ(rows[i].complete.has_value(), rows[i].event == "finish") << i;
    EXPECT_FALSE(rows[i].properties) << "the game sends no extra properties";
  }
  EXPECT_EQ(rows[1].complete, 1);
  EXPECT_EQ(rows[1].score, 40.0);
  // Play time follows the runtime's clock, so the two seconds played between start and finish of
  // level 3 are the difference.
  EXPECT_NEAR(rows[1].playTime - rows[0].playTime, 2.0, 0.05);
  EXPECT_EQ(rows[3].complete, 0) << "lose";
  EXPECT_EQ(rows[3].score, 7.0);
  EXPECT_EQ(rows[5].complete, 0) << "leave";
}

TEST(LightKitRecordTest, EachRunIsItsOwnSessionAndFlushMakesRecordsReadableAtOnce) {
  palvo_test::TempDir dir("kit_sessions");
  const fs::path file = dir.path() / "analytics.db";
  {
    palvo_test::TestRuntime t(palvo_test::OnData(dir.path()));
    Quilla::OnGameStarted("Level 1");
  }
  // The first run has ended without a Flush; this second one stays open while the file is read, so
  // its record is visible thanks to Flush alone.
  palvo_test::TestRuntime t(palvo_test::OnData(dir.path()));
  Vantor::AppSDK::Core::ObjectMap props{{"mode", std::string("daily")}, {"stars", 3}};
  Quilla::OnGameFinished(true, 12.5f, "Level 1", &props);
  Quilla::Flush();
  auto rows = ReadRows(file);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[0].session, rows[1].session);
  EXPECT_EQ(Sessions(file), 2);
  EXPECT_EQ(rows[1].score, 12.5);
  EXPECT_EQ(rows[1].properties, std::optional<std::string>(R"({"mode":"daily","stars":3})"));
}

// Files this build cannot use: bytes that are not a database, a newer layout, and a
// database of another program.
TEST(LightKitRecordTest, UnreadableFileIsMovedAsideAndAFreshOneKeepsTheRecords) {
  auto garbage = [](const fs::path& file) { std::ofstream(file) << "these bytes are not a database"; };
  // Has the expected table name but a version number of 99, so the version has to be checked, not
  // just the table.
  auto newer = [](const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE level_events (x); PRAGMA user_version=99;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  };
  auto foreign = [](const fs::path& file) {  // another program's file: tables, no version
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('mine');", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  };
  // The lambdas have different types; std::function gives them a common one so that they fit in
  // one list.
  for (auto make : {std::function<void(const fs::path&)>(garbage), std::function<void(const fs::path&)>(newer),
                    std::function<void(const fs::path&)>(foreign)}) {
    palvo_test::TempDir dir("kit_corrupt");
    const fs::path file = dir.path() / "analytics.db";
    make(file);
    // Measured before the runtime sees the file, as the reference for the copy that is moved
    // aside.
    const auto originalSize = fs::file_size(file);
    {
      palvo_test::TestRuntime t(palvo_test::OnData(dir.path()));
      Quilla::OnGameStarted("Level 2");
      Quilla::Flush();
      EXPECT_TRUE(t.Logged(LogLevel::Error, "could not be read"));
      EXPECT_TRUE(t.Logged(LogLevel::Error, "a fresh file starts"));
    }
    EXPECT_EQ(ReadRows(file).size(), 1u);
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir.path()))
      if (e.path().filename().string().rfind("analytics.db.corrupt-", 0) == 0) {
        ++aside;
        EXPECT_EQ(fs::file_size(e.path()), originalSize) << "kept as it was";
      }
    // Exactly one, so neither the start nor the Flush moved a file aside a second time.
    EXPECT_EQ(aside, 1);
  }
}

TEST(LightKitRecordTest, UnusableFileCostsOnlyTheRecordsAndALoggedError) {
  palvo_test::TempDir dir("kit_unusable");
  fs::create_directories(dir.path() / "analytics.db");  // a directory where the file should be
  // The count of lost records is logged while the runtime shuts down, when its own log can no
  // longer be read afterwards.
  auto kept = std::make_shared<engine::MemoryLogSink>();  // outlives the run, for its last words
  {
    palvo_test::TestRuntime t(palvo_test::OnData(dir.path()));
    t.rt.GetLog().AddSink(kept);
    Quilla::OnGameStarted("Level 1");
    Quilla::OnGameFinished(false, 0, "Level 1", nullptr);
    Quilla::Flush();
    EXPECT_TRUE(t.Logged(LogLevel::Error, "cannot use"));
    t.Frames(2);  // play goes on
  }
  // The start and the finish make two. The failed Flush did not drop them from the count.
  EXPECT_TRUE(kept->Contains(LogLevel::Error, "2 level record(s) could not be written"));
  EXPECT_TRUE(fs::is_directory(dir.path() / "analytics.db"));
}

}  // namespace
