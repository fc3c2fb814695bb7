#include "folders.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "os/files.hpp"

namespace kivo {
namespace fs = std::filesystem;

std::optional<std::string> prepare_folder(const fs::path& dir) {
  const auto unusable = [&](int err) { return dir.string() + ": " + os::error_text(err); };
  // Parents first; each missing one is made 0700, as the base directory convention asks.
  std::vector<fs::path> missing;
  for (fs::path p = dir; !p.empty() && p != p.root_path(); p = p.parent_path()) {
    struct stat st {};
    if (::stat(p.c_str(), &st) == 0) break;
    if (errno != ENOENT) return unusable(errno);
    missing.push_back(p);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) return unusable(errno);
  }
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return unusable(errno);
  if (!S_ISDIR(st.st_mode)) return unusable(ENOTDIR);
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return unusable(errno);
  // Made before the web view makes its own folders inside, which it would leave open to others.
  if (auto closed = os::close_to_others(dir); !closed.ok()) return dir.string() + ": " + closed.error();
  return std::nullopt;
}

ProfileLock::ProfileLock(const fs::path& file) {
  // Close-on-exec: the web processes must not inherit the lock and hold it past our exit.
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) {
    error_ = file.string() + ": " + os::error_text(errno);
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::held;
    return;
  }
  const int err = errno;
  ::close(fd_);
  fd_ = -1;
  if (err == EWOULDBLOCK) {
    state_ = State::busy;
  } else {
    error_ = file.string() + ": " + os::error_text(err);
  }
}

ProfileLock::~ProfileLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace kivo
