// KPAnimation: the key-point animation. It plays its KPSection children one
// after another on the application's timer queue (code 10 steps, code 11 a
// delayed start), tells its actor of the start, every section's end and the
// stop, repeats, chains its "next" animation and starts and stops the
// members of its object group and its child animations with itself. A
// drawable actor applies each step itself; any other actor gets the values
// through its attributes named like the interpolators.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/key_point_animation.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/script/objects/named_object.h"

class Interpolator;
class KPSection;

// The set "InterpolationStyle" as the animation reads it.
enum : uint32_t {
  kStyleLoop = 0x1,
  kStyleAutoStart = 0x2,
  kStyleFrameLoop = 0x4000,
  kStyleNoUpdate = 0x200000,
  kStyleHideWhenStop = 0x40000000,
  kStyleStepCallback = 0x80000000,
};

// The status of an animation.
enum : uint16_t {
  kAnimationIdle = 0,
  kAnimationRunning = 1,
  kAnimationWaiting = 2,
  kAnimationSectionEnded = 4,
  kAnimationRewound = 6,
  kAnimationStarting = 7,
};

// Timer codes.
enum : uint32_t { kAnimationTimerStep = 10, kAnimationTimerStart = 11 };

// Actions told to the objects that refer to an animation.
enum : unsigned short { kActionAnimationStopped = 292, kActionAnimationStarted = 293 };

class KPAnimation : public NamedObject, public KPAnimationInterface {
 public:
  KPAnimation(unsigned long classID, const char* name, NamedObject* parent);

  unsigned long ObjTag() override { return 0x1000001; }
  unsigned long ObjTag2() override { return 1; }
  void Initialize() override;
  void Clearance() override;
  void MarkDestroy() override;
  bool AllowAttrChange(void* field, TaggedValue& value) override;
  void WhenAttributeChanged(void* field) override;
  void WhenTimerEvent(unsigned int code, void* data) override;
  NamedObject* IsAnimateObj(List<NamedObject*>& out) override;
  void SetAnimateStartFrame(int frame, float fps) override;
  float AnimateStartFrame(float fps) override;
  int ExecuteAnimation(unsigned short command) override;
  int ExecuteAnimation(unsigned short command, int frame) override;
  void* RefObjectDeleted(NamedObject* deleted) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;

  virtual void StartAnimation(bool timed);
  virtual void StepAnimation(bool timed);
  virtual void StopAnimation(bool reset);
  virtual bool BackAnimation();
  virtual NamedObject* GetControlObject();
  virtual void SetFrame(int frame, bool);

  // The script method "Start": while the content is still loading, the
  // start is tried again after 500 ms.
  void RequestStart();
  void Wait(int32_t ms, uint16_t value);
  KPSection* CurrentKPSection() const { return currentSection_; }
  float GetDelta() const;
  int GetFPS();
  void AddKPSection(KPSection* section);
  int ReCalTotalSteps(bool withStart, int fps);
  // The sum of StepNumber over the sections.
  int TotalSteps();
  uint16_t Status() const { return status_; }
  int32_t CurrentStep() const { return currentStep_; }
  int32_t RepeatCounter() const { return repeatCounter_; }
  int32_t TotalStepCount() const { return totalSteps_; }
  // A new step count of the whole animation (a transition given other
  // steps), which GetDelta divides by.
  void SetTotalSteps(int32_t total) { totalSteps_ = total; }

  void NamedObjectAnimationStart();
  void NamedObjectAnimationStep(bool timed);
  // The value an outline morph gives the actor's attribute: the outline the
  // attribute holds, having taken over the step's in-between, or the
  // in-between itself, made the actor's child. `replaced` is set to a held
  // outline an earlier step made, which the caller frees once the new one
  // is stored. False without an in-between.
  bool OutlineStepValue(Interpolator* interpolator, TaggedValue& value, NamedObject*& replaced);
  void NamedObjectAnimationStop();

  // The drawable's view.
  NamedObject* AnimationObject() override { return this; }
  NamedObject* Actor() override { return actor; }
  void SetActor(NamedObject* object) override { actor = object; }
  unsigned long Style() override { return style; }
  int PlayMode() override { return 0; }
  KPSectionInterface* CurrentSection() override;
  void Start(unsigned short how) override { StartAnimation(how != 0); }
  void Stop(unsigned short how) override { StopAnimation(how != 0); }

  uint32_t style = 0;           // script "style"
  NamedObject* actor = nullptr;  // script "actor", referenced
  int32_t repeat = 1;           // script "repeat"; 0: endless
  int32_t startTime = 0;        // script "start_time"; negative: no automatic start
  int32_t nextStart = 0;        // script "next_start"
  NamedObject* next = nullptr;  // script "next", referenced
  char* group = nullptr;        // script "group", owned

 private:
  KPSection* FirstKPSection();
  KPSection* NextKPSection(KPSection* section);
  KPSection* PreviousKPSection(KPSection* section);
  KPSection* LastKPSection();
  bool ContentLoading() const;
  bool Playable();
  void ArmTimer(uint32_t code, int32_t delay);
  void TellActorStart();
  void TellActorStop();
  void StepActor(bool timed);
  void SectionEnded(bool timed);
  void StartGroup(bool timed);
  void StopGroup(bool reset);
  void JoinGroup();
  void LeaveGroup();
  // The child animations, as they are now.
  std::vector<KPAnimation*> ChildAnimations();
  int GoToFrame(int frame);
  int GoToSectionStep(int frame);
  void RewindAndShowFirst(bool timedStart);

  KPSection* firstSection_ = nullptr;
  KPSection* currentSection_ = nullptr;
  int32_t waitTime_ = 0;
  uint16_t waitValue_ = 0;
  uint16_t status_ = kAnimationIdle;
  int32_t repeatCounter_ = 0;
  int32_t totalSteps_ = 0;
  int32_t currentStep_ = 0;
  // The fault that kept the animation from starting was logged.
  bool faultLogged_ = false;
  bool starting_ = false;
};

// The redraw of a drawable after an animation step: timed steps ask for an
// update of its region, others redraw at once; hidden, textured and
// self-drawn objects tell their holders instead.
void RefreshAnimatedObject(NamedDrawingObject* object, ClipRegion& old, XYWH* rect, bool timed, bool update);
