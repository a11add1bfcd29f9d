#pragma once
// The player-preferences store: typed int / float / string values by key, in one SQLite
// file. Saved progress lives here, so the store is built to never lose a write:
//
// - every Set/Delete is its own committed transaction, on disk (in the OS page cache)
//   when the call returns, so a killed process loses nothing;
// - WAL journal with synchronous=NORMAL: commits do not fsync, so a write never stalls a
//   frame on the disk; after a power loss the file is still consistent and at worst the
//   last moments' writes roll back;
// - a file SQLite cannot read (garbage, not a database, a schema that is not ours, a
//   newer format) is moved aside beside the original, never deleted or overwritten, and
//   a fresh store starts, with a logged error naming both paths.
//
// Reads come from an in-memory copy loaded at Open, so Get* never touches the disk.
// The store holds the file locked while it is open (one store per file: a second one,
// in this process or another, gets a memory-only store and a logged error). Close the
// old store before opening the same file again, e.g. when a run is restarted.
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
 public:
  /// The format version this build writes, kept in the file as PRAGMA user_version.
  static constexpr int kSchemaVersion = 1;

  /// Opens (or creates) the store in `file`, creating its directory. Never fails: an
  /// unreadable file is moved aside and a fresh store starts; when the file cannot be
  /// used at all (no permission, disk gone) the store lives in memory for this run and
  /// says so in the log. The caller owns the store; closing it (destruction) retries any
  /// write that failed.
  static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file);

  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Reads. A key that is absent, or holds another kind of value, gives `def`
  // (an int key read with GetString gives the default, as player preferences do).
  int GetInt(std::string_view key, int def = 0) const;
  float GetFloat(std::string_view key, float def = 0.f) const;
  std::string GetString(std::string_view key, const std::string& def = "") const;
  /// True when the key holds a value of any kind.
  bool HasKey(std::string_view key) const;
  using Value = std::variant<int, float, std::string>;
  /// The value whatever its kind, or nothing (automation reads keys without knowing them).
  std::optional<Value> Get(std::string_view key) const;
  /// Every key with its value, sorted by key (a recording's snapshot of saved progress).
  std::vector<std::pair<std::string, Value>> Entries() const;

  // Writes: each one commits before it returns. A value of another kind under the same
  // key is replaced. A failed commit is logged; the value stays readable this run and
  // Save() (or closing the store) tries it again.
  void SetInt(std::string_view key, int value);
  /// NaN is refused with a logged error (the key keeps its value); infinities are kept.
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  /// Every write is already committed; Save writes again whatever failed to commit
  /// earlier. True when nothing is left unsaved.
  bool Save();

  /// Groups the writes up to the matching EndTransaction into one SQLite transaction,
  /// so a kill or a failure never leaves half of them on disk (paying for something
  /// and owning it). Reads see each write at once, as always. Transactions nest; only
  /// the outermost End commits. A failed commit rolls the whole group back on disk,
  /// keeps the values for this run and leaves them to Save, with a logged error.
  /// Keep DeleteAll out of transactions: a rollback does not bring the keys back.
  void BeginTransaction();
  /// True when the group is on disk (or the store is memory-only).
  bool EndTransaction();

  /// The file the store was asked to use (also when it fell back to memory).
  const std::filesystem::path& Path() const { return path_; }
  /// False when the store could not use its file and keeps values in memory only.
  bool IsPersistent() const { return persistent_; }

 private:
  // Heterogeneous lookup, so reads with a string literal build no std::string.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

  explicit KeyValueStore(std::filesystem::path path);

  void Set(std::string_view key, Value value);
  // Writes the cached state of `key` (its value, or its absence) to the file.
  bool Commit(std::string_view key);
  bool CommitDeleteAll();
  bool Exec(const char* sql);
  void LogWriteFailure(std::string_view what);
  void Close();

  // Opening steps; each returns an empty string on success, else why it failed.
  std::string OpenFile(const std::filesystem::path& file, bool& unreadable);
  std::string PrepareStatements();
  std::string LoadRows(bool& unreadable);
  void OpenInMemory();
  // Reads the rows of a store that cannot be written; false when it cannot be read either.
  bool LoadReadOnly(const std::filesystem::path& file);

  std::filesystem::path path_;
  bool persistent_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;     // kept prepared for the life of the store
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  Map values_;                         // the whole store, as committed (or to be retried)
  std::unordered_set<std::string> unsaved_;  // keys whose last write failed to commit
  bool unsavedDeleteAll_ = false;      // a DeleteAll that failed to commit
  int transactionDepth_ = 0;           // BeginTransaction calls not yet ended
  bool transactionOpen_ = false;       // the SQL transaction of the outermost Begin
  bool transactionFailed_ = false;     // a write inside it did not step
  std::vector<std::string> transactionKeys_;  // written inside it, for a rollback
};

}  // namespace engine
