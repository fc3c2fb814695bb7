#include "base/stamp.hpp"

#include <ctime>

#include "os/clock.hpp"

namespace kivo {

std::string local_stamp(std::chrono::system_clock::time_point when) {
  const std::tm local = os::local_time(when);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return stamp;
}

}  // namespace kivo
