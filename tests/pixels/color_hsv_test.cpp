// Conversions between RGB and hue, saturation, value.
#include "engine/pixels/color_hsv.h"

#include <gtest/gtest.h>

namespace {

// Checks HSV to RGB through both overloads, one filling an RGB by pointer and one an RGBA by
// reference, and then the way back into whole degrees and percentages. The overloads may differ by
// one step and treat hues above 360 differently, so they are not interchangeable.
TEST(ColorHsvTest, HSVToRGBBothForms) {
  struct Case {
    double h, s, v;
    RGB rgb;
  };
  // Negative hues wrap by full turns: -120 becomes 240, which is blue, and -720 becomes 0, which
  // is red.
  const Case cases[] = {
      {0, 1, 1, {255, 0, 0}},       {120, 1, 1, {0, 255, 0}},  {240, 1, 1, {0, 0, 255}},  {360, 1, 1, {255, 0, 0}},
      {0, 0, 0.5, {128, 128, 128}}, {-120, 1, 1, {0, 0, 255}}, {-720, 1, 1, {255, 0, 0}},
  };
  for (const Case& c : cases) {
    RGB rgb{};
    ConvertHSVToRGB(c.h, c.s, c.v, &rgb);
    EXPECT_EQ(rgb, c.rgb) << c.h << " " << c.s << " " << c.v;
    RGBA rgba{};
    ConvertHSVToRGB(c.h, c.s, c.v, rgba);
    EXPECT_EQ(rgba.alpha, 255);
    EXPECT_NEAR(rgba.red, c.rgb.red, 1) << c.h;
    EXPECT_NEAR(rgba.green, c.rgb.green, 1) << c.h;
    EXPECT_NEAR(rgba.blue, c.rgb.blue, 1) << c.h;
  }
}

TEST(ColorHsvTest, HueAbove360KeepsOrDropsItsFraction) {
  RGB rgb{}, expectedRgb{};
  ConvertHSVToRGB(400.7, 1, 1, &rgb);
  ConvertHSVToRGB(40.7, 1, 1, &expectedRgb);
  EXPECT_EQ(rgb, expectedRgb);
  RGBA rgba{}, expectedRgba{};
  // This overload drops the fraction once the hue passes 360, so 400.7 acts as 40, not 40.7.
  ConvertHSVToRGB(400.7, 1, 1, rgba);
  ConvertHSVToRGB(40, 1, 1, expectedRgba);
  EXPECT_EQ(rgba, expectedRgba);
}

TEST(ColorHsvTest, RGBToHSV) {
  int hsv[3];
  ConvertRGBToHSV(hsv, RGBA{255, 0, 0, 255});
  EXPECT_EQ(hsv[0], 0);
  EXPECT_EQ(hsv[1], 100);
  EXPECT_EQ(hsv[2], 100);
  ConvertRGBToHSV(hsv, RGBA{128, 128, 128, 255});
  EXPECT_EQ(hsv[0], 0);
  EXPECT_EQ(hsv[1], 0);
  EXPECT_EQ(hsv[2], 50);
  ConvertRGBToHSV(hsv, RGBA{0, 0, 255, 255});
  EXPECT_EQ(hsv[0], 240);
  ConvertRGBToHSV(hsv, RGBA{255, 0, 255, 255});
  EXPECT_EQ(hsv[0], 300);  // negative hue brought up by 360
}

}  // namespace
