#include "engine/animation/schedule.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/event.h"
#include "engine/app/app_context.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/types/value.h"

namespace {

// The automatic start of a schedule whose start time is 0, and the retry of
// a start while the schedule's timers are held back.
constexpr int32_t kAutoStartDelay = 50;
constexpr int32_t kHeldBackRetryDelay = 500;
// The delay of a step that runs late.
constexpr int32_t kLateStepDelay = 30;
constexpr float kDefaultFramesPerSecond = 20;
constexpr size_t kEventListStep = 16;
// Firings of events due at the same moment that one step makes at most
// before the rest waits for the next tick.
constexpr size_t kMaxStepFirings = 4096;

bool IsGone(const NamedObject* object) { return object->flags & (kObjMarkedDestroy | kObjDeleteFlag); }

// An endless repeating event with an interval of 0 falls due at the step
// time again and again: once it has fired in a step, it waits for the next
// tick, as does every event once a step has fired a great many.
bool MustWait(Event* next, const std::vector<Event*>& firedThisStep) {
  if (firedThisStep.size() >= kMaxStepFirings) return true;
  auto* repeating = dynamic_cast<RepeatEvent*>(next);
  return repeating && repeating->times == -1 &&
         std::find(firedThisStep.begin(), firedThisStep.end(), next) != firedThisStep.end();
}

}  // namespace

uint32_t (*Schedule::tickCount)() = GetSysTime;

Schedule::Schedule(const char* name, NamedObject* parent)
    : NamedObject(ClassIdByName("Schedule"), name, static_cast<NamedNode*>(parent)) {}

void Schedule::Initialize() {
  const bool first = !(flags & kObjInitialized);
  NamedObject::Initialize();
  flags |= kObjSingleton;
  if (!first) return;
  if (NamedObject* owner = ParentObject()) owner->AddControlNode(this);
  if ((style & kScheduleAutoStart) && startTime >= 0)
    ArmTimer(kScheduleTimerStart, startTime == 0 ? kAutoStartDelay : startTime);
}

void Schedule::Clearance() {
  pending_.clear();
  if (g_appContext) g_appContext->DeleteTimerEvent(this, uint32_t(-1));
  events_.clear();
  runState_ = ScheduleRun::kIdle;
  NamedObject::Clearance();
}

void Schedule::ClearChildRecord(NamedObject* child) {
  Forget(child);
  NamedObject::ClearChildRecord(child);
}

void Schedule::Forget(NamedObject* event) {
  std::erase(events_, event);
  std::erase(pending_, event);
}

void Schedule::ArmTimer(uint32_t code, int32_t delay) {
  if (g_appContext) g_appContext->AddTimerEvent(0, this, code, nullptr, uint32_t(std::max(delay, 0)));
}

void Schedule::RequestStart() {
  if (flags & kObjLoadedDetached)
    ArmTimer(kScheduleTimerStart, kHeldBackRetryDelay);
  else
    StartSchedule();
}

void Schedule::WhenTimerEvent(unsigned int code, void*) {
  if (Deleted()) return;
  if (code == kScheduleTimerStep) {
    if (runState_ != ScheduleRun::kWaiting) return;
    runState_ = ScheduleRun::kStepping;
    if (!pending_.empty()) StepSchedule();
  } else if (code == kScheduleTimerStart) {
    RequestStart();
  }
}

int Schedule::InitEventList() {
  events_.clear();
  for (TreeNode* node : ChildrenOf(this)) {
    auto* event = dynamic_cast<Event*>(NamedObjectOf(node));
    if (!event || IsGone(event)) continue;
    if (auto* repeating = dynamic_cast<RepeatEvent*>(event)) repeating->doneCount = 0;
    // A run starts with every event due at its time, whether or not it
    // was initialised since its time last changed.
    event->dueTime = event->time;
    if (events_.size() == events_.capacity()) events_.reserve(events_.size() + kEventListStep);
    if (events_.empty() || event->time >= events_.back()->time) {
      events_.push_back(event);
      continue;
    }
    // Ahead of the first one at the same time or later.
    const auto at =
        std::find_if(events_.begin(), events_.end(), [&](const Event* listed) { return listed->time >= event->time; });
    events_.insert(at, event);
  }
  if (events_.empty()) return 0;
  pending_ = events_;
  return int(events_.size());
}

void Schedule::StartSchedule() {
  if (runState_ != ScheduleRun::kIdle || Deleted() || InitEventList() == 0) return;
  startTick_ = tickCount();
  ArmTimer(kScheduleTimerStep, pending_.front()->time);
  runState_ = ScheduleRun::kWaiting;
}

void Schedule::StopSchedule() {
  if (g_appContext) g_appContext->DeleteTimerEvent(this, uint32_t(-1));
  pending_.clear();
  ResetDueTimes();
  runState_ = ScheduleRun::kIdle;
}

void Schedule::ResetDueTimes() {
  for (TreeNode* node : ChildrenOf(this))
    if (auto* event = dynamic_cast<Event*>(NamedObjectOf(node))) event->dueTime = event->time;
}

// A repeating event that has firings left falls due again and goes back in
// line before the first pending event due at the same time or later.
void Schedule::Requeue(Event* fired) {
  auto* repeating = dynamic_cast<RepeatEvent*>(fired);
  const auto at = std::find(pending_.begin(), pending_.end(), fired);
  if (at == pending_.end()) return;
  pending_.erase(at);
  if (!repeating) return;
  ++repeating->doneCount;
  if (repeating->times != -1 && repeating->times <= repeating->doneCount) return;
  repeating->dueTime = repeating->time + repeating->doneCount * repeating->DrawInterval();
  const auto before = std::find_if(pending_.begin(), pending_.end(), [&](const Event* other) {
    return uint32_t(other->dueTime) >= uint32_t(repeating->dueTime);
  });
  pending_.insert(before, repeating);
}

void Schedule::EndRun() {
  runState_ = ScheduleRun::kIdle;
  TaggedValue result;
  CallScript("OnLastEvent", nullptr, result);
  result.Clearance();
  if (Deleted()) return;
  ResetDueTimes();
  if (style & kScheduleLoop) StartSchedule();
}

void Schedule::StepSchedule() {
  std::vector<Event*> firedThisStep;
  for (;;) {
    if (pending_.empty()) return EndRun();
    Event* event = pending_.front();
    const int32_t stepTime = event->dueTime;
    if (IsGone(event)) {
      Forget(event);
      continue;
    }
    firedThisStep.push_back(event);
    event->DoEvent();
    if (Deleted()) return;
    if (runState_ == ScheduleRun::kWaiting) return;
    // The action may have stopped the schedule or deleted the event.
    Requeue(event);
    if (pending_.empty()) return EndRun();
    Event* next = pending_.front();
    if (next->dueTime == stepTime && !MustWait(next, firedThisStep)) continue;
    const int32_t delay = int32_t(uint32_t(next->dueTime) + startTick_ - tickCount());
    ArmTimer(kScheduleTimerStep, delay > 0 ? delay : kLateStepDelay);
    runState_ = ScheduleRun::kWaiting;
    return;
  }
}

float Schedule::AnimateStartFrame(float fps) {
  if (startTime <= 0) return 1;
  if (fps <= 0) fps = kDefaultFramesPerSecond;
  return std::trunc(float(startTime) * fps * 0.001f + 0.5f) + 1;
}

void Schedule::SetAnimateStartFrame(int frame, float fps) {
  if (fps <= 0) fps = kDefaultFramesPerSecond;
  startTime = frame < 1 ? 0 : int32_t(std::trunc(float(frame - 1) / fps * 1000.0f + 0.5f));
}
