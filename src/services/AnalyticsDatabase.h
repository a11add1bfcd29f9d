#pragma once
// The light kit's play record: every level start and finish of every run, in an
// SQLite file beside the saved progress (analytics.db in the data directory).
//
// Play never waits on it: Add only queues the record; a background worker opens
// the file, and writes whatever has queued up as one transaction (WAL journal,
// synchronous=NORMAL, so a commit does not wait for an fsync). Flush waits for the
// queue to be on disk, and destruction flushes, so the file is complete once the
// run has ended; a killed process loses at most the records of its last moments.
//
// Layout (PRAGMA user_version 1):
//   sessions(id, started_at)            one row per run that recorded something
//   level_events(id, session, event, level, complete, score, properties, at, play_time)
//     event 'start' or 'finish'; complete, score and properties only on 'finish'
//     (properties: a JSON object, NULL when none); at: wall clock, seconds since
//     1970; play_time: unscaled seconds since the run started.
//
// A file that SQLite cannot read, or one of a newer layout, is moved aside under a
// new name (never deleted) and a fresh file starts, with a logged error. When the
// file cannot be used at all, records wait in memory and each later batch tries
// again; whatever is still unwritten when the run ends is counted in the log.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/BackgroundWorker.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {
class Log;
}

namespace Vantor::AppSDK::Services {

class AnalyticsDatabase {
 public:
  static constexpr int kSchemaVersion = 1;

  enum class EventKind { Start, Finish };
  struct LevelEvent {
    EventKind kind = EventKind::Start;
    std::string level;
    bool complete = false;
    float score = 0;
    std::string properties;  // JSON object text; empty: none
    double wallTime = 0;     // seconds since 1970
    double playTime = 0;     // unscaled seconds since the run started
  };

  /// Nothing touches the disk until the first record. `log` must outlive this object.
  AnalyticsDatabase(std::filesystem::path file, double sessionStartWallTime, engine::Log& log);
  /// Writes what is queued and closes the file.
  ~AnalyticsDatabase();
  AnalyticsDatabase(const AnalyticsDatabase&) = delete;
  AnalyticsDatabase& operator=(const AnalyticsDatabase&) = delete;

  /// Queues a record; returns at once.
  void Add(LevelEvent event);
  /// Returns once every record added so far has been written (or has failed to be).
  void Flush();

  const std::filesystem::path& Path() const { return path_; }

 private:
  // Everything below runs on the worker.
  void WriteQueued();
  bool EnsureOpen();
  std::string OpenFile(bool& unreadable);
  bool WriteBatch(const std::vector<LevelEvent>& batch, std::string& why);
  void Close();
  void Report(const std::string& message);

  const std::filesystem::path path_;
  const double sessionStart_;
  engine::Log& log_;

  std::mutex queueMutex_;
  std::vector<LevelEvent> queued_;  // added, not yet taken by the worker
  bool writePosted_ = false;

  // Worker only.
  std::vector<LevelEvent> backlog_;  // taken but not yet written (the file was unusable)
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  int64_t session_ = 0;
  bool reportedUnusable_ = false;

  engine::BackgroundWorker worker_;  // last: stopped before the members above go
};

}  // namespace Vantor::AppSDK::Services
