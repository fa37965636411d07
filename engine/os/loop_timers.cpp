/*
 * Keeps the timers in an unsorted list, searched on each query, with one mutex guarding the list
 * and both counters. Start stamps each timer with a rising order number; RunDue reads that counter
 * as its limit and pulls timers out one by one through TakeDue. A timer leaves the list before its
 * function runs, so from then on Cancel answers false for it.
 */
#include "engine/os/loop_timers.h"

#include <algorithm>

namespace os {

uint32_t LoopTimers::Start(uint32_t delay_ms, std::function<void(uint32_t id)> expired) {
  // Taken before the lock, so waiting for the mutex does not lengthen the delay.
  const Clock::time_point due = Clock::now() + std::chrono::milliseconds(delay_ms);
  std::lock_guard lock(mutex_);
  uint32_t id = next_id_++;
  if (id == 0) id = next_id_++;  // after a wrap, 0 stays "no timer"
  timers_.push_back(Timer{due, next_order_++, id, std::move(expired)});
  return id;
}

bool LoopTimers::Cancel(uint32_t id) {
  std::lock_guard lock(mutex_);
  const auto it = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
  if (it == timers_.end()) return false;
  timers_.erase(it);
  return true;
}

std::optional<LoopTimers::Clock::time_point> LoopTimers::FirstDue() const {
  std::lock_guard lock(mutex_);
  if (timers_.empty()) return std::nullopt;
  return std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; })
      ->due;
}

std::optional<LoopTimers::Timer> LoopTimers::TakeDue(Clock::time_point now, uint64_t before) {
  std::lock_guard lock(mutex_);
  auto first = timers_.end();
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->due > now || it->order >= before) continue;
    if (first == timers_.end() || it->due < first->due || (it->due == first->due && it->order < first->order))
      first = it;
  }
  if (first == timers_.end()) return std::nullopt;
  Timer taken = std::move(*first);
  timers_.erase(first);
  return taken;
}

// The time and the order limit are each read once. If next_order_ is 7 here, a timer started by
// one of the functions gets order 7 or more, and TakeDue passes it over.
void LoopTimers::RunDue() {
  uint64_t before = 0;
  {
    std::lock_guard lock(mutex_);
    if (timers_.empty()) return;
    before = next_order_;
  }
  const Clock::time_point now = Clock::now();
  // Each function runs unlocked: it may start and cancel timers.
  while (std::optional<Timer> timer = TakeDue(now, before)) timer->expired(timer->id);
}

}  // namespace os
