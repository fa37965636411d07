// The event loop of the display's thread: events of the window system,
// events injected without a display, messages posted from any thread and
// the timers it measures itself (it sleeps in its poll until the first is
// due).
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/os/event.h"
#include "engine/os/loop_timers.h"

namespace os {

class EventLoop {
 public:
  // What a display back end gives the loop.
  class Source {
   public:
    virtual ~Source() = default;
    // A descriptor that becomes readable when the window system has news;
    // -1 when there is none.
    virtual int Fd() const = 0;
    // Queues what the window system has delivered already and, when the
    // descriptor is readable, what it has; never blocks.
    virtual void ReadNative(bool readable) = 0;
    // Sends what waits for the window system, before the loop sleeps.
    virtual void FlushNative() = 0;
    // Whether some window has damage that waits for a paint.
    virtual bool HasPaint() const = 0;
    // A kPaint for a window with pending damage that the filter accepts; the
    // damage is taken with it.
    virtual bool TakePaint(const EventFilter& filter, Event& out) = 0;
    // Hands an event to its window's handler; false when no window takes it.
    virtual bool Deliver(const Event& e) = 0;
  };

  explicit EventLoop(Source& source);
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // Waits until an event is ready, for at most timeout_ms (negative: no
  // limit); true when one is ready.
  bool Wait(int timeout_ms);
  // The first waiting event that the filter accepts, removed unless told
  // otherwise; false when there is none. Paints come only when nothing else
  // that the filter accepts is waiting.
  bool Peek(Event& out, const EventFilter& filter = {}, bool remove = true);
  // Wait and Peek in one.
  bool Next(Event& out, int timeout_ms);
  // To the window's handler; events without a window (or whose window is
  // gone) to the loop's own handler.
  void Dispatch(const Event& e);
  void SetLoopHandler(std::function<void(const Event&)> handler) { loop_handler_ = std::move(handler); }

  // Safe from any thread: the event joins the queue and wakes a waiting loop.
  void Post(const Event& e);
  void PostQuit(int exit_code);

  // The display thread's own way in (back ends and injected events).
  void Queue(Event e);

  // Safe from any thread: a one-shot timer whose function runs on the
  // loop's thread while it waits or looks for events; the answer is its id.
  uint32_t StartTimer(uint32_t delay_ms, std::function<void(uint32_t id)> expired);
  bool CancelTimer(uint32_t id) { return timers_.Cancel(id); }
  // Runs the expired timers now (also done by every Wait and Peek).
  void RunDueTimers() { timers_.RunDue(); }

 private:
  // Runs due timers and takes what is waiting; the window system is read
  // only when its descriptor was readable or it has events queued already.
  void Pump(bool native_readable);
  void DrainPosted();
  // The first queued event that the filter accepts.
  bool TakeQueued(Event& out, const EventFilter& filter, bool remove);
  bool Ready() const { return !queue_.empty() || source_.HasPaint(); }
  // Sleeps until the descriptors have news, the first timer is due or the
  // deadline has passed (none: no limit), then pumps.
  void Sleep(std::optional<LoopTimers::Clock::time_point> deadline);
  // A poll is under way, so a post or a new timer from another thread must
  // wake it through the descriptor.
  void WakeIfSleeping();

  Source& source_;
  int wake_fd_ = -1;
  std::deque<Event> queue_;
  std::mutex posted_mutex_;
  std::vector<Event> posted_;
  std::atomic<bool> has_posted_{false};
  std::atomic<bool> sleeping_{false};
  LoopTimers timers_;
  std::function<void(const Event&)> loop_handler_;
};

}  // namespace os
