// os/: the operating system's file work behind one small interface, so the rest of the host never calls
// the system itself (only this folder includes the system's own headers). One implementation per
// platform (posix_files.cpp, windows_files.cpp), chosen by CMake. Every failure text is the system's description,
// then " (os error N)" with the system's own code.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace kivo::os {

namespace fs = std::filesystem;

// The system's text for error code `code`, then " (os error N)".
std::string error_text(int code);
// The code the last failed system call left (errno; on Windows GetLastError()), for error_text.
int last_error();

// Makes `dir` and every missing folder above it; new folders are private to the user.
Done make_dirs(const fs::path& dir);

// Takes every permission of group and others off `dir` (an earlier release left its folders 0755);
// the owner's stay as they are.
Done close_to_others(const fs::path& dir);

// Puts `bytes` in `dir`/`name` whole or not at all: a fresh temporary file named with `temp_prefix`,
// synced, renamed over the target, then the folder synced so the rename survives a power cut.
Done replace_file(const fs::path& dir, std::string_view name, std::string_view bytes, std::string_view temp_prefix);

// A file written in parts, in order, then placed as replace_file places it: whole or not at all. The
// parts go to a fresh temporary file in `dir` (named with `temp_prefix`); finish() syncs it, renames it
// over `name` and syncs the folder. A failed part, a failed finish, or the object going unfinished
// removes the temporary file, so no half file is ever left under any name.
class PartFile {
 public:
  // Nothing when the temporary file cannot be made (the reason in `error`).
  static std::unique_ptr<PartFile> open(const fs::path& dir, std::string_view name, std::string_view temp_prefix,
                                        std::string& error);
  ~PartFile();
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  // After a failure the file is gone: every later call fails.
  Done append(std::string_view bytes);
  Done finish();

 private:
  PartFile(std::intptr_t handle, fs::path temp, fs::path target)
      : handle_(handle), temp_(std::move(temp)), target_(std::move(target)) {}
  void abandon();

  std::intptr_t handle_;  // the descriptor; on Windows the handle
  fs::path temp_;
  fs::path target_;
  bool open_ = true;
};

// The same, but never over an existing file: the complete temporary file is linked under the first
// of `name_for(0)`, `name_for(1)`, … that is free (the link fails on an existing name, so two writers
// can never take the same one), up to `attempts` names. The name taken; on a failure no name is.
Result<std::string> create_file(const fs::path& dir, const std::function<std::string(int)>& name_for, int attempts,
                                std::string_view bytes, std::string_view temp_prefix);

// A file's bytes made while they are written: `make` hands each piece, in order, to `put` (which
// answers false once the file cannot take more), then answers whether the file is wanted after all.
using Put = std::function<bool(std::string_view)>;
using Maker = std::function<bool(const Put& put)>;
// create_file with the bytes made as they are written, never held whole. When `make` answers false
// nothing is placed, no name is taken, and the answer is an empty name.
Result<std::string> create_file_made(const fs::path& dir, const std::function<std::string(int)>& name_for, int attempts,
                                     const Maker& make, std::string_view temp_prefix);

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

// What stands at a path, looked at without following a link there (or, with `follow_links`, at what a
// link leads to).
struct Entry {
  enum class Kind { missing, file, folder, link, other } kind = Kind::missing;
  std::uint64_t size = 0;
  // Which file, in which version: a rename over it gives another inode, a rewrite another change time.
  std::uint64_t inode = 0;
  std::int64_t changed_ns = 0;
  bool operator==(const Entry&) const = default;
};
Entry look(const fs::path& path, bool follow_links = false);

// True when something (a link included) stands at `path`.
inline bool exists(const fs::path& path) { return look(path).kind != Entry::Kind::missing; }

// Makes `dir` with its missing parents (each 0700, as the base directory convention asks), following
// links, and checks that it is a folder this user can write into, closed to others. The failure text
// is the system's, without the path.
Done prepare_private_folder(const fs::path& dir);

// Makes the empty file `path`, private to the user (0600), never through a link and never over a file
// already there.
Done create_private_file(const fs::path& path);

// Takes the permissions of group and others off a regular file (never through a link); the owner's are
// never added to.
void close_file_to_others(const fs::path& path);

// Nothing when this user may write into the folder `dir` (make and remove entries there) or, with
// `folder` false, write the file `path`; else the system's reason. A missing file may be written.
std::optional<std::string> write_denied(const fs::path& path, bool folder);

// The per-user folders Windows names itself, the known folders RoamingAppData (what follows the person
// from one computer to the next) and LocalAppData (what stays on this one). Other systems have none:
// there the XDG base directories of profile/paths.hpp apply.
enum class KnownFolder { roaming_app_data, local_app_data };
bool has_known_folders();
// The folder, or nothing when the system cannot say (always nothing without known folders).
std::optional<fs::path> known_folder(KnownFolder folder);

// Renames `from` to `to` (on the same file system).
Done rename(const fs::path& from, const fs::path& to);

// A second name `to` for the file `from` (never over an existing one; a link is linked itself).
Done link(const fs::path& from, const fs::path& to);

// Syncs the folder `dir`, so that the renames and links made in it survive a power cut.
Done sync_folder(const fs::path& dir);

// Up to `size` bytes from the start of the file `path` (fewer when it is shorter).
Result<std::string> read_head(const fs::path& path, std::size_t size);

// Cuts the file `path` to `size` bytes, then syncs it.
Done truncate_file(const fs::path& path, std::uint64_t size);

// Writes `bytes` at `offset` of the existing file `path` (never through a link), then syncs it.
Done write_at(const fs::path& path, std::uint64_t offset, std::string_view bytes);

// An exclusive lock on a file, held until the object goes away; taking it never waits. The file is
// made (0600) when missing and never opened through a link; the lock does not pass to child processes.
class FileLock {
 public:
  enum class State { held, busy, failed };

  explicit FileLock(const fs::path& file);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  State state() const { return state_; }
  // Why the lock could not be taken (state failed): the system's reason.
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;  // the descriptor; on Windows the handle (see windows_files.cpp)
  State state_ = State::failed;
  std::string error_;
};

// Removes the temporary files with `temp_prefix` in `dir` whose writer is gone: its process no
// longer runs, or the file is older than `max_age` (a writer never takes that long).
void remove_stale_temps(const fs::path& dir, std::string_view temp_prefix, std::chrono::seconds max_age);

}  // namespace kivo::os
