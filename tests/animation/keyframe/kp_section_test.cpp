/*
 * Checks how a section spreads its steps over keys, counts its passes, walks the actor's children
 * and chooses its waiting time. The tests call Step directly instead of running the timer, so each
 * call is one step of the section. GetControlledChild starts the walk over the children and
 * reports the one or two being driven; the Step that finishes a pass moves the walk on, and the
 * one that finishes the last pass clears it.
 */
#include "engine/animation/keyframe/kp_section.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/keyframe/interpolator.h"
#include "engine/animation/keyframe/kp_animation.h"
#include "engine/platform/named_drawing_object.h"
#include "tests/animation/keyframe/keyframe_test_context.h"

namespace {

using keyframe_testing::KeyframeTest;

// The step is scaled to the intervals between keys: step 7 of eleven over three keys is 7 / 10 × 2
// = 1.4, so index 1 and fraction 0.4. The last step gives 2.0 but is reported as index 1 with
// fraction 1, which keeps the key after the index within range.
TEST(KPSectionDistribution, StepsSpreadOverTheKeysWithoutAVelocity) {
  struct Case {
    int step;
    int keys;
    int index;
    float fraction;
  };
  // Eleven steps over three keys; one key leaves every step at the end of
  // the (missing) interval before it.
  const Case cases[] = {{0, 3, 0, 0.0f}, {5, 3, 1, 0.0f}, {7, 3, 1, 0.4f}, {10, 3, 1, 1.0f}, {4, 1, -1, 1.0f}};
  for (const Case& c : cases) {
    // Both start at -7, a value no case expects, so a result left unset fails.
    int index = -7;
    float fraction = -7;
    Interpolator::GetDistributionDelta(nullptr, c.step, 11, c.keys, index, fraction);
    EXPECT_EQ(index, c.index) << "step " << c.step << " of keys " << c.keys;
    EXPECT_FLOAT_EQ(fraction, c.fraction) << "step " << c.step << " of keys " << c.keys;
  }
  // The position is input and output: 0.7 of the way over three keys is again 1.4, whose whole
  // part is returned and whose rest replaces the position.
  float position = 0.7f;
  EXPECT_EQ(GetDistributionDelta(position, 3), 1);
  EXPECT_FLOAT_EQ(position, 0.4f);
}

class KPSectionTest : public KeyframeTest {
 protected:
  // An actor with `children` drawable children c1, c2, ... and an animation
  // "a" whose section "s" holds the interpolator "i" of the effect.
  NamedDrawingObject* Actor(int children, const char* effect, int passes) {
    std::string text = "Blank {";
    for (int i = 1; i <= children; ++i) text += " object c" + std::to_string(i) + " : Blank { };";
    text += " object a : KPAnimation { object s : KPSection { steps = 1; repeat = " + std::to_string(passes) +
            "; object i : KPInteger { effect = " + effect + "; }; }; }; }";
    return DrawableOf(Make("actor", text));
  }
  // A null child reads as "none", so a missing half of a pair can be compared as text.
  static std::string Named(NamedDrawingObject* child) { return child ? child->Name() : "none"; }
};

TEST_F(KPSectionTest, PassesEndTheSectionAfterTheRepeatAndMoveTheWalkBetween) {
  NamedDrawingObject* actor = Actor(3, "FirstLast", 2);
  ASSERT_NE(actor, nullptr);
  auto* animation = Find<KPAnimation>(actor, "a");
  auto* section = Find<KPSection>(animation, "s");
  auto* interpolator = Find<Interpolator>(section, "i");
  ASSERT_NE(interpolator, nullptr);
  // Five steps and a repeat of 2 make ten calls of Step.
  section->steps = 5;
  std::vector<int> results;
  NamedDrawingObject* current = nullptr;
  NamedDrawingObject* next = nullptr;
  // The walk has to be started before the first Step, or there would be no current child to
  // record.
  ASSERT_TRUE(interpolator->GetControlledChild(actor, current, next));
  std::vector<std::string> walked{Named(current)};
  for (int i = 0; i < 10; ++i) {
    results.push_back(section->Step());
    // Only changes are recorded, and the null child after the last pass is skipped.
    if (interpolator->CurrentChild() && Named(interpolator->CurrentChild()) != walked.back())
      walked.push_back(Named(interpolator->CurrentChild()));
  }
  // The fifth call ends the first pass yet still returns 1. Only the tenth, which ends the
  // section, returns 4.
  EXPECT_EQ(results, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 4}));
  EXPECT_EQ(walked, (std::vector<std::string>{"c1", "c2"}));
  // The end cleared the walk.
  EXPECT_EQ(interpolator->CurrentChild(), nullptr);
}

TEST_F(KPSectionTest, EffectsWalkTheDrawableChildren) {
  struct Case {
    int children;
    const char* effect;
    std::vector<std::string> passes;  // current/next of each pass
  };
  // With an odd number of children the pairing effects leave one over, and it is reported as the
  // next child with no current one. FirstLastFirst turns at c3 without giving it a second pass.
  const Case cases[] = {
      {3, "FirstLastFirst", {"c1/none", "c2/none", "c3/none", "c2/none", "c1/none"}},
      {3, "LastFirst", {"c3/none", "c2/none", "c1/none"}},
      {5, "MidEnd", {"c2/c3", "c1/c4", "none/c5"}},
      {5, "EndMid", {"c1/c5", "c2/c4", "none/c3"}},
  };
  for (const Case& c : cases) {
    // Ten passes are more than the longest walk listed, so the section does not end and clear the
    // walk while it is being read. With one step per pass, every Step moves it.
    NamedDrawingObject* actor = Actor(c.children, c.effect, 10);
    ASSERT_NE(actor, nullptr);
    auto* section = Find<KPSection>(Find<KPAnimation>(actor, "a"), "s");
    auto* interpolator = Find<Interpolator>(section, "i");
    std::vector<std::string> seen;
    for (size_t pass = 0; pass < c.passes.size(); ++pass) {
      NamedDrawingObject* current = nullptr;
      NamedDrawingObject* next = nullptr;
      interpolator->GetControlledChild(actor, current, next);
      seen.push_back(Named(current) + "/" + Named(next));
      section->Step();
    }
    EXPECT_EQ(seen, c.passes) << c.effect;
    // The actor is removed before the next case makes another of the same name.
    actor->RemoveForDelete();
    TreeNode::Free(actor);
  }
}

TEST_F(KPSectionTest, ATimingSpreadsItsPeriodOverTheSteps) {
  NamedObject* animation = Make("a", R"(KPAnimation {
    object s : KPSection { steps = 10; interval = 30; object t : KPTiming { period = 1000; }; };
    object plain : KPSection { steps = 10; interval = 30; };
  })");
  auto* timed = Find<KPSection>(animation, "s");
  ASSERT_NE(timed, nullptr);
  // The timing's period wins over the interval of 30: 1000 spread over 10 steps is 100 each.
  EXPECT_EQ(timed->WaitInterval(), 100);
  EXPECT_EQ(Find<KPSection>(animation, "plain")->WaitInterval(), 30);
  // Without the timing object the section waits its interval again.
  NamedObject* timing = Find<NamedObject>(timed, "t");
  // The timing is detached before it is freed, and the section must then answer from what it still
  // holds, not from the 100 it gave before.
  timing->RemoveForDelete();
  TreeNode::Free(timing);
  EXPECT_EQ(timed->WaitInterval(), 30);
}

}  // namespace
