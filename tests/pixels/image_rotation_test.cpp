// Turning 32-bit pictures.
#include "engine/pixels/image_rotation.h"

#include <gtest/gtest.h>

#include <cmath>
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
std::vector<uint8_t> At(const std::vector<uint8_t>& p, int w, int h, int x, int y) {
  const uint8_t* q = &p[size_t(((h - 1 - y) * w + x) * 4)];
  return {q, q + 4};
}

const std::vector<uint8_t> kMargin = {255, 255, 255, 0};

// The picture `inner` (iw x ih) in the top-left corner of `out` (ow x oh),
// the rest margin.
void ExpectInCorner(const std::vector<uint8_t>& out, int ow, int oh, const std::vector<uint8_t>& inner, int iw,
                    int ih) {
  for (int y = 0; y < oh; ++y)
    for (int x = 0; x < ow; ++x) {
      const std::vector<uint8_t> expected = x < iw && y < ih ? At(inner, iw, ih, x, y) : kMargin;
      ASSERT_EQ(At(out, ow, oh, x, y), expected) << x << "," << y;
    }
}

TEST(RotateImage, QuarterTurnSwapsTheSidesTurnsClockwiseAndAddsTheMargin) {
  int qw = 0, qh = 0;
  const std::vector<uint8_t> quarter = RotateImageQuarterTurn(4, 2, Marked(4, 2), qw, qh);
  ASSERT_EQ(qw, 2);
  ASSERT_EQ(qh, 4);
  // Clockwise on screen: the source's bottom-left corner comes to the top
  // left, its top-left corner to the top right.
  EXPECT_EQ(At(quarter, 2, 4, 0, 0), (std::vector<uint8_t>{0, 1, 1, 255}));
  EXPECT_EQ(At(quarter, 2, 4, 1, 0), (std::vector<uint8_t>{0, 0, 1, 255}));
  EXPECT_EQ(At(quarter, 2, 4, 1, 3), (std::vector<uint8_t>{3, 0, 1, 255}));
  int w = 0, h = 0;
  const std::vector<uint8_t> out = RotateImage(std::numbers::pi / 2, 4, 2, Marked(4, 2), w, h);
  ASSERT_EQ(w, 4);
  ASSERT_EQ(h, 6);
  ExpectInCorner(out, w, h, quarter, 2, 4);
}

TEST(RotateImage, ZeroAndThreeQuarterTurnsAreExactWithTheMargin) {
  int w = 0, h = 0;
  const std::vector<uint8_t> same = RotateImage(0, 3, 2, Marked(3, 2), w, h);
  ASSERT_EQ(w, 5);
  ASSERT_EQ(h, 4);
  ExpectInCorner(same, w, h, Marked(3, 2), 3, 2);
  int hw = 0, hh = 0, tw = 0, th = 0;
  const std::vector<uint8_t> half = RotateImageHalfTurn(3, 2, Marked(3, 2), hw, hh);
  EXPECT_EQ(At(half, 3, 2, 0, 0), (std::vector<uint8_t>{2, 1, 1, 255}));
  const std::vector<uint8_t> three = RotateImageQuarterTurn(hw, hh, half, tw, th);
  for (const double angle : {3 * std::numbers::pi / 2, -std::numbers::pi / 2}) {
    const std::vector<uint8_t> out = RotateImage(angle, 3, 2, Marked(3, 2), w, h);
    ASSERT_EQ(w, tw + 2) << angle;
    ASSERT_EQ(h, th + 2);
    ExpectInCorner(out, w, h, three, tw, th);
  }
}

TEST(RotateImage, AnEighthTurnGrowsTheBoxAndLeavesNoGapsInside) {
  int w = 0;
  int h = 0;
  const std::vector<uint8_t> out = RotateImage(std::numbers::pi / 4, 10, 10, Marked(10, 10), w, h);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 16);
  EXPECT_EQ(At(out, w, h, 0, 0), kMargin);
  for (int x = 5; x <= 10; ++x) EXPECT_EQ(At(out, w, h, x, 7)[3], 255) << x;
}

TEST(RotateImage, ShortInputAbsurdSizesAndAnglesGiveNothing) {
  int w = 5;
  int h = 5;
  EXPECT_TRUE(RotateImage(0.3, 3, 3, Marked(2, 2), w, h).empty());
  EXPECT_EQ(w, 0);
  std::vector<uint8_t> line(size_t(20000) * 4);
  EXPECT_TRUE(RotateImage(std::numbers::pi / 2, 20000, 1, line, w, h).empty());
  EXPECT_EQ(h, 0);
  EXPECT_TRUE(RotateImage(std::nan(""), 2, 2, Marked(2, 2), w, h).empty());
  EXPECT_TRUE(RotateImageSmallAngle(2.0, 2, 2, Marked(2, 2), w, h).empty()) << "beyond a quarter";
  // Angles beyond a turn are brought back first.
  const std::vector<uint8_t> once = RotateImage(0.4, 6, 4, Marked(6, 4), w, h);
  int w2 = 0, h2 = 0;
  EXPECT_EQ(RotateImage(0.4 + 4 * std::numbers::pi, 6, 4, Marked(6, 4), w2, h2), once);
  EXPECT_EQ(w2, w);
}

}  // namespace
