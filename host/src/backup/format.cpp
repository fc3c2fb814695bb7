#include "backup/format.hpp"

#include <cstdio>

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
    const bool ok = i == 8 ? stamp[i] == '-' : stamp[i] >= '0' && stamp[i] <= '9';
    if (!ok) return false;
  }
  return true;
}

std::string stamped_later(std::string_view name, int seconds) {
  using namespace std::chrono;
  const auto num = [&](std::size_t at, std::size_t len) { return std::stoi(std::string(name.substr(at, len))); };
  constexpr std::size_t s = kBackupNameHead.size();
  // Calendar arithmetic on the stamp as it is written, with no time zone: no summer-time change can
  // move it by more than the seconds asked. A month, day or time out of range rolls over into the next.
  const int months = num(s, 4) * 12 + num(s + 4, 2) - 1;  // "0000" and "00" make -1: December of year -1
  const int y = months >= 0 ? months / 12 : (months - 11) / 12;
  const sys_days month_start = year{y} / month{static_cast<unsigned>(months - y * 12 + 1)} / 1;
  const sys_seconds when = month_start + days{num(s + 6, 2) - 1} + hours{num(s + 9, 2)} + minutes{num(s + 11, 2)} +
                           std::chrono::seconds{num(s + 13, 2) + seconds};
  const sys_days day = floor<days>(when);
  const year_month_day date{day};
  const hh_mm_ss time{when - day};
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02u%02u-%02d%02d%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return std::string(kBackupNameHead) + stamp + std::string(kBackupNameTail);
}

bool looks_like_backup(std::string_view name) {
  return name.starts_with(kBackupNameHead) && name.ends_with(kBackupNameTail);
}

std::string backup_text(const std::vector<std::pair<std::string, std::string>>& data,
                        std::chrono::system_clock::time_point when) {
  const auto ts = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  std::size_t size = 64;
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
