// Quarter turns, shears, crops, flips and the combined transform of raw
// pixel buffers.
#include "engine/pixels/pixel_transform.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace {

// A w x h buffer of 8-bit pixels (rows padded to 4 when aligned) whose
// pixel at buffer row i, column j holds 10 i + j + 1.
std::vector<uint8_t> Numbered(int w, int h, bool aligned = false) {
  // Rounds the row length up to a multiple of 4 when aligned: w = 3 gives (3 + 3) / 4 * 4 = 4, w =
  // 5 gives 8.
  const size_t stride = aligned ? (size_t(w) + 3) / 4 * 4 : size_t(w);
  std::vector<uint8_t> p(stride * size_t(h), 0);
  // Values differ between pixels only while w is at most 10; beyond that the end of one row would
  // repeat the start of the next.
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j) p[stride * i + j] = uint8_t(10 * i + j + 1);
  return p;
}

// Reads back w bytes of each row and skips the padding. The aligned flag must match the one given
// to the call that made the block, or rows after the first are read from the wrong place. Bytes
// become ints so that a failed comparison prints numbers.
std::vector<std::vector<int>> Rows(const PixelBlock& block, int w, int h, bool aligned = false) {
  const size_t stride = aligned ? (size_t(w) + 3) / 4 * 4 : size_t(w);
  std::vector<std::vector<int>> rows;
  for (int i = 0; i < h; ++i) rows.emplace_back(block.get() + stride * i, block.get() + stride * i + w);
  return rows;
}

TEST(PixelTransformTest, QuarterAndHalfTurnsAreIndexCopies) {
  // The turns take w and h by reference and store the new size in them, so both are set back
  // before each new call.
  const std::vector<uint8_t> p = Numbered(3, 2);  // rows {1,2,3} {11,12,13}
  int w = 3, h = 2;
  PixelBlock out = ImageRotate90(w, h, 8, p, false);
  ASSERT_EQ(w, 2);
  // The last column becomes the first row: 3 and 13 end up side by side. The three-quarter turn
  // below starts instead from the first column, read from the bottom up.
  EXPECT_EQ(Rows(out, w, h), (std::vector<std::vector<int>>{{3, 13}, {2, 12}, {1, 11}}));
  w = 3, h = 2;
  out = ImageRotate270(w, h, 8, p, false);
  EXPECT_EQ(Rows(out, w, h), (std::vector<std::vector<int>>{{11, 1}, {12, 2}, {13, 3}}));
  w = 3, h = 2;
  out = ImageRotate180(w, h, 8, p, false);
  EXPECT_EQ(Rows(out, w, h), (std::vector<std::vector<int>>{{13, 12, 11}, {3, 2, 1}}));
  w = 3, h = 2;
  EXPECT_FALSE(ImageRotate90(w, h, 16, p, false)) << "other kinds stand";
  // 3 x 2 pixels of 24 bits need 18 bytes and p has 6.
  EXPECT_FALSE(ImageRotate90(w, h, 24, p, false)) << "short buffer";
  EXPECT_EQ(w, 3);
}

TEST(PixelTransformTest, ShearsMoveRowsAndColumnsAndTheCorners) {
  const std::vector<uint8_t> p = Numbered(2, 3);
  // The shift spreads evenly over the rows: 4 over three rows moves them by 4, 2 and 0, while -4
  // gives 0, 2 and 4. In both cases the width grows from 2 to 2 + 4 = 6.
  for (const auto& [shift, offsets] : std::vector<std::pair<int, std::vector<int>>>{{4, {4, 2, 0}}, {-4, {0, 2, 4}}}) {
    int w = 2, h = 3;
    PixelCorners corners{PixelPoint{0, 0}, {2, 0}, {2, 3}, {0, 3}};
    const PixelBlock out = XShearImage(w, h, 8, p, shift, &corners, false);
    ASSERT_EQ(w, 6);
    for (int i = 0; i < 3; ++i) {
      std::vector<int> row(6, 0);
      row[size_t(offsets[size_t(i)])] = 10 * i + 1;
      row[size_t(offsets[size_t(i)]) + 1] = 10 * i + 2;
      EXPECT_EQ(Rows(out, w, h)[size_t(i)], row) << shift << " row " << i;
    }
    EXPECT_EQ(corners[0].x, offsets[0]);
    // Corner 2 has y = 3, one past the last row index, so it moves with row 2: to 2 + 0 for shift
    // 4 and to 2 + 4 for -4.
    EXPECT_EQ(corners[2].x, 2 + offsets[2]) << "row 3 counts as the last row";
  }
  int w = 3, h = 1;
  const std::vector<uint8_t> line = Numbered(3, 1);
  // The corners are optional. Column j moves down by j, so a single row becomes a diagonal of
  // height 1 + 2 = 3.
  const PixelBlock down = YShearImage(w, h, 8, line, 2, nullptr, false);
  ASSERT_EQ(h, 3);
  EXPECT_EQ(Rows(down, w, h), (std::vector<std::vector<int>>{{1, 0, 0}, {0, 2, 0}, {0, 0, 3}}));
  w = 3, h = 1;
  EXPECT_FALSE(XShearImage(w, h, 8, line, 0, nullptr, false));
  EXPECT_FALSE(XShearImage(w, h, 8, line, 1 << 30, nullptr, false)) << "too wide";
  EXPECT_EQ(w, 3);
}

TEST(PixelTransformTest, CropsStayInsideThePicture) {
  const std::vector<uint8_t> p = Numbered(4, 3, true);
  int w = 4, h = 3;
  // The far point is exclusive: columns 1 and 2 of rows 1 and 2 remain, which hold 10 + 1 + 1 = 12
  // up to 23.
  PixelBlock out = CropToRect(w, h, 8, p, {1, 1}, {3, 3}, true);
  ASSERT_EQ(w, 2);
  EXPECT_EQ(Rows(out, w, h, true), (std::vector<std::vector<int>>{{12, 13}, {22, 23}}));
  w = 4, h = 3;
  out = CropToRect(w, h, 8, p, {2, 0}, {9, 9}, true);
  ASSERT_EQ(w, 2) << "the far edge is limited to the picture";
  EXPECT_EQ(Rows(out, w, h, true)[0], (std::vector<int>{3, 4}));
  w = 4, h = 3;
  EXPECT_FALSE(CropToRect(w, h, 8, p, {0, 0}, {4, 3}, true)) << "the whole picture stands";
  EXPECT_FALSE(CropToRect(w, h, 8, p, {5, 0}, {9, 3}, true)) << "nothing left";
  // The four points only give a bounding box, x from -3 to 3 and y from -1 to 9, which is then
  // limited to the picture: 3 x 3. w and h are not set again first, so the two refused crops must
  // have left them at 4 and 3.
  out = CropImage(w, h, 8, p, {PixelPoint{-3, 1}, {2, -1}, {3, 2}, {1, 9}}, true);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 3);
}

TEST(PixelTransformTest, FlipsSwapRowsAndPixelsInPlace) {
  std::vector<uint8_t> p = Numbered(3, 3, true);
  UpSideDownImage(p, 3, 3, 8, true);
  // Rows are 4 bytes apart, so p[8] is the start of the last row.
  EXPECT_EQ(p[0], 21);
  EXPECT_EQ(p[8], 1);
  std::vector<uint8_t> rgb = {1, 2, 3, 4, 5, 6, 0, 0};
  MirrorImage(rgb, 2, 1, 24, true);
  // Whole pixels change places while the bytes inside each keep their order, and the two padding
  // bytes stay at the end.
  EXPECT_EQ(rgb, (std::vector<uint8_t>{4, 5, 6, 1, 2, 3, 0, 0}));
  MirrorImage(rgb, 3, 1, 24, true);  // too short for three pixels: nothing
  EXPECT_EQ(rgb[0], 4);
}

TEST(PixelTransformTest, TransformTurnsQuartersExactlyAndShearsOtherAngles) {
  const std::vector<uint8_t> p = Numbered(4, 2);
  int w = 4, h = 2;
  XY scale{1, 1}, shear{0, 0};
  bool changed = false;
  PixelBlock out = ImageTransform(w, h, 8, p, scale, shear, std::numbers::pi / 2, changed, false);
  ASSERT_TRUE(changed);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 4);
  int rw = 4, rh = 2;
  const PixelBlock turned = ImageRotate270(rw, rh, 8, p, false);
  // A quarter turn has to equal the index copy byte for byte, with no blending from the shears.
  EXPECT_EQ(Rows(out, w, h), Rows(turned, rw, rh));

  std::vector<uint8_t> square(20 * 20, 200);
  w = 20, h = 20;
  out = ImageTransform(w, h, 8, square, scale, shear, 0.5, changed, false);
  ASSERT_TRUE(changed);
  // Turned by 0.5 rad the box is about 20 (cos + sin) = 27.1 on each side.
  EXPECT_NEAR(w, 27, 2);
  EXPECT_NEAR(h, 27, 2);

  w = 4, h = 2;
  // changed is still true from the call before, so the transform has to clear it itself when there
  // is nothing to do.
  out = ImageTransform(w, h, 8, p, scale, shear, 0, changed, false);
  EXPECT_FALSE(changed);
  EXPECT_FALSE(out);
  // A negative scale flips without touching the caller's buffer.
  XY flip{-1, 1};
  const std::vector<uint8_t> before = p;
  out = ImageTransform(w, h, 8, p, flip, shear, 0, changed, false);
  ASSERT_TRUE(changed);
  EXPECT_EQ(Rows(out, w, h)[0], (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(p, before);
  // Scaling doubles the size; an absurd scale is refused.
  XY twice{2, 2};
  out = ImageTransform(w, h, 8, p, twice, shear, 0, changed, false);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 4);
  XY huge{1e9f, 1};
  w = 4, h = 2;
  EXPECT_FALSE(ImageTransform(w, h, 8, p, huge, shear, 0, changed, false));
  EXPECT_FALSE(changed);
  EXPECT_EQ(w, 4);
}

}  // namespace
