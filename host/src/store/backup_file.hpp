// Backup files made from the database: the same format the page writes ({"app","ver","ts","data"}).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "../paths.hpp"
#include "../result.hpp"
#include "database.hpp"

namespace kivo::store {

// "kivo-finanzas-YYYYMMDD-HHMMSS.json" in local time.
std::string backup_name(std::chrono::system_clock::time_point when);

// The whole text of a backup file of the database as it is now.
Result<std::string> backup_contents(Database& db, std::chrono::system_clock::time_point when);

// Writes that file into the backups folder under `name` (or, when a backup already has that name,
// under the next free one: see backup_write). The name written.
Result<std::string> write_backup(const AppHandle& app, Database& db, const std::string& name);

// The same, but only when the data differs from the newest backup's (compared entry by entry, in
// any order): the name written, or nothing when the newest backup already holds the data.
// The newest backup's data is remembered, so that a run that made it does not read it back.
Result<std::optional<std::string>> write_backup_if_changed(const AppHandle& app, Database& db, const std::string& name);

// Forgets the newest backup remembered: a file was written or deleted by other means.
void forget_newest_backup();

// A fingerprint of a backup's data: its "kivoFin_" entries with their stored texts, in key order.
// Equal data, equal fingerprint; a plain number, boolean or null counts as its JSON text. The file's
// text is read without building it; nothing when it is no backup that can be read.
std::optional<std::uint64_t> file_fingerprint(std::string_view file);
std::uint64_t data_fingerprint(const Slices& slices);

}  // namespace kivo::store
