#include "backup/of_database.hpp"

#include "backup/files.hpp"
#include "backup/format.hpp"
#include "backup/same_data.hpp"

namespace kivo {
namespace {

// A backup file of the database under `name`; with `only_if_changed`, none when the newest backup
// holds the same data. The name written, or nothing when none was.
Result<std::optional<std::string>> write_backup(const DataHome& app, store::Database& db, const std::string& name,
                                                bool only_if_changed) {
  using R = Result<std::optional<std::string>>;
  auto all = db.read_all();
  if (!all.ok()) return R::failure(all.error());
  const auto fingerprint = data_fingerprint(all.value());
  if (only_if_changed && newest_holds(app, fingerprint)) return R::success(std::nullopt);
  auto written = backup_write(app, name, backup_text(all.value(), std::chrono::system_clock::now()));
  if (!written.ok()) return R::failure(written.error());
  remember_newest_backup(written.value(), fingerprint);
  return R::success(std::move(written.value()));
}

}  // namespace

Result<std::string> write_backup(const DataHome& app, store::Database& db, const std::string& name) {
  auto written = write_backup(app, db, name, /*only_if_changed=*/false);
  if (!written.ok()) return Result<std::string>::failure(written.error());
  return Result<std::string>::success(std::move(*written.value()));
}

Result<std::optional<std::string>> write_backup_if_changed(const DataHome& app, store::Database& db,
                                                           const std::string& name) {
  return write_backup(app, db, name, /*only_if_changed=*/true);
}

}  // namespace kivo
