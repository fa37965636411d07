// Hue, lightness and saturation on a 0 ... 255 scale.
#include "engine/pixels/color_hls.h"

#include <gtest/gtest.h>

namespace {

// Converts colours to hue, lightness and saturation and back, with each conversion overwriting its
// three arguments in place. Lightness is the mean of the largest and smallest channel, cut to a
// whole number, so pure red gives 255 / 2 = 127.
TEST(ColorHls, PrimariesAndGrays) {
  struct Case {
    int r, g, b, hue, lightness, saturation;
  };
  const Case cases[] = {
      {255, 0, 0, 0, 127, 255}, {0, 255, 0, 85, 127, 255}, {0, 0, 255, 170, 127, 255},
      {128, 128, 128, 0, 128, 0}, {255, 255, 255, 0, 255, 0}, {255, 0, 255, 212, 127, 255},
  };
  for (const Case& c : cases) {
    int a = c.r, b = c.g, d = c.b;
    ConvertRGBToHLS(a, b, d);
    EXPECT_EQ(a, c.hue) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(b, c.lightness);
    EXPECT_EQ(d, c.saturation);
    EXPECT_EQ(RGBLightness(c.r, c.g, c.b), c.lightness);
  }
}

TEST(ColorHls, BackToRgb) {
  // Without saturation the hue of 33 has no effect, and all three channels take the lightness.
  int h = 33, l = 90, s = 0;
  ConvertHLSToRGB(h, l, s);
  EXPECT_EQ(h, 90);
  EXPECT_EQ(l, 90);
  EXPECT_EQ(s, 90);
  // Round trips stay within a few steps of the truncations.
  for (int r : {255, 10, 200}) {
    for (int g : {0, 128, 250}) {
      int a = r, b = g, c = 60;
      ConvertRGBToHLS(a, b, c);
      ConvertHLSToRGB(a, b, c);
      EXPECT_NEAR(a, r, 6) << r << "," << g;
      EXPECT_NEAR(b, g, 6) << r << "," << g;
      EXPECT_NEAR(c, 60, 6) << r << "," << g;
    }
  }
}

}  // namespace
