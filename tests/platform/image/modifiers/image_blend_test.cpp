// Blend: a colour or each pixel's own colour laid on by a mode, the amount
// and its limit, the weight as strength, and the script class.
#include "engine/platform/image/modifiers/image_blend.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/pixels/blend_pixel.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/platform/image/objects/image_object_class.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/modifiers/colour_filter_fixture.h"

namespace {

using colour_filter_testing::FilterOwner;
using colour_filter_testing::GreyPixel;
using colour_filter_testing::RunPass;

// Both passes use the same red, so the unchanged first result comes from the initial amount and
// not from a missing colour.
TEST(BlendFilter, TheInitialAmountChangesNothingAndAmountsAboveOneActAsOne) {
  FilterOwner<ImageBlend> blend(new ImageBlend(0, nullptr, nullptr));
  blend->blend_color = RGBA{255, 0, 0, 255};
  const std::vector<RGBA> colours = {GreyPixel(100, 30), {1, 2, 3, 4}};
  EXPECT_EQ(RunPass(*blend, colours, 2, 1), colours);
  blend->amount = 3;
  // Red replaces the colour at full strength, while the alphas 30 and 4 survive: the 255 in
  // blend_color is not written to the pixels.
  EXPECT_EQ(RunPass(*blend, colours, 2, 1), (std::vector<RGBA>{{255, 0, 0, 30}, {255, 0, 0, 4}}));
  // The pass stores the limited value back into the attribute, so 3 reads as 1 afterwards.
  EXPECT_EQ(blend->amount, 1.0f);
}

TEST(BlendFilter, WithoutAColourEachPixelBlendsWithItself) {
  FilterOwner<ImageBlend> blend(new ImageBlend(0, nullptr, nullptr));
  blend->amount = 1;
  const std::vector<RGBA> colours = {GreyPixel(128), {200, 100, 0, 255}};
  // A normal blend of a pixel with itself gives that pixel, even at the full amount.
  blend->style = kBlendNormal;
  EXPECT_EQ(RunPass(*blend, colours, 2, 1), colours);
  blend->style = kBlendMultiply;
  // Multiplying a channel by itself gives v x v / 255: 128 becomes 64.3, 200 becomes 156.9, 100
  // becomes 39.2, and 0 stays 0.
  const std::vector<RGBA> squared = RunPass(*blend, colours, 2, 1);
  EXPECT_NEAR(squared[0].red, 64, 1);
  EXPECT_NEAR(squared[1].red, 157, 1);
  EXPECT_NEAR(squared[1].green, 39, 1);
  EXPECT_EQ(squared[1].blue, 0);
  EXPECT_EQ(colour_filter_testing::RunObjectImage(*blend, colours, 2, 1), squared);
}

TEST(BlendFilter, TheWeightScalesTheStrength) {
  FilterOwner<ImageBlend> blend(new ImageBlend(0, nullptr, nullptr));
  blend->blend_color = RGBA{255, 255, 255, 255};
  blend->amount = 0.5f;
  // The weight of the pixel sits in the alpha field of the last argument; 0.2 x 255 gives the 51
  // expected below.
  const RGBA out = RunPass(*blend, {GreyPixel(0)}, 1, 1, {{0, 0, 0, 102}})[0];
  EXPECT_NEAR(out.red, 51, 1) << "102 / 255 x 0.5 = 0.2 of white";
  // The three-byte form comes out at half white: 0.5 x 255 = 127.5, with the fraction dropped.
  EXPECT_EQ(colour_filter_testing::RunPixelPass(*blend, {0, 0, 0}, 25), (std::vector<uint8_t>{127, 127, 127}));
}

TEST(BlendFilterScriptClass, ScriptsNameTheBlendMode) {
  testing_support::DrawableScriptHost host;
  // The classes are registered before Compile because the script refers to ImageBlend and Screen
  // by name.
  DefineImageTypes();
  InitializeImageObjectClasses();
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  ASSERT_EQ(host.Compile("object b: ImageBlend { style = Screen; blend_color = (10, 20, 30, 40); amount = 0.25; }"), 0);
  auto* blend = dynamic_cast<ImageBlend*>(NamedObjectOf(host.Root()->MyChild("b")));
  ASSERT_NE(blend, nullptr);
  EXPECT_EQ(blend->style, kBlendScreen);
  EXPECT_EQ(blend->blend_color, (RGBA{10, 20, 30, 40}));
  EXPECT_FLOAT_EQ(blend->amount, 0.25f);
  host.Root()->FreeChildren();
}

}  // namespace
