// Clipboard bitmap blocks: pictures written and read back, blocks of other
// programs, colour tables, and blocks shorter than they claim.
#include "engine/pixels/files/clipboard_dib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/byte_reader.h"
#include "tests/pixels/files/image_test_files.h"

namespace {

using image_test::ImagePtr;

// A block as another program writes it: header, table, rows.
std::vector<uint8_t> ForeignBlock(int width, int height, int bits, uint32_t colorsUsed, uint32_t imageSize,
                                  const std::vector<uint8_t>& tableAndRows) {
  ByteWriter w;
  w.U32(40);
  w.I32(width);
  w.I32(height);
  w.U16(1);
  w.U16(uint16_t(bits));
  w.U32(0);
  w.U32(imageSize);
  w.I32(0);
  w.I32(0);
  w.U32(colorsUsed);
  // Byte 36, this last field, is where DibBlockFromImage puts kEngineClipboardMark. Zero here
  // makes the block foreign, and the fourth byte of its 32-bit pixels is then not taken as alpha.
  w.U32(0);
  w.Bytes(tableAndRows);
  return w.Data();
}

// Copies the bytes into a block that is moved into the image. The vector must hold width * height
// * 4 bytes in R, G, B, A order, as the block is sized from the vector and not from the
// dimensions.
ImagePtr AlphaImage(const std::vector<uint8_t>& rgba, int width, int height) {
  ImagePtr image(CreateEmptyImage());
  PixelBlock pixels = NewPixelBlock(rgba.size());
  std::memcpy(pixels.get(), rgba.data(), rgba.size());
  image->SetRGBAImage(DibInfo::Make(width, height, 32), std::move(pixels));
  image->control.a |= kImageAlphaAltered | kImageUseAlpha;
  return image;
}

}  // namespace

TEST(ClipboardDib, AlphaPictureRoundTripsWithItsRgbaPixels) {
  // The third pixel has alpha 0 but full blue. It must come back exactly, so colour may not be
  // multiplied by alpha or dropped where alpha is 0.
  const std::vector<uint8_t> rgba{255, 0, 0, 128, 0, 255, 0, 255, 0, 0, 255, 0, 9, 8, 7, 6};
  const ImagePtr image = AlphaImage(rgba, 2, 2);
  const std::vector<uint8_t> block = DibBlockFromImage(image.get());
  ASSERT_EQ(block.size(), 40u + 16u);
  // The first pixel, 255, 0, 0, 128, is stored as 0, 0, 255, 128. Flipped rows would put the blue
  // third pixel here and give 255 at byte 40.
  EXPECT_EQ(block[40], 0);  // blue first
  EXPECT_EQ(block[42], 255);
  const ImagePtr back(ImageFromDibBlock(block));
  ASSERT_TRUE(back);
  EXPECT_NE(back->control.a & kImageUseAlpha, 0u);
  EXPECT_NE(back->control.a & kImageAlphaAltered, 0u);
  ASSERT_TRUE(back->RGBABuffer());
  EXPECT_EQ(std::vector<uint8_t>(back->rgbaPixels.get(), back->rgbaPixels.get() + 16), rgba);
  EXPECT_EQ(back->nativePixels, nullptr);
}

TEST(ClipboardDib, WideBlocksOfOtherProgramsPasteWithoutAlpha) {
  const std::vector<uint8_t> rows{1, 2, 3, 77, 4, 5, 6, 88};
  const std::vector<uint8_t> block = ForeignBlock(2, 1, 32, 0, 0, rows);
  const ImagePtr image(ImageFromDibBlock(block));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->control.a & kImageUseAlpha, 0u);
  ASSERT_TRUE(image->BitmapInfo());
  EXPECT_EQ(image->BitmapInfo()->header.bitCount, 24);
  // Two pixels of 3 bytes make 6, and the row is padded with zeros to a multiple of 4, hence 8.
  // The bytes 77 and 88 are gone.
  EXPECT_EQ(std::vector<uint8_t>(image->nativePixels.get(), image->nativePixels.get() + 8),
            (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 0, 0}));
  PixelBlock pixels;
  int width = 0, height = 0, bits = 0;
  ASSERT_TRUE(PixelsFromDibBlock(block, pixels, width, height, bits));
  EXPECT_EQ(bits, 24);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(pixels[3], 4);
}

TEST(ClipboardDib, IndexedPicturesCarryTheirTable) {
  std::vector<uint8_t> tableAndRows(16 * 4, 0);
  tableAndRows[4 * 3 + 2] = 200;  // entry 3 is red
  tableAndRows.insert(tableAndRows.end(), {0x30, 0, 0, 0});
  // A colour count of 0 stands for the full table of a 4-bit picture, 16 entries. In the row byte
  // 0x30 the high half is the first pixel, so it has index 3.
  const ImagePtr image(ImageFromDibBlock(ForeignBlock(1, 1, 4, 0, 4, tableAndRows)));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->BitmapInfo()->colors.size(), 16u);
  EXPECT_EQ(image->BitmapInfo()->colors[3].red, 200);
  const std::vector<uint8_t> again = DibBlockFromImage(image.get());
  ASSERT_EQ(again.size(), 40u + 64u + 4u);
  EXPECT_EQ(again[40 + 4 * 3 + 2], 200);
  EXPECT_EQ(again[40 + 64], 0x30);
  uint32_t used;
  std::memcpy(&used, again.data() + 32, 4);
  EXPECT_EQ(used, 16u);
  uint32_t mark;
  std::memcpy(&mark, again.data() + 36, 4);
  EXPECT_EQ(mark, kEngineClipboardMark);
}

TEST(ClipboardDib, SixteenBitBlocksBecomeTwentyFourBits) {
  const ImagePtr image(ImageFromDibBlock(ForeignBlock(1, 1, 16, 0, 0, {0x00, 0xF8, 0, 0})));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->BitmapInfo()->header.bitCount, 24);
  EXPECT_EQ(image->nativePixels[0], 0);
  // The bytes form the word 0xF800, whose top five bits are red: 31 becomes 31 * 8 = 248 and is
  // not stretched to 255.
  EXPECT_EQ(image->nativePixels[2], 248);
}

TEST(ClipboardDib, PixelsGivenByTheCallerKeepTheirRows) {
  const std::vector<uint8_t> rgba{10, 20, 30, 40};
  const std::vector<uint8_t> block = DibBlockFromPixels(rgba.data(), 1, 1, 32);
  ASSERT_EQ(block.size(), 44u);
  EXPECT_EQ(block[40], 30);
  PixelBlock pixels;
  int width = 0, height = 0, bits = 0;
  ASSERT_TRUE(PixelsFromDibBlock(block, pixels, width, height, bits));
  EXPECT_EQ(bits, 32);
  // PixelsFromDibBlock leaves the pixels in the block's blue-first order, while ImageFromDibBlock
  // turns them back to RGBA.
  EXPECT_EQ(pixels[0], 30);
  EXPECT_TRUE(DibBlockFromPixels(nullptr, 1, 1, 32).empty());
  EXPECT_TRUE(DibBlockFromPixels(rgba.data(), 1, 1, 12).empty());
  EXPECT_TRUE(DibBlockFromImage(nullptr).empty());
}

// A block shorter than its header, table and rows is refused; nothing is
// read from before or beyond it.
TEST(ClipboardDib, ShortAndDamagedBlocksAreRefused) {
  std::vector<uint8_t> compressed = ForeignBlock(1, 1, 8, 0, 4, std::vector<uint8_t>(1028, 0));
  compressed[16] = 1;
  std::vector<uint8_t> smallHeader = ForeignBlock(1, 1, 24, 0, 4, {1, 2, 3, 0});
  smallHeader[0] = 12;
  // A 2 x 2 picture of 24 bits needs two rows of 8 bytes, so 12 bytes are too few even when the
  // image size field says 4. A field of 16 over 4 bytes is refused too, though a 1 x 1 picture
  // needs no more than 4. The colour count 0x7FFFFFFF times 4 and the 14.7 billion bytes of 70000
  // x 70000 pixels don't fit in 32 bits, where a wrapped size could look small enough.
  const std::vector<std::vector<uint8_t>> refused = {
      {},
      std::vector<uint8_t>(39, 0),
      ForeignBlock(2, 2, 24, 0, 16, {1, 2, 3, 4}),
      ForeignBlock(2, 2, 24, 0, 4, std::vector<uint8_t>(12, 0)),
      ForeignBlock(1, 1, 24, 0, 16, {1, 2, 3, 0}),
      ForeignBlock(1, 1, 8, 0, 1, std::vector<uint8_t>(100, 0)),
      ForeignBlock(1, 1, 8, 0x7FFFFFFF, 4, std::vector<uint8_t>(100, 0)),
      ForeignBlock(0, 1, 24, 0, 0, {}),
      ForeignBlock(1, -1, 24, 0, 0, {1, 2, 3, 0}),
      ForeignBlock(70000, 70000, 24, 0, 0, {}),
      ForeignBlock(1, 1, 12, 0, 0, {1, 2, 3, 0}),
      compressed,
      smallHeader,
  };
  for (const auto& block : refused) {
    EXPECT_EQ(ImageFromDibBlock(block), nullptr);
    PixelBlock pixels;
    // The outputs start at -1 so that a width written before the refusal would show.
    int width = -1, height = -1, bits = -1;
    EXPECT_FALSE(PixelsFromDibBlock(block, pixels, width, height, bits));
    EXPECT_EQ(pixels, nullptr);
    EXPECT_EQ(width, -1);
  }
}
