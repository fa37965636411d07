/*
 * Drives a drawable's animation starters and collision tests through their script-facing native
 * calls and checks the outcome. SetUp compiles a program with one drawable; the tests then call
 * natives by name with packed arguments, or run a script that does. Starts are judged by three
 * things: the object answered, the drawable's children, and the plans that the host's maker
 * collects in call order. The maker's `running` map is set by hand to make an animation count as
 * still going.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/drawable_class.h"
#include "engine/platform/key_point_starters.h"
#include "tests/platform/drawable_script_fixture.h"

namespace {

using namespace testing_support;
using ::testing::ElementsAre;

class DrawableNativesAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(host.Compile("object d: Drawable {}"), 0);
    d = host.Drawable("d");
    ASSERT_NE(d, nullptr);
  }
  // Calls a starter; answers the animation it gave and checks its type.
  NamedObject* Start(const char* method, Arguments& args) {
    // A refused start still answers a value typed with the animation class, just with a null
    // pointer, so the type check holds for both outcomes.
    TaggedValue result;
    EXPECT_TRUE(CallNative(d, method, args.Get(), result));
    EXPECT_EQ(result.Type(), host.maker.animationClass) << method;
    auto* animation = static_cast<NamedObject*>(result.value.p);
    // The pointer is read out before Clearance gives up the value. The tests compare it afterwards
    // with the child found under the drawable.
    result.Clearance();
    return animation;
  }

  DrawableScriptHost host;
  NamedDrawingObject* d = nullptr;
};

TEST_F(DrawableNativesAnimationTest, RotatingLeavesARunningAnimationAloneAndReplacesAStoppedOne) {
  Arguments args;
  args.Number("angle", 2.0f);
  NamedObject* first = Start("Rotating", args);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->Name(), "$rotating");

  // Marks the first animation as going, so the next call must answer null, add no second plan and
  // leave the same child in place.
  host.maker.running[first] = true;
  EXPECT_EQ(Start("Rotating", args), nullptr);
  EXPECT_EQ(host.maker.plans.size(), 1u);
  EXPECT_EQ(NamedObjectOf(d->MyChild("$rotating")), first);

  // With nothing running, the same call succeeds again. The child count stays at 1 because the new
  // "$rotating" takes the place of the old one rather than joining it.
  host.maker.running.clear();
  NamedObject* second = Start("Rotating", args);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(d->ChildNumber(), 1u);
}

TEST_F(DrawableNativesAnimationTest, StepsBelowOneRunOneStepWithTheWholeAmount) {
  Arguments rotate;
  // Zero steps here and -3 below are both raised to 1, so the relative amount per step is the full
  // 1.5, or the full 2 by 4.
  rotate.Number("angle", 1.5f).Int("steps", 0).Text("group", "wheels");
  ASSERT_NE(Start("Rotating", rotate), nullptr);
  Arguments scale;
  scale.Floats("scale", kKernelXYZScale, {2, 4, 1}).Int("steps", -3);
  ASSERT_NE(Start("Scaling", scale), nullptr);

  ASSERT_EQ(host.maker.plans.size(), 2u);
  const KeyPointPlan& turn = host.maker.plans[0];
  EXPECT_EQ(turn.steps, 1);
  EXPECT_DOUBLE_EQ(turn.angles[0], 1.5);
  EXPECT_DOUBLE_EQ(turn.angles[1], 1.5);
  EXPECT_EQ(turn.sectionStyle, kSectionRotateRelative);
  EXPECT_EQ(turn.group, "wheels");
  EXPECT_EQ(turn.interpolatorFlags, kInterpolatorGroupFlag);
  EXPECT_EQ(turn.interval, 20);
  EXPECT_EQ(turn.axis, (XYZ{0, 0, 1}));
  const KeyPointPlan& grow = host.maker.plans[1];
  EXPECT_EQ(grow.steps, 1);
  EXPECT_EQ(grow.sectionStyle, kSectionScaleRelative);
  // The x and y factors appear twice, once per key point; the z factor 1 is left out.
  EXPECT_THAT(grow.scales, ElementsAre(2, 4, 2, 4));
}

TEST_F(DrawableNativesAnimationTest, Moving2MakesAnAbsoluteLineThroughBothPoints) {
  // Compiled on top of the program from SetUp, so this script can name d.
  ASSERT_EQ(host.Compile("func run(): Int { a: XYZ = (0, 0, 0); b: XYZ = (100, 50, 0); d.Moving2(a, b, null, 10);"
                         " return 1; }"),
            0);
  ASSERT_EQ(host.RunInt(), 1);
  ASSERT_EQ(host.maker.plans.size(), 1u);
  const KeyPointPlan& move = host.maker.plans[0];
  EXPECT_STREQ(move.name, "$moving");
  EXPECT_EQ(move.kind, KeyPointInterpolator::kMotion);
  // Points are flattened to x, y pairs: (0, 0) then (100, 50). Unlike a relative move, they are
  // not divided by the 10 steps.
  EXPECT_THAT(move.linePoints, ElementsAre(0, 0, 100, 50));
  EXPECT_FALSE(move.sectionStyle & kSectionPositionRelative);
  EXPECT_EQ(move.steps, 10);
  EXPECT_EQ(move.pathSource, nullptr);
}

TEST_F(DrawableNativesAnimationTest, StartersWithoutTheirArgumentsOrWithEqualAnglesStartNothing) {
  Arguments same;
  same.Number("angle1", 1.0f).Number("angle2", 1.0f);
  // Turning from 1.0 to 1.0 is no turn, so no plan is made.
  EXPECT_EQ(Start("Rotating2", same), nullptr);
  Arguments none;
  for (const char* method : {"Rotating", "Moving", "Moving2", "Scaling", "Scaling2", "MoveOnPath"})
    EXPECT_EQ(Start(method, none), nullptr) << method;
  EXPECT_TRUE(host.maker.plans.empty());
  // Relative moves divide the position by the steps.
  Arguments relative;
  relative.Floats("position", kKernelXYZ, {10, 20, 0}).Int("steps", 4).Int("change_ori", 1);
  ASSERT_NE(Start("Moving", relative), nullptr);
  // 10 / 4 gives 2.5 and 20 / 4 gives 5, repeated for both key points.
  EXPECT_THAT(host.maker.plans[0].linePoints, ElementsAre(2.5f, 5, 2.5f, 5));
  EXPECT_EQ(host.maker.plans[0].sectionStyle, kSectionPositionRelative | kSectionOrientationChange);
}

TEST_F(DrawableNativesAnimationTest, CollisionGroupTestOfAnUnknownGroupAnswersTheFilledDefaults) {
  Arguments args;
  // No group is called "nobody", so nothing can be hit: the proposed move comes back as the new
  // position, with the direction (1, 0, 0) and no hit object.
  args.Floats("next_move", kKernelXYZScale, {3, 4, 5}).Text("group", "nobody");
  TaggedValue result;
  ASSERT_TRUE(CallNative(d, "CollisionGroupTest", args.Get(), result));
  ASSERT_EQ(result.Type(), g_scriptContext->GetObjectClass("HitStruct"));
  const auto* hit = static_cast<const HitStruct*>(result.value.p);
  EXPECT_EQ(hit->new_pos, (XYZ{3, 4, 5}));
  EXPECT_EQ(hit->new_dir, (XYZ{1, 0, 0}));
  EXPECT_EQ(hit->hit, nullptr);
  result.Clearance();

  // Without a move the object's own position stands in.
  d->x = 7;
  d->y = 8;
  Arguments bare;
  ASSERT_TRUE(CallNative(d, "CollisionTest", bare.Get(), result));
  EXPECT_EQ(static_cast<const HitStruct*>(result.value.p)->new_pos, (XYZ{7, 8, 0}));
  result.Clearance();
}

}  // namespace
