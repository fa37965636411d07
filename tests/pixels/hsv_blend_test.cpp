// The hue, saturation and value blend of RGBA buffers.
#include "engine/pixels/hsv_blend.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(HsvBlendTest, TurnsTheHueAndScalesSaturationValueAndAlpha) {
  const std::vector<RGBA> red(2, RGBA{255, 0, 0, 200});
  PixelBlock out;
  ASSERT_TRUE(BlendHSV(2, 1, 0.5f, 1.0f / 3, 1.0f, 1.0f, out, red));
  const RGBA* p = reinterpret_cast<const RGBA*>(out.get());
  EXPECT_EQ(p[1], (RGBA{0, 255, 0, 100})) << "a third of a turn makes red green";
  ASSERT_TRUE(BlendHSV(2, 1, 1.0f, 0, 0, 0.5f, out, red));
  EXPECT_EQ(p[0].red, p[0].green) << "no saturation: grey";
  EXPECT_EQ(p[0].red, 127);
  EXPECT_EQ(p[0].alpha, 200);
  EXPECT_FALSE(BlendHSV(3, 1, 1, 0, 1, 1, out, red)) << "too few pixels";
}

}  // namespace
