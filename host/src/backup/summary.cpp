#include "backup/summary.hpp"

#include <map>
#include <mutex>

#include "backup/files.hpp"
#include "backup/parse.hpp"
#include "os/files.hpp"

namespace kivo {
using nlohmann::json;

namespace {

// Summaries already made, by name, with the size and change time of the file they came from: the
// panel asks again each time it opens, and a file of 200,000 movements takes long to read.
struct Known {
  os::Entry file;
  json summary;
};
std::mutex known_mutex;
std::map<std::string, Known, std::less<>> known;

// The file as it is now (which file, which version of it); nothing for anything but a regular file.
std::optional<os::Entry> stat_of(const DataHome& app, std::string_view name) {
  auto dir = backup_dir(app);
  if (!dir.ok() || check_backup_name(name) != name) return std::nullopt;
  const os::Entry entry = os::look(dir.value() / std::string(name));
  if (entry.kind != os::Entry::Kind::file) return std::nullopt;
  return entry;
}

// The same file, unchanged: a rename over it gives another inode, a rewrite another change time.
bool same_file(const os::Entry& a, const os::Entry& b) { return a == b; }

Result<json> summarize(const DataHome& app, std::string_view name) {
  auto text = backup_read(app, name);
  if (!text.ok()) return Result<json>::failure(text.error());
  // Each entry is looked at as it is read: the movements' text is counted, never built or kept.
  std::size_t movs = 0;
  json saldos, tasa;
  bool too_deep = false;
  auto read = read_backup(text.value(), [&](std::string& key, std::string& value, EntryKind kind) {
    if (kind == EntryKind::not_text) return true;
    if (key == "kivoFin_movs") {
      const TextShape shape = shape_of(value);
      if (shape.too_deep) {
        too_deep = true;
        return false;
      }
      movs = shape.json && shape.kind == 'a' ? shape.elements : 0;
    } else if (key == "kivoFin_saldos" && kind == EntryKind::text) {
      saldos = std::move(value);
    } else if (key == "kivoFin_tasa" && kind == EntryKind::text) {
      tasa = std::move(value);
    }
    return true;
  });
  if (!read.ok()) return Result<json>::failure(read.error());
  if (too_deep) return Result<json>::failure(std::string(kTooDeep));
  return Result<json>::success(json{{"movimientos", movs}, {"saldos", std::move(saldos)}, {"tasa", std::move(tasa)}});
}

}  // namespace

Result<json> backup_summary(const DataHome& app, std::string_view name) {
  const auto before = stat_of(app, name);
  if (before) {
    const std::lock_guard lock(known_mutex);
    if (auto it = known.find(name); it != known.end() && same_file(*before, it->second.file)) {
      return Result<json>::success(it->second.summary);
    }
  }
  auto made = summarize(app, name);
  // Kept only when the file did not change while it was read.
  const auto after = stat_of(app, name);
  const std::lock_guard lock(known_mutex);
  if (made.ok() && before && after && same_file(*before, *after)) {
    known.insert_or_assign(std::string(name), Known{*after, made.value()});
  } else {
    known.erase(std::string(name));
  }
  return made;
}

}  // namespace kivo
