// Writing: one transaction per commit, read back when asked, the log mended when it fails.

#include "store/database.hpp"

#include "base/json.hpp"
#include "store/failures.hpp"
#include "store/json_rows.hpp"
#include "store/sqlite_util.hpp"
#include "store/wal.hpp"

namespace kivo::store {
using namespace detail;

Done Database::ensure_writable() {
  if (damaged_) return Done::failure(problem_);
  if (db_ != nullptr && !read_only_) return done();
  // The file was there at start and nothing of it reached the page: writing now would replace the
  // household's data with what the page shows.
  if (existed_ && !read_ok_) {
    return Done::failure(problem_.empty() ? "no se pudieron leer los datos al iniciar" : problem_);
  }
  connect();
  if (db_ == nullptr || read_only_ || damaged_) return Done::failure(problem_);
  return done();
}

Done Database::commit(const std::vector<Change>& changes, bool verify) {
  if (auto ok = ensure_writable(); !ok.ok()) return ok;
  const bool first = !example_.has_value() && !changes.empty();
  bool was_empty = false;
  if (first) {
    const auto none = empty();
    was_empty = none.ok() && none.value();
  }
  Done result = write_changes(changes, verify);
  if (result.ok() && !changes.empty()) example_ = first && was_empty && !verify;
  return result;
}

Done Database::write_changes(const std::vector<Change>& changes, bool verify) {
  int rc = exec(db_, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return Done::failure(sqlite_failure(db_, rc));
  Done result = done();
  for (const auto& c : changes) {
    if (!c.key.starts_with(kPrefix) || c.key.size() == kPrefix.size()) {
      result = Done::failure("clave inválida: " + c.key);
    } else if (c.text) {
      result = is_json_text(*c.text) ? write_whole(c.key, *c.text) : Done::failure(c.key + ": el texto no es JSON");
    } else if (c.splice) {
      result = write_splice(c.key, *c.splice);
    } else {
      result = Done::failure(c.key + ": cambio vacío");
    }
    if (!result.ok()) break;
  }
  for (size_t i = 0; verify && result.ok() && i < changes.size(); ++i) {
    if (!changes[i].text) continue;
    auto back = read_one(changes[i].key);
    if (!back.ok())
      result = Done::failure(back.error());
    else if (back.value() != changes[i].text)
      result = Done::failure(changes[i].key + ": no se leyó igual que se escribió");
  }
  bool committing = false;
  if (result.ok()) {
    committing = true;
    rc = exec(db_, "COMMIT");
    if (rc != SQLITE_OK) result = Done::failure(sqlite_failure(db_, rc));
  }
  if (!result.ok()) {
    exec(db_, "ROLLBACK");
    if (committing) {
      // What the failed commit left in the log must not come back at the next start; the
      // connection is opened afresh at the next commit.
      const std::string db_name = sqlite3_db_filename(db_, "main");
      const Done dropped = drop_uncommitted_frames(db_name);
      close();
      if (!dropped.ok()) {
        return Done::failure(std::string(kUnsure) + " Detalle: " + result.error() + "; " + dropped.error());
      }
    } else if ((sqlite3_errcode(db_) & 0xff) == SQLITE_IOERR) {
      // After an I/O error the connection may be unusable: open it afresh at the next commit.
      close();
    }
  }
  return result;
}

Done Database::write_whole(const std::string& key, const std::string& text) {
  Stmt del(db_, "DELETE FROM slice_row WHERE key = ?");
  int rc = del.bind(1, key).step();
  if (rc != SQLITE_DONE) return Done::failure(sqlite_failure(db_, rc));
  const auto rows = split_compact_array(text);
  Stmt up(db_, "INSERT INTO slice(key, whole) VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET whole = excluded.whole");
  up.bind(1, key);
  if (rows)
    up.bind_null(2);
  else
    up.bind(2, text);
  rc = up.step();
  if (rc != SQLITE_DONE) return Done::failure(sqlite_failure(db_, rc));
  if (!rows) return done();
  Stmt ins(db_, "INSERT INTO slice_row(key, pos, json) VALUES(?, ?, ?)");
  std::int64_t pos = 0;
  for (auto element : *rows) {
    rc = ins.bind(1, key).bind(2, pos).bind(3, element).step();
    ins.reset();
    if (rc != SQLITE_DONE) return Done::failure(sqlite_failure(db_, rc));
    pos += kGap;
  }
  return done();
}

}  // namespace kivo::store
