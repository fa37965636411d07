// One-shot timers measured on a thread of their own: each expiry calls its
// function on that thread. Timers are named by the id Start answers.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace os {

class TimerThread {
 public:
  TimerThread();
  // Stops the thread: it ends at its next wake-up, expiring nothing more.
  ~TimerThread();
  TimerThread(const TimerThread&) = delete;
  TimerThread& operator=(const TimerThread&) = delete;

  // Starts a one-shot timer; the answer is its id (never 0), which the
  // function receives when it expires.
  uint32_t Start(uint32_t delay_ms, std::function<void(uint32_t id)> expired);
  // Stops a timer that has not expired; false when it is gone already.
  bool Cancel(uint32_t id);

 private:
  struct Timer {
    std::chrono::steady_clock::time_point due;
    std::function<void(uint32_t id)> expired;
  };
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::map<uint32_t, Timer> timers_;
  uint32_t next_id_ = 1;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace os
