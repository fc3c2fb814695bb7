// backup/: everything about backup files, in one folder.
//   format.hpp (here)  a backup's file name and its text: defined once, used by everything below
//   files.hpp          the backups folder and the file commands on it (write, read, list, delete)
//   slices.hpp         the stored slices a backup is checked against, with their shapes and names
//   parse.hpp          a backup's text read without building it (summaries, comparison, restore)
//   summary.hpp        what a backup holds, for the panel, with its cache of summaries
//   same_data.hpp      whether the newest backup already holds the data, with its one cache
//   of_database.hpp    backups written from the database
// How many backups are kept is the page's choice: it deletes the older ones through backup_delete.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kivo {

// A backup's own name: "kivo-finanzas-YYYYMMDD-HHMMSS.json", the local time it was made. Every
// release lists, sorts and rotates backups by it; it never changes.
inline constexpr std::string_view kBackupNameHead = "kivo-finanzas-";
inline constexpr std::string_view kBackupNameTail = ".json";
// What the save dialog proposes when the page's own name does not pass the name check.
inline constexpr std::string_view kExportName = "kivo-finanzas.json";

// The own name of a backup made at `when`.
std::string backup_name(std::chrono::system_clock::time_point when);
// True for "kivo-finanzas-YYYYMMDD-HHMMSS.json" with digits where the stamp goes.
bool is_stamped(std::string_view name);
// The stamped name `seconds` later than stamped `name` (calendar arithmetic on the stamp itself).
std::string stamped_later(std::string_view name, int seconds);
// Named as a backup is ("kivo-finanzas-…json"), stamped or not: what a folder of backups holds.
bool looks_like_backup(std::string_view name);

// The file's text: {"app":"vorediva","ver":1,"ts":<milliseconds since 1970>,"data":{<key>:<text>,…}},
// compact, each stored text a JSON string, in the order given: exactly what the page writes.
std::string backup_text(const std::vector<std::pair<std::string, std::string>>& data,
                        std::chrono::system_clock::time_point when);

}  // namespace kivo
