// GIF files as pictures: palette compaction, bit counts, interlaced rows,
// colour keys, and the frame and first-frame readers.
#include "engine/pixels/files/gif_file.h"

#include <gtest/gtest.h>

#include "engine/pixels/image_stream.h"
#include "tests/pixels/files/image_test_files.h"

namespace {

using image_test::Bytes;
using image_test::Frame;
using image_test::ImagePtr;
using image_test::MakeGif;
using image_test::ReadImage;
using image_test::TestFrame;

// Red wraps past 255 from entry 26 on (260 becomes 4), but green equals the index, so entries stay
// distinct up to 256 and a wrong table entry shows in a comparison.
std::vector<GifColor> Colors(int count) {
  std::vector<GifColor> colors;
  for (int i = 0; i < count; ++i) colors.push_back({uint8_t(i * 10), uint8_t(i), uint8_t(200 - i)});
  return colors;
}

TEST(GifFile, UsedColoursGiveTheFewestBitsAndACompactTable) {
  struct Case {
    int used;
    int bits;
  };
  // The counts sit on both sides of each step: 2 colours fit 1 bit, 3 go straight to 4 bits, 16
  // still fit and 17 need 8.
  for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 4}, Case{16, 4}, Case{17, 8}}) {
    SCOPED_TRACE(c.used);
    // Indexes 0, 2, 4, ... of a 64-entry table; 20 pixels in one row.
    TestFrame frame = Frame(20, 1);
    for (int x = 0; x < 20; ++x) frame.indexes.push_back(uint8_t(2 * (x % c.used)));
    frame.localColors = Colors(64);
    // The LZW clear code is 1 << 6 = 64, above the largest index used (2 * 16 = 32). With the
    // default size of 2 the clear code would be 4 and collide with a pixel index.
    frame.minimumCodeSize = 6;
    const auto image = ReadImage(LoadGifFirstFrame, MakeGif({}, 0, {frame}));
    ASSERT_TRUE(image);
    const DibInfo& info = *image->BitmapInfo();
    EXPECT_EQ(info.header.bitCount, c.bits);
    EXPECT_EQ(info.header.colorsUsed, uint32_t(c.used));
    ASSERT_EQ(info.colors.size(), size_t(c.used));
    for (int k = 0; k < c.used; ++k) {
      // Compact entry k must come from file entry 2 * k, with red and blue exchanged for the DIB
      // table.
      const GifColor source = frame.localColors[size_t(2 * k)];
      EXPECT_EQ(info.colors[size_t(k)], (RgbQuad{source.blue, source.green, source.red, 0}));
    }
    EXPECT_EQ(image->TransparentColor(), 0u);
    // Pixel x has compact index x % used.
    const uint8_t* row = image->nativePixels.get();
    for (int x = 0; x < 20; ++x) {
      // Packed pixels run from the high bits down. With 3 colours, x = 5 is the low nibble of
      // row[2] and holds 5 % 3 = 2.
      const int index = c.bits == 8   ? row[x]
                        : c.bits == 4 ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF
                                      : (row[x / 8] >> (7 - x % 8)) & 1;
      EXPECT_EQ(index, x % c.used) << x;
    }
  }
}

TEST(GifFile, InterlacedFramesAreStoredInDisplayOrder) {
  // Decoded rows n hold index n % 4; display row r comes from decoded row
  // GifInterlacedRow(10, r). Rows are stored bottom-up.
  TestFrame frame = Frame(1, 10);
  // All four indexes occur, so compaction leaves them unchanged and stored values can be compared
  // directly. For ten rows the passes show rows 0, 8, 4, 2, 6, 1, 3, 5, 7, 9, so display row 2 is
  // decoded row 3 and holds index 3.
  for (int n = 0; n < 10; ++n) frame.indexes.push_back(uint8_t(n % 4));
  frame.interlaced = true;
  frame.localColors = Colors(4);
  const auto image = ReadImage(LoadGifFirstFrame, MakeGif({}, 0, {frame}));
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->control.a & kImageInterlaced);
  ASSERT_EQ(image->BitmapInfo()->header.bitCount, 4);
  for (int row = 0; row < 10; ++row) {
    // One 4-bit pixel still takes a 4-byte row, and the pixel is in the high nibble of its first
    // byte.
    const uint8_t stored = image->nativePixels.get()[size_t(9 - row) * 4] >> 4;
    EXPECT_EQ(stored, GifInterlacedRow(10, row) % 4) << row;
  }
}

TEST(GifFile, OnlyAUsedTransparentIndexGivesAColourKey) {
  const std::vector<GifColor> global = {{1, 2, 3}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}};
  struct Case {
    const char* name;
    std::vector<GifColor> global;
    int transparent;
    uint32_t key;
  };
  // The expected key is 0x02 in the top byte, then blue, green and red: entry 1 is 40, 50, 60, or
  // 0x28, 0x32, 0x3C, which gives 0x023C3228.
  for (const Case& c :
       {Case{"used transparent index", global, 1, 0x023C3228u},
        // The background colour (index 2) is drawn like any other.
        Case{"unused transparent index", global, 3, 0u}, Case{"no transparent index", global, -1, 0u},
        Case{"no global table", {}, 3, 0u}}) {
    SCOPED_TRACE(c.name);
    TestFrame frame = Frame(3, 1, {0, 1, 1});
    frame.transparentIndex = c.transparent;
    // Without a global table the frame brings its own colours, so it can still be decoded.
    if (c.global.empty()) frame.localColors = global;
    const auto image = ReadImage(LoadGifFirstFrame, MakeGif(c.global, 2, {frame}));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->TransparentColor(), c.key);
  }
}

TEST(GifFile, FrameReaderGivesEveryFrameAtItsOwnSize) {
  TestFrame small = Frame(2, 3, {0, 1, 1, 0, 0, 1});
  TestFrame wide = Frame(7, 1, {1, 1, 1, 0, 0, 0, 1});
  const auto file = MakeGif(Colors(4), 0, {small, wide});
  FILE* stream = image_test::OpenBytes(file);
  List<ImageStruct*> list;
  ASSERT_TRUE(ReadGifFrames(stream, list));
  // The images are examined after the stream is closed, so they must not depend on it.
  std::fclose(stream);
  ASSERT_EQ(list.Size(), 2u);
  // The list keeps a cursor: First sets it, Current reads it and Next moves it on, so these three
  // checks depend on their order.
  EXPECT_EQ(list.First()->Width(), 2);
  EXPECT_EQ(list.Current()->Height(), 3);
  EXPECT_EQ(list.Next()->Width(), 7);
  DeleteImageList(list);

  const auto first = ReadImage(LoadGifFirstFrame, file);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Width(), 2);
}

TEST(GifFile, FilesWithoutFramesGiveNothing) {
  for (const auto& file : {std::vector<uint8_t>{'N', 'O', 'T', 'G', 'I', 'F'}, MakeGif(Colors(4), 0, {})}) {
    FILE* stream = image_test::OpenBytes(file);
    List<ImageStruct*> list;
    EXPECT_FALSE(ReadGifFrames(stream, list));
    // A failed read must leave no image behind, as nothing here would release it.
    EXPECT_TRUE(list.Empty());
    EXPECT_FALSE(LoadGifFirstFrame(stream));
    std::fclose(stream);
  }
}

}  // namespace
