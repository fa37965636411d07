// The ring of rows of the filtered resampler.
#include "engine/pixels/resampled_row.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/pixels/image_resize.h"

namespace {

// Four row buffers and the views the resampler works on. The resampler rotates the views and
// leaves the vectors where they are, so after a call rows[i] need not look at store[i]. The views
// point into this object's own vectors, so a copied Ring would still refer to the original's
// memory.
struct Ring {
  std::vector<double> store[4];
  std::span<double> rows[4];
  explicit Ring(size_t values) {
    for (int i = 0; i < 4; ++i) {
      // The vector gets its size before the view is taken, since a later resize could move its
      // memory. The -1 makes a value that was never written stand out.
      store[i].assign(values, -1);
      rows[i] = store[i];
    }
  }
};

TEST(ResampledRow, CopiesExpandsAndShrinksOneColourExactly) {
  std::vector<uint8_t> pixels(size_t(4) * 2, 77);
  PixelBufferDescriptor d{pixels.data(), nullptr, 0, 0, 4, 2, 4, 2, 1, 1};
  RegionCursor cursor;
  ASSERT_TRUE(InitImageRegion(&cursor, &d, 0, 0, 4, 2, false));
  std::vector<double> scratch;
  std::vector<uint8_t> bytes;
  // Width 4 copies, 9 widens, 3 and 1 shrink. Each width needs its own ring because the views have
  // a fixed length, while the cursor and both scratch vectors are reused.
  for (int width : {4, 9, 3, 1}) {
    Ring ring{size_t(width)};
    GetResampledRow(ring.rows, 0, width, cursor, scratch, bytes);
    // A flat colour stays 77 only if the weights for each output value sum to one.
    for (int i = 0; i < width; ++i) EXPECT_NEAR(ring.rows[3][size_t(i)], 77, 1e-9) << width << " at " << i;
  }
}

TEST(ResampledRow, RingRotatesAndRowsOutsideTheSourceRepeat) {
  std::vector<uint8_t> pixels = {10, 20, 30, 40, 50, 60};  // 2 x 3, one byte
  PixelBufferDescriptor d{pixels.data(), nullptr, 0, 0, 2, 3, 2, 3, 1, 1};
  RegionCursor cursor;
  ASSERT_TRUE(InitImageRegion(&cursor, &d, 0, 0, 2, 3, false));
  std::vector<double> scratch;
  std::vector<uint8_t> bytes;
  Ring ring(2);
  const double* oldest = ring.rows[0].data();
  GetResampledRow(ring.rows, -3, 2, cursor, scratch, bytes);
  // The buffer of the oldest row is reused for the newest, which is always found at index 3 after
  // a call.
  EXPECT_EQ(ring.rows[3].data(), oldest);
  EXPECT_EQ(ring.rows[3][0], 10);
  GetResampledRow(ring.rows, 2, 2, cursor, scratch, bytes);
  EXPECT_EQ(ring.rows[3][1], 60);
  GetResampledRow(ring.rows, 3, 2, cursor, scratch, bytes);
  EXPECT_EQ(ring.rows[3][1], 60) << "past the last row: the newest repeated";
}

TEST(ResampledRow, NarrowerRowsAverageCoveredShares) {
  // 0, 90, 30 shrunk to 2: [0, 1.5) and [1.5, 3).
  std::vector<uint8_t> pixels = {0, 90, 30, 0};  // one row, padded to 4 bytes
  PixelBufferDescriptor d{pixels.data(), nullptr, 0, 0, 3, 1, 3, 1, 1, 1};
  RegionCursor cursor;
  ASSERT_TRUE(InitImageRegion(&cursor, &d, 0, 0, 3, 1, false));
  std::vector<double> scratch;
  std::vector<uint8_t> bytes;
  Ring ring(2);
  GetResampledRow(ring.rows, 0, 2, cursor, scratch, bytes);
  // Each output value covers 3 / 2 = 1.5 source pixels, so the middle 90 is split in halves of 45:
  // the results are 30 and 50.
  EXPECT_NEAR(ring.rows[3][0], (0 + 45) / 1.5, 1e-9);
  EXPECT_NEAR(ring.rows[3][1], (45 + 30) / 1.5, 1e-9);
}

TEST(ResampledRow, WiderRowsMatchTheResizerOnBytes) {
  // The row and the resizer share their weights: a row widened here and
  // rounded gives the bytes the filtered resizer gives.
  std::vector<uint8_t> pixels = {10, 200, 40, 0, 255, 0, 0, 0};  // 5 x 1, padded to 8
  PixelBufferDescriptor d{pixels.data(), nullptr, 0, 0, 5, 1, 5, 1, 1, 1};
  RegionCursor cursor;
  ASSERT_TRUE(InitImageRegion(&cursor, &d, 0, 0, 5, 1, false));
  std::vector<double> scratch;
  std::vector<uint8_t> bytes;
  Ring ring(13);
  GetResampledRow(ring.rows, 0, 13, cursor, scratch, bytes);
  const PixelBlock resized = ResizePixels(pixels, {5, 1, 1, true}, 13, 1, ResizeFilter::kResample);
  ASSERT_TRUE(resized);
  for (int i = 0; i < 13; ++i) {
    // Adding 0.5 before the cut to int rounds to the nearest byte. The clamp comes in between
    // because a filtered value can lie outside 0 to 255.
    EXPECT_EQ(int(std::clamp(ring.rows[3][size_t(i)] + 0.5, 0.0, 255.0)), resized[size_t(i)]) << i;
  }
}

}  // namespace
