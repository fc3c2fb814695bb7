/*
 * Answers from memory what would otherwise need a backup to be read again. Each cached entry is
 * stored with the look() result of its file and is believed only while a fresh look equals it. The
 * mutex guards the caches and the example's name, and it is let go before a file is read, so a
 * slow read on one thread does not hold up the other.
 */
#include "backup/folder.hpp"

#include "backup/files.hpp"
#include "backup/format.hpp"
#include "backup/retention.hpp"
#include "backup/same_data.hpp"
#include "backup/summary.hpp"

namespace kivo {

std::optional<os::Entry> BackupFolder::look(const std::string& name) const {
  auto dir = backup_dir(app_);
  // A refused name checks to nothing, which also differs from `name`, so one comparison drops
  // refused and altered names: "a b.json" comes back as "ab.json".
  if (!dir.ok() || check_backup_name(name) != name) return std::nullopt;
  const os::Entry entry = os::look(dir.value() / name);
  if (entry.kind != os::Entry::Kind::file) return std::nullopt;
  return entry;
}

Result<nlohmann::json> BackupFolder::summary(const std::string& name) {
  const auto before = look(name);
  if (before) {
    const std::lock_guard lock(mutex_);
    if (auto it = summaries_.find(name); it != summaries_.end() && it->second.file == *before) {
      return Result<nlohmann::json>::success(it->second.summary);
    }
  }
  auto made = backup_summary(app_, name);
  // Kept only when the file did not change while it was read.
  const auto after = look(name);
  const std::lock_guard lock(mutex_);
  if (made.ok() && before && after && *before == *after) {
    summaries_.insert_or_assign(name, Summary{*after, made.value()});
  } else {
    // An older entry goes too, though the caller still gets the summary just made.
    summaries_.erase(name);
  }
  return made;
}

std::optional<std::string> BackupFolder::holder(std::uint64_t fingerprint) {
  std::optional<Held> held;
  {
    const std::lock_guard lock(mutex_);
    held = held_;
  }
  // A deleted file looks like nothing, which equals no entry, so the search moves on to the
  // folder.
  if (held && look(held->name) == held->file) {
    if (held->fingerprint == fingerprint) return held->name;
    return std::nullopt;
  }
  auto names = backup_list(app_);
  if (!names.ok()) return std::nullopt;
  std::optional<std::string> newest;
  for (const auto& n : names.value()) {
    // Stamps are zero-padded, so text order is time order.
    if (is_own_form(n) && (!newest || n > *newest)) newest = n;
  }
  if (!newest) return std::nullopt;
  // Looked at before the read: a file replaced meanwhile no longer matches the entry stored, and
  // the next call reads again.
  const auto file = look(*newest);
  auto text = backup_read(app_, *newest);
  if (!text.ok() || !file) return std::nullopt;
  const auto f = file_fingerprint(text.value());
  if (!f) return std::nullopt;
  {
    const std::lock_guard lock(mutex_);
    held_ = Held{*newest, *file, *f};
  }
  return *f == fingerprint ? newest : std::nullopt;
}

void BackupFolder::remember(const std::string& name, std::uint64_t fingerprint) {
  const auto file = look(name);
  const std::lock_guard lock(mutex_);
  if (file) {
    held_ = Held{name, *file, fingerprint};
  } else {
    held_.reset();
  }
}

void BackupFolder::rotate(const std::vector<std::string>& spare) {
  auto names = backup_list(app_);
  if (!names.ok()) return;
  std::string example;
  {
    const std::lock_guard lock(mutex_);
    example = example_;
  }
  std::erase(names.value(), example);
  for (const auto& name : prunable_backups(names.value(), civil_now(), spare)) (void)backup_delete(app_, name);
}

void BackupFolder::set_example(const std::string& name) {
  const std::lock_guard lock(mutex_);
  example_ = name;
}

}  // namespace kivo
