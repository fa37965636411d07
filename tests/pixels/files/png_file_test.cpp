// PNG files: pictures written and read back (with alpha, palettes,
// interlaced), the layout of every colour type, background colour keys and
// damaged files.
#include "engine/pixels/files/png_file.h"

#include <gtest/gtest.h>

#include "tests/pixels/files/image_test_files.h"
#include "tests/support/allocation_watch.h"

namespace {

using image_test::Bytes;
using image_test::ImagePtr;
using image_test::MakePng;
using image_test::ReadImage;

// Writes the picture as PNG of the kind and reads it back.
ImagePtr WriteAndRead(ImageStruct* image, bool interlace, uint16_t kind) {
  FILE* file = std::tmpfile();
  const bool written = WritePNGImage(file, image, interlace, kind);
  // The stream goes from writer to reader without a rewind here, so this helper relies on one of
  // them going back to the start. A refused write gives a null picture, which callers test for.
  ImagePtr read(written ? ReadPNGImage(file) : nullptr);
  std::fclose(file);
  return read;
}

TEST(PngFile, WrittenPicturesReadBackTheSame) {
  const int width = 5, height = 3;
  std::vector<uint8_t> rgba;
  // Alpha starts at 0 and rises by 17. The first pixel is fully transparent yet has the colour 0,
  // 7, 250, which must survive, so colours may not be multiplied by alpha on the way.
  for (int i = 0; i < width * height; ++i)
    rgba.insert(rgba.end(), {uint8_t(i * 9), 7, uint8_t(250 - i), uint8_t(i * 17)});
  for (bool interlace : {false, true}) {
    SCOPED_TRACE(interlace);
    const auto alpha = image_test::RgbaImage(width, height, rgba);
    const auto read = WriteAndRead(alpha.get(), interlace, 32);
    ASSERT_TRUE(read);
    EXPECT_TRUE(IfUseAlpha(read.get()));
    EXPECT_EQ(Bytes(read->rgbaPixels.get(), rgba.size()), rgba);
  }

  struct Case {
    int bits;
    uint16_t kind;
  };
  // Kind 16 is also given a 24-bit picture and must read back as 24 bits.
  for (const Case c : {Case{24, 24}, Case{24, 16}, Case{8, 8}, Case{4, 4}, Case{1, 1}}) {
    SCOPED_TRACE(c.bits);
    const size_t stride = size_t(RowBytes(width, c.bits, 4));
    std::vector<uint8_t> pixels(stride * height, 0);
    std::vector<RgbQuad> colors;
    const int entries = c.bits <= 8 ? 1 << c.bits : 0;
    for (int i = 0; i < entries; ++i) colors.push_back({uint8_t(i), uint8_t(i * 2), uint8_t(255 - i), 0});
    // Only the pixel bytes, not the padding, are written.
    const size_t used = size_t(RowBytes(width, c.bits, 1));
    for (int y = 0; y < height; ++y)
      for (size_t x = 0; x < used; ++x) pixels[y * stride + x] = uint8_t(y * 31 + x * 7);
    // Five 1-bit pixels use the top 5 bits of the byte. The spare bits are cleared because whole
    // rows are compared below and spare bits need not survive the file.
    if (c.bits == 1) pixels[0] &= 0xF8, pixels[stride] &= 0xF8, pixels[2 * stride] &= 0xF8;
    // Five 4-bit pixels take two and a half bytes, so the low nibble of the third is spare.
    if (c.bits == 4) pixels[2] &= 0xF0, pixels[stride + 2] &= 0xF0, pixels[2 * stride + 2] &= 0xF0;
    const auto image = image_test::NativeImage(width, height, c.bits, pixels, colors);
    // Of these kinds, the 8-bit one is written interlaced.
    const auto read = WriteAndRead(image.get(), c.bits == 8, c.kind);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->BitmapInfo()->header.bitCount, c.bits);
    // The comparison includes the row padding, so the reader has to leave it zero.
    EXPECT_EQ(Bytes(read->nativePixels.get(), pixels.size()), pixels);
    EXPECT_EQ(read->BitmapInfo()->colors, colors);
  }
}

TEST(PngFile, PalettePicturesAreWrittenAsRgbOnRequest) {
  const auto image = image_test::NativeImage(2, 1, 8, {1, 0, 0, 0}, {RgbQuad{1, 2, 3, 0}, RgbQuad{4, 5, 6, 0}});
  const auto read = WriteAndRead(image.get(), false, 24);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->BitmapInfo()->header.bitCount, 24);
  // Pixel 0 has index 1 and becomes 4, 5, 6; pixel 1 becomes 1, 2, 3. Both table and pixels are
  // blue first, so no bytes change places, and two zeros pad the row to 8.
  EXPECT_EQ(Bytes(read->nativePixels.get(), 8), (std::vector<uint8_t>{4, 5, 6, 1, 2, 3, 0, 0}));
  // The picture itself keeps its palette pixels.
  EXPECT_EQ(image->BitmapInfo()->header.bitCount, 8);
  // An 8-bit picture is not reduced to 4 bits: the write fails and the helper gives null.
  EXPECT_FALSE(WriteAndRead(image.get(), false, 4));
}

TEST(PngFile, EveryColourTypeGetsItsPixelLayout) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    int bits;
    std::vector<uint8_t> pixels;  // bottom-up rows as read
    std::vector<uint8_t> ramp;    // gray table entries, when a gray ramp
  };
  const std::vector<uint8_t> palette = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
  std::vector<uint8_t> ramp256(256);
  for (int i = 0; i < 256; ++i) ramp256[size_t(i)] = uint8_t(i);
  std::vector<Case> cases;
  cases.push_back({"gray 8", MakePng(2, 1, 8, 0, {{9, 200}}), 8, {9, 200, 0, 0}, ramp256});
  // 0x1B is 00 01 10 11 in bits, so the pixels widen to the bytes 0, 1, 2, 3. The values stay
  // indexes, and the table of four grays, 85 apart, gives their brightness.
  cases.push_back({"gray 2", MakePng(4, 1, 2, 0, {{0x1B}}), 8, {0, 1, 2, 3}, {0, 85, 170, 255}});
  // Samples of 16 bits keep their high byte, here 0xAB.
  cases.push_back({"gray 16", MakePng(1, 1, 16, 0, {{0xAB, 0xCD}}), 8, {0xAB, 0, 0, 0}, ramp256});
  // One-bit gray stays packed. The file's second row, 0x40, comes first because rows are stored
  // bottom-up, each padded to 4 bytes.
  cases.push_back({"gray 1", MakePng(3, 2, 1, 0, {{0xA0}, {0x40}}), 1, {0x40, 0, 0, 0, 0xA0, 0, 0, 0}, {0, 255}});
  // The high bytes are 1, 3, 5, and native pixels store them blue first as 5, 3, 1.
  cases.push_back({"RGB 16", MakePng(1, 1, 16, 2, {{1, 2, 3, 4, 5, 6}}), 24, {5, 3, 1, 0}, {}});
  cases.push_back({"gray with alpha", MakePng(1, 1, 8, 4, {{77, 99}}), 32, {77, 77, 77, 99}, {}});
  cases.push_back({"RGBA 16", MakePng(1, 1, 16, 6, {{1, 0, 2, 0, 3, 0, 4, 0}}), 32, {1, 2, 3, 4}, {}});
  // 0x24 is 00 10 01 00 in bits: indexes 0, 2, 1 and an unused pair. This case has to stay last,
  // because the check after the loop takes it with back().
  cases.push_back({"palette 2", MakePng(3, 1, 2, 3, {{0x24}}, palette), 8, {0, 2, 1, 0}, {}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto image = ReadImage(ReadPNGImage, c.file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->BitsPerPixel(), c.bits);
    // Pictures with alpha keep their pixels red first in rgbaPixels, the others blue first in
    // nativePixels.
    const uint8_t* pixels = c.bits == 32 ? image->rgbaPixels.get() : image->nativePixels.get();
    EXPECT_EQ(Bytes(pixels, c.pixels.size()), c.pixels);
    EXPECT_EQ(image->TransparentColor(), 0u);
    if (!c.ramp.empty()) {
      const std::vector<RgbQuad>& colors = image->BitmapInfo()->colors;
      ASSERT_EQ(colors.size(), c.ramp.size());
      for (size_t i = 0; i < colors.size(); ++i) EXPECT_EQ(colors[i], (RgbQuad{c.ramp[i], c.ramp[i], c.ramp[i], 0}));
    }
  }
  const auto paletted = ReadImage(ReadPNGImage, cases.back().file);
  // No pixel uses entry 3, yet it must be in the table: unlike the GIF reader, this one does not
  // compact the palette.
  EXPECT_EQ(paletted->BitmapInfo()->colors[3], (RgbQuad{120, 110, 100, 0}));
}

TEST(PngFile, BackgroundColourBecomesTheColourKey) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    uint32_t key;
  };
  const std::vector<uint8_t> palette = {10, 20, 30, 40, 50, 60};
  // The key is 0x02, blue, green, red. A bKGD colour has two bytes a channel, so 0, 255, 0, 128,
  // 0, 0 is 255, 128, 0. Samples of 16 bits are scaled: 0x8000 * 255 / 65535 is 127.5 and gives
  // 0x7F, where the high byte alone would give 0x80. Gray 15 of 15 becomes 255, and a palette
  // picture names an entry.
  for (const Case& c :
       {Case{"RGB 8", MakePng(1, 1, 8, 2, {{1, 2, 3}}, {}, {0, 255, 0, 128, 0, 0}), 0x020080FFu},
        Case{"RGB 16", MakePng(1, 1, 16, 2, {{1, 2, 3, 4, 5, 6}}, {}, {0xFF, 0xFF, 0, 0, 0x80, 0}), 0x027F00FFu},
        Case{"palette", MakePng(1, 1, 8, 3, {{0}}, palette, {1}), 0x023C3228u},
        Case{"gray 4", MakePng(1, 1, 4, 0, {{0}}, {}, {0, 15}), 0x02FFFFFFu}}) {
    SCOPED_TRACE(c.name);
    const auto image = ReadImage(ReadPNGImage, c.file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->TransparentColor(), c.key);
  }
}

TEST(PngFile, TransparencyChunksGiveAlpha) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    std::vector<uint8_t> rgba;  // the two pixels as read
  };
  const std::vector<uint8_t> palette = {10, 20, 30, 40, 50, 60};
  // A palette entry beyond the tRNS data is opaque, as in the first case. In "gray 2", 0xD0 holds
  // samples 3 and 1, and tRNS names the unscaled 3. In "gray 16", 0x0102 and 0x0103 both shrink to
  // 1, but just the first is transparent, so samples must be compared before they are narrowed.
  const std::vector<Case> cases = {
      {"palette", MakePng(2, 1, 8, 3, {{0, 1}}, palette, {}, {128}), {10, 20, 30, 128, 40, 50, 60, 255}},
      {"palette 1 bit", MakePng(2, 1, 1, 3, {{0x40}}, palette, {}, {255, 0}), {10, 20, 30, 255, 40, 50, 60, 0}},
      {"gray 8", MakePng(2, 1, 8, 0, {{9, 200}}, {}, {}, {0, 9}), {9, 9, 9, 0, 200, 200, 200, 255}},
      {"gray 2", MakePng(2, 1, 2, 0, {{0xD0}}, {}, {}, {0, 3}), {255, 255, 255, 0, 85, 85, 85, 255}},
      {"gray 16", MakePng(2, 1, 16, 0, {{1, 2, 1, 3}}, {}, {}, {1, 2}), {1, 1, 1, 0, 1, 1, 1, 255}},
      {"RGB 8", MakePng(2, 1, 8, 2, {{1, 2, 3, 4, 5, 6}}, {}, {}, {0, 4, 0, 5, 0, 6}), {1, 2, 3, 255, 4, 5, 6, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto image = ReadImage(ReadPNGImage, c.file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->BitsPerPixel(), 32);
    EXPECT_TRUE(IfUseAlpha(image.get()));
    EXPECT_EQ(Bytes(image->rgbaPixels.get(), c.rgba.size()), c.rgba);
  }
}

TEST(PngFile, TheBackgroundColourKeysOnlyPicturesWithoutAlpha) {
  // Semi-transparent pixels of the background colour keep their alpha.
  const std::vector<uint8_t> palette = {10, 20, 30, 40, 50, 60};
  // In the first three files the background colour equals the pixel, whose alpha is 128. In the
  // last the tRNS colour 9, 9, 9 matches no pixel, but the chunk alone makes it a picture with
  // alpha.
  const std::vector<std::vector<uint8_t>> files = {
      MakePng(1, 1, 8, 6, {{0, 255, 0, 128}}, {}, {0, 0, 0, 255, 0, 0}),
      MakePng(1, 1, 8, 4, {{7, 128}}, {}, {0, 7}),
      MakePng(1, 1, 8, 3, {{0}}, palette, {0}, {128}),
      MakePng(1, 1, 8, 2, {{1, 2, 3}}, {}, {0, 1, 0, 2, 0, 3}, {0, 9, 0, 9, 0, 9}),
  };
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(i);
    const auto image = ReadImage(ReadPNGImage, files[i]);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->TransparentColor(), 0u);
    EXPECT_TRUE(IfUseAlpha(image.get()));
    // Byte 3 is the alpha of the first pixel; 0 would mean the background colour had erased it.
    EXPECT_NE(image->rgbaPixels.get()[3], 0);
  }
}

TEST(PngFile, ASmallFileNeverReservesAHugePicture) {
  if (!allocation_watch::Available()) GTEST_SKIP() << "needs the address sanitizer";
  // 16384 x 16384 RGBA (1 GiB of pixels) from a few bytes of data.
  const std::vector<uint8_t> file = MakePng(16384, 16384, 8, 6, {{}});
  EXPECT_LT(file.size(), 80u);
  ImagePtr image;
  // The picture is declared outside the lambda so that the result can be checked after the
  // measurement.
  const size_t largest = allocation_watch::LargestBlockDuring([&] { image = ReadImage(ReadPNGImage, file); });
  EXPECT_FALSE(image);
  // A limit of 1 MiB shows that the size is refused before the pixel buffer is requested.
  EXPECT_LT(largest, size_t(1) << 20);
  // A picture its data can hold is read.
  const std::vector<uint8_t> row(3 * 2000, 7);
  const auto wide = ReadImage(ReadPNGImage, MakePng(2000, 2, 8, 2, {row, row}));
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->Width(), 2000);
}

TEST(PngFile, DamagedFilesGiveNoPicture) {
  const auto good = MakePng(4, 4, 8, 2, std::vector<std::vector<uint8_t>>(4, std::vector<uint8_t>(12, 90)));
  // The undamaged file must be readable, or the failures below would prove nothing.
  ASSERT_TRUE(ReadImage(ReadPNGImage, good));
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  auto signature = good;
  signature[1] = 'Q';
  cases.push_back({"bad signature", signature});
  auto crc = good;
  // The header chunk's data takes bytes 16 to 28 and its checksum 29 to 32, so this flips a bit of
  // the checksum itself.
  crc[30] ^= 1;  // inside the header chunk
  cases.push_back({"bad checksum", crc});
  // MakePng computes correct checksums for this and the next four files, so it is their sizes,
  // depth or data that must cause the refusal.
  cases.push_back({"huge", MakePng(100000, 100000, 8, 2, {{1, 2, 3}})});
  cases.push_back({"past the pixel limit", MakePng(30000, 30000, 8, 2, {{1, 2, 3}})});
  cases.push_back({"no width", MakePng(0, 1, 8, 2, {{}})});
  cases.push_back({"bad depth", MakePng(1, 1, 3, 0, {{0}})});
  // The header promises four rows of 12 bytes, but the data holds one of 3.
  cases.push_back({"rows missing", MakePng(4, 4, 8, 2, {{1, 2, 3}})});
  // Cuts run from the bare signature up to just before the 12-byte IEND chunk, so each one loses
  // part of the header or the pixel data.
  for (size_t keep = 8; keep < good.size() - 12; keep += 5) {
    const std::vector<uint8_t> head(good.begin(), good.begin() + long(keep));
    cases.push_back({"truncated", head});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ReadImage(ReadPNGImage, c.file));
  }
}

TEST(PngFile, PicturesWithoutThePixelsOfTheKindAreNotWritten) {
  FILE* file = std::tmpfile();
  const auto empty = image_test::ImagePtr(CreateEmptyImage());
  EXPECT_FALSE(WritePNGImage(file, empty.get(), false, 24));
  EXPECT_FALSE(WritePNGImage(file, nullptr, false, 24));
  const auto rgb = image_test::NativeImage(1, 1, 24, {1, 2, 3, 0});
  // The picture itself can be written; it is the kind 7 that has to be refused.
  EXPECT_FALSE(WritePNGImage(file, rgb.get(), false, 7));
  std::fclose(file);
}

}  // namespace
