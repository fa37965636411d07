// The image fuzz target's corpus replayed through its entry: every input is
// read without a fault, and the well-formed seeds give their pictures. With
// WYM_WRITE_IMAGE_SEEDS=1 the seeds are first written anew into
// tests/data/fuzz_images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/pixels/files/clipboard_dib.h"
#include "engine/pixels/files/gif_file.h"
#include "engine/pixels/files/jpeg_file.h"
#include "engine/pixels/files/png_file.h"
#include "fuzz/image_fuzz_entry.h"
#include "tests/pixels/files/exif_test_blocks.h"
#include "tests/pixels/files/image_test_files.h"
#include "tests/support/fuzz_corpus.h"

namespace {

using namespace image_test;

std::string SeedPath(const char* name) { return std::string(WYM_TEST_DATA).append("/fuzz_images/").append(name); }

// The seeds bring just two table entries. A count of 0 would mean a full table for the bit depth,
// and the pixel data would then be taken for colours. The argument is a copy, so the caller's
// fields stay as they were.
BmpFields TwoColors(BmpFields fields) {
  fields.colorsUsed = 2;
  return fields;
}

// EXIF blocks (the fuzzer reads its input also as a block): sound ones in
// both byte orders, one with a thumbnail, one whose IFD chains to itself,
// and a JPEG file carrying a block.
void WriteExifSeeds(const std::vector<uint8_t>& jpeg) {
  for (bool motorola : {false, true}) {
    exif_test::BlockWriter w(motorola);
    // Tag 259 is the compression. It is 1 here and 6 in ifd1 below, and the picture test expects
    // 6, so the value of ifd1 has to win.
    w.ifd0 = {w.Ascii(271, "Canon"), w.Short(259, 1), w.Rational(282, 72, 1)};
    w.exif = {w.Rational(33434, 1, 250), w.Short(40961, 1), w.Undefined(37121, {1, 2, 3, 0})};
    w.ifd1 = {w.Short(259, 6)};
    WriteFile(SeedPath(motorola ? "exif_motorola.tif" : "exif_intel.tif"), w.Tiff());
  }
  exif_test::BlockWriter thumbnail;
  thumbnail.ifd0 = {thumbnail.Ascii(272, "EOS")};
  // The thumbnail is the complete gradient JPEG, which also becomes the main picture of
  // exif_photo.jpg. The picture test compares the extracted size with that file.
  thumbnail.thumbnail = jpeg;
  WriteFile(SeedPath("exif_thumbnail.tif"), thumbnail.Tiff());
  WriteFile(SeedPath("exif_photo.jpg"), exif_test::WithExif(thumbnail.Tiff(), jpeg));
  exif_test::BlockWriter loop;
  loop.ifd0 = {loop.Short(259, 1)};
  loop.ifd1 = {loop.Short(259, 6)};
  std::vector<uint8_t> looped = loop.Tiff();
  // The 8-byte TIFF header, the 2-byte entry count and one 12-byte entry put the link to the next
  // IFD at byte 22. In Intel order that is its lowest byte, so 8 points back to IFD 0. The sum
  // holds only while ifd0 has a single entry.
  looped[8 + 2 + 12] = 8;  // IFD 0's next IFD is IFD 0
  WriteFile(SeedPath("exif_loop.tif"), looped);
}

// Clipboard bitmap blocks: the engine's alpha block, an indexed one, a
// 32-bit one of another program, and one shorter than its rows.
void WriteClipboardSeeds() {
  const std::vector<uint8_t> rgba{255, 0, 0, 128, 0, 255, 0, 255, 0, 0, 255, 0, 9, 8, 7, 6};
  WriteFile(SeedPath("clipboard_alpha.dib"), DibBlockFromPixels(rgba.data(), 2, 2, 32));
  // The byte 0x12 holds two 4-bit pixels, index 1 and then index 2; three zeros pad the row to 4
  // bytes.
  std::vector<uint8_t> indexed = DibBlockFromPixels(std::vector<uint8_t>{0x12, 0, 0, 0}.data(), 2, 1, 4);
  std::vector<uint8_t> table(64, 0);
  // Entries are 4 bytes in the order blue, green, red, reserved, so byte 6 is the red of entry 1.
  table[6] = 255;
  // The table of 16 entries has to stand between the 40-byte header and the pixels.
  indexed.insert(indexed.begin() + 40, table.begin(), table.end());
  // Byte 32 is the low byte of the header's count of used colours, which must agree with the table
  // just inserted.
  indexed[32] = 16;
  WriteFile(SeedPath("clipboard_4bit.dib"), indexed);
  std::vector<uint8_t> foreign = DibBlockFromPixels(rgba.data(), 2, 2, 32);
  // Bytes 36 to 39 are the header's count of important colours. Clearing them is what turns the
  // engine's own alpha block into one of another program.
  std::fill(foreign.begin() + 36, foreign.begin() + 40, 0);
  WriteFile(SeedPath("clipboard_foreign32.dib"), foreign);
  // The 2 x 2 picture needs 16 pixel bytes and 11 are left, so the block must be refused.
  WriteFile(SeedPath("clipboard_short.dib"), std::vector<uint8_t>(foreign.begin(), foreign.end() - 5));
}

// One small well-formed file of each kind, and a few damaged ones.
void WriteSeeds() {
  WriteFile(SeedPath("rgb_2x2.bmp"),
            MakeBmp(Fields(2, 2), {}, {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0}));
  // The codes are a run of two pixels of index 1, an end of line, three literal pixels 1, 0, 1
  // with a padding byte, and the end of the bitmap. Both rows stop short of the width of 4.
  WriteFile(SeedPath("rle8_4x2.bmp"), MakeBmp(TwoColors(Fields(4, 2, 8, 1)), {0, 0, 0, 0, 255, 255, 255, 0},
                                              {2, 1, 0, 0, 0, 3, 1, 0, 1, 0, 0, 1}));

  // A run gives pixels 1, 0, 1, then a delta moves one pixel right to x = 4. The three literal
  // pixels that follow start in the last column of 5, so two of them lie past the row's end, and
  // the picture must still be read.
  WriteFile(SeedPath("rle4_5x2.bmp"), MakeBmp(TwoColors(Fields(5, 2, 4, 2)), {0, 0, 0, 0, 255, 255, 255, 0},
                                              {3, 0x10, 0, 2, 1, 0, 0, 3, 0x01, 0x10, 0, 1}));
  BmpFields bitfields = Fields(2, 2, 16, 3);
  bitfields.masks = {0xF800, 0x07E0, 0x001F};
  // The pixels are little-endian words: 0xF800, 0x07E0, 0x001F and 0xFFFF, which are red, green,
  // blue and white.
  WriteFile(SeedPath("bitfields565_2x2.bmp"), MakeBmp(bitfields, {}, {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF}));
  // The negative height marks rows stored from the top down.
  BmpFields alpha = Fields(2, -2, 32, 3);
  alpha.headerSize = 124;
  alpha.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  WriteFile(SeedPath("v5_alpha_2x2.bmp"),
            MakeBmp(alpha, {}, {0, 0, 255, 255, 0, 255, 0, 128, 255, 0, 0, 64, 9, 9, 9, 0}));
  BmpFields os2 = Fields(9, 2, 1);
  os2.headerSize = 12;
  // Nine 1-bit pixels spill into a second byte, of which just the top bit counts, and rows are
  // padded to 4 bytes. The short header goes with colour entries of 3 bytes.
  WriteFile(SeedPath("os2_1bit_9x2.bmp"), MakeBmp(os2, {0, 0, 0, 255, 255, 255}, {0xAA, 0x80, 0, 0, 0x55, 0, 0, 0}));

  const std::vector<GifColor> colors = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  // Decoded rows hold 1, 2, 3, 0. Interlacing of four rows shows them at 0, 2, 1, 3, so from the
  // top the picture reads 1, 3, 2, 0, and the last row is transparent.
  TestFrame second = Frame(2, 4, {1, 1, 2, 2, 3, 3, 0, 0});
  second.interlaced = true;
  second.transparentIndex = 0;
  const std::vector<uint8_t> gif = MakeGif(colors, 0, {Frame(3, 2, {0, 1, 2, 3, 2, 1}), second});
  WriteFile(SeedPath("two_frames.gif"), gif);
  // Nine bytes are the trailer, the 7 bytes of sub-blocks and the code size of the second frame.
  // The file ends right after that frame's descriptor, and the first frame stays whole.
  WriteFile(SeedPath("truncated.gif"), std::vector<uint8_t>(gif.begin(), gif.end() - 9));

  WriteFile(SeedPath("rgba_2x2.png"),
            MakePng(2, 2, 8, 6, {{255, 0, 0, 255, 0, 255, 0, 128}, {0, 0, 255, 64, 9, 9, 9, 0}}));
  WriteFile(SeedPath("palette_2bit.png"), MakePng(4, 1, 2, 3, {{0x1B}}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {2}));
  // The pixels are indexes 0, 1 and 2, but tRNS covers two entries; an entry beyond it counts as
  // opaque.
  WriteFile(SeedPath("palette_trns.png"),
            MakePng(3, 1, 4, 3, {{0x01, 0x20}}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, {0, 128}));
  WriteFile(SeedPath("gray16_trns.png"), MakePng(2, 1, 16, 0, {{1, 2, 3, 4}}, {}, {0, 9}, {1, 2}));
  // The transparent colour 1, 2, 3 and the background colour 4, 5, 6 are both pixels of the
  // picture.
  WriteFile(SeedPath("rgb_trns_bkgd.png"),
            MakePng(2, 2, 8, 2, {{1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}}, {}, {0, 4, 0, 5, 0, 6}, {0, 1, 0, 2, 0, 3}));

  std::vector<uint8_t> pixels(8 * 24);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 5);
  ASSERT_TRUE(SaveJPEGFile(SeedPath("gradient_8x8.jpg").c_str(), NativeImage(8, 8, 24, pixels).get(), 75));
  // The file just written is the source for the truncated JPEG and the EXIF seeds, so it has to be
  // saved before them.
  const std::vector<uint8_t> jpeg = ReadFile(SeedPath("gradient_8x8.jpg"));
  WriteFile(SeedPath("truncated.jpg"), std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 2)));

  WriteFile(SeedPath("empty"), {});
  WriteExifSeeds(jpeg);
  WriteClipboardSeeds();
}

TEST(ImageFuzzCorpus, EveryInputReadsSafely) {
  const char* write = std::getenv("WYM_WRITE_IMAGE_SEEDS");
  // Writing comes before the folder is listed, so new seeds are replayed in the same run.
  if (write && std::string(write) == "1") WriteSeeds();
  const auto inputs = FuzzCorpusInputs("fuzz_images");
  // With an empty folder the loop below would pass without having tested anything.
  ASSERT_FALSE(inputs.empty());
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const std::string bytes = ReadFuzzCorpusInput(input);
    EXPECT_EQ(image_fuzz::RunImageFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  }
}

TEST(ImageFuzzCorpus, WellFormedSeedsGiveTheirPictures) {
  const auto bmp = ReadImage(LoadBmpImage, ReadFile(SeedPath("rgb_2x2.bmp")));
  ASSERT_TRUE(bmp);
  EXPECT_EQ(bmp->Width(), 2);
  for (const char* name : {"rle4_5x2.bmp", "bitfields565_2x2.bmp", "v5_alpha_2x2.bmp", "os2_1bit_9x2.bmp"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(ReadImage(LoadBmpImage, ReadFile(SeedPath(name))));
  }
  // These four carry either an alpha channel or a tRNS chunk, so each must come back with alpha.
  for (const char* name : {"rgba_2x2.png", "palette_trns.png", "gray16_trns.png", "rgb_trns_bkgd.png"}) {
    SCOPED_TRACE(name);
    const auto png = ReadImage(ReadPNGImage, ReadFile(SeedPath(name)));
    ASSERT_TRUE(png);
    EXPECT_TRUE(IfUseAlpha(png.get()));
  }

  FILE* gif = OpenBytes(ReadFile(SeedPath("two_frames.gif")));
  List<ImageStruct*> frames;
  EXPECT_TRUE(ReadGifFrames(gif, frames));
  std::fclose(gif);
  EXPECT_EQ(frames.Size(), 2u);
  DeleteImageList(frames);

  const ImagePtr jpeg(LoadJPGImage(SeedPath("gradient_8x8.jpg").c_str(), nullptr, 0, 1.0f));
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->Width(), 8);

  for (const char* name : {"exif_intel.tif", "exif_motorola.tif"}) {
    SCOPED_TRACE(name);
    // ReadExifBlock looks for a block inside a JPEG, so the bare TIFF bytes are wrapped first.
    // Both temporary vectors live until the call has returned.
    const ExifBlock block =
        ReadExifBlock(image_fuzz::ExifWrappedInJpeg(ReadFile(SeedPath(name)).data(), ReadFile(SeedPath(name)).size()));
    ASSERT_TRUE(block);
    ExifFields fields;
    ResetExifFields(fields);
    FillExifFields(block.get(), fields);
    EXPECT_EQ(fields.Compression, 6);
    EXPECT_STREQ(fields.ColorSpace, "sRGB");
    // The order is reset, fill, read and clear, once for each file; the strings must be compared
    // before the fields are cleared.
    ClearExifFields(fields);
  }
  for (const char* name : {"clipboard_alpha.dib", "clipboard_4bit.dib", "clipboard_foreign32.dib"}) {
    SCOPED_TRACE(name);
    const ImagePtr pasted(ImageFromDibBlock(ReadFile(SeedPath(name))));
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->Width(), 2);
  }
  EXPECT_EQ(ImageFromDibBlock(ReadFile(SeedPath("clipboard_short.dib"))), nullptr);
  const ExifBlock photo = ReadExifBlock(ReadFile(SeedPath("exif_photo.jpg")));
  ASSERT_TRUE(photo);
  EXPECT_EQ(ExifThumbnailBytes(photo.get()).size(), ReadFile(SeedPath("gradient_8x8.jpg")).size());
}

}  // namespace
