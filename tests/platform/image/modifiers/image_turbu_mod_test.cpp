// The turbulence filter: no change at intensity 0, the raised scatter and
// the refused one, the same picture from the same seed, the edge rules and
// the background, and the script class.
#include "engine/platform/image/modifiers/image_turbu_mod.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/modifiers/filter_pass.h"

namespace {

using filter_testing::FilterPixelAt;
using filter_testing::CoordinatePicture;
using filter_testing::OwnedFilter;
using filter_testing::RectPass;

TEST(TurbulenceFilter, IntensityZeroChangesNothingAndScatterIsRaised) {
  OwnedFilter<ImageTurbuMod> turbulence;
  turbulence->intensity = 0;
  // A scatter below the permitted range is not an error in a pass. It is replaced by 100, and the
  // new value stays in the filter afterwards.
  turbulence->scatter = -5;
  const std::vector<RGBA> picture = CoordinatePicture(24, 18);
  EXPECT_EQ(RectPass(*turbulence, picture, 24, 18), picture);
  EXPECT_EQ(turbulence->scatter, 100);
  // With no grid to read from, Turbulence answers 0 for a position instead of failing.
  EXPECT_FLOAT_EQ(turbulence->Turbulence(3, 4), 0) << "the grid is freed after the pass";
}

TEST(TurbulenceFilter, SameSeedSamePictureAndThePhaseMovesEachPass) {
  OwnedFilter<ImageTurbuMod> turbulence;
  turbulence->intensity = 6;
  turbulence->scatter = 8;
  turbulence->style = kTurbulenceBorder;
  const std::vector<RGBA> picture = CoordinatePicture(32, 32);
  // The result depends on the generator's seed and on the phase. Both have to be put back before a
  // pass can be repeated exactly, which is why each later run resets phase and seeds again.
  EngineSRand(11);
  const std::vector<RGBA> first = RectPass(*turbulence, picture, 32, 32);
  EXPECT_NE(first, picture);
  // Each pass adds 0.01 to the phase, even though the script or caller never touches it.
  EXPECT_FLOAT_EQ(turbulence->phase, 0.01f);
  turbulence->phase = 0;
  EngineSRand(11);
  EXPECT_EQ(RectPass(*turbulence, picture, 32, 32), first);
  turbulence->phase = 0;
  // The phase is the same as before, so the different picture comes from the seed alone.
  EngineSRand(12);
  EXPECT_NE(RectPass(*turbulence, picture, 32, 32), first);
  // 1.0 + 0.01 goes past 1, so the phase is set to 0 and not to the remainder.
  turbulence->phase = 1.0f;
  RectPass(*turbulence, picture, 32, 32);
  EXPECT_FLOAT_EQ(turbulence->phase, 0) << "past 1 the phase starts again";
}

TEST(TurbulenceFilter, EdgeRulesAndTheBackgroundWhereNothingIsFound) {
  OwnedFilter<ImageTurbuMod> turbulence;
  // The shifts have to be large against a picture of 20 x 20, so that some of them point outside
  // it and the edge rule comes into play.
  turbulence->intensity = 40;
  turbulence->scatter = 4;
  turbulence->background = RGBA{1, 2, 3, 4};
  const std::vector<RGBA> picture = CoordinatePicture(20, 20);
  const struct {
    uint32_t style;
    // Style 0 has no edge rule, so pixels shifted from outside take the background. Wrap and
    // border find a pixel inside instead. Their counts of 0 also show that the picture itself does
    // not contain the background colour.
    bool background;
  } cases[] = {{0, true}, {kTurbulenceWrap, false}, {kTurbulenceBorder, false}};
  for (const auto& c : cases) {
    turbulence->style = c.style;
    // Seeding before each pass gives every style the same random numbers.
    EngineSRand(5);
    const std::vector<RGBA> out = RectPass(*turbulence, picture, 20, 20);
    int background = 0;
    for (const RGBA& p : out) background += p == RGBA{1, 2, 3, 4};
    EXPECT_EQ(background > 0, c.background) << c.style;
  }
  PixelBlock out;
  int w = 20, h = 20;
  turbulence->style = 0;
  // The object form works on the whole array, 20 x 20 = 400 pixels, and returns them in a new
  // block.
  ASSERT_TRUE(turbulence->ModifyObjectImage(out, picture.data(), w, h));
  const auto* colors = reinterpret_cast<const RGBA*>(out.get());
  EXPECT_GT(std::count(colors, colors + 400, RGBA{1, 2, 3, 4}), 0) << "the array form shifts off it too";
  int empty = 0;
  PixelBlock none;
  // A width of 0 is refused with false.
  EXPECT_FALSE(turbulence->ModifyObjectImage(none, picture.data(), empty, h));
}

TEST(TurbulenceScriptClass, ScriptsSetTheStyleAndLargeScattersAreRefused) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  ASSERT_EQ(host.Compile("object t: ImageTurbuMod { style = (Wrap, Border); intensity = 2.5; scatter = 30;"
                         " xfactor = 0.5; }"
                         " func grow(): Int { t.scatter = 5000; return t.scatter; }"),
            0);
  auto* turbulence = dynamic_cast<ImageTurbuMod*>(NamedObjectOf(host.Root()->MyChild("t")));
  ASSERT_NE(turbulence, nullptr);
  // Names listed in brackets are combined as bits, so both edge rules are set at once.
  EXPECT_EQ(turbulence->style, kTurbulenceWrap | kTurbulenceBorder);
  EXPECT_FLOAT_EQ(turbulence->intensity, 2.5f);
  EXPECT_FLOAT_EQ(turbulence->xfactor, 0.5f);
  EXPECT_FLOAT_EQ(turbulence->yfactor, 1.0f);
  testing::internal::CaptureStderr();
  // The assignment of 5000 is refused, not limited: the value from the script, 30, is still there.
  // This differs from a scatter that is too low, which a pass replaces.
  EXPECT_EQ(host.RunInt("grow"), 30);
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("scatter of 5000"), std::string::npos) << logged;
  auto* type = dynamic_cast<ImageModifierClassType*>(RegisteredType("ImageTurbuMod"));
  ASSERT_NE(type, nullptr);
  EXPECT_STREQ(type->DisplayName(), "Turbulence");
  host.Root()->FreeChildren();
}

}  // namespace
