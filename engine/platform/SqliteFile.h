#pragma once
// What the two SQLite stores (saved progress, the play record) share about their
// files: which errors mean the bytes are not a usable database, how an SQLite
// error reads, moving a file that cannot be read aside without ever replacing
// another, and telling a file of another program from an empty one.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct sqlite3;

namespace engine::sqlite_file {

/// The bytes are not a usable database (as opposed to access errors: permissions,
/// locks, I/O, which say nothing about the contents).
bool IsContentError(int rc);
/// "<message> (code <rc>)", from the connection when there is one.
std::string Describe(sqlite3* db, int rc);
/// Renames `from` to `to` unless `to` exists; never replaces a file. Sets errno.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
/// Moves `file` and its journal companions aside under a new name ("<file>.corrupt-
/// 20261223-011500", then "-2", "-3" ... when taken); the WAL goes with its database
/// so it is never replayed into a fresh one. The new name, or nullopt and `error`.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error);
/// Runs a one-row query and reads its first column; an SQLite result code.
int QueryInt(sqlite3* db, const char* sql, int64_t& out);
int QueryText(sqlite3* db, const char* sql, std::string& out);
/// For a file of format version 0: empty when it has no tables (new, ours to
/// create), else why it belongs to something else. `unreadable` says whether the
/// answer is about the contents.
std::string CheckUnversioned(sqlite3* db, bool& unreadable);

}  // namespace engine::sqlite_file
