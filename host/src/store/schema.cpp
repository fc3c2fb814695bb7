// The tables: what a file of ours holds, and the steps from each older version.

#include "store/database.hpp"

#include "store/sqlite_util.hpp"

namespace kivo::store {

namespace {

constexpr const char* kSchemaV1 = R"SQL(
CREATE TABLE slice(key TEXT PRIMARY KEY NOT NULL, whole TEXT);
CREATE TABLE slice_row(id INTEGER PRIMARY KEY, key TEXT NOT NULL, pos INTEGER NOT NULL, json TEXT NOT NULL);
CREATE INDEX slice_row_order ON slice_row(key, pos);
)SQL";

}  // namespace

std::optional<std::string> Database::foreign_schema(int version) {
  std::vector<std::string> names;
  Stmt q(db_, "SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
  int rc;
  while ((rc = q.step()) == SQLITE_ROW) names.emplace_back(q.text(0));
  if (rc != SQLITE_DONE) return sqlite_failure(db_, rc);
  // Version 0 is a file no start has finished making: it must hold nothing yet.
  if (version == 0) return names.empty() ? std::nullopt : std::optional<std::string>("tablas ajenas");
  // Our tables with the columns every statement uses, and nothing else.
  for (const char* probe :
       {"SELECT key, whole FROM slice LIMIT 0", "SELECT id, key, pos, json FROM slice_row LIMIT 0"}) {
    Stmt s(db_, probe);
    if (s.prepared() != SQLITE_OK) return sqlite_failure(db_, s.prepared());
  }
  const std::vector<std::string> ours = {"slice", "slice_row", "slice_row_order"};
  if (names != ours) return std::string("tablas ajenas");
  return std::nullopt;
}

int Database::migrate(int from) {
  if (from == kSchemaVersion) return SQLITE_OK;
  int rc = exec(db_, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return rc;
  // One step per version; each runs in the same transaction as the new user_version.
  if (from < 1) rc = exec(db_, kSchemaV1);
  if (rc == SQLITE_OK) rc = exec(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
  if (rc == SQLITE_OK) rc = exec(db_, "COMMIT");
  if (rc != SQLITE_OK) exec(db_, "ROLLBACK");
  return rc;
}

}  // namespace kivo::store
