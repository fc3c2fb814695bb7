// The fault-injection shim of this test program: it defines the system's open, write, fsync, rename and
// ftruncate itself (a program's own definitions come before the C library's, for SQLite's calls too),
// counts the calls made on files under one folder, and makes the Nth of one kind fail with an error
// (once, or from then on) or end the process there, as a kill -9 would, before the call is made.
#pragma once

#include <string>

namespace kivo::testing::fault {

enum class Call { open, write, fsync, rename, ftruncate };
inline constexpr Call kCalls[] = {Call::open, Call::write, Call::fsync, Call::rename, Call::ftruncate};
const char* name(Call call);

struct Plan {
  Call call = Call::fsync;
  int nth = 0;    // 1 for the first call of that kind; 0 fails none (counting only)
  int error = 0;  // the errno given; 0 with `kill`
  bool from_then_on = false;
  bool kill = false;  // _exit at that call, which is never made
};

// Counts (and fails, as `plan` says) the calls on files under `folder` from now on.
void arm(const std::string& folder, const Plan& plan);
void disarm();
// How many calls of that kind were counted since arm().
int count(Call call);

}  // namespace kivo::testing::fault
