/*
 * Keeps backup files in one folder and writes, reads, lists and deletes them there. The calls that
 * take a name go through target_path, which makes the folder, filters the name and joins the two,
 * so a caller's text never becomes a path unfiltered. A write sweeps old temporary files, fills a
 * fresh one, syncs it and only then renames it over the target, so a reader finds the old text or
 * the new one, whole. Failures come back as errno text or as one of the fixed messages.
 */
#include "backup.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>

#include "config.hpp"
#include "utf8.hpp"

namespace kivo {
namespace fs = std::filesystem;

namespace {

Done os_failure(int err) { return Done::failure(os_error_text(err)); }

// mkdir -p. New folders are private to the user: they hold the household's finances.
int make_dirs(const fs::path& dir) {
  fs::path partial;
  // Goes from the top down, one level at a time: for /a/b it tries /a, then /a/b. The root itself
  // is skipped.
  for (const auto& part : dir) {
    partial /= part;
    if (partial == partial.root_path()) continue;
    if (::mkdir(partial.c_str(), 0700) == 0) continue;
    const int err = errno;
    struct stat st{};
    // An existing folder will do, and so will a link to one, since stat follows links; a file in
    // the way gives ENOTDIR. errno was saved first because stat may overwrite it.
    if (err == EEXIST && ::stat(partial.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) continue;
      return ENOTDIR;
    }
    return err;
  }
  return 0;
}

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  // Hands the descriptor over and leaves -1 behind, so the destructor cannot close the same number
  // a second time.
  int release() { return std::exchange(fd, -1); }
};

bool is_temp_name(std::string_view name) { return name.starts_with(kTempPrefix); }

// Removes temporary files left behind by writes that never finished. Recent ones may belong to a write
// of another running instance and are left alone.
void sweep_stale_temps(const fs::path& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  const auto now = std::chrono::system_clock::now();
  while (const dirent* e = ::readdir(d)) {
    if (!is_temp_name(e->d_name)) continue;
    struct stat st{};
    // Links are judged as themselves, not by their target, so they are skipped like folders: only
    // regular files are swept.
    if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    const auto mtime = std::chrono::system_clock::time_point(std::chrono::seconds(st.st_mtim.tv_sec));
    if (now - mtime > kStaleTempAge) ::unlinkat(::dirfd(d), e->d_name, 0);
  }
  ::closedir(d);
}

// Opens a fresh temporary file in `dir`; on success `path` names it.
int open_temp(const fs::path& dir, fs::path& path) {
  static std::mt19937_64 rng{std::random_device{}()};
  for (int attempt = 0; attempt < 8; ++attempt) {
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, "%d-%016llx", static_cast<int>(::getpid()),
                  static_cast<unsigned long long>(rng()));
    path = dir / (std::string(kTempPrefix) + suffix);
    // O_EXCL makes the open fail when the name exists, so another write's file is never reused.
    // Only that collision earns another try, up to eight; errno stays set for the caller.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Returns 0 or an errno. write may take fewer bytes than it was given, so the part taken is cut
// off and the rest tried again: 60 written out of 100 leaves 40. A write of zero bytes ends as EIO
// instead of looping forever.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

// The directory and the checked name: the first two steps of the commands that take a name.
Result<fs::path> target_path(const AppHandle& app, std::string_view name) {
  auto dir = backup_dir(app);
  if (!dir.ok()) return dir;
  auto checked = check_backup_name(name);
  if (!checked) return Result<fs::path>::failure(std::string(kInvalidName));
  return Result<fs::path>::success(dir.value() / *checked);
}

}  // namespace

std::string os_error_text(int err) {
  return std::string(std::strerror(err)) + " (os error " + std::to_string(err) + ")";
}

std::optional<std::string> check_backup_name(std::string_view name) {
  std::string kept;
  for (const char c : name) {
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                         c == '-' || c == '_' || c == '.';
    if (allowed) kept.push_back(c);
  }
  // Tested after the filtering, because dropping characters can bring a dot to the front: "/.a"
  // becomes ".a" and is refused, while "a/b.json" passes as "ab.json".
  if (kept.empty() || kept.front() == '.') return std::nullopt;
  return kept;
}

Result<fs::path> backup_dir(const AppHandle& app) {
  auto home = app.data_home ? app.data_home() : std::nullopt;
  if (!home) return Result<fs::path>::failure(std::string(kUnknownPath));
  fs::path dir = *home / app.identifier / config::backup_folder;
  if (const int err = make_dirs(dir)) return Result<fs::path>::failure(os_error_text(err));
  return Result<fs::path>::success(std::move(dir));
}

Done backup_write(const AppHandle& app, std::string_view name, std::string_view contents) {
  auto target = target_path(app, name);
  if (!target.ok()) return Done::failure(target.error());
  const fs::path dir = target.value().parent_path();
  sweep_stale_temps(dir);

  fs::path temp;
  Fd file{open_temp(dir, temp)};
  if (file.fd < 0) return os_failure(errno);
  int err = write_all(file.fd, contents);
  // The bytes must be on disk before the rename, or a power cut could leave the target's name on
  // an incomplete file.
  if (err == 0 && ::fdatasync(file.fd) != 0) err = errno;
  // Closed by hand because close can report a write error that the destructor would ignore. An
  // earlier error is kept, as it is the cause.
  if (::close(file.release()) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), target.value().c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return os_failure(err);
  }
  return done();
}

Result<std::string> backup_read(const AppHandle& app, std::string_view name) {
  auto target = target_path(app, name);
  if (!target.ok()) return Result<std::string>::failure(target.error());
  // O_NONBLOCK: a FIFO someone left in the folder must not hang the window.
  Fd file{::open(target.value().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (file.fd < 0) return Result<std::string>::failure(os_error_text(errno));
  std::string bytes;
  struct stat st{};
  if (::fstat(file.fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    bytes.reserve(static_cast<size_t>(st.st_size));
  }
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(file.fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      // A FIFO that has a writer but no data gives EAGAIN under O_NONBLOCK: reading stops with
      // what has arrived.
      if (errno == EAGAIN) break;
      return Result<std::string>::failure(os_error_text(errno));
    }
    bytes.append(buf, static_cast<size_t>(n));
  }
  if (!is_valid_utf8(bytes)) return Result<std::string>::failure(std::string(kInvalidUtf8));
  return Result<std::string>::success(std::move(bytes));
}

Result<std::vector<std::string>> backup_list(const AppHandle& app) {
  using R = Result<std::vector<std::string>>;
  auto dir = backup_dir(app);
  if (!dir.ok()) return R::failure(dir.error());
  DIR* d = ::opendir(dir.value().c_str());
  if (d == nullptr) return R::failure(os_error_text(errno));
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == ".." || is_temp_name(name) || !is_valid_utf8(name)) continue;
    names.emplace_back(name);
  }
  ::closedir(d);
  // std::string compares its chars as unsigned bytes: byte order, a prefix before a longer name.
  std::sort(names.begin(), names.end());
  return R::success(std::move(names));
}

Done backup_delete(const AppHandle& app, std::string_view name) {
  auto target = target_path(app, name);
  if (!target.ok()) return Done::failure(target.error());
  struct stat st{};
  // lstat looks at the entry itself, so a link whose target is gone is still removed. A name that
  // is not there counts as deleted, and ENOENT below covers one that vanishes in between.
  if (::lstat(target.value().c_str(), &st) != 0) return done();
  // unlink refuses a folder (EISDIR); a read-only file goes all the same.
  if (::unlink(target.value().c_str()) != 0 && errno != ENOENT) return os_failure(errno);
  return done();
}

}  // namespace kivo
