#include "store/database.hpp"

#include "base/config.hpp"
#include "base/json.hpp"
#include "base/stamp.hpp"
#include "base/utf8.hpp"
#include "os/clock.hpp"
#include "os/files.hpp"
#include "store/data_file.hpp"
#include "store/json_rows.hpp"
#include "store/sqlite_util.hpp"
#include "store/wal.hpp"

namespace kivo::store {
namespace fs = std::filesystem;

namespace {

// Room left between neighbouring rows, so that inserting between two of them rarely renumbers.
constexpr std::int64_t kGap = 1024;

constexpr const char* kSchemaV1 = R"SQL(
CREATE TABLE slice(key TEXT PRIMARY KEY NOT NULL, whole TEXT);
CREATE TABLE slice_row(id INTEGER PRIMARY KEY, key TEXT NOT NULL, pos INTEGER NOT NULL, json TEXT NOT NULL);
CREATE INDEX slice_row_order ON slice_row(key, pos);
)SQL";

bool is_damage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

std::string cannot_write(const std::string& reason) { return "No se puede escribir en la carpeta de datos: " + reason; }

std::string damaged_text(const fs::path& file, const std::string& reason) {
  return "El archivo de datos está dañado y no se ha tocado (" + file.string() + "): " + reason +
         ". Para seguir, restaura una copia en Ajustes: el archivo dañado se guarda aparte.";
}

struct Row {
  std::int64_t id;
  std::int64_t pos;
};

}  // namespace

Database::Database(Database&& o) noexcept { *this = std::move(o); }

Database& Database::operator=(Database&& o) noexcept {
  if (this != &o) {
    close();
    db_ = std::exchange(o.db_, nullptr);
    folder_ = std::move(o.folder_);
    file_ = std::move(o.file_);
    problem_ = std::move(o.problem_);
    damaged_ = o.damaged_;
    read_only_ = o.read_only_;
    fresh_ = o.fresh_;
    existed_ = o.existed_;
    read_ok_ = o.read_ok_;
    example_ = o.example_;
    found_aside_ = std::move(o.found_aside_);
    is_backup_ = o.is_backup_;
    checked_version_ = o.checked_version_;
  }
  return *this;
}

Database::~Database() { close(); }

void Database::close() {
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

Database Database::open(const fs::path& folder, bool (*is_backup)(std::string_view)) {
  Database d;
  d.is_backup_ = is_backup;
  d.folder_ = folder;
  d.file_ = folder / kFileName;
  d.existed_ = os::look(d.file_, /*follow_links=*/true).kind != os::Entry::Kind::missing;
  if (!d.existed_) d.look_for_aside();
  d.connect();
  return d;
}

void Database::connect() {
  close();
  checked_version_.reset();
  problem_.clear();
  read_only_ = false;
  fresh_ = false;
  auto made = os::make_dirs(folder_);
  if (made.ok()) made = os::close_to_others(folder_);
  if (!made.ok()) {
    problem_ = cannot_write(folder_.string() + ": " + made.error());
    return;
  }
  // Links are refused as the backup reader refuses them: opening through one would make, change or
  // chmod a file outside the folder.
  if (auto refused = refused_data_file(file_)) {
    damaged_ = true;
    problem_ = damaged_text(file_, *refused);
    return;
  }
  const bool present = os::exists(file_);
  if (existed_ && present && emptied_data_file(file_, folder_ / config::backup_folder, is_backup_)) {
    damaged_ = true;
    problem_ = damaged_text(
        file_, "está vacío (0 bytes) y hay copias de seguridad en " + (folder_ / config::backup_folder).string());
    return;
  }
  if (!present) {
    // Made here first with the private mode: SQLite gives its side files (-wal, -shm) the mode of the
    // database file.
    if (auto made = os::create_private_file(file_); !made.ok()) {
      problem_ = cannot_write(folder_.string() + ": " + made.error());
      return;
    }
  }
  for (const char* side : {"", "-wal", "-shm"}) keep_private(side_file(file_, side));

  // A mode the person set is theirs: the file is read as it is, and writing waits until they change it.
  problem_ = write_refusal(folder_, file_);
  int rc = SQLITE_OK;
  if (problem_.empty()) {
    rc = sqlite3_open_v2(utf8_of_path(file_).c_str(), &db_,
                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) problem_ = cannot_write(sqlite_failure(db_, rc));
    if (rc != SQLITE_OK || sqlite3_db_readonly(db_, "main") == 1) close();
    if (problem_.empty() && db_ == nullptr) {
      problem_ = "No se puede escribir en el archivo de datos: " + file_.string();
    }
  }
  if (db_ == nullptr) {
    // Still read what is there, so the page shows the data; writing is tried again at each commit.
    // With no -wal to read (a clean close) the file alone is the data, opened without making -shm.
    const os::Entry wal = os::look(side_file(file_, "-wal"));
    const bool no_wal = wal.kind == os::Entry::Kind::missing || wal.size == 0;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_URI;
    const std::string name = no_wal ? immutable_uri(file_) : utf8_of_path(file_);
    if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      close();
      return;
    }
    read_only_ = true;
  }
  sqlite3_busy_timeout(db_, 2000);
  sqlite3_extended_result_codes(db_, 1);

  // The header is read here for the first time: a file that is not a database fails now, untouched.
  int version = 0;
  {
    Stmt q(db_, "PRAGMA user_version");
    rc = q.step();
    if (rc != SQLITE_ROW) {
      if (is_damage(rc)) {
        damaged_ = true;
        problem_ = damaged_text(file_, sqlite_failure(db_, rc));
      } else if (problem_.empty()) {
        problem_ = cannot_write(sqlite_failure(db_, rc));
      }
      close();
      return;
    }
    version = static_cast<int>(q.integer(0));
  }
  if (version > kSchemaVersion) {
    damaged_ = true;
    problem_ = "El archivo de datos es de una versión más nueva de la app y no se ha tocado (" + file_.string() + ")";
    close();
    return;
  }
  if (auto foreign = foreign_schema(version)) {
    damaged_ = true;
    problem_ = damaged_text(file_, "no es un archivo de datos de KIVO (" + *foreign + ")");
    close();
    return;
  }
  if (read_only_) {
    fresh_ = version == 0;
    return;
  }
  // Every commit reaches the disk before it is answered (WAL, full synchronous).
  rc = exec(db_,
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA mmap_size=268435456; PRAGMA cache_size=-32768;");
  if (rc == SQLITE_OK) rc = migrate(version);
  if (rc != SQLITE_OK) {
    if (is_damage(rc)) {
      damaged_ = true;
      problem_ = damaged_text(file_, sqlite_failure(db_, rc));
    } else {
      problem_ = cannot_write(sqlite_failure(db_, rc));
    }
    close();
    return;
  }
  for (const char* side : {"-wal", "-shm"}) keep_private(side_file(file_, side));
}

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

Result<Slices> Database::read_all() {
  // A file that could not be opened at all may be readable now (its mode or folder changed back).
  if (db_ == nullptr && !damaged_) connect();
  if (db_ == nullptr || damaged_) return Result<Slices>::failure(problem_);
  if (fresh_) {
    read_ok_ = true;
    return Result<Slices>::success({});
  }
  Slices out;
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
    std::string key(slices.text(0));
    if (!slices.is_null(1)) {
      if (check && !is_json_text(slices.text(1))) bad = key + " no es JSON";
      out.emplace_back(std::move(key), std::string(slices.text(1)));
      continue;
    }
    std::string text = "[";
    rows.bind(1, key);
    bool first = true;
    while ((rc = rows.step()) == SQLITE_ROW) {
      if (check && !is_json_text(rows.text(0))) {
        bad = "un elemento de " + key + " no es JSON";
        break;
      }
      if (!first) text += ',';
      first = false;
      text += rows.text(0);
    }
    rows.reset();
    if (!bad.empty()) break;
    if (rc != SQLITE_DONE) break;
    text += ']';
    out.emplace_back(std::move(key), std::move(text));
  }
  if (!bad.empty()) {
    damaged_ = true;
    problem_ = damaged_text(file_, bad);
    close();  // never used again: a restore opens a new file
    return Result<Slices>::failure(problem_);
  }
  if (rc != SQLITE_DONE) {
    if (is_damage(rc)) {
      damaged_ = true;
      problem_ = damaged_text(file_, sqlite_failure(db_, rc));
    }
    return Result<Slices>::failure(sqlite_failure(db_, rc));
  }
  read_ok_ = true;
  if (check) checked_version_ = version;
  return Result<Slices>::success(std::move(out));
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

Result<nlohmann::ordered_json> Database::snapshot() {
  auto all = read_all();
  if (!all.ok()) return Result<nlohmann::ordered_json>::failure(all.error());
  nlohmann::ordered_json data = nlohmann::ordered_json::object();
  for (auto& [k, v] : all.value()) data[k] = std::move(v);
  return Result<nlohmann::ordered_json>::success(std::move(data));
}

Done Database::restore(const std::vector<Change>& changes) {
  if (changes.empty()) return ensure_writable();
  Done result = damaged_ ? restore_into_new(changes) : commit(changes);
  if (result.ok()) example_ = false;
  return result;
}

void Database::look_for_aside() {
  auto names = os::list_names(folder_);
  if (!names.ok()) return;
  const std::string head = std::string(kFileName) + std::string(kAsideMark);
  for (const auto& n : names.value()) {
    if (n.starts_with(head) && n.size() == head.size() + 15 && n > found_aside_) found_aside_ = n;
  }
}

Done Database::restore_into_new(const std::vector<Change>& changes) {
  close();
  const fs::path fresh = folder_ / (std::string(kFileName) + ".nueva");
  const auto remove_fresh = [&] {
    for (const char* side : {"", "-journal", "-wal", "-shm"}) (void)os::remove_file(side_file(fresh, side));
  };
  // A restore that died here left them; the damaged file is still in its place.
  remove_fresh();
  if (auto made = os::create_private_file(fresh); !made.ok()) return Done::failure(cannot_write(made.error()));
  // The new file is made whole with a rollback journal: when it is complete it is one file, which
  // one rename puts in place.
  Done built = done();
  int rc = sqlite3_open_v2(utf8_of_path(fresh).c_str(), &db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc == SQLITE_OK) rc = exec(db_, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
  if (rc == SQLITE_OK) rc = migrate(0);
  if (rc != SQLITE_OK) built = Done::failure(sqlite_failure(db_, rc));
  if (built.ok()) built = write_changes(changes, /*verify=*/false);
  close();
  if (built.ok() && os::exists(side_file(fresh, "-journal"))) built = Done::failure("el archivo nuevo quedó a medias");
  if (!built.ok()) {
    remove_fresh();
    return built;
  }
  // The damaged file is kept whole under a second name; then its log goes aside with it (a -wal may
  // hold part of what was there, and must never be read with the new file), and the new file takes
  // its place in one rename: at every step either the damaged file or the new one is there.
  const fs::path aside = side_file(
      file_, (std::string(kAsideMark) + local_stamp(os::local_time(std::chrono::system_clock::now()))).c_str());
  const bool linked = os::link(file_, aside).ok();
  const fs::path wal = side_file(file_, "-wal");
  const bool wal_there = os::exists(wal);
  Done moved = done();
  if (!linked) {
    // No second name here (a folder at its place, a file system without links): moved instead.
    moved = os::rename(file_, aside);
  }
  if (moved.ok() && wal_there) {
    moved = os::rename(wal, side_file(aside, "-wal"));
    if (!moved.ok() && !linked) (void)os::rename(aside, file_);
  }
  if (!moved.ok()) {
    if (linked) (void)os::remove_file(aside);
    remove_fresh();
    return Done::failure(cannot_write(moved.error()));
  }
  (void)os::remove_file(side_file(file_, "-shm"));
  if (auto placed = os::rename(fresh, file_); !placed.ok()) {
    if (wal_there) (void)os::rename(side_file(aside, "-wal"), wal);
    if (linked) {
      (void)os::remove_file(aside);
    } else {
      (void)os::rename(aside, file_);
    }
    remove_fresh();
    return Done::failure(cannot_write(placed.error()));
  }
  (void)os::sync_folder(folder_);
  damaged_ = false;
  existed_ = true;
  read_ok_ = true;
  found_aside_.clear();
  // The restore is on disk now, whatever opening it says: the page reloads and reads it, or why not.
  connect();
  return done();
}

}  // namespace kivo::store
