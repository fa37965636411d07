#include "engine/os/event_loop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "engine/os/tick.h"

namespace os {

EventLoop::EventLoop(Source& source) : source_(source) {
  wake_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

EventLoop::~EventLoop() {
  if (wake_fd_ >= 0) close(wake_fd_);
}

void EventLoop::Queue(Event e) {
  if (e.time_ms == 0) e.time_ms = TickMs();
  queue_.push_back(std::move(e));
}

void EventLoop::Post(const Event& e) {
  {
    std::lock_guard<std::mutex> lock(posted_mutex_);
    posted_.push_back(e);
    if (posted_.back().time_ms == 0) posted_.back().time_ms = TickMs();
    has_posted_.store(true);
  }
  WakeIfSleeping();
}

void EventLoop::PostQuit(int exit_code) {
  Event e;
  e.kind = EventKind::kQuit;
  e.exit_code = exit_code;
  Post(e);
}

uint32_t EventLoop::StartTimer(uint32_t delay_ms, std::function<void(uint32_t id)> expired) {
  const uint32_t id = timers_.Start(delay_ms, std::move(expired));
  WakeIfSleeping();
  return id;
}

void EventLoop::WakeIfSleeping() {
  // Pairs with Sleep, which raises the flag before it looks at the posts and
  // the timers: either it sees the new one, or the write wakes its poll. A
  // full counter still leaves the descriptor readable, so a failed write
  // never loses the wake-up.
  if (!sleeping_.load()) return;
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t n = write(wake_fd_, &one, sizeof one);
}

void EventLoop::DrainPosted() {
  std::vector<Event> posted;
  {
    std::lock_guard<std::mutex> lock(posted_mutex_);
    posted.swap(posted_);
    has_posted_.store(false);
  }
  for (Event& e : posted) queue_.push_back(std::move(e));
}

void EventLoop::Pump(bool native_readable) {
  timers_.RunDue();
  source_.ReadNative(native_readable);
  if (has_posted_.load()) DrainPosted();
}

void EventLoop::Sleep(std::optional<LoopTimers::Clock::time_point> deadline) {
  using Clock = LoopTimers::Clock;
  source_.FlushNative();
  // Events that other calls on the connection have read meanwhile (a reply
  // wait, a flush, a rendering library) no longer make the descriptor
  // readable: they are taken before the loop sleeps.
  source_.ReadNative(true);
  sleeping_.store(true);
  if (Ready() || has_posted_.load()) {
    sleeping_.store(false);
    Pump(false);
    return;
  }
  if (const auto due = timers_.FirstDue(); due && (!deadline || *due < *deadline)) deadline = due;
  timespec wait{};
  if (deadline) {
    const auto left = std::max(Clock::duration::zero(), *deadline - Clock::now());
    // No time to sleep: the connection was just read, and posts need no
    // wake-up while the loop is awake.
    if (left == Clock::duration::zero()) {
      sleeping_.store(false);
      Pump(false);
      return;
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    wait.tv_sec = time_t(seconds.count());
    wait.tv_nsec = long(std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count());
  }
  pollfd fds[2] = {{wake_fd_, POLLIN, 0}, {source_.Fd(), POLLIN, 0}};
  const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
  const int polled = ppoll(fds, count, deadline ? &wait : nullptr, nullptr);
  sleeping_.store(false);
  if (polled > 0 && (fds[0].revents & POLLIN)) {
    uint64_t wakes = 0;
    [[maybe_unused]] ssize_t n = read(wake_fd_, &wakes, sizeof wakes);
  }
  Pump(polled > 0 && count == 2 && fds[1].revents != 0);
}

bool EventLoop::Wait(int timeout_ms) {
  Pump(false);
  if (Ready()) return true;
  std::optional<LoopTimers::Clock::time_point> deadline;
  if (timeout_ms >= 0) deadline = LoopTimers::Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    Sleep(deadline);
    if (Ready()) return true;
    if (deadline && LoopTimers::Clock::now() >= *deadline) return false;
  }
}

bool EventLoop::Peek(Event& out, const EventFilter& filter, bool remove) {
  Pump(false);
  if (TakeQueued(out, filter, remove)) return true;
  // Nothing that was in: a look at the descriptors without waiting.
  Sleep(LoopTimers::Clock::now());
  if (TakeQueued(out, filter, remove)) return true;
  if (!(filter.kinds & KindBit(EventKind::kPaint))) return false;
  Event paint;
  if (!source_.TakePaint(filter, paint)) return false;
  out = paint;
  // A paint that is only looked at stays due.
  if (!remove) queue_.push_front(std::move(paint));
  return true;
}

bool EventLoop::TakeQueued(Event& out, const EventFilter& filter, bool remove) {
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (!filter.Matches(*it)) continue;
    if (remove) {
      out = std::move(*it);
      queue_.erase(it);
    } else {
      out = *it;
    }
    return true;
  }
  return false;
}

bool EventLoop::Next(Event& out, int timeout_ms) {
  return Wait(timeout_ms) && Peek(out);
}

void EventLoop::Dispatch(const Event& e) {
  if (source_.Deliver(e)) return;
  if (loop_handler_) {
    // A copy, so that a handler that replaces itself keeps running safely.
    auto handler = loop_handler_;
    handler(e);
  }
}

}  // namespace os
