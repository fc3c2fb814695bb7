// The files the person chose in a save dialog, each behind a token: the page asks for the file first
// (the dialog on the main thread, answered with a token), then builds the contents and sends them with
// the token to be written on the worker. The page never names or sees a path, and a token names only a
// file the person chose: it is unguessable, used once, of one kind (a backup's token writes no
// spreadsheet) and expires. Issued on the main thread, taken on the worker: the table is locked.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "os/files.hpp"

namespace kivo {

// What a chosen file is for: which command may write it.
enum class ChosenKind { backup, text };

class ChosenFiles {
 public:
  using Clock = std::chrono::steady_clock;
  // Long enough for the page to build the largest spreadsheet on a slow machine, short enough that a
  // forgotten choice does not linger.
  static constexpr Clock::duration kLifetime = std::chrono::minutes(10);
  // A page that keeps asking without writing holds at most this many; the oldest goes first.
  static constexpr std::size_t kMaxPending = 8;

  // `now` tells the time (tests move it on).
  explicit ChosenFiles(std::function<Clock::time_point()> now = Clock::now) : now_(std::move(now)) {}

  // A new token for `file`, chosen for `kind`.
  std::string issue(std::filesystem::path file, ChosenKind kind);
  // The file of `token` when it was issued for `kind` and has not expired; the token is used up
  // whatever the answer.
  std::optional<std::filesystem::path> take(std::string_view token, ChosenKind kind);

  // A file being written in parts waits here between them, under the token it was chosen with (taken
  // already: no other command can use it), for a choice's lifetime after its last part; one
  // forgotten or pushed out goes with its temporary file.
  void hold(std::string token, std::unique_ptr<os::PartFile> file);
  // The file held under `token`, handed back (and no longer held); nothing when none is.
  std::unique_ptr<os::PartFile> resume(std::string_view token);

 private:
  struct Choice {
    std::filesystem::path file;
    ChosenKind kind;
    Clock::time_point until;
  };
  struct Held {
    std::unique_ptr<os::PartFile> file;
    Clock::time_point until;
  };
  void drop_expired(Clock::time_point now);

  std::function<Clock::time_point()> now_;
  std::mutex mutex_;
  std::map<std::string, Choice, std::less<>> pending_;
  std::map<std::string, Held, std::less<>> held_;
  // The system's own randomness (getrandom or the CPU's on Linux, rand_s on Windows), not a seeded
  // generator: a token must not be guessed from the ones before it.
  std::random_device random_;
};

}  // namespace kivo
