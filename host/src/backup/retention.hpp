// Which backup files stay: the 15 newest, and the newest of each of the last 7 days, of each of the
// last 8 weeks and of each of the last 12 months, so the history reaches back a year however often
// the person saves. A marked copy (before "Borrar todo", before a restore, one restored: format.hpp)
// stays at least 30 days whatever the count, and counts in none of the rules meanwhile. Only names
// of our own form are ever given up; any other file in the folder is not ours to delete. Decided
// here only, after every backup the host writes.
#pragma once

#include <string>
#include <vector>

#include "backup/format.hpp"

namespace kivo {

inline constexpr int kKeepNewest = 15;
inline constexpr int kKeepDays = 7;
inline constexpr int kKeepWeeks = 8;
inline constexpr int kKeepMonths = 12;
inline constexpr int kMarkedDays = 30;

// The names of `names` to delete at local time `now`: every one of our form that no rule keeps,
// never one of `spare` (a copy about to be read by a restore).
std::vector<std::string> prunable_backups(const std::vector<std::string>& names, const Civil& now,
                                          const std::vector<std::string>& spare = {});

}  // namespace kivo
