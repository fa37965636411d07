/*
 * Plays KPAnimations made from script text and checks how they start, step, chain and stop. A
 * start that is not refused shows the first step at once and arms one timer event; each event
 * fired then plays one more step until the animation goes idle. The actor "log" keeps the
 * evidence: its v holds the value last applied, and its handlers count starts and stops and
 * collect section ends and step calls. Time moves only when a test fires events or runs the clock,
 * so the counts are exact.
 */
#include "engine/animation/keyframe/kp_animation.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/keyframe/kp_section.h"
#include "engine/script/load/script_loader.h"
#include "tests/animation/keyframe/keyframe_test_context.h"

namespace {

using keyframe_testing::KeyframeTest;

class KPAnimationTest : public KeyframeTest {
 protected:
  // A plain actor "log" whose attribute "v" the animations drive and whose
  // handlers record what they hear.
  void SetUp() override {
    log_ = Make("log", R"(Object {
      v : Int = -1;
      starts : Int = 0;
      stops : Int = 0;
      ends : String = "";
      func OnKPAnimationStart(kpa: KPAnimation) { starts = starts + 1; }
      func OnKPAnimationStop(kpa: KPAnimation) { stops = stops + 1; }
      func OnKPSectionEnd(kpsec: KPSection) { if (kpsec) ends = ends + "s"; else ends = ends + "-"; }
      heard : String = "";
      func OnKPAnimationStep(kpa: KPAnimation, step: Int) { heard = heard + StrValueOf(step) + "=" + StrValueOf(v) + " "; }
    })");
  }
  // The text refers to "log" by name, so SetUp has to make that object first. The result is null
  // when the text makes nothing or something other than a KPAnimation.
  KPAnimation* Animation(const std::string& header, const std::string& body, const char* name = "a") {
    return dynamic_cast<KPAnimation*>(Make(name, "KPAnimation { actor = log; " + header + " " + body + " }"));
  }
  std::string Text(NamedObject* object, const char* name) {
    TaggedValue value;
    if (!object->GetAttributeValue(name, value)) return "<none>";
    // The string is copied before Clearance, which gives up what the value holds.
    std::string shown = value.value.s ? value.value.s : "";
    value.Clearance();
    return shown;
  }
  // Six steps in all, setting v to 0, 1, 2 and then 10, 11, 12. The gap between the ranges lets a
  // test tell from v alone which section and step was reached.
  static constexpr const char* kTwoSections =
      "object s1 : KPSection { steps = 3; interval = 20; object v : KPInteger { key = (0, 2); }; };"
      "object s2 : KPSection { steps = 3; interval = 30; object v : KPInteger { key = (10, 12); }; };";

  NamedObject* log_ = nullptr;
};

TEST_F(KPAnimationTest, AutoStartWaitsFiftyMillisecondsAndANegativeStartTimeNever) {
  KPAnimation* automatic = Animation("style = AutoStart;", kTwoSections);
  ASSERT_NE(automatic, nullptr);
  const auto armed = context_.ArmedFor(automatic);
  ASSERT_EQ(armed.size(), 1u);
  EXPECT_EQ(armed[0].code, uint32_t(kAnimationTimerStart));
  // The start is due 50 after the object was made: at 49 nothing has fired yet, and one more tick
  // fires it.
  context_.RunUntil(context_.now + 49);
  EXPECT_EQ(automatic->Status(), kAnimationIdle);
  context_.RunUntil(context_.now + 1);
  EXPECT_EQ(automatic->Status(), kAnimationRunning);
  EXPECT_EQ(IntOf(log_, "v"), 0);
  EXPECT_EQ(IntOf(log_, "starts"), 1);

  auto* never = dynamic_cast<KPAnimation*>(
      Make("n", std::string("KPAnimation { actor = log; style = AutoStart; start_time = -1; ") + kTwoSections + " }"));
  ASSERT_NE(never, nullptr);
  EXPECT_TRUE(context_.ArmedFor(never).empty());
  context_.RunUntil(context_.now + 5000);
  EXPECT_EQ(never->Status(), kAnimationIdle);
}

TEST_F(KPAnimationTest, AStartWhileTheContentLoadsIsTriedAgainEveryHalfSecond) {
  KPAnimation* animation = Animation("", kTwoSections);
  // The flag is set by hand to play the part of content still loading. While it is set, a start
  // only arms the start timer for another 500.
  animation->flags |= kObjLoadedDetached;
  animation->RequestStart();
  auto armed = context_.ArmedFor(animation);
  ASSERT_EQ(armed.size(), 1u);
  EXPECT_EQ(armed[0].code, uint32_t(kAnimationTimerStart));
  EXPECT_EQ(armed[0].delay, 500u);
  // Firing with the flag still set must leave exactly one new event, not a growing pile and not a
  // running animation.
  context_.FireNext();
  armed = context_.ArmedFor(animation);
  ASSERT_EQ(armed.size(), 1u);
  EXPECT_EQ(armed[0].delay, 500u);
  EXPECT_EQ(animation->Status(), kAnimationIdle);
  animation->flags &= ~kObjLoadedDetached;
  context_.FireNext();
  EXPECT_EQ(animation->Status(), kAnimationRunning);
  EXPECT_EQ(IntOf(log_, "v"), 0);
}

TEST_F(KPAnimationTest, RepeatedPlaysEndEverySectionAndScheduleTheNextOnce) {
  auto* follower = dynamic_cast<KPAnimation*>(Make("f", "KPAnimation { }"));
  KPAnimation* animation = Animation("repeat = 2; next = f; next_start = 70;", kTwoSections);
  ASSERT_NE(animation, nullptr);
  animation->StartAnimation(true);
  // The count begins at 1 because StartAnimation has already played a step. Two plays of six steps
  // make 12, so the timer fires eleven times.
  int steps = 1;
  while (animation->Status() != kAnimationIdle && steps < 100) {
    ASSERT_TRUE(context_.FireNext());
    ++steps;
  }
  EXPECT_EQ(steps, 12);
  EXPECT_EQ(animation->CurrentStep(), 12);
  // The handler gets a section when s1 ends and none when s2 ends the play, so each of the two
  // plays adds "s-".
  EXPECT_EQ(Text(log_, "ends"), "s-s-");
  EXPECT_EQ(IntOf(log_, "v"), 12);
  EXPECT_EQ(IntOf(log_, "stops"), 1);
  // The follower is armed once, after the last play, with next_start as its delay. One event per
  // play would leave two here.
  const auto next = context_.ArmedFor(follower);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0].code, uint32_t(kAnimationTimerStart));
  EXPECT_EQ(next[0].delay, 70u);
  EXPECT_TRUE(context_.ArmedFor(animation).empty());
}

TEST_F(KPAnimationTest, LoopingNeverEndsAndStartingTwiceKeepsOneTimer) {
  KPAnimation* animation = Animation("style = Loop;", kTwoSections);
  animation->StartAnimation(true);
  animation->StartAnimation(true);
  EXPECT_EQ(context_.ArmedFor(animation).size(), 1u);
  for (int i = 0; i < 40; ++i) context_.FireNext();
  EXPECT_EQ(animation->Status(), kAnimationRunning);
  // The start played one step and the timer forty, which gives 41. This call returns that count
  // and stops the animation, removing its pending event.
  EXPECT_EQ(animation->ExecuteAnimation(3), 41);
  EXPECT_EQ(animation->Status(), kAnimationIdle);
  EXPECT_TRUE(context_.ArmedFor(animation).empty());
}

TEST_F(KPAnimationTest, StoppingStopsTheNextAnimationAndTheGroup) {
  auto* follower = dynamic_cast<KPAnimation*>(Make("f", std::string("KPAnimation { style = Loop; ") + kTwoSections + " }"));
  auto* member = dynamic_cast<KPAnimation*>(
      Make("m", std::string("KPAnimation { style = Loop; group = \"team\"; ") + kTwoSections + " }"));
  KPAnimation* animation = Animation("style = Loop; next = f; group = \"team\";", kTwoSections);
  ASSERT_NE(member, nullptr);
  // The follower is started by hand, because a looping animation does not reach the end at which
  // it would start its next one.
  follower->StartAnimation(true);
  animation->StartAnimation(true);
  // The member was not started by the test: it runs because it shares the group name "team" with
  // the animation just started.
  EXPECT_EQ(member->Status(), kAnimationRunning);
  EXPECT_EQ(member->CurrentStep(), 1);
  EXPECT_EQ(context_.ArmedFor(member).size(), 1u);
  animation->StopAnimation(false);
  EXPECT_EQ(follower->Status(), kAnimationIdle);
  EXPECT_EQ(member->Status(), kAnimationIdle);
  EXPECT_TRUE(context_.armed.empty());
}

TEST_F(KPAnimationTest, AnUnplayableSectionKeepsTheAnimationFromStartingAndTheActorAsItWas) {
  // No steps to play: both ways of starting must refuse before anything reaches the actor, so v
  // keeps the -1 it was made with and no start is heard.
  KPAnimation* animation = Animation("", "object s : KPSection { steps = 0; object v : KPInteger { key = (5, 6); }; };");
  animation->StartAnimation(true);
  animation->RequestStart();
  EXPECT_EQ(animation->Status(), kAnimationIdle);
  EXPECT_EQ(IntOf(log_, "v"), -1);
  EXPECT_EQ(IntOf(log_, "starts"), 0);
  EXPECT_TRUE(context_.armed.empty());
  // The keyframes run backwards, 3 before 2, which makes the section unplayable although it has
  // steps.
  KPAnimation* disordered =
      Animation("", "object s : KPSection { steps = 4; object v : KPInteger { key = (1, 2); keyframes = (3, 2); }; };", "d");
  disordered->StartAnimation(false);
  EXPECT_EQ(disordered->Status(), kAnimationIdle);
  // A section of two million steps is refused as well, rather than started and left running.
  KPAnimation* endless = Animation("", "object s : KPSection { steps = 2000000; };", "e");
  endless->StartAnimation(true);
  EXPECT_EQ(endless->Status(), kAnimationIdle);
  EXPECT_EQ(IntOf(log_, "v"), -1);
  EXPECT_TRUE(context_.armed.empty());
}

TEST_F(KPAnimationTest, ChainedAnimationsThatEndAtOnceDoNotStartEachOtherForever) {
  NamedObject* second = Make("b", "KPAnimation { actor = log; object s : KPSection { steps = 1; }; }");
  KPAnimation* first = Animation("next = b;", "object s : KPSection { steps = 1; };");
  // The loop can only be closed now: "b" had to exist before the text of "a" could name it, so its
  // own next is set afterwards as a typed object value.
  TaggedValue back(first->MyClass(), ZeroValue());
  back.value.p = first;
  ASSERT_TRUE(second->SetAttributeValue("next", back));
  first->StartAnimation(false);
  EXPECT_EQ(first->Status(), kAnimationIdle);
  // With one step each, both animations end as they start. "a" starts "b", and "b" must not start
  // "a" again, which leaves two starts.
  EXPECT_EQ(IntOf(log_, "starts"), 2);
  // Objects made at run time hold no references: the loop is undone by hand.
  back.value.p = nullptr;
  second->SetAttributeValue("next", back);
}

TEST_F(KPAnimationTest, SeekingLoopsFramesAndStepsWithoutTheTimer) {
  KPAnimation* animation =
      Animation("style = Loop;", "object s : KPSection { steps = 10; object v : KPInteger { key = (0, 9); }; };");
  // The ten steps give v the values 0 to 9. Frame 25 wraps to step 5, and frame -3 further down
  // wraps upward to 7, where a plain remainder would stay at -3.
  animation->SetFrame(25, false);
  EXPECT_EQ(IntOf(log_, "v"), 5);
  EXPECT_FALSE(animation->style & kStyleStepCallback);
  EXPECT_TRUE(context_.armed.empty());
  // A frame before the first still names a step of the loop.
  animation->SetFrame(-3, false);
  EXPECT_EQ(IntOf(log_, "v"), 7);

  KPAnimation* fresh = Animation("", "object s : KPSection { steps = 4; object v : KPInteger { key = (0, 3); }; };", "fresh");
  // On an animation that is not running, the call with 3 gives -1. Each call with 4 plays one step
  // and returns the number played so far, without arming the timer.
  EXPECT_EQ(fresh->ExecuteAnimation(3), -1);
  EXPECT_EQ(fresh->ExecuteAnimation(4), 1);
  EXPECT_EQ(fresh->ExecuteAnimation(4), 2);
  EXPECT_EQ(IntOf(log_, "v"), 1);
  EXPECT_TRUE(fresh->BackAnimation());
  EXPECT_EQ(IntOf(log_, "v"), 0);
  EXPECT_TRUE(context_.ArmedFor(fresh).empty());
}

TEST_F(KPAnimationTest, AStepCallbackHearsEveryStepBeforeItIsCounted) {
  KPAnimation* animation = Animation("style = StepCallback;", kTwoSections);
  animation->StartAnimation(true);
  while (animation->Status() != kAnimationIdle && context_.FireNext()) {
  }
  // The handler runs before the value of the step is set.
  EXPECT_EQ(Text(log_, "heard"), "0=-1 1=0 2=1 3=2 4=10 5=11 ");
  // The 12 is set after the last call of the handler, so it shows in v but not in the text heard.
  EXPECT_EQ(IntOf(log_, "v"), 12);
}

TEST_F(KPAnimationTest, StartFramesConvertWithTheStartTime) {
  KPAnimation* animation = Animation("", kTwoSections);
  // Frames count from 1: frame 21 lies 20 frames after the start, and at a rate of 20 each lasts
  // 50, which gives 1000.
  animation->SetAnimateStartFrame(21, 20);
  EXPECT_EQ(animation->startTime, 1000);
  EXPECT_EQ(animation->AnimateStartFrame(20), 21);
  // Frame 0 is held at time 0 instead of going to -50, since a negative start time would keep an
  // automatic start from being armed. Read back, it is frame 1.
  animation->SetAnimateStartFrame(0, 20);
  EXPECT_EQ(animation->startTime, 0);
  EXPECT_EQ(animation->AnimateStartFrame(20), 1);
  EXPECT_EQ(animation->ReCalTotalSteps(false, 0), 6);
  // The three steps of s1 take frames 1 to 3, so s2 begins on frame 4.
  EXPECT_EQ(Find<KPSection>(animation, "s2")->GetStartFrame(), 4);
}

}  // namespace
