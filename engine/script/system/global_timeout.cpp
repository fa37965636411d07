/*
 * Separates the expiry of a delay from the run of its callback. SetGlobalTimeOut stores a callback
 * with the id of a loop timer, Expired marks the slot if that id still matches, and RunIfFired
 * later takes the mark away and calls the callback. Slot fields change under GlobalLock, because
 * worker threads arm slots as well. The free functions at the end forward to the current table;
 * without one they do nothing, and those with a result return 0.
 */
#include "engine/script/system/global_timeout.h"

#include "engine/core/core_context.h"
#include "engine/os/event_loop.h"

GlobalTimeOuts* g_globalTimeOuts = nullptr;

namespace {
bool ValidSlot(int index) { return index >= 0 && index < kTimeOutSlotCount; }
// The id of a slot armed while no loop measures delays.
constexpr uint32_t kUnmeasuredTimer = UINT32_MAX;
}  // namespace

GlobalTimeOuts::GlobalTimeOuts() { g_globalTimeOuts = this; }

GlobalTimeOuts::~GlobalTimeOuts() {
  {
    GlobalLock lock;
    for (const TimeOutSlot& slot : slots_) CancelTimer(slot.timerId);
  }
  // A table made later may have taken the pointer over; that one must stay in place.
  if (g_globalTimeOuts == this) g_globalTimeOuts = nullptr;
}

void GlobalTimeOuts::InitializeTimer(void* context, os::EventLoop* loop, os::WindowId window) {
  GlobalLock lock;
  for (TimeOutSlot& slot : slots_) {
    CancelTimer(slot.timerId);  // on the loop that measured it
    slot = TimeOutSlot{};
    slot.context = context;
  }
  loop_ = loop;
  window_ = window;
}

int GlobalTimeOuts::SetGlobalTimeOut(uint32_t delay, TimeOutCallback callback, int index, void* argument) {
  if (!ValidSlot(index)) return 0;
  // Held while the timer starts, so its expiry finds the new id stored.
  GlobalLock lock;
  // Takes GlobalLock a second time on the same thread, so that lock has to be re-entrant.
  KillGlobalTimeOut(index);
  TimeOutSlot& slot = slots_[index];
  slot.callback = callback;
  slot.argument = argument;
  slot.fired = 0;
  slot.delay = delay;
  slot.timerId = StartTimer(index, delay);
  return 1;
}

uint32_t GlobalTimeOuts::StartTimer(int index, uint32_t delay) {
  if (!loop_) return kUnmeasuredTimer;
  // The loop passes the expiring timer's id along, which lets Expired tell this timer from a later
  // one in the same slot.
  return loop_->StartTimer(delay, [this, index](uint32_t id) { Expired(index, id); });
}

void GlobalTimeOuts::CancelTimer(uint32_t timerId) {
  // Neither 0 nor the unmeasured id belongs to a loop timer, so neither is handed to the loop.
  if (loop_ && timerId && timerId != kUnmeasuredTimer) loop_->CancelTimer(timerId);
}

int GlobalTimeOuts::KillGlobalTimeOut(int index) {
  if (!ValidSlot(index)) return 0;
  GlobalLock lock;
  TimeOutSlot& slot = slots_[index];
  CancelTimer(slot.timerId);
  // Callback and argument stay in the slot, but with `fired` at 0 a message already queued for it
  // runs nothing. The result is 0 whether or not a timer was running.
  slot.timerId = 0;
  slot.fired = 0;
  return 0;
}

void GlobalTimeOuts::ClearGlobalTimeOut(int index) {
  if (!ValidSlot(index)) return;
  GlobalLock lock;  // a worker that arms a slot writes the same fields
  // The loop's timer is not cancelled; when it expires, its id no longer matches the slot and
  // Expired ignores it.
  slots_[index].timerId = 0;
  slots_[index].fired = 0;
}

void GlobalTimeOuts::KillGlobalTimeOutOf(int index, void* argument) {
  if (!ValidSlot(index)) return;
  GlobalLock lock;
  TimeOutSlot& slot = slots_[index];
  if (slot.argument != argument) return;
  KillGlobalTimeOut(index);
  slot.callback = nullptr;
  slot.argument = nullptr;
}

uint32_t GlobalTimeOuts::ArmedDelay(int index) {
  if (!ValidSlot(index)) return 0;
  GlobalLock lock;
  // The id stays set until RunIfFired clears it, so a slot that has expired but not yet run still
  // reports its delay.
  return slots_[index].timerId ? slots_[index].delay : 0;
}

void GlobalTimeOuts::ExpireNow(int index) {
  if (!ValidSlot(index)) return;
  GlobalLock lock;
  TimeOutSlot& slot = slots_[index];
  if (!slot.timerId) return;
  // The id is kept and no message is queued; the mark waits for the next dispatch that covers this
  // slot.
  CancelTimer(slot.timerId);
  slot.fired = 1;
}

void GlobalTimeOuts::Expired(int index, uint32_t timerId) {
  GlobalLock lock;
  // No range check is needed, since the index was checked by SetGlobalTimeOut before the timer
  // started.
  TimeOutSlot& slot = slots_[index];
  // A timer that was killed or replaced after it expired marks nothing.
  if (!slot.context || slot.timerId != timerId) return;
  slot.fired = 1;
  if (!loop_) return;
  os::Event message;
  message.kind = os::EventKind::kUser;
  message.window = window_;
  message.message = kTimeOutMessage;
  message.wparam = static_cast<uint64_t>(index);
  // Expiries run on the loop's own thread.
  loop_->Queue(message);
}

void GlobalTimeOuts::RunIfFired(int index) {
  TimeOutCallback callback = nullptr;
  void* argument = nullptr;
  {
    GlobalLock lock;
    TimeOutSlot& slot = slots_[index];
    if (slot.fired <= 0) return;
    // The slot is emptied before the callback runs. Clearing it afterwards would wipe out a
    // time-out that the callback has just armed.
    slot.fired = 0;
    slot.timerId = 0;
    callback = slot.callback;
    argument = slot.argument;
  }
  // Unlocked: the callback may re-arm its slot.
  if (callback) callback(argument);
}

void GlobalTimeOuts::DispatchGlobalTimeOut(int index) {
  // May call Expired, which marks slots and queues their messages. A slot run below leaves its
  // message behind, and that message later finds `fired` at 0, so one expiry does not run the
  // callback twice.
  if (loop_) loop_->RunDueTimers();
  if (ValidSlot(index)) return RunIfFired(index);
  for (int i = 0; i < kTimeOutSlotCount; ++i) RunIfFired(i);
}

int SetGlobalTimeOut(uint32_t delay, TimeOutCallback callback, int index, void* argument) {
  return g_globalTimeOuts ? g_globalTimeOuts->SetGlobalTimeOut(delay, callback, index, argument) : 0;
}
int KillGlobalTimeOut(int index) { return g_globalTimeOuts ? g_globalTimeOuts->KillGlobalTimeOut(index) : 0; }
void ClearGlobalTimeOut(int index) {
  if (g_globalTimeOuts) g_globalTimeOuts->ClearGlobalTimeOut(index);
}
void KillGlobalTimeOutOf(int index, void* argument) {
  if (g_globalTimeOuts) g_globalTimeOuts->KillGlobalTimeOutOf(index, argument);
}
void DispatchGlobalTimeOut(int index) {
  if (g_globalTimeOuts) g_globalTimeOuts->DispatchGlobalTimeOut(index);
}
