// JPEG files: pictures written and read back within a tolerance, scaled
// decoding, resolutions, file information and damaged files.
#include "engine/pixels/files/jpeg_file.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/pixels/files/jpeg_codec.h"
#include "tests/pixels/files/image_test_files.h"
#include "tests/support/temp_folder.h"

namespace {

using image_test::ImagePtr;

// A smooth 24-bit picture (bottom-up rows padded to 4).
ImagePtr Gradient(int width, int height) {
  // Columns change the blue byte, rows the green one, and red is constant. The highest value stays
  // below 255 (31 * 255 / 32 = 247 at width 32), so nothing wraps into a hard edge that JPEG would
  // blur beyond the tolerance.
  const size_t stride = size_t(RowBytes(width, 24, 4));
  std::vector<uint8_t> pixels(stride * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &pixels[size_t(y) * stride + size_t(x) * 3];
      p[0] = uint8_t(x * 255 / width);
      p[1] = uint8_t(y * 255 / height);
      p[2] = 128;
    }
  return image_test::NativeImage(width, height, 24, pixels);
}

// Bytes are widened to int first, so that 3 - 5 counts as 2 and not as 254.
int LargestDifference(const uint8_t* a, const uint8_t* b, size_t size) {
  int largest = 0;
  for (size_t i = 0; i < size; ++i) largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
  return largest;
}

TEST(JpegFile, WrittenPictureReadsBackCloseWithItsResolution) {
  TempFolder folder;
  const std::string path = folder / "gradient.jpg";
  const auto image = Gradient(32, 24);
  image->dotsPerInch = 300;
  ASSERT_TRUE(SaveJPEGFile(path.c_str(), image.get(), 95));

  const std::vector<uint8_t> file = image_test::ReadFile(path);
  // The fixed offsets below reach byte 17, so a shorter file has to stop the test here.
  ASSERT_GT(file.size(), 20u);
  // The start marker, the APP0 marker and the segment length take 2 bytes each, which puts the
  // name at byte 6. After its zero byte and the 2 version bytes, the unit is at 13 and the two
  // densities at 14 and 16.
  EXPECT_EQ(std::string(file.begin() + 6, file.begin() + 10), "JFIF");
  EXPECT_EQ(file[13], 1);  // dots per inch
  // Densities are big-endian: 300 is stored as 1 and 44.
  EXPECT_EQ(file[14] << 8 | file[15], 300);
  EXPECT_EQ(file[16] << 8 | file[17], 300);

  DibHeader header;
  ASSERT_TRUE(GetJPGFileInfo(path.c_str(), &header));
  EXPECT_EQ(header.width, 32);
  EXPECT_EQ(header.height, 24);
  EXPECT_EQ(header.bitCount, 24);

  const ImagePtr read(LoadJPGImage(path.c_str(), nullptr, 0, 1.0f));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->BitmapInfo()->header.bitCount, 24);
  EXPECT_EQ(read->fullWidth, 32);
  EXPECT_EQ(read->fullHeight, 24);
  // The picture read back reports 72, not the 300 stored in the file.
  EXPECT_EQ(read->dotsPerInch, 72);
  // A row is 32 * 3 = 96 bytes, already a multiple of 4, so no padding enters the comparison.
  EXPECT_LE(LargestDifference(read->nativePixels.get(), image->nativePixels.get(), size_t(RowBytes(32, 24, 4)) * 24),
            12);
}

TEST(JpegFile, FourChannelPicturesKeepTheirChannels) {
  TempFolder folder;
  const std::string path = folder / "rgba.jpg";
  std::vector<uint8_t> rgba;
  // Two channels are constant and far apart (200 and 40) and two are ramps, so exchanged channels
  // would exceed the tolerance. Alpha runs from 255 down to 128.
  for (int i = 0; i < 16 * 16; ++i) rgba.insert(rgba.end(), {200, uint8_t(i), 40, uint8_t(255 - i / 2)});
  const auto image = image_test::RgbaImage(16, 16, rgba);
  ASSERT_TRUE(SaveRGBAJPEGFile(path.c_str(), image.get(), 95));
  const ImagePtr read(LoadJPGImage(path.c_str(), nullptr, 0, 1.0f));
  ASSERT_TRUE(read);
  EXPECT_TRUE(IfUseAlpha(read.get()));
  EXPECT_LE(LargestDifference(read->rgbaPixels.get(), rgba.data(), rgba.size()), 16);
}

TEST(JpegFile, RequestedSizesChooseTheDecodingScale) {
  struct Case {
    int width, height, requested;
    float scale;
    int denominator;
  };
  // The height decides here: the largest reduction is taken that leaves at least requested / scale
  // rows. 1200 / 8 = 150 serves a request for 100 but not for 151, which gets 1200 / 4 = 300. At
  // scale 1.5 a request for 225 needs 150 rows, so 8 fits again. A request of 0 means full size.
  for (const Case c : {Case{1600, 1200, 100, 1.0f, 8}, Case{1600, 1200, 0, 1.0f, 1}, Case{1600, 1200, 151, 1.0f, 4},
                       Case{1600, 1200, 300, 1.0f, 4}, Case{1600, 1200, 301, 1.0f, 2}, Case{1600, 1200, 601, 1.0f, 1},
                       Case{1600, 1200, 225, 1.5f, 8}}) {
    EXPECT_EQ(JpegScaleDenominator(c.width, c.height, c.requested, c.scale), c.denominator)
        << c.requested << " at " << c.scale;
  }

  TempFolder folder;
  const std::string path = folder / "large.jpg";
  const auto large = Gradient(1600, 1200);
  ASSERT_TRUE(SaveJPEGFile(path.c_str(), large.get(), 50));
  const ImagePtr read(LoadJPGImage(path.c_str(), nullptr, 100, 1.0f));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Width(), 200);
  EXPECT_EQ(read->Height(), 150);
  // The full size stays that of the file, although the pixels are reduced to an eighth.
  EXPECT_EQ(read->fullWidth, 1600);
  EXPECT_EQ(read->fullHeight, 1200);
}

TEST(JpegFile, DensityIsWrittenOnlyIntoJfifFiles) {
  TempFolder folder;
  const std::string path = folder / "other.jpg";
  // Forty bytes are more than the density fields need, so it is the missing JFIF header and not
  // the length that must keep the file unchanged.
  const std::vector<uint8_t> other(40, 'x');
  image_test::WriteFile(path, other);
  WriteJPG_DPI(path.c_str(), 96);
  EXPECT_EQ(image_test::ReadFile(path), other);
  // Nothing is asserted: the call just has to return when the file does not exist.
  WriteJPG_DPI((folder / "missing.jpg").c_str(), 96);
}

TEST(JpegFile, DamagedDataGivesNoPicture) {
  TempFolder folder;
  const std::string path = folder / "cut.jpg";
  ASSERT_TRUE(SaveJPEGFile(path.c_str(), Gradient(40, 30).get(), 80));
  const std::vector<uint8_t> whole = image_test::ReadFile(path);
  DibHeader header;
  // Cut anywhere: no picture, or the part that is there.
  for (size_t keep = 0; keep < whole.size(); keep += 7) {
    const std::vector<uint8_t> head(whole.begin(), whole.begin() + long(keep));
    PixelBlock pixels = IJL_DecodeJPGBuffer(head, header, 0, 1.0f);
    if (pixels) {
      // A partial picture must still report the full width from the frame header.
      EXPECT_EQ(header.width, 40);
    }
  }
  std::vector<uint8_t> garbage = whole;
  // The first 20 bytes stay intact, so the data still starts like a JPEG. The outcome is left
  // open; the decoder just has to return.
  for (size_t i = 20; i < garbage.size(); i += 3) garbage[i] ^= 0x5A;
  IJL_DecodeJPGBuffer(garbage, header, 0, 1.0f);
  EXPECT_FALSE(IJL_DecodeJPGBuffer({}, header, 0, 1.0f));
  const std::vector<uint8_t> text = {'n', 'o', ' ', 'j', 'p', 'e', 'g'};
  EXPECT_FALSE(IJL_DecodeJPGBuffer(text, header, 0, 1.0f));
  EXPECT_FALSE(LoadJPGImage((folder / "missing.jpg").c_str(), nullptr, 0, 1.0f));
  EXPECT_FALSE(GetJPGFileInfo((folder / "missing.jpg").c_str(), &header));

  // A size beyond the limits in the frame header is refused before decoding.
  std::vector<uint8_t> huge = whole;
  // FF C0 opens the frame header of a baseline JPEG. The loop bound keeps the four bytes written
  // below inside the buffer.
  for (size_t i = 0; i + 8 < huge.size(); ++i)
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
      // After the marker come 2 length bytes and 1 precision byte, then height and width, so this
      // asks for 65535 x 65535.
      huge[i + 5] = 0xFF, huge[i + 6] = 0xFF, huge[i + 7] = 0xFF, huge[i + 8] = 0xFF;
      break;
    }
  EXPECT_FALSE(IJL_DecodeJPGBuffer(huge, header, 0, 1.0f));

  // Only 24-bit native pixels are written as three channels.
  const auto indexed = image_test::NativeImage(4, 1, 8, {0, 1, 2, 3}, {RgbQuad{}, RgbQuad{}, RgbQuad{}, RgbQuad{}});
  EXPECT_FALSE(SaveJPEGFile(path.c_str(), indexed.get(), 75));
  EXPECT_FALSE(SaveJPEGFile(path.c_str(), nullptr, 75));
}

}  // namespace
