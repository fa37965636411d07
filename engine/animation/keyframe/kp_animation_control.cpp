// Driving a key-point animation from outside: rewinding, restarting,
// pausing, stepping forward and back and going to a frame, all without the
// timer; and the frame counts that lay animations on one time line.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/animation/keyframe/kp_animation.h"
#include "engine/animation/keyframe/kp_section.h"
#include "engine/app/app_context.h"

namespace {

constexpr float kControlDefaultRate = 20;

// The commands of "DoAnimation" ("AnimationCode").
enum : unsigned short {
  // Commands 0 to 6 belong to the ExecuteAnimation without a frame, 7 and 10 to the one with a
  // frame. Each overload does nothing for the other's commands.
  kCommandRewind = 0,
  kCommandEnd = 1,
  kCommandPlay = 2,
  kCommandPause = 3,
  kCommandStep = 4,
  kCommandNext = 5,
  kCommandBack = 6,
  kCommandGoTo = 7,
  kCommandGoToSectionStep = 10,
};

// A remainder that is never negative, so that a frame before the first
// still names a step of the section.
int32_t Wrap(int64_t value, int64_t modulus) {
  // Wrap(-1, 5) gives 4 and Wrap(7, 5) gives 2. An empty range gives 0 instead of dividing by
  // zero.
  if (modulus <= 0) return 0;
  const int64_t r = value % modulus;
  return int32_t(r < 0 ? r + modulus : r);
}

float RateOr20(float fps) { return fps > 0 ? fps : kControlDefaultRate; }

// The clamp comes before the cast, because converting a double outside the integer range is
// undefined.
int32_t ClampToInt(double value) { return int32_t(std::clamp(value, double(INT32_MIN), double(INT32_MAX))); }

}  // namespace

bool KPAnimation::BackAnimation() {
  if (!currentSection_ || currentStep_ < 1) return false;
  if (currentSection_->counter > 1) {
    // StepAnimation shows the counter's step and then moves on, so going back takes two off: a
    // counter of 3 becomes 1. The same holds for currentStep_ below.
    currentSection_->counter -= 2;
  } else {
    if (currentSection_->repeatCounter == 0) {
      KPSection* previous = PreviousKPSection(currentSection_);
      if (!previous) return false;
      currentSection_ = previous;
    }
    // With several sections the previous one shows its own last step.
    const bool single = FirstKPSection() == LastKPSection();
    currentSection_->counter = single ? totalSteps_ - 1 : currentSection_->steps - 1;
  }
  StepAnimation(false);
  currentStep_ -= 2;
  return true;
}

void KPAnimation::RewindAndShowFirst(bool timedStart) {
  StopAnimation(true);
  if (timedStart) {
    StartAnimation(true);
    return;
  }
  // The status is set between the stop and the start, so that the untimed start finds the
  // animation and its children marked as rewound.
  status_ = kAnimationRewound;
  for (KPAnimation* child : ChildAnimations()) child->status_ = kAnimationRewound;
  StartAnimation(false);
}

int KPAnimation::ExecuteAnimation(unsigned short command) {
  switch (command) {
    case kCommandRewind:
      // At its first step the picture is already right, so removing the pending timer events is
      // enough.
      if (status_ == kAnimationRunning && currentStep_ == 1) {
        if (g_appContext) g_appContext->DeleteTimerEvent(this, uint32_t(-1));
        for (KPAnimation* child : ChildAnimations())
          if (g_appContext) g_appContext->DeleteTimerEvent(child, uint32_t(-1));
      } else {
        RewindAndShowFirst(false);
      }
      if (actor) actor->KPAnimationReset();
      return 1;
    case kCommandEnd: {
      RewindAndShowFirst(false);
      // Read after the rewind, so this is the section the restart selected. With 10 steps its
      // counter becomes 9, the last step.
      KPSection* section = currentSection_;
      if (!section || section->steps < 1) return totalSteps_;
      section->counter = section->steps - 1;
      StepAnimation(false);
      for (KPAnimation* child : ChildAnimations()) child->StepAnimation(false);
      return section->steps;
    }
    case kCommandPlay:
      RewindAndShowFirst(true);
      return 1;
    case kCommandPause:
      if (status_ == kAnimationIdle) return -1;
      for (KPAnimation* child : ChildAnimations()) child->StopAnimation(true);
      StopAnimation(false);
      return currentStep_;
    case kCommandStep:
    case kCommandNext: {
      if (currentStep_ == 0) {
        StartAnimation(false);
        return 1;
      }
      const int32_t before = currentStep_;
      StepAnimation(false);
      for (KPAnimation* child : ChildAnimations()) child->StepAnimation(false);
      // A step that ends the animation can leave currentStep_ at 0; the caller then gets the
      // number that would have followed.
      return currentStep_ != 0 ? currentStep_ : before + 1;
    }
    case kCommandBack:
      if (!currentSection_) {
        // Places the animation just behind its last step, from where BackAnimation can go back.
        currentSection_ = LastKPSection();
        if (currentSection_) currentSection_->counter = currentSection_->steps;
        currentStep_ = totalSteps_;
      }
      BackAnimation();
      for (KPAnimation* child : ChildAnimations()) child->BackAnimation();
      return currentStep_;
    default:
      return 0;
  }
}

int KPAnimation::ExecuteAnimation(unsigned short command, int frame) {
  if (command == kCommandGoTo) return GoToFrame(frame);
  if (command == kCommandGoToSectionStep) return currentSection_ ? GoToSectionStep(frame) : GoToFrame(frame);
  return frame + 1;
}

// Walks the sections with g as the start and h as the end of each. With sections of 10 and 5
// steps, frame 12 passes the first and lands in the second at 12 - 10 = 2.
int KPAnimation::GoToFrame(int frame) {
  if (!firstSection_) firstSection_ = FirstKPSection();
  const int32_t e = currentStep_;
  currentStep_ = frame - 1;
  const bool forward = int64_t(frame) == int64_t(e) + 2;
  const bool backward = frame < e;
  std::vector<KPSection*> sections;
  for (KPSection* section = FirstKPSection(); section; section = NextKPSection(section)) sections.push_back(section);
  int64_t g = 0;
  int64_t h = 0;
  int64_t l = 0;
  KPSection* found = nullptr;
  for (KPSection* section : sections) {
    l = section->StepNumber(0);
    // An endless section gets a length that always holds the frame, so the search never goes
    // beyond it.
    if (l == 0 && section->repeat == 0) l = int64_t(frame) + 1;
    h = g + l;
    // Since frame is e + 2, this holds only when h equals frame: the step in between, the
    // section's last, would otherwise be skipped.
    if (forward && e + 1 < h && frame >= h) {
      // A section the new frame passes completely is shown at its end.
      const int64_t pass = section->repeat > 0 ? l / section->repeat : l;
      currentSection_ = section;
      section->counter = int32_t(section->StepRatio() * float(pass));
      StepAnimation(false);
    }
    if (frame < h) {
      found = section;
      break;
    }
    g = h;
  }
  if (!found) return frame + 1;
  // Going back, later sections that had begun are returned to their first step, last one first.
  // With sections of 10, 5 and 5, from step 12 to frame 3, only the second is reset: it starts at
  // 10, the third at 15.
  if (backward && h < e) {
    int64_t sum = totalSteps_;
    for (auto it = sections.rbegin(); it != sections.rend() && *it != found; ++it) {
      sum -= (*it)->StepNumber(0);
      if (sum < e) {
        (*it)->counter = 0;
        currentSection_ = *it;
        StepAnimation(false);
      }
    }
  }
  currentSection_ = found;
  // The place within one pass: 10 steps in 2 repeats and frame 7 give 7 modulo 5 = 2, scaled by
  // the step ratio.
  if (found->repeat > 0)
    found->counter = int32_t(found->StepRatio() * float(Wrap(frame - g, l / found->repeat)));
  else if (found->repeat == 0 && found->effectiveSteps != 0)
    found->counter = int32_t(found->StepRatio() * float(Wrap(frame - g, found->effectiveSteps)));
  StepAnimation(false);
  return frame + 1;
}

// Here the frame counts from the start of the current section, which the caller has checked for
// null.
int KPAnimation::GoToSectionStep(int frame) {
  KPSection* section = currentSection_;
  if (section->steps < 1) return frame + 1;
  if (frame < section->StepNumber(0)) {
    section->counter = Wrap(frame, section->steps);
    StepAnimation(false);
    // Set after StepAnimation, which changes currentStep_ itself.
    currentStep_ = section->GetStartFrame() + frame - 1;
  } else if (status_ != kAnimationSectionEnded) {
    section->counter = section->steps - 1;
    StepAnimation(false);
    currentStep_ = section->GetStartFrame() + section->steps;
  } else {
    return frame + 1;
  }
  for (KPAnimation* child : ChildAnimations()) child->ExecuteAnimation(kCommandGoToSectionStep, frame);
  return frame + 1;
}

void KPAnimation::SetFrame(int frame, bool) {
  if (style & kStyleLoop) {
    int64_t sum = 0;
    // An endless section counts as one pass. Steps 10 with repeat 2 and steps 5 give 25, so frame
    // 27 becomes 2.
    for (KPSection* section = FirstKPSection(); section; section = NextKPSection(section))
      sum += int64_t(section->steps) * (section->repeat > 0 ? section->repeat : 1);
    if (sum > 0) frame = Wrap(frame, sum);
  }
  style |= kStyleStepCallback;
  GoToFrame(frame);
  style &= ~kStyleStepCallback;
}

int KPAnimation::ReCalTotalSteps(bool withStart, int fps) {
  const int d = int(AnimateStartFrame(float(fps)));
  int64_t s = 0;
  for (KPSection* section = FirstKPSection(); section; section = NextKPSection(section)) {
    // With no delay, sections of 10 and 5 steps start at frames 1 and 11. Sums are 64 bits wide
    // and capped when stored.
    section->SetStartFrame(int32_t(std::min<int64_t>(s + (d != 0 ? d : 1), INT32_MAX)));
    s += section->StepNumber(fps);
  }
  totalSteps_ = int32_t(std::min<int64_t>(s, INT32_MAX));
  return withStart && d != 0 ? int(std::min<int64_t>(s + d - 1, INT32_MAX)) : totalSteps_;
}

float KPAnimation::AnimateStartFrame(float fps) {
  if (startTime <= 0) return 1;
  // Frames count from 1: 500 ms at 20 frames a second is 10 frames, so the start is frame 11.
  return float(ClampToInt(std::trunc(double(startTime) * RateOr20(fps) * 0.001 + 0.5)) + 1);
}

void KPAnimation::SetAnimateStartFrame(int frame, float fps) {
  // The inverse of AnimateStartFrame: frame 11 at rate 20 gives 500 ms again.
  startTime = frame < 1 ? 0 : ClampToInt(std::trunc(double(frame - 1) / RateOr20(fps) * 1000 + 0.5));
}
