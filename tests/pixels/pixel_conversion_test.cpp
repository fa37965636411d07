// Conversions between the native, RGBA and mask forms of pixels, the colour
// tolerance and the block copy between pictures.
#include "engine/pixels/pixel_conversion.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/pixels/pixel_buffer.h"

namespace {

// Feeds short literal buffers to the conversion functions and compares the resulting bytes, then
// copies blocks between whole pictures. Native pixels are blue first in rows padded to 4 bytes,
// RGBA pixels are red first and unpadded, and masks come in a device and a DIB layout. Most
// expected values follow from those three conventions. A source or target too small for the stated
// size is refused with a null or false result.
const std::vector<RgbQuad> kBlackWhite = {RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0}};

TEST(PixelConversionTest, ConvertRGBPadsRowsForEveryBitCount) {
  // 3 x 2 at 1 bit: rows of 9 bytes padded to 12.
  const std::vector<uint8_t> bits1 = {0xA0, 0, 0, 0, 0x40, 0, 0, 0};
  PixelBlock out = ConvertRGB(3, 2, 1, kBlackWhite, bits1, false);
  ASSERT_TRUE(out);
  // 0xA0 has the bits 101, giving white, black, white, and 0x40 has 010, giving the opposite. The
  // three zeros after each 9 bytes are padding and are compared as well.
  const std::vector<uint8_t> expected = {255, 255, 255, 0,   0,   0,   255, 255, 255, 0, 0, 0,
                                         0,   0,   0,   255, 255, 255, 0,   0,   0,   0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(out.get(), out.get() + 24), expected);
  // Device rows of a 1-bit source are padded to 2 bytes only.
  const std::vector<uint8_t> device = {0xA0, 0, 0x40, 0};
  out = ConvertRGB(3, 2, 1, kBlackWhite, device, true);
  ASSERT_TRUE(out);
  EXPECT_EQ(std::vector<uint8_t>(out.get(), out.get() + 24), expected);

  struct Case {
    int bits;
    std::vector<uint8_t> source;  // one row of 2 pixels
    std::vector<uint8_t> bgr;     // both pixels, blue, green, red
  };
  const std::vector<RgbQuad> table = {RgbQuad{1, 2, 3, 0}, RgbQuad{4, 5, 6, 0}};
  // At 4 bits the high half comes first, so 0x10 is index 1, then 0. The 16-bit pixels are stored
  // low byte first: 0xF81F has 31 in red and blue, and 31 * 8 = 248, not 255; 0x07E0 has 63 in
  // green, and 63 * 4 = 252.
  const Case cases[] = {
      {4, {0x10, 0, 0, 0}, {4, 5, 6, 1, 2, 3}},
      {8, {1, 0, 0, 0}, {4, 5, 6, 1, 2, 3}},
      {8, {7, 0, 0, 0}, {0, 0, 0, 1, 2, 3}},  // past the table: black
      {16, {0x1F, 0xF8, 0xE0, 0x07}, {248, 0, 248, 0, 252, 0}},
      {24, {1, 2, 3, 4, 5, 6, 0, 0}, {1, 2, 3, 4, 5, 6}},
      {32, {10, 20, 30, 40, 50, 60, 70, 80}, {30, 20, 10, 70, 60, 50}},
      {34, {0, 10, 20, 30, 0, 50, 60, 70}, {30, 20, 10, 70, 60, 50}},
  };
  for (const Case& c : cases) {
    out = ConvertRGB(2, 1, c.bits, table, c.source, false);
    ASSERT_TRUE(out) << c.bits;
    EXPECT_EQ(std::vector<uint8_t>(out.get(), out.get() + 6), c.bgr) << c.bits;
  }
  // 12 is not a known bit count, so there is no result.
  EXPECT_FALSE(ConvertRGB(2, 1, 12, table, cases[0].source, false));
  // A source shorter than its rows is refused, not read past.
  EXPECT_FALSE(ConvertRGB(2, 2, 24, table, cases[4].source, false));
  EXPECT_FALSE(ConvertRGB(70000, 1, 24, table, cases[4].source, false));
}

TEST(PixelConversionTest, MasksGiveAlphaInDeviceAndDibForm) {
  // 2 x 2: top row opaque, transparent; bottom row transparent, opaque.
  const std::vector<uint8_t> device = {0x80, 0, 0x40, 0};           // top-down, rows of 2
  const std::vector<uint8_t> dib = {0x40, 0, 0, 0, 0x80, 0, 0, 0};  // bottom-up, rows of 4
  // Both masks describe the same picture, so the loop expects the same alphas; the flag tells the
  // function which layout it is given.
  for (const auto& [mask, flag] : {std::pair{device, false}, std::pair{dib, true}}) {
    std::vector<RGBA> rgba(4, RGBA{9, 9, 9, 9});
    ASSERT_TRUE(PixelsToRGBA(2, 2, 1, {}, mask, rgba, true, 1.0f, flag));
    // Bottom-up RGBA rows: row 0 is the bottom row.
    EXPECT_EQ(rgba[0].alpha, 0);
    EXPECT_EQ(rgba[1].alpha, 255);
    EXPECT_EQ(rgba[2].alpha, 255);
    EXPECT_EQ(rgba[3].alpha, 0);
    EXPECT_EQ(rgba[0].red, 9);  // colours untouched
  }
  std::vector<RGBA> rgba(4);
  // A single opaque mask pixel is stretched over all four. The factor 0.5 makes the alpha 127.5,
  // which is cut to 127.
  ASSERT_TRUE(StretchedPixelsToRGBA(2, 2, 1, {}, std::vector<uint8_t>{0x80, 0}, 1, 1, rgba, true, 0.5f, false));
  for (const RGBA& p : rgba) EXPECT_EQ(p.alpha, 127);
  // Two device rows need 4 bytes, so a mask of 1 byte is refused.
  EXPECT_FALSE(PixelsToRGBA(2, 2, 1, {}, std::vector<uint8_t>{0x80}, rgba, true, 1.0f, false));
}

TEST(PixelConversionTest, ColourToleranceSoftensAlphaNearTheKey) {
  std::vector<RGBA> pixels = {RGBA{100, 100, 100, 255}, RGBA{103, 103, 103, 255}, RGBA{110, 110, 110, 255},
                              RGBA{200, 200, 200, 255}};
  // A pixel that differs by 3 in every channel has distance 3, so the channels are not added up.
  // Between the limits alpha is d / high and not measured from low: distance 10 gives 127, where
  // (10 - 5) / 15 would give 85.
  ColorToleranceAlpha(pixels, 0x02646464, 5, 20);  // the allocator's marker is ignored
  EXPECT_EQ(pixels[0].alpha, 0);
  EXPECT_EQ(pixels[1].alpha, 0);                          // d 3 < low
  EXPECT_EQ(pixels[2].alpha, uint8_t(10.0f / 20 * 255));  // low <= d 10 < high
  EXPECT_EQ(pixels[3].alpha, 255);
  std::vector<RGBA> exact = {RGBA{100, 100, 100, 255}, RGBA{101, 100, 100, 255}};
  // With both limits 0 only the exact colour is cleared; a difference of 1 in one channel stays
  // opaque.
  ColorToleranceAlpha(exact, 0x646464, 0, 0);
  EXPECT_EQ(exact[0].alpha, 0);
  EXPECT_EQ(exact[1].alpha, 255);
}

TEST(PixelConversionTest, NativeRowsFromRGBAArePadded) {
  const std::vector<RGBA> rgba = {RGBA{1, 2, 3, 4}, RGBA{5, 6, 7, 8}, RGBA{9, 10, 11, 12}, RGBA{13, 14, 15, 16}};
  int rowBytes = 0;
  PixelBlock native = ConvertToNativePixels(rgba, rowBytes, 1, 4);
  ASSERT_TRUE(native);
  EXPECT_EQ(rowBytes, 4);
  // Each row holds one pixel and a padding byte, so byte 4 is the blue of the second pixel and
  // byte 6 its red.
  EXPECT_EQ(native[4], 7);
  EXPECT_EQ(native[6], 5);
  EXPECT_FALSE(ConvertToNativePixels(rgba, rowBytes, 2, 4));  // too few pixels
  // Nine 1-bit pixels need 2 bytes. Device rows stay at 2, giving 20 for ten rows; DIB rows grow
  // to 4, giving 40.
  EXPECT_EQ(RetrieveImageSize(9, 10, 1, true), 20);
  EXPECT_EQ(RetrieveImageSize(9, 10, 1, false), 40);
  EXPECT_EQ(RetrieveImageSize(3, 2, 24, false), 24);
  // 34 bits takes 4 bytes a pixel: 3 * 4 * 2 = 24, the same as 24 bits reaches with 9 bytes padded
  // to 12.
  EXPECT_EQ(RetrieveImageSize(3, 2, 34, false), 24);
  EXPECT_EQ(CountSetBits(0xF800), 5);
  EXPECT_EQ(CountLowZeroBits(0x7E0), 5);
}

TEST(PixelConversionTest, BlockToRGBASkipsPixelsOutsideEitherPicture) {
  std::vector<RGBA> rgba(4, RGBA{0, 0, 0, 77});
  const std::vector<uint8_t> source = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
  // The 2 x 2 block starts at (1, 1) of a 2 x 2 target, so only its first pixel fits and lands at
  // index 3. With the last argument false the alpha 77 is kept.
  BlockToRGBA(rgba, 2, 2, 1, 1, source, 2, 2, 0, 0, 2, 2, false);
  EXPECT_EQ(rgba[3], (RGBA{3, 2, 1, 77}));
  EXPECT_EQ(rgba[0], (RGBA{0, 0, 0, 77}));
  BlockToRGBA(rgba, 2, 2, 0, 0, source, 2, 2, 1, 1, 1, 1, true);
  // With the last argument true, alpha comes from the brightness of the source pixel: (22 * 5 +
  // 66) >> 4 = 11. The weights 5, 6 and 5 add up to 16, so white gives exactly 255.
  EXPECT_EQ(rgba[0].alpha, ((10 + 12) * 5 + 11 * 6) >> 4);
}

// A 24-bit picture of w x h pixels of one colour (blue, green, red).
ImageStruct* Solid24(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
  ImageStruct* image = CreateEmptyImage();
  const int64_t size = RetrieveImageSize(w, h, 24, false);
  PixelBlock pixels = NewPixelBlock(size_t(size));
  std::fill(pixels.get(), pixels.get() + size, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // size / h is the padded row length, 8 for a width of 2; stepping by 3 * w would drift into
      // the padding.
      uint8_t* p = pixels.get() + y * (size / h) + 3 * x;
      p[0] = b, p[1] = g, p[2] = r;
    }
  }
  image->SetImage(DibInfo::Make(w, h, 24), std::move(pixels));
  return image;
}

TEST(PixelConversionTest, CopyBlockCopiesOnlyTheOverlap) {
  ImageStruct* source = Solid24(2, 2, 10, 20, 30);
  ImageStruct* destination = Solid24(3, 3, 0, 0, 0);
  // The 2 x 2 block is placed at (2, 2) of a 3 x 3 picture, so one pixel overlaps and the other
  // three are skipped without failing the call.
  EXPECT_TRUE(CopyBlockBetween2ImageStruct(source, 0, 0, destination, 2, 2, 2, 2));
  float c[4];
  ASSERT_TRUE(destination->GetPixelColor(2, 2, c, false));
  EXPECT_FLOAT_EQ(c[0], 30 / 255.0f);
  ASSERT_TRUE(destination->GetPixelColor(1, 1, c, false));
  EXPECT_FLOAT_EQ(c[0], 0);
  EXPECT_FALSE(CopyBlockBetween2ImageStruct(nullptr, 0, 0, destination, 0, 0, 1, 1));

  // An alpha source mixes over an alpha destination by its alpha.
  auto* alpha = static_cast<DibImageStruct*>(CreateEmptyImage());
  PixelBlock rgba = NewPixelBlock(4);
  // Alpha 51 is a weight of 0.2: red becomes about 0.2 * 200 = 40 and blue about 0.8 * 100 = 80,
  // while the opaque target stays opaque.
  rgba[0] = 200, rgba[1] = 100, rgba[2] = 0, rgba[3] = 51;
  alpha->SetRGBAImage(DibInfo::Make(1, 1, 32), std::move(rgba));
  auto* under = static_cast<DibImageStruct*>(CreateEmptyImage());
  PixelBlock below = NewPixelBlock(4);
  below[0] = 0, below[1] = 0, below[2] = 100, below[3] = 255;
  under->SetRGBAImage(DibInfo::Make(1, 1, 32), std::move(below));
  EXPECT_TRUE(CopyBlockBetween2ImageStruct(alpha, 0, 0, under, 0, 0, 1, 1));
  const RGBA mixed = under->Rgba()[0];
  const float a = 51 / 255.0f;
  EXPECT_EQ(mixed.red, uint8_t(a * 200 + (1 - a) * 0));
  EXPECT_EQ(mixed.blue, uint8_t(a * 0 + (1 - a) * 100));
  EXPECT_EQ(mixed.alpha, 255);
  // There is no fixture here to own the pictures, so the test deletes all four.
  for (ImageStruct* image : {source, destination, static_cast<ImageStruct*>(alpha), static_cast<ImageStruct*>(under)}) {
    DeleteImageStruct(image);
  }
}

}  // namespace
