#include "backup/files.hpp"

#include <algorithm>
#include <utility>

#include "base/config.hpp"
#include "base/utf8.hpp"
#include "os/files.hpp"

namespace kivo {
namespace fs = std::filesystem;

namespace {

// The directory and the checked name: the first two steps of the commands that take a name.
Result<fs::path> target_path(const DataHome& app, std::string_view name) {
  auto dir = backup_dir(app);
  if (!dir.ok()) return dir;
  auto checked = check_backup_name(name);
  if (!checked) return Result<fs::path>::failure(std::string(kInvalidName));
  return Result<fs::path>::success(dir.value() / *checked);
}

// The limits are the same for both callers; only the treatment of links differs. The text is
// checked after the whole file is in memory, so a file with one bad byte fails entirely.
Result<std::string> read_checked(const fs::path& path, bool follow_links) {
  const os::ReadRules rules{.follow_links = follow_links,
                            .max_size = kMaxBackupSize,
                            .refused_link = kLinkRefused,
                            .refused_kind = kNotAFile,
                            .refused_size = kTooLarge};
  auto bytes = os::read_file(path, rules);
  if (bytes.ok() && !is_valid_utf8(bytes.value())) return Result<std::string>::failure(std::string(kInvalidUtf8));
  return bytes;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

// Windows opens a device, not a file, for these names with any extension ("nul.json", "COM1.txt").
bool is_windows_device(std::string_view name) {
  const std::string_view stem = name.substr(0, name.find('.'));
  for (const char* device : {"con", "prn", "aux", "nul"}) {
    if (same_ignoring_case(stem, device)) return true;
  }
  const bool numbered = stem.size() == 4 && stem[3] >= '0' && stem[3] <= '9';
  return numbered && (same_ignoring_case(stem.substr(0, 3), "com") || same_ignoring_case(stem.substr(0, 3), "lpt"));
}

}  // namespace

std::optional<std::string> check_backup_name(std::string_view name) {
  std::string kept;
  for (const char c : name) {
    const bool allowed =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    if (allowed) kept.push_back(c);
  }
  if (kept.empty() || kept.front() == '.') return std::nullopt;
  // Refused on every system, so that a folder of backups means the same wherever it is copied: Windows
  // drops a final dot ("copia." is "copia") and takes device names for devices.
  if (kept.back() == '.' || is_windows_device(kept)) return std::nullopt;
  return kept;
}

std::optional<std::string> case_twin(const fs::path& dir, std::string_view name) {
  const auto names = os::list_names(dir);
  if (!names.ok()) return std::nullopt;
  for (const auto& other : names.value()) {
    if (other != name && same_ignoring_case(other, name)) return other;
  }
  return std::nullopt;
}

Result<fs::path> backup_dir(const DataHome& app) {
  auto home = app.data_home ? app.data_home() : std::nullopt;
  if (!home) return Result<fs::path>::failure(std::string(kUnknownPath));
  fs::path dir = *home / app.identifier / config::backup_folder;
  if (auto made = os::make_dirs(dir); !made.ok()) return Result<fs::path>::failure(made.error());
  return Result<fs::path>::success(std::move(dir));
}

Result<std::string> backup_write(const DataHome& app, std::string_view name, std::string_view contents) {
  return backup_write_made(app, name, [&](const os::Put& put) {
    (void)put(contents);
    return true;
  });
}

Result<std::string> backup_write_made(const DataHome& app, std::string_view name, const os::Maker& make) {
  using R = Result<std::string>;
  auto target = target_path(app, name);
  if (!target.ok()) return R::failure(target.error());
  const fs::path dir = target.value().parent_path();
  std::string checked = target.value().filename().string();
  if (auto twin = case_twin(dir, checked)) return R::failure(std::string(kCaseTwin) + *twin);
  os::remove_stale_temps(dir, kTempPrefix, kStaleTempAge);
  if (is_stamped(checked) || is_own_form(checked)) {
    // A day of backups every second is beyond any person: an hour of names is plenty.
    return os::create_file_made(
        dir, [&](int i) { return i == 0 ? checked : stamped_later(checked, i); }, 3600, make, kTempPrefix);
  }
  // Any other name is replaced whole, from the whole text.
  std::string contents;
  const bool wanted = make([&](std::string_view piece) {
    contents += piece;
    return true;
  });
  if (!wanted) return R::success(std::string());
  auto replaced = os::replace_file(dir, checked, contents, kTempPrefix);
  if (!replaced.ok()) return R::failure(replaced.error());
  return R::success(std::move(checked));
}

Result<std::string> backup_read(const DataHome& app, std::string_view name) {
  auto target = target_path(app, name);
  if (!target.ok()) return Result<std::string>::failure(target.error());
  return read_checked(target.value(), /*follow_links=*/false);
}

Result<std::vector<std::string>> backup_list(const DataHome& app) {
  using R = Result<std::vector<std::string>>;
  auto dir = backup_dir(app);
  if (!dir.ok()) return R::failure(dir.error());
  auto listed = os::list_names(dir.value());
  if (!listed.ok()) return listed;
  std::vector<std::string> names;
  for (auto& name : listed.value()) {
    // Our temporary files begin with a dot, which the check refuses.
    if (check_backup_name(name) == name) names.push_back(std::move(name));
  }
  // std::string compares its chars as unsigned bytes: byte order, a prefix before a longer name.
  std::sort(names.begin(), names.end());
  return R::success(std::move(names));
}

Done backup_delete(const DataHome& app, std::string_view name) {
  auto target = target_path(app, name);
  if (!target.ok()) return Done::failure(target.error());
  return os::remove_file(target.value());
}

void backup_sweep(const DataHome& app) {
  auto dir = backup_dir(app);
  if (dir.ok()) os::remove_stale_temps(dir.value(), kTempPrefix, kStaleTempAge);
}

Result<std::string> backup_read_path(const fs::path& path) { return read_checked(path, /*follow_links=*/true); }

Done backup_write_path(const fs::path& path, std::string_view contents) {
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  return os::replace_file(dir, utf8_of_path(path.filename()), contents, kTempPrefix);
}

}  // namespace kivo
