// Ends the test program with a line on standard output when a step has not come back in time: a wait that
// blocks for good shows as that test's failure, not as a run that hangs until its time-out.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace brimto {

class Watchdog {
 public:
  // `what` must outlive the watchdog.
  explicit Watchdog(const char* what, std::chrono::seconds limit = std::chrono::seconds(20))
      : what_(what), limit_(limit), thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    if (!wake_.wait_for(lock, limit_, [this] { return done_; })) {
      // Standard output: a test may have standard error captured.
      std::printf("FAILED: %s did not come back within %lld s\n", what_, static_cast<long long>(limit_.count()));
      std::fflush(stdout);
      std::_Exit(1);
    }
  }
  const char* what_;
  std::chrono::seconds limit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace brimto
