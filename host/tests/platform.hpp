// What the tests need to say the same thing on Linux and on Windows (built with mingw-w64, run under
// Wine): the system's error texts by each system's own code, and the process id.
#pragma once

#include <cstring>
#include <string>

#include "os/files.hpp"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace kivo::testing {

#ifdef _WIN32
inline constexpr bool kWindows = true;
#else
inline constexpr bool kWindows = false;
#endif

// A failure as os/ words it: on Linux strerror's text for `posix`, on Windows the system's text for
// its own error code `windows`; then " (os error N)".
inline std::string os_text([[maybe_unused]] int posix, [[maybe_unused]] int windows) {
#ifdef _WIN32
  return os::error_text(windows);
#else
  return std::string(std::strerror(posix)) + " (os error " + std::to_string(posix) + ")";
#endif
}

// Windows' error codes the tests name.
inline constexpr int kFileNotFound = 2, kPathNotFound = 3, kAccessDenied = 5, kAlreadyExists = 183;

inline int current_pid() {
#ifdef _WIN32
  return _getpid();
#else
  return ::getpid();
#endif
}

}  // namespace kivo::testing
