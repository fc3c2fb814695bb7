// A list slice's rows: changing some of them in place, with positions that leave room between rows.

#include "store/database.hpp"

#include "base/json.hpp"
#include "store/failures.hpp"
#include "store/json_rows.hpp"
#include "store/sqlite_util.hpp"

namespace kivo::store {
using namespace detail;

namespace {

// The id says which row to update or delete; pos shows how much room lies between it and its
// neighbours.
struct Row {
  std::int64_t id;
  std::int64_t pos;
};

}  // namespace

// Spreads the key's rows evenly again in their present order: positions 7, 8, 9 become 0, kGap, 2
// * kGap. The ids are read to the end before the first update, so no update moves a row within the
// index the SELECT is walking.
Done Database::renumber(const std::string& key) {
  Stmt all(db_, "SELECT id FROM slice_row WHERE key = ? ORDER BY pos");
  all.bind(1, key);
  std::vector<std::int64_t> ids;
  int rc;
  while ((rc = all.step()) == SQLITE_ROW) ids.push_back(all.integer(0));
  if (rc != SQLITE_DONE) return Done::failure(sqlite_failure(db_, rc));
  Stmt set(db_, "UPDATE slice_row SET pos = ? WHERE id = ?");
  for (size_t i = 0; i < ids.size(); ++i) {
    rc = set.bind(1, static_cast<std::int64_t>(i) * kGap).bind(2, ids[i]).step();
    set.reset();
    if (rc != SQLITE_DONE) return Done::failure(sqlite_failure(db_, rc));
  }
  return done();
}

// Elements that replace one keep its row and position, so only surplus ones need new positions. No
// transaction is opened here: after an error part-way, earlier changes stand unless the caller
// rolls back.
Done Database::write_splice(const std::string& key, const Splice& sp) {
  {
    Stmt kind(db_, "SELECT whole IS NULL FROM slice WHERE key = ?");
    const int rc = kind.bind(1, key).step();
    if (rc == SQLITE_ROW && kind.integer(0) == 0) return Done::failure(std::string(kNeedsWhole));
    if (rc == SQLITE_DONE) return Done::failure(std::string(kNeedsWhole));
    if (rc != SQLITE_ROW) return Done::failure(sqlite_failure(db_, rc));
  }
  for (const auto& element : sp.insert) {
    const bool compact = !element.empty() && !std::isspace(static_cast<unsigned char>(element.front())) &&
                         !std::isspace(static_cast<unsigned char>(element.back()));
    if (!compact || !is_json_text(element)) return Done::failure(key + ": un elemento no es JSON");
  }
  // The neighbour before the range (if any), the rows removed, and the neighbour after it.
  const bool has_lo = sp.start > 0;
  std::vector<Row> got;
  {
    // With start 3 and remove 2 this reads 4 rows from offset 2: got[0] is the neighbour before,
    // got[1] and got[2] the range, got[3] the neighbour after.
    Stmt q(db_, "SELECT id, pos FROM slice_row WHERE key = ? ORDER BY pos LIMIT ? OFFSET ?");
    q.bind(1, key)
        .bind(2, static_cast<std::int64_t>(sp.remove + (has_lo ? 2 : 1)))
        .bind(3, static_cast<std::int64_t>(has_lo ? sp.start - 1 : 0));
    int rc;
    while ((rc = q.step()) == SQLITE_ROW) got.push_back({q.integer(0), q.integer(1)});
    if (rc != SQLITE_DONE) return Done::failure(sqlite_failure(db_, rc));
  }
  const size_t first = has_lo ? 1 : 0;
  if (got.size() < first + sp.remove) return Done::failure(key + ": cambio fuera de la lista");
  const size_t reuse = std::min(sp.insert.size(), sp.remove);
  const size_t extra = sp.insert.size() - reuse;
  std::optional<std::int64_t> a, b;
  if (reuse > 0)
    a = got[first + reuse - 1].pos;
  else if (has_lo)
    a = got[0].pos;
  if (got.size() > first + sp.remove) b = got[first + sp.remove].pos;
  // Positions 10 and 14 leave room for 3 rows. No element has been written yet, so the splice can
  // start over after renumber, which makes the positions in got stale.
  if (extra > 0 && a && b && *b - *a - 1 < static_cast<std::int64_t>(extra)) {
    if (auto r = renumber(key); !r.ok()) return r;
    return write_splice(key, sp);
  }
  Stmt upd(db_, "UPDATE slice_row SET json = ? WHERE id = ?");
  for (size_t j = 0; j < reuse; ++j) {
    const int rc = upd.bind(1, sp.insert[j]).bind(2, got[first + j].id).step();
    upd.reset();
    if (rc != SQLITE_DONE) return Done::failure(sqlite_failure(db_, rc));
  }
  Stmt del(db_, "DELETE FROM slice_row WHERE id = ?");
  for (size_t j = reuse; j < sp.remove; ++j) {
    const int rc = del.bind(1, got[first + j].id).step();
    del.reset();
    if (rc != SQLITE_DONE) return Done::failure(sqlite_failure(db_, rc));
  }
  Stmt ins(db_, "INSERT INTO slice_row(key, pos, json) VALUES(?, ?, ?)");
  const auto n = static_cast<std::int64_t>(extra);
  for (std::int64_t j = 0; j < n; ++j) {
    // Between two rows the new ones are spread evenly: a 0, b 100 and three rows give 25, 50, 75.
    // The check above keeps each step at 1 or more, so the positions stay distinct. In front of
    // the list they count down from b, perhaps below zero.
    std::int64_t pos;
    if (a && b)
      pos = *a + (*b - *a) * (j + 1) / (n + 1);
    else if (b)
      pos = *b - (n - j) * kGap;
    else if (a)
      pos = *a + (j + 1) * kGap;
    else
      pos = j * kGap;
    const int rc = ins.bind(1, key).bind(2, pos).bind(3, sp.insert[reuse + j]).step();
    ins.reset();
    if (rc != SQLITE_DONE) return Done::failure(sqlite_failure(db_, rc));
  }
  return done();
}

}  // namespace kivo::store
