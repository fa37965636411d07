// The run-time limit of unattended runs (the WYM_TIMEOUT_MS test hook): when
// it runs out, the quit flag is set and a quit is posted to the main loop;
// when the application has still not let go of the loop some time later (a
// script that never returns), the process ends with the same status.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace os {
class EventLoop;
}

// The exit status of a run that the limit ended.
constexpr int kTimedOutStatus = 124;
// How long a run may go on after its limit before the process is ended.
constexpr uint32_t kRunTimeGraceMs = 2000;

// WYM_TIMEOUT_MS as a number of milliseconds; nothing when it is unset, not
// a number or 0.
std::optional<uint32_t> RunTimeLimitFromEnvironment();

class RunTimeLimit {
 public:
  // Starts watching; `stateFlags` is the context's state word.
  RunTimeLimit(os::EventLoop& loop, std::atomic<uint32_t>& stateFlags, uint32_t limitMs,
               uint32_t graceMs = kRunTimeGraceMs);
  // Stops watching (the run ended in time, or is ending after its limit).
  ~RunTimeLimit();
  RunTimeLimit(const RunTimeLimit&) = delete;
  RunTimeLimit& operator=(const RunTimeLimit&) = delete;

  bool Expired() const { return expired_; }

 private:
  void Watch(uint32_t limitMs, uint32_t graceMs);
  // Waits until told to stop or `ms` have passed; true when told to stop.
  bool WaitForStop(uint32_t ms);

  os::EventLoop& loop_;
  std::atomic<uint32_t>& stateFlags_;
  std::atomic<bool> expired_{false};
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stop_ = false;
  std::thread watcher_;
};
