#include "backup/same_data.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "backup/parse.hpp"
#include "backup/slices.hpp"

namespace kivo {
namespace {

// A hash of the entries in order: enough to tell a household's data apart from its next change.
// Compared only within one run of the program.
class Fingerprint {
 public:
  void add(std::string_view bytes) {
    TextHash h;
    h.add(bytes);
    add_hash(h.value());
  }
  void add_hash(std::uint64_t h) { h_ ^= h + 0x9e3779b97f4a7c15ULL + (h_ << 6) + (h_ >> 2); }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0;
};

constexpr std::uint64_t kPrime1 = 0x9e3779b185ebca87ULL;
constexpr std::uint64_t kPrime2 = 0xc2b2ae3d27d4eb4fULL;

std::uint64_t rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

std::uint64_t mix(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  return x ^ (x >> 33);
}

}  // namespace

bool empty_as_missing(std::string_view key, std::string_view text) {
  return text == "[]" && std::find(kEmptyWhenMissing.begin(), kEmptyWhenMissing.end(), key) != kEmptyWhenMissing.end();
}

// Four independent lanes of 8 bytes each per step: tens of megabytes hash in a few milliseconds.
void TextHash::block(const unsigned char* p) {
  for (std::size_t i = 0; i < 4; ++i) {
    std::uint64_t w;
    std::memcpy(&w, p + (8 * i), 8);
    lanes_[i] = rotl(lanes_[i] + w * kPrime2, 31) * kPrime1;
  }
}

void TextHash::add(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size();
  length_ += n;
  if (count_ > 0) {
    const std::size_t take = std::min(n, sizeof held_ - count_);
    std::memcpy(held_ + count_, p, take);
    count_ += take;
    p += take;
    n -= take;
    if (count_ < sizeof held_) return;
    block(held_);
    count_ = 0;
  }
  for (; n >= sizeof held_; n -= sizeof held_, p += sizeof held_) block(p);
  std::memcpy(held_, p, n);
  count_ = n;
}

std::uint64_t TextHash::value() const {
  TextHash last = *this;
  // The bytes held, padded with zeros, then the length: "a" and "a\0" differ.
  std::memset(last.held_ + count_, 0, sizeof held_ - count_);
  last.block(last.held_);
  std::uint64_t h = mix(length_);
  for (const std::uint64_t lane : last.lanes_) h = mix(h ^ lane) * kPrime1;
  return h;
}

bool fingerprinted(std::string_view key) {
  return key.starts_with(store::kPrefix) && key.size() > store::kPrefix.size();
}

std::uint64_t fingerprint_of(std::vector<std::pair<std::string, std::optional<std::uint64_t>>> hashed) {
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

std::optional<std::uint64_t> file_fingerprint(std::string_view file) {
  // Each entry's text is hashed as it is read and dropped: the file is never held twice.
  std::vector<std::pair<std::string, std::optional<std::uint64_t>>> hashed;
  auto read = read_backup(file, [&](std::string& key, std::string& text, EntryKind kind) {
    // A list or an object where a text belongs never equals a database's text.
    std::optional<std::uint64_t> h = ~std::uint64_t{0};
    if (kind != EntryKind::not_text) {
      TextHash t;
      t.add(text);
      h = t.value();
      if (empty_as_missing(key, text)) h.reset();
    }
    hashed.emplace_back(key, h);
    return true;
  });
  if (!read.ok()) return std::nullopt;
  return fingerprint_of(std::move(hashed));
}

std::uint64_t data_fingerprint(const store::Slices& slices) {
  std::vector<std::pair<std::string, std::optional<std::uint64_t>>> hashed;
  for (const auto& [key, text] : slices) {
    if (!fingerprinted(key) || empty_as_missing(key, text)) continue;
    TextHash t;
    t.add(text);
    hashed.emplace_back(key, t.value());
  }
  return fingerprint_of(std::move(hashed));
}

}  // namespace kivo
