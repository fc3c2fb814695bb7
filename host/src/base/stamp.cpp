/*
 * Formats a time point as local text in whole seconds, through localtime_r so threads share no
 * static buffer.
 */
#include "base/stamp.hpp"

#include <ctime>

namespace kivo {

std::string local_stamp(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return stamp;
}

}  // namespace kivo
