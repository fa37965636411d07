// Inversion: the channel styles, the alpha and brush styles on four-byte
// and three-byte pixels, the restore from the saved copy, colour arrays and
// the script class.
#include "engine/platform/image/modifiers/image_invert.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/modifiers/colour_filter_fixture.h"

namespace {

using colour_filter_testing::FilterOwner;
using colour_filter_testing::RunPass;

// Sends single pixels and short rows through the invert filter, one style at a time, and compares
// the exact bytes. The same style can act differently by the form of the call: with a weight
// picture, without one, on three-byte pixels or on a colour array. The revert brush also needs a
// saved copy, so its test lends the picture by hand and then calls Modify and Reset in that order.
struct InvertCase {
  InvertStyle style;
  RGBA expected;
};

// Without a weight picture the colour brush keeps the colour and raises
// the alpha to the weight.
TEST(InvertFilter, EachStyleChangesItsChannels) {
  // Four different values let the result show which channels were swapped or inverted: 10 inverts
  // to 245, 20 to 235, 30 to 225 and 40 to 215.
  const RGBA pixel{10, 20, 30, 40};
  // Style 13 must give the same result as kInvertRGB.
  const InvertCase cases[] = {
      {kInvertRGB, {245, 235, 225, 40}},   {kSwitchRedBlue, {30, 20, 10, 40}}, {kSwitchGreenBlue, {10, 30, 20, 40}},
      {kSwitchRedGreen, {20, 10, 30, 40}}, {kInvertRed, {245, 20, 30, 40}},    {kInvertGreen, {10, 235, 30, 40}},
      {kInvertBlue, {10, 20, 225, 40}},    {kInvertAlpha, {10, 20, 30, 215}},  {kHideBrush, {10, 20, 30, 0}},
      {kShowBrush, {10, 20, 30, 255}},     {kColorBrush, {10, 20, 30, 255}},   {InvertStyle(13), {245, 235, 225, 40}},
  };
  for (const InvertCase& c : cases) {
    FilterOwner<ImageInvert> invert(new ImageInvert(0, nullptr, nullptr));
    invert->style = c.style;
    EXPECT_EQ(RunPass(*invert, {pixel}, 1, 1)[0], c.expected) << "style " << c.style;
  }
}

TEST(InvertFilter, BrightnessTurnsValueOverAndBrushesFollowTheirWeight) {
  FilterOwner<ImageInvert> invert(new ImageInvert(0, nullptr, nullptr));
  // The value turned over is the largest channel: black goes from 0 to 255 and becomes white, full
  // red from 255 to 0 and becomes black.
  invert->style = kInvertBrightness;
  EXPECT_EQ(RunPass(*invert, {RGBA{0, 0, 0, 9}, RGBA{255, 0, 0, 9}}, 2, 1),
            (std::vector<RGBA>{{255, 255, 255, 9}, {0, 0, 0, 9}}));

  // Weights 51 and 204: hiding lowers the alpha to 255 - weight, showing
  // raises it to the weight, the colour brush lays the weight picture's
  // colour on by its weight.
  const std::vector<RGBA> weights = {{100, 200, 0, 51}, {100, 200, 0, 204}};
  const std::vector<RGBA> pixels = {{0, 0, 0, 255}, {0, 0, 0, 100}};
  invert->style = kHideBrush;
  EXPECT_EQ(RunPass(*invert, pixels, 2, 1, weights), (std::vector<RGBA>{{0, 0, 0, 204}, {0, 0, 0, 51}}));
  // The first alpha, 255, is already above its weight 51 and stays; the second rises from 100 to
  // 204.
  invert->style = kShowBrush;
  EXPECT_EQ(RunPass(*invert, pixels, 2, 1, weights), (std::vector<RGBA>{{0, 0, 0, 255}, {0, 0, 0, 204}}));
  // Over black the result is the brush colour scaled by its weight: 100 * 51 / 255 = 20 and 200 *
  // 51 / 255 = 40. The alpha rises as it does when showing.
  invert->style = kColorBrush;
  EXPECT_EQ(RunPass(*invert, pixels, 2, 1, weights), (std::vector<RGBA>{{20, 40, 0, 255}, {80, 160, 0, 204}}));
}

TEST(InvertFilter, AlphaStylesInvertTheColourOfThreeBytePixels) {
  FilterOwner<ImageInvert> invert(new ImageInvert(0, nullptr, nullptr));
  // These pixels hold no alpha to change, so the three styles end in the same plain inversion.
  for (const InvertStyle style : {kInvertAlpha, kHideBrush, kShowBrush}) {
    invert->style = style;
    EXPECT_EQ(colour_filter_testing::RunPixelPass(*invert, {10, 20, 30}, 24), (std::vector<uint8_t>{245, 235, 225}));
  }
  invert->style = kSwitchRedBlue;
  EXPECT_EQ(colour_filter_testing::RunPixelPass(*invert, {10, 20, 30}, 25), (std::vector<uint8_t>{30, 20, 10}));
  EXPECT_EQ(colour_filter_testing::RunPixelPass(*invert, {7, 10, 20, 30}, 34), (std::vector<uint8_t>{7, 30, 20, 10}))
      << "byte 0 of format 34 is not a colour";
}

TEST(InvertFilter, RevertBrushRestoresTheSavedCopyUnderTheBrush) {
  FilterOwner<ImageInvert> invert(new ImageInvert(0, nullptr, nullptr));
  invert->style = kRevertBrush;
  const std::vector<RGBA> before = {{200, 100, 50, 60}, {200, 100, 50, 60}, {200, 100, 50, 60}};
  std::vector<RGBA> painted(3, RGBA{0, 0, 0, 255});
  ImageInBlocks copy(3, 1, 4, 128);
  // The block copy just points at this array, which must therefore outlive the pass.
  copy.wholePicture = reinterpret_cast<const uint8_t*>(before.data());
  // The brush alphas are the weights: full, none and a fifth.
  const std::vector<RGBA> brush = {{0, 0, 0, 255}, {0, 0, 0, 0}, {0, 0, 0, 51}};
  ASSERT_TRUE(invert->SetImagePixels(reinterpret_cast<uint8_t*>(painted.data()), &copy, 3, 1, 0, 0, 3, 1, true,
                                     brush.data(), 3, 1, nullptr, 0, 32));
  invert->Modify(nullptr);
  invert->Reset();
  EXPECT_TRUE(invert->UseOriginal());
  EXPECT_EQ(painted[0], before[0]);
  EXPECT_EQ(painted[1], (RGBA{0, 0, 0, 255})) << "no brush, no change";
  // Over black, 200 * 51 / 255 = 40, and 100 and 50 give 20 and 10, but the alpha 60 comes back in
  // full even at this low weight.
  EXPECT_EQ(painted[2], (RGBA{40, 20, 10, 60})) << "the colour by the brush's weight, the alpha whole";
}

TEST(InvertFilter, ColourArraysHaveNoBrush) {
  FilterOwner<ImageInvert> invert(new ImageInvert(0, nullptr, nullptr));
  const std::vector<RGBA> in = {{10, 20, 30, 40}};
  // With no weight picture in this form, the colour and revert brushes end in a plain colour
  // inversion, while hiding and showing act at full weight and give alpha 0 and 255.
  const std::pair<InvertStyle, RGBA> cases[] = {
      {kSwitchRedGreen, {20, 10, 30, 40}}, {kInvertAlpha, {10, 20, 30, 215}},  {kHideBrush, {10, 20, 30, 0}},
      {kShowBrush, {10, 20, 30, 255}},     {kColorBrush, {245, 235, 225, 40}}, {kRevertBrush, {245, 235, 225, 40}}};
  for (const auto& [style, expected] : cases) {
    invert->style = style;
    EXPECT_EQ(colour_filter_testing::RunObjectImage(*invert, in, 1, 1)[0], expected) << "style " << style;
  }
}

TEST(InvertFilterScriptClass, ScriptsNameTheStyles) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  // The script names the style without the k of the C++ constant.
  ASSERT_EQ(host.Compile("object inv: ImageInvert { style = InvertBrightness; pressure = 30; }"), 0);
  auto* invert = dynamic_cast<ImageInvert*>(NamedObjectOf(host.Root()->MyChild("inv")));
  ASSERT_NE(invert, nullptr);
  EXPECT_EQ(invert->style, kInvertBrightness);
  EXPECT_EQ(invert->pressure, 30);
  auto* cls = dynamic_cast<ImageModifierClassType*>(invert->MyClass());
  ASSERT_NE(cls, nullptr);
  EXPECT_STREQ(cls->ClassifiedGroup(), "Adjust");
  EXPECT_STREQ(cls->DisplayName(), "Invert");
  host.Root()->FreeChildren();
}

}  // namespace
