// The file-system work of the host behind one small interface, so the command logic never calls the
// operating system itself. One implementation per platform (posix_files.cpp here), chosen by CMake.
// Every failure text is the system's description, then " (os error N)" with the system's own code.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "../result.hpp"

namespace kivo::os {

namespace fs = std::filesystem;

// The system's text for error code `code`, then " (os error N)".
std::string error_text(int code);

// Makes `dir` and every missing folder above it; new folders are private to the user.
Done make_dirs(const fs::path& dir);

// Takes every permission of group and others off `dir` (an earlier release left its folders 0755);
// the owner's stay as they are.
Done close_to_others(const fs::path& dir);

// Puts `bytes` in `dir`/`name` whole or not at all: a fresh temporary file named with `temp_prefix`,
// synced, renamed over the target, then the folder synced so the rename survives a power cut.
Done replace_file(const fs::path& dir, std::string_view name, std::string_view bytes, std::string_view temp_prefix);

// The same, but never over an existing file: the complete temporary file is linked under the first
// of `name_for(0)`, `name_for(1)`, … that is free (the link fails on an existing name, so two writers
// can never take the same one), up to `attempts` names. The name taken.
Result<std::string> create_file(const fs::path& dir, const std::function<std::string(int)>& name_for, int attempts,
                                std::string_view bytes, std::string_view temp_prefix);

// What a read accepts. Refusals come back as `refused_*` texts, distinct from system errors.
struct ReadRules {
  bool follow_links = false;
  std::uint64_t max_size = 0;
  std::string_view refused_link;
  std::string_view refused_kind;
  std::string_view refused_size;
};

// The whole content of a regular file, checked on the opened file itself (never on its name first),
// so nothing swapped in between can make it read a device, a FIFO or a folder.
Result<std::string> read_file(const fs::path& path, const ReadRules& rules);

// Names of the folder's entries as UTF-8, without the folder's own "." and ".."; a name the system
// cannot give as UTF-8 is left out.
Result<std::vector<std::string>> list_names(const fs::path& dir);

// Removes the file `path`; nothing there is success. A folder is refused, a read-only file goes.
Done remove_file(const fs::path& path);

// Removes the temporary files with `temp_prefix` in `dir` whose writer is gone: its process no
// longer runs, or the file is older than `max_age` (a writer never takes that long).
void remove_stale_temps(const fs::path& dir, std::string_view temp_prefix, std::chrono::seconds max_age);

}  // namespace kivo::os
