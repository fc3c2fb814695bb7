#include "backup/retention.hpp"

#include <algorithm>
#include <set>

namespace kivo {
namespace {

// Days since 1970-01-01 of a calendar date (proleptic Gregorian): whole days between local dates,
// whatever a summer-time change does to the hours.
long day_number(const Civil& c) {
  const int y = c.year - (c.month <= 2 ? 1 : 0);
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (c.month + (c.month > 2 ? -3 : 9)) + 2) / 5 + c.day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The day number of the Monday of the week of day `d` (1970-01-01 was a Thursday).
long week_start(long d) { return d - (((d + 3) % 7) + 7) % 7; }

}  // namespace

std::vector<std::string> prunable_backups(const std::vector<std::string>& names, const Civil& now,
                                          const std::vector<std::string>& spare) {
  struct Ours {
    const std::string* name;
    Civil at;
  };
  const long today = day_number(now);
  std::vector<Ours> ranked;
  std::set<std::string> kept(spare.begin(), spare.end());
  for (const auto& name : names) {
    const auto own = parse_own_name(name);
    if (!own) continue;
    // A clock set back makes the mark look younger, never older: it stays.
    if (own->mark != Mark::none && today - day_number(own->kept_since) < kMarkedDays) {
      kept.insert(name);
      continue;
    }
    ranked.push_back({&name, own->made});
  }
  // Newest first; the stamp's form makes name order the order in time.
  std::sort(ranked.begin(), ranked.end(), [](const Ours& a, const Ours& b) { return *a.name > *b.name; });
  for (std::size_t i = 0; i < ranked.size() && i < kKeepNewest; ++i) kept.insert(*ranked[i].name);
  std::set<long> days, weeks, months;
  const auto keep_newest_of = [&](std::set<long>& taken, long bucket, const std::string& name) {
    if (taken.insert(bucket).second) kept.insert(name);
  };
  const long this_week = week_start(today);
  for (const auto& [name, at] : ranked) {
    const long d = today - day_number(at);
    if (d >= 0 && d < kKeepDays) keep_newest_of(days, d, *name);
    const long w = (this_week - week_start(day_number(at))) / 7;
    if (w >= 0 && w < kKeepWeeks) keep_newest_of(weeks, w, *name);
    const long m = (now.year - at.year) * 12L + now.month - at.month;
    if (m >= 0 && m < kKeepMonths) keep_newest_of(months, m, *name);
  }
  std::vector<std::string> gone;
  for (const auto& r : ranked) {
    if (!kept.contains(*r.name)) gone.push_back(*r.name);
  }
  return gone;
}

}  // namespace kivo
