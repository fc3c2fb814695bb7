// What stands at the data file's place before SQLite is let near it: SQLite follows links and
// creates what is missing, and a chmod on our side would change whatever a link points to.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kivo::store {

// The data file's side file ("-wal", "-shm"; "" for the file itself) beside it, joined as a path: a
// narrow string in between would garble a user folder's name on Windows.
std::filesystem::path side_file(const std::filesystem::path& file, const char* side);

// Why the data file (or one of its side files, -wal and -shm) must not be opened: a link, a folder,
// a device. Nothing when each is a regular file or absent.
std::optional<std::string> refused_data_file(const std::filesystem::path& file);

// How a backup file is named: given by whoever opens the database, since backups are made of the
// store and not the other way round.
using IsBackupName = bool (*)(std::string_view name);

// True when the file is empty, no -wal holds its data, and the backups folder beside it holds a
// file `is_backup` takes for a backup: the household's data was emptied from outside, which is no
// first start.
bool emptied_data_file(const std::filesystem::path& file, const std::filesystem::path& backups, IsBackupName is_backup);

// Takes the permissions of group and others off a regular file (an earlier release left 0644); the
// owner's are never added to.
void keep_private(const std::filesystem::path& file);

// Why the data cannot be written, with the path: the folder (to make the side files) or the file.
// Empty when both can be.
std::string write_refusal(const std::filesystem::path& folder, const std::filesystem::path& file);

// "file:" URI that opens `file` read-only without creating anything beside it: for a file whose
// folder or mode refuses writing, after a clean close (no -wal to read).
std::string immutable_uri(const std::filesystem::path& file);

}  // namespace kivo::store
