/*
 * Checks that a KeyValueStore keeps its values through reopening, kills, full or read-only disks
 * and damaged files. The usual path is to open a store in a temporary directory, write, close it,
 * then open the file again and compare, since a second open shows what reached the disk. Failures
 * are produced from outside the store: a killed child process, bytes written over the file, or a
 * substitute SQLite VFS made the default before the store opens. The fixture's log is current
 * during each test, so errors can be checked as well as values.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <limits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Returns the whole file unchanged, with no newline translation; a file that cannot be opened
// gives an empty string.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on the file through a connection of its own, as another tool would.
void RawExec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // An ASSERT returns from this helper only, not from the calling test, and needs the helper to
  // return void.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  // EXPECT rather than ASSERT, so a failed statement still reaches the lines that free the message
  // and close the connection.
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

// Gives the first column of the first row as text, or an empty string if the file does not open,
// the SQL does not compile or there is no row.
std::string RawQuery(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      // The text belongs to the statement and dies with sqlite3_finalize, so it is copied into the
      // string first.
      out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  // Closed on the failure path too, because sqlite3_open normally hands back a handle even when it
  // fails.
  sqlite3_close(db);
  return out;
}

// Gives each test an empty directory of its own and a log that is current from SetUp to TearDown.
// The store's file is only named here; each test decides what stands at that path before the first
// Open.
class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters in place, so it needs the string's own
    // writable buffer.
    std::string tmpl = (fs::temp_directory_path() / "palvo-kvs-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    file_ = dir_ / "prefs.db";
    log_.Console().SetMinimum(LogLevel::Exception);  // expected errors stay off the console
    Log::SetCurrent(&log_);
  }
  void TearDown() override {
    // Cleared here because log_ is destroyed with the fixture, and the global pointer would
    // outlive it.
    Log::SetCurrent(nullptr);
    fs::remove_all(dir_);
  }

  // Files beside the store whose names say they were moved aside.
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string name = e.path().filename().string();
      // SQLite's -wal and -shm companions may carry the same prefix. They are skipped so that one
      // moved database counts as one file.
      if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-wal") &&
          !name.ends_with("-shm")) {
        out.push_back(e.path());
      }
    }
    return out;
  }

  fs::path dir_;
  fs::path file_;
  Log log_;
};

// Keys and values that would break a store that built SQL from text.
const std::vector<std::string> kAwkwardKeys = {
    "clevel", "", "it's", "\"quoted\"", "'; DROP TABLE prefs; --", "ключ", "鍵 🎮", "a\nb",
    std::string("nul\0inside", 10)};

TEST_F(KeyValueStoreTest, ValuesOfEveryKindSurviveReopening) {
  {
    auto store = KeyValueStore::Open(file_);
    ASSERT_TRUE(store->IsPersistent());
    for (size_t i = 0; i < kAwkwardKeys.size(); ++i) {
      const std::string& key = kAwkwardKeys[i];
      // The suffixes give each key three separate entries, one per kind, and turn the empty key
      // into "#i", "#f" and "#s". With nine keys the integers run from -4 through 0 to 4, so both
      // signs and zero are stored.
      store->SetInt(key + "#i", static_cast<int>(i) - 4);
      // Read back below with exact equality, so a float has to return as the same value and not
      // merely a close one.
      store->SetFloat(key + "#f", 0.1f * static_cast<float>(i));
      store->SetString(key + "#s", "value of " + key);
    }
    store->SetInt("min", std::numeric_limits<int>::min());
    store->SetInt("max", std::numeric_limits<int>::max());
    store->SetString("empty", "");
  }
  auto store = KeyValueStore::Open(file_);
  // Reopening a file that was closed normally must not log anything.
  EXPECT_TRUE(log_.Memory().Entries().empty());
  for (size_t i = 0; i < kAwkwardKeys.size(); ++i) {
    const std::string& key = kAwkwardKeys[i];
    SCOPED_TRACE(key);
    EXPECT_EQ(store->GetInt(key + "#i", 99), static_cast<int>(i) - 4);
    EXPECT_EQ(store->GetFloat(key + "#f", 99.f), 0.1f * static_cast<float>(i));
    EXPECT_EQ(store->GetString(key + "#s"), "value of " + key);
  }
  EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_TRUE(store->HasKey("empty"));
  // A stored empty string is a value, so the caller's default must not replace it.
  EXPECT_EQ(store->GetString("empty", "default"), "");
  EXPECT_FALSE(store->HasKey("absent"));
  EXPECT_EQ(store->GetInt("absent", 1), 1);
  EXPECT_EQ(store->Path(), file_);
  // Closes the store before a raw connection looks, so the queries see the file as a finished run
  // leaves it.
  store.reset();

  // The file says what it is: our format version, and a write-ahead log.
  EXPECT_EQ(RawQuery(file_, "PRAGMA user_version"), std::to_string(KeyValueStore::kSchemaVersion));
  // SQLite records WAL mode in the database file itself, which is why a new connection reports it
  // without setting it.
  EXPECT_EQ(RawQuery(file_, "PRAGMA journal_mode"), "wal");
}

// Kinds are not converted into one another: the integer 7 is not read as 7.0, nor the text "12" as
// 12. A mismatch behaves like an absent key and returns the caller's default.
TEST_F(KeyValueStoreTest, AValueOfAnotherKindGivesTheDefault) {
  {
    auto store = KeyValueStore::Open(file_);
    store->SetInt("i", 7);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "12");
    store->SetInt("changes", 1);
    store->SetString("changes", "now text");  // a later set of another kind replaces
    // NaN is refused with an error and the 2.5 set earlier stays, as the read after reopening
    // shows. Infinity, set below, is an ordinary value.
    store->SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, "NaN under key 'f'"));
    store->SetFloat("inf", std::numeric_limits<float>::infinity());
  }
  auto store = KeyValueStore::Open(file_);
  EXPECT_EQ(store->GetFloat("i", -1.f), -1.f);
  EXPECT_EQ(store->GetString("i", "def"), "def");
  EXPECT_EQ(store->GetFloat("f"), 2.5f);
  EXPECT_EQ(store->GetFloat("inf"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(store->GetInt("f", -1), -1);
  EXPECT_EQ(store->GetString("f", "def"), "def");
  EXPECT_EQ(store->GetInt("s", -1), -1);
  EXPECT_EQ(store->GetFloat("s", -1.f), -1.f);
  EXPECT_EQ(store->GetInt("changes", -1), -1);
  EXPECT_EQ(store->GetString("changes"), "now text");
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAllLast) {
  {
    auto store = KeyValueStore::Open(file_);
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetString("c", "3");
    store->DeleteKey("a");
    // Deleting a key that does not exist leaves the other entries as they were.
    store->DeleteKey("never there");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_TRUE(store->HasKey("b"));
  }
  {
    auto store = KeyValueStore::Open(file_);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b"), 2);
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    // Written after DeleteAll in the same session, so the next open must find this key and none of
    // the older ones; the order of the two calls has to hold on disk.
    store->SetInt("after", 5);
  }
  auto store = KeyValueStore::Open(file_);
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_FALSE(store->HasKey("c"));
  EXPECT_EQ(store->GetInt("after"), 5);
}

TEST_F(KeyValueStoreTest, AValueSetJustBeforeAKillIsThereAfterReopening) {
  {
    auto store = KeyValueStore::Open(file_);
    store->SetInt("coins", 10);
  }
  // The parent's store is closed by now. An SQLite connection must not be carried across a fork,
  // so the child opens its own.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // No destructor, no close, no exit handlers: only what each call committed.
    auto store = KeyValueStore::Open(file_);
    store->SetInt("coins", 42);
    store->SetString("skins", "10,3,7");
    store->DeleteKey("missing");
    // SIGKILL cannot be caught, so no cleanup code gets a chance to save what an earlier call left
    // unwritten.
    raise(SIGKILL);
    _exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Proves that the child got as far as the kill; had it exited early, the values below would say
  // nothing about commits.
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  auto store = KeyValueStore::Open(file_);
  EXPECT_EQ(store->GetInt("coins"), 42);
  EXPECT_EQ(store->GetString("skins"), "10,3,7");
  EXPECT_TRUE(log_.Memory().Entries().empty());
}

// Paying and owning: a kill inside a transaction leaves neither write on disk, and a
// finished one leaves both.
TEST_F(KeyValueStoreTest, ATransactionIsOnDiskWholeOrNotAtAll) {
  {
    auto store = KeyValueStore::Open(file_);
    store->SetInt("coins", 500);
    store->SetString("skins", "10");
  }
  // The killed pass comes first because it must leave 500 and "10" behind, which gives the second
  // pass the same starting values.
  for (bool finish : {false, true}) {
    SCOPED_TRACE(finish ? "ended" : "killed inside");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto store = KeyValueStore::Open(file_);
      store->BeginTransaction();
      store->SetInt("coins", 400);
      // The child reports by exit code, since a gtest failure recorded there would be lost with
      // the process. Any normal exit makes WIFSIGNALED false in the parent, which then prints the
      // code.
      if (store->GetInt("coins") != 400) _exit(3);  // reads see the write at once
      store->SetString("skins", "10,23");
      if (finish) store->EndTransaction();
      raise(SIGKILL);
      _exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    auto store = KeyValueStore::Open(file_);
    EXPECT_EQ(store->GetInt("coins"), finish ? 400 : 500);
    EXPECT_EQ(store->GetString("skins"), finish ? "10,23" : "10");
  }
  EXPECT_TRUE(log_.Memory().Entries().empty());
}

// Files SQLite cannot read as a store, each made by a function of the test's file.
struct UnreadableCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture and receive the path as
  // their argument.
  void (*make)(const fs::path& file);
};

const UnreadableCase kUnreadable[] = {
    {"garbage bytes",
     [](const fs::path& f) {
       std::string bytes;
       // The pattern is fixed, so each run meets the same file. It starts with the bytes 0 and
       // 138, which is not how an SQLite file begins.
       for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919) % 251);
       WriteBytes(f, bytes);
     }},
    {"a text file", [](const fs::path& f) { WriteBytes(f, "coins=42\nkeys=3\n"); }},
    {"another program's database",
     [](const fs::path& f) { RawExec(f, "CREATE TABLE scores (name TEXT, points INT);"); }},
    {"our version with another table layout",
     [](const fs::path& f) {
       RawExec(f, "CREATE TABLE prefs (k TEXT); PRAGMA user_version = 1;");
     }},
    {"a newer format",
     [](const fs::path& f) {
       // The file holds a readable coins value of 42. The test expects the key to be absent
       // afterwards, so data of a newer format must not be taken over.
       RawExec(f,
               "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INT, value);"
               "INSERT INTO prefs VALUES ('coins', 0, 42); PRAGMA user_version = 7;");
     }},
    {"a damaged page",
     [](const fs::path& f) {
       {
         // The inner scope closes the store before the bytes are read; closing the last connection
         // moves the write-ahead log into the main file. Fifty values of 300 characters make
         // 15,000 bytes of text, enough to pass the 8192 checked below.
         auto store = KeyValueStore::Open(f);
         for (int i = 0; i < 50; ++i) store->SetString("key" + std::to_string(i), std::string(300, 'x'));
       }
       std::string bytes = ReadBytes(f);
       ASSERT_GT(bytes.size(), 8192u);
       // Overwrites offsets 4096 to 8191 and leaves the first 4096 bytes, including the SQLite
       // header, intact. The file still looks like a database at its start, and the damage shows
       // only further in.
       for (size_t i = 4096; i < 8192; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i & 0xff));
       WriteBytes(f, bytes);
     }},
};

TEST_F(KeyValueStoreTest, AnUnreadableFileIsMovedAsideAndAFreshStoreStarts) {
  for (const UnreadableCase& c : kUnreadable) {
    SCOPED_TRACE(c.name);
    // Starts each case with an empty directory and log, so that exactly one moved file and its own
    // messages can be expected.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    log_.Memory().Clear();
    c.make(file_);
    ASSERT_TRUE(fs::exists(file_));
    // Taken before Open touches the file, as the reference for the moved copy.
    const std::string original = ReadBytes(file_);
    {
      auto store = KeyValueStore::Open(file_);
      EXPECT_TRUE(store->IsPersistent());
      EXPECT_FALSE(store->HasKey("coins"));
      store->SetInt("coins", 5);
    }

    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    // Compares through EXPECT_TRUE so that a mismatch prints this message and not two binary
    // files.
    EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the moved file differs from the original";
    EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, file_.string()));
    EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, aside[0].string()));

    // The fresh store is a real one.
    auto store = KeyValueStore::Open(file_);
    EXPECT_EQ(store->GetInt("coins"), 5);
  }
}

TEST_F(KeyValueStoreTest, AMovedAsideFileIsNeverOverwritten) {
  WriteBytes(file_, "first broken file");
  // The returned store is a temporary that closes at the end of the statement, so the next write
  // replaces the fresh file with no store open on it.
  KeyValueStore::Open(file_);
  WriteBytes(file_, "second broken file");  // very likely within the same second
  KeyValueStore::Open(file_);

  std::vector<std::string> contents;
  for (const fs::path& p : AsideFiles()) contents.push_back(ReadBytes(p));
  // Directory order is unspecified and the moved files' names are not predicted here, so only the
  // sorted contents are compared.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first broken file", "second broken file"}));
}

// A disk that fills up on demand: an SQLite VFS that forwards everything to the
// platform's own and fails writes while `full` is set.
class FullDiskVfs {
 public:
  // Static because SQLite calls the write function through a plain pointer that has no access to
  // this object.
  static inline bool full = false;

  FullDiskVfs() {
    // Asking for a null name returns the current default VFS, which here is the platform's.
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "full-disk";
    // SQLite allocates this many bytes for each open file. The block has to hold our File and,
    // right behind it, the platform's own file object.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.pAppData = base_;
    vfs_.xOpen = &Open;
    // The 1 makes this VFS the default, so a store opened afterwards uses it without being told.
    // The object must therefore exist before the store and outlive it.
    sqlite3_vfs_register(&vfs_, 1);
  }
  // Resets the shared flag for the next test, removes the VFS before its memory goes away and
  // makes the platform's the default again.
  ~FullDiskVfs() {
    full = false;
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
  }

 private:
  struct File {
    sqlite3_file file;    // must come first: SQLite sees this
    sqlite3_file* real;   // the platform file, stored right after this struct
  };
  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
    auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    // The platform's xOpen is given its own VFS object and not our copy, whose pAppData has been
    // replaced.
    const int rc = base->xOpen(base, name, file->real, flags, out);
    // SQLite calls xClose only if pMethods is set. Copying the platform's null after a failed open
    // keeps it from closing a file that was never opened.
    file->file.pMethods = file->real->pMethods ? &kMethods : nullptr;
    return rc;
  }

  // The entries are positional and must keep the order of sqlite3_io_methods. The leading 3 is the
  // interface version, which tells SQLite that the shared-memory functions used by WAL and the
  // fetch functions at the end are present.
  static inline const sqlite3_io_methods kMethods = {
      3,
      [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
      [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), p, n, o); },
      [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
        // Only writes fail; reads, locks and syncs still reach the platform, so the store can go
        // on reading from the file.
        return full ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), p, n, o);
      },
      [](sqlite3_file* f, sqlite3_int64 s) { return Real(f)->pMethods->xTruncate(Real(f), s); },
      [](sqlite3_file* f, int fl) { return Real(f)->pMethods->xSync(Real(f), fl); },
      [](sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); },
      [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); },
      [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); },
      [](sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); },
      [](sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); },
      [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
      [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
      [](sqlite3_file* f, int i, int sz, int e, void volatile** p) {
        return Real(f)->pMethods->xShmMap(Real(f), i, sz, e, p);
      },
      [](sqlite3_file* f, int o, int n, int fl) { return Real(f)->pMethods->xShmLock(Real(f), o, n, fl); },
      [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
      [](sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); },
      [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return Real(f)->pMethods->xFetch(Real(f), o, n, p); },
      [](sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); },
  };

  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs vfs_{};
};

TEST_F(KeyValueStoreTest, AWriteThatCannotCommitIsKeptAndSavedLater) {
  // Declared before the store, so it is destroyed after it: locals go in reverse order, and an
  // open store still needs the VFS.
  FullDiskVfs disk;
  auto store = KeyValueStore::Open(file_);
  store->SetInt("coins", 1);
  store->SetInt("keys", 2);

  FullDiskVfs::full = true;
  store->SetInt("coins", 7);
  EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, "'coins'"));
  EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, file_.string()));
  EXPECT_EQ(store->GetInt("coins"), 7);  // play goes on with the new value
  EXPECT_FALSE(store->Save());
  // Queued while the disk is full, after the failed coins write and before "after". The later Save
  // must keep that order: coins and keys end up gone, including the 2 that was already on disk,
  // and "after" stays.
  store->DeleteAll();
  store->SetString("after", "x");
  EXPECT_FALSE(store->Save());

  FullDiskVfs::full = false;
  EXPECT_TRUE(store->Save());
  store.reset();

  store = KeyValueStore::Open(file_);
  EXPECT_FALSE(store->HasKey("coins"));
  EXPECT_FALSE(store->HasKey("keys"));
  EXPECT_EQ(store->GetString("after"), "x");
}

TEST_F(KeyValueStoreTest, AFailedTransactionKeepsItsValuesForSave) {
  FullDiskVfs disk;
  auto store = KeyValueStore::Open(file_);
  store->SetInt("coins", 500);
  FullDiskVfs::full = true;
  store->BeginTransaction();
  store->BeginTransaction();  // nested: only the outer end commits
  store->SetInt("coins", 400);
  // Closes only the inner level. The skins write that follows is still part of the outer
  // transaction, whose end tries to commit and returns false.
  store->EndTransaction();
  store->SetString("skins", "10,23");
  EXPECT_FALSE(store->EndTransaction());
  EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, "none of its writes is on disk"));
  EXPECT_EQ(store->GetInt("coins"), 400) << "play goes on with the new values";
  FullDiskVfs::full = false;
  EXPECT_TRUE(store->Save());
  store.reset();
  store = KeyValueStore::Open(file_);
  EXPECT_EQ(store->GetInt("coins"), 400);
  EXPECT_EQ(store->GetString("skins"), "10,23");
}

TEST_F(KeyValueStoreTest, ASecondStoreOnAnOpenFileKeepsToMemoryAndMovesNothing) {
  auto first = KeyValueStore::Open(file_);
  first->SetInt("coins", 4);
  auto second = KeyValueStore::Open(file_);
  // A file in use must not be mistaken for a broken one: the second store falls back to memory,
  // logs an error and leaves the file in place.
  EXPECT_FALSE(second->IsPersistent());
  EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, file_.string()));
  EXPECT_TRUE(AsideFiles().empty());
  second->SetInt("coins", 99);
  // Closed first, to show that neither its write of 99 nor its closing reaches the file the first
  // store holds.
  second.reset();
  EXPECT_EQ(first->GetInt("coins"), 4);
  first.reset();
  EXPECT_EQ(KeyValueStore::Open(file_)->GetInt("coins"), 4);
}

TEST_F(KeyValueStoreTest, AFileThatCannotBeCreatedGivesAStoreInMemory) {
  WriteBytes(dir_ / "plain", "a file, not a directory");
  // The parent of this path is a regular file, so neither the directory nor the database can be
  // created, whoever runs the test.
  const fs::path impossible = dir_ / "plain" / "prefs.db";
  auto store = KeyValueStore::Open(impossible);
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, impossible.string()));
  store->SetInt("coins", 3);
  EXPECT_EQ(store->GetInt("coins"), 3);
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(ReadBytes(dir_ / "plain"), "a file, not a directory");
}

TEST_F(KeyValueStoreTest, AStoreFileThatIsASymlinkIsRefusedAndItsTargetLeftAlone) {
  const fs::path outside = dir_ / "elsewhere";
  fs::create_directories(outside);
  {
    auto real = KeyValueStore::Open(outside / "other.db");
    real->SetInt("coins", 5);
  }
  // The target's store is closed by its scope, so the main file is complete when this reference
  // copy is taken.
  const std::string before = ReadBytes(outside / "other.db");
  fs::create_symlink(outside / "other.db", file_);
  auto store = KeyValueStore::Open(file_);
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, "is a symbolic link"));
  store->SetInt("coins", 99);
  EXPECT_FALSE(store->Save());
  store.reset();
  // The link itself must also survive; it is neither replaced by a new file nor moved aside.
  EXPECT_TRUE(fs::is_symlink(file_));
  EXPECT_EQ(ReadBytes(outside / "other.db"), before);
}

// A read-only data directory as SQLite meets it (tests run as root, where
// permissions do not bite): every open for writing is refused.
class ReadOnlyDiskVfs {
 public:
  ReadOnlyDiskVfs() {
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "read-only-disk";
    vfs_.pAppData = base_;
    // The lambda cannot capture, so it finds the platform's VFS through pAppData.
    vfs_.xOpen = [](sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
      // Set to null before the refusal, so SQLite does not try to close a file that was not
      // opened.
      f->pMethods = nullptr;
      if (flags & SQLITE_OPEN_READWRITE) return SQLITE_CANTOPEN;
      auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
      // Passes the file object straight through. There is no wrapper struct, so the copied
      // szOsFile is already the right size.
      return base->xOpen(base, name, f, flags, out);
    };
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~ReadOnlyDiskVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
  }

 private:
  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs vfs_{};
};

TEST_F(KeyValueStoreTest, AStoreThatCannotBeWrittenShowsTheSavedProgress) {
  {
    auto store = KeyValueStore::Open(file_);
    store->SetInt("coins", 42);
    store->SetString("skin", "skin_3");
  }
  const std::string before = ReadBytes(file_);
  {
    // Lives in this block together with the store, so the platform's VFS is the default again
    // before the file is examined.
    ReadOnlyDiskVfs disk;
    auto store = KeyValueStore::Open(file_);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("coins"), 42) << "the player's progress, not a fresh game";
    EXPECT_EQ(store->GetString("skin"), "skin_3");
    EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, "cannot write to '" + file_.string() + "'"));
    EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, "the saved progress is shown"));
    store->SetInt("coins", 43);  // kept for the run
    EXPECT_EQ(store->GetInt("coins"), 43);
  }
  // The 43 was readable during the run, yet the file must match byte for byte what it was before.
  EXPECT_EQ(ReadBytes(file_), before);
  EXPECT_TRUE(AsideFiles().empty());
}

// The permission wording needs permissions that bite: root ignores them, so as root
// the store is opened in a child that has become nobody.
TEST_F(KeyValueStoreTest, AReadOnlyDataDirectoryIsNamedAsThePermissionProblem) {
  {
    auto store = KeyValueStore::Open(file_);
    store->SetInt("coins", 42);
  }
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  for (const auto& e : fs::directory_iterator(dir_)) fs::permissions(e.path(), readOnly);
  // The execute bits let any user, including the child's, enter the directory and reach the files;
  // only the right to create or change entries is withheld.
  fs::permissions(dir_, readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
  // Returns a code and not a gtest failure because it may run in the forked child, where only the
  // exit status gets back to the test.
  auto check = [&]() -> int {
    auto store = KeyValueStore::Open(file_);
    if (store->GetInt("coins") != 42) return 2;
    if (!log_.Memory().Contains(LogLevel::Error, "no permission to write in '" + dir_.string() + "'")) return 3;
    store->SetInt("coins", 43);  // kept for the run, never written
    return store->GetInt("coins") == 43 ? 0 : 4;
  };
  int result = 1;
  if (::geteuid() == 0) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The group must change first: once setuid has given up root, setgid would no longer be
      // permitted.
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(10);
      // _exit ends the child at once, so it does not go on into TearDown and remove the directory
      // the parent still uses.
      _exit(check());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    result = WEXITSTATUS(status);
  } else {
    result = check();
  }
  // Adds the owner's rights back to the directory, so the store can be opened once more and
  // TearDown can delete what is inside.
  fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
  EXPECT_EQ(result, 0) << "2: a fresh game instead of the progress, 3: the problem is not named, "
                          "10: could not become nobody";
  EXPECT_EQ(KeyValueStore::Open(file_)->GetInt("coins"), 42);
}

}  // namespace
}  // namespace engine
