// The moment a file is named after, "YYYYMMDD-HHMMSS": a backup's own name and a damaged data file set
// aside both carry it.
#pragma once

#include <ctime>
#include <string>

namespace kivo {

// A local time (os::local_time gives it: the time zone is the system's) as "YYYYMMDD-HHMMSS".
std::string local_stamp(const std::tm& local);

}  // namespace kivo
