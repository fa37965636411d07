// Rows and columns of pixel buffers through a region cursor, from the
// buffer or from the tiles of the picture as it was; alpha premultiplied.
#include "engine/pixels/pixel_region.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/pixels/image_in_blocks.h"

namespace {

// Reads and writes rows and columns of a pixel buffer through a cursor that InitImageRegion
// prepares from a descriptor. The cursor takes its reads from the live buffer or from tiles saved
// earlier, but its writes go to the buffer. Row lengths are rounded up to the alignment, so 5
// pixels of 3 bytes take 16 bytes at alignment 4.
TEST(PixelRegion, StrideIsRaisedToTheAlignment) {
  EXPECT_EQ(PixelRowStride(5, 3, 4), 16);
  EXPECT_EQ(PixelRowStride(5, 3, 2), 16);
  EXPECT_EQ(PixelRowStride(5, 1, 2), 6);
  EXPECT_EQ(PixelRowStride(5, 3, 1), 15);
  EXPECT_EQ(PixelRowStride(0, 3, 4), 0);
}

TEST(PixelRegion, CursorIsLimitedToThePictureAndRefusesBadDescriptors) {
  std::vector<uint8_t> pixels(16 * 4);
  PixelBufferDescriptor d{pixels.data(), nullptr, 0, 0, 5, 4, 5, 4, 3, 4};
  RegionCursor cursor;
  // Columns -2 to 1 are cut to 0 and 1, and rows 1 to 10 to the three that exist. The first byte
  // is one stride into the buffer.
  ASSERT_NE(InitImageRegion(&cursor, &d, -2, 1, 4, 10, false), nullptr);
  EXPECT_EQ(cursor.x, 0);
  EXPECT_EQ(cursor.y, 1);
  EXPECT_EQ(cursor.width, 2);
  EXPECT_EQ(cursor.height, 3);
  EXPECT_EQ(cursor.stride, 16);
  EXPECT_EQ(cursor.first, pixels.data() + 16);
  // Starting at x = 5 in a picture 5 wide leaves nothing, which gives null and not an empty
  // cursor.
  EXPECT_EQ(InitImageRegion(&cursor, &d, 5, 0, 3, 3, false), nullptr);
  d.x2 = 6;  // the area reaches past the picture
  EXPECT_EQ(InitImageRegion(&cursor, &d, 0, 0, 3, 3, false), nullptr);
}

TEST(PixelRegion, RowsAndColumnsRoundTripAndReadTheSavedTiles) {
  // 4 x 3 pixels of 4 bytes, bottom-up, every byte its index.
  std::vector<uint8_t> pixels(48);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i);
  ImageInBlocks tiles(4, 3, 4, 8);
  tiles.CopyToBlocks(pixels.data(), 16, true);
  const std::vector<uint8_t> original = pixels;
  // Changing the buffer after the tiles were filled makes the two sources differ, so each read
  // shows where it came from.
  for (uint8_t& p : pixels) p = uint8_t(p + 100);
  PixelBufferDescriptor d{pixels.data(), &tiles, 0, 0, 4, 3, 4, 3, 4, 4};
  RegionCursor fromBuffer;
  RegionCursor fromTiles;
  ASSERT_TRUE(InitImageRegion(&fromBuffer, &d, 0, 0, 4, 3, false));
  ASSERT_TRUE(InitImageRegion(&fromTiles, &d, 0, 0, 4, 3, true));
  std::vector<uint8_t> line(16);
  // Three pixels from x = 1, y = 2 start at byte 2 * 16 + 4 = 36.
  GetRegionRow(&fromTiles, line.data(), 1, 2, 3);
  EXPECT_EQ(std::vector<uint8_t>(line.begin(), line.begin() + 12), std::vector<uint8_t>(original.begin() + 36, original.begin() + 48));
  GetRegionColumn(&fromTiles, line.data(), 2, 0, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(line[size_t(i) * 4], original[size_t(i) * 16 + 8]) << "buffer order, row " << i;
  GetRegionColumn(&fromBuffer, line.data(), 2, 0, 3);
  EXPECT_EQ(line[4], pixels[16 + 8]);
  line[4] = 1;
  // This cursor reads from the tiles, yet the write changes byte 24 of the buffer.
  SetRegionColumn(&fromTiles, line.data(), 2, 0, 3);
  EXPECT_EQ(pixels[16 + 8], 1) << "writes go to the buffer";
  SetRegionRow(&fromBuffer, original.data(), 0, 1, 4);
  EXPECT_EQ(pixels[16], original[0]);

  // Tiles of another picture are not read.
  ImageInBlocks taller(4, 9, 4, 8);
  taller.CopyToBlocks(original.data(), 16, false);
  // The cursor was set up before this change and still notices it, so it reads through the
  // descriptor, which must outlive it. Tiles 9 rows high do not match the picture's 3, so the read
  // falls back to the buffer.
  d.blocks = &taller;
  GetRegionRow(&fromTiles, line.data(), 0, 0, 1);
  EXPECT_EQ(line[0], pixels[0]);
}

TEST(PixelRegion, AlphaIsMultipliedAndSeparated) {
  uint8_t pixels[12] = {200, 100, 50, 128, 9, 9, 9, 0, 7, 8, 9, 255};
  // 200 * 128 / 255 is cut to 100. With alpha 0 the colours become 0 and are lost.
  MultiplyAlpha(pixels, 3, 4);
  EXPECT_EQ(pixels[0], 100);
  EXPECT_EQ(pixels[1], 50);
  EXPECT_EQ(pixels[2], 25);
  EXPECT_EQ(pixels[4], 0);
  EXPECT_EQ(pixels[8], 7);
  SeparateAlpha(pixels, 3, 4);
  // 100 * 255 / 128 gives 199, not the original 200: the rounding of the first step is not undone.
  EXPECT_EQ(pixels[0], 199);
  EXPECT_EQ(pixels[4], 0) << "clear pixels stay";
  uint8_t bright[4] = {200, 0, 0, 100};
  // 200 * 255 / 100 would be 510, more than a byte holds.
  SeparateAlpha(bright, 1, 4);
  EXPECT_EQ(bright[0], 255) << "limited to 255";
}

}  // namespace
