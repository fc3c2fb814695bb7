// Small RAII over SQLite statements, and the failure text of an SQLite call.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace kivo::store {

// SQLite's message, then the system's reason when the failure came from the operating system
// ("database or disk is full: No space left on device (os error 28)").
std::string sqlite_failure(sqlite3* db, int rc);

// A statement that failed to prepare (a table missing, a damaged schema) is never used: step() gives
// the preparation's error, and binding, resetting and reading do nothing.
class Stmt {
 public:
  Stmt(sqlite3* db, std::string_view sql);
  ~Stmt() { sqlite3_finalize(stmt_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  int prepared() const { return rc_; }
  Stmt& bind(int i, std::string_view text) {
    if (stmt_ != nullptr) sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    return *this;
  }
  Stmt& bind(int i, std::int64_t v) {
    if (stmt_ != nullptr) sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  Stmt& bind_null(int i) {
    if (stmt_ != nullptr) sqlite3_bind_null(stmt_, i);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step() {
    if (rc_ != SQLITE_OK) return rc_;
    // An empty statement prepares to nothing: there is nothing to run.
    return stmt_ == nullptr ? SQLITE_DONE : sqlite3_step(stmt_);
  }
  void reset() {
    if (stmt_ == nullptr) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  std::int64_t integer(int col) const { return stmt_ == nullptr ? 0 : sqlite3_column_int64(stmt_, col); }
  bool is_null(int col) const { return stmt_ == nullptr || sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
  std::string_view text(int col) const {
    const auto* p = stmt_ == nullptr ? nullptr : reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p == nullptr ? std::string_view{}
                        : std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col)));
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_;
};

// Runs statements without results; SQLITE_OK or the error code.
int exec(sqlite3* db, const char* sql);

}  // namespace kivo::store
