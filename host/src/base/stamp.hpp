// The moment a file is named after, "YYYYMMDD-HHMMSS": a backup's own name and a damaged data file set
// aside both carry it.
#pragma once

#include <chrono>
#include <string>

namespace kivo {

// `when` in local time, as "YYYYMMDD-HHMMSS".
std::string local_stamp(std::chrono::system_clock::time_point when);

}  // namespace kivo
