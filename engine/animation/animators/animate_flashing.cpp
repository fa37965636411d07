/*
 * Drives intensity in bursts from a timer and routes each changed value to whatever is connected
 * to that attribute. A timer event runs AnimationStep, which moves the frame, works out a
 * candidate value and counts cyclesLeft down at the end of a frame cycle; the handler then chooses
 * the next delay. While cycles are left it is the delay between steps, otherwise the size of the
 * next burst is drawn and the pause between bursts follows. StartAnimation has to come first,
 * since it draws the first burst and arms the first timer.
 */
#include "engine/animation/animators/animate_flashing.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/geometry/distribution.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

namespace {

// The divisor that turns the generator's 0 … 32767 into a share of the
// full intensity (so "Random" may exceed it slightly).
constexpr float kRandomScale = 32670.0f;
// Frames of a cycle when frames is not positive.
constexpr int kDefaultCycleFrames = 20;

}  // namespace

AnimateFlashing::AnimateFlashing(unsigned long classID, const char* name, NamedObject* parent)
    : AnimateObject(classID, name, parent) {}

int32_t AnimateFlashing::NewBurstCycles() { return int32_t(std::trunc(NormalDistribution(subNumShift, float(burstMean)))); }

void AnimateFlashing::StartAnimation() {
  cyclesLeft = NewBurstCycles();
  burstCount = 0;
  frame = 0;
  running = true;
  RaiseEvent("OnStart");
  ArmTimer(kAnimatorTimerStep, interval);
}

float AnimateFlashing::Candidate() {
  const int n = frames > 0 ? frames : kDefaultCycleFrames;
  const int half = n / 2;
  const float m = maxIntensity;
  const auto f = float(frame);
  // A cycle of one frame has no middle: the ramps stand at their start.
  const float h = half > 0 ? float(half) : 1.0f;
  switch (FlashingStyle(flashStyle)) {
    case FlashingStyle::kRandom:
      return float(EngineRand()) / kRandomScale * m;
    case FlashingStyle::kRandomOnOff:
      return float(EngineRand()) / kRandomScale > 0.5f ? m : 0;
    // Reads the last intensity, so the value toggles: with maxIntensity 2, a start at 1 gives 0,
    // then 2, then 0.
    case FlashingStyle::kOnOff:
      return intensity < 0.5f ? m : 0;
    case FlashingStyle::kFlash01:
      return m * f / float(n);
    case FlashingStyle::kFlash10:
      return m - m * f / float(n);
    // With 20 frames and maxIntensity 2, half is 10: frame 5 gives 1, frame 10 the peak of 2, and
    // frame 15 is back at 1.
    case FlashingStyle::kFlash010:
      return frame <= half ? m * f / h : m - m * (f - float(half)) / h;
    case FlashingStyle::kFlash101:
      return frame <= half ? m - m * f / h : m * (f - float(half)) / h;
  }
  return intensity;
}

void AnimateFlashing::AnimationStep(int unused, int code) {
  SetAnimationStep(unused, code);
  // A flashing animator keeps running when its frame cycle ends.
  running = true;
  float value = Candidate();
  if (frame >= frames - 1) --cyclesLeft;
  if (cyclesLeft <= 0) {
    // At the end of a burst the show style replaces the candidate; kShowAsIs keeps it, and the
    // result stands through the pause.
    if (FlashingMode(showStyle) == FlashingMode::kShowFull) value = maxIntensity;
    if (FlashingMode(showStyle) == FlashingMode::kHidden) value = 0;
  }
  if (value != intensity) SetIntensity(value);
}

void AnimateFlashing::SetIntensity(float value) {
  intensity = value;
  Value v = ZeroValue();
  v.f = value;
  TaggedValue routed(KernelType(kKernelFloat), v);
  RouteAttribute(this, "intensity", routed);
  UpdateObject();
}

void AnimateFlashing::WhenTimerEvent(unsigned int code, void* data) {
  if (code != kAnimatorTimerStep || Deleted()) {
    AnimateObject::WhenTimerEvent(code, data);
    return;
  }
  AnimationStep(0, kStepOn);
  int32_t delay = 0;
  if (cyclesLeft > 0) {
    delay = int32_t(std::trunc(NormalDistribution(intervalShift, float(interval))));
  } else {
    ++burstCount;
    cyclesLeft = NewBurstCycles();
    // burstCount has just been raised, so a maxFlashNum of 3 stops after the third burst; running
    // then keeps the timer from being armed again.
    if (maxFlashNum != 0 && burstCount >= maxFlashNum) {
      running = false;
      RaiseEvent("OnStop");
    } else {
      delay = int32_t(std::trunc(NormalDistribution(flashShift, float(flashInterval))));
    }
  }
  if (running) ArmTimer(kAnimatorTimerStep, delay);
}

void AnimateFlashing::StopAnimation() {
  if (intensity != 0) SetIntensity(0);
  RaiseEvent("OnStop");
}
