// Backup files made from the database, in the one format of format.hpp.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "base/data_home.hpp"
#include "base/result.hpp"
#include "store/database.hpp"

namespace kivo {

// Writes a backup file of the database as it is now into the backups folder under `name` (or, when
// a backup already has that name, under the next free one: see backup_write). The name written.
Result<std::string> write_backup(const DataHome& app, store::Database& db, const std::string& name);

// The same, but only when the newest backup does not already hold the data (same_data.hpp): the name
// written, or nothing when it does.
Result<std::optional<std::string>> write_backup_if_changed(const DataHome& app, store::Database& db,
                                                           const std::string& name);

}  // namespace kivo
