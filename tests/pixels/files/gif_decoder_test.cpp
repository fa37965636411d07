// The GIF decoder on hand-built files: frames, tables and keys, real LZW
// data, the interlaced row order and damaged files.
#include "engine/pixels/files/gif_decoder.h"

#include <gtest/gtest.h>

#include "tests/pixels/files/image_test_files.h"

namespace {

using image_test::Frame;
using image_test::GifCodeWriter;
using image_test::MakeGif;
using image_test::TestFrame;

const std::vector<GifColor> kFourColors = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
const std::vector<GifColor> kTwoColors = {{10, 20, 30}, {200, 210, 220}};

// Returns the number of frames kept, or -1 when the signature or the global table can't be read.
int Decode(const std::vector<uint8_t>& file, GifScreen& screen, std::vector<GifFrame>& frames) {
  return DecodeGif(file, screen, frames);
}

TEST(GifDecoder, DecodesEveryFrameWithItsTableSizeAndKey) {
  const TestFrame first = Frame(3, 2, {0, 1, 2, 3, 3, 1});
  TestFrame second = Frame(5, 1, {1, 1, 0, 1, 1});
  second.localColors = kTwoColors;
  second.transparentIndex = 0;
  // Any three version characters are taken.
  const auto file = MakeGif(kFourColors, 2, {first, second}, true, "xyz");
  GifScreen screen;
  std::vector<GifFrame> frames;
  ASSERT_EQ(Decode(file, screen, frames), 2);
  EXPECT_TRUE(screen.hasGlobalColors);
  EXPECT_EQ(screen.colorCount, 4);
  EXPECT_EQ(screen.backgroundIndex, 2);

  EXPECT_EQ(frames[0].width, 3);
  EXPECT_EQ(frames[0].indexes, first.indexes);
  EXPECT_EQ(frames[0].usage[1], 2u);
  EXPECT_EQ(frames[0].usage[3], 2u);
  EXPECT_EQ(frames[0].transparentIndex, -1);
  EXPECT_EQ(frames[0].colors[1].red, 255);

  EXPECT_EQ(frames[1].width, 5);
  EXPECT_EQ(frames[1].indexes, second.indexes);
  EXPECT_EQ(frames[1].transparentIndex, 0);
  EXPECT_EQ(frames[1].colors[1].green, 210);
  // Green of the global entry 2 is 255, so 0 shows that a local table replaces the global one and
  // isn't laid over it.
  EXPECT_EQ(frames[1].colors[2].green, 0);  // past the local table
}

TEST(GifDecoder, ReadsCompressedDataThroughEveryCodeSize) {
  // Runs of one index (strings that refer to the code being defined) and
  // varied data that fills the table past 4095 codes, so the encoder clears
  // it once on the way.
  TestFrame frame = Frame(128, 96);
  frame.minimumCodeSize = 8;
  // A fixed seed gives the same pixels on each run. The product wraps modulo 2^32, as unsigned
  // arithmetic does, and bits 16 to 23 of the state become the index.
  uint32_t state = 12345;
  for (int i = 0; i < frame.width * frame.height; ++i) {
    state = state * 214013 + 2531011;
    frame.indexes.push_back(i < 3000 ? 7 : uint8_t(state >> 16));
  }
  std::vector<GifColor> colors(256);
  GifScreen screen;
  std::vector<GifFrame> frames;
  ASSERT_EQ(Decode(MakeGif(colors, 0, {frame}), screen, frames), 1);
  EXPECT_EQ(frames[0].indexes, frame.indexes);
  EXPECT_EQ(frames[0].usage[7] >= 3000u, true);
}

TEST(GifDecoder, WithoutGlobalTableUsesTheDefaultPalette) {
  const TestFrame frame = Frame(1, 1, {1});
  GifScreen screen;
  std::vector<GifFrame> frames;
  ASSERT_EQ(Decode(MakeGif({}, 0, {frame}), screen, frames), 1);
  EXPECT_FALSE(screen.hasGlobalColors);
  // The file is made with background index 0, but without a global table there is no colour for it
  // to name, and it is given as -1.
  EXPECT_EQ(screen.backgroundIndex, -1);
  struct Case {
    int index;
    uint8_t red, green, blue;
  };
  for (const Case& c : {Case{0, 0, 0, 0}, Case{1, 248, 248, 248}, Case{2, 248, 0, 0}, Case{3, 0, 248, 0},
                        Case{8, 0, 0, 0}, Case{9, 240, 240, 240}, Case{249, 4, 4, 4}, Case{250, 4, 0, 0}}) {
    SCOPED_TRACE(c.index);
    const GifColor color = frames[0].colors[size_t(c.index)];
    EXPECT_EQ(color.red, c.red);
    EXPECT_EQ(color.green, c.green);
    EXPECT_EQ(color.blue, c.blue);
  }
}

TEST(GifDecoder, InterlacedRowsComeInTheFourPassOrder) {
  // The passes take rows 0 and 8, then 4, then 2 and 6, then the odd rows. The two functions are
  // inverses of each other, so one table checks both: display row 6 is decoded as the fifth row, n
  // = 4.
  const int displayOfDecoded[10] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
  for (int n = 0; n < 10; ++n) {
    EXPECT_EQ(GifDisplayRow(10, n), displayOfDecoded[n]);
    EXPECT_EQ(GifInterlacedRow(10, displayOfDecoded[n]), n);
  }
  EXPECT_EQ(GifDisplayRow(1, 0), 0);
  EXPECT_EQ(GifInterlacedRow(3, 2), 1);  // no row 4 or 8: row 2 follows row 0
}

TEST(GifDecoder, DataThatEndsEarlyFillsTheRestOfTheFrame) {
  // Not interlaced: the missing pixels are index 0 and not counted.
  TestFrame plain = Frame(4, 2);
  plain.data = image_test::GifLzw({1, 2, 3}, 2);
  // Interlaced: data for the first three decoded rows (display rows 0, 8
  // and 4); the later passes repeat the nearest decoded row above them.
  TestFrame interlaced = Frame(2, 10);
  interlaced.interlaced = true;
  interlaced.data = image_test::GifLzw({1, 1, 2, 2, 3, 3}, 2);
  GifScreen screen;
  std::vector<GifFrame> frames;
  ASSERT_EQ(Decode(MakeGif(kFourColors, 0, {plain, interlaced}), screen, frames), 2);

  EXPECT_EQ(frames[0].indexes, (std::vector<uint8_t>{1, 2, 3, 0, 0, 0, 0, 0}));
  // Three of the eight pixels came from data. The five filled in as 0 don't count as use of colour
  // 0.
  EXPECT_EQ(frames[0].usage[0], 0u);

  // Rows 0 to 3 show row 0, rows 4 to 7 show row 4, and row 9 repeats row 8. Row 6, for example,
  // belongs to the third pass, after the data has ended, and takes the 3 of row 4.
  const uint8_t displayRows[10] = {1, 1, 1, 1, 3, 3, 3, 3, 2, 2};
  for (int row = 0; row < 10; ++row) {
    SCOPED_TRACE(row);
    // Indexes stay in decoded order in the frame, so a display row has to be mapped first: row 4
    // is decoded third and starts at 2 * 2 = 4.
    const size_t at = size_t(GifInterlacedRow(10, row)) * 2;
    EXPECT_EQ(frames[1].indexes[at], displayRows[row]);
    EXPECT_EQ(frames[1].indexes[at + 1], displayRows[row]);
  }
  // Colour 1 fills four rows, eight pixels, but the data held two of them.
  EXPECT_EQ(frames[1].usage[1], 2u);
}

TEST(GifDecoder, BadCodesFailTheFrameOnlyAtItsFirstPixel) {
  // Two colours, codes of 3 bits: code 3 is no colour of the table.
  GifCodeWriter badFirst;
  // Code 4 clears the code table, and the codes below it stand for single colours. Code 3 is
  // therefore well formed and is refused because the colour table ends at index 1.
  badFirst.Put(4, 3);
  badFirst.Put(3, 3);
  GifCodeWriter badLater;
  badLater.Put(4, 3);
  badLater.Put(0, 3);
  badLater.Put(1, 3);
  badLater.Put(3, 3);
  TestFrame first = Frame(4, 2);
  first.data = badFirst.Blocks();
  TestFrame later = Frame(4, 2);
  later.data = badLater.Blocks();
  GifScreen screen;
  std::vector<GifFrame> frames;
  // The frame with the bad first pixel is left out and the other takes place 0. It keeps the
  // pixels 0 and 1 decoded before the bad code, and the remaining six are filled with 0 without
  // being counted.
  ASSERT_EQ(Decode(MakeGif(kTwoColors, 0, {first, later}), screen, frames), 1);
  EXPECT_EQ(frames[0].indexes, (std::vector<uint8_t>{0, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(frames[0].usage[0], 1u);
  EXPECT_EQ(frames[0].usage[1], 1u);
}

TEST(GifDecoder, DamagedFilesEndCleanly) {
  const TestFrame good = Frame(2, 1, {1, 2});
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    int frames;
  };
  std::vector<Case> cases;
  cases.push_back({"no GIF", {'P', 'N', 'G', '8', '9', 'a', 0, 0, 0}, -1});
  cases.push_back({"empty", {}, -1});
  auto shortTable = MakeGif(kFourColors, 0, {});
  shortTable.resize(6 + 7 + 5);
  cases.push_back({"truncated global table", shortTable, -1});
  cases.push_back({"no trailer", MakeGif(kFourColors, 0, {good}, false), 1});
  auto unknownLabel = MakeGif(kFourColors, 0, {good}, false);
  unknownLabel.insert(unknownLabel.end(), {'!', 0x42, 1, 0, 0});
  const auto rest = MakeGif(kFourColors, 0, {good});
  // The second file is joined on without its signature, screen descriptor and table (6 + 7 + 12
  // bytes), so its frame follows the extension and makes two.
  unknownLabel.insert(unknownLabel.end(), rest.begin() + 6 + 7 + 12, rest.end());
  cases.push_back({"unknown extension is skipped", unknownLabel, 2});
  // A frame past the size limits is skipped with its data; the next is read.
  const TestFrame huge = Frame(65535, 65535, {1, 2});
  cases.push_back({"huge frame", MakeGif(kFourColors, 0, {huge, good}), 1});
  const TestFrame empty = Frame(0, 5, {1});
  // 4000 x 4000 pixels cannot come from a few bytes of data.
  const TestFrame unfounded = Frame(4000, 4000, {1, 2});
  cases.push_back({"frame larger than its data", MakeGif(kFourColors, 0, {unfounded, good}), 1});
  cases.push_back({"frame without pixels", MakeGif(kFourColors, 0, {empty, good}), 1});
  for (int size : {12, 13, 200}) {
    TestFrame wide = good;
    wide.minimumCodeSize = size;
    wide.data = image_test::GifLzw({1, 2}, 2);
    cases.push_back({"minimum code size past 11", MakeGif(kFourColors, 0, {wide, good}), 1});
  }
  auto cut = MakeGif(kFourColors, 0, {good, good});
  // Cuts run from right after the global table up to one byte short of the whole file. A cut
  // inside a frame's data may still yield that frame, so -2 stands for any count from 0 to 2.
  for (size_t keep = 6 + 7 + 12; keep < cut.size(); ++keep) {
    const std::vector<uint8_t> head(cut.begin(), cut.begin() + long(keep));
    cases.push_back({"truncated", head, -2});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GifScreen screen;
    std::vector<GifFrame> frames;
    const int count = Decode(c.file, screen, frames);
    if (c.frames == -2) {
      EXPECT_GE(count, 0);
      EXPECT_LE(count, 2);
    } else {
      EXPECT_EQ(count, c.frames);
    }
    EXPECT_EQ(frames.size(), size_t(count < 0 ? 0 : count));
    // Holds for cut data as well: a returned frame is filled to its full size, so its indexes can
    // be read up to width * height.
    for (const GifFrame& frame : frames) EXPECT_EQ(frame.indexes.size(), size_t(frame.width) * frame.height);
  }
}

}  // namespace
