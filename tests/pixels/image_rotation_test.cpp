// Turning 32-bit pictures.
#include "engine/pixels/image_rotation.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace {

// A w x h picture (bottom row first) whose pixel at screen (x, y) holds
// x, y, 1, 255.
std::vector<uint8_t> Marked(int w, int h) {
  std::vector<uint8_t> p(size_t(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* q = &p[size_t(((h - 1 - y) * w + x) * 4)];
      q[0] = uint8_t(x);
      q[1] = uint8_t(y);
      q[2] = 1;
      q[3] = 255;
    }
  return p;
}

// The pixel at screen (x, y) of a w x h picture.
const uint8_t* At(const std::vector<uint8_t>& p, int w, int h, int x, int y) {
  return &p[size_t(((h - 1 - y) * w + x) * 4)];
}

TEST(RotateImage, QuarterTurnSwapsTheSidesAndTurnsClockwise) {
  int w = 0;
  int h = 0;
  const std::vector<uint8_t> out = RotateImage(std::numbers::pi / 2, 4, 2, Marked(4, 2), w, h);
  ASSERT_EQ(w, 2);
  ASSERT_EQ(h, 4);
  // Clockwise on screen: the source's bottom-left corner comes to the top
  // left, its top-left corner to the top right.
  EXPECT_EQ(At(out, w, h, 0, 0)[0], 0);
  EXPECT_EQ(At(out, w, h, 0, 0)[1], 1);
  EXPECT_EQ(At(out, w, h, 1, 0)[0], 0);
  EXPECT_EQ(At(out, w, h, 1, 0)[1], 0);
  EXPECT_EQ(At(out, w, h, 1, 3)[0], 3);
  EXPECT_EQ(At(out, w, h, 1, 3)[1], 0);
}

TEST(RotateImage, AnEighthTurnGrowsTheBoxAndLeavesTheCornersClear) {
  int w = 0;
  int h = 0;
  const std::vector<uint8_t> out = RotateImage(std::numbers::pi / 4, 10, 10, Marked(10, 10), w, h);
  EXPECT_EQ(w, 15);
  EXPECT_EQ(h, 15);
  EXPECT_EQ(At(out, w, h, 0, 0)[3], 0);
  EXPECT_EQ(At(out, w, h, 7, 7)[3], 255);
}

TEST(RotateImage, ShortInputAndAbsurdSizesGiveNothing) {
  int w = 5;
  int h = 5;
  EXPECT_TRUE(RotateImage(0.3, 3, 3, Marked(2, 2), w, h).empty());
  EXPECT_EQ(w, 0);
  std::vector<uint8_t> line(size_t(20000) * 4);
  EXPECT_TRUE(RotateImage(std::numbers::pi / 2, 20000, 1, line, w, h).empty());
  EXPECT_EQ(h, 0);
}

}  // namespace
