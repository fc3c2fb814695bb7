// The file interface on POSIX systems (Linux).
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "base/utf8.hpp"
#include "os/files.hpp"

namespace kivo::os {
namespace {

// Callers pass errno directly: the result is built before local Fd destructors run, so their close
// cannot replace the code being reported.
Done failure(int err) { return Done::failure(error_text(err)); }

// One open descriptor, closed once when it goes: never copied, since the copy would close it again
// (or close another file that took its number meanwhile).
struct Fd {
  explicit Fd(int opened) : fd(opened) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  // Gives up ownership: the destructor then sees -1 and does nothing. Callers that must see
  // close's own result use ::close(file.release()), which closes exactly once.
  int release() { return std::exchange(fd, -1); }

  int fd = -1;
};

// strerror_r comes in two forms: the GNU one returns the text, the POSIX one fills the buffer.
[[maybe_unused]] const char* error_message(int filled, const char* buffer) {
  // Overload resolution on strerror_r's return type picks between these two functions, so one of
  // them stays unused on a given C library. Here a nonzero result means the buffer cannot be
  // relied on.
  return filled == 0 ? buffer : "error desconocido";
}
[[maybe_unused]] const char* error_message(const char* text, const char* /*buffer*/) { return text; }

// Opens a fresh temporary file in `dir`, named prefix + pid + "-" + random; on success `path` names it.
int open_temp(const fs::path& dir, std::string_view prefix, fs::path& path) {
  // One generator per thread, so the worker and the reader can make names at once without sharing
  // its state.
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  for (int attempt = 0; attempt < 8; ++attempt) {
    char suffix[40];
    // Process 4321 drawing the value 255 gives "4321-00000000000000ff". writer_of reads the number
    // before the dash back, so the two must change together. The longest result, 11 + 1 + 16
    // characters and the terminator, fits in the 40 bytes.
    std::snprintf(suffix, sizeof suffix, "%d-%016llx", static_cast<int>(::getpid()),
                  static_cast<unsigned long long>(rng()));
    path = dir / (std::string(prefix) + suffix);
    // O_EXCL makes the open fail on a name already there, a link included, so the file is fresh.
    // Only that collision draws another name; any other error returns at once with errno set for
    // the caller.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Returns 0 or the errno code. A write may take fewer bytes than asked: if 4 of 10 go in, the view
// shrinks to the remaining 6 and the loop continues. Zero bytes taken counts as EIO, since
// retrying could loop forever.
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

// Returns 0 or the errno code. Syncing a file does not cover its name in the folder, which is why
// renames and links are followed by this.
int sync_dir(const fs::path& dir) {
  Fd d{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (d.fd < 0) return errno;
  // Some file systems cannot sync a folder (EINVAL): the rename itself is done.
  if (::fsync(d.fd) != 0 && errno != EINVAL) return errno;
  return 0;
}

// The writer's process id in a temporary name made by open_temp; 0 when the name has none.
pid_t writer_of(std::string_view name, std::string_view prefix) {
  // The caller must have checked that the name starts with the prefix; remove_prefix does not
  // check the length.
  name.remove_prefix(prefix.size());
  int pid = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
  // Digits must be followed by a dash: "4321-00ff" after the prefix gives 4321, while "4321"
  // alone, "-00ff" and "0-00ff" all give 0, which runs() treats as no live writer.
  if (ec != std::errc() || end == name.data() + name.size() || *end != '-' || pid <= 0) return 0;
  return pid;
}

// Signal 0 delivers nothing and only tests for the process. EPERM means it exists but belongs to
// someone else. The check for pid > 0 comes first because kill gives zero and negative numbers a
// meaning of their own: process groups.
bool runs(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

}  // namespace

std::string error_text(int code) {
  // Commands run on two threads at once (the worker and the reader): strerror's one buffer is shared.
  char buffer[256];
  return std::string(error_message(::strerror_r(code, buffer, sizeof buffer), buffer)) + " (os error " +
         std::to_string(code) + ")";
}

int last_error() { return errno; }

// Walks from the top down, so each parent exists before its child: "/a/b" skips "/", then makes
// "/a" and "/a/b".
Done make_dirs(const fs::path& dir) {
  fs::path partial;
  for (const auto& part : dir) {
    partial /= part;
    if (partial == partial.root_path()) continue;
    if (::mkdir(partial.c_str(), 0700) == 0) continue;
    // Saved before stat, which may overwrite errno. A name already taken is fine when it is a
    // folder or a link to one; anything else there is reported as ENOTDIR.
    const int err = errno;
    struct stat st {};
    if (err == EEXIST && ::stat(partial.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) continue;
      return failure(ENOTDIR);
    }
    return failure(err);
  }
  return done();
}

Done close_to_others(const fs::path& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return failure(errno);
  // A folder at 0755 has 055 set for others and becomes 0700; one at 0500 has nothing to remove
  // and is not touched. Masking with 0700 keeps the owner's bits without adding to them.
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), st.st_mode & 0700) != 0) return failure(errno);
  return done();
}

Done replace_file(const fs::path& dir, std::string_view name, std::string_view bytes, std::string_view temp_prefix) {
  fs::path temp;
  Fd file{open_temp(dir, temp_prefix, temp)};
  if (file.fd < 0) return failure(errno);
  // From here the first error is kept and skips the later steps, but close runs regardless. The
  // data is synced before the rename, so that after a power cut the target name cannot lead to
  // contents that were never stored.
  int err = write_all(file.fd, bytes);
  if (err == 0 && ::fdatasync(file.fd) != 0) err = errno;
  if (::close(file.release()) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), (dir / name).c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return failure(err);
  }
  if (const int sync_err = sync_dir(dir)) return failure(sync_err);
  return done();
}

std::unique_ptr<PartFile> PartFile::open(const fs::path& dir, std::string_view name, std::string_view temp_prefix,
                                         std::string& error) {
  fs::path temp;
  const int fd = open_temp(dir, temp_prefix, temp);
  if (fd < 0) {
    error = error_text(errno);
    return nullptr;
  }
  // The object now owns both the descriptor and the temporary file. The constructor is private, so
  // make_unique cannot reach it.
  return std::unique_ptr<PartFile>(new PartFile(fd, std::move(temp), dir / fs::path(std::string(name))));
}

// After a successful finish() open_ is false and nothing happens here; otherwise the unfinished
// temporary file is closed and removed.
PartFile::~PartFile() { abandon(); }

void PartFile::abandon() {
  if (!open_) return;
  // Cleared first so that the descriptor is closed only once, whether the call comes from a failed
  // append or from the destructor.
  open_ = false;
  ::close(static_cast<int>(handle_));
  ::unlink(temp_.c_str());
}

Done PartFile::append(std::string_view bytes) {
  if (!open_) return failure(EBADF);
  if (const int err = write_all(static_cast<int>(handle_), bytes)) {
    abandon();
    return failure(err);
  }
  return done();
}

Done PartFile::finish() {
  if (!open_) return failure(EBADF);
  const int fd = static_cast<int>(handle_);
  int err = ::fdatasync(fd) != 0 ? errno : 0;
  // From this point finish() cleans up by itself: the destructor must neither close the descriptor
  // again nor unlink a file already renamed. Later calls to append or finish get EBADF.
  open_ = false;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp_.c_str(), target_.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp_.c_str());
    return failure(err);
  }
  if (const int sync_err = sync_dir(target_.parent_path())) return failure(sync_err);
  return done();
}

Result<std::string> create_file(const fs::path& dir, const std::function<std::string(int)>& name_for, int attempts,
                                std::string_view bytes, std::string_view temp_prefix) {
  // The result of put can be ignored because create_file_made keeps the write error itself and
  // reports it, even though the maker answers true.
  return create_file_made(
      dir, name_for, attempts,
      [&](const Put& put) {
        (void)put(bytes);
        return true;
      },
      temp_prefix);
}

Result<std::string> create_file_made(const fs::path& dir, const std::function<std::string(int)>& name_for, int attempts,
                                     const Maker& make, std::string_view temp_prefix) {
  using R = Result<std::string>;
  fs::path temp;
  Fd file{open_temp(dir, temp_prefix, temp)};
  if (file.fd < 0) return R::failure(error_text(errno));
  int err = 0;
  const bool wanted = make([&](std::string_view piece) {
    // The first error sticks: later pieces are not written, and put keeps answering false even if
    // the maker goes on calling it.
    if (err == 0) err = write_all(file.fd, piece);
    return err == 0;
  });
  // Tested before any sync or link, so an unwanted file leaves no name behind. The empty name
  // tells the caller that nothing was made.
  if (!wanted) {
    ::close(file.release());
    ::unlink(temp.c_str());
    return R::success(std::string());
  }
  if (err == 0 && ::fdatasync(file.fd) != 0) err = errno;
  if (::close(file.release()) != 0 && err == 0) err = errno;
  std::string taken;
  // With attempts at 3 the names for 0, 1 and 2 are tried, and reaching i = 3 gives EEXIST. A name
  // already taken leaves err at 0 and taken empty, which moves the loop on to the next number.
  for (int i = 0; err == 0 && taken.empty(); ++i) {
    if (i == attempts) {
      err = EEXIST;
      break;
    }
    std::string name = name_for(i);
    // link fails on an existing name, so testing and taking it are one step. Both names then lead
    // to the same finished file, and removing the temporary one below leaves the new one intact.
    if (::link(temp.c_str(), (dir / name).c_str()) == 0) {
      taken = std::move(name);
    } else if (errno == EPERM || errno == EOPNOTSUPP) {
      // A file system without hard links: the name is checked, then renamed onto (one writer, the
      // worker, makes backups; only another program could slip in between).
      struct stat st {};
      // rename would replace an existing file without complaint, hence this look first; lstat also
      // counts a dangling link as taken.
      if (::lstat((dir / name).c_str(), &st) == 0) continue;
      if (::rename(temp.c_str(), (dir / name).c_str()) != 0)
        err = errno;
      else
        taken = std::move(name);
    } else if (errno != EEXIST) {
      err = errno;
    }
  }
  ::unlink(temp.c_str());
  if (err != 0) return R::failure(error_text(err));
  if (const int sync_err = sync_dir(dir)) {
    // Not known to last: the name goes again, so that a failure told never leaves a file listed.
    ::unlink((dir / taken).c_str());
    return R::failure(error_text(sync_err));
  }
  return R::success(std::move(taken));
}

Result<std::string> read_file(const fs::path& path, const ReadRules& rules) {
  using R = Result<std::string>;
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (rules.follow_links ? 0 : O_NOFOLLOW);
  // With O_NOFOLLOW a link as the last part of the path fails with ELOOP, which is turned into the
  // caller's own text below. Links in the folders above are still followed.
  Fd file{::open(path.c_str(), flags)};
  if (file.fd < 0) {
    if (errno == ELOOP && !rules.follow_links) return R::failure(std::string(rules.refused_link));
    return R::failure(error_text(errno));
  }
  struct stat st {};
  // Asked of the descriptor, so kind and size belong to the very file that is read, whatever
  // happens to its name meanwhile. A max_size left at 0 accepts only empty files.
  if (::fstat(file.fd, &st) != 0) return R::failure(error_text(errno));
  if (!S_ISREG(st.st_mode)) return R::failure(std::string(rules.refused_kind));
  if (static_cast<std::uint64_t>(st.st_size) > rules.max_size) return R::failure(std::string(rules.refused_size));
  std::string bytes;
  // Only a hint taken from the size seen at opening; the loop reads to the real end, whether the
  // file has grown or shrunk since.
  bytes.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(file.fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return R::failure(error_text(errno));
    }
    bytes.append(buf, static_cast<size_t>(n));
    // A file that grows while it is read is held to the same limit.
    if (bytes.size() > rules.max_size) return R::failure(std::string(rules.refused_size));
  }
  return R::success(std::move(bytes));
}

Result<std::vector<std::string>> list_names(const fs::path& dir) {
  using R = Result<std::vector<std::string>>;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return R::failure(error_text(errno));
  std::vector<std::string> names;
  // readdir is safe beside other threads as long as each reads its own stream, as here.
  while (const dirent* e = ::readdir(d)) {  // NOLINT(concurrency-mt-unsafe)
    const std::string_view name = e->d_name;
    // Invalid UTF-8 is dropped here because the names are promised to callers as UTF-8 text.
    if (name == "." || name == ".." || !is_valid_utf8(name)) continue;
    names.emplace_back(name);
  }
  ::closedir(d);
  return R::success(std::move(names));
}

Done remove_file(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return done();
  // unlink refuses a folder (EISDIR); a read-only file goes all the same.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return failure(errno);
  return done();
}

void remove_stale_temps(const fs::path& dir, std::string_view temp_prefix, std::chrono::seconds max_age) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  const auto now = std::chrono::system_clock::now();
  // readdir is safe beside other threads as long as each reads its own stream, as here.
  while (const dirent* e = ::readdir(d)) {  // NOLINT(concurrency-mt-unsafe)
    const std::string_view name = e->d_name;
    if (!name.starts_with(temp_prefix)) continue;
    struct stat st {};
    // Looked up relative to the open folder and without following links, so a link or folder that
    // happens to carry the prefix is left alone.
    if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    const auto mtime = std::chrono::system_clock::time_point(std::chrono::seconds(st.st_mtim.tv_sec));
    // Either condition is enough. The age limit covers a process number that the system has since
    // given to another program, which would otherwise keep a dead writer's file forever.
    if (!runs(writer_of(name, temp_prefix)) || now - mtime > max_age) ::unlinkat(::dirfd(d), e->d_name, 0);
  }
  ::closedir(d);
}

Entry look(const fs::path& path, bool follow_links) {
  struct stat st {};
  const int rc = follow_links ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
  // Any failure of stat, not just an absent file, gives the default Entry, whose kind is missing.
  if (rc != 0) return {};
  using K = Entry::Kind;
  const K kind = S_ISREG(st.st_mode)   ? K::file
                 : S_ISDIR(st.st_mode) ? K::folder
                 : S_ISLNK(st.st_mode) ? K::link
                                       : K::other;
  // Seconds and nanoseconds join in one number: 5 s and 20 ns become 5000000020. Entries compare
  // by all fields, so a rewrite that keeps the size can still show through the change time.
  return Entry{kind, static_cast<std::uint64_t>(st.st_size), static_cast<std::uint64_t>(st.st_ino),
               static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec};
}

Done prepare_private_folder(const fs::path& dir) {
  // Parents first; each missing one is made 0700.
  std::vector<fs::path> missing;
  // Climbs until something exists: for "/h/a/b" with only "/h" present, the list holds "/h/a/b",
  // then "/h/a". The loop below walks it backwards so that parents are made first.
  for (fs::path p = dir; !p.empty() && p != p.root_path(); p = p.parent_path()) {
    struct stat st {};
    if (::stat(p.c_str(), &st) == 0) break;
    if (errno != ENOENT) return failure(errno);
    missing.push_back(p);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // EEXIST is accepted because another process may have made the folder since the climb; the
    // checks below decide whether what stands there is usable.
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) return failure(errno);
  }
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return failure(errno);
  if (!S_ISDIR(st.st_mode)) return failure(ENOTDIR);
  // Making entries in a folder needs both write and search permission, so both are asked for.
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return failure(errno);
  return close_to_others(dir);
}

Done create_private_file(const fs::path& path) {
  // Opening is all the work: O_EXCL with O_CREAT refuses any existing name, and the descriptor
  // closes on return.
  Fd f{::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
  if (f.fd < 0) return failure(errno);
  return done();
}

void close_file_to_others(const fs::path& path) {
  struct stat st {};
  // lstat shows a link as a link, so it is refused here; chmod would follow it and change its
  // target. A file at 0644 becomes 0600.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 077) == 0) return;
  ::chmod(path.c_str(), st.st_mode & 0700);
}

std::optional<std::string> write_denied(const fs::path& path, bool folder) {
  if (::access(path.c_str(), folder ? W_OK | X_OK : W_OK) == 0) return std::nullopt;
  // Only a file may be missing, since writing can create it; a missing folder is reported as
  // denied.
  if (!folder && errno == ENOENT) return std::nullopt;
  return error_text(errno);
}

bool has_known_folders() { return false; }

std::optional<fs::path> known_folder(KnownFolder) { return std::nullopt; }

Done rename(const fs::path& from, const fs::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return failure(errno);
  return done();
}

Done link(const fs::path& from, const fs::path& to) {
  if (::link(from.c_str(), to.c_str()) != 0) return failure(errno);
  return done();
}

Done sync_folder(const fs::path& dir) {
  if (const int err = sync_dir(dir); err != 0) return failure(err);
  return done();
}

Result<std::string> read_head(const fs::path& path, std::size_t size) {
  // O_NOFOLLOW makes a link at the path a failure rather than reading its target.
  Fd f{::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
  if (f.fd < 0) return Result<std::string>::failure(error_text(errno));
  std::string out(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    // Short reads are continued from where they stopped. Asking for 100 bytes of a 60-byte file
    // reads 60, then 0, and the buffer is cut to 60.
    const ssize_t n = ::pread(f.fd, out.data() + got, size - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Result<std::string>::failure(error_text(errno));
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
  return Result<std::string>::success(std::move(out));
}

Done truncate_file(const fs::path& path, std::uint64_t size) {
  Fd f{::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC)};
  if (f.fd < 0) return failure(errno);
  // A size past the present end would lengthen the file with zero bytes instead of cutting it.
  if (::ftruncate(f.fd, static_cast<off_t>(size)) != 0) return failure(errno);
  if (::fsync(f.fd) != 0) return failure(errno);
  return done();
}

Done write_at(const fs::path& path, std::uint64_t offset, std::string_view bytes) {
  Fd f{::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC)};
  if (f.fd < 0) return failure(errno);
  std::size_t done_bytes = 0;
  // Each turn moves both the source and the file position by what was written: at offset 100,
  // after 4 bytes, the next write goes to 104. Bytes written before a failure stay in the file.
  while (done_bytes < bytes.size()) {
    const ssize_t n =
        ::pwrite(f.fd, bytes.data() + done_bytes, bytes.size() - done_bytes, static_cast<off_t>(offset + done_bytes));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return failure(n < 0 ? errno : EIO);
    done_bytes += static_cast<std::size_t>(n);
  }
  if (::fsync(f.fd) != 0) return failure(errno);
  return done();
}

FileLock::FileLock(const fs::path& file) {
  // Close-on-exec: a child process (the web view's) must not inherit the lock and hold it past our exit.
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) {
    error_ = error_text(errno);
    return;
  }
  // LOCK_NB returns at once instead of waiting. The lock belongs to this opening of the file, so a
  // second FileLock on the same path is busy even within one process.
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::held;
    return;
  }
  // Kept before close, which may change errno. Only EWOULDBLOCK means another holder; other codes
  // leave state_ at its initial failed, with the reason in error_.
  const int err = errno;
  ::close(fd_);
  fd_ = -1;
  if (err == EWOULDBLOCK) {
    state_ = State::busy;
  } else {
    error_ = error_text(err);
  }
}

FileLock::~FileLock() {
  // Closing the descriptor releases the lock. The file itself stays, ready for the next holder.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace kivo::os
