// The per-user folders the app writes to, checked before anything else starts, and the lock that
// keeps a second process off the same profile.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "os/files.hpp"

namespace kivo {

// Makes `dir` with its missing parents, private to the user (0700), and checks that it is a folder
// the app can write into. Gives the reason, with the path, when it is not usable.
std::optional<std::string> prepare_folder(const std::filesystem::path& dir);

// An exclusive lock on a file of the profile, held until the object goes away. Taking it never waits.
class ProfileLock {
 public:
  using State = os::FileLock::State;

  explicit ProfileLock(const std::filesystem::path& file);

  State state() const { return lock_.state(); }
  // Why the lock could not be taken (state failed), with the path.
  const std::string& error() const { return error_; }

 private:
  os::FileLock lock_;
  std::string error_;
};

}  // namespace kivo
