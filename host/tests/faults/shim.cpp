/*
 * Each wrapper in the extern "C" block works out whether its path or descriptor lies under the
 * armed folder, asks hit() whether to fail, and otherwise hands its arguments to the next
 * definition of the same symbol. arm() comes first: it sets the folder and the plan and zeroes the
 * counters that hit() raises and count() reads. That state is plain globals with no lock, and a
 * forked child that arms itself leaves its parent's copy untouched.
 */
#include "faults/shim.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace kivo::testing::fault {
namespace {

// Until arm() runs, root is empty and every absolute path starts with it, so this flag alone keeps
// calls from being counted.
bool armed = false;
std::string root;
Plan plan;
int counts[5] = {};

template <class F>
F real(const char* symbol) {
  // RTLD_NEXT finds the definition after this program's own; calling the function by name here
  // would enter the wrapper again without end.
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, symbol));
}

bool under_root(const char* path) {
  if (path == nullptr) return false;
  if (path[0] != '/') {
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd) == nullptr) return false;
    return (std::string(cwd) + "/" + path).starts_with(root);
  }
  return std::string_view(path).starts_with(root);
}

bool fd_under_root(int fd) {
  char link[64], target[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  // readlink() adds no terminator, so one byte is kept back for it. A closed descriptor has no
  // link, counts as outside the folder, and gets its error from the real call.
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  return under_root(target);
}

// True when this call must fail (errno is set); never returns when the plan ends the process here.
bool hit(Call call, bool ours) {
  if (!armed || !ours) return false;
  // Counted before the plan is looked at, so a plan with nth 0 still gives the totals from which a
  // test picks its injection points.
  const int n = ++counts[static_cast<int>(call)];
  if (plan.nth == 0 || call != plan.call) return false;
  // _exit() runs no destructors or exit handlers, so nothing is rolled back or flushed on the way
  // out; run() in faults_test.cpp reads status 86 as killed.
  if (n == plan.nth && plan.kill) ::_exit(86);
  // With nth 2 and three calls, the second alone fails, or the second and the third with
  // from_then_on.
  if (n == plan.nth || (plan.from_then_on && n > plan.nth)) {
    errno = plan.error;
    return true;
  }
  return false;
}

}  // namespace

const char* name(Call call) {
  static const char* names[] = {"open", "write", "fsync", "rename", "ftruncate"};
  return names[static_cast<int>(call)];
}

void arm(const std::string& folder, const Plan& p) {
  root = folder;
  plan = p;
  for (int& c : counts) c = 0;
  armed = true;
}

// The counts stay, so run() can read them after disarming.
void disarm() { armed = false; }

int count(Call call) { return counts[static_cast<int>(call)]; }

}  // namespace kivo::testing::fault

using kivo::testing::fault::Call;
using kivo::testing::fault::fd_under_root;
using kivo::testing::fault::hit;
using kivo::testing::fault::real;
using kivo::testing::fault::under_root;

extern "C" {

// fn is both the wrapper's name and, as #fn, the symbol looked up, so open64 goes on to the real
// open64.
#define KIVO_OPEN(fn)                                                    \
  int fn(const char* path, int flags, ...) {                             \
    mode_t mode = 0;                                                     \
    if (flags & (O_CREAT | O_TMPFILE)) {                                 \
      va_list ap;                                                        \
      va_start(ap, flags);                                               \
      mode = va_arg(ap, mode_t);                                         \
      va_end(ap);                                                        \
    }                                                                    \
    if (hit(Call::open, under_root(path))) return -1;                    \
    return real<int (*)(const char*, int, ...)>(#fn)(path, flags, mode); \
  }
KIVO_OPEN(open)
KIVO_OPEN(open64)

#define KIVO_OPENAT(fn)                                                            \
  int fn(int dir, const char* path, int flags, ...) {                              \
    mode_t mode = 0;                                                               \
    if (flags & (O_CREAT | O_TMPFILE)) {                                           \
      va_list ap;                                                                  \
      va_start(ap, flags);                                                         \
      mode = va_arg(ap, mode_t);                                                   \
      va_end(ap);                                                                  \
    }                                                                              \
    if (hit(Call::open, under_root(path))) return -1;                              \
    return real<int (*)(int, const char*, int, ...)>(#fn)(dir, path, flags, mode); \
  }
KIVO_OPENAT(openat)
KIVO_OPENAT(openat64)

ssize_t write(int fd, const void* buf, size_t n) {
  if (hit(Call::write, fd_under_root(fd))) return -1;
  return real<ssize_t (*)(int, const void*, size_t)>("write")(fd, buf, n);
}
ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
  // Shares the counter of write(): a write and then a pwrite are calls 1 and 2.
  if (hit(Call::write, fd_under_root(fd))) return -1;
  return real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(fd, buf, n, at);
}
ssize_t pwrite64(int fd, const void* buf, size_t n, off_t at) {
  if (hit(Call::write, fd_under_root(fd))) return -1;
  return real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64")(fd, buf, n, at);
}
int fsync(int fd) {
  if (hit(Call::fsync, fd_under_root(fd))) return -1;
  return real<int (*)(int)>("fsync")(fd);
}
int fdatasync(int fd) {
  // Counts as a sync, so a plan for fsync meets either call.
  if (hit(Call::fsync, fd_under_root(fd))) return -1;
  return real<int (*)(int)>("fdatasync")(fd);
}
int rename(const char* from, const char* to) {
  // The source path alone decides whether a rename is counted.
  if (hit(Call::rename, under_root(from))) return -1;
  return real<int (*)(const char*, const char*)>("rename")(from, to);
}
int renameat(int fd_from, const char* from, int fd_to, const char* to) {
  if (hit(Call::rename, under_root(from))) return -1;
  return real<int (*)(int, const char*, int, const char*)>("renameat")(fd_from, from, fd_to, to);
}
int ftruncate(int fd, off_t size) {
  if (hit(Call::ftruncate, fd_under_root(fd))) return -1;
  return real<int (*)(int, off_t)>("ftruncate")(fd, size);
}
int ftruncate64(int fd, off_t size) {
  if (hit(Call::ftruncate, fd_under_root(fd))) return -1;
  return real<int (*)(int, off_t)>("ftruncate64")(fd, size);
}

}  // extern "C"
