/*
 * Breaks a moment into local calendar fields with localtime_r, which fills the caller's own
 * struct.
 */
#include <ctime>

#include "os/clock.hpp"

namespace kivo::os {

std::tm local_time(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  ::localtime_r(&t, &local);
  return local;
}

}  // namespace kivo::os
