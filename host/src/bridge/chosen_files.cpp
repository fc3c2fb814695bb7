/*
 * Keeps two tables keyed by token under one lock: paths waiting to be written, and files partly
 * written. issue fills the first and take empties it; hold and resume pass a file into and out of
 * the second between parts. Each of these four calls first drops what has expired.
 */
#include "bridge/chosen_files.hpp"

#include <algorithm>
#include <cstdint>

namespace kivo {

// The caller must hold mutex_; an entry whose time equals now is already gone.
void ChosenFiles::drop_expired(Clock::time_point now) {
  std::erase_if(pending_, [now](const auto& entry) { return entry.second.until <= now; });
  std::erase_if(held_, [now](const auto& entry) { return entry.second.until <= now; });
}

std::string ChosenFiles::issue(std::filesystem::path file, ChosenKind kind) {
  const std::lock_guard lock(mutex_);
  const auto now = now_();
  drop_expired(now);
  // Makes room before inserting, so the table never exceeds kMaxPending: with 8 waiting, the one
  // with the earliest deadline goes.
  while (pending_.size() >= kMaxPending) {
    const auto oldest = std::min_element(pending_.begin(), pending_.end(),
                                         [](const auto& a, const auto& b) { return a.second.until < b.second.until; });
    pending_.erase(oldest);
  }
  // 128 bits as 32 hexadecimal digits.
  constexpr char kDigits[] = "0123456789abcdef";
  std::string token;
  do {
    token.clear();
    for (int word = 0; word < 4; ++word) {
      auto bits = static_cast<std::uint32_t>(random_());
      // Each 32-bit word gives eight digits, lowest four bits first: 0x0000001F begins "f1".
      for (int digit = 0; digit < 8; ++digit, bits >>= 4) token.push_back(kDigits[bits & 0xF]);
    }
  } while (pending_.contains(token));
  pending_.emplace(token, Choice{std::move(file), kind, now + kLifetime});
  return token;
}

std::optional<std::filesystem::path> ChosenFiles::take(std::string_view token, ChosenKind kind) {
  const std::lock_guard lock(mutex_);
  drop_expired(now_());
  const auto it = pending_.find(token);
  if (it == pending_.end()) return std::nullopt;
  Choice choice = std::move(it->second);
  pending_.erase(it);
  if (choice.kind != kind) return std::nullopt;
  return std::move(choice.file);
}

void ChosenFiles::hold(std::string token, std::unique_ptr<os::PartFile> file) {
  const std::lock_guard lock(mutex_);
  const auto now = now_();
  drop_expired(now);
  // An entry under the same token goes first, so it neither blocks the emplace below nor counts
  // toward the limit.
  held_.erase(token);
  while (held_.size() >= kMaxPending) {
    const auto oldest = std::min_element(held_.begin(), held_.end(),
                                         [](const auto& a, const auto& b) { return a.second.until < b.second.until; });
    held_.erase(oldest);
  }
  held_.emplace(std::move(token), Held{std::move(file), now + kLifetime});
}

std::unique_ptr<os::PartFile> ChosenFiles::resume(std::string_view token) {
  const std::lock_guard lock(mutex_);
  drop_expired(now_());
  const auto it = held_.find(token);
  if (it == held_.end()) return nullptr;
  auto file = std::move(it->second.file);
  held_.erase(it);
  return file;
}

}  // namespace kivo
