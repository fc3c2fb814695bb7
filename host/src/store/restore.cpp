// Restoring: over the data, or into a new file that takes a damaged one's place.

#include "store/database.hpp"

#include "base/stamp.hpp"
#include "base/utf8.hpp"
#include "os/clock.hpp"
#include "os/files.hpp"
#include "store/data_file.hpp"
#include "store/failures.hpp"
#include "store/sqlite_util.hpp"

namespace kivo::store {
namespace fs = std::filesystem;
using namespace detail;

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
