/*
 * Checks what the frame, colour and outline interpolators make of each step, without playing an
 * animation. The helpers build a section from script text, set its counter by hand to each step in
 * turn and turn every result into text, so that a test compares a whole run in one list. An
 * interpolator that cannot be found gives a list too short to match, so the test fails instead of
 * reading a null pointer. The helpers free what they made, which lets one test call them several
 * times with the same object names.
 */
#include "engine/animation/keyframe/kp_appearance_kinds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/animation/keyframe/kp_animation.h"
#include "engine/animation/keyframe/kp_section.h"
#include "engine/platform/outline_curves.h"
#include "engine/vector/vector_module.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value.h"
#include "tests/animation/keyframe/keyframe_test_context.h"

namespace {

using keyframe_testing::KeyframeTest;
using Texts = std::vector<std::string>;

class KPAppearanceKindTest : public KeyframeTest {
 protected:
  // What `show` makes of interpolator "v" on each step of a section of
  // `steps` steps with the given style.
  template <class Kind, class Show>
  Texts Steps(const std::string& interpolator, int steps, const std::string& style, Show show) {
    NamedObject* animation = Make("a", "KPAnimation { object s : KPSection { steps = " + std::to_string(steps) +
                                           "; style = " + style + "; object v : " + interpolator + "; }; }");
    auto* section = Find<KPSection>(animation, "s");
    auto* kind = section ? Find<Kind>(section, "v") : nullptr;
    Texts shown;
    if (!kind) return shown;
    for (int a = 0; a < steps; ++a) {
      // The counter is the only thing moved: the interpolator reads its step from the section, so
      // no timer or start is needed.
      section->counter = a;
      shown.push_back(show(*kind, section));
    }
    // The animation is taken out of the tree before it is freed, and the name "a" is free again
    // for the next call.
    animation->RemoveForDelete();
    TreeNode::Free(animation);
    return shown;
  }
  Texts Frames(const std::string& interpolator, int steps, const std::string& style = "()") {
    // The -1 stands for the frame the actor has now. It comes back unchanged when the interpolator
    // has no change to make, as with equal start and end frames.
    return Steps<KPFrame>(interpolator, steps, style,
                          [](KPFrame& f, KPSection* s) { return std::to_string(f.FrameNumberAtStep(s, -1)); });
  }
  Texts Colours(const std::string& interpolator, int steps) {
    return Steps<KPColor>(interpolator, steps, "()", [](KPColor& c, KPSection* s) {
      char text[24];
      // The number has alpha in its highest byte and red in its lowest, so the key (10, 20, 30,
      // 40) is printed as 281e140a.
      std::snprintf(text, sizeof text, "%08x", c.RGBAAtStep(s));
      return std::string(text);
    });
  }
};

TEST_F(KPAppearanceKindTest, FramesRunBetweenStartAndEndFrame) {
  EXPECT_EQ(Frames("KPFrame { start_frame = 1; end_frame = 10; }", 10),
            (Texts{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  EXPECT_EQ(Frames("KPFrame { start_frame = 10; end_frame = 1; }", 10),
            (Texts{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
  // 4 × a ÷ 3 rounds up only past one half.
  EXPECT_EQ(Frames("KPFrame { start_frame = 1; end_frame = 5; }", 4), (Texts{"1", "2", "4", "5"}));
  // No frames at all, and equal frames leave the frame as it was.
  EXPECT_EQ(Frames("KPFrame { }", 2), (Texts{"0", "0"}));
  EXPECT_EQ(Frames("KPFrame { start_frame = 3; end_frame = 3; }", 2), (Texts{"-1", "-1"}));
}

TEST_F(KPAppearanceKindTest, APatternStaysOnItsLastEntryUnlessTheFramesLoop) {
  EXPECT_EQ(Frames("KPFrame { pattern = (4, 7, 2); }", 5), (Texts{"4", "7", "2", "2", "2"}));
  // Looping takes the step modulo the pattern's length: step 3 of three entries is entry 0 again,
  // the 4.
  EXPECT_EQ(Frames("KPFrame { pattern = (4, 7, 2); }", 5, "FrameLoop"), (Texts{"4", "7", "2", "4", "7"}));
}

TEST_F(KPAppearanceKindTest, ColoursByKeyframeTurnWhiteAfterTheLastKeyframe) {
  // Keyframes count from 1 while the counter starts at 0, so the keys fall on counters 0 and 4. In
  // between each byte moves a quarter of 40 per step: red goes 10, 20, 30, 40, 50. Counters 5 and
  // 6 lie past the last keyframe.
  EXPECT_EQ(Colours("KPColor { color = ((10, 20, 30, 40), (50, 60, 70, 80)); keyframes = (1, 5); }", 7),
            (Texts{"281e140a", "32281e14", "3c32281e", "463c3228", "50463c32", "ffffffff", "ffffffff"}));
}

TEST_F(KPAppearanceKindTest, SpreadColoursOfAnRGBAttributeStayOpaque) {
  // No actor names an attribute "v": the red, green and blue are driven.
  EXPECT_EQ(Colours("KPColor { color = ((0, 0, 0, 0), (200, 100, 50, 0)); }", 3),
            (Texts{"ff000000", "ff193264", "ff3264c8"}));
  // Without keys the colour is opaque white.
  EXPECT_EQ(Colours("KPColor { }", 1), (Texts{"ffffffff"}));
}

TEST_F(KPAppearanceKindTest, AColourNamedLikeAnRGBAAttributeOfTheActorGivesItsFourBytes) {
  Make("painted", "Object { tint : RGBA = (0, 0, 0, 0); }");
  NamedObject* animation = Make("a", "KPAnimation { actor = painted; object s : KPSection { steps = 2; "
                                     "object tint : KPColor { color = ((10, 20, 30, 40), (30, 40, 50, 60)); }; }; }");
  auto* section = Find<KPSection>(animation, "s");
  auto* colour = section ? Find<KPColor>(section, "tint") : nullptr;
  ASSERT_NE(colour, nullptr);
  // Counter 1 is the last of two steps, so the result is the second key as it stands: 30, 40, 50,
  // 60 are the bytes 1e, 28, 32, 3c from the lowest up.
  section->counter = 1;
  TaggedValue value;
  colour->Current(section, value);
  EXPECT_EQ(value.Type(), KernelType(kKernelRGBA));
  EXPECT_EQ(value.value.u, 0x3c32281eu);
  // The interpolator's name matches an RGBA attribute of the actor, so alpha counts as a fourth
  // number to drive, where an unmatched colour stays opaque.
  EXPECT_EQ(colour->colorKind, uint32_t(kColorDrivesRGBA));
  EXPECT_EQ(colour->Dimension(), 4);
  value.Clearance();
}

// The outline classes come with the vector module.
constexpr EngineModule kOutlineMorphModules[] = {kDrawingModule, kVectorModule, kAnimationModule};

class KPOutlineKindTest : public KeyframeTest {
 protected:
  static void SetUpTestSuite() { RegisterModules(kOutlineMorphModules); }

  // The first and last control point of a line that takes over the
  // in-between of each step of a section of `steps` steps between two lines
  // (`keys` sets the interpolator's keyframes).
  Texts Morphs(int steps, const std::string& keys) {
    NamedObject* animation = Make("a", "KPAnimation { object s : KPSection { steps = " + std::to_string(steps) +
                                           "; object shape : KPOutline { " + keys +
                                           " object low : Line { points = (0, 0, 4, 0); };"
                                           " object high : Line { points = (0, 2, 8, 2); }; }; }; }");
    // The line starts out with nines, which appear in no expected result, so a take-over that did
    // nothing would show.
    auto* held = dynamic_cast<OutlineCurveLine*>(Make("held", "Line { points = (9, 9, 9, 9); }"));
    auto* section = animation ? Find<KPSection>(animation, "s") : nullptr;
    auto* morph = section ? Find<KPOutline>(section, "shape") : nullptr;
    Texts ends;
    for (int a = 0; morph && held && a < steps; ++a) {
      section->counter = a;
      // The object made belongs to the caller. It is freed on each step before the held line is
      // read, so the take-over has to leave that line with points of its own.
      NamedObject* made = morph->MakeValueObject(section);
      if (!made) break;
      morph->TakeOver(held, made);
      TreeNode::Free(made);
      const std::vector<XYZ> points = held->ControlPoints();
      if (points.empty()) break;
      char text[64];
      std::snprintf(text, sizeof text, "(%g,%g)-(%g,%g)", points.front().x, points.front().y, points.back().x,
                    points.back().y);
      ends.push_back(text);
    }
    // The keys are left as they were.
    auto* low = morph ? Find<OutlineCurveLine>(morph, "low") : nullptr;
    // The first key is read after all steps: an in-between written into the key instead of a new
    // object would have moved its end away from 4.
    if (!low || low->ControlPoints().back().x != 4.0f) ends.push_back("key changed");
    // The cast gives both entries one type, without which the list has no type to deduce.
    for (NamedObject* made : {animation, static_cast<NamedObject*>(held)}) {
      if (!made) continue;
      made->RemoveForDelete();
      TreeNode::Free(made);
    }
    return ends;
  }
};

TEST_F(KPOutlineKindTest, AnOutlineMorphsBetweenTwoLinesAndAnotherLineTakesItOver) {
  // The middle step lies halfway between the keys: the height goes from 0 to 1 and the far end
  // from 4 to 6.
  EXPECT_EQ(Morphs(3, ""), (Texts{"(0,0)-(4,0)", "(0,1)-(6,1)", "(0,2)-(8,2)"}));
  // By keyframes: halfway on the step between them, the last key after them.
  EXPECT_EQ(Morphs(4, "keyframes = (1, 3);"), (Texts{"(0,0)-(4,0)", "(0,1)-(6,1)", "(0,2)-(8,2)", "(0,2)-(8,2)"}));
}

TEST_F(KPOutlineKindTest, AnOutlineWithoutKeysMakesNothing) {
  NamedObject* animation = Make("a", "KPAnimation { object s : KPSection { steps = 2; object shape : KPOutline { }; }; }");
  auto* section = animation ? Find<KPSection>(animation, "s") : nullptr;
  auto* morph = section ? Find<KPOutline>(section, "shape") : nullptr;
  ASSERT_NE(morph, nullptr);
  // Null is the answer both for a section without keys to blend and for no section at all.
  EXPECT_EQ(morph->MakeValueObject(section), nullptr);
  EXPECT_EQ(morph->MakeValueObject(nullptr), nullptr);
}

}  // namespace
