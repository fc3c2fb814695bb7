/*
 * Builds and recognises backup names, and writes a backup's text as one JSON object. A name is a
 * fixed head, a 15-character local time stamp and a fixed tail; is_stamped tests that exact form,
 * which stamped_later relies on when it cuts out the digits.
 */
#include "backup/format.hpp"

#include <ctime>

#include "base/json.hpp"
#include "base/stamp.hpp"

namespace kivo {

std::string backup_name(std::chrono::system_clock::time_point when) {
  return std::string(kBackupNameHead) + local_stamp(when) + std::string(kBackupNameTail);
}

bool is_stamped(std::string_view name) {
  if (name.size() != kBackupNameHead.size() + 15 + kBackupNameTail.size() || !name.starts_with(kBackupNameHead) ||
      !name.ends_with(kBackupNameTail)) {
    return false;
  }
  const std::string_view stamp = name.substr(kBackupNameHead.size(), 15);
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    // Position 8 is the hyphen in "20250105-235959", the others digits. Ranges are not checked, so
    // month 99 passes.
    const bool ok = i == 8 ? stamp[i] == '-' : stamp[i] >= '0' && stamp[i] <= '9';
    if (!ok) return false;
  }
  return true;
}

// Needs a name that is_stamped accepts. The seconds may run past 59 and timegm carries them over:
// 20250105-235959 plus 1 gives 20250106-000000.
std::string stamped_later(std::string_view name, int seconds) {
  const auto num = [&](std::size_t at, std::size_t len) { return std::stoi(std::string(name.substr(at, len))); };
  constexpr std::size_t s = kBackupNameHead.size();
  std::tm t{};
  t.tm_year = num(s, 4) - 1900;
  t.tm_mon = num(s + 4, 2) - 1;
  t.tm_mday = num(s + 6, 2);
  t.tm_hour = num(s + 9, 2);
  t.tm_min = num(s + 11, 2);
  t.tm_sec = num(s + 13, 2) + seconds;
  // As universal time: no summer-time change can move the stamp by more than the seconds asked.
  const std::time_t when = ::timegm(&t);
  std::tm later{};
  ::gmtime_r(&when, &later);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &later);
  return std::string(kBackupNameHead) + stamp + std::string(kBackupNameTail);
}

bool looks_like_backup(std::string_view name) {
  return name.starts_with(kBackupNameHead) && name.ends_with(kBackupNameTail);
}

std::string backup_text(const std::vector<std::pair<std::string, std::string>>& data,
                        std::chrono::system_clock::time_point when) {
  const auto ts = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  std::size_t size = 64;
  // An estimate that saves regrowing the string, not a limit: an eighth extra for escapes, and 8
  // for quotes, colon and comma. A 12-byte key with an 800-byte value counts 920.
  for (const auto& [k, v] : data) size += k.size() + v.size() + v.size() / 8 + 8;
  std::string out;
  out.reserve(size);
  out += R"({"app":"vorediva","ver":1,"ts":)";
  out += std::to_string(ts);
  out += R"(,"data":{)";
  bool first = true;
  for (const auto& [k, v] : data) {
    if (!first) out += ',';
    first = false;
    append_json_text(out, k);
    out += ':';
    append_json_text(out, v);
  }
  out += "}}";
  return out;
}

}  // namespace kivo
