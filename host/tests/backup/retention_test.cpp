#include "backup/retention.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>

namespace kivo {
namespace {

// Calendar arithmetic on local fields, with no time zone: the rules count calendar days only.
Civil shifted(Civil c, int days, int minutes = 0) {
  using namespace std::chrono;
  const sys_seconds when = sys_days{year{c.year} / c.month / c.day} + std::chrono::days{days} + hours{c.hour} +
                           std::chrono::minutes{c.minute + minutes} + seconds{c.second};
  const sys_days day = floor<std::chrono::days>(when);
  const year_month_day d{day};
  const hh_mm_ss t{when - day};
  return {static_cast<int>(d.year()),
          static_cast<int>(static_cast<unsigned>(d.month())),
          static_cast<int>(static_cast<unsigned>(d.day())),
          static_cast<int>(t.hours().count()),
          static_cast<int>(t.minutes().count()),
          static_cast<int>(t.seconds().count())};
}
std::string stamp(const Civil& c) {
  char s[32];
  std::snprintf(s, sizeof s, "%04d%02d%02d-%02d%02d%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
  return s;
}
std::string at(const Civil& c, const std::string& mark = "") { return "kivo-finanzas-" + stamp(c) + mark + ".json"; }

const Civil kNow{2026, 12, 16, 12, 0, 0};  // Wednesday 16 December 2026
std::string ago(int days, int minutes = 0) { return at(shifted(kNow, -days, -minutes)); }

std::vector<std::string> kept(const std::vector<std::string>& names, const Civil& now = kNow,
                              const std::vector<std::string>& spare = {}) {
  const auto gone = prunable_backups(names, now, spare);
  std::vector<std::string> out;
  for (const auto& n : names) {
    if (std::find(gone.begin(), gone.end(), n) == gone.end()) out.push_back(n);
  }
  return out;
}

std::vector<std::string> seconds_apart(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(at(Civil{2026, 12, 16, 11, 59, 59 - i * 3}));
  return names;
}

TEST(Retention, FifteenNewestAndTheCopyBeingRestored) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    std::vector<std::string> spare;
    std::vector<std::string> gone;
  };
  std::vector<std::string> old15;
  for (int i = 0; i < 15; ++i) old15.push_back(ago(400 + i));
  const auto burst = seconds_apart(16);
  auto burst_and_one = burst;
  burst_and_one.push_back(ago(0, 30));
  const Case cases[] = {
      {"at most fifteen, however old, all stay", old15, {}, {}},
      {"16 saves a few seconds apart leave the fifteen newest", burst, {}, {burst[15]}},
      {"the copy being restored, the oldest of 16, stays", burst, {burst[15]}, {}},
      {"any other old copy still goes", burst_and_one, {burst[15]}, {ago(0, 30)}},
  };
  for (const auto& c : cases) EXPECT_EQ(prunable_backups(c.names, kNow, c.spare), c.gone) << c.what;
}

TEST(Retention, AfterABurstTheNewestOfEachEarlierDayWeekAndMonthStays) {
  std::vector<std::string> burst, names;
  for (int i = 0; i < 40; ++i) burst.push_back(ago(0, i));
  const std::vector<std::string> history = {
      ago(1),   ago(1, 30),  // yesterday: the later one stays
      ago(6),   ago(7),      // Thu 10 and Wed 9 December: both last week; day 6 is also within 7 days
      ago(20),  ago(22),     // Thu 26 and Tue 24 November: one week, the newer stays
      ago(60),  ago(62),     // October: one month, beyond the eight weeks
      ago(200),              // May
      ago(400),              // over a year: nothing keeps it
  };
  names = burst;
  names.insert(names.end(), history.begin(), history.end());
  const auto k = kept(names);
  const std::vector<std::string> burst_kept(burst.begin(), burst.begin() + 15);
  std::vector<std::string> k_burst, k_history;
  for (const auto& n : k) (std::find(burst.begin(), burst.end(), n) != burst.end() ? k_burst : k_history).push_back(n);
  EXPECT_EQ(k_burst, burst_kept);
  EXPECT_EQ(k_history, (std::vector<std::string>{ago(1), ago(6), ago(20), ago(60), ago(200)}));
}

TEST(Retention, ASaveEveryDayForOverAYearKeepsEachOfTheLast12MonthsAnd8Weeks) {
  std::vector<std::string> names;
  for (int d = 0; d < 420; ++d) names.push_back(ago(d));
  const auto list = kept(names);
  const std::set<std::string> k(list.begin(), list.end());
  EXPECT_LE(k.size(), 15u + 7 + 8 + 12);
  // The last day of each earlier month (the first of the next one, a day back), and each earlier week's Sunday.
  for (int m = 1; m < 12; ++m) EXPECT_TRUE(k.contains(at(shifted(Civil{2026, 13 - m, 1, 12, 0, 0}, -1)))) << m;
  for (int w = 1; w < 8; ++w) EXPECT_TRUE(k.contains(at(shifted(Civil{2026, 12, 13, 12, 0, 0}, -7 * (w - 1))))) << w;
  EXPECT_FALSE(k.contains(at(Civil{2025, 12, 31, 12, 0, 0})));
  for (int d = 0; d < 15; ++d) EXPECT_TRUE(k.contains(ago(d))) << d;
}

TEST(Retention, NeverGivesUpAForeignName) {
  const char* foreign[] = {
      "notes.json",
      "kivo-finanzas-manual.json",
      "kivo-finanzas-20200101-000000.json.bak",
      "kivo-finanzas-20201301-000000.json",  // month 13
      "kivo-finanzas-20210229-000000.json",  // no 29 February in 2021
      "kivo-finanzas-20200101-006000.json",  // minute 60
      "Kivo-finanzas-20200101-000000.json",
      "kivo-finanzas-2020011-0000000.json",
      "kivo-finanzas-20200101-000000-otra-cosa.json",
      "kivo-finanzas-20200101-000000-restaurada-2020.json",
  };
  for (const char* name : foreign) {
    std::vector<std::string> names = {name};
    for (int i = 0; i < 30; ++i) names.push_back(ago(500 + i));
    const auto gone = prunable_backups(names, kNow);
    EXPECT_EQ(std::count(gone.begin(), gone.end(), name), 0) << name;
    EXPECT_EQ(gone.size(), 15u) << name;  // the old stamped ones beyond fifteen do go
  }
}

TEST(Retention, AClockSetBackKeepsTheFifteenByNameAndNeverTheNewest) {
  std::vector<std::string> names;
  for (int i = 0; i < 20; ++i) names.push_back(ago(-30 - i));
  names.push_back(ago(0));
  const auto gone = prunable_backups(names, kNow);
  EXPECT_EQ(std::count(gone.begin(), gone.end(), ago(0)), 0);  // today's newest: the day rule keeps it
  EXPECT_EQ(gone.size(), 5u);
}

// The copies a person most needs: before "Borrar todo", before a restore, the one restored. Each
// stays 30 days whatever the count, takes no place among the fifteen meanwhile, and after that is
// an old backup like any other.
TEST(Retention, MarkedCopiesStayThirtyDaysWhateverTheCount) {
  const std::string before_reset = at(shifted(kNow, -2), "-antes-de-borrar");
  const std::string before_restore = at(shifted(kNow, -29), "-antes-de-restaurar");
  // Restored today, made 100 days ago: its 30 days count from the restore.
  const std::string restored = at(shifted(kNow, -100), "-restaurada-" + stamp(shifted(kNow, 0, -5)));
  const std::string expired = at(shifted(kNow, -31), "-antes-de-borrar");
  const std::string expired_restored = at(shifted(kNow, -300), "-restaurada-" + stamp(shifted(kNow, -40)));
  std::vector<std::string> names = seconds_apart(15);
  names.insert(names.end(), {before_reset, before_restore, restored, expired, expired_restored});
  // A plain copy a minute after each expired one takes its day, week and month.
  names.insert(names.end(), {at(shifted(kNow, -31, 1)), at(shifted(kNow, -300, 1))});
  const auto gone = prunable_backups(names, kNow);
  const std::set<std::string> g(gone.begin(), gone.end());
  struct Case {
    std::string name;
    bool stays;
  };
  const Case cases[] = {
      {before_reset, true},      {before_restore, true}, {restored, true},  {expired, false},
      {expired_restored, false}, {names[0], true},       {names[14], true},  // the fifteen ordinary ones all stay: the
                                                                             // marked ones take none of their places
  };
  for (const auto& c : cases) EXPECT_EQ(!g.contains(c.name), c.stays) << c.name;
  // Expired, a marked copy is an ordinary old one: alone, the fifteen newest keep it.
  EXPECT_EQ(kept({expired}), std::vector<std::string>{expired});
}

TEST(Retention, OwnNamesReadBackAsWritten) {
  struct Case {
    const char* name;
    bool own;
    Mark mark;
  };
  const Case cases[] = {
      {"kivo-finanzas-20250105-093007.json", true, Mark::none},
      {"kivo-finanzas-20250105-093007-antes-de-borrar.json", true, Mark::before_reset},
      {"kivo-finanzas-20250105-093007-antes-de-restaurar.json", true, Mark::before_restore},
      {"kivo-finanzas-20250105-093007-restaurada-20270102-093000.json", true, Mark::restored},
      {"kivo-finanzas-20250105-093007-restaurada-20271302-093000.json", false, Mark::none},
      {"kivo-finanzas-20250105-093007-antes.json", false, Mark::none},
      {"kivo-finanzas-20250105-093007.json ", false, Mark::none},
  };
  for (const auto& c : cases) {
    const auto own = parse_own_name(c.name);
    EXPECT_EQ(own.has_value(), c.own) << c.name;
    if (own) {
      EXPECT_EQ(own->mark, c.mark) << c.name;
    }
  }
  // A marked name moves on to the next free second as a plain one does, its mark kept.
  EXPECT_EQ(stamped_later("kivo-finanzas-20251231-235959-antes-de-borrar.json", 1),
            "kivo-finanzas-20260101-000000-antes-de-borrar.json");
  const auto again =
      restored_name("kivo-finanzas-20250105-093007-restaurada-20260101-000000.json", std::chrono::system_clock::now());
  ASSERT_TRUE(again.has_value());
  EXPECT_TRUE(again->starts_with("kivo-finanzas-20250105-093007-restaurada-")) << *again;
  EXPECT_EQ(parse_own_name(*again)->mark, Mark::restored);
  EXPECT_FALSE(restored_name("mi-copia.json", std::chrono::system_clock::now()).has_value());
}

}  // namespace
}  // namespace kivo
