#include "backup/same_data.hpp"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "backup/parse.hpp"
#include "backup/slices.hpp"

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

// A slice held empty whose absence means the same (backup/slices.hpp): the same data as a backup without it.
bool empty_as_missing(std::string_view key, std::string_view text) {
  return text == "[]" && std::find(kEmptyWhenMissing.begin(), kEmptyWhenMissing.end(), key) != kEmptyWhenMissing.end();
}

}  // namespace

std::optional<std::uint64_t> file_fingerprint(std::string_view file) {
  // Each entry's text is hashed as it is read and dropped: the file is never held twice.
  // Each entry's hash, or none for one that counts as missing.
  std::vector<std::pair<std::string, std::optional<std::size_t>>> hashed;
  auto read = read_backup(file, [&](std::string& key, std::string& text, EntryKind kind) {
    // A list or an object where a text belongs never equals a database's text.
    std::optional<std::size_t> h = kind == EntryKind::not_text ? ~std::size_t{0} : std::hash<std::string_view>{}(text);
    if (kind != EntryKind::not_text && empty_as_missing(key, text)) h.reset();
    hashed.emplace_back(key, h);
    return true;
  });
  if (!read.ok()) return std::nullopt;
  std::stable_sort(hashed.begin(), hashed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Fingerprint f;
  for (std::size_t i = 0; i < hashed.size(); ++i) {
    // A key given twice counts once, with its last text, as a JSON reader takes it.
    if (i + 1 < hashed.size() && hashed[i + 1].first == hashed[i].first) continue;
    if (!hashed[i].second) continue;
    f.add(hashed[i].first);
    f.add_hash(*hashed[i].second);
  }
  return f.value();
}

std::uint64_t data_fingerprint(const store::Slices& slices) {
  std::vector<const std::pair<std::string, std::string>*> order;
  for (const auto& e : slices) {
    if (ours(e.first) && !empty_as_missing(e.first, e.second)) order.push_back(&e);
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
