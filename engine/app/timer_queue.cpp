#include "engine/app/timer_queue.h"

#include "engine/core/core_context.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/system/global_timeout.h"

namespace {

void DispatchSlotZero(void* queue) { static_cast<TimerQueue*>(queue)->DispatchTimerEvent(); }

bool Matches(const TimerEvent& event, NamedObject* target, uint32_t code) {
  return event.target == target && (static_cast<int32_t>(code) < 0 || event.code == code);
}

bool MarkedDestroy(NamedObject* object) { return object->flags & kObjMarkedDestroy; }

}  // namespace

TimerQueue::TimerQueue(Clock clock) : clock_(clock) {}

TimerQueue::~TimerQueue() { ClearTimerEventQueue(); }

// Behind every event due at the same moment: equal due times keep their
// order of arrival. A current event that is put back arrived before those
// and goes in front of them.
void TimerQueue::Insert(std::unique_ptr<TimerEvent> event, bool arrivedEarlier) {
  auto at = queue_.begin();
  while (at != queue_.end() && ((*at)->due < event->due || (!arrivedEarlier && (*at)->due == event->due))) ++at;
  queue_.insert(at, std::move(event));
}

void TimerQueue::TakeFirstAsCurrent() {
  if (queue_.empty()) return;
  current_ = std::move(queue_.front());
  queue_.pop_front();
}

int32_t TimerQueue::Remaining() const { return static_cast<int32_t>(current_->due - clock_()); }

void TimerQueue::Arm(int32_t delay) {
  armedDelay_ = delay > 0 ? static_cast<uint32_t>(delay) : kOverdueDelay;
  if (started_) SetGlobalTimeOut(*armedDelay_, DispatchSlotZero, 0, this);
}

void TimerQueue::Schedule(std::unique_ptr<TimerEvent> event) {
  Insert(std::move(event));
  if (!current_) {
    TakeFirstAsCurrent();
  } else if (current_->due > queue_.front()->due) {
    if (!current_->fired) {
      Insert(std::move(current_), true);
    } else if (current_->repeat) {
      // Its handler is running: a repeating event is re-armed, not lost.
      current_->IncreaseTickCount(clock_());
      Insert(std::move(current_));
      queue_.front()->replaced = true;
    } else {
      current_.reset();
      queue_.front()->replaced = true;
    }
    TakeFirstAsCurrent();
    if (started_) KillGlobalTimeOut(0);
  }
  if (current_) Arm(Remaining());
}

void TimerQueue::AddTimerEvent(uint16_t repeat, NamedObject* target, uint32_t code, void* data, uint32_t interval) {
  if (!target) return;
  GlobalLock lock;
  auto event = std::make_unique<TimerEvent>(repeat, target, code, data, interval, clock_());
  if (preloadPending && preloadPending(target)) {
    heldBack_.push_back(std::move(event));
    return;
  }
  Schedule(std::move(event));
}

void TimerQueue::DeleteTimerEvent(NamedObject* target, uint32_t code) {
  GlobalLock lock;
  queue_.remove_if([&](const std::unique_ptr<TimerEvent>& event) { return Matches(*event, target, code); });
  if (current_ && Matches(*current_, target, code)) {
    current_.reset();
    TakeFirstAsCurrent();
    if (current_) current_->replaced = true;
  }
  heldBack_.remove_if([&](const std::unique_ptr<TimerEvent>& event) { return event->target == target; });
}

void TimerQueue::ActivateTimer() {
  GlobalLock lock;
  if (!current_) return;
  current_->replaced = false;
  if (!MarkedDestroy(current_->target) && !current_->fired) {
    current_->fired = 1;
    NamedObject* target = current_->target;
    const uint32_t code = current_->code;
    void* data = current_->data;
    GlobalUnlock unlocked;
    // The handler may add and delete events, its own included.
    target->WhenTimerEvent(code, data);
  }
  if (!current_) return;
  if ((!current_->repeat && current_->fired) || MarkedDestroy(current_->target)) {
    if (!current_->replaced) current_.reset();
    return;
  }
  // An event promoted while another one's handler ran keeps its due time:
  // only a repeating event whose handler ran is re-armed.
  if (current_->replaced || !current_->fired) {
    Insert(std::move(current_), true);
    return;
  }
  current_->IncreaseTickCount(clock_());
  Insert(std::move(current_));
}

// The lock is taken piecewise so that no handler runs under it.
void TimerQueue::DispatchTimerEvent() {
  ActivateTimer();
  bool rearm = false;
  bool activationsLeft = true;
  for (int count = 0;; ++count) {
    {
      GlobalLock lock;
      if (!current_) TakeFirstAsCurrent();
      if (!current_) break;
      rearm = true;
      activationsLeft = count < kMaxDispatchActivations;
      if (!activationsLeft || current_->fired || Remaining() > 0) break;
    }
    ActivateTimer();
  }
  if (afterDispatch) afterDispatch();
  if (!rearm) return;
  GlobalLock lock;
  for (auto& event : queue_) event->fired = 0;
  if (current_) {
    current_->fired = 0;
    // The delay is measured after the drawing of what the handlers changed:
    // measured before it, every period would grow by the drawing's time.
    Arm(activationsLeft ? Remaining() : 0);
  }
}

void TimerQueue::StartTimer() {
  GlobalLock lock;
  started_ = true;
  if (current_) Arm(Remaining());
}

void TimerQueue::ClearTimerEventQueue() {
  GlobalLock lock;
  if (current_ && started_) KillGlobalTimeOut(0);
  current_.reset();
  queue_.clear();
}

void TimerQueue::ClearTimerPending() {
  GlobalLock lock;
  std::list<std::unique_ptr<TimerEvent>> held = std::move(heldBack_);
  heldBack_.clear();
  for (auto& event : held) Schedule(std::move(event));
}
