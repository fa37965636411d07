// The global time-outs: sixteen one-shot slots whose delays the main loop
// measures while it waits for events. An expiry only marks its slot under the
// global lock and queues kTimeOutMessage with the slot's index; the main loop
// hands that message to DispatchGlobalTimeOut, which runs the slot's callback.
// Slot 0 carries the timer events, 1 the repeat timers of controls, 3 hints.
#pragma once

#include <array>
#include <cstdint>

#include "engine/os/event.h"

namespace os {
class EventLoop;
}  // namespace os

// WM_USER + 91: the message of an expired slot; wparam is the slot index.
constexpr uint32_t kTimeOutMessage = 0x400 + 91;
constexpr int kTimeOutSlotCount = 16;

using TimeOutCallback = void (*)(void* argument);

struct TimeOutSlot {
  TimeOutCallback callback = nullptr;
  void* argument = nullptr;
  uint32_t timerId = 0;  // 0: no timer running
  uint32_t delay = 0;    // of the running timer
  int8_t fired = 0;      // above 0: expired, callback not yet run
  void* context = nullptr;
};

class GlobalTimeOuts {
 public:
  // Sets the process's table to this one.
  GlobalTimeOuts();
  // Cancels the running timers, so no expiry outlives the table.
  ~GlobalTimeOuts();
  GlobalTimeOuts(const GlobalTimeOuts&) = delete;
  GlobalTimeOuts& operator=(const GlobalTimeOuts&) = delete;

  // Every slot idle and owned by `context`; `loop` measures the delays and
  // takes the messages (for `window`, 0 the loop itself). Without a loop a
  // slot is armed but never expires by itself.
  void InitializeTimer(void* context, os::EventLoop* loop, os::WindowId window = 0);
  int SetGlobalTimeOut(uint32_t delay, TimeOutCallback callback, int index, void* argument);
  int KillGlobalTimeOut(int index);
  void ClearGlobalTimeOut(int index);
  // Cancels the slot only while `argument` owns it, so an object going away
  // never cancels a later owner's time-out and never stays behind in it.
  void KillGlobalTimeOutOf(int index, void* argument);
  // The delay of the slot's running timer; 0 when none runs.
  uint32_t ArmedDelay(int index);
  // Test hook: the slot's running timer expires now, as if its delay had
  // passed; the callback runs at the next dispatch.
  void ExpireNow(int index);
  // Runs the callback of a fired slot; an index outside 0-15 runs every
  // fired slot in index order. Delays that have passed count as fired even
  // when the loop has not looked at its timers since.
  void DispatchGlobalTimeOut(int index);

 private:
  void Expired(int index, uint32_t timerId);
  void RunIfFired(int index);
  uint32_t StartTimer(int index, uint32_t delay);
  void CancelTimer(uint32_t timerId);

  std::array<TimeOutSlot, kTimeOutSlotCount> slots_{};
  os::EventLoop* loop_ = nullptr;
  os::WindowId window_ = 0;
};

// The table of the running engine (the last one made), or null.
extern GlobalTimeOuts* g_globalTimeOuts;

int SetGlobalTimeOut(uint32_t delay, TimeOutCallback callback, int index, void* argument);
int KillGlobalTimeOut(int index);
void ClearGlobalTimeOut(int index);
void KillGlobalTimeOutOf(int index, void* argument);
void DispatchGlobalTimeOut(int index);
