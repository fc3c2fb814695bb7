#include "private_dirs.hpp"

#include <sys/stat.h>

#include <cerrno>

#include "../os/files.hpp"

namespace kivo::store {

Done make_private_dir(const std::filesystem::path& dir) {
  std::filesystem::path partial;
  for (const auto& part : dir) {
    partial /= part;
    if (partial == partial.root_path()) continue;
    if (::mkdir(partial.c_str(), 0700) == 0) continue;
    const int err = errno;
    struct stat st {};
    if (err == EEXIST && ::stat(partial.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    return Done::failure(partial.string() + ": " + os::error_text(err == EEXIST ? ENOTDIR : err));
  }
  // An earlier release left its folders 0755: close them to others (the owner's bits stay as they are).
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return Done::failure(dir.string() + ": " + os::error_text(errno));
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), st.st_mode & 0700) != 0) {
    return Done::failure(dir.string() + ": " + os::error_text(errno));
  }
  return done();
}

}  // namespace kivo::store
