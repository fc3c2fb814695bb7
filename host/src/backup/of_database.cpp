#include "backup/of_database.hpp"

#include <algorithm>

#include "backup/files.hpp"
#include "backup/same_data.hpp"

namespace kivo {
namespace {

// The name `ask` writes under: its stamp, with the mark asked for.
std::string name_for(const BackupAsk& ask) {
  if (ask.mark == Mark::none) return ask.name;
  const std::string plain = marked_name(std::chrono::system_clock::now(), Mark::none);
  std::string marked = marked_name(std::chrono::system_clock::now(), ask.mark);
  if (!is_stamped(ask.name)) return marked;
  // The page's stamp, with the mark's words after it.
  return ask.name.substr(0, ask.name.size() - kBackupNameTail.size()) +
         marked.substr(plain.size() - kBackupNameTail.size());
}

bool marked(const std::string& name) {
  const auto own = parse_own_name(name);
  return own && own->mark != Mark::none;
}

}  // namespace

Result<std::optional<std::string>> write_backup(BackupFolder& folder, const store::Slices& slices, const BackupAsk& ask,
                                                bool example) {
  using R = Result<std::optional<std::string>>;
  const auto fingerprint = data_fingerprint(slices);
  const auto holder = folder.holder(fingerprint);
  if (ask.only_if_changed && holder) return R::success(std::nullopt);
  // Two backups in a row never hold the same data: the one there stands for this one, unless this
  // one is marked and that one is not (it then gives way once the marked one is written).
  if (holder && (ask.mark == Mark::none || marked(*holder))) return R::success(*holder);
  auto written = backup_write(folder.app(), name_for(ask), backup_text(slices, std::chrono::system_clock::now()));
  if (!written.ok()) return R::failure(written.error());
  folder.remember(written.value(), fingerprint);
  if (holder && std::find(ask.spare.begin(), ask.spare.end(), *holder) == ask.spare.end()) {
    (void)backup_delete(folder.app(), *holder);
  }
  // A backup of the example data takes no one's place: no rotation follows it, and the later ones
  // of this run neither count nor delete it.
  if (example && ask.mark == Mark::none) {
    folder.set_example(written.value());
  } else {
    folder.rotate(ask.spare);
  }
  return R::success(std::move(written.value()));
}

Result<std::optional<std::string>> write_backup(BackupFolder& folder, store::Database& db, const BackupAsk& ask) {
  auto all = db.read_all();
  if (!all.ok()) return Result<std::optional<std::string>>::failure(all.error());
  return write_backup(folder, all.value(), ask, db.example_only());
}

}  // namespace kivo
