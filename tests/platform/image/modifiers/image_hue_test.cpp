// Hue shift: the turn in percent of a full turn, its limits, colour arrays
// and the script class.
#include "engine/platform/image/modifiers/image_hue.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/modifiers/colour_filter_fixture.h"

namespace {

using colour_filter_testing::FilterOwner;
using colour_filter_testing::RunPass;

// Runs short colour lists through the hue filter and compares the exact bytes. An amount of 100 is
// a full turn, so one unit is 3.6 degrees; an amount beyond the limit is cut back and the cut
// value stays in the filter's field. The script test reads that field from compiled objects
// instead of running a pass.
TEST(HueShift, HalfATurnGivesTheOppositeHue) {
  FilterOwner<ImageHue> hue(new ImageHue(0, nullptr, nullptr));
  hue->amount = 50;
  // Red (hue 0) turns to cyan; hue 210 to 30; greys keep their value.
  EXPECT_EQ(RunPass(*hue, {{255, 0, 0, 40}, {0, 128, 255, 255}, {90, 90, 90, 255}}, 3, 1),
            (std::vector<RGBA>{{0, 255, 255, 40}, {255, 127, 0, 255}, {89, 89, 89, 255}}));
}

TEST(HueShift, AFullTurnChangesNothingAndTheAmountIsLimited) {
  FilterOwner<ImageHue> hue(new ImageHue(0, nullptr, nullptr));
  // Colours made of 0 and 255 come through unchanged, unlike the grey 90 above.
  const std::vector<RGBA> colours = {{255, 0, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
  for (const int amount : {100, 150, -100, 0}) {
    hue->amount = amount;
    EXPECT_EQ(RunPass(*hue, colours, 3, 1), colours) << "amount " << amount;
  }
  hue->amount = 150;
  RunPass(*hue, colours, 3, 1);
  EXPECT_EQ(hue->amount, 100);
  // -25 percent of 360 degrees is -90.
  hue->amount = -25;
  EXPECT_EQ(RunPass(*hue, {{0, 0, 255, 255}}, 1, 1)[0], (RGBA{0, 255, 127, 255})) << "hue 240 - 90 = 150";
}

TEST(HueShift, PartialWeightMixesTheShiftedColour) {
  FilterOwner<ImageHue> hue(new ImageHue(0, nullptr, nullptr));
  hue->amount = 50;
  // Weight 51 is a fifth of 255: red keeps 255 * 204 / 255 = 204, and the cyan adds 51 to green
  // and blue.
  EXPECT_EQ(RunPass(*hue, {{255, 0, 0, 255}}, 1, 1, {{0, 0, 0, 51}})[0], (RGBA{204, 51, 51, 255}));
}

TEST(HueShift, ColourArraysGetFullAlpha) {
  FilterOwner<ImageHue> hue(new ImageHue(0, nullptr, nullptr));
  // 250 is cut to 100, a full turn, so red stays red and just the alpha changes, from 10 to 255.
  hue->amount = 250;
  EXPECT_EQ(colour_filter_testing::RunObjectImage(*hue, {{255, 0, 0, 10}}, 1, 1)[0], (RGBA{255, 0, 0, 255}));
  EXPECT_EQ(hue->amount, 100);
}

TEST(HueShiftScriptClass, ScriptsSetTheAmount) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  ASSERT_EQ(host.Compile("object h: ImageHue { } object g: ImageHue { amount = -40; }"), 0);
  auto* initial = dynamic_cast<ImageHue*>(NamedObjectOf(host.Root()->MyChild("h")));
  auto* set = dynamic_cast<ImageHue*>(NamedObjectOf(host.Root()->MyChild("g")));
  ASSERT_NE(initial, nullptr);
  ASSERT_NE(set, nullptr);
  // Object h sets nothing, so this is the amount a new filter starts with.
  EXPECT_EQ(initial->amount, 20);
  EXPECT_EQ(set->amount, -40);
  host.Root()->FreeChildren();
}

}  // namespace
