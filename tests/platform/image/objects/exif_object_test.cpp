// The script class "Exif": objects made by scripts and from files, the
// display texts of their values, which values are shown, and the thumbnail
// loader that hands over the photograph's Exif object.
#include "engine/platform/image/objects/exif_object.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/pixels/files/jpeg_file.h"
#include "engine/script/types/kernel_types.h"
#include "tests/pixels/files/exif_test_blocks.h"
#include "tests/pixels/files/image_test_files.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using exif_test::BlockWriter;
using testing_support::DrawableScriptHost;

// Rows of 24-bit pixels are padded to a multiple of 4 bytes, so offsets go by the stride and not
// by width x 3. The first byte of each pixel is blue; the others stay 0. The file is left at the
// path, and its bytes are returned as well.
std::vector<uint8_t> BlueJpeg(const std::string& path, int width, int height) {
  const size_t stride = size_t(RowBytes(width, 24, 4));
  std::vector<uint8_t> pixels(stride * size_t(height), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels[size_t(y) * stride + size_t(x) * 3] = 255;
  EXPECT_TRUE(SaveJPEGFile(path.c_str(), image_test::NativeImage(width, height, 24, pixels).get(), 90));
  return image_test::ReadFile(path);
}

class ExifObjectTest : public ::testing::Test {
 protected:
  ExifObjectTest() { InitializeExifClass(); }
  ~ExifObjectTest() override { host.Root()->FreeChildren(); }

  // Gives null when the script does not compile, and also when the named object is not an Exif
  // object, so callers need one check only. The name has to match the one in the body.
  Exif* Compile(const std::string& body, const char* name = "shot") {
    if (host.Compile(body) != 0) return nullptr;
    return dynamic_cast<Exif*>(NamedObjectOf(host.Root()->MyChild(name)));
  }

  // A landscape photograph with a camera block and a thumbnail.
  std::string Photo(const char* name, int width, int height) {
    BlockWriter w(true);
    // The numbers are Exif tags: 271 is the make, 259 the compression, 282 and 296 the horizontal
    // resolution and its unit, where 3 means centimetres.
    w.ifd0 = {w.Ascii(271, "Canon"), w.Short(259, 1), w.Rational(282, 300, 1), w.Short(296, 3)};
    w.exif = {w.Rational(33434, 1, 250), w.Short(40961, 65535), w.Undefined(37121, {1, 2, 3, 0})};
    // The thumbnail's directory says compression 6 where the main one says 1. The object made from
    // this file later shows the text for 6, so this value is the one that ends up in its field.
    w.ifd1 = {w.Short(259, 6)};
    w.thumbnail = BlueJpeg(folder / "thumb.jpg", 16, 8);
    const std::string path = folder / name;
    // The plain JPEG is written to the path first, and its bytes are read back, joined with the
    // Exif block and written over it.
    image_test::WriteFile(path, exif_test::WithExif(w.Tiff(), BlueJpeg(path, width, height)));
    return path;
  }

  // The attribute is told by its address, so it has to point into the fields of the same object. A
  // null text becomes "(none)", which keeps the comparisons in plain strings.
  std::string Display(Exif* exif, void* attribute) {
    const char* text = exif->SpecialValueName(attribute);
    return text ? text : "(none)";
  }

  DrawableScriptHost host;
  TempFolder folder;
};

TEST_F(ExifObjectTest, ScriptObjectsStartWithTheInitialValues) {
  Exif* shot = Compile("object shot : Exif { Make = \"Leica\"; Flash = 1; };");
  ASSERT_TRUE(shot);
  EXPECT_STREQ(shot->fields.Make, "Leica");
  EXPECT_EQ(shot->fields.Flash, 1);
  EXPECT_EQ(shot->fields.ImageWidth, -1);
  EXPECT_EQ(shot->fields.ExposureTime, -1.0f);
  EXPECT_EQ(shot->fields.CompressBPP, 0.0f);
  EXPECT_EQ(shot->Block(), nullptr);
  // Starts at 7 so that the check for 0 proves the call wrote to it.
  int size = 7;
  EXPECT_EQ(GetExifThumbnail(shot, size), nullptr);
  EXPECT_EQ(size, 0);
}

TEST_F(ExifObjectTest, ValuesShowAsTheirDisplayTexts) {
  Exif* shot = Compile("object shot : Exif {};");
  ASSERT_TRUE(shot);
  ExifFields& f = shot->fields;
  struct Case {
    std::function<void()> set;
    void* attribute;
    std::string text;
  };
  // The rows run in order on one object and build on each other: the "per inch" row sets only the
  // unit and still shows the 72.9 stored just before it, cut to 72. An exposure of 0.004 is shown
  // as a fraction because 1 / 0.004 = 250, while 0.5 stays a decimal. Numbers without a text of
  // their own differ by field: compression 9 reads "default", flash 9 has no text.
  const std::vector<Case> cases = {
      {[&] { f.ExposureTime = 0.004f; }, &f.ExposureTime, "1/250 second"},
      {[&] { f.ExposureTime = 0.5f; }, &f.ExposureTime, "0.5 second"},
      {[&] { f.ExposureTime = 2.0f; }, &f.ExposureTime, "2 seconds"},
      {[&] { f.ExposureTime = 0.0f; }, &f.ExposureTime, "(none)"},
      {[&] { f.Compression = 6; }, &f.Compression, "JPEG compression"},
      {[&] { f.Compression = 9; }, &f.Compression, "default"},
      {[&] { f.Orientation = 6; }, &f.Orientation, "right top"},
      {[&] { f.Orientation = -1; }, &f.Orientation, "top left"},
      {[&] { f.Flash = 7; }, &f.Flash, "strobe return detected"},
      {[&] { f.Flash = 9; }, &f.Flash, "(none)"},
      {[&] { f.XDimension = 640; }, &f.XDimension, "640 pixels"},
      {[&] { f.XResolution = 72.9f, f.ResolutionUnit = 3; }, &f.XResolution, "72 pixels per centimeter"},
      {[&] { f.ResolutionUnit = 2; }, &f.XResolution, "72 pixels per inch"},
      {[&] { f.FocalLength = 5.25f; }, &f.FocalLength, "5.25 mm"},
      {[&] { f.LightSource = 21; }, &f.LightSource, "D65"},
      {[&] { f.MeteringMode = 5; }, &f.MeteringMode, "pattern"},
      {[&] { f.Exposure = 8; }, &f.Exposure, "landscape mode"},
      {[&] { f.YCbCrSubSample = 2; }, &f.YCbCrSubSample, "YCbCr4:2:2"},
      {[&] { f.YCbCrSubSample = 2 << 16 | 2; }, &f.YCbCrSubSample, "YCbCr4:2:0"},
      {[&] { f.FileSource = 3; }, &f.FileSource, "DSC"},
      {[&] { f.SceneType = 1; }, &f.SceneType, "directly photographed"},
      {[] {}, &f.Model, "(none)"},
      {[] {}, &f.ISOSpeedRate, "(none)"},
      {[] {}, nullptr, "(none)"},
  };
  for (const Case& c : cases) {
    // The value is set just before it is read; setting them all up front would leave only the last
    // one of each field.
    c.set();
    EXPECT_EQ(Display(shot, c.attribute), c.text);
  }
}

TEST_F(ExifObjectTest, FileObjectsCarryTheBlockAndTheThumbnail) {
  const std::string path = Photo("photo.jpg", 64, 32);
  Exif* exif = CreateExifObjectFromFile(path.c_str(), host.Root());
  ASSERT_TRUE(exif);
  EXPECT_EQ(exif->Parent(), host.Root());
  EXPECT_STREQ(exif->fields.Make, "Canon");
  EXPECT_EQ(Display(exif, &exif->fields.Compression), "JPEG compression");
  EXPECT_EQ(Display(exif, &exif->fields.ExposureTime), "1/250 second");
  EXPECT_EQ(Display(exif, &exif->fields.ColorSpace), "other");
  EXPECT_EQ(Display(exif, &exif->fields.ComponentConf), "1230");
  EXPECT_EQ(Display(exif, &exif->fields.XResolution), "300 pixels per centimeter");
  int size = 0;
  ASSERT_TRUE(GetExifThumbnail(exif, size));
  EXPECT_GT(size, 0);
  // Only the thumbnail goes; the object stays, and asking again gives null and puts the size back
  // to 0.
  FreeExifThumbnail(exif);
  EXPECT_EQ(GetExifThumbnail(exif, size), nullptr);
  EXPECT_EQ(size, 0);

  const std::string plain = folder / "plain.jpg";
  // A valid JPEG without an Exif block gives no object, the same answer as a missing file or a
  // null path.
  BlueJpeg(plain, 8, 8);
  EXPECT_EQ(CreateExifObjectFromFile(plain.c_str(), host.Root()), nullptr);
  EXPECT_EQ(CreateExifObjectFromFile((folder / "missing.jpg").c_str(), host.Root()), nullptr);
  EXPECT_EQ(CreateExifObjectFromFile(nullptr, host.Root()), nullptr);
}

TEST_F(ExifObjectTest, ThumbnailLoaderHandsOverTheExifObjectOfLandscapePhotographs) {
  const std::string landscape = Photo("landscape.jpg", 64, 32), portrait = Photo("portrait.jpg", 32, 64);
  int width = 0, height = 0;
  Exif* exif = nullptr;
  // The picture that comes back is the stored thumbnail, 16 pixels wide, while width reports the
  // photograph's own 64.
  image_test::ImagePtr thumb(LoadJPGThumbImage(landscape.c_str(), 8, width, height, host.Root(), exif));
  ASSERT_TRUE(thumb);
  ASSERT_TRUE(exif);
  EXPECT_STREQ(exif->fields.Make, "Canon");
  EXPECT_EQ(thumb->Width(), 16);
  EXPECT_EQ(width, 64);
  // The portrait file carries the same block, yet no object is handed over. The pointer still
  // holds the one from the first call, so the loader has to clear it itself.
  image_test::ImagePtr whole(LoadJPGThumbImage(portrait.c_str(), 8, width, height, host.Root(), exif));
  ASSERT_TRUE(whole);
  EXPECT_EQ(exif, nullptr);
  EXPECT_EQ(height, 64);
}

TEST_F(ExifObjectTest, CopyingIntoAFileThatIsNotAJpegLeavesItAlone) {
  const std::string photo = Photo("photo.jpg", 16, 8), text = folder / "notes.txt", target = folder / "target.jpg";
  image_test::WriteFile(text, {'n', 'o', 't', 'e'});
  CopyExifBetweenFile(photo.c_str(), text.c_str());
  EXPECT_EQ(image_test::ReadFile(text), (std::vector<uint8_t>{'n', 'o', 't', 'e'}));
  BlueJpeg(target, 8, 8);
  // The target starts without a block, so the make read back can only come from the copy. The
  // thumbnail is not carried over, although the photograph has one.
  CopyExifBetweenFile(photo.c_str(), target.c_str());
  Exif* copied = CreateExifObjectFromFile(target.c_str(), host.Root());
  ASSERT_TRUE(copied);
  EXPECT_STREQ(copied->fields.Make, "Canon");
  int size = 0;
  EXPECT_EQ(GetExifThumbnail(copied, size), nullptr);
}

}  // namespace
