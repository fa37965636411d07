// Alpha from a picture drawn over white and over black.
#include "engine/pixels/two_background_alpha.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// A one-row picture of 24-bit pixels (blue first), padded to four bytes.
std::vector<uint8_t> Row(std::initializer_list<std::array<uint8_t, 3>> rgbs) {
  std::vector<uint8_t> row;
  for (const auto& c : rgbs) row.insert(row.end(), {c[2], c[1], c[0]});
  row.resize((row.size() + 3) & ~size_t(3));
  return row;
}

TEST(TwoBackgroundAlpha, OpaqueClearAndHalfPixels) {
  // Opaque red; a pixel that shows each background (clear); half-covering
  // black; half-covering white.
  const auto white = Row({{200, 10, 30}, {255, 255, 255}, {128, 128, 128}, {255, 255, 255}});
  const auto black = Row({{200, 10, 30}, {0, 0, 0}, {0, 0, 0}, {128, 128, 128}});
  const std::vector<uint8_t> out = ExtractRGBAFromTwoBackgrounds(white, black, 4, 1, 255, 0, 0);
  ASSERT_EQ(out.size(), 16u);
  const std::vector<uint8_t> expected = {200, 10, 30, 255, 255, 255, 255, 0, 0, 0, 0, 127, 255, 255, 255, 128};
  EXPECT_EQ(out, expected);
}

TEST(TwoBackgroundAlpha, ClearPixelsTakeTheGivenColourRedFirst) {
  // The alpha comes from the first (blue) channel alone.
  const auto white = Row({{10, 20, 250}});
  const auto black = Row({{0, 0, 0}});
  EXPECT_EQ(ExtractRGBAFromTwoBackgrounds(white, black, 1, 1, 250, 0, 0x02332211),
            (std::vector<uint8_t>{0x11, 0x22, 0x33, 0}));
  EXPECT_EQ(ExtractRGBAFromTwoBackgrounds(white, black, 1, 1, 250, 0, 0), (std::vector<uint8_t>{10, 20, 250, 0}));
}

TEST(TwoBackgroundAlpha, ShortPicturesAndEqualLevelsGiveNothing) {
  const auto row = Row({{1, 2, 3}, {4, 5, 6}});
  EXPECT_TRUE(ExtractRGBAFromTwoBackgrounds(row, row, 2, 2, 255, 0, 0).empty());
  EXPECT_TRUE(ExtractRGBAFromTwoBackgrounds(row, row, 2, 1, 9, 9, 0).empty());
  EXPECT_TRUE(ExtractRGBAFromTwoBackgrounds(row, row, 0, 1, 255, 0, 0).empty());
}

}  // namespace
