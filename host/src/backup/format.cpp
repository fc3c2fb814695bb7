/*
 * Makes and reads the names of backups, and makes their text. Names are taken apart by fixed
 * positions: head, a stamp of 15 characters, an optional mark, tail. parse_own_name is the strict
 * reader that the other name functions lean on for marks and real dates, while is_stamped looks
 * only at the shape. The text is made either at once from joined values or through the builder,
 * whose calls go entry, its pieces, the next entry, then one close or finish.
 */
#include "backup/format.hpp"

#include <cstdio>

#include "base/json.hpp"
#include "base/stamp.hpp"
#include "os/clock.hpp"

namespace kivo {

std::string backup_name(std::chrono::system_clock::time_point when) {
  return std::string(kBackupNameHead) + local_stamp(os::local_time(when)) + std::string(kBackupNameTail);
}

namespace {

constexpr std::size_t kStampSize = 15;  // YYYYMMDD-HHMMSS
constexpr std::string_view kBeforeReset = "-antes-de-borrar";
constexpr std::string_view kBeforeRestore = "-antes-de-restaurar";
constexpr std::string_view kRestored = "-restaurada-";

bool stamp_digits(std::string_view stamp) {
  if (stamp.size() != kStampSize) return false;
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    const bool ok = i == 8 ? stamp[i] == '-' : stamp[i] >= '0' && stamp[i] <= '9';
    if (!ok) return false;
  }
  return true;
}

// The stamp's fields when it names a real moment.
std::optional<Civil> civil_of(std::string_view stamp) {
  if (!stamp_digits(stamp)) return std::nullopt;
  // Reads digits without a check of its own, so it must come after stamp_digits; four digits at
  // most cannot overflow an int.
  const auto num = [&](std::size_t at, std::size_t len) {
    int v = 0;
    for (std::size_t i = at; i < at + len; ++i) v = v * 10 + (stamp[i] - '0');
    return v;
  };
  Civil c{num(0, 4), num(4, 2), num(6, 2), num(9, 2), num(11, 2), num(13, 2)};
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (c.month < 1 || c.month > 12 || c.hour > 23 || c.minute > 59 || c.second > 59) return std::nullopt;
  // 2000 is a leap year and 1900 is not, so "20000229" passes and "19000229" is refused.
  const bool leap = (c.year % 4 == 0 && c.year % 100 != 0) || c.year % 400 == 0;
  const int days = kDays[c.month - 1] + (c.month == 2 && leap ? 1 : 0);
  if (c.day < 1 || c.day > days) return std::nullopt;
  return c;
}

}  // namespace

bool is_stamped(std::string_view name) {
  // The exact size, 14 + 15 + 5 = 34, leaves no room for a mark. The date itself is not checked:
  // day 20240230 passes here, but parse_own_name refuses it.
  return name.size() == kBackupNameHead.size() + kStampSize + kBackupNameTail.size() &&
         name.starts_with(kBackupNameHead) && name.ends_with(kBackupNameTail) &&
         stamp_digits(name.substr(kBackupNameHead.size(), kStampSize));
}

std::string stamped_later(std::string_view name, int seconds) {
  using namespace std::chrono;
  // std::stoi throws where there is no digit, so the name must already be known to carry a stamp
  // after the head.
  const auto num = [&](std::size_t at, std::size_t len) { return std::stoi(std::string(name.substr(at, len))); };
  constexpr std::size_t s = kBackupNameHead.size();
  // Calendar arithmetic on the stamp as it is written, with no time zone: no summer-time change can
  // move it by more than the seconds asked. A month, day or time out of range rolls over into the next.
  const int months = num(s, 4) * 12 + num(s + 4, 2) - 1;  // "0000" and "00" make -1: December of year -1
  // Division rounds toward zero, so negative counts need the shift by 11. Month 13 of 2024 gives
  // 24288 + 12 = 24300, hence year 2025 and month 1.
  const int y = months >= 0 ? months / 12 : (months - 11) / 12;
  const sys_days month_start = year{y} / month{static_cast<unsigned>(months - y * 12 + 1)} / 1;
  // The day and time are added as durations, so they carry by themselves: "20240131-235959" one
  // second later is "20240201-000000".
  const sys_seconds when = month_start + days{num(s + 6, 2) - 1} + hours{num(s + 9, 2)} + minutes{num(s + 11, 2)} +
                           std::chrono::seconds{num(s + 13, 2) + seconds};
  // floor, not a cast: for a moment before 1970 a cast would round up to the next day and leave a
  // negative time.
  const sys_days day = floor<days>(when);
  const year_month_day date{day};
  const hh_mm_ss time{when - day};
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02u%02u-%02d%02d%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  // What follows the first stamp is copied as it is, so a mark and a restored copy's second stamp
  // stay the same.
  return std::string(kBackupNameHead) + stamp + std::string(name.substr(s + kStampSize));
}

Civil civil_now() {
  const std::tm local = os::local_time(std::chrono::system_clock::now());
  // std::tm counts years from 1900 and months from 0.
  return Civil{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::optional<OwnName> parse_own_name(std::string_view name) {
  // The head ends in "-" and the tail begins with ".", so the two cannot overlap in a short name
  // and removing both stays within it.
  if (!name.starts_with(kBackupNameHead) || !name.ends_with(kBackupNameTail)) return std::nullopt;
  std::string_view rest = name.substr(kBackupNameHead.size());
  rest.remove_suffix(kBackupNameTail.size());
  const auto made = civil_of(rest.substr(0, kStampSize));
  if (!made) return std::nullopt;
  // substr throws past the end; the stamp accepted above proves that `rest` has at least 15
  // characters.
  const std::string_view mark = rest.substr(kStampSize);
  if (mark.empty()) return OwnName{*made, Mark::none, *made};
  if (mark == kBeforeReset) return OwnName{*made, Mark::before_reset, *made};
  if (mark == kBeforeRestore) return OwnName{*made, Mark::before_restore, *made};
  if (mark.starts_with(kRestored)) {
    // civil_of wants exactly 15 characters, so anything after the second stamp makes the name not
    // ours.
    if (const auto since = civil_of(mark.substr(kRestored.size()))) return OwnName{*made, Mark::restored, *since};
  }
  return std::nullopt;
}

std::string marked_name(std::chrono::system_clock::time_point when, Mark mark) {
  // Any other mark gives the plain stamped name; name_for in of_database.cpp asks for Mark::none
  // to learn where the mark's words begin.
  const std::string_view tail = mark == Mark::before_reset     ? kBeforeReset
                                : mark == Mark::before_restore ? kBeforeRestore
                                                               : "";
  return std::string(kBackupNameHead) + local_stamp(os::local_time(when)) + std::string(tail) +
         std::string(kBackupNameTail);
}

std::optional<std::string> restored_name(std::string_view name, std::chrono::system_clock::time_point when) {
  if (!is_own_form(name)) return std::nullopt;
  // Only the first stamp is taken, so an earlier mark is replaced, not added to:
  // "…20240105-101500-restaurada-20240106-090000.json" restored again keeps 20240105-101500 and
  // gets a new second stamp.
  const std::string_view stamp = name.substr(kBackupNameHead.size(), kStampSize);
  return std::string(kBackupNameHead) + std::string(stamp) + std::string(kRestored) +
         local_stamp(os::local_time(when)) + std::string(kBackupNameTail);
}

bool looks_like_backup(std::string_view name) {
  return name.starts_with(kBackupNameHead) && name.ends_with(kBackupNameTail);
}

BackupTextBuilder::BackupTextBuilder(std::chrono::system_clock::time_point when, std::size_t room) {
  const auto ts = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  out_.reserve(room + 64);
  out_ += R"({"app":"vorediva","ver":1,"ts":)";
  out_ += std::to_string(ts);
  out_ += R"(,"data":{)";
}

void BackupTextBuilder::entry(std::string_view key) {
  // The previous entry's text is still open, and its quote must close before the comma. After
  // entry("a"), piece("1"), entry("b") the data reads "a":"1","b":" and waits for pieces.
  if (open_) out_ += '"';
  if (!first_) out_ += ',';
  first_ = false;
  append_json_text(out_, key);
  out_ += R"(:")";
  open_ = true;
}

void BackupTextBuilder::piece(std::string_view bytes) {
  // After the first bad piece the later ones are dropped and the text is incomplete, so a caller
  // must ask whole_utf8() before using it.
  if (utf8_ && !append_json_escaped(out_, bytes)) utf8_ = false;
}

void BackupTextBuilder::close() {
  // With no entry there is no quote to close, and the data ends as an empty object. A second call
  // would add the braces again; finish() already makes this call.
  if (open_) out_ += '"';
  open_ = false;
  out_ += "}}";
}

std::string BackupTextBuilder::finish() {
  close();
  return std::move(out_);
}

std::string backup_text(const std::vector<std::pair<std::string, std::string>>& data,
                        std::chrono::system_clock::time_point when) {
  const auto ts = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  std::size_t size = 64;
  // An estimate to spare regrowth, not a limit: an eighth more for escapes, and 8 for the quotes,
  // colon and comma. A key of 1 byte with a text of 800 counts 909.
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
    // Each text is handed over whole here, which is why write_backup turns to this function when
    // the builder meets bytes that are no UTF-8.
    append_json_text(out, v);
  }
  out += "}}";
  return out;
}

}  // namespace kivo
