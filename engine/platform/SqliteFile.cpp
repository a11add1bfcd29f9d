#include "engine/platform/SqliteFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fmt/format.h>

namespace engine::sqlite_file {
namespace fs = std::filesystem;

bool IsContentError(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string Describe(sqlite3* db, int rc) {
  if (db) return fmt::format("{} (code {})", sqlite3_errmsg(db), rc);
  return fmt::format("{} (code {})", sqlite3_errstr(rc), rc);
}

// Renames `from` to `to` unless `to` exists; never replaces a file.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // A hard link fails with EEXIST when the name is taken, so it cannot overwrite either.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST) return false;
  // Filesystems without hard links: check, then rename.
  std::error_code ec;
  if (fs::exists(to, ec)) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

static fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path p = file;
  p += std::string(suffix);
  return p;
}

// Moves `file` and its journal companions aside under a new name
// ("prefs.db.corrupt-20261223-011500", then "-2", "-3" ... when taken). The WAL must go
// with its database: left behind, it could be replayed into the fresh file.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  static constexpr const char* kCompanions[] = {"-wal", "-shm"};

  for (int n = 1; n < 1000; ++n) {
    fs::path aside = WithSuffix(file, n == 1 ? fmt::format(".corrupt-{}", stamp)
                                             : fmt::format(".corrupt-{}-{}", stamp, n));
    std::error_code ec;
    bool taken = fs::exists(aside, ec);
    for (const char* c : kCompanions) taken = taken || fs::exists(WithSuffix(aside, c), ec);
    if (taken) continue;

    if (!RenameNoReplace(file, aside)) {
      if (errno == EEXIST) continue;  // someone took the name just now
      error = std::strerror(errno);
      return std::nullopt;
    }
    for (const char* c : kCompanions) {
      fs::path from = WithSuffix(file, c);
      if (!fs::exists(from, ec)) continue;
      if (!RenameNoReplace(from, WithSuffix(aside, c))) {
        error = fmt::format("moved the database to '{}' but not its '{}' file: {}",
                            aside.string(), c, std::strerror(errno));
        return std::nullopt;
      }
    }
    return aside;
  }
  error = "no free name to move it to";
  return std::nullopt;
}

// Runs a one-row query and reads its first column as an integer.
int QueryInt(sqlite3* db, const char* sql, int64_t& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      out = sqlite3_column_int64(stmt, 0);
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return rc;
}

int QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      out = text ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return rc;
}

std::string CheckUnversioned(sqlite3* db, bool& unreadable) {
  int64_t tables = 0;
  int rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", tables);
  if (rc != SQLITE_OK) {
    unreadable = IsContentError(rc);
    return Describe(db, rc);
  }
  if (tables != 0) {
    unreadable = true;
    return "a database of another program (it has tables but no format version)";
  }
  return {};
}

}  // namespace engine::sqlite_file
