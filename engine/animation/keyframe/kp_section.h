// KPSection: one run of steps of a key-point animation, with its step
// count, interval (or a "KPTiming" child that spreads a period over the
// steps), passes and style. Its interpolator children compute one value
// each for the current step.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/key_point_animation.h"
#include "engine/script/objects/named_object.h"

class Interpolator;
class KPAnimation;
class KPTiming;

// The most steps a section may take: per-step samples are made for them.
constexpr int32_t kMaxSectionSteps = int32_t(1) << 20;

// Results of a section step.
enum : uint16_t { kSectionGoesOn = 1, kSectionSuspend = 2, kSectionEnded = 4 };

class KPSection : public NamedObject, public KPSectionInterface {
 public:
  KPSection(unsigned long classID, const char* name, NamedObject* parent);

  unsigned long ObjTag2() override { return 4; }
  void Initialize() override;
  void WhenAttributeChanged(void* field) override;
  void* RefObjectDeleted(NamedObject* deleted) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void BeforeChildClearance() override;

  virtual void Start();
  virtual void Stop();
  virtual uint16_t Step();

  // Milliseconds until the next step.
  int32_t WaitInterval();
  // Steps of all passes at the frame rate (the effective steps for it).
  int StepNumber(int fps);
  float StepRatio();
  int GetFPS();
  void SetStartFrame(int frame) { startFrame = frame; }
  int GetStartFrame() const { return startFrame; }

  // A timing or rotation child takes its place in the section.
  void SetTiming(KPTiming* made);
  void SetRotation(Interpolator* made);
  KPTiming* Timing() const { return timing_; }

  // The Interpolator children, in order.
  std::vector<Interpolator*> InterpolatorChildren();
  // What makes the section unplayable (no steps or more than
  // kMaxSectionSteps, a negative repeat, disordered keyframes); null when
  // it can play.
  const char* Fault();

  // The drawable's view.
  NamedObject* SectionObject() override { return this; }
  KPAnimationInterface* Animation() override;
  unsigned long Style() override { return style; }
  std::vector<InterpolatorInterface*> Interpolators() override;
  InterpolatorInterface* FinalInterpolator() override;
  void ClearStepFlags() override { orientationFlag = secondStepFlag = 0; }
  bool FirstStepFlag() override { return orientationFlag; }
  double RotationAngle() override;
  void MarkOriented() override { orientationFlag = 1; }

  uint32_t style = 0;      // script "style"
  int32_t steps = 20;      // script "steps"
  int32_t counter = 0;     // the next step of the pass, from 0
  int32_t interval = 50;   // script "interval", milliseconds
  int32_t effectiveSteps = 0;
  int32_t startFrame = 0;
  uint8_t orientationFlag = 0;
  uint8_t secondStepFlag = 0;
  int32_t repeat = 1;      // script "repeat"; 0: endless
  int32_t repeatCounter = 0;

 private:
  Interpolator* rotation_ = nullptr;
  KPTiming* timing_ = nullptr;
};
