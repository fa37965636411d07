// One-shot timers measured by the event loop itself: the loop sleeps in its
// poll until the first is due and runs the expired ones on its own thread.
// Timers may be started and cancelled from any thread; ids are never 0.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace os {

class LoopTimers {
 public:
  using Clock = std::chrono::steady_clock;

  // The answer is the timer's id, which the function receives on expiry.
  uint32_t Start(uint32_t delay_ms, std::function<void(uint32_t id)> expired);
  // False when the timer is gone already (expired or cancelled).
  bool Cancel(uint32_t id);
  std::optional<Clock::time_point> FirstDue() const;
  // Runs the timers due now, earliest first and in the order they were
  // started among equal times. A timer started by one of the functions waits
  // for the next run, even with no delay, so a run always ends.
  void RunDue();

 private:
  struct Timer {
    Clock::time_point due;
    uint64_t order;
    uint32_t id;
    std::function<void(uint32_t id)> expired;
  };
  // The first timer due by `now` among those started before `order`.
  std::optional<Timer> TakeDue(Clock::time_point now, uint64_t before);

  mutable std::mutex mutex_;
  std::vector<Timer> timers_;  // a handful: the time-out slots
  uint32_t next_id_ = 1;
  uint64_t next_order_ = 0;
};

}  // namespace os
