// The pixel filters of RGBA pictures and 8-bit channels.
#include "engine/pixels/image_filters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/pixels/image_in_blocks.h"

namespace {

TEST(PixelNeighbours, MissingOutsideThePicture) {
  std::vector<RGBA> p(3 * 2);
  const PixelNeighbours corner = GetPixelNeighbours(&p[0], 0, 0, 3, 2);
  EXPECT_EQ(corner.above, nullptr);
  EXPECT_EQ(corner.left, nullptr);
  EXPECT_EQ(corner.right, &p[1]);
  EXPECT_EQ(corner.below, &p[3]);
  const PixelNeighbours last = GetPixelNeighbours(&p[5], 1, 2, 3, 2);
  EXPECT_EQ(last.above, &p[2]);
  EXPECT_EQ(last.left, &p[4]);
  EXPECT_EQ(last.right, nullptr);
  EXPECT_EQ(last.below, nullptr);
}

TEST(PixelNeighbours, EightAroundTheCentreTheCallerSet) {
  std::vector<RGBA> p(3 * 3);
  PixelNeighbours8 middle;
  middle.centre = &p[4];
  GetPixelNeighbours8(middle, 1, 1, 3, 3);
  const RGBA* expected[] = {&p[1], &p[0], &p[2], &p[3], &p[5], &p[7], &p[6], &p[8]};
  const RGBA* found[] = {middle.above, middle.aboveLeft, middle.aboveRight, middle.left,
                         middle.right, middle.below,     middle.belowLeft,  middle.belowRight};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(found[i], expected[i]) << i;
  PixelNeighbours8 corner;
  corner.centre = &p[2];
  GetPixelNeighbours8(corner, 0, 2, 3, 3);
  EXPECT_EQ(corner.aboveLeft, nullptr);
  EXPECT_EQ(corner.right, nullptr);
  EXPECT_EQ(corner.belowRight, nullptr);
  EXPECT_EQ(corner.belowLeft, &p[4]);
}

TEST(PadImageEdges, MarginRepeatsTheEdgeColourWithAlphaZero) {
  const std::vector<RGBA> p = {{10, 0, 0, 200}, {20, 0, 0, 201}, {30, 0, 0, 202}, {40, 0, 0, 203}};
  PixelBlock padded = PadImageEdges(p.data(), 2, 2, 1);
  ASSERT_TRUE(padded);
  const auto* out = reinterpret_cast<const RGBA*>(padded.get());
  EXPECT_EQ(out[0], (RGBA{10, 0, 0, 0}));
  EXPECT_EQ(out[5], (RGBA{10, 0, 0, 200}));
  EXPECT_EQ(out[10], (RGBA{40, 0, 0, 203}));
  EXPECT_EQ(out[11], (RGBA{40, 0, 0, 0}));
  EXPECT_EQ(out[15], (RGBA{40, 0, 0, 0}));
  EXPECT_FALSE(PadImageEdges(p.data(), 2, 2, -1));
  EXPECT_FALSE(PadImageEdges(p.data(), 2, 2, 1 << 30));
  EXPECT_FALSE(PadImageEdges(p.data(), 0, 2, 1));
}

TEST(RadiateEdgeColor, TwoPassesReachTwoStepsFromTheCentre) {
  std::vector<RGBA> p(7 * 7, RGBA{0, 0, 0, 0});
  p[3 * 7 + 3] = RGBA{250, 0, 0, 255};
  RadiateEdgeColor(p.data(), 7, 7, 2);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) {
      const int steps = std::abs(x - 3) + std::abs(y - 3);
      const RGBA pixel = p[size_t(y * 7 + x)];
      EXPECT_EQ(pixel.alpha, steps == 0 ? 255 : 0);
      EXPECT_EQ(pixel.red, steps <= 1 ? 250 : 0) << x << "," << y;
    }
}

TEST(RadiateEdgeColor, ClearPixelsTakeTheFirstSolidNeighboursColourAndKeepTheirAlpha) {
  // A row: solid green, clear, clear, clear, solid blue.
  std::vector<RGBA> p = {{0, 255, 0, 255}, {9, 9, 9, 10}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 255, 200}};
  RadiateEdgeColor(p.data(), 5, 1, 1);
  EXPECT_EQ(p[1], (RGBA{0, 255, 0, 10}));
  EXPECT_EQ(p[2], (RGBA{0, 0, 0, 0})) << "one pass reaches one pixel";
  EXPECT_EQ(p[3], (RGBA{0, 0, 255, 0}));
  // A second pass works from the first's result only where a neighbour
  // is solid: the clear middle pixel has no solid neighbour.
  RadiateEdgeColor(p.data(), 5, 1, 2);
  EXPECT_EQ(p[2], (RGBA{0, 0, 0, 0}));
  // The left neighbour comes before the right one; alpha 32 is not solid.
  std::vector<RGBA> q = {{255, 0, 0, 33}, {0, 0, 0, 15}, {0, 0, 255, 255}, {0, 0, 0, 0}, {1, 1, 1, 32}};
  RadiateEdgeColor(q.data(), 5, 1, 1);
  EXPECT_EQ(q[1], (RGBA{255, 0, 0, 15}));
  EXPECT_EQ(q[3], (RGBA{0, 0, 255, 0}));
}

TEST(AntialiasMaskEdges, GradesStepsLeavesFlatAreasAndSmallPictures) {
  // One byte a pixel plus two bytes of padding a row; a vertical step.
  const int w = 6, h = 4, extra = 2;
  std::vector<uint8_t> p(size_t(w + extra) * h, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 3; x < w; ++x) p[size_t(y) * (w + extra) + x] = 255;
    p[size_t(y) * (w + extra) + w] = 77;  // padding stays
  }
  EXPECT_GT(AntialiasMaskEdges(p.data(), w, h, nullptr, 1, extra), 0);
  EXPECT_EQ(p[size_t(1) * (w + extra) + 0], 0);
  EXPECT_EQ(p[size_t(1) * (w + extra) + 5], 255);
  const uint8_t left = p[size_t(1) * (w + extra) + 2];
  const uint8_t right = p[size_t(1) * (w + extra) + 3];
  EXPECT_GT(left, 0);
  EXPECT_LT(left, right);
  EXPECT_LT(right, 255);
  EXPECT_EQ(p[size_t(1) * (w + extra) + w], 77);

  uint8_t single[4] = {0, 0, 0, 255};
  EXPECT_EQ(AntialiasMaskEdges(single, 1, 1, nullptr, 4, 0), 0);
  EXPECT_EQ(single[3], 255);
}

TEST(GaussBlur, SpreadsAPointSymmetricallyInsideTheAreaOnly) {
  for (int radius : {2, 8}) {
    const int w = 41;
    std::vector<uint8_t> p(size_t(w) * w, 0);
    p[size_t(20) * w + 20] = 255;
    GaussBlur(p.data(), w, w, radius, 1, true, nullptr);
    EXPECT_LT(p[size_t(20) * w + 20], 255) << radius;
    EXPECT_GT(p[size_t(20) * w + 21], 0) << radius;
    EXPECT_EQ(p[size_t(20) * w + 21], p[size_t(20) * w + 19]) << radius;
    EXPECT_EQ(p[size_t(21) * w + 20], p[size_t(19) * w + 20]) << radius;
  }
  // Without the last byte, the alpha of RGBA pixels stays.
  std::vector<uint8_t> rgba(4 * 9, 0);
  rgba[4 * 4] = 255;
  rgba[4 * 4 + 3] = 255;
  GaussBlur(rgba.data(), 3, 3, 1, 4, false, nullptr);
  EXPECT_GT(rgba[0], 0);
  EXPECT_EQ(rgba[3], 0);
  EXPECT_EQ(rgba[4 * 4 + 3], 255);
  // Outside the area nothing moves.
  std::vector<uint8_t> q(100, 0);
  q[55] = 255;
  const RECT area{4, 4, 7, 7};
  GaussBlur(q.data(), 10, 10, 2, 1, true, &area);
  EXPECT_EQ(q[53], 0);
  EXPECT_GT(q[56], 0);
  GaussBlur(q.data(), 10, 10, 0, 1, true, nullptr);
}

TEST(GaussBlur, PaddedRowsAndASavedCopy) {
  // Three-byte pixels, 5 a row: rows of 15 bytes padded to 16.
  const int w = 5, h = 6;
  std::vector<uint8_t> plain(size_t(w) * h * 3);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = uint8_t((i * 37) % 251);
  std::vector<uint8_t> padded(size_t(16) * h, 0xEE);
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < w * 3; ++i) padded[size_t(y) * 16 + size_t(i)] = plain[size_t(y) * w * 3 + size_t(i)];
  const std::vector<uint8_t> original = padded;
  GaussBlur(plain.data(), w, h, 2, 3, true, nullptr);
  GaussBlur(padded.data(), w, h, 2, 3, true, nullptr, nullptr, 4);
  for (int y = 0; y < h; ++y) {
    for (int i = 0; i < w * 3; ++i)
      ASSERT_EQ(padded[size_t(y) * 16 + size_t(i)], plain[size_t(y) * w * 3 + size_t(i)]) << y << "," << i;
    EXPECT_EQ(padded[size_t(y) * 16 + 15], 0xEE) << "the padding stays";
  }
  // With a saved copy the first pass reads the picture as it was.
  ImageInBlocks saved(w, h, 3, 128);
  saved.CopyToBlocks(original.data(), 16, true);
  std::vector<uint8_t> cleared(original.size(), 0);
  GaussBlur(cleared.data(), w, h, 2, 3, true, nullptr, &saved, 4);
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < w * 3; ++i) ASSERT_EQ(cleared[size_t(y) * 16 + size_t(i)], padded[size_t(y) * 16 + size_t(i)]);
}

}  // namespace
