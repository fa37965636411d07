// BMP files: pictures written and read back at every bit count, the forms
// the reader converts (derived sizes, run lengths, 16 bits, top-down rows)
// and damaged files.
#include "engine/platform/image/files/bmp_file.h"

#include <gtest/gtest.h>

#include "tests/platform/image/files/image_test_files.h"
#include "tests/support/temp_folder.h"

namespace {

using image_test::BmpFields;
using image_test::Bytes;
using image_test::Fields;
using image_test::MakeBmp;
using image_test::ReadImage;

// Gives byte i the value i * 37 + seed, modulo 256; with seed 1 that is 1, 38, 75 and so on. As 37
// is odd, no value repeats within 256 bytes, so shifted or swapped rows show up in a comparison.
std::vector<uint8_t> Pattern(size_t size, int seed) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 37 + size_t(seed));
  return bytes;
}

// Entry 100 is 100, 155, 44 (300 modulo 256) and 0, so swapped colour channels would be noticed.
// With 0 entries the table is empty, as the 24-bit case expects.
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
    SCOPED_TRACE(c.bits * 1000 + c.colors);
    const int width = 5, height = 3;
    // Rows are padded to 4 bytes: five pixels of 24 bits take 15 bytes, so a row has 16 and the
    // picture 48. The padding is filled with the pattern too and compared after reading.
    const size_t size = size_t(RowBytes(width, c.bits, 4)) * height;
    std::vector<uint8_t> pixels = Pattern(size, c.bits);
    // An 8-bit pixel is an index into the colour table, so it is brought below the number of
    // colours. At 1 and 4 bits the table is full and any value fits.
    if (c.bits == 8) {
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
    // Pictures of 32 bits come back in rgbaPixels, the others in nativePixels together with their
    // colour table.
    if (c.bits == 32) {
      EXPECT_TRUE(IfUseAlpha(read.get()));
      EXPECT_EQ(Bytes(read->rgbaPixels.get(), size), pixels);
    } else {
      EXPECT_EQ(Bytes(read->nativePixels.get(), size), pixels);
      EXPECT_EQ(read->BitmapInfo()->colors, Palette(c.colors));
    }
  }
}

TEST(BmpFile, WritesIntoANewFolderOnlyWhenAsked) {
  TempFolder folder;
  const auto image = image_test::NativeImage(1, 1, 24, {1, 2, 3, 0});
  const std::string path = folder / "new/picture.bmp";
  EXPECT_FALSE(SaveToBmpFile(path.c_str(), image.get(), false));
  EXPECT_TRUE(SaveToBmpFile(path.c_str(), image.get(), true));
  // The folder exists by now and creating it is allowed, so the two refusals that follow come from
  // the missing and the empty picture alone.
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
  const std::vector<uint8_t> gray = {0, 0, 0, 0, 255, 255, 255, 0};
  std::vector<Case> cases;
  cases.push_back({"image size 0", MakeBmp({}, {}, Pattern(16, 1)), 24, Pattern(16, 1)});
  BmpFields rle8 = Fields(4, 2, 8, 1);
  rle8.colorsUsed = 2;
  // The run 2, 5 gives two fives and 0, 0 ends the row, leaving zeros. Then 0, 3 announces three
  // literal bytes, 7, 8 and 9, followed by a filler byte to keep the count even, and 0, 1 ends the
  // picture.
  cases.push_back({"RLE8", MakeBmp(rle8, gray, {2, 5, 0, 0, 0, 3, 7, 8, 9, 0, 0, 1}), 8, {5, 5, 0, 0, 7, 8, 9, 0}});
  BmpFields delta = Fields(3, 2, 8, 1);
  delta.colorsUsed = 2;
  // The code 0, 2, 1, 1 moves one pixel right and one row up. Rows of three pixels take 4 bytes,
  // so the single 9 lands at 4 + 1 = 5, and the skipped pixels stay 0.
  cases.push_back({"RLE8 move", MakeBmp(delta, gray, {0, 2, 1, 1, 1, 9, 0, 1}), 8, {0, 0, 0, 0, 0, 9, 0, 0}});
  BmpFields rle4 = Fields(5, 1, 4, 2);
  rle4.colorsUsed = 2;
  // The run 3, 0x12 alternates its two halves into 1, 2, 1, and the literal part adds 3, 4, 5.
  // That is one pixel more than the width of 5; the last lands in the padding of the row.
  cases.push_back({"RLE4", MakeBmp(rle4, gray, {3, 0x12, 0, 3, 0x34, 0x50, 0, 1}), 4, {0x12, 0x13, 0x45, 0}});
  // Runs that reach past the picture stop at its end.
  std::vector<uint8_t> long_runs;
  for (int i = 0; i < 40; ++i) long_runs.insert(long_runs.end(), {255, 7});
  cases.push_back({"RLE8 past the end", MakeBmp(rle8, gray, long_runs), 8, std::vector<uint8_t>(8, 7)});
  const BmpFields red16 = Fields(1, 1, 16);
  // The two bytes form 0xF800, whose upper five bits are red: 31 * 8 = 248, stored third because
  // the order is blue, green, red.
  cases.push_back({"16-bit red", MakeBmp(red16, {}, {0x00, 0xF8, 0, 0}), 24, {0, 0, 248, 0}});
  const BmpFields topDown = Fields(1, -2);
  // A negative height means the top row comes first in the file. The reader swaps the rows and
  // makes the height positive.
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

TEST(BmpFile, ReversedRowsOfOneBitFilesFillTheBufferFromItsEnd) {
  const BmpFields fields = Fields(8, 2, 1);
  FILE* file = image_test::OpenBytes(MakeBmp(fields, {0, 0, 0, 0, 255, 255, 255, 0}, {0xF0, 0, 0, 0, 0x0F, 0, 0, 0}));
  std::unique_ptr<DibInfo> info;
  PixelBlock pixels;
  // The last argument asks for reversed rows: the first row of the file, 0xF0, ends up in the last
  // four bytes of the buffer.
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
  // A BMP file starts with the letters BM, read as 0x4D42; this value differs from it in one bit.
  wrongType.type = 0x4D43;
  version5.headerSize = 124;
  hugeTable.colorsUsed = 100000;
  cutShort.imageSize = 16;
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"wrong type", MakeBmp(wrongType, {}, Pattern(16, 1))});
  cases.push_back({"version 5 header", MakeBmp(version5, {}, Pattern(16, 1))});
  cases.push_back({"unknown bit count", MakeBmp(Fields(2, 2, 7), {}, Pattern(16, 1))});
  cases.push_back({"no width", MakeBmp(Fields(0, 2), {}, {})});
  cases.push_back({"huge width", MakeBmp(Fields(70000, 1), {}, Pattern(16, 1))});
  // At 24 bits this needs 180000 * 60000 bytes, about 10.8 billion, more than 32 bits can count.
  cases.push_back({"huge picture", MakeBmp(Fields(60000, 60000), {}, Pattern(16, 1))});
  // The lowest 32-bit number has no positive counterpart, so this height cannot be turned round
  // like that of other top-down pictures.
  cases.push_back({"lowest height", MakeBmp(Fields(2, INT32_MIN), {}, Pattern(16, 1))});
  cases.push_back({"huge table", MakeBmp(hugeTable, {}, Pattern(16, 1))});
  cases.push_back({"no pixels", MakeBmp({}, {}, {})});
  cases.push_back({"pixels cut short", MakeBmp(cutShort, {}, Pattern(10, 1))});
  cases.push_back({"top-down run lengths", MakeBmp(Fields(2, -2, 8, 1), {}, {0, 1})});
  cases.push_back({"run lengths of 24 bits", MakeBmp(Fields(2, 2, 24, 1), {}, {0, 1})});
  auto cut = MakeBmp({}, {}, Pattern(16, 1));
  // Thirty bytes hold the 14-byte file header and only 16 bytes of the picture header after it.
  cut.resize(30);
  cases.push_back({"header cut short", cut});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ReadImage(LoadBmpImage, c.file));
  }
}

}  // namespace
