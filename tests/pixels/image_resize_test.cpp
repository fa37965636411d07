#include "engine/pixels/image_resize.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageResizeTest, ReducingAveragesTheCoveredArea) {
  // 4 x 2 pixels: a black and a white column pair over a grey row.
  const std::vector<uint8_t> image = {
      0,   0,   0,   255, 0,   0,   0,   255, 255, 255, 255, 255, 255, 255, 255, 255,
      100, 100, 100, 255, 100, 100, 100, 255, 100, 100, 100, 255, 100, 100, 100, 255,
  };
  EXPECT_EQ(ImageResize32(image, 4, 2, 2, 1), (std::vector<uint8_t>{50, 50, 50, 255, 178, 178, 178, 255}));
  // Three source pixels into two: the middle one is shared half and half.
  const std::vector<uint8_t> row = {0, 0, 0, 0, 90, 90, 90, 90, 180, 180, 180, 180};
  EXPECT_EQ(ImageResize32(row, 3, 1, 2, 1), (std::vector<uint8_t>{30, 30, 30, 30, 150, 150, 150, 150}));
  EXPECT_EQ(ImageResize32(row, 3, 1, 3, 1), row);
}

TEST(ImageResizeTest, EnlargingRepeatsAndBrokenInputGivesNothing) {
  const std::vector<uint8_t> one = {1, 2, 3, 4};
  EXPECT_EQ(ImageResize32(one, 1, 1, 2, 2), (std::vector<uint8_t>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));
  EXPECT_TRUE(ImageResize32(one, 2, 1, 1, 1).empty()) << "too few pixels";
  EXPECT_TRUE(ImageResize32(one, 1, 1, 0, 1).empty());
  EXPECT_TRUE(ImageResize32(one, -1, 1, 1, 1).empty());
}

}  // namespace
