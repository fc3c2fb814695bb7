#include "backup/same_data.hpp"

#include <algorithm>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "backup/files.hpp"
#include "backup/format.hpp"
#include "backup/parse.hpp"

namespace kivo {
namespace {

// A hash of the entries in order: enough to tell a household's data apart from its next change.
// Compared only within one run of the program, so the library's own string hash will do.
class Fingerprint {
 public:
  void add(std::string_view bytes) { add_hash(std::hash<std::string_view>{}(bytes)); }
  void add_hash(std::size_t h) { h_ ^= h + 0x9e3779b97f4a7c15ULL + (h_ << 6) + (h_ >> 2); }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0;
};

bool ours(std::string_view key) { return key.starts_with(store::kPrefix) && key.size() > store::kPrefix.size(); }

// The newest backup this process wrote or read, and its data's fingerprint.
struct Newest {
  std::string name;
  std::uint64_t fingerprint;
};
std::mutex newest_mutex;
std::optional<Newest> newest_known;

// The fingerprint of the newest stamped backup in the folder; nothing when there is none or it
// cannot be read.
std::optional<std::uint64_t> newest_fingerprint(const DataHome& app) {
  auto names = backup_list(app);
  if (!names.ok()) return std::nullopt;
  std::optional<std::string> newest;
  for (const auto& n : names.value()) {
    if (is_stamped(n) && (!newest || n > *newest)) newest = n;
  }
  if (!newest) return std::nullopt;
  {
    const std::lock_guard lock(newest_mutex);
    if (newest_known && newest_known->name == *newest) return newest_known->fingerprint;
  }
  auto text = backup_read(app, *newest);
  if (!text.ok()) return std::nullopt;
  auto f = file_fingerprint(text.value());
  if (f) remember_newest_backup(*newest, *f);
  return f;
}

}  // namespace

void remember_newest_backup(const std::string& name, std::uint64_t fingerprint) {
  const std::lock_guard lock(newest_mutex);
  newest_known = Newest{name, fingerprint};
}

void forget_newest_backup() {
  const std::lock_guard lock(newest_mutex);
  newest_known.reset();
}

bool newest_holds(const DataHome& app, std::uint64_t fingerprint) { return newest_fingerprint(app) == fingerprint; }

std::optional<std::uint64_t> file_fingerprint(std::string_view file) {
  // Each entry's text is hashed as it is read and dropped: the file is never held twice.
  std::vector<std::pair<std::string, std::size_t>> hashed;
  auto read = read_backup(file, [&](std::string& key, std::string& text, EntryKind kind) {
    // A list or an object where a text belongs never equals a database's text.
    const std::size_t h = kind == EntryKind::not_text ? ~std::size_t{0} : std::hash<std::string_view>{}(text);
    hashed.emplace_back(key, h);
    return true;
  });
  if (!read.ok()) return std::nullopt;
  std::stable_sort(hashed.begin(), hashed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Fingerprint f;
  for (std::size_t i = 0; i < hashed.size(); ++i) {
    // A key given twice counts once, with its last text, as a JSON reader takes it.
    if (i + 1 < hashed.size() && hashed[i + 1].first == hashed[i].first) continue;
    f.add(hashed[i].first);
    f.add_hash(hashed[i].second);
  }
  return f.value();
}

std::uint64_t data_fingerprint(const store::Slices& slices) {
  std::vector<const std::pair<std::string, std::string>*> order;
  for (const auto& e : slices) {
    if (ours(e.first)) order.push_back(&e);
  }
  std::sort(order.begin(), order.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
  Fingerprint f;
  for (const auto* e : order) {
    f.add(e->first);
    f.add(e->second);
  }
  return f.value();
}

}  // namespace kivo
