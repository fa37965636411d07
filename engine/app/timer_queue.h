// Timer events: requests that an object's WhenTimerEvent be called after a
// delay, once or repeatedly. One queue sorted by due time is driven by time-out
// slot 0; the one event slot 0 is armed for is the current event, never also
// in the queue. Events of objects whose content is still preloading are held
// back until the content is there.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <optional>

class NamedObject;

struct TimerEvent {
  TimerEvent(uint16_t repeatEvent, NamedObject* eventTarget, uint32_t eventCode, void* eventData, uint32_t delay,
             uint32_t now)
      : repeat(repeatEvent), target(eventTarget), data(eventData), due(now + delay), interval(delay), code(eventCode) {}

  void IncreaseTickCount(uint32_t now) { due = now + interval; }
  void Speedup(uint32_t ms) { interval = interval > ms ? interval - ms : 1; }
  void Slowdown(uint32_t ms) { interval += ms; }

  uint16_t repeat;
  uint16_t fired = 0;  // activated during the running dispatch
  NamedObject* target;
  void* data;  // the caller's, never freed here
  uint32_t due;
  uint32_t interval;
  uint32_t code;
  bool replaced = false;  // made current while another event's handler ran
};

// One dispatch activates at most this many events after the first.
constexpr int kMaxDispatchActivations = 21;
// The delay slot 0 is armed with for an overdue event.
constexpr uint32_t kOverdueDelay = 10;

class TimerQueue {
 public:
  using Clock = uint32_t (*)();
  explicit TimerQueue(Clock clock);
  ~TimerQueue();
  TimerQueue(const TimerQueue&) = delete;
  TimerQueue& operator=(const TimerQueue&) = delete;

  // Any thread. An event of an object whose preload is pending is held back.
  void AddTimerEvent(uint16_t repeat, NamedObject* target, uint32_t code, void* data, uint32_t interval);
  // Any thread. A negative code (as a signed number) stands for every code;
  // held-back events of the target go whatever their code.
  void DeleteTimerEvent(NamedObject* target, uint32_t code);
  // Slot 0's work, main thread: runs the due events, then re-arms.
  void DispatchTimerEvent();
  void ActivateTimer();
  // Arms slot 0 for the current event; from now on every change re-arms.
  void StartTimer();
  void ClearTimerEventQueue();
  // Releases the held-back events into the queue.
  void ClearTimerPending();
  // Called after a dispatch, so that what the handlers changed is drawn.
  void (*afterDispatch)() = nullptr;
  // Answers whether a content preload of the object is pending (the
  // content loader's); none: nothing is ever held back.
  bool (*preloadPending)(NamedObject*) = nullptr;

  // The delay slot 0 was last armed with (also before StartTimer, when it
  // is only computed).
  std::optional<uint32_t> ArmedDelay() const { return armedDelay_; }
  const TimerEvent* Current() const { return current_.get(); }
  size_t QueuedCount() const { return queue_.size(); }
  size_t HeldBackCount() const { return heldBack_.size(); }

 private:
  void Schedule(std::unique_ptr<TimerEvent> event);
  void Insert(std::unique_ptr<TimerEvent> event, bool arrivedEarlier = false);
  void TakeFirstAsCurrent();
  void Arm(int32_t delay);
  int32_t Remaining() const;

  Clock clock_;
  std::list<std::unique_ptr<TimerEvent>> queue_;  // sorted by due, arrival order among equals
  std::unique_ptr<TimerEvent> current_;
  std::list<std::unique_ptr<TimerEvent>> heldBack_;
  std::optional<uint32_t> armedDelay_;
  bool started_ = false;
};
