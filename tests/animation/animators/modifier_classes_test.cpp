// The animator and modifier classes as scripts see them: every class is
// made by its name (or makes nothing), runs raise "OnStart" and "OnStop" in
// script, and the flashing animator drives its intensity in bursts.
#include "engine/animation/animators/modifier_classes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animators/animate_flashing.h"
#include "engine/app/app_context.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "engine/vector/modifiers/modifier.h"
#include "tests/animation/animation_script_test.h"
#include "tests/animation/animators/animator_test_modules.h"
#include "tests/vector/modifiers/animator_test_support.h"

namespace {

using AnimatorContext = animator_testing::TimerQueueOf<AppContext>;

// The timers wait in a queue that the tests work by hand: Fire runs the next one, `armed` holds
// those still waiting and `now` is the clock, so delays can be checked exactly.
class AnimatorClassesTest : public AnimationScriptTestOf<AnimatorContext> {
 protected:
  static void SetUpTestSuite() { RegisterModules(kAnimatorTestModules); }

  // Script handlers that note the run's events in the log.
  static std::string Handlers(const char* who) {
    // The name lands inside a quoted script string, so it must not hold a quote itself. The two
    // functions are meant to be pasted inside an object's braces, after its attributes.
    const std::string w = who;
    return " func OnStart() { log.text = log.text + \"" + w +
           " start;\"; }"
           " func OnStop() { log.text = log.text + \"" +
           w + " stop;\"; }";
  }
};

TEST_F(AnimatorClassesTest, EveryClassIsMadeByItsNameOrMakesNothing) {
  struct Case {
    const char* name;
    bool makes;
  };
  // The first two names are registered, so the class is found, but NewObject on them gives null;
  // the other two give an object.
  for (const Case& c : {Case{"AnimateObject", false}, Case{"Modifier", false}, Case{"ModifierGroup", true},
                        Case{"AnimateFlashing", true}}) {
    ObjType* cls = context_.GetObjectClass(c.name);
    ASSERT_NE(cls, nullptr) << c.name;
    NamedObject* made = cls->NewObject(nullptr, root_);
    EXPECT_EQ(made != nullptr, c.makes) << c.name;
    // Null was the expected answer for this class, or its failure is already noted, and there is
    // no object to ask further.
    if (!made) continue;
    EXPECT_EQ(made->ClassID(), cls->ClassID()) << c.name;
    EXPECT_TRUE(made->IsObjectOf("AnimateObject")) << c.name;
  }
  auto* group = dynamic_cast<ModifierGroup*>(Make("g", "ModifierGroup { }"));
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->IsObjectOf("Modifier"));
  // The script set neither value, so these are the defaults that a ModifierGroup starts with.
  EXPECT_EQ(group->frames, 100);
  EXPECT_EQ(group->interval, 50);
}

TEST_F(AnimatorClassesTest, ScriptStylesReachTheAnimatorAndTheModifier) {
  // The two style attributes fill separate flag words: ani_style goes to the animator's aniStyle,
  // style to the modifier's own. The checks below would catch a name that landed in the wrong one.
  auto* group = dynamic_cast<ModifierGroup*>(
      Make("g",
           "ModifierGroup { ani_style = (PingPong, HideWhenStop); style = (Inactive, StraightSpine); "
           "frames = 4; interval = 20; start_time = 300; }"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->aniStyle, uint32_t(kAnimatePingPong | kAnimateHideWhenStop));
  EXPECT_EQ(group->style, uint32_t(kModifierInactive | kModifierStraightSpine));
  EXPECT_TRUE(group->SkipsDrawing());
  DynamicString written;
  RegisteredType("ModifierStyle")->ValueName(written, &group->style, group);
  EXPECT_STREQ(written.Text(), "(Inactive)") << "StraightSpine is read, never written";
  EXPECT_EQ(group->frames, 4);
  EXPECT_EQ(group->interval, 20);
  EXPECT_EQ(group->startTime, 300);
}

TEST_F(AnimatorClassesTest, ARunRaisesItsEventsInScript) {
  auto* group = dynamic_cast<ModifierGroup*>(
      Make("g", "ModifierGroup { ani_style = (AutoStart); frames = 3; interval = 20;" + Handlers("g") + " }"));
  ASSERT_NE(group, nullptr);
  // Fire returns false once no timer is left, so this loop ends only if the run stops by itself; a
  // run that kept arming timers would hang here.
  int steps = 0;
  while (context_.Fire()) ++steps;
  EXPECT_EQ(Log(), "g start;g stop;");
  EXPECT_EQ(steps, 4) << "the delayed start and three steps";
  // The delayed start takes 50 and is independent of the interval of 20; the three steps add 60,
  // so the clock ends at 110.
  EXPECT_EQ(context_.now, 50u + 3 * 20);
}

TEST_F(AnimatorClassesTest, OnOffFlashingAlternatesAndStopsAfterItsBursts) {
  auto* flashing = dynamic_cast<AnimateFlashing*>(
      Make("f",
           "AnimateFlashing { flash_style = OnOff; ani_style = (Loop); frames = 2; interval = 10;"
           " flash_interval = 100; max_flash_num = 2;" +
               Handlers("f") + " }"));
  ASSERT_NE(flashing, nullptr);
  flashing->ExecuteAnimation(kAnimatePlay);
  std::vector<float> shown;
  std::vector<uint32_t> delays;
  // Each pass fires one timer, then notes the intensity and the delay of the timer armed next. The
  // last firing arms nothing, so there is one delay fewer than there are intensities.
  while (!context_.armed.empty()) {
    context_.Fire();
    shown.push_back(flashing->intensity);
    if (!context_.armed.empty()) delays.push_back(context_.armed.back().delay);
  }
  // The first firing ends burst one at 0 and arms the pause of 100. The second opens burst two at
  // 2 and arms the interval of 10. The third shows 0 and ends the run.
  EXPECT_EQ(shown, (std::vector<float>{0, 2, 0}));
  EXPECT_EQ(delays, (std::vector<uint32_t>{100, 10})) << "a pause after each burst, the interval inside one";
  EXPECT_EQ(flashing->burstCount, 2);
  EXPECT_FALSE(flashing->running);
  EXPECT_EQ(Log(), "f start;f stop;");
  // Stopping a run that has already ended must leave the light off.
  flashing->ExecuteAnimation(kAnimateStop);
  EXPECT_EQ(flashing->intensity, 0);
}

// The lamp shows whether a route was taken. One step sends it 2; it is then set to 7 by hand, and
// a second step that arrives at 2 again must leave the 7 alone.
TEST_F(AnimatorClassesTest, ANewIntensityIsRoutedOnAndAnUnchangedOneIsNot) {
  NamedObject* lamp = Make("lamp", "Object { intensity : Float = 9.0; }");
  auto* flashing = dynamic_cast<AnimateFlashing*>(
      Make("f",
           "AnimateFlashing { flash_style = Flash01; max_intensity = 8.0; ani_style = (Loop); frames = 4;"
           " object route_spec : RouteSpec { object intensity : Route { dest = lamp; } } }"));
  ASSERT_NE(flashing, nullptr);
  // The step is called without starting a run, so the count of cycles left is set by hand.
  flashing->cyclesLeft = 5;
  // The step first moves from frame 0 to frame 1 and then works out the intensity: 8 * 1 / 4 = 2.
  flashing->AnimationStep(0, kStepOn);
  TaggedValue seen;
  ASSERT_TRUE(lamp->GetAttributeValue("intensity", seen));
  EXPECT_FLOAT_EQ(seen.value.f, 2.0f);
  TaggedValue seven(KernelTag(kKernelFloat), ZeroValue());
  seven.value.f = 7.0f;
  lamp->SetAttributeValue("intensity", seven);
  // Going back to frame 0 makes the next step repeat frame 1. The intensity stays 2, so there is
  // no change to route.
  flashing->frame = 0;
  flashing->AnimationStep(0, kStepOn);  // frame 1 again: the same intensity
  ASSERT_TRUE(lamp->GetAttributeValue("intensity", seen));
  EXPECT_FLOAT_EQ(seen.value.f, 7.0f);
}

TEST_F(AnimatorClassesTest, FlashRampsFollowTheFrameAndStayFiniteOnOneFrame) {
  struct Case {
    const char* style;
    int frames;
    int frame;
    float intensity;
  };
  // With a maximum of 4 over 4 frames, Flash01 at frame 1 gives 4 * 1/4 = 1 and Flash10 gives 4 *
  // 3/4 = 3. Flash010 peaks at frame 2, so frames 1 and 3 both give 2; Flash101 is its mirror,
  // full at frame 0 and back to 2 at frame 3. The one-frame rows have no ramp to divide by and
  // must still give the starting value.
  const Case cases[] = {
      {"Flash01", 4, 1, 1.0f},  {"Flash10", 4, 1, 3.0f},  {"Flash010", 4, 1, 2.0f}, {"Flash010", 4, 3, 2.0f},
      {"Flash101", 4, 0, 4.0f}, {"Flash101", 4, 3, 2.0f}, {"Flash010", 1, 0, 0.0f}, {"Flash101", 1, 0, 4.0f},
  };
  int made = 0;
  for (const Case& c : cases) {
    const std::string name = "ramp" + std::to_string(++made);
    auto* flashing = dynamic_cast<AnimateFlashing*>(
        Make(name.c_str(), std::string("AnimateFlashing { max_intensity = 4.0; ani_style = (Loop); flash_style = ") +
                               c.style + "; frames = " + std::to_string(c.frames) + "; }"));
    ASSERT_NE(flashing, nullptr);
    flashing->cyclesLeft = 5;
    // The step advances the frame before it uses it, so the frame is set one lower; for frame 0
    // that means starting from -1.
    flashing->frame = c.frame - 1;
    flashing->AnimationStep(0, kStepOn);
    EXPECT_TRUE(std::isfinite(flashing->intensity)) << c.style;
    EXPECT_FLOAT_EQ(flashing->intensity, c.intensity) << c.style << " frame " << c.frame;
  }
}

}  // namespace
