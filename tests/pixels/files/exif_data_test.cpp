// EXIF blocks: the camera values of sound blocks in both byte orders, the
// segment search, damaged and hostile blocks, copying a block between JPEG
// files, and the thumbnail loader that uses a block's thumbnail.
#include "engine/pixels/files/exif_data.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "engine/pixels/files/jpeg_file.h"
#include "tests/pixels/files/exif_test_blocks.h"
#include "tests/pixels/files/image_test_files.h"
#include "tests/support/temp_folder.h"

namespace {

using exif_test::BlockWriter;
using exif_test::WithExif;
using image_test::ImagePtr;

// Ties the reset of the fields to their clearing. A failed ASSERT returns from the test at once,
// and the destructor still clears what FillExifFields put in.
struct OwnedFields {
  ExifFields fields;
  OwnedFields() { ResetExifFields(fields); }
  ~OwnedFields() { ClearExifFields(fields); }
};

// A camera block: IFD 0 says uncompressed, IFD 1 (the thumbnail's) JPEG.
BlockWriter CameraBlock(bool motorola) {
  // DamagedBlocksGiveFewerValuesOrNone patches this block by offset. It counts on the four entries
  // of IFD 0 here plus the EXIF pointer that Tiff() appends as a fifth, so an entry added or
  // removed moves its targets.
  BlockWriter w(motorola);
  // The rational 72 / 0 has no value; plain division would give infinity instead of the -1 the
  // test expects for XResolution.
  w.ifd0 = {w.Ascii(271, "Canon"), w.Short(259, 1), w.Rational(282, 72, 0), w.Short(296, 2)};
  w.exif = {w.Rational(33434, 1, 250),
            w.Rational(33437, 28, 10),
            w.Short(40961, 65535),
            w.Long(40962, 640),
            w.Undefined(37121, {1, 2, 3, 0}),
            w.Undefined(41728, {3, 1, 2}),
            w.Undefined(36864, {'0', '2', '2', '0'}),
            w.Rational(37380, uint32_t(-2), 3, exif_test::kSRational)};
  // Both IFDs carry tag 259, here with 6 and in IFD 0 with 1. The test expects 6, so the value of
  // IFD 1 wins.
  w.ifd1 = {w.Short(259, 6)};
  return w;
}

std::string Text(const char* text) { return text ? text : "(null)"; }

// Saves a one-colour picture at the path and returns the bytes of the file. Pixels are blue,
// green, red with green left at 0, so a decoded pixel tells which picture it came from. Some
// callers nest it in a WriteFile to the same path: the argument is evaluated first, and the plain
// JPEG is then overwritten by the one with EXIF data.
std::vector<uint8_t> SolidJpeg(const std::string& path, int width, int height, uint8_t blue, uint8_t red) {
  const size_t stride = size_t(RowBytes(width, 24, 4));
  std::vector<uint8_t> pixels(stride * size_t(height), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      pixels[size_t(y) * stride + size_t(x) * 3] = blue;
      pixels[size_t(y) * stride + size_t(x) * 3 + 2] = red;
    }
  EXPECT_TRUE(SaveJPEGFile(path.c_str(), image_test::NativeImage(width, height, 24, pixels).get(), 90));
  return image_test::ReadFile(path);
}

}  // namespace

TEST(ExifData, CameraValuesReadAlikeInBothByteOrders) {
  for (bool motorola : {false, true}) {
    SCOPED_TRACE(motorola ? "Motorola" : "Intel");
    ExifBlock block = ReadExifBlock(WithExif(CameraBlock(motorola).Tiff()));
    ASSERT_TRUE(block);
    OwnedFields values;
    FillExifFields(block.get(), values.fields);
    const ExifFields& f = values.fields;
    EXPECT_EQ(Text(f.Make), "Canon");
    EXPECT_EQ(f.Compression, 6);
    EXPECT_FLOAT_EQ(f.ExposureTime, 0.004f);
    EXPECT_FLOAT_EQ(f.FNumber, 2.8f);
    EXPECT_EQ(Text(f.ColorSpace), "other");
    EXPECT_EQ(f.XDimension, 640);
    EXPECT_EQ(Text(f.ComponentConf), "1230");
    EXPECT_EQ(Text(f.ExifVersion), "0220");
    EXPECT_FLOAT_EQ(f.XResolution, -1.0f);
    // The numerator -2 is stored as 0xFFFFFFFE. Read as unsigned, the result would be about 1.43
    // billion instead of -0.667.
    EXPECT_NEAR(f.ExposureBias, -2.0f / 3, 1e-6);
    // The three undefined bytes 3, 1, 2 are joined into one number in the order of the block, so
    // the expected value differs between the two passes.
    const int threeBytes = motorola ? 0x030102 : 0x020103;
    EXPECT_EQ(f.FileSource, threeBytes);
    EXPECT_EQ(f.ResolutionUnit, 2);
    // A hidden attribute need not be absent: the unit was read as 2 and is hidden all the same.
    EXPECT_TRUE(ExifAttributeHidden(f, *ExifAttributeNamed("ResolutionUnit")));
    EXPECT_TRUE(ExifAttributeHidden(f, *ExifAttributeNamed("CompressBPP")));
    EXPECT_TRUE(ExifAttributeHidden(f, *ExifAttributeNamed("Model")));
    EXPECT_FALSE(ExifAttributeHidden(f, *ExifAttributeNamed("Make")));
    EXPECT_FALSE(ExifAttributeHidden(f, *ExifAttributeNamed("Compression")));
  }
}

TEST(ExifData, AttributesKeepTheirOrderAndInitialValues) {
  const auto attributes = ExifAttributes();
  ASSERT_EQ(attributes.size(), 74u);
  EXPECT_STREQ(attributes.front().name, "ImageWidth");
  EXPECT_STREQ(attributes.back().name, "InteropIFDPointer");
  OwnedFields values;
  EXPECT_EQ(values.fields.ImageWidth, -1);
  EXPECT_EQ(values.fields.FNumber, -1.0f);
  EXPECT_EQ(values.fields.CompressBPP, 0.0f);
  EXPECT_EQ(values.fields.Make, nullptr);
  EXPECT_EQ(ExifAttributeAt(offsetof(ExifFields, Flash))->name, std::string("Flash"));
  // The lookup takes the byte offset of a field in ExifFields. No field starts at offset 1, which
  // gives null.
  EXPECT_EQ(ExifAttributeAt(1), nullptr);
}

TEST(ExifData, SegmentSearchStopsAtImageDataAndDamage) {
  const std::vector<uint8_t> tiff = CameraBlock(false).Tiff();
  std::vector<uint8_t> afterApp0{0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F'};
  const std::vector<uint8_t> segment = exif_test::ExifSegment(tiff);
  afterApp0.insert(afterApp0.end(), segment.begin(), segment.end());
  // The APP0 length of 4 covers its own two bytes and the letters J and F, and the search steps
  // over them. The 6 added to the TIFF size is the Exif signature with its two zeros, which the
  // result includes.
  EXPECT_EQ(FindExifSegment(afterApp0).size(), tiff.size() + 6);
  std::vector<uint8_t> afterImage{0xFF, 0xD8, 0xFF, 0xDA, 0, 2};
  afterImage.insert(afterImage.end(), segment.begin(), segment.end());
  std::vector<uint8_t> overlong = WithExif(tiff);
  overlong[4] = 0xFF;  // the segment claims more bytes than follow
  // The last entry claims a length of 1, less than the two bytes that the length field itself
  // takes.
  const std::vector<std::vector<uint8_t>> none = {
      {}, {0xFF}, {0xFF, 0xD8}, {'B', 'M', 0, 0}, afterImage, overlong, {0xFF, 0xD8, 0xFF, 0xE1, 0, 1}};
  for (const auto& bytes : none) {
    EXPECT_TRUE(FindExifSegment(bytes).empty());
    EXPECT_FALSE(ReadExifBlock(bytes));
  }
}

// Damaged and hostile blocks give a block with what could be read, or none;
// never a read outside the block (the sanitizers watch), a hang or a large
// allocation.
TEST(ExifData, DamagedBlocksGiveFewerValuesOrNone) {
  BlockWriter w;
  const std::vector<uint8_t> sound = CameraBlock(false).Tiff();
  auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> out = sound;
    for (size_t i = 0; i < bytes.size() && at + i < out.size(); ++i) out[at + i] = bytes[i];
    return out;
  };
  BlockWriter thumb;
  thumb.ifd0 = {thumb.Ascii(271, "Nikon")};
  thumb.thumbnail = {0xFF, 0xD8, 0xFF, 0xD9};
  std::vector<uint8_t> thumbTiff = thumb.Tiff();
  std::vector<uint8_t> hugeThumbnail = thumbTiff;
  // IFD 1's thumbnail length (its second entry's value) made enormous.
  const size_t ifd1 = 8 + 2 + 12 + 4;
  // With one entry in IFD 0 and no EXIF IFD, IFD 1 starts at 8 + 2 + 12 + 4 = 26. The patched
  // length is then at 26 + 2 + 12 + 8 = 48 and becomes 0x7F7F7F7F.
  for (size_t i = 0; i < 4; ++i) hugeThumbnail[ifd1 + 2 + 12 + 8 + i] = 0x7F;
  struct Case {
    const char* what;
    std::vector<uint8_t> tiff;
  };
  // Offsets follow the layout of Tiff(): 8 bytes of header, 2 of entry count, then 12 per entry
  // with the component count at 4 and the value at 8. The link to the next IFD comes after the
  // fifth entry, at 8 + 2 + 60 = 70. Links back to offset 8 would keep a reader that doesn't stop
  // at an IFD it has seen going round for ever. The cut keeps 116 of 232 bytes and ends inside the
  // fourth entry of the EXIF IFD.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"header only", {'I', 'I', 42, 0}},
      {"first IFD past the end", patched(4, {0xF0, 0xFF, 0, 0})},
      {"IFD 0 chains to itself", patched(8 + 2 + 12 * 5, {8, 0, 0, 0})},
      {"EXIF pointer back to IFD 0", patched(8 + 2 + 12 * 4 + 8, {8, 0, 0, 0})},
      {"entry count of 65535", patched(8, {0xFF, 0xFF})},
      {"huge component count", patched(8 + 2 + 4, {0xFF, 0xFF, 0xFF, 0x7F})},
      {"value offset past the end", patched(8 + 2 + 8, {0xF0, 0xFF, 0xFF, 0xFF})},
      {"cut in the middle", std::vector<uint8_t>(sound.begin(), sound.begin() + long(sound.size() / 2))},
      {"thumbnail past the end", std::vector<uint8_t>(thumbTiff.begin(), thumbTiff.end() - 2)},
      {"enormous thumbnail length", hugeThumbnail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExifBlock block = ReadExifBlock(WithExif(c.tiff));
    OwnedFields values;
    // The empty case gives no block, so this call and ExifThumbnailBytes are also run with null.
    FillExifFields(block.get(), values.fields);
    EXPECT_LE(ExifThumbnailBytes(block.get()).size(), c.tiff.size());
  }
  ExifBlock whole = ReadExifBlock(WithExif(thumbTiff));
  ASSERT_TRUE(whole);
  EXPECT_EQ(ExifThumbnailBytes(whole.get()).size(), 4u);
  DropExifThumbnail(whole.get());
  EXPECT_TRUE(ExifThumbnailBytes(whole.get()).empty());
  EXPECT_FALSE(ReadExifBlock(WithExif({})));
}

TEST(ExifData, CopyPutsTheBlockWithoutThumbnailIntoAnotherJpeg) {
  TempFolder folder;
  const std::string photo = folder / "photo.jpg", target = folder / "target.jpg", plain = folder / "plain.txt";
  BlockWriter w = CameraBlock(true);
  w.thumbnail = SolidJpeg(folder / "thumb.jpg", 8, 4, 0, 255);
  image_test::WriteFile(photo, WithExif(w.Tiff(), SolidJpeg(photo, 16, 8, 255, 0)));
  SolidJpeg(target, 12, 6, 0, 0);
  image_test::WriteFile(plain, {'t', 'e', 'x', 't'});

  // The new file is renamed into place: a second name of the old file
  // keeps the old bytes, and nothing is left beside the target.
  const std::string before = folder / "before.jpg";
  ASSERT_EQ(::link(target.c_str(), before.c_str()), 0);
  const std::vector<uint8_t> oldBytes = image_test::ReadFile(target);
  ASSERT_TRUE(CopyExifBlock(photo.c_str(), target.c_str()));
  EXPECT_EQ(image_test::ReadFile(before), oldBytes);
  EXPECT_NE(image_test::ReadFile(target), oldBytes);
  // The five are photo, target, plain, before and thumb; a temporary file left behind would make
  // six.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 5);
  ExifBlock copied = ReadExifBlockFromFile(target.c_str());
  ASSERT_TRUE(copied);
  EXPECT_TRUE(ExifThumbnailBytes(copied.get()).empty());
  OwnedFields values;
  FillExifFields(copied.get(), values.fields);
  EXPECT_EQ(Text(values.fields.Make), "Canon");
  EXPECT_FLOAT_EQ(values.fields.ExposureTime, 0.004f);
  const ImagePtr decoded(LoadJPGImage(target.c_str(), nullptr, 0, 1.0f));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Width(), 12);
  // Copied again, the old block is replaced rather than kept beside it.
  const size_t once = image_test::ReadFile(target).size();
  ASSERT_TRUE(CopyExifBlock(photo.c_str(), target.c_str()));
  EXPECT_EQ(image_test::ReadFile(target).size(), once);

  EXPECT_FALSE(CopyExifBlock(photo.c_str(), plain.c_str()));
  EXPECT_EQ(image_test::ReadFile(plain), (std::vector<uint8_t>{'t', 'e', 'x', 't'}));
  EXPECT_FALSE(CopyExifBlock(plain.c_str(), target.c_str()));
  EXPECT_FALSE(CopyExifBlock(nullptr, target.c_str()));
  EXPECT_EQ(image_test::ReadFile(target).size(), once);
}

// Three entries sharing one long value fit in the source's segment but
// would be written out three times: the target keeps its own bytes.
TEST(ExifData, CopyRefusesABlockThatWouldOutgrowOneSegment) {
  TempFolder folder;
  const std::string photo = folder / "shared.jpg", target = folder / "target.jpg";
  BlockWriter w;
  // With its final zero the long text takes 30001 bytes. The two short texts fit in the four value
  // bytes of their entries and add nothing to the data.
  w.ifd0 = {w.Ascii(271, std::string(30000, 'm')), w.Ascii(272, "ab"), w.Ascii(305, "cd")};
  std::vector<uint8_t> tiff = w.Tiff();
  const size_t firstEntry = 8 + 2;
  // Eight bytes from byte 4 of an entry are its count and value offset. Copied over entries 1 and
  // 2, they make all three point at the one text: the block stays at 30051 bytes, but written out
  // separately the texts take 90003, past the 65535 of a segment.
  for (size_t entry : {1, 2})
    std::copy_n(tiff.begin() + long(firstEntry + 4), 8, tiff.begin() + long(firstEntry + 12 * entry + 4));
  image_test::WriteFile(photo, WithExif(tiff, SolidJpeg(photo, 16, 8, 255, 0)));
  ExifBlock shared = ReadExifBlockFromFile(photo.c_str());
  ASSERT_TRUE(shared);
  OwnedFields values;
  FillExifFields(shared.get(), values.fields);
  // Shows that the shared text is read in full, so the refusal below comes from the copying and
  // not from a block that can't be read.
  ASSERT_EQ(Text(values.fields.Software).size(), 30000u);
  const std::vector<uint8_t> before = SolidJpeg(target, 12, 6, 0, 0);
  EXPECT_FALSE(CopyExifBlock(photo.c_str(), target.c_str()));
  EXPECT_EQ(image_test::ReadFile(target), before);
}

TEST(ExifData, ThumbnailLoaderTakesTheBlocksThumbnailOfLandscapePictures) {
  TempFolder folder;
  const std::vector<uint8_t> redThumbnail = SolidJpeg(folder / "thumb.jpg", 16, 8, 0, 255);
  auto photo = [&](const char* name, int width, int height, const std::vector<uint8_t>& thumbnail) {
    BlockWriter w;
    w.ifd0 = {w.Ascii(271, "Canon")};
    w.thumbnail = thumbnail;
    const std::string path = folder / name;
    image_test::WriteFile(path, WithExif(w.Tiff(), SolidJpeg(path, width, height, 255, 0)));
    return path;
  };
  struct Case {
    std::string path;
    bool fromThumbnail;
    bool withExif;
    int width, height;
  };
  // The photos are blue and the thumbnail red, so the first pixel shows which was decoded. A
  // portrait picture gets neither its thumbnail nor an EXIF block back. A missing or damaged
  // thumbnail falls back to decoding the photo itself, and the block is still handed over.
  const std::vector<Case> cases = {
      {photo("landscape.jpg", 64, 32, redThumbnail), true, true, 64, 32},
      {photo("portrait.jpg", 32, 64, redThumbnail), false, false, 32, 64},
      {photo("no_thumbnail.jpg", 64, 32, {}), false, true, 64, 32},
      {photo("damaged_thumbnail.jpg", 64, 32, {0xFF, 0xD8, 1, 2, 3}), false, true, 64, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    int width = 0, height = 0;
    ExifBlock exif;
    const ImagePtr image(LoadJPGThumbImage(c.path.c_str(), 8, width, height, exif));
    ASSERT_TRUE(image);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    EXPECT_EQ(bool(exif), c.withExif);
    EXPECT_EQ(image->fullWidth, c.width);
    const uint8_t* pixel = image->NativeBuffer();
    ASSERT_TRUE(pixel);
    if (c.fromThumbnail) {
      // The image has the thumbnail's 16 pixels across, while width and fullWidth still give the
      // photo's 64.
      EXPECT_EQ(image->Width(), 16);
      EXPECT_GT(pixel[2], 200);
    } else {
      EXPECT_GT(pixel[0], 200);
    }
  }
  const std::string text = folder / "text.jpg";
  image_test::WriteFile(text, {'n', 'o'});
  int width = -5, height = -5;
  ExifBlock exif;
  EXPECT_EQ(LoadJPGThumbImage(text.c_str(), 8, width, height, exif), nullptr);
}
