// Backup files made from the database, in the one format of format.hpp, each followed by the rotation
// (retention.hpp) and remembered by the folder (folder.hpp).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "backup/folder.hpp"
#include "backup/format.hpp"
#include "base/result.hpp"
#include "store/database.hpp"

namespace kivo {

struct BackupAsk {
  // The stamped name to write under (or, when a backup already has it, the next free one: see
  // backup_write); a marked backup takes the same stamp with its mark.
  std::string name;
  // Nothing is written when a backup already holds the data.
  bool only_if_changed = false;
  Mark mark = Mark::none;
  // Never deleted by the rotation that follows (the copy a restore is about to read).
  std::vector<std::string> spare = {};
};

// A backup of `slices` as `ask` says: the name written, or of the backup that already holds the data
// (two backups in a row never hold the same data), or nothing when `only_if_changed` found none
// needed. `example`: the data is the example data, which never pushes another backup out.
Result<std::optional<std::string>> write_backup(BackupFolder& folder, const store::Slices& slices, const BackupAsk& ask,
                                                bool example = false);
// The same of the database as it is now.
Result<std::optional<std::string>> write_backup(BackupFolder& folder, store::Database& db, const BackupAsk& ask);

}  // namespace kivo
