/*
 * Moves level records from the caller to SQLite in two stages. Add puts a record in queued_ under
 * queueMutex_ and posts a write job unless one is already waiting; the job moves the queue into
 * backlog_, opens the file if needed and writes the backlog as one transaction. The backlog is
 * cleared only after a commit, so a failed batch is tried again by the next job. The connection,
 * the prepared insert and the backlog are touched only by jobs on the worker and therefore need no
 * lock.
 */
#include "services/AnalyticsDatabase.h"

#include <sqlite3.h>

#include <ctime>
#include <system_error>

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/platform/SqliteFile.h"

namespace Vantor::AppSDK::Services {

namespace fs = std::filesystem;

namespace {

// The worker may wait this long for another connection's lock; it holds up no frame.
constexpr int kBusyTimeoutMs = 1000;

// The CHECK list must match the event names bound in WriteBatch. OpenFile runs this only at
// version 0, so a changed layout needs an upgrade step for existing files besides a higher
// kSchemaVersion.
constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS sessions ("
    " id INTEGER PRIMARY KEY,"
    " started_at REAL NOT NULL);"
    "CREATE TABLE IF NOT EXISTS level_events ("
    " id INTEGER PRIMARY KEY,"
    " session INTEGER NOT NULL REFERENCES sessions(id),"
    " event TEXT NOT NULL CHECK (event IN ('start', 'finish')),"
    " level TEXT NOT NULL,"
    " complete INTEGER,"
    " score REAL,"
    " properties TEXT,"
    " at REAL NOT NULL,"
    " play_time REAL NOT NULL);";

// The numbers ?1 to ?8 are the bind indexes used in WriteBatch; change both together.
constexpr const char* kInsertEvent =
    "INSERT INTO level_events (session, event, level, complete, score, properties, at, play_time)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";

}  // namespace

AnalyticsDatabase::AnalyticsDatabase(fs::path file, double sessionStartWallTime, engine::Log& log)
    : path_(std::move(file)), sessionStart_(sessionStartWallTime), log_(log), worker_("analytics", log) {}

// The last write and Close run as a job because the connection belongs to the worker; Drain then
// holds the destructor until that job is done with the members.
AnalyticsDatabase::~AnalyticsDatabase() {
  worker_.Post([this] {
    WriteQueued();
    if (!backlog_.empty())
      Report(fmt::format("analytics: {} level record(s) could not be written to '{}' and are lost with this run",
                         backlog_.size(), path_.string()));
    Close();
  });
  worker_.Drain();
}

void AnalyticsDatabase::Add(LevelEvent event) {
  bool post = false;
  {
    std::lock_guard lock(queueMutex_);
    queued_.push_back(std::move(event));
    // The flag changes under the same lock as the queue. A record either gets in before the
    // waiting job takes the queue, or finds the flag cleared and posts a new job, so none is left
    // behind.
    post = !writePosted_;
    writePosted_ = true;
  }
  // One write job takes everything queued by the time it runs: records batch up
  // by themselves while the disk is slow.
  if (post) worker_.Post([this] { WriteQueued(); });
}

void AnalyticsDatabase::Flush() { worker_.Drain(); }

void AnalyticsDatabase::Report(const std::string& message) { log_.Write(engine::LogLevel::Error, message); }

void AnalyticsDatabase::WriteQueued() {
  {
    std::lock_guard lock(queueMutex_);
    // New records go behind those kept from failed attempts, which preserves their order. The lock
    // ends before any disk work, so Add does not wait for SQLite.
    for (auto& e : queued_) backlog_.push_back(std::move(e));
    queued_.clear();
    writePosted_ = false;
  }
  if (backlog_.empty() || !EnsureOpen()) return;
  std::string why;
  if (WriteBatch(backlog_, why)) {
    backlog_.clear();
    // Makes the next failure reportable again: a series of failures logs once, until a write
    // succeeds.
    reportedUnusable_ = false;
    return;
  }
  if (!reportedUnusable_) {
    reportedUnusable_ = true;
    Report(fmt::format("analytics: cannot write to '{}' ({}); {} level record(s) are kept and tried again",
                       path_.string(), why, backlog_.size()));
  }
  // Reopened next time, so a file that went bad is found and moved aside then.
  Close();
}

// Moves a file aside at most once per call; if the fresh file fails too, the call reports and
// returns false, leaving the backlog for a later job.
bool AnalyticsDatabase::EnsureOpen() {
  if (db_) return true;
  bool unreadable = false;
  std::string why = OpenFile(unreadable);
  if (why.empty()) return true;
  // SQLite can hand back a connection even when opening fails, and a non-null db_ would pass for
  // an open file at the next call.
  Close();
  if (unreadable) {
    std::string moveError;
    if (auto aside = engine::sqlite_file::MoveAside(path_, moveError)) {
      Report(fmt::format("analytics: '{}' could not be read ({}); it was moved to '{}' and a fresh file starts",
                         path_.string(), why, aside->string()));
      why = OpenFile(unreadable);
      if (why.empty()) return true;
      Close();
    } else {
      why += "; moving it aside failed: " + moveError;
    }
  }
  if (!reportedUnusable_) {
    reportedUnusable_ = true;
    Report(fmt::format("analytics: cannot use '{}' ({}); level records are kept in memory and tried again",
                       path_.string(), why));
  }
  return false;
}

// Returns an empty string on success, otherwise the reason. `unreadable` tells the caller whether
// the file's content is at fault, so that it may be moved aside, or whether the trouble lies
// elsewhere, as with a directory that cannot be created. On failure the caller must call Close.
std::string AnalyticsDatabase::OpenFile(bool& unreadable) {
  unreadable = false;
  std::error_code ec;
  if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
  if (ec) return "cannot create its directory: " + ec.message();

  int rc = sqlite3_open_v2(path_.c_str(), &db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK) return engine::sqlite_file::Describe(db_, rc);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // Reading the header is where a file that is not a database shows itself.
  sqlite3_stmt* stmt = nullptr;
  int64_t version = 0;
  rc = sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      version = sqlite3_column_int64(stmt, 0);
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_OK) {
    unreadable = engine::sqlite_file::IsContentError(rc);
    return engine::sqlite_file::Describe(db_, rc);
  }
  if (version > kSchemaVersion) {
    unreadable = true;
    return fmt::format("its layout version {} is newer than this build's {}", version, kSchemaVersion);
  }
  // Our schema goes only into a file with no tables: another program's is moved aside.
  if (version == 0)
    if (std::string why = engine::sqlite_file::CheckUnversioned(db_, unreadable); !why.empty()) return why;

  char* err = nullptr;
  auto exec = [&](const char* sql) -> std::string {
    int r = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (r == SQLITE_OK) return {};
    // The message is copied before SQLite's buffer is freed.
    std::string msg = fmt::format("{} (code {})", err ? err : sqlite3_errstr(r), r);
    sqlite3_free(err);
    err = nullptr;
    unreadable = engine::sqlite_file::IsContentError(r);
    return msg;
  };
  if (auto why = exec("PRAGMA journal_mode=WAL"); !why.empty()) return why;
  if (auto why = exec("PRAGMA synchronous=NORMAL"); !why.empty()) return why;
  // Tables and version number are committed together, so an interrupted creation leaves version 0
  // and the next open starts over. IMMEDIATE takes the write lock at the start rather than at the
  // first write.
  if (version == 0) {
    std::string why = exec("BEGIN IMMEDIATE");
    if (why.empty()) why = exec(kCreateSchema);
    if (why.empty()) why = exec(fmt::format("PRAGMA user_version={}", kSchemaVersion).c_str());
    if (why.empty()) why = exec("COMMIT");
    if (!why.empty()) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return why;
    }
  }

  rc = sqlite3_prepare_v2(db_, kInsertEvent, -1, &insert_, nullptr);
  if (rc != SQLITE_OK) {
    // Our version number over tables that are not ours: not a file this build can use.
    unreadable = rc == SQLITE_ERROR || engine::sqlite_file::IsContentError(rc);
    return engine::sqlite_file::Describe(db_, rc);
  }

  sqlite3_stmt* session = nullptr;
  rc = sqlite3_prepare_v2(db_, "INSERT INTO sessions (started_at) VALUES (?1)", -1, &session, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_double(session, 1, sessionStart_);
    rc = sqlite3_step(session);
  }
  sqlite3_finalize(session);
  if (rc != SQLITE_DONE) {
    unreadable = rc == SQLITE_ERROR || engine::sqlite_file::IsContentError(rc);
    return engine::sqlite_file::Describe(db_, rc);
  }
  // The id column is an INTEGER PRIMARY KEY and thus the rowid itself, so this value can serve as
  // the session reference in level_events.
  session_ = sqlite3_last_insert_rowid(db_);
  return {};
}

// All or nothing: every failure after BEGIN rolls back, so the caller can pass the whole batch
// again without storing a record twice.
bool AnalyticsDatabase::WriteBatch(const std::vector<LevelEvent>& batch, std::string& why) {
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    why = engine::sqlite_file::Describe(db_, rc);
    return false;
  }
  for (const LevelEvent& e : batch) {
    const bool finish = e.kind == EventKind::Finish;
    sqlite3_bind_int64(insert_, 1, session_);
    sqlite3_bind_text(insert_, 2, finish ? "finish" : "start", -1, SQLITE_STATIC);
    sqlite3_bind_text(insert_, 3, e.level.data(), static_cast<int>(e.level.size()), SQLITE_TRANSIENT);
    if (finish) {
      sqlite3_bind_int(insert_, 4, e.complete ? 1 : 0);
      sqlite3_bind_double(insert_, 5, e.score);
    } else {
      sqlite3_bind_null(insert_, 4);
      sqlite3_bind_null(insert_, 5);
    }
    if (finish && !e.properties.empty())
      sqlite3_bind_text(insert_, 6, e.properties.data(), static_cast<int>(e.properties.size()), SQLITE_TRANSIENT);
    else sqlite3_bind_null(insert_, 6);
    sqlite3_bind_double(insert_, 7, e.wallTime);
    sqlite3_bind_double(insert_, 8, e.playTime);
    rc = sqlite3_step(insert_);
    // A stepped statement must be reset before it takes new bindings; rc already holds the result
    // of the step.
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
    if (rc != SQLITE_DONE) {
      why = engine::sqlite_file::Describe(db_, rc);
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
  }
  rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    why = engine::sqlite_file::Describe(db_, rc);
    // A failed COMMIT can leave the transaction open, so it is ended here.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  return true;
}

// The statement goes first, because sqlite3_close refuses a connection that still has unfinalized
// statements. Nulling both pointers allows repeated calls and makes EnsureOpen open the file anew.
void AnalyticsDatabase::Close() {
  sqlite3_finalize(insert_);
  insert_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

}  // namespace Vantor::AppSDK::Services
