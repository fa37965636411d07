/*
 * Checks picture resizing against values worked out by hand or by a plain reference loop, for 1, 3
 * and 4 bytes per pixel. Solid builds inputs and expected results with padded rows, and Bytes
 * copies a returned block so that both can be compared whole. ImageResize and ResampleImage take
 * the wanted size by reference along with a flag telling whether a new picture was made, so the
 * tests set these variables before a call and inspect them after it. A null result can mean that
 * the source stays as it is or that the request was refused, and the width tells the two apart.
 * The tests share no state and can run in any order.
 */
#include "engine/pixels/image_resize.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace {

TEST(ImageResizeTest, ReducingAveragesTheCoveredArea) {
  // 4 x 2 pixels: a black and a white column pair over a grey row.
  const std::vector<uint8_t> image = {
      0,   0,   0,   255, 0,   0,   0,   255, 255, 255, 255, 255, 255, 255, 255, 255,
      100, 100, 100, 255, 100, 100, 100, 255, 100, 100, 100, 255, 100, 100, 100, 255,
  };
  // An output pixel covers a 2 x 2 block. The left one is (0 + 0 + 100 + 100) / 4 = 50, the right
  // one (255 + 255 + 100 + 100) / 4 = 177.5, rounded up to 178.
  EXPECT_EQ(ImageResize32(image, 4, 2, 2, 1), (std::vector<uint8_t>{50, 50, 50, 255, 178, 178, 178, 255}));
  // Three source pixels into two: the middle one is shared half and half.
  const std::vector<uint8_t> row = {0, 0, 0, 0, 90, 90, 90, 90, 180, 180, 180, 180};
  // An output pixel spans 1.5 source pixels: (0 + 90 / 2) / 1.5 = 30 and (90 / 2 + 180) / 1.5 =
  // 150.
  EXPECT_EQ(ImageResize32(row, 3, 1, 2, 1), (std::vector<uint8_t>{30, 30, 30, 30, 150, 150, 150, 150}));
  EXPECT_EQ(ImageResize32(row, 3, 1, 3, 1), row);
}

TEST(ImageResizeTest, EnlargingRepeatsAndBrokenInputGivesNothing) {
  const std::vector<uint8_t> one = {1, 2, 3, 4};
  EXPECT_EQ(ImageResize32(one, 1, 1, 2, 2), (std::vector<uint8_t>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));
  // A 2 x 1 picture needs 8 bytes and the vector has 4, so the size is checked against the data
  // before reading.
  EXPECT_TRUE(ImageResize32(one, 2, 1, 1, 1).empty()) << "too few pixels";
  EXPECT_TRUE(ImageResize32(one, 1, 1, 0, 1).empty());
  EXPECT_TRUE(ImageResize32(one, -1, 1, 1, 1).empty());
}

}  // namespace

namespace {

// A w x h buffer of n-byte pixels, rows padded to 4 bytes, every pixel `value`.
std::vector<uint8_t> Solid(int w, int h, int n, std::vector<uint8_t> value) {
  // Rounds the row length up to a multiple of 4: five 3-byte pixels take 15 bytes and a stride of
  // 16.
  const size_t stride = (size_t(w) * n + 3) / 4 * 4;
  // The padding stays zero, which lets a test compare whole buffers and so check the padding of a
  // result as well.
  std::vector<uint8_t> p(stride * size_t(h), 0);
  // value must hold exactly n bytes; a longer one would run into the next pixel and, at the last
  // pixel, could pass the end of the buffer.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) std::copy(value.begin(), value.end(), &p[stride * y + size_t(x) * n]);
  return p;
}

// The block carries no length of its own, so n must not exceed what was allocated for it.
std::vector<uint8_t> Bytes(const PixelBlock& block, size_t n) { return {block.get(), block.get() + n}; }

TEST(ImageResizeTest, ARowOfFourToTwoSamplesOrAveragesItsSpans) {
  // 24-bit pixels 0, 30, 60, 90 in every channel, row padded to 12 bytes.
  const std::vector<uint8_t> row = {0, 0, 0, 30, 30, 30, 60, 60, 60, 90, 90, 90};
  struct Case {
    int mode;
    std::vector<uint8_t> expected;  // two pixels and two padding bytes
  };
  // Mode 0 takes columns 0 and 2. In mode 1 the expected 30 equals the mean of 0, 30 and 60, and
  // 60 that of 30, 60 and 90; separate pairs would have given 15 and 75.
  for (const Case& c : {Case{0, {0, 0, 0, 60, 60, 60, 0, 0}}, Case{1, {30, 30, 30, 60, 60, 60, 0, 0}}}) {
    // Set afresh for each case, since the call takes both by reference and may change them.
    int w = 2, h = 1;
    bool allocated = false;
    const PixelBlock out = ImageResize(4, 1, row, w, h, allocated, c.mode);
    ASSERT_TRUE(out) << c.mode;
    EXPECT_TRUE(allocated);
    EXPECT_EQ(Bytes(out, 8), c.expected) << "mode " << c.mode;
  }
}

TEST(ImageResizeTest, TheSameSizeAndOtherKindsKeepTheSourceAndBadSizesAreRefused) {
  const std::vector<uint8_t> image = Solid(4, 4, 3, {1, 2, 3});
  int w = 4, h = 4;
  // Starts as true so that the check below proves the call cleared it.
  bool changed = true;
  EXPECT_FALSE(ImageResize(4, 4, 24, image, w, h, changed, 1, true));
  EXPECT_FALSE(changed);
  EXPECT_EQ(w, 4);
  w = 2;
  // The third argument counts bits per pixel, so 4 here is a palette-sized depth and not four
  // bytes. The wanted width is left alone, unlike after a refusal.
  EXPECT_FALSE(ImageResize(4, 4, 4, image, w, h, changed, 1, true)) << "4-bit pictures stay as they are";
  EXPECT_EQ(w, 2);
  // Zero and negative sizes, a 5 x 5 source that would need 80 bytes where the image has 48, and a
  // target of about 14.7 billion bytes, beyond 32-bit arithmetic.
  for (const auto& [sw, sh, nw, nh] : std::vector<std::array<int, 4>>{
           {4, 4, 0, 2}, {4, 4, -3, 2}, {5, 5, 2, 2}, {4, 4, 70000, 70000}, {-4, 4, 2, 2}}) {
    w = nw;
    h = nh;
    EXPECT_FALSE(ImageResize(sw, sh, 24, image, w, h, changed, 2, true)) << sw << "x" << sh << "->" << nw;
    EXPECT_FALSE(changed);
    // A width of 0 marks the refusal; when the source is simply kept, the width stays as
    // requested.
    EXPECT_EQ(w, 0);
  }
}

TEST(ImageResizeTest, TheFilteredResamplerKeepsFlatColoursAndGreysACheckerboard) {
  // On a flat picture the filter weights must add up to one at the edges too, or the values would
  // drift away from the source colour.
  for (const int n : {1, 3, 4}) {
    const std::vector<uint8_t> colour = {200, 17, 99, 255};
    const std::vector<uint8_t> flat = Solid(5, 3, n, {colour.begin(), colour.begin() + n});
    int w = 10, h = 6;
    bool changed = false;
    const PixelBlock doubled = ResampleImage(5, 3, flat, w, h, changed, n);
    ASSERT_TRUE(doubled);
    EXPECT_TRUE(changed);
    const size_t stride = (size_t(w) * n + 3) / 4 * 4;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < n; ++c) ASSERT_EQ(doubled[stride * y + size_t(x) * n + c], colour[size_t(c)]);
  }
  // Single black and white pixels, 8 x 8, halved: every pixel mid grey.
  std::vector<uint8_t> board(8 * 8 * 3);
  // Rows of 8 x 3 = 24 bytes need no padding, so the index can be computed without a stride.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      for (int c = 0; c < 3; ++c) board[size_t((y * 8 + x) * 3 + c)] = (x + y) % 2 ? 255 : 0;
  int w = 4, h = 4;
  bool changed = false;
  const PixelBlock half = ResampleImage(8, 8, board, w, h, changed, 3);
  ASSERT_TRUE(half);
  // Equal shares of 0 and 255 average 127.5, so the tolerance of 1 accepts either rounding.
  for (size_t k = 0; k < 4 * 4 * 3; ++k) EXPECT_NEAR(half[k], 128, 1) << k;
}

TEST(ImageResizeTest, WholeFactorShrinksGiveTheRoundedBlockMean) {
  struct Case {
    int width, height, newWidth, newHeight;
  };
  // Square and uneven factors, one axis kept, and a block too tall for
  // 16-bit column sums; rows wide enough for the runs of eight pixels that
  // 32-bit pictures take at once (with some left over), and blocks at and
  // past the height their 16-bit sums allow.
  const Case cases[] = {{12, 12, 6, 6},  {12, 12, 3, 3},   {12, 6, 4, 6},    {6, 12, 6, 4},  {12, 8, 2, 2},
                        {2, 600, 1, 2},  {148, 8, 37, 2},  {38, 4, 19, 2},   {84, 9, 42, 3}, {36, 128, 9, 2},
                        {36, 128, 9, 1}, {34, 256, 17, 2}, {34, 256, 17, 1}, {64, 16, 16, 4}};
  for (const int n : {1, 3, 4})
    for (const bool bright : {false, true})
      for (const Case& c : cases) {
        const PixelLayout layout{c.width, c.height, n, true};
        std::vector<uint8_t> image(size_t(layout.Bytes()));
        uint32_t noise = 7;
        // Bright pictures bring the block sums near their largest.
        for (uint8_t& b : image) {
          // A fixed seed and unsigned arithmetic, which wraps by definition, give the same picture
          // in every run, so a failure can be repeated.
          noise = noise * 1103515245u + 12345u;
          // Bright bytes lie between 252 and 255, the others use the whole range.
          b = bright ? uint8_t(255 - (noise >> 30)) : uint8_t(noise >> 24);
        }
        // The cases divide without remainder, so these are the exact block sides; 148 x 8 to 37 x
        // 2 gives blocks of 4 x 4.
        const int kx = c.width / c.newWidth, ky = c.height / c.newHeight;
        const int64_t outStride = PixelLayout{c.newWidth, c.newHeight, n, true}.Stride();
        // For whole factors both filters must agree with the block mean exactly, with no
        // tolerance.
        for (const ResizeFilter filter : {ResizeFilter::kResample, ResizeFilter::kArea}) {
          const PixelBlock out = ResizePixels(image, layout, c.newWidth, c.newHeight, filter);
          ASSERT_TRUE(out);
          for (int y = 0; y < c.newHeight; ++y)
            for (int x = 0; x < c.newWidth; ++x)
              for (int ch = 0; ch < n; ++ch) {
                int sum = 0;
                for (int by = 0; by < ky; ++by)
                  for (int bx = 0; bx < kx; ++bx)
                    sum += image[size_t(layout.Stride() * (y * ky + by) + (x * kx + bx) * n + ch)];
                // Adding half the pixel count before dividing rounds halves up: a 2 x 2 block
                // summing to 510 gives (510 + 2) / 4 = 128.
                ASSERT_EQ(out[size_t(outStride * y + x * n + ch)], (sum + kx * ky / 2) / (kx * ky))
                    << c.width << "x" << c.height << " to " << c.newWidth << "x" << c.newHeight << " n " << n
                    << (bright ? " bright" : "");
              }
        }
      }
}

TEST(ImageResizeTest, EveryModeGivesTheRequestedSizeWithZeroPadding) {
  // A flat source makes the right answer the same in all modes, so one expected picture serves for
  // shrinking, enlarging and stretching along one axis.
  const std::vector<uint8_t> image = Solid(7, 5, 3, {10, 20, 30});
  for (int mode = 0; mode <= 3; ++mode) {
    for (const auto& [nw, nh] : std::vector<std::pair<int, int>>{{3, 2}, {13, 11}, {1, 1}, {7, 9}}) {
      int w = nw, h = nh;
      bool changed = false;
      const PixelBlock out = ImageResize(7, 5, 24, image, w, h, changed, mode, true);
      ASSERT_TRUE(out);
      ASSERT_EQ(w, nw);
      ASSERT_EQ(h, nh);
      // The compared length includes the padding: 13 pixels take 39 bytes and a stride of 40, and
      // the spare byte must be zero.
      EXPECT_EQ(Bytes(out, (size_t(nw) * 3 + 3) / 4 * 4 * size_t(nh)), Solid(nw, nh, 3, {10, 20, 30}))
          << "mode " << mode << " " << nw << "x" << nh;
    }
  }
}

TEST(ImageResizeTest, AveragePixelRunAndPowersOfTwo) {
  const uint8_t pixels[] = {0, 10, 200, 9, 9, 3, 20, 9, 255, 9, 9, 9};
  uint8_t out[3] = {};
  // With a row distance of 6 this averages the first pixel of both rows and leaves their right
  // neighbours out. Fractions are cut off: (10 + 9) / 2 gives 9 and (200 + 255) / 2 gives 227.
  AveragePixelRun(pixels, 6, 0, 1, out);
  EXPECT_EQ(out[0], 10);
  EXPECT_EQ(out[1], 9);
  EXPECT_EQ(out[2], 227);
  // The result is the largest power of two not above n, with 1 as the floor for zero and negative
  // input.
  for (const auto& [n, p] : std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {-5, 1}, {5, 4}, {8, 8}, {1023, 512}})
    EXPECT_EQ(Max2ExponentVal(n), p) << n;
}

}  // namespace
