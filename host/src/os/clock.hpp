// os/: the local time of a moment, by the system's own time-zone rules (the standard library of this
// compiler has no time zones yet).
#pragma once

#include <chrono>
#include <ctime>

namespace kivo::os {

std::tm local_time(std::chrono::system_clock::time_point when);

}  // namespace kivo::os
