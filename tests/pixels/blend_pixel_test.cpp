// The blend modes of one pixel: the documented results of each mode at the
// edges of its range, the amount, and the row form.
#include "engine/pixels/blend_pixel.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/random.h"

namespace {

// Channel 0 of base b blended with layer c at the amount.
int Blend(int b, int c, unsigned short mode, float amount = 1.0f) {
  // The fourth bytes differ, so a blend that copied the layer's fourth byte would be noticed.
  uint8_t base[4] = {uint8_t(b), uint8_t(b), uint8_t(b), 77};
  const uint8_t layer[4] = {uint8_t(c), uint8_t(c), uint8_t(c), 11};
  // The base is both destination and first input, so this also covers blending in place.
  BlendPixel(base, base, layer, amount, mode);
  EXPECT_EQ(base[3], 77) << "byte 3 is never written";
  return base[0];
}

TEST(BlendPixelModes, DocumentedResultsAtFullAmount) {
  struct Case {
    unsigned short mode;
    int base, layer, result;
  };
  // Mode 99 is unknown and acts as normal. Dodge of 50 by 155 is 50 * 255 / (255 - 155) = 127.5,
  // cut to 127. Burn of 100 by 200 is 255 - 155 * 255 / 200, where the quotient is cut to 197,
  // giving 58. Layer 255 in dodge and layer 0 in burn would divide by zero: base 0 stays 0 in
  // dodge, base 255 stays 255 in burn.
  const Case cases[] = {
      {kBlendNormal, 10, 200, 200},     {99, 10, 200, 200},              {kBlendAdd, 200, 100, 255},
      {kBlendSubtract, 50, 100, 0},     {kBlendDifference, 50, 120, 70}, {kBlendMultiply, 128, 128, 64},
      {kBlendScreen, 128, 128, 191},    {kBlendOverlay, 100, 127, 100},  {kBlendOverlay, 200, 255, 255},
      {kBlendOverlay, 100, 200, 156},   {kBlendExclusion, 255, 0, 255},  {kBlendDarken, 90, 40, 40},
      {kBlendLighten, 90, 40, 90},      {kBlendColorDodge, 1, 255, 255}, {kBlendColorDodge, 0, 255, 0},
      {kBlendColorDodge, 100, 155, 255}, {kBlendColorDodge, 50, 155, 127}, {kBlendColorBurn, 255, 0, 255},
      {kBlendColorBurn, 254, 0, 0},     {kBlendColorBurn, 100, 200, 58}, {kBlendSoftLight, 128, 0, 64},
      {kBlendSoftLight, 128, 255, 181}, {kBlendSoftLight, 0, 255, 0},    {kBlendHardLight, 100, 128, 100},
      {kBlendHardLight, 100, 64, 50},   {kBlendHardLight, 0, 255, 254},
  };
  for (const Case& test : cases)
    EXPECT_EQ(Blend(test.base, test.layer, test.mode), test.result)
        << "mode " << test.mode << " base " << test.base << " layer " << test.layer;
}

TEST(BlendPixelModes, AmountZeroKeepsTheBaseAndAmountScalesTheTarget) {
  for (unsigned short mode = 0; mode <= kBlendLuminosity; ++mode) EXPECT_EQ(Blend(123, 45, mode, 0.0f), 123) << mode;
  EXPECT_EQ(Blend(100, 200, kBlendNormal, 0.5f), 150);
  // The amount scales the sum before it is clamped: 200 + 0.5 * 100 = 250, where clamping to 255
  // first would give about 227. Subtract likewise gives 50 - 0.25 * 100 = 25.
  EXPECT_EQ(Blend(200, 100, kBlendAdd, 0.5f), 250);
  EXPECT_EQ(Blend(50, 100, kBlendSubtract, 0.25f), 25);
}

TEST(BlendPixelModes, HueSaturationColorAndLuminosityMixTheParts) {
  const uint8_t red[3] = {255, 0, 0}, darkGreen[3] = {0, 128, 0}, grey[3] = {128, 128, 128};
  uint8_t out[3] = {};
  // The expected values fit a brightness taken from the largest channel: red at saturation 0
  // becomes white, not mid grey, and dark green's 128 dims red to 127.
  BlendPixel(out, red, darkGreen, 1.0f, kBlendHue);
  EXPECT_EQ((std::array<int, 3>{out[0], out[1], out[2]}), (std::array<int, 3>{0, 255, 0}));
  BlendPixel(out, red, darkGreen, 1.0f, kBlendLuminosity);
  EXPECT_EQ((std::array<int, 3>{out[0], out[1], out[2]}), (std::array<int, 3>{127, 0, 0}));
  BlendPixel(out, red, grey, 1.0f, kBlendSaturation);
  EXPECT_EQ((std::array<int, 3>{out[0], out[1], out[2]}), (std::array<int, 3>{255, 255, 255}));
  BlendPixel(out, grey, red, 1.0f, kBlendColor);
  EXPECT_EQ((std::array<int, 3>{out[0], out[1], out[2]}), (std::array<int, 3>{127, 0, 0}));
}

TEST(BlendPixelModes, DissolveTakesTheLayerOnAboutHalfTheDraws) {
  // Dissolve draws from the engine's random generator, so the seed makes the count repeatable.
  EngineSRand(7);
  int taken = 0;
  for (int i = 0; i < 1000; ++i) taken += Blend(0, 200, kBlendDissolve) == 200;
  EXPECT_GT(taken, 400);
  EXPECT_LT(taken, 600);
  // The same seed gives the same pixels.
  EngineSRand(7);
  int again = 0;
  for (int i = 0; i < 1000; ++i) again += Blend(0, 200, kBlendDissolve) == 200;
  EXPECT_EQ(again, taken);
}

TEST(BlendPixelModes, RowFormMatchesPixelByPixel) {
  for (const int step : {3, 4}) {
    std::vector<uint8_t> base(size_t(step) * 7), layer(base.size());
    for (size_t i = 0; i < base.size(); ++i) {
      base[i] = uint8_t(i * 37);
      layer[i] = uint8_t(255 - i * 11);
    }
    // The modes stop before kBlendDissolve, whose random draws would differ between the row and
    // the single pixels.
    for (const float amount : {0.75f, 1.0f})
      for (unsigned short mode = 0; mode < kBlendDissolve; ++mode) {
        // Both outputs start as 9, so a fourth byte that neither form writes compares equal, and
        // one that only one form writes shows up.
        std::vector<uint8_t> row(base.size(), 9), single(base.size(), 9);
        BlendPixelRow(row.data(), base.data(), layer.data(), 7, step, amount, mode);
        for (size_t p = 0; p < 7; ++p)
          BlendPixel(&single[p * size_t(step)], &base[p * size_t(step)], &layer[p * size_t(step)], amount, mode);
        EXPECT_EQ(row, single) << "mode " << mode << " amount " << amount << " step " << step;
      }
  }
}

// An entry is how far an extreme layer moves the base. Base 128 goes to 128 - 64 = 64 under layer
// 0 and to 128 + 53 = 181 under layer 255, matching the soft light cases above.
TEST(BlendPixelModes, SoftLightTables) {
  EXPECT_EQ(kSoftLightDarken[0], 0);
  EXPECT_EQ(kSoftLightDarken[128], 64);
  EXPECT_EQ(kSoftLightDarken[255], 0);
  EXPECT_EQ(kSoftLightLighten[45], 64);
  EXPECT_EQ(kSoftLightLighten[71], 64);
  EXPECT_EQ(kSoftLightLighten[128], 53);
  EXPECT_EQ(kSoftLightLighten[255], 0);
}

}  // namespace
