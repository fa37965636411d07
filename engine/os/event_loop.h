// The event loop of the display's thread: events of the window system,
// events injected without a display, and messages posted from any thread.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/os/event.h"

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
    // Reads what the window system has, without blocking, and queues it.
    virtual void ReadNative() = 0;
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

 private:
  void Pump();
  void DrainPosted();

  Source& source_;
  int wake_fd_ = -1;
  std::deque<Event> queue_;
  std::mutex posted_mutex_;
  std::vector<Event> posted_;
  std::function<void(const Event&)> loop_handler_;
};

}  // namespace os
