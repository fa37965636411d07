// Schedule: runs its Event children at their times after its start. It
// keeps them sorted by time, arms the application's timer queue for the next
// due time, fires every event that is due, puts repeating events back in
// line and, when none is left, calls "OnLastEvent" and in loop mode starts
// again. Everything runs on the main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/script/objects/named_object.h"

class Event;

// The set "ScheduleStyle".
enum : uint32_t { kScheduleAutoStart = 0x1, kScheduleLoop = 0x2 };

// Timer codes of a schedule.
enum : uint32_t { kScheduleTimerStep = 8, kScheduleTimerStart = 11 };

enum class ScheduleRun : uint16_t { kIdle = 0, kStepping = 1, kWaiting = 2 };

class Schedule : public NamedObject {
 public:
  Schedule(const char* name, NamedObject* parent);

  void Initialize() override;
  void Clearance() override;
  void WhenTimerEvent(unsigned int code, void* data) override;
  // A child deleted or freed leaves the lists: it is never fired.
  void ClearChildRecord(NamedObject* child) override;
  void SetAnimateStartFrame(int frame, float fps) override;
  float AnimateStartFrame(float fps) override;

  // Starts a run unless one is under way or there is no event.
  virtual void StartSchedule();
  // Ends the run without "OnLastEvent".
  virtual void StopSchedule();
  // Fires the events that are due and arms the timer for the next one.
  virtual void StepSchedule();
  // Sorts the Event children into the event list; the number of events.
  int InitEventList();

  // The script method "Start": while the schedule's timers are held back,
  // the start is tried again later.
  void RequestStart();

  ScheduleRun RunState() const { return runState_; }
  const std::vector<Event*>& Pending() const { return pending_; }
  const std::vector<Event*>& EventList() const { return events_; }
  uint32_t StartTick() const { return startTick_; }

  uint32_t style = 0;     // script "style", a ScheduleStyle set
  int32_t startTime = 0;  // script "start_time"; negative: no automatic start

  // The clock of the runs, in milliseconds; the system tick count unless a
  // test sets its own.
  static uint32_t (*tickCount)();

 private:
  void ArmTimer(uint32_t code, int32_t delay);
  void ResetDueTimes();
  void Forget(NamedObject* event);
  void Requeue(Event* fired);
  void EndRun();
  bool Deleted() const { return flags & (kObjMarkedDestroy | kObjDeleteFlag); }

  std::vector<Event*> events_;   // sorted by time, not owned
  std::vector<Event*> pending_;  // not yet fired in this run, first is next
  uint32_t startTick_ = 0;
  ScheduleRun runState_ = ScheduleRun::kIdle;
};
