// The per-user folders the app writes to, checked before anything else starts, and the lock that
// keeps a second process off the same profile.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kivo {

// Makes `dir` with its missing parents, private to the user (0700), and checks that it is a folder
// the app can write into. Gives the reason, with the path, when it is not usable.
std::optional<std::string> prepare_folder(const std::filesystem::path& dir);

// An exclusive lock on a file of the profile, held until the object goes away. Taking it never waits.
class ProfileLock {
 public:
  enum class State { held, busy, failed };

  explicit ProfileLock(const std::filesystem::path& file);
  ~ProfileLock();
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

  State state() const { return state_; }
  // Why the lock could not be taken (state failed).
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  State state_ = State::failed;
  std::string error_;
};

}  // namespace kivo
