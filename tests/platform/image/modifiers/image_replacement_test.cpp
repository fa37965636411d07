// Colour replacement: the tolerance's sharp limit, the fuzzy band beyond
// it, the offset from the old colour kept, and the script class.
#include "engine/platform/image/modifiers/image_replacement.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/modifiers/colour_filter_fixture.h"

namespace {

using colour_filter_testing::FilterOwner;
using colour_filter_testing::GreyPixel;
using colour_filter_testing::RunPass;

// Feeds single pixels at known squared distances from the old colour and checks the exact bytes
// that come out. A pass works out inner and outer, the squared distances where full replacement
// ends and where fading ends, and stores them on the modifier, so the tests read them after
// RunPass. Up to inner, a pixel becomes itself minus the old colour plus the new one, each channel
// limited to 0 to 255; from there to outer, this is mixed with the original.
TEST(ColourReplacement, ToleranceTenReplacesUpToSquaredDistanceThreeHundred) {
  FilterOwner<ImageReplacement> replace(new ImageReplacement(0, nullptr, nullptr));
  replace->old_color = 0x646464;  // (100, 100, 100)
  replace->new_color = 0x463C32;  // (50, 60, 70)
  replace->fuzziness = 0;
  // Squared distances 300 (10² x 3) and 301 (12² + 11² + 6²).
  const std::vector<RGBA> out = RunPass(*replace, {{110, 110, 110, 7}, {112, 111, 106, 7}}, 2, 1);
  EXPECT_EQ(replace->inner, 300);
  EXPECT_EQ(replace->outer, 300);
  EXPECT_EQ(out[0], (RGBA{60, 70, 80, 7})) << "the offset from the old colour stays";
  EXPECT_EQ(out[1], (RGBA{112, 111, 106, 7}));
}

TEST(ColourReplacement, FuzzinessFadesTheReplacementOut) {
  FilterOwner<ImageReplacement> replace(new ImageReplacement(0, nullptr, nullptr));
  // The initial values: white to black, tolerance 10, fuzziness 0.2.
  const std::vector<RGBA> out = RunPass(*replace, {GreyPixel(250), GreyPixel(195), GreyPixel(0)}, 3, 1);
  // inner is 3 x 10² = 300, and the fuzzy band is 0.2 x (196075 - 300) = 39155 wide, which puts
  // its end at 39455.
  EXPECT_EQ(replace->outer, 39455);
  EXPECT_EQ(out[0], GreyPixel(0)) << "250 - 255 + 0 is limited to 0";
  // Distance 10800: weight (39455 - 10800) x 255 / 39155 = 186 of the
  // replacement (0, 0, 0).
  EXPECT_EQ(out[1], GreyPixel(195 * 69 / 255));
  // Black lies 3 x 255² = 195075 from white, beyond outer, and keeps its value.
  EXPECT_EQ(out[2], GreyPixel(0));
}

TEST(ColourReplacement, HugeTolerancesReplaceEverythingWithoutOverflow) {
  FilterOwner<ImageReplacement> replace(new ImageReplacement(0, nullptr, nullptr));
  // 3 x tolerance² would be 1.2 x 10^19, more than a signed 64-bit integer holds. inner stops at
  // 196075, above the greatest possible distance of 195075, so each colour is replaced in full.
  replace->tolerance = 2000000000;
  replace->fuzziness = 7;
  EXPECT_EQ(RunPass(*replace, {{0, 0, 0, 255}}, 1, 1)[0], (RGBA{0, 0, 0, 255}));
  EXPECT_EQ(replace->inner, 196075);
  EXPECT_EQ(replace->outer, 196075);
  replace->old_color = 0;
  replace->new_color = 0x0A0A0A;
  // Adding 10 to each channel turns 250 into 260, limited to 255, and 5 into 15.
  EXPECT_EQ(RunPass(*replace, {{250, 5, 255, 255}}, 1, 1)[0], (RGBA{255, 15, 255, 255}));
}

TEST(ColourReplacementScriptClass, ScriptsSetTheColours) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  ASSERT_EQ(host.Compile("object r: ImageReplacement { old_color = (255, 0, 0); tolerance = 4; fuzziness = 0.5; }"), 0);
  auto* replace = dynamic_cast<ImageReplacement*>(NamedObjectOf(host.Root()->MyChild("r")));
  ASSERT_NE(replace, nullptr);
  // Red is in the low byte of a packed colour, so (255, 0, 0) reads 0x0000FF; the mask leaves the
  // top byte out of the comparison.
  EXPECT_EQ(replace->old_color & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(replace->new_color, 0u);
  EXPECT_EQ(replace->tolerance, 4);
  EXPECT_FLOAT_EQ(replace->fuzziness, 0.5f);
  host.Root()->FreeChildren();
}

}  // namespace
