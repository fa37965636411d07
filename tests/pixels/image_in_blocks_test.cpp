// Pictures held as tiles: the tile grid, saving and restoring blocks, reads
// with the saved tiles laid over the picture, coverage maps.
#include "engine/pixels/image_in_blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A bottom-up picture of 3-byte pixels whose bytes tell their place.
struct Picture {
  int width;
  int height;
  int stride;
  std::vector<uint8_t> bits;
  Picture(int w, int h) : width(w), height(h), stride((w * 3 + 3) / 4 * 4), bits(size_t(stride) * size_t(h)) {
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = uint8_t(i * 7 + 3);
  }
  // Pixel (x, y), y from the top.
  uint8_t* At(int x, int y) { return bits.data() + size_t(height - 1 - y) * size_t(stride) + size_t(x) * 3; }
};

TEST(ImageInBlocks, GridOfA300By200PictureInBlocksOf128) {
  ImageInBlocks blocks(300, 200, 3, 128);
  EXPECT_EQ(blocks.BlocksAcross(), 3);
  EXPECT_EQ(blocks.BlocksDown(), 2);
  EXPECT_EQ(blocks.RunLength(0), 128);
  EXPECT_EQ(blocks.RunLength(2), 44);
  EXPECT_EQ(blocks.RowsOfTile(0), 128);
  EXPECT_EQ(blocks.RowsOfTile(1), 72);
  // A width of whole blocks copies a full run in its last column.
  EXPECT_EQ(ImageInBlocks(256, 10, 3, 128).RunLength(1), 128);
  // A picture out of range holds no tiles and answers no pixels.
  ImageInBlocks none(-3, 10, 3, 128);
  EXPECT_EQ(none.BlocksAcross(), 0);
  EXPECT_EQ(none.GetPixel(0, 0), nullptr);
}

TEST(ImageInBlocks, CopyRectSavesTheTouchedTilesOnceUnlessOverwritten) {
  Picture picture(300, 200);
  ImageInBlocks blocks(300, 200, 3, 128);
  blocks.CopyRectToBlocks(picture.bits.data(), picture.stride, 0, 0, 128, 128, false);
  int saved = 0;
  for (int ty = 0; ty < 2; ++ty)
    for (int tx = 0; tx < 3; ++tx) saved += blocks.HasTile(tx, ty);
  EXPECT_EQ(saved, 4) << "a rectangle ending on a tile border takes the next tiles";
  const uint8_t before = *picture.At(5, 6);
  *picture.At(5, 6) = uint8_t(before + 1);
  blocks.CopyRectToBlocks(picture.bits.data(), picture.stride, 0, 0, 10, 10, false);
  EXPECT_EQ(*blocks.SavedPixel(5, 6), before);
  blocks.CopyRectToBlocks(picture.bits.data(), picture.stride, 0, 0, 10, 10, true);
  EXPECT_EQ(*blocks.SavedPixel(5, 6), uint8_t(before + 1));
  EXPECT_EQ(blocks.SavedPixel(299, 199), nullptr);
}

TEST(ImageInBlocks, RestoreAfterSavingEverythingGivesThePictureBack) {
  Picture picture(300, 200);
  const std::vector<uint8_t> original = picture.bits;
  ImageInBlocks blocks(300, 200, 3, 128);
  blocks.CopyToBlocks(picture.bits.data(), picture.stride, true);
  std::memset(picture.bits.data(), 0, picture.bits.size());
  blocks.RestoreBlocksToBits(picture.bits.data(), picture.stride, true);
  for (int y = 0; y < 200; ++y)
    ASSERT_EQ(std::memcmp(picture.bits.data() + size_t(y) * picture.stride, original.data() + size_t(y) * picture.stride, 900), 0) << y;
  EXPECT_FALSE(blocks.HasTile(2, 1)) << "released";
}

TEST(ImageInBlocks, SwitchPutsSavedPixelsBackInsideTheRectangleOnly) {
  Picture picture(300, 200);
  ImageInBlocks blocks(300, 200, 3, 128);
  blocks.CopyRectToBlocks(picture.bits.data(), picture.stride, 0, 0, 1, 1, false);
  const uint8_t a = *picture.At(3, 3);
  const uint8_t b = *picture.At(20, 20);
  *picture.At(3, 3) = 0;
  *picture.At(20, 20) = 0;
  blocks.SwitchImageBlocks(picture.bits.data(), picture.stride, -2, -2, 10, 10);
  EXPECT_EQ(*picture.At(3, 3), a);
  EXPECT_EQ(*picture.At(20, 20), 0) << "outside the rectangle";
  EXPECT_NE(b, 0);
  // A block not saved yet is saved by the switch.
  blocks.SwitchImageBlocks(picture.bits.data(), picture.stride, 200, 150, 5, 5);
  EXPECT_TRUE(blocks.HasTile(1, 1));
}

TEST(ImageInBlocks, RectangleReadsLaySavedTilesOverThePicture) {
  Picture picture(300, 200);
  ImageInBlocks blocks(300, 200, 3, 128);
  blocks.CopyRectToBlocks(picture.bits.data(), picture.stride, 0, 0, 1, 1, false);
  const std::vector<uint8_t> saved(picture.At(0, 0), picture.At(0, 0) + 45);
  std::memset(picture.At(0, 0), 0, 45);
  // x = -5, w = 20 copies 15 columns from column 0, rows top-down.
  std::vector<uint8_t> buffer(64 * 2, 0xEE);
  ASSERT_EQ(blocks.GetBits(buffer.data(), picture.bits.data(), picture.stride, -5, 0, 20, 2, true, 4), buffer.data());
  EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 45), saved);
  EXPECT_EQ(buffer[45], 0xEE) << "only 15 columns";
  EXPECT_EQ(buffer[48], *picture.At(0, 1)) << "the second row starts at the aligned length";
  EXPECT_EQ(blocks.GetBits(buffer.data(), picture.bits.data(), picture.stride, 0, 200, 5, 5, true, 4), nullptr);
  // The whole-picture copy has the tile laid over it too.
  PixelBlock copy = blocks.GetBits(picture.bits.data(), picture.stride);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy[size_t(199) * picture.stride], saved[0]);
}

TEST(ImageInBlocks, CoverageAddsLikeAScreenBlend) {
  ImageInBlocks map(50, 50, 1, 128);
  EXPECT_EQ(AddBlockCoverage(&map, 3, 4, 128), 128);
  EXPECT_EQ(AddBlockCoverage(&map, 3, 4, 128), 192);
  EXPECT_EQ(AddBlockCoverage(&map, 3, 4, 0), 192);
  EXPECT_EQ(AddBlockCoverage(&map, 3, 4, 255), 255);
  EXPECT_EQ(AddBlockCoverage(&map, 60, 4, 10), 0) << "outside the map";
}

}  // namespace
