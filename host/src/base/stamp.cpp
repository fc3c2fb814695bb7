/*
 * Formats the caller's broken-down time with strftime, converting no time zone.
 */
#include "base/stamp.hpp"

namespace kivo {

std::string local_stamp(const std::tm& local) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return stamp;
}

}  // namespace kivo
