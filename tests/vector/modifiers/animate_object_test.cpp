// The timed animator: stepping in each mode, frames kept inside the run,
// the commands, start frames, and runs on the timer queue under the test's
// clock.
#include "engine/vector/modifiers/animate_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "tests/vector/modifiers/animator_test_support.h"

namespace {

using animator_testing::RecordingAnimator;
using animator_testing::TimerContext;

class AnimateObjectTest : public testing::Test {
 protected:
  ~AnimateObjectTest() override { TreeNode::Free(holder); }

  RecordingAnimator* Animator(uint32_t style, int frames) {
    auto* animator = new RecordingAnimator(KernelType(kKernelObject)->ClassID(), nullptr, holder);
    animator->aniStyle = style;
    animator->frames = frames;
    return animator;
  }
  // The frames shown by `count` steps with `code` from the current frame.
  static std::vector<int> Steps(AnimateObject* animator, int count, int code) {
    std::vector<int> shown;
    for (int i = 0; i < count; ++i) {
      animator->SetAnimationStep(0, code);
      shown.push_back(animator->frame);
    }
    return shown;
  }
  std::vector<uint32_t> ArmedCodes() {
    std::vector<uint32_t> codes;
    for (const auto& a : context.armed) codes.push_back(a.code);
    return codes;
  }

  TimerContext context;
  testing_support::KernelTypes kernel;
  NamedObject* holder = new NamedObject(KernelType(kKernelObject)->ClassID(), "holder");
};

TEST_F(AnimateObjectTest, StepsTurnWrapOrStopAtTheEndsOfTheRun) {
  struct Case {
    const char* what;
    uint32_t style;
    int frames;
    int start;
    int code;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {"ping-pong shows the last frame twice and frame 0 once", kAnimatePingPong, 4, 0, kStepOn,
       {1, 2, 3, 3, 2, 1, 0, 1, 2}},
      {"ping-pong against the direction", kAnimatePingPong, 4, 2, kStepAgainst, {1, 0, 1, 2, 3, 3}},
      {"loop wraps forward", kAnimateLoop, 3, 0, kStepOn, {1, 2, 0, 1}},
      {"loop wraps backward", kAnimateLoop, 3, 1, kStepAgainst, {0, 2, 1}},
      {"a plain run stays at its last frame", 0, 3, 0, kStepOn, {1, 2, 2}},
      {"a plain run stays at frame 0 going back", 0, 3, 1, kStepAgainst, {0, 0}},
      {"one frame in ping-pong steps past 0 to frame 1", kAnimatePingPong, 1, 0, kStepAgainst, {1}},
      {"a jump is kept inside the run", 0, 5, 0, 9, {4}},
      {"a negative jump gives frame 0", 0, 5, 3, -7, {0}},
  };
  for (const Case& c : cases) {
    RecordingAnimator* animator = Animator(c.style, c.frames);
    animator->frame = c.start;
    EXPECT_EQ(Steps(animator, int(c.shown.size()), c.code), c.shown) << c.what;
  }
}

TEST_F(AnimateObjectTest, EveryMoveWhileNotRunningAndTheStepEndingARunRaiseOnStop) {
  RecordingAnimator* animator = Animator(0, 3);
  animator->running = true;
  animator->SetAnimationStep(0, kStepOn);
  EXPECT_TRUE(animator->events.empty());
  animator->SetAnimationStep(0, kStepOn);
  animator->SetAnimationStep(0, kStepOn);
  EXPECT_FALSE(animator->running);
  EXPECT_EQ(animator->events, (std::vector<std::string>{"OnStop"}));
  animator->ExecuteAnimation(kAnimateStep);
  EXPECT_EQ(animator->events, (std::vector<std::string>{"OnStop", "OnStop"}));
}

TEST_F(AnimateObjectTest, SetFrameAlwaysGivesAFrameOfTheRun) {
  struct Case {
    uint32_t style;
    int frames;
    int asked;
    int frame;
  };
  const Case cases[] = {
      {kAnimateLoop, 4, -1, 3},       {kAnimateLoop, 4, -9, 3},     {kAnimateLoop, 4, 9, 1},
      {kAnimatePingPong, 4, 5, 3},    {kAnimatePingPong, 4, 6, 2},  {kAnimatePingPong, 4, -1, 1},
      {kAnimatePingPong, 4, -4, 3},   {kAnimatePingPong, 4, 4, 3},  {kAnimatePingPong, 4, 12, 3},
      {kAnimatePingPong, 1, -3, 0},   {kAnimateLoop, 0, -5, 0},     {kAnimatePingPong, 4, INT32_MIN, 0},
  };
  for (const Case& c : cases) {
    RecordingAnimator* animator = Animator(c.style, c.frames);
    animator->SetFrame(c.asked, 0);
    EXPECT_EQ(animator->frame, c.frame) << "style " << c.style << " frames " << c.frames << " asked " << c.asked;
    EXPECT_GE(animator->frame, 0);
    EXPECT_LT(animator->frame, animator->FrameNumber());
  }
  RecordingAnimator* plain = Animator(0, 4);
  plain->frame = 7;
  plain->SetFrame(2, 0);
  EXPECT_EQ(plain->frame, 3) << "without a mode the frame is only kept inside the run";
}

TEST_F(AnimateObjectTest, StartFramesConvertWithTheRateOrTheInterval) {
  RecordingAnimator* animator = Animator(0, 10);
  animator->SetAnimateStartFrame(21, 20);
  EXPECT_EQ(animator->startTime, 1000);
  EXPECT_EQ(animator->AnimateStartFrame(20), 21);
  animator->interval = 100;
  EXPECT_EQ(animator->AnimateStartFrame(0), 11) << "ten frames a second from the interval";
  animator->SetAnimateStartFrame(0, 20);
  EXPECT_EQ(animator->startTime, 0);
  EXPECT_EQ(animator->AnimateStartFrame(20), 1);
  animator->SetAnimateStartFrame(INT32_MAX, 0.0001f);
  EXPECT_EQ(animator->startTime, INT32_MAX) << "a huge start time is held at the largest";
}

TEST_F(AnimateObjectTest, AutoStartComesAfterItsTimeAndNeverWithANegativeOne) {
  struct Case {
    int32_t startTime;
    bool armed;
    uint32_t delay;
  };
  for (const Case& c : {Case{0, true, 50}, Case{300, true, 300}, Case{-1, false, 0}}) {
    context.armed.clear();
    RecordingAnimator* animator = Animator(kAnimateAutoStart, 4);
    animator->startTime = c.startTime;
    animator->Initialize();
    ASSERT_EQ(context.armed.size(), c.armed ? 1u : 0u) << c.startTime;
    EXPECT_EQ(animator->running, c.armed);
    if (!c.armed) continue;
    EXPECT_EQ(context.armed[0].code, kAnimatorTimerStart);
    EXPECT_EQ(context.armed[0].delay, c.delay);
    context.Fire();
    EXPECT_EQ(animator->events, (std::vector<std::string>{"OnStart"}));
    EXPECT_EQ(ArmedCodes(), (std::vector<uint32_t>{kAnimatorTimerStep}));
    context.armed.clear();
  }
}

TEST_F(AnimateObjectTest, ATimedRunStepsEveryIntervalAndEndsWithOnStop) {
  RecordingAnimator* animator = Animator(0, 3);
  animator->interval = 40;
  animator->ExecuteAnimation(kAnimatePlay);
  EXPECT_TRUE(animator->running);
  std::vector<int> frames;
  std::vector<uint32_t> times;
  while (context.Fire()) {
    frames.push_back(animator->frame);
    times.push_back(context.now);
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(times, (std::vector<uint32_t>{40, 80, 120}));
  EXPECT_EQ(animator->events, (std::vector<std::string>{"OnStart", "OnStop"}));
  EXPECT_FALSE(animator->running);
}

TEST_F(AnimateObjectTest, IntervalZeroStepsAgainAtOnceAndLoadingPutsTheStartOff) {
  RecordingAnimator* animator = Animator(kAnimateLoop, 3);
  animator->interval = 0;
  animator->StartAnimation();
  context.Fire();
  ASSERT_EQ(context.armed.size(), 1u);
  EXPECT_EQ(context.armed[0].delay, 0u);
  context.armed.clear();

  animator->flags |= 0x1000000;  // its content is still being loaded
  animator->WhenTimerEvent(kAnimatorTimerStart, nullptr);
  ASSERT_EQ(context.armed.size(), 1u);
  EXPECT_EQ(context.armed[0].code, kAnimatorTimerStart);
  EXPECT_EQ(context.armed[0].delay, 500u);
}

TEST_F(AnimateObjectTest, CommandsStopMoveAndRestartTheRun) {
  RecordingAnimator* animator = Animator(kAnimateLoop, 5);
  animator->ExecuteAnimation(kAnimatePlay);
  context.Fire();
  EXPECT_EQ(animator->frame, 1);
  animator->ExecuteAnimation(kAnimateEnd);
  EXPECT_FALSE(animator->running);
  EXPECT_TRUE(context.armed.empty()) << "the run's timer is gone";
  EXPECT_EQ(animator->frame, 4);
  animator->ExecuteAnimation(kAnimateBack);
  EXPECT_EQ(animator->frame, 3);
  animator->ExecuteAnimation(kAnimateGoto, 2);
  EXPECT_EQ(animator->frame, 2);
  animator->ExecuteAnimation(kAnimateBegin);
  EXPECT_EQ(animator->frame, 0);
  animator->ExecuteAnimation(kAnimatePlay);
  animator->ExecuteAnimation(kAnimateStop);
  EXPECT_FALSE(animator->running);
  EXPECT_TRUE(context.armed.empty());
  EXPECT_EQ(animator->events.back(), "OnStop");
  EXPECT_EQ(animator->ExecuteAnimation(99), -1);
}

TEST_F(AnimateObjectTest, AFreedAnimatorLeavesNoTimerBehind) {
  RecordingAnimator* animator = Animator(kAnimateLoop, 5);
  animator->ExecuteAnimation(kAnimatePlay);
  animator->running = false;  // a subclass that stopped without clearing
  ASSERT_FALSE(context.armed.empty());
  animator->Remove();
  TreeNode::Free(animator);
  EXPECT_TRUE(context.armed.empty());
}

TEST_F(AnimateObjectTest, AnAnimatorIsListedOnceAsAnAnimationObject) {
  RecordingAnimator* animator = Animator(0, 5);
  List<NamedObject*> list;
  EXPECT_EQ(animator->IsAnimateObj(list), animator);
  animator->IsAnimateObj(list);
  EXPECT_EQ(list.Size(), 1u);
  list.Clearance();
  EXPECT_EQ(animator->ObjTag2(), 19u);
  EXPECT_EQ(animator->ObjTag() & 0x1000001, 0x1000001u);
}

}  // namespace
