#include "engine/os/event_loop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>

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
  }
  const uint64_t one = 1;
  // A full counter still leaves the descriptor readable, so a failed write
  // never loses the wake-up.
  [[maybe_unused]] ssize_t n = write(wake_fd_, &one, sizeof one);
}

void EventLoop::PostQuit(int exit_code) {
  Event e;
  e.kind = EventKind::kQuit;
  e.exit_code = exit_code;
  Post(e);
}

void EventLoop::DrainPosted() {
  uint64_t count = 0;
  [[maybe_unused]] ssize_t n = read(wake_fd_, &count, sizeof count);
  std::vector<Event> posted;
  {
    std::lock_guard<std::mutex> lock(posted_mutex_);
    posted.swap(posted_);
  }
  for (Event& e : posted) queue_.push_back(std::move(e));
}

void EventLoop::Pump() {
  source_.ReadNative();
  DrainPosted();
}

bool EventLoop::Wait(int timeout_ms) {
  const uint32_t start = TickMs();
  for (;;) {
    Pump();
    if (!queue_.empty() || source_.HasPaint()) return true;
    int remaining = -1;
    if (timeout_ms >= 0) {
      const int elapsed = int(TickMs() - start);
      if (elapsed >= timeout_ms) return false;
      remaining = timeout_ms - elapsed;
    }
    pollfd fds[2] = {{wake_fd_, POLLIN, 0}, {source_.Fd(), POLLIN, 0}};
    const int count = fds[1].fd >= 0 ? 2 : 1;
    if (poll(fds, nfds_t(count), remaining) < 0 && errno != EINTR) return false;
  }
}

bool EventLoop::Peek(Event& out, const EventFilter& filter, bool remove) {
  Pump();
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
  if (!(filter.kinds & KindBit(EventKind::kPaint))) return false;
  Event paint;
  if (!source_.TakePaint(filter, paint)) return false;
  out = paint;
  // A paint that is only looked at stays due.
  if (!remove) queue_.push_front(std::move(paint));
  return true;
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
