// Backup files made from the database: the same format the page writes ({"app","ver","ts","data"}).
#pragma once

#include <chrono>
#include <string>

#include "../paths.hpp"
#include "../result.hpp"
#include "database.hpp"

namespace kivo::store {

// "kivo-finanzas-YYYYMMDD-HHMMSS.json" in local time.
std::string backup_name(std::chrono::system_clock::time_point when);

// The whole text of a backup file of the database as it is now.
Result<std::string> backup_contents(Database& db, std::chrono::system_clock::time_point when);

// Writes that file into the backups folder under `name`.
Done write_backup(const AppHandle& app, Database& db, const std::string& name);

}  // namespace kivo::store
