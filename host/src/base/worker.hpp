// One thread that runs jobs in the order they were posted, so the bridge's commands (file reads and
// writes of many megabytes) never hold up the window, and still run one at a time in the page's order,
// so each command finds the data as the one before it left it.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace kivo {

class Worker {
 public:
  Worker();
  // Runs every job already posted, then ends the thread: a backup asked for before the window
  // closed still reaches the disk.
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void post(std::function<void()> job);

 private:
  void loop();

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace kivo
