// Fitting pictures to texture sizes.
#include "engine/platform/draw/image_size_adjustment.h"

#include "engine/pixels/image_resize.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ImageSizeAdjustment, PowerOfTwoSidesAreKept) {
  std::vector<uint8_t> pixels(8 * 4 * 4, 7);
  int w = 0;
  int h = 0;
  EXPECT_FALSE(ImageSizeAdjustment(8, 4, pixels, w, h, 32, 0));
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 4);
  EXPECT_EQ(pixels.size(), 128u);
}

TEST(ImageSizeAdjustment, OtherSidesTakeTheNearerPowerOfTwoAndNearestPixels) {
  // 3 x 2 of 24 bits (rows of 9 bytes padded to 12): red, green, blue.
  const std::vector<uint8_t> row = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0};
  // Row by row: GCC 12 at -O2 takes a vector appended to its own copy for
  // a read and a write past the first 12 bytes (false -Warray-bounds and
  // -Wstringop-overread reports).
  std::vector<uint8_t> pixels;
  for (int copy = 0; copy < 2; ++copy) pixels.insert(pixels.end(), row.begin(), row.end());
  int w = 0;
  int h = 0;
  ASSERT_TRUE(ImageSizeAdjustment(3, 2, pixels, w, h, 24, 0));
  EXPECT_EQ(w, 4) << "3 is at least one and a half times 2";
  EXPECT_EQ(h, 2);
  const std::vector<uint8_t> fitted = {0, 0, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 12), fitted);
  // A picture of one row stays as it is.
  std::vector<uint8_t> line = row;
  EXPECT_FALSE(ImageSizeAdjustment(3, 1, line, w, h, 24, 0));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 1);
}

TEST(ImageSizeAdjustment, ModesChooseTheSidesAndMode1AveragesSpans) {
  struct Case {
    int w, h, mode, fittedW, fittedH;
  } cases[] = {{300, 200, 0, 256, 256}, {300, 200, 2, 512, 256}, {300, 200, 1, 256, 256}, {256, 64, 2, 256, 64},
               {1920, 1080, 0, 2048, 1024}, {5000, 3, 0, 2048, 4}};
  for (const Case& c : cases) {
    int tw = 0, th = 0;
    TextureSides(c.w, c.h, c.mode, 1024 * 2, tw, th);
    EXPECT_EQ(tw, c.fittedW) << c.w << "x" << c.h << " mode " << c.mode;
    EXPECT_EQ(th, c.fittedH);
  }
  int tw = 0, th = 0;
  TextureSides(300, 200, 2, 1024, tw, th);
  EXPECT_EQ(tw, 512);
  EXPECT_EQ(th, 256);
  // Mode 1: the first of two target pixels averages source pixels 0 to 2.
  std::vector<uint8_t> pixels;
  for (int y = 0; y < 2; ++y)
    for (const uint8_t v : {0, 30, 60, 90, 120, 150}) pixels.insert(pixels.end(), {v, v, v, 255});
  int w = 0, h = 0;
  const int saved = MaxTextureSize();
  MaxTextureSize() = 4;
  ASSERT_TRUE(ImageSizeAdjustment(6, 2, pixels, w, h, 32, 1));
  MaxTextureSize() = saved;
  EXPECT_EQ(w, 4);
  EXPECT_EQ(pixels[0], 15) << "source pixels 0 and 1";
}

TEST(ImageSizeAdjustment, TheMaximumTextureSizeLimitsTheSides) {
  const int saved = MaxTextureSize();
  MaxTextureSize() = 100;  // the largest power of two within it is 64
  std::vector<uint8_t> pixels(size_t(300) * 2 * 4, 1);
  int w = 0;
  int h = 0;
  EXPECT_TRUE(ImageSizeAdjustment(300, 2, pixels, w, h, 32, 0));
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(pixels.size(), size_t(64) * 2 * 4);
  MaxTextureSize() = saved;
  EXPECT_FALSE(ImageSizeAdjustment(3, 3, pixels, w, h, 16, 0)) << "depth";
  std::vector<uint8_t> tiny(4);
  EXPECT_FALSE(ImageSizeAdjustment(3, 3, tiny, w, h, 32, 0)) << "short input";
}

TEST(ImageSizeAdjustment, TheDriversLimitCapsTheApplicationsSizeOnceKnown) {
  const int savedSetting = MaxTextureSize();
  const int savedDriver = DriverMaxTextureSize();
  struct Case {
    int setting;
    int driver;  // 0: no rendering context has reported one
    int limit;
    int fittedWidth;  // of a 300 x 2 picture
  } cases[] = {
      {2048, 0, 2048, 256}, {2048, 128, 128, 128}, {100, 16384, 100, 64}, {256, 256, 256, 256}, {512, -5, 512, 256},
  };
  for (const Case& c : cases) {
    MaxTextureSize() = c.setting;
    SetDriverMaxTextureSize(c.driver);
    EXPECT_EQ(TextureSizeLimit(), c.limit) << c.setting << " " << c.driver;
    std::vector<uint8_t> pixels(size_t(300) * 2 * 4, 1);
    int w = 0;
    int h = 0;
    EXPECT_TRUE(ImageSizeAdjustment(300, 2, pixels, w, h, 32, 0));
    EXPECT_EQ(w, c.fittedWidth) << c.setting << " " << c.driver;
  }
  MaxTextureSize() = savedSetting;
  SetDriverMaxTextureSize(savedDriver);
}

}  // namespace
