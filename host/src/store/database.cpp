// The connection: opening the file, what is known of it, and closing.

#include "store/database.hpp"

#include "base/config.hpp"
#include "base/utf8.hpp"
#include "os/files.hpp"
#include "store/data_file.hpp"
#include "store/failures.hpp"
#include "store/sqlite_util.hpp"
#include "store/wal.hpp"

namespace kivo::store {
namespace fs = std::filesystem;
using namespace detail;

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

}  // namespace kivo::store
