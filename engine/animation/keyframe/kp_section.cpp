/*
 * Runs one section of a key-point animation: it counts steps and passes, tells the caller when the
 * section has ended, and converts between steps, periods and frame rates. Step advances the
 * counter, and at the end of a pass it either finishes or moves some interpolators on to their
 * next child. The timing and rotation objects are held as counted references, which are given up
 * before the children are cleared. StepNumber stores the effective step count that StepRatio
 * reads, so the ratio reflects the latest frame rate asked for.
 */
#include "engine/animation/keyframe/kp_section.h"

#include "engine/animation/keyframe/interpolator.h"
#include "engine/animation/keyframe/kp_animation.h"

namespace {

constexpr int kSectionDefaultRate = 20;

}  // namespace

KPSection::KPSection(unsigned long classID, const char* name, NamedObject* parent)
    : NamedObject(classID, name, static_cast<NamedNode*>(parent)) {}

void KPSection::Initialize() {
  // Read before the base call, which may set the flag. A repeated Initialize refreshes
  // effectiveSteps but must not add the section to its owner twice.
  const bool first = !(flags & kObjInitialized);
  effectiveSteps = steps;
  NamedObject::Initialize();
  if (!first) return;
  NamedObject* owner = ParentObject();
  if (!owner) return;
  owner->AddControlNode(this);
  if (auto* animation = dynamic_cast<KPAnimation*>(owner)) animation->AddKPSection(this);
}

void KPSection::WhenAttributeChanged(void* field) {
  if (field == &steps && (flags & kObjInitialized)) {
    for (Interpolator* interpolator : InterpolatorChildren())
      if (interpolator->velocity.curvePoints) {
        // Velocity points generated from a curve depend on the step count, so the new count is
        // stored before they are generated again. Points without a curve are left alone.
        interpolator->velocity.steps = steps;
        interpolator->velocity.SetVelocityPoints();
      }
    effectiveSteps = steps;
  }
  NamedObject::WhenAttributeChanged(field);
}

void* KPSection::RefObjectDeleted(NamedObject* deleted) {
  if (deleted == static_cast<NamedObject*>(timing_)) {
    timing_ = nullptr;
    return &timing_;
  }
  if (deleted == static_cast<NamedObject*>(rotation_)) {
    rotation_ = nullptr;
    return &rotation_;
  }
  return NamedObject::RefObjectDeleted(deleted);
}

void KPSection::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == static_cast<NamedObject*>(timing_)) {
    // A replacement that is not a KPTiming leaves null here, and the section falls back to its own
    // interval.
    timing_ = dynamic_cast<KPTiming*>(now);
  }
  NamedObject::RefObjectChanged(old, now);
}

void KPSection::BeforeChildClearance() {
  // The references are given up while both objects can still be reached; the pointers are then
  // cleared so that nothing uses them after the children are gone.
  if (timing_) timing_->SubRefObject(this);
  if (rotation_) rotation_->SubRefObject(this);
  timing_ = nullptr;
  rotation_ = nullptr;
  NamedObject::BeforeChildClearance();
}

void KPSection::SetTiming(KPTiming* made) {
  if (timing_) timing_->SubRefObject(this);
  timing_ = made;
  if (made) made->AddRefObject(this);
}

void KPSection::SetRotation(Interpolator* made) {
  if (rotation_) rotation_->SubRefObject(this);
  rotation_ = made;
  if (made) made->AddRefObject(this);
}

std::vector<Interpolator*> KPSection::InterpolatorChildren() {
  std::vector<Interpolator*> found;
  for (TreeNode* node : ChildrenOf(this))
    if (auto* interpolator = dynamic_cast<Interpolator*>(NamedObjectOf(node)))
      if (!(interpolator->flags & (kObjMarkedDestroy | kObjDeleteFlag))) found.push_back(interpolator);
  return found;
}

const char* KPSection::Fault() {
  if (steps < 1) return "has no steps";
  if (steps > kMaxSectionSteps) return "has more steps than a section may take (1048576)";
  if (repeat < 0) return "has a negative repeat";
  for (Interpolator* interpolator : InterpolatorChildren())
    if (const char* fault = interpolator->KeyframeFault()) return fault;
  return nullptr;
}

// The pass count is left as it is; Stop and the end of the section reset it.
void KPSection::Start() { counter = 0; }

void KPSection::Stop() {
  counter = 0;
  repeatCounter = 0;
  for (Interpolator* interpolator : InterpolatorChildren()) interpolator->ClearCurrentChild();
}

uint16_t KPSection::Step() {
  // With 3 steps and repeat 2, calls 1 to 5 go on, the third closing the first pass, and call 6
  // returns kSectionEnded.
  if (++counter < steps) return kSectionGoesOn;
  counter = 0;
  ++repeatCounter;
  // The loop style or a repeat of 0 makes the section endless, whatever repeatCounter has reached.
  if (!(style & kStyleLoop) && repeat != 0 && repeatCounter >= repeat) {
    for (Interpolator* interpolator : InterpolatorChildren()) interpolator->ClearCurrentChild();
    repeatCounter = 0;
    return kSectionEnded;
  }
  for (Interpolator* interpolator : InterpolatorChildren())
    if (interpolator->effect > kEffectOnChild) interpolator->GetNextChild();
  return kSectionGoesOn;
}

int32_t KPSection::WaitInterval() { return timing_ ? timing_->WaitBefore(this) : interval; }

int KPSection::StepNumber(int fps) {
  // An endless section has no total, which is reported as 0.
  if (repeat <= 0) return 0;
  // At 30 frames per second a period of 2000 ms gives 60 effective steps, and repeat 3 then
  // returns 180. The product is taken in 64 bits so that it cannot overflow. A rate of 0 or less
  // keeps the previous effective count.
  if (fps > 0) effectiveSteps = timing_ ? int32_t(int64_t(fps) * timing_->period / 1000) : steps;
  return repeat * effectiveSteps;
}

// 20 steps over 60 effective ones give a third of a step per frame; a count of 0 gives 1 and
// avoids the division.
float KPSection::StepRatio() { return effectiveSteps != 0 ? float(steps) / float(effectiveSteps) : 1.0f; }

// With a timing object, the rate at which the period holds the section's
// steps, so that the frame counts give the steps back.
int KPSection::GetFPS() {
  // 20 steps in 2000 ms give a rate of 10, and StepNumber turns 10 back into 20 steps per pass.
  if (timing_) return timing_->period > 0 ? int(int64_t(steps) * 1000 / timing_->period) : kSectionDefaultRate;
  return interval >= 1 ? 1000 / interval : kSectionDefaultRate;
}

KPAnimationInterface* KPSection::Animation() { return dynamic_cast<KPAnimation*>(ParentObject()); }

std::vector<InterpolatorInterface*> KPSection::Interpolators() {
  std::vector<InterpolatorInterface*> listed;
  for (Interpolator* interpolator : InterpolatorChildren()) listed.push_back(interpolator);
  return listed;
}

InterpolatorInterface* KPSection::FinalInterpolator() { return rotation_; }

double KPSection::RotationAngle() { return rotation_ ? rotation_->AngleAt(this) : 0; }
