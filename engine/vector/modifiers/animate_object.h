// AnimateObject: the base of the timed animators. It lives as a child (and
// control node) of the object it animates, counts a frame number on the
// application's timer queue and asks for the animated object's redraw after
// each step; its subclasses turn the frame into an effect. Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/geo_types.h"
#include "engine/os/region.h"
#include "engine/platform/image/objects/animate_image.h"
#include "engine/script/objects/named_object.h"

class NamedDrawingObject;

// The set "AnimateStyle".
enum AnimateStyleBit : uint32_t {
  kAnimateEvolving = 0x1,
  kAnimateAutoStart = 0x2,
  kAnimatePingPong = 0x4,
  kAnimateLoop = 0x8,
  kAnimateReverse = 0x10,
  kAnimatePeriodic = 0x20,
  kAnimateNoUpdate = 0x40,
  kAnimateHideWhenStop = 0x80,
};

// Timer codes of an animator.
enum : uint32_t { kAnimatorTimerStep = 10, kAnimatorTimerStart = 11 };

// Step codes of SetAnimationStep besides a frame to go to.
enum : int { kStepOn = -1, kStepAgainst = -2 };

// The redraw of an animated drawable after a step: the drawable, its clip
// region before the step, its drawing rectangle (null: none), whether the
// step was timed and whether the drawable is to be updated.
using AnimatedRefresh = void (*)(NamedDrawingObject* drawable, std::optional<os::Region> region, const XYWH* rect,
                                 bool timed, bool update);

class AnimateObject : public NamedObject {
 public:
  AnimateObject(unsigned long classID, const char* name, NamedObject* parent);

  void Initialize() override;
  void Clearance() override;
  unsigned long ObjTag() override { return kTagObject | kTagAnimatedObject; }
  unsigned long ObjTag2() override;
  NamedObject* IsAnimateObj(List<NamedObject*>& out) override;
  void SetAnimateStartFrame(int frame, float rate) override;
  float AnimateStartFrame(float rate) override;
  int ExecuteAnimation(unsigned short code) override;
  int ExecuteAnimation(unsigned short code, int frame) override;
  void WhenTimerEvent(unsigned int code, void* data) override;

  // One step: SetAnimationStep, then the redraw request.
  virtual void AnimationStep(int unused, int code);
  // frames, at least 1.
  virtual int FrameNumber();
  virtual void StartAnimation();
  // Raises "OnStop"; the callers that stop a run clear running and the
  // timer events themselves.
  virtual void StopAnimation();
  // PingPong and Loop map any frame into the run; otherwise the current
  // frame is only kept inside it.
  virtual void SetFrame(int frame, unsigned char flag);

  // Code kStepOn: one step in the current direction; kStepAgainst: one
  // against it; any other value: that frame, kept inside the run. Raises
  // "OnStop" after every move made while not running.
  void SetAnimationStep(int unused, int code);
  // Asks for the redraw of the animated object (none with "NoUpdate").
  void UpdateObject();

  // Filled by the animation layer with the full redraw of an animated
  // object; until then the drawable is redrawn over its region.
  static AnimatedRefresh refreshAnimated;

  uint32_t aniStyle = 0;  // script "ani_style", an AnimateStyle set
  bool running = false;
  bool backward = false;  // a ping-pong run steps towards frame 0
  int32_t frames = 100;
  int32_t frame = 0;
  int32_t interval = 50;   // ms between two steps
  int32_t startTime = 0;   // ms to the automatic start; negative: none

 protected:
  // Hooks at fixed points of a run, empty here.
  virtual void SetChangeWhileAnimation() {}
  virtual void SetBodyForth() {}
  virtual void SetLoopStart() {}
  virtual void SetLoopBegin() {}
  virtual void SetLoopForth() {}
  virtual void SetLoopBack() {}

  void ArmTimer(uint32_t code, int32_t delay);
  void DeleteTimers();
  // Raises the script event `name` without arguments.
  void RaiseEvent(const char* name);
  bool Deleted() const { return flags & (kObjMarkedDestroy | kObjDeleteFlag); }

 private:
  void StepForth();
  void StepBack();
  void WhenRunStopped();
  void ShowGraphicEncloser();
  // The encloser that holds the animator as an attribute value hears of
  // the change.
  void NotifyEncloser();
  void StopRun();
};

// The redraw of a drawable over its region and rectangle, the default of
// AnimateObject::refreshAnimated.
void RedrawAnimatedDrawable(NamedDrawingObject* drawable, std::optional<os::Region> region, const XYWH* rect,
                            bool timed, bool update);
