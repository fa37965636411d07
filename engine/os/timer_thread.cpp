#include "engine/os/timer_thread.h"

#include <algorithm>

namespace os {

TimerThread::TimerThread() : thread_([this] { Run(); }) {}

TimerThread::~TimerThread() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

uint32_t TimerThread::Start(uint32_t delay_ms, std::function<void(uint32_t id)> expired) {
  std::lock_guard lock(mutex_);
  uint32_t id = next_id_++;
  if (id == 0) id = next_id_++;  // after a wrap, 0 stays "no timer"
  timers_[id] = Timer{std::chrono::steady_clock::now() + std::chrono::milliseconds(delay_ms), std::move(expired)};
  wake_.notify_all();
  return id;
}

bool TimerThread::Cancel(uint32_t id) {
  std::lock_guard lock(mutex_);
  return timers_.erase(id) > 0;
}

void TimerThread::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (timers_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const auto first = std::min_element(timers_.begin(), timers_.end(),
                                        [](const auto& a, const auto& b) { return a.second.due < b.second.due; });
    // The wait reads its deadline again once it wakes, and by then a
    // Cancel may have erased the timer: it waits on a copy.
    const std::chrono::steady_clock::time_point due = first->second.due;
    if (due > std::chrono::steady_clock::now()) {
      wake_.wait_until(lock, due);
      continue;
    }
    const uint32_t id = first->first;
    std::function<void(uint32_t id)> expired = std::move(first->second.expired);
    timers_.erase(first);
    // The function runs unlocked: it may take other locks and start timers.
    lock.unlock();
    expired(id);
    lock.lock();
  }
}

}  // namespace os
