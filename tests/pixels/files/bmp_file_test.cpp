// BMP files: pictures written and read back at every bit count, the forms
// the reader converts (derived sizes, run lengths, 16 bits, top-down rows)
// and damaged files.
#include "engine/pixels/files/bmp_file.h"

#include <gtest/gtest.h>

#include "tests/pixels/files/image_test_files.h"
#include "tests/support/temp_folder.h"

namespace {

using image_test::BmpFields;
using image_test::Bytes;
using image_test::Fields;
using image_test::MakeBmp;
using image_test::ReadImage;

// Builds BMP files in memory or through SaveToBmpFile, loads them with LoadBmpImage and compares
// header, colour table and pixel bytes. Pattern and Palette supply repeatable data whose
// neighbouring values differ, so a shifted row or swapped channel is noticed. Pictures whose alpha
// counts are compared through rgbaPixels in red, green, blue, alpha order; the others through
// nativePixels, as bottom-up rows padded to four bytes. The later tests change single header
// fields, masks or lengths to fix what the reader converts and what it refuses.
std::vector<uint8_t> Pattern(size_t size, int seed) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 37 + size_t(seed));
  return bytes;
}

// The entries run blue, green, red and a fourth byte of 0. The values wrap at 256, but the first
// byte alone keeps up to 256 entries distinct.
std::vector<RgbQuad> Palette(int entries) {
  std::vector<RgbQuad> colors;
  for (int i = 0; i < entries; ++i) colors.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), 0});
  return colors;
}

TEST(BmpFile, WrittenPicturesReadBackTheSame) {
  TempFolder folder;
  struct Case {
    int bits;
    int colors;
  };
  // 8 bits with 17 colours: a table shorter than the 256 entries written.
  for (const Case c : {Case{1, 2}, Case{4, 16}, Case{8, 256}, Case{8, 17}, Case{24, 0}, Case{32, 0}}) {
    // Shows bits and colours as one number: 8 bits with 17 colours reads 8017.
    SCOPED_TRACE(c.bits * 1000 + c.colors);
    const int width = 5, height = 3;
    // Rows are padded to four bytes: five pixels take 16 bytes at 24 bits and 4 bytes at 1 bit.
    // Pattern fills the padding too, so the comparison below also covers it.
    const size_t size = size_t(RowBytes(width, c.bits, 4)) * height;
    std::vector<uint8_t> pixels = Pattern(size, c.bits);
    if (c.bits == 8) {
      // Keeps each index inside the table, which matters for the case with 17 colours.
      for (uint8_t& p : pixels) p = uint8_t(p % c.colors);
    }
    const auto image = c.bits == 32 ? image_test::RgbaImage(width, height, pixels)
                                    : image_test::NativeImage(width, height, c.bits, pixels, Palette(c.colors));
    const std::string path = folder / ("picture" + std::to_string(c.bits) + ".bmp");
    ASSERT_TRUE(SaveToBmpFile(path.c_str(), image.get(), false));

    const auto read = ReadImage(LoadBmpImage, image_test::ReadFile(path));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Width(), width);
    EXPECT_EQ(read->Height(), height);
    EXPECT_EQ(read->BitmapInfo()->header.bitCount, c.bits);
    if (c.bits == 32) {
      EXPECT_TRUE(IfUseAlpha(read.get()));
      EXPECT_EQ(Bytes(read->rgbaPixels.get(), size), pixels);
    } else {
      EXPECT_EQ(Bytes(read->nativePixels.get(), size), pixels);
      // The 17-colour table must come back with 17 entries, not 256.
      EXPECT_EQ(read->BitmapInfo()->colors, Palette(c.colors));
    }
  }
}

TEST(BmpFile, WritesIntoANewFolderOnlyWhenAsked) {
  TempFolder folder;
  const auto image = image_test::NativeImage(1, 1, 24, {1, 2, 3, 0});
  const std::string path = folder / "new/picture.bmp";
  // The order matters: the folder must still be missing here. The next call creates it, so the
  // refusals after that can only come from the image.
  EXPECT_FALSE(SaveToBmpFile(path.c_str(), image.get(), false));
  EXPECT_TRUE(SaveToBmpFile(path.c_str(), image.get(), true));
  EXPECT_FALSE(SaveToBmpFile(path.c_str(), nullptr, true));
  const auto empty = image_test::ImagePtr(CreateEmptyImage());
  EXPECT_FALSE(SaveToBmpFile(path.c_str(), empty.get(), true));
}

TEST(BmpFile, ReadsDerivedSizesRunLengthsSixteenBitsAndTopDownRows) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    int bits;
    std::vector<uint8_t> pixels;  // as read: bottom-up rows padded to 4
  };
  // Two table entries of four bytes, black and white, to go with colorsUsed = 2.
  const std::vector<uint8_t> gray = {0, 0, 0, 0, 255, 255, 255, 0};
  std::vector<Case> cases;
  cases.push_back({"image size 0", MakeBmp({}, {}, Pattern(16, 1)), 24, Pattern(16, 1)});
  BmpFields rle8 = Fields(4, 2, 8, 1);
  rle8.colorsUsed = 2;
  // {2, 5} is a run of two fives and {0, 0} ends the row, leaving its last two pixels 0. {0, 3, 7,
  // 8, 9, 0} is three literal pixels plus a byte that pads them to an even length, and {0, 1} ends
  // the picture.
  cases.push_back({"RLE8", MakeBmp(rle8, gray, {2, 5, 0, 0, 0, 3, 7, 8, 9, 0, 0, 1}), 8, {5, 5, 0, 0, 7, 8, 9, 0}});
  BmpFields delta = Fields(3, 2, 8, 1);
  delta.colorsUsed = 2;
  // {0, 2, 1, 1} moves one pixel right and one row up, then {1, 9} writes one pixel. Rows of three
  // pixels are padded to four bytes, so the 9 lands at byte 4 + 1 = 5 and skipped pixels read as
  // 0.
  cases.push_back({"RLE8 move", MakeBmp(delta, gray, {0, 2, 1, 1, 1, 9, 0, 1}), 8, {0, 0, 0, 0, 0, 9, 0, 0}});
  BmpFields rle4 = Fields(5, 1, 4, 2);
  rle4.colorsUsed = 2;
  // Run values are pairs of 4-bit pixels used in turn: {3, 0x12} gives 1, 2, 1. The literal {0, 3,
  // 0x34, 0x50} adds 3, 4, 5, so the row packs to 0x12, 0x13, 0x45.
  cases.push_back({"RLE4", MakeBmp(rle4, gray, {3, 0x12, 0, 3, 0x34, 0x50, 0, 1}), 4, {0x12, 0x13, 0x45, 0}});
  // Runs that reach past the picture stop at its end.
  std::vector<uint8_t> long_runs;
  // Forty runs of 255 make 10200 pixels for a picture that holds 8.
  for (int i = 0; i < 40; ++i) long_runs.insert(long_runs.end(), {255, 7});
  cases.push_back({"RLE8 past the end", MakeBmp(rle8, gray, long_runs), 8, std::vector<uint8_t>(8, 7)});
  const BmpFields red16 = Fields(1, 1, 16);
  cases.push_back({"16-bit red", MakeBmp(red16, {}, {0x00, 0x7C, 0, 0}), 24, {0, 0, 255, 0}});
  const BmpFields topDown = Fields(1, -2);
  // A negative height stores the top row first, so the two rows swap places and the height is
  // reported as positive.
  cases.push_back({"top-down", MakeBmp(topDown, {}, {1, 2, 3, 0, 4, 5, 6, 0}), 24, {4, 5, 6, 0, 1, 2, 3, 0}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto image = ReadImage(LoadBmpImage, c.file);
    ASSERT_TRUE(image);
    const DibHeader& header = image->BitmapInfo()->header;
    EXPECT_EQ(header.bitCount, c.bits);
    EXPECT_EQ(header.compression, 0u);
    EXPECT_GT(header.height, 0);
    // Converted 16-bit pixels get a header of their own, without a size.
    EXPECT_EQ(header.imageSize, c.name == std::string("16-bit red") ? 0u : c.pixels.size());
    EXPECT_EQ(Bytes(image->nativePixels.get(), c.pixels.size()), c.pixels);
  }
}

// What one pixel of a file reads as: native blue, green, red bytes, or
// red, green, blue, alpha bytes whose alpha counts.
struct MaskedCase {
  const char* name;
  std::vector<uint8_t> file;
  int bits;
  std::vector<uint8_t> pixel;
};

// The masks go in the order red, green, blue and, where given, alpha.
BmpFields Masked(uint32_t headerSize, uint16_t bits, uint32_t compression, std::vector<uint32_t> masks) {
  BmpFields fields = Fields(1, 1, bits, compression);
  fields.headerSize = headerSize;
  fields.masks = std::move(masks);
  return fields;
}

TEST(BmpFile, SixteenAndThirtyTwoBitPixelsFollowTheirMasks) {
  // Pixels are little-endian words, so the red mask 0xFF0000 picks the third byte stored and the
  // bytes run blue, green, red, alpha.
  const std::vector<uint32_t> bgra = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
  // Narrow channels widen by repeating their high bits: blue 16 of 31 becomes 16 * 8 + 16 / 4 =
  // 132, and green 1 of 63 becomes 4. In the 4-4-4-4 case the word is 0xF15A, so alpha F, red 1,
  // green 5 and blue A double to 0xFF, 0x11, 0x55 and 0xAA.
  const std::vector<MaskedCase> cases = {
      // A plain 32-bit file: blue, green, red, and a fourth byte that is no
      // alpha.
      {"32 bits", MakeBmp(Fields(1, 1, 32), {}, {10, 20, 30, 0}), 24, {10, 20, 30}},
      {"32 bits, version 4 alpha", MakeBmp(Masked(108, 32, 0, bgra), {}, {10, 20, 30, 128}), 32, {30, 20, 10, 128}},
      {"32 bits, version 5 fields", MakeBmp(Masked(124, 32, 3, bgra), {}, {10, 20, 30, 0}), 32, {30, 20, 10, 0}},
      {"32 bits, version 5 without alpha", MakeBmp(Masked(124, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0}), {}, {10, 20, 30, 7}),
       24, {10, 20, 30}},
      {"32 bits, red first", MakeBmp(Masked(40, 32, 3, {0xFF, 0xFF00, 0xFF0000}), {}, {30, 20, 10, 0}), 24, {10, 20, 30}},
      {"32 bits, 10-10-10", MakeBmp(Masked(40, 32, 3, {0x3FF00000, 0xFFC00, 0x3FF}), {}, {0xFF, 0x03, 0xF0, 0x3F}),
       24, {255, 0, 255}},
      // 16 bits without masks: 5-5-5, widened by repeating the high bits.
      {"16 bits, red", MakeBmp(Fields(1, 1, 16), {}, {0x00, 0x7C, 0, 0}), 24, {0, 0, 255}},
      {"16 bits, green", MakeBmp(Fields(1, 1, 16), {}, {0xE0, 0x03, 0, 0}), 24, {0, 255, 0}},
      {"16 bits, half blue", MakeBmp(Fields(1, 1, 16), {}, {0x10, 0x00, 0, 0}), 24, {132, 0, 0}},
      {"16 bits, 5-6-5", MakeBmp(Masked(40, 16, 3, {0xF800, 0x07E0, 0x001F}), {}, {0x20, 0xF8, 0, 0}), 24, {0, 4, 255}},
      {"16 bits, version 4 1-5-5-5", MakeBmp(Masked(108, 16, 3, {0x7C00, 0x03E0, 0x001F, 0x8000}), {}, {0x00, 0x7C, 0, 0}),
       32, {255, 0, 0, 0}},
      {"16 bits, version 4 4-4-4-4", MakeBmp(Masked(108, 16, 3, {0x0F00, 0x00F0, 0x000F, 0xF000}), {}, {0x5A, 0xF1, 0, 0}),
       32, {0x11, 0x55, 0xAA, 0xFF}},
  };
  for (const MaskedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto image = ReadImage(LoadBmpImage, c.file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->BitmapInfo()->header.bitCount, c.bits);
    // Declared alpha counts even where the pixel's alpha is 0, so such a pixel is not turned
    // opaque.
    EXPECT_EQ(IfUseAlpha(image.get()), c.bits == 32);
    const void* pixels = c.bits == 32 ? static_cast<const void*>(image->rgbaPixels.get()) : image->nativePixels.get();
    EXPECT_EQ(Bytes(pixels, c.pixel.size()), c.pixel);
  }
}

TEST(BmpFile, ShortAndLongHeadersReadLikeTheCommonOne) {
  BmpFields os2 = Fields(2, 1, 8);
  os2.headerSize = 12;
  // Three bytes a table entry: blue, green, red.
  std::vector<uint8_t> table(256 * 3, 0);
  // Entry 1 starts at byte 3 here. Reading four bytes an entry would shift every colour after the
  // first.
  table[3] = 40, table[4] = 50, table[5] = 60;
  const auto fromOs2 = ReadImage(LoadBmpImage, MakeBmp(os2, table, {1, 0, 0, 0}));
  ASSERT_TRUE(fromOs2);
  EXPECT_EQ(fromOs2->Width(), 2);
  EXPECT_EQ(Bytes(fromOs2->nativePixels.get(), 4), (std::vector<uint8_t>{1, 0, 0, 0}));
  ASSERT_EQ(fromOs2->BitmapInfo()->colors.size(), 256u);
  EXPECT_EQ(fromOs2->BitmapInfo()->colors[1], (RgbQuad{40, 50, 60, 0}));

  // A version 5 palette file: the table follows the 124 bytes.
  BmpFields v5 = Fields(1, 2, 1);
  v5.headerSize = 124;
  const auto fromV5 = ReadImage(LoadBmpImage, MakeBmp(v5, {0, 0, 0, 0, 9, 8, 7, 0}, {0x80, 0, 0, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(fromV5);
  // Whatever header the file had, the picture carries the common one of 40 bytes.
  EXPECT_EQ(fromV5->BitmapInfo()->header.size, 40u);
  EXPECT_EQ(fromV5->BitmapInfo()->colors[1], (RgbQuad{9, 8, 7, 0}));
  EXPECT_EQ(Bytes(fromV5->nativePixels.get(), 8), (std::vector<uint8_t>{0x80, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(BmpFile, ThirtyTwoBitPicturesAreWrittenBlueFirstWithTheirAlphaDeclared) {
  TempFolder folder;
  const auto image = image_test::RgbaImage(1, 1, {30, 20, 10, 128});
  const std::string path = folder / "alpha.bmp";
  ASSERT_TRUE(SaveToBmpFile(path.c_str(), image.get(), false));
  const std::vector<uint8_t> file = image_test::ReadFile(path);
  // File header, version 4 header and one pixel, with no colour table between them.
  ASSERT_EQ(file.size(), 14u + 108u + 4u);
  ByteReader in(file);
  in.Seek(14);
  EXPECT_EQ(in.U32(), 108u);
  // The compression field lies 16 bytes into the bitmap header: 14 + 16 = 30. The masks follow the
  // first 40 bytes of that header, at 14 + 40 = 54.
  in.Seek(30);
  EXPECT_EQ(in.U32(), 3u);  // BITFIELDS
  in.Seek(54);
  EXPECT_EQ(in.U32(), 0x00FF0000u);
  EXPECT_EQ(in.U32(), 0x0000FF00u);
  EXPECT_EQ(in.U32(), 0x000000FFu);
  EXPECT_EQ(in.U32(), 0xFF000000u);
  EXPECT_EQ(std::vector<uint8_t>(file.end() - 4, file.end()), (std::vector<uint8_t>{10, 20, 30, 128}));
}

TEST(BmpFile, RunLengthPicturesLargerThanTheirDataAreRefused) {
  // 16384 x 16384 at 8 bits (256 MiB) from a 58-byte file without data.
  BmpFields huge = Fields(16384, 16384, 8, 1);
  huge.colorsUsed = 1;
  const std::vector<uint8_t> file = MakeBmp(huge, {0, 0, 0, 0}, {});
  EXPECT_EQ(file.size(), 58u);
  EXPECT_FALSE(ReadImage(LoadBmpImage, file));
  BmpFields huge4 = Fields(16384, 16384, 4, 2);
  huge4.colorsUsed = 1;
  // The only data here is an end of row and an end of picture, which describe no pixels.
  EXPECT_FALSE(ReadImage(LoadBmpImage, MakeBmp(huge4, {0, 0, 0, 0}, {0, 0, 0, 1})));
  // A picture its data can describe is read, even when the data ends early.
  BmpFields wide = Fields(4000, 2, 8, 1);
  wide.colorsUsed = 1;
  // One run of 255 pixels stands for a picture of 8000, so the size limit must leave room for rows
  // that are mostly skipped.
  const auto image = ReadImage(LoadBmpImage, MakeBmp(wide, {0, 0, 0, 0}, {255, 0, 0, 1}));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Width(), 4000);
}

TEST(BmpFile, ReversedRowsOfOneBitFilesFillTheBufferFromItsEnd) {
  const BmpFields fields = Fields(8, 2, 1);
  // Each row is one byte of pixels padded to four. With the last argument true, the row stored
  // first in the file ends up last in the buffer.
  FILE* file = image_test::OpenBytes(MakeBmp(fields, {0, 0, 0, 0, 255, 255, 255, 0}, {0xF0, 0, 0, 0, 0x0F, 0, 0, 0}));
  std::unique_ptr<DibInfo> info;
  PixelBlock pixels;
  ASSERT_TRUE(ReadBmpFile(file, info, pixels, true));
  std::fclose(file);
  EXPECT_EQ(Bytes(pixels.get(), 8), (std::vector<uint8_t>{0x0F, 0, 0, 0, 0xF0, 0, 0, 0}));
  EXPECT_EQ(info->colors.size(), 2u);
}

TEST(BmpFile, DamagedFilesGiveNoPicture) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
  };
  BmpFields wrongType, version5, hugeTable = Fields(2, 2, 8), cutShort;
  // One above 0x4D42, the little-endian value of "BM".
  wrongType.type = 0x4D43;
  version5.headerSize = 64;
  hugeTable.colorsUsed = 100000;
  // Declares 16 bytes of pixels, while the case below supplies 10.
  cutShort.imageSize = 16;
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"wrong type", MakeBmp(wrongType, {}, Pattern(16, 1))});
  cases.push_back({"header of an unknown size", MakeBmp(version5, {}, Pattern(16, 1))});
  cases.push_back({"unknown bit count", MakeBmp(Fields(2, 2, 7), {}, Pattern(16, 1))});
  cases.push_back({"no width", MakeBmp(Fields(0, 2), {}, {})});
  cases.push_back({"huge width", MakeBmp(Fields(70000, 1), {}, Pattern(16, 1))});
  // Each side is below the refused 70000, but three bytes a pixel make 10.8 billion bytes, more
  // than 32 bits can count.
  cases.push_back({"huge picture", MakeBmp(Fields(60000, 60000), {}, Pattern(16, 1))});
  // INT32_MIN has no positive counterpart in 32 bits, so it cannot be negated like other top-down
  // heights.
  cases.push_back({"lowest height", MakeBmp(Fields(2, INT32_MIN), {}, Pattern(16, 1))});
  cases.push_back({"huge table", MakeBmp(hugeTable, {}, Pattern(16, 1))});
  cases.push_back({"no pixels", MakeBmp({}, {}, {})});
  cases.push_back({"pixels cut short", MakeBmp(cutShort, {}, Pattern(10, 1))});
  // Run lengths are accepted only for bottom-up rows, and only at the bit count that belongs to
  // their compression.
  cases.push_back({"top-down run lengths", MakeBmp(Fields(2, -2, 8, 1), {}, {0, 1})});
  cases.push_back({"run lengths of 24 bits", MakeBmp(Fields(2, 2, 24, 1), {}, {0, 1})});
  cases.push_back({"JPEG inside", MakeBmp(Fields(2, 2, 24, 4), {}, Pattern(16, 1))});
  // In the first entry red and green share bit 0x0400. In the second, green 0x0360 has a hole at
  // bit 0x0080, so its bits are not one unbroken run.
  const struct {
    const char* name;
    uint16_t bits;
    std::vector<uint32_t> masks;
  } badMasks[] = {
      {"overlapping masks", 16, {0x7C00, 0x07E0, 0x001F}},
      {"broken mask", 16, {0x7C00, 0x0360, 0x001F}},
      {"no red", 32, {0, 0xFF00, 0xFF}},
      {"mask past 16 bits", 16, {0x1F0000, 0x07E0, 0x001F}},
      {"masks for 24 bits", 24, {0xFF0000, 0xFF00, 0xFF}},
      {"masks cut short", 32, {0xFF0000}},
  };
  for (const auto& bad : badMasks) {
    BmpFields fields = Fields(1, 1, bad.bits, 3);
    fields.masks = bad.masks;
    // With too few masks the file must end right after them, or pixel bytes would be read as the
    // missing masks.
    cases.push_back({bad.name, MakeBmp(fields, {}, bad.masks.size() < 3 ? std::vector<uint8_t>{} : Pattern(4, 1))});
  }
  auto cut = MakeBmp({}, {}, Pattern(16, 1));
  // Leaves the 14-byte file header and only 16 of the 40 header bytes.
  cut.resize(30);
  cases.push_back({"header cut short", cut});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ReadImage(LoadBmpImage, c.file));
  }
}

}  // namespace
