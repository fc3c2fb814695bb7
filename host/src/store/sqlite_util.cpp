#include "store/sqlite_util.hpp"

#include "os/files.hpp"

namespace kivo::store {

std::string sqlite_failure(sqlite3* db, int rc) {
  const int saved = os::last_error();
  std::string text = db != nullptr && sqlite3_extended_errcode(db) == rc ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  int err = db != nullptr ? sqlite3_system_errno(db) : 0;
  // SQLite reads the system's error late for some failures; the one left by the failing call is the
  // better guess.
  if (err == 0 && ((rc & 0xff) == SQLITE_IOERR || (rc & 0xff) == SQLITE_FULL)) err = saved;
  if (err != 0 && (rc & 0xff) != SQLITE_CONSTRAINT) text += ": " + os::error_text(err);
  return text;
}

Stmt::Stmt(sqlite3* db, std::string_view sql)
    : rc_(sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr)) {}

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

}  // namespace kivo::store
