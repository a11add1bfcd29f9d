#include "engine/platform/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/platform/PersistentStorage.h"
#include "engine/platform/SqliteFile.h"

namespace engine {
namespace fs = std::filesystem;
using namespace sqlite_file;

namespace {

// The kind column: which of the three value types a row holds.
enum Kind : int { kKindInt = 0, kKindFloat = 1, kKindString = 2 };

// A writer elsewhere holding the lock may delay a commit this long before it gives up
// (and is retried on Save); long enough to ride out a checkpoint, short for a frame.
constexpr int kBusyTimeoutMs = 100;

constexpr const char* kCreateSchema =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)),"
    " value NOT NULL"
    ") WITHOUT ROWID;";

// Names a permission problem that stops writes to the store, if there is one.
std::string WriteProblem(const fs::path& file) {
  std::error_code ec;
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (::access(dir.c_str(), W_OK) != 0 && errno == EACCES) return fmt::format("no permission to write in '{}'", dir.string());
  if (::access(dir.c_str(), W_OK) != 0 && errno == EROFS) return fmt::format("'{}' is on a read-only file system", dir.string());
  if (fs::exists(file, ec) && ::access(file.c_str(), W_OK) != 0 && errno == EACCES)
    return fmt::format("no permission to write to '{}'", file.string());
  return {};
}

}  // namespace

KeyValueStore::KeyValueStore(fs::path path) : path_(std::move(path)) {}

KeyValueStore::~KeyValueStore() {
  if (db_) Save();
  Close();
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const fs::path& file) {
  std::unique_ptr<KeyValueStore> store(new KeyValueStore(file));
  const std::string where = file.string();

  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) {
    Log::Error(fmt::format(
        "KeyValueStore: cannot create the directory of '{}' ({}); saved values are kept "
        "in memory for this run only",
        where, ec.message()));
    store->OpenInMemory();
    return store;
  }

  // A store file that is a link could lead writes out of the data directory.
  if (fs::is_symlink(file, ec)) {
    Log::Error(fmt::format(
        "KeyValueStore: '{}' is a symbolic link (to '{}'), not a file of the data directory; it is "
        "left alone and saved values are kept in memory for this run only",
        where, fs::read_symlink(file, ec).string()));
    store->OpenInMemory();
    return store;
  }

  bool unreadable = false;
  std::string why = store->OpenFile(file, unreadable);
  if (why.empty()) return store;
  store->Close();

  if (!unreadable) {
    // A store that cannot be written (a read-only data directory or file) still
    // shows the player's progress: read it, and keep this run's changes in memory.
    // Not when another store holds the file: what it has not checkpointed would be missed.
    std::string permission = WriteProblem(file);
    const bool heldElsewhere = why.find("has it open") != std::string::npos;
    if (!heldElsewhere && store->LoadReadOnly(file)) {
      Log::Error(fmt::format(
          "KeyValueStore: cannot write to '{}' ({}); the saved progress is shown, and changes "
          "of this run are kept in memory only",
          where, permission.empty() ? why : permission + "; " + why));
      return store;
    }
    Log::Error(fmt::format(
        "KeyValueStore: cannot use '{}' ({}); saved values are kept in memory for this "
        "run only",
        where, permission.empty() ? why : permission + "; " + why));
    store->OpenInMemory();
    return store;
  }

  std::string moveError;
  std::optional<fs::path> aside = MoveAside(file, moveError);
  if (!aside) {
    Log::Error(fmt::format(
        "KeyValueStore: '{}' could not be read ({}) and could not be moved aside ({}); "
        "it is left as it is and saved values are kept in memory for this run only",
        where, why, moveError));
    store->OpenInMemory();
    return store;
  }

  std::string freshWhy = store->OpenFile(file, unreadable);
  if (!freshWhy.empty()) {
    store->Close();
    Log::Error(fmt::format(
        "KeyValueStore: '{}' could not be read ({}); moved it aside to '{}', but a fresh "
        "store could not be created there ({}); saved values are kept in memory for this "
        "run only",
        where, why, aside->string(), freshWhy));
    store->OpenInMemory();
    return store;
  }
  Log::Error(fmt::format(
      "KeyValueStore: '{}' could not be read ({}); moved it aside to '{}' and started a "
      "fresh store",
      where, why, aside->string()));
  return store;
}

bool KeyValueStore::LoadReadOnly(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return false;
  // Plain read-only first (it sees a write-ahead log); immutable when not even
  // the log's index can be made beside the file.
  for (const char* mode : {"mode=ro", "immutable=1"}) {
    std::string uri = "file:";
    for (char c : file.string()) {
      if (c == '?' || c == '#' || c == '%') uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
      else uri += c;
    }
    uri += std::string("?") + mode;
    int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
    int64_t version = 0;
    if (rc == SQLITE_OK) rc = QueryInt(db_, "PRAGMA user_version", version);
    bool unreadable = false;
    if (rc == SQLITE_OK && version == kSchemaVersion && LoadRows(unreadable).empty()) {
      Close();
      persistent_ = false;
      return true;
    }
    values_.clear();
    Close();
  }
  return false;
}

std::string KeyValueStore::OpenFile(const fs::path& file, bool& unreadable) {
  unreadable = false;
  int rc = sqlite3_open_v2(file.c_str(), &db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOFOLLOW,
                           nullptr);
  if (rc != SQLITE_OK) {
    unreadable = IsContentError(rc);
    return Describe(db_, rc);
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // The store is the file's only user while it is open: holding the lock for the whole
  // session (and the WAL index in memory) takes the per-commit locking off every write,
  // and makes a second process on the same file fail at open, loudly, rather than have
  // two caches drift apart.
  if (!Exec("PRAGMA locking_mode=EXCLUSIVE")) return Describe(db_, sqlite3_errcode(db_));

  // The first read of the header: garbage bytes fail here with "not a database".
  int64_t version = 0;
  rc = QueryInt(db_, "PRAGMA user_version", version);
  if (rc != SQLITE_OK) {
    unreadable = IsContentError(rc);
    if ((rc & 0xff) == SQLITE_BUSY) return Describe(db_, rc) + ", another store or program has it open";
    return Describe(db_, rc);
  }

  // A prefs file is small; checking every page costs little and catches a damaged
  // page now rather than as a lost value later.
  std::string check;
  rc = QueryText(db_, "PRAGMA quick_check", check);
  if (rc != SQLITE_OK) {
    unreadable = IsContentError(rc);
    return Describe(db_, rc);
  }
  if (check != "ok") {
    unreadable = true;
    return fmt::format("damaged: {}", check);
  }

  if (version > kSchemaVersion || version < 0) {
    unreadable = true;
    return fmt::format("format version {}, this build reads up to {}", version, kSchemaVersion);
  }
  if (version == 0)
    if (std::string why = CheckUnversioned(db_, unreadable); !why.empty()) return why;
  // Later formats migrate here, one version step at a time, before anything is read.

  // Everything that can reject the file runs before the first write to it, so a file
  // that is moved aside keeps exactly the bytes it had.
  if (version == kSchemaVersion) {
    std::string why = PrepareStatements();
    if (!why.empty()) {
      unreadable = true;  // the version says ours but the table is not
      return why;
    }
    why = LoadRows(unreadable);
    if (!why.empty()) return why;
  }

  // A new file gets small pages: the rows are a few bytes, and every commit writes whole
  // pages to the log, which the next checkpoint then has to sync.
  if (version == 0 && !Exec("PRAGMA page_size=1024")) return Describe(db_, sqlite3_errcode(db_));

  std::string mode;
  rc = QueryText(db_, "PRAGMA journal_mode=WAL", mode);
  if (rc != SQLITE_OK) return Describe(db_, rc);
  if (mode != "wal") {
    Log::Warning(fmt::format(
        "KeyValueStore: '{}' cannot use a write-ahead log here (journal mode '{}'); "
        "writes will be slower",
        file.string(), mode));
  }
  if (!Exec("PRAGMA synchronous=NORMAL")) return Describe(db_, sqlite3_errcode(db_));

  if (version == 0) {
    const std::string create = fmt::format(
        "BEGIN IMMEDIATE; {} PRAGMA user_version={}; COMMIT;", kCreateSchema, kSchemaVersion);
    if (!Exec(create.c_str())) {
      std::string why = Describe(db_, sqlite3_errcode(db_));
      Exec("ROLLBACK");
      return why;
    }
    std::string why = PrepareStatements();
    if (!why.empty()) return why;
  }
  persistent_ = true;
  return {};
}

std::string KeyValueStore::PrepareStatements() {
  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } const statements[] = {
      {&upsert_,
       "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
       "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM prefs"},
  };
  for (const auto& s : statements) {
    int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    if (rc != SQLITE_OK) return fmt::format("unexpected table layout: {}", Describe(db_, rc));
  }
  return {};
}

std::string KeyValueStore::LoadRows(bool& unreadable) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    unreadable = true;
    return fmt::format("unexpected table layout: {}", Describe(db_, rc));
  }
  std::string why;
  values_.clear();
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    const int64_t kind = sqlite3_column_int64(stmt, 1);
    const int type = sqlite3_column_type(stmt, 2);
    if (kind == kKindInt && type == SQLITE_INTEGER) {
      const int64_t v = sqlite3_column_int64(stmt, 2);
      if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
        values_[key] = static_cast<int>(v);
        continue;
      }
    } else if (kind == kKindFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
      values_[key] = static_cast<float>(sqlite3_column_double(stmt, 2));
      continue;
    } else if (kind == kKindString && type == SQLITE_TEXT) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
      values_[key] = std::string(text ? text : "",
                                 static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
      continue;
    }
    why = fmt::format("the value of key '{}' does not match its kind {}", key, kind);
    break;
  }
  if (why.empty() && rc != SQLITE_DONE) why = Describe(db_, rc);
  if (!why.empty()) unreadable = rc == SQLITE_ROW || IsContentError(rc);
  sqlite3_finalize(stmt);
  if (!why.empty()) values_.clear();
  return why;
}

void KeyValueStore::OpenInMemory() {
  values_.clear();
  persistent_ = false;
}

void KeyValueStore::Close() {
  for (sqlite3_stmt** stmt : {&upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  persistent_ = false;
}

bool KeyValueStore::Exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// ---- reads ----

int KeyValueStore::GetInt(std::string_view key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : def;
}

float KeyValueStore::GetFloat(std::string_view key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string KeyValueStore::GetString(std::string_view key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : def;
}

std::optional<KeyValueStore::Value> KeyValueStore::Get(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<std::pair<std::string, KeyValueStore::Value>> KeyValueStore::Entries() const {
  std::vector<std::pair<std::string, Value>> out(values_.begin(), values_.end());
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

// ---- writes ----

void KeyValueStore::SetInt(std::string_view key, int value) { Set(key, value); }
void KeyValueStore::SetFloat(std::string_view key, float value) {
  // SQLite stores NaN as NULL, which would read back as nothing at all.
  if (std::isnan(value)) {
    Log::Error(fmt::format("KeyValueStore: refused to save NaN under key '{}' in '{}'; it keeps "
                           "its old value",
                           key, path_.string()));
    return;
  }
  Set(key, value);
}
void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

void KeyValueStore::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.emplace(std::string(key), Value{}).first;
  it->second = std::move(value);
  Commit(key);
}

void KeyValueStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  Commit(key);
}

void KeyValueStore::DeleteAll() {
  values_.clear();
  unsaved_.clear();
  if (!db_) return;
  if (!CommitDeleteAll()) {
    unsavedDeleteAll_ = true;
    LogWriteFailure("the removal of every key");
  }
}

bool KeyValueStore::Commit(std::string_view key) {
  if (!db_) return false;  // memory only: the open already said so
  auto it = values_.find(key);
  sqlite3_stmt* stmt = it == values_.end() ? delete_ : upsert_;
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (it != values_.end()) {
    const Value& v = it->second;
    if (const int* i = std::get_if<int>(&v)) {
      sqlite3_bind_int(stmt, 2, kKindInt);
      sqlite3_bind_int(stmt, 3, *i);
    } else if (const float* f = std::get_if<float>(&v)) {
      sqlite3_bind_int(stmt, 2, kKindFloat);
      sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
    } else {
      const std::string& s = std::get<std::string>(v);
      sqlite3_bind_int(stmt, 2, kKindString);
      sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
  }
  // Autocommit: this one statement is one committed transaction (or a part of the
  // open one, which EndTransaction commits).
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (transactionOpen_) {
    transactionKeys_.emplace_back(key);
    if (rc != SQLITE_DONE) transactionFailed_ = true;
    return rc == SQLITE_DONE;
  }
  if (rc == SQLITE_DONE) {
    if (!unsaved_.empty()) unsaved_.erase(std::string(key));
    PersistentStorage::Changed();
    return true;
  }
  unsaved_.emplace(key);
  LogWriteFailure(fmt::format("key '{}'", key));
  return false;
}

bool KeyValueStore::CommitDeleteAll() {
  const int rc = sqlite3_step(deleteAll_);
  sqlite3_reset(deleteAll_);
  if (rc != SQLITE_DONE) return false;
  PersistentStorage::Changed();
  return true;
}

void KeyValueStore::LogWriteFailure(std::string_view what) {
  Log::Error(fmt::format(
      "KeyValueStore: could not save {} to '{}' ({}); it is kept for this run and written "
      "again on the next Save",
      what, path_.string(), sqlite3_errmsg(db_)));
}

void KeyValueStore::BeginTransaction() {
  if (transactionDepth_++ > 0 || !db_) return;
  transactionFailed_ = false;
  transactionKeys_.clear();
  transactionOpen_ = Exec("BEGIN IMMEDIATE");
  // Without the transaction each write still commits on its own.
  if (!transactionOpen_) LogWriteFailure("the start of a transaction");
}

bool KeyValueStore::EndTransaction() {
  if (transactionDepth_ == 0) {
    Log::Error(fmt::format("KeyValueStore: EndTransaction without BeginTransaction on '{}'", path_.string()));
    return false;
  }
  if (--transactionDepth_ > 0 || !transactionOpen_) return unsaved_.empty() || !db_;
  transactionOpen_ = false;
  if (!transactionFailed_ && Exec("COMMIT")) {
    for (const std::string& key : transactionKeys_) unsaved_.erase(key);
    transactionKeys_.clear();
    PersistentStorage::Changed();
    return true;
  }
  Exec("ROLLBACK");
  for (std::string& key : transactionKeys_) unsaved_.insert(std::move(key));
  transactionKeys_.clear();
  LogWriteFailure("a transaction (none of its writes is on disk)");
  return false;
}

bool KeyValueStore::Save() {
  if (!db_) return false;
  if (unsavedDeleteAll_) {
    // Replay the failed DeleteAll and everything set since, as one transaction, so the
    // file ends up holding exactly what this run sees.
    if (!Exec("BEGIN IMMEDIATE")) {
      LogWriteFailure("the removal of every key");
      return false;
    }
    bool ok = CommitDeleteAll();
    for (auto it = values_.begin(); ok && it != values_.end(); ++it) ok = Commit(it->first);
    if (!ok || !Exec("COMMIT")) {
      Exec("ROLLBACK");
      for (const auto& [key, value] : values_) unsaved_.insert(key);
      LogWriteFailure("the removal of every key");
      return false;
    }
    unsavedDeleteAll_ = false;
    unsaved_.clear();
    return true;
  }
  // Commit erases from unsaved_ on success, so walk a copy.
  const std::unordered_set<std::string> pending = unsaved_;
  for (const std::string& key : pending) Commit(key);
  return unsaved_.empty();
}

}  // namespace engine
