// Reading the slices back, each text checked before the page is made of it.

#include "store/database.hpp"

#include "base/json.hpp"
#include "store/failures.hpp"
#include "store/json_rows.hpp"
#include "store/sqlite_util.hpp"

namespace kivo::store {
using namespace detail;

namespace {

// read_all's slices, each text joined from its pieces.
class Collect final : public Database::Reader {
 public:
  void slice(std::string_view key) override { out.emplace_back(std::string(key), std::string()); }
  void piece(std::string_view bytes) override { out.back().second += bytes; }
  Slices out;
};

}  // namespace

Result<Slices> Database::read_all() {
  Collect all;
  if (auto read = read_each(all); !read.ok()) return Result<Slices>::failure(read.error());
  return Result<Slices>::success(std::move(all.out));
}

Done Database::read_each(Reader& reader) {
  // A file that could not be opened at all may be readable now (its mode or folder changed back).
  if (db_ == nullptr && !damaged_) connect();
  if (db_ == nullptr || damaged_) return Done::failure(problem_);
  if (fresh_) {
    read_ok_ = true;
    return done();
  }
  Stmt slices(db_, "SELECT key, whole FROM slice ORDER BY rowid");
  Stmt rows(db_, "SELECT json FROM slice_row WHERE key = ? ORDER BY pos");
  // Each text is checked, since the page's data is put together from them: a text changed from
  // outside (not JSON, or more than one value) would change what the page reads around it. Once all
  // of them have passed, only this connection's commits (each text checked before it is written) can
  // change them, until another connection commits: SQLite's data_version tells (checking 200,000
  // rows again on every backup took ~150 ms).
  const std::int64_t version = data_version();
  const bool check = !checked_version_ || *checked_version_ != version;
  std::string bad;
  int rc = SQLITE_DONE;
  while (bad.empty() && (rc = slices.step()) == SQLITE_ROW) {
    const std::string key(slices.text(0));
    if (!slices.is_null(1)) {
      if (check && !is_json_text(slices.text(1))) {
        bad = key + " no es JSON";
        break;
      }
      reader.slice(key);
      reader.piece(slices.text(1));
      continue;
    }
    reader.slice(key);
    reader.piece("[");
    rows.bind(1, key);
    bool first = true;
    while ((rc = rows.step()) == SQLITE_ROW) {
      if (check && !is_json_text(rows.text(0))) {
        bad = "un elemento de " + key + " no es JSON";
        break;
      }
      if (!first) reader.piece(",");
      first = false;
      reader.piece(rows.text(0));
    }
    rows.reset();
    if (!bad.empty()) break;
    if (rc != SQLITE_DONE) break;
    reader.piece("]");
  }
  if (!bad.empty()) {
    damaged_ = true;
    problem_ = damaged_text(file_, bad);
    close();  // never used again: a restore opens a new file
    return Done::failure(problem_);
  }
  if (rc != SQLITE_DONE) {
    if (is_damage(rc)) {
      damaged_ = true;
      problem_ = damaged_text(file_, sqlite_failure(db_, rc));
    }
    return Done::failure(sqlite_failure(db_, rc));
  }
  read_ok_ = true;
  if (check) checked_version_ = version;
  return done();
}

std::int64_t Database::data_version() {
  Stmt q(db_, "PRAGMA data_version");
  return q.step() == SQLITE_ROW ? q.integer(0) : -1;
}

Result<bool> Database::empty() {
  if (db_ == nullptr && !damaged_) connect();
  if (db_ == nullptr || damaged_) return Result<bool>::failure(problem_);
  if (fresh_) return Result<bool>::success(true);
  Stmt q(db_, "SELECT count(*) FROM slice");
  const int rc = q.step();
  if (rc != SQLITE_ROW) return Result<bool>::failure(sqlite_failure(db_, rc));
  return Result<bool>::success(q.integer(0) == 0);
}

Result<std::optional<std::string>> Database::read_one(const std::string& key) {
  using R = Result<std::optional<std::string>>;
  if (db_ == nullptr && !damaged_) connect();
  if (db_ == nullptr || damaged_) return R::failure(problem_);
  if (fresh_) return R::success(std::nullopt);
  Stmt q(db_, "SELECT whole FROM slice WHERE key = ?");
  int rc = q.bind(1, key).step();
  if (rc == SQLITE_DONE) return R::success(std::nullopt);
  if (rc != SQLITE_ROW) return R::failure(sqlite_failure(db_, rc));
  if (!q.is_null(0)) return R::success(std::string(q.text(0)));
  std::vector<std::string> rows;
  Stmt r(db_, "SELECT json FROM slice_row WHERE key = ? ORDER BY pos");
  r.bind(1, key);
  while ((rc = r.step()) == SQLITE_ROW) rows.emplace_back(r.text(0));
  if (rc != SQLITE_DONE) return R::failure(sqlite_failure(db_, rc));
  return R::success(join_rows(rows));
}

Result<nlohmann::ordered_json> Database::snapshot() {
  auto all = read_all();
  if (!all.ok()) return Result<nlohmann::ordered_json>::failure(all.error());
  nlohmann::ordered_json data = nlohmann::ordered_json::object();
  for (auto& [k, v] : all.value()) data[k] = std::move(v);
  return Result<nlohmann::ordered_json>::success(std::move(data));
}

}  // namespace kivo::store
