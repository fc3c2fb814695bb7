// What the window does when its web process dies: load the page again, unless it keeps dying. Crashes
// count only while they come within a minute of each other, so a crash now and then never exhausts
// the reloads; after too many in a row the window shows a message and waits for the person.
#pragma once

#include <chrono>
#include <optional>

namespace kivo {

class CrashRecovery {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int max_reloads = 3;
  static constexpr std::chrono::seconds quiet_period{60};

  // True: reload the page. False: stop and show the message.
  bool reload_after_crash(Clock::time_point now) {
    if (last_ && now - *last_ >= quiet_period) recent_ = 0;
    last_ = now;
    return ++recent_ <= max_reloads;
  }

  // The person asked to try again: the count starts afresh.
  void reset() {
    recent_ = 0;
    last_.reset();
  }

 private:
  int recent_ = 0;
  std::optional<Clock::time_point> last_;
};

}  // namespace kivo
