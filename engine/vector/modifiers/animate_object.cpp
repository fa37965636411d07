/*
 * Drives a frame counter by timer events and passes each change on as a redraw request and as
 * script events. Initialize, through a delayed event, or a Play command leads to StartAnimation,
 * which arms the first step; WhenTimerEvent then takes a step and arms the next one while running
 * is still set. StepForth and StepBack settle what happens at the ends of the run. The running
 * flag decides whether another step is armed, whether a redraw counts as timed and whether a move
 * raises "OnStop", so its order against the other calls matters.
 */
#include "engine/vector/modifiers/animate_object.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/platform/key_point_animation.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/types/value.h"

namespace {

// The automatic start of an animator whose start time is 0, and the retry
// of a start while the animator's object is still being loaded.
constexpr int32_t kAutoStartDelay = 50;
constexpr int32_t kLoadingRetryDelay = 500;
constexpr float kDefaultFramesPerSecond = 20;

// An object made to be held as an attribute value of its encloser.
constexpr unsigned long kObjAttributeValue = 0x2000000;

// The animated drawable: the target or its nearest drawable ancestor.
NamedDrawingObject* DrawableAtOrAbove(NamedObject* target) {
  for (NamedObject* o = target; o; o = o->ParentObject())
    if ((o->ObjTag() & kTagDrawable) == kTagDrawable) return DrawableOf(o);
  return nullptr;
}

// Converting an out-of-range double to an integer is undefined, so the value is limited first; a
// tiny frame rate can make a start time that large.
int32_t ClampToInt(double value) {
  return int32_t(std::clamp(value, double(std::numeric_limits<int32_t>::min()),
                            double(std::numeric_limits<int32_t>::max())));
}

}  // namespace

AnimatedRefresh AnimateObject::refreshAnimated = RedrawAnimatedDrawable;

void RedrawAnimatedDrawable(NamedDrawingObject* drawable, std::optional<os::Region> region, const XYWH* rect,
                            bool timed, bool update) {
  if (!drawable || !update) return;
  if (timed) {
    os::Region now;
    if (drawable->GetClipRegion(now) && region) now.Combine(now, *region, os::RegionOp::Or);
    if (g_platformContext) g_platformContext->RequestUpdate(drawable, std::move(now));
    return;
  }
  XYWH area = rect ? *rect : XYWH{};
  drawable->Erase(rect ? &area : nullptr, true, nullptr, region ? &*region : nullptr);
}

AnimateObject::AnimateObject(unsigned long classID, const char* name, NamedObject* parent)
    : NamedObject(classID, name, static_cast<NamedNode*>(parent)) {
  if (parent) parent->AddControlNode(this);
}

unsigned long AnimateObject::ObjTag2() { return kKindAnimator; }

void AnimateObject::Initialize() {
  // Read before the base class runs, so that a repeated Initialize does not arm a second start.
  const bool first = !(flags & kObjInitialized);
  flags |= kObjSingleton;
  NamedObject::Initialize();
  if (!first || !(aniStyle & kAnimateAutoStart) || startTime < 0) return;
  ArmTimer(kAnimatorTimerStart, startTime == 0 ? kAutoStartDelay : startTime);
  // Set while the start is still pending: a Play command in that time is ignored, and Begin or End
  // cancels the pending event through StopRun.
  running = true;
}

// Timer events are removed whether or not a run is under way: none may
// reach a freed animator.
void AnimateObject::Clearance() {
  DeleteTimers();
  NamedObject::Clearance();
}

NamedObject* AnimateObject::IsAnimateObj(List<NamedObject*>& out) {
  if (!out.Contains(this)) out.Append(this);
  return this;
}

void AnimateObject::ArmTimer(uint32_t code, int32_t delay) {
  // A negative delay would turn into a huge unsigned one, -1 into 4294967295 ms, so it counts as
  // 0.
  if (g_platformContext) g_platformContext->AddTimerEvent(0, this, code, nullptr, uint32_t(std::max(delay, 0)));
}

void AnimateObject::DeleteTimers() {
  if (g_platformContext) g_platformContext->DeleteTimerEvent(this, uint32_t(-1));
}

void AnimateObject::RaiseEvent(const char* name) {
  TaggedValue result;
  CallScript(name, nullptr, result);
  result.Clearance();
}

// ---- Stepping ---------------------------------------------------------------------------------

int AnimateObject::FrameNumber() { return std::max(frames, 1); }

// In a ping-pong run the last frame is held for one more step while the direction turns, but frame
// 0 is not: three frames run 0, 1, 2, 2, 1, 0, 1.
void AnimateObject::StepForth() {
  const int n = FrameNumber();
  if (++frame < n) {
    SetChangeWhileAnimation();
    return;
  }
  if (aniStyle & kAnimatePingPong) {
    frame = n - 1;
    backward = !backward;
  } else if (aniStyle & kAnimateLoop) {
    SetLoopForth();
    frame = 0;
  } else {
    frame = n - 1;
    // Clearing running ends the run without touching the timers: SetAnimationStep then raises the
    // stop event and WhenTimerEvent arms no further step.
    running = false;
    SetBodyForth();
  }
}

void AnimateObject::StepBack() {
  if (--frame >= 0) return;
  if (aniStyle & kAnimatePingPong) {
    // Frame 0 is shown once.
    frame = 1;
    backward = !backward;
  } else if (aniStyle & kAnimateLoop) {
    SetLoopBack();
    frame = FrameNumber() - 1;
  } else {
    frame = 0;
    running = false;
  }
}

void AnimateObject::SetAnimationStep(int, int code) {
  if (code == kStepOn || code == kStepAgainst) {
    // A step against a backward run goes forward, hence the inequality. As -1 and -2 are step
    // codes, only other values are frames: of 100 frames, -3 goes to frame 0 and 500 to frame 99.
    const bool forth = (code == kStepOn) != backward;
    forth ? StepForth() : StepBack();
  } else {
    frame = std::clamp(code, 0, FrameNumber() - 1);
  }
  if (!running) WhenRunStopped();
}

void AnimateObject::WhenRunStopped() {
  if (aniStyle & kAnimateHideWhenStop)
    if (NamedDrawingObject* encloser = DrawableOf(GetGraphicEncloser())) encloser->draw_style |= kDrawStyleHidden;
  RaiseEvent("OnStop");
}

void AnimateObject::AnimationStep(int unused, int code) {
  SetAnimationStep(unused, code);
  UpdateObject();
}

// A non-negative remainder keeps every frame inside the run; in PingPong
// the turning point (r = frames) shows the last frame.
void AnimateObject::SetFrame(int f, unsigned char) {
  // With 100 frames in PingPong the cycle is 200: frame 150 maps to 50 and -1, with remainder 199,
  // to 1. The 64-bit count keeps the doubled length from overflowing.
  const int64_t n = FrameNumber();
  if (aniStyle & kAnimatePingPong) {
    const int64_t cycle = 2 * n;
    const int64_t r = ((f % cycle) + cycle) % cycle;
    frame = int32_t(r < n ? r : r == n ? n - 1 : cycle - r);
  } else if (aniStyle & kAnimateLoop) {
    frame = int32_t(((f % n) + n) % n);
  } else {
    frame = std::clamp(frame, 0, int(n) - 1);
  }
}

// ---- Redraw -----------------------------------------------------------------------------------

void AnimateObject::UpdateObject() {
  if (aniStyle & kAnimateNoUpdate) return;
  NamedObject* target = Encloser();
  NamedDrawingObject* drawable = DrawableAtOrAbove(target);
  std::optional<os::Region> region;
  std::optional<XYWH> rect;
  if (drawable && !(drawable->ObjTag() & kTag3DObject)) {
    os::Region own;
    if (drawable->GetThisClipRegion(false, own)) region = std::move(own);
    // Only a change outside a run carries a rectangle; the default redraw hands it to Erase, while
    // a timed step works with regions alone.
    if (!running) {
      NamedObject* holder = drawable->ParentObject();
      const XY at = holder && (holder->ObjTag() & kTagPositionHolder) ? drawable->Position()
                                                                       : drawable->ActualDrawPosition();
      const WH size = drawable->Size();
      rect = XYWH{at.x, at.y, size.w, size.h};
    }
  }
  if ((flags & kObjAttributeValue) && target) target->WhenAttributeChanged(this);
  if (drawable && refreshAnimated) refreshAnimated(drawable, std::move(region), rect ? &*rect : nullptr, running, true);
}

void AnimateObject::NotifyEncloser() {
  if (!(flags & kObjAttributeValue)) return;
  if (NamedObject* encloser = Encloser()) encloser->WhenAttributeChanged(this);
}

// ---- Runs -------------------------------------------------------------------------------------

void AnimateObject::StartAnimation() {
  SetLoopStart();
  frame = 0;
  // After Play running is still false here, so frame 0 is redrawn as an untimed change; after an
  // automatic start it has been true since Initialize and the redraw is timed.
  UpdateObject();
  running = true;
  RaiseEvent("OnStart");
  ShowGraphicEncloser();
  ArmTimer(kAnimatorTimerStep, interval);
}

void AnimateObject::ShowGraphicEncloser() {
  NamedDrawingObject* encloser = DrawableOf(GetGraphicEncloser());
  if (!encloser || !(encloser->draw_style & kDrawStyleHidden)) return;
  if ((encloser->draw_style & kDrawStyleNotSelfDraw) || (encloser->state & kDrawStateInAncestorTexture)) return;
  encloser->draw_style &= ~kDrawStyleHidden;
}

void AnimateObject::StopAnimation() { RaiseEvent("OnStop"); }

// Ends a run silently: Begin and End come through here and set the frame directly, so neither
// raises "OnStop", unlike the Stop command.
void AnimateObject::StopRun() {
  if (!running) return;
  running = false;
  DeleteTimers();
}

int AnimateObject::ExecuteAnimation(unsigned short code) {
  switch (code) {
    case kAnimateBegin:
    case kAnimateEnd: {
      StopRun();
      if (code == kAnimateBegin) SetLoopBegin();
      const int to = code == kAnimateBegin ? 0 : FrameNumber() - 1;
      if (frame != to) {
        frame = to;
        NotifyEncloser();
        UpdateObject();
      }
      break;
    }
    case kAnimatePlay:
      // A second Play must not restart the count or arm a second chain of step events beside the
      // first.
      if (!running) StartAnimation();
      break;
    case kAnimateStop:
      DeleteTimers();
      running = false;
      StopAnimation();
      NotifyEncloser();
      break;
    case kAnimateStep:
    case kAnimateNext:
      AnimationStep(0, kStepOn);
      break;
    case kAnimateBack:
      AnimationStep(0, kStepAgainst);
      break;
    default:
      break;
  }
  return -1;
}

int AnimateObject::ExecuteAnimation(unsigned short code, int value) {
  if (code == kAnimateGoto) AnimationStep(0, value);
  return -1;
}

void AnimateObject::WhenTimerEvent(unsigned int code, void*) {
  if (Deleted()) return;
  if (code == kAnimatorTimerStart) {
    if (flags & kObjLoadedDetached)
      ArmTimer(kAnimatorTimerStart, kLoadingRetryDelay);
    else
      StartAnimation();
  } else if (code == kAnimatorTimerStep) {
    AnimationStep(0, kStepOn);
    // Asked after the step, since the step itself may have ended the run.
    if (running) ArmTimer(kAnimatorTimerStep, interval);
  }
}

// ---- Start frames -----------------------------------------------------------------------------

namespace {

float FramesPerSecond(float rate, int32_t interval) {
  if (rate > 0) return rate;
  return interval > 0 ? 1000.0f / float(interval) : kDefaultFramesPerSecond;
}

}  // namespace

// Start frames count from 1. At 20 frames per second a start time of 1000 ms gives 20.5, cut to
// 20, plus 1: frame 21. Adding 0.5 before the cut rounds to the nearest frame.
float AnimateObject::AnimateStartFrame(float rate) {
  if (startTime <= 0) return 1;
  return float(std::trunc(double(FramesPerSecond(rate, interval)) * startTime * 0.001 + 0.5) + 1);
}

// The inverse: frame 21 at 20 frames per second gives 1000 ms. Frame 1 and anything below it give
// 0, which with AutoStart still means a start after the short default delay.
void AnimateObject::SetAnimateStartFrame(int f, float rate) {
  startTime = f < 1 ? 0 : ClampToInt(std::trunc((double(f) - 1) / FramesPerSecond(rate, interval) * 1000 + 0.5));
}
