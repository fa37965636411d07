// Fitting pictures to texture sizes.
#include "engine/platform/draw/image_size_adjustment.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ImageSizeAdjustment, PowerOfTwoSidesAreKept) {
  std::vector<uint8_t> pixels(8 * 4 * 4, 7);
  int w = 0;
  int h = 0;
  EXPECT_FALSE(ImageSizeAdjustment(8, 4, pixels, w, h, 32));
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 4);
  EXPECT_EQ(pixels.size(), 128u);
}

TEST(ImageSizeAdjustment, OtherSidesAreStretchedToTheNextPowerOfTwo) {
  // 3 x 1 of 24 bits (a row of 9 bytes padded to 12): red, green, blue.
  std::vector<uint8_t> pixels = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0};
  int w = 0;
  int h = 0;
  ASSERT_TRUE(ImageSizeAdjustment(3, 1, pixels, w, h, 24));
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(pixels, (std::vector<uint8_t>{0, 0, 255, 0, 255, 0, 0, 255, 0, 255, 0, 0}));
}

TEST(ImageSizeAdjustment, TheMaximumTextureSizeLimitsTheSides) {
  const int saved = MaxTextureSize();
  MaxTextureSize() = 100;  // the largest power of two within it is 64
  std::vector<uint8_t> pixels(size_t(300) * 2 * 4, 1);
  int w = 0;
  int h = 0;
  EXPECT_TRUE(ImageSizeAdjustment(300, 2, pixels, w, h, 32));
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(pixels.size(), size_t(64) * 2 * 4);
  MaxTextureSize() = saved;
  EXPECT_FALSE(ImageSizeAdjustment(3, 3, pixels, w, h, 16)) << "depth";
  std::vector<uint8_t> tiny(4);
  EXPECT_FALSE(ImageSizeAdjustment(3, 3, tiny, w, h, 32)) << "short input";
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
      {2048, 0, 2048, 512}, {2048, 128, 128, 128}, {100, 16384, 100, 64}, {256, 256, 256, 256}, {512, -5, 512, 512},
  };
  for (const Case& c : cases) {
    MaxTextureSize() = c.setting;
    SetDriverMaxTextureSize(c.driver);
    EXPECT_EQ(TextureSizeLimit(), c.limit) << c.setting << " " << c.driver;
    std::vector<uint8_t> pixels(size_t(300) * 2 * 4, 1);
    int w = 0;
    int h = 0;
    EXPECT_TRUE(ImageSizeAdjustment(300, 2, pixels, w, h, 32));
    EXPECT_EQ(w, c.fittedWidth) << c.setting << " " << c.driver;
  }
  MaxTextureSize() = savedSetting;
  SetDriverMaxTextureSize(savedDriver);
}

}  // namespace
