// The ring of rows of the filtered resampler.
#include "engine/pixels/resampled_row.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Ring {
  std::vector<double> store[4];
  std::span<double> rows[4];
  explicit Ring(size_t values) {
    for (int i = 0; i < 4; ++i) {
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
  for (int width : {4, 9, 3, 1}) {
    Ring ring{size_t(width)};
    GetResampledRow(ring.rows, 0, width, cursor, scratch, bytes);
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
  EXPECT_EQ(ring.rows[3].data(), oldest);
  EXPECT_EQ(ring.rows[3][0], 10);
  GetResampledRow(ring.rows, 2, 2, cursor, scratch, bytes);
  EXPECT_EQ(ring.rows[3][1], 60);
  GetResampledRow(ring.rows, 3, 2, cursor, scratch, bytes);
  EXPECT_EQ(ring.rows[3][1], 60) << "past the last row: the newest repeated";
}

TEST(ResampledRow, BoxShrinkAveragesCoveredShares) {
  // 0, 90, 30 shrunk to 2: [0, 1.5) and [1.5, 3).
  const double padded[] = {0, 0, 0, 90, 30, 30, 30};
  double out[2];
  ShrinkRowBox(padded, 3, out, 2, 1);
  EXPECT_DOUBLE_EQ(out[0], (0 + 45) / 1.5);
  EXPECT_DOUBLE_EQ(out[1], (45 + 30) / 1.5);
}

}  // namespace
