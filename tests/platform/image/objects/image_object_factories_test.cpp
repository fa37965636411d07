/*
 * Checks the calls that make an ImageObject from raw bits, one colour, a file or a captured
 * rectangle of another object. The tests put their objects under one box compiled from a script
 * and read pixels back through the object's ImageStruct. The 10 x 10 source picture derives each
 * pixel's colour from its column and row, so a captured pixel tells where it came from. Requests
 * that cannot give a picture must return null, and two tests also look that no child was left in
 * the box.
 */
#include "engine/platform/image/objects/image_object_factories.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "engine/pixels/row_bytes.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/platform/image/objects/image_object_class.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/files/image_files_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using image_files_testing::BmpBytes;
using image_files_testing::TestServices;
using testing_support::DrawableScriptHost;

// A pixel of the 10 x 10 test picture: blue its column, green its row.
RGBA FactoryTestPixel(int x, int y) { return RGBA{7, uint8_t(10 * y), uint8_t(10 * x), 255}; }

class ImageObjectFactoriesTest : public ::testing::Test {
 protected:
  ImageObjectFactoriesTest() {
    DefineImageTypes();
    InitializeImageObjectClasses();
    gc.logicalPitchX = gc.logicalPitchY = 1;  // units are pixels
    SetCurrentDrawGC(&gc);
    host.Compile("object box: Blank { x = 0; y = 0; width = 100; height = 100; }");
    box = host.Drawable("box");
  }
  // The pictures have to be released while services still exists: members are destroyed in reverse
  // order, so services goes before host and its tree. The global draw context must be cleared too,
  // as it points at the member gc.
  ~ImageObjectFactoriesTest() override {
    host.Root()->FreeChildren();
    SetCurrentDrawGC(nullptr);
  }

  // An object showing the 10 x 10 picture of FactoryTestPixel.
  ImageObject* TestPicture() {
    // The loop writes 30 bytes of each row, 3 for each of 10 pixels, while rowBytes is the step
    // between rows. Clearing the block first gives a defined value to bytes that no pixel covers.
    const int64_t rowBytes = RowBytes(10, 24, 4);
    PixelBlock rows = NewPixelBlock(size_t(rowBytes * 10));
    std::memset(rows.get(), 0, size_t(rowBytes * 10));
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        const RGBA pixel = FactoryTestPixel(x, y);
        uint8_t* at = rows.get() + rowBytes * (9 - y) + 3 * x;  // bottom-up rows
        at[0] = pixel.blue;
        at[1] = pixel.green;
        at[2] = pixel.red;
      }
    return CreateImageObjectFromBits("picture", box, std::move(rows), 10, 10, 24);
  }

  // A failed read gives alpha 0, which cannot equal a FactoryTestPixel, whose alpha is 255. Adding
  // 0.5 rounds to the nearest byte, so a channel of 7 that comes back as 6.9999 is not cut to 6.
  static RGBA PixelOf(ImageStruct* picture, int x, int y) {
    float colour[4] = {};
    if (!picture->GetPixelColor(x, y, colour, false)) return RGBA{0, 0, 0, 0};
    auto byte = [](float v) { return uint8_t(v * 255.0f + 0.5f); };
    return RGBA{byte(colour[0]), byte(colour[1]), byte(colour[2]), byte(colour[3])};
  }

  DrawableScriptHost host;
  TestServices services;
  TempFolder folder;
  DrawGC gc;
  NamedDrawingObject* box = nullptr;
};

TEST_F(ImageObjectFactoriesTest, AnEmptyObjectHoldsItsColourInEveryPixel) {
  ImageObject* clear = CreateEmptyImageObject("clear", box, 3, 2, RGBA{255, 0, 0, 128}, true);
  ASSERT_TRUE(clear);
  ImageStruct* picture = clear->GetPixmapImageStruct();
  ASSERT_TRUE(picture);
  const RGBA* rgba = picture->RGBABuffer();
  ASSERT_TRUE(rgba);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(rgba[i], (RGBA{255, 0, 0, 128})) << i;
  ImageObject* solid = CreateEmptyImageObject("solid", box, 3, 2, RGBA{255, 0, 0, 128}, false);
  ASSERT_TRUE(solid);
  const uint8_t* native = solid->GetPixmapImageStruct()->NativeBuffer();
  ASSERT_TRUE(native);
  for (int row = 0; row < 2; ++row)
    for (int x = 0; x < 3; ++x) {
      const uint8_t* at = native + RowBytes(3, 24, 4) * row + 3 * x;
      EXPECT_EQ(at[0], 0);
      EXPECT_EQ(at[1], 0);
      EXPECT_EQ(at[2], 255);
    }
  EXPECT_EQ(NamedObjectOf(box->MyChild("solid")), solid);
  EXPECT_EQ(CreateEmptyImageObject("none", box, 0, 2, RGBA{1, 2, 3, 255}, false), nullptr);
  EXPECT_EQ(box->MyChild("none"), nullptr);
}

TEST_F(ImageObjectFactoriesTest, ACaptureRepeatsTheNearestEdgePixelsOutsideThePicture) {
  ImageObject* source = TestPicture();
  ASSERT_TRUE(source);
  ImagePtr capture(CaptureImageAsImageStruct(source, XY{-2, -2}, WH{4, 4}));
  ASSERT_TRUE(capture);
  EXPECT_EQ(capture->Width(), 4);
  EXPECT_EQ(capture->Height(), 4);
  // Capture pixel x shows source column x - 2, held at 0: columns 0, 1 and 2 repeat source column
  // 0, and column 3 shows source column 1. Rows follow the same rule.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(PixelOf(capture.get(), x, y), FactoryTestPixel(std::max(0, x - 2), std::max(0, y - 2)))
          << x << "," << y;
  ImagePtr inside(CaptureImageAsImageStruct(source, XY{3, 4}, WH{2, 3}));
  ASSERT_TRUE(inside);
  EXPECT_EQ(PixelOf(inside.get(), 1, 2), FactoryTestPixel(4, 6));
  // Four requests that give null: a start just past the last column 9, a rectangle covering only
  // columns -4 to -1, an empty width, and a size far beyond what an int can hold.
  const struct {
    XY position;
    WH size;
  } misses[] = {{{10, 0}, {4, 4}}, {{-4, 0}, {4, 4}}, {{0, 0}, {0, 4}}, {{0, 0}, {1e30f, 1e30f}}};
  for (const auto& miss : misses)
    EXPECT_EQ(CaptureImageAsImageStruct(source, miss.position, miss.size), nullptr) << miss.position.x;
}

TEST_F(ImageObjectFactoriesTest, ACapturedObjectShowsOnlyThePartOnThePicture) {
  ImageObject* source = TestPicture();
  ASSERT_TRUE(source);
  WH size{4, 4};
  // size goes in as the wanted 4 x 4 and comes back as the part that lies on the picture: columns
  // 8 and 9, rows 7 to 9, so 2 x 3. No edge pixels are repeated here.
  ImageObject* part = CaptureImageAsObject(source, XY{8, 7}, size);
  ASSERT_TRUE(part);
  EXPECT_EQ(size.w, 2);
  EXPECT_EQ(size.h, 3);
  EXPECT_EQ(part->parent, source->parent);
  ImageStruct* picture = part->GetPixmapImageStruct();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 2);
  EXPECT_EQ(PixelOf(picture, 0, 0), FactoryTestPixel(8, 7));
  EXPECT_EQ(PixelOf(picture, 1, 2), FactoryTestPixel(9, 9));
  WH missing{4, 4};
  EXPECT_EQ(CaptureImageAsObject(source, XY{20, 0}, missing), nullptr);
}

TEST_F(ImageObjectFactoriesTest, AnObjectFromAFileShowsItOrIsNotLeft) {
  const std::string path = folder / "pic.bmp";
  std::ofstream(path, std::ios::binary) << BmpBytes(6, 4, 10, 20, 30);
  ImageObject* shown = CreateImageObjectFromFile("shown", box, path.c_str(), kQualityHigh);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->quality, kQualityHigh);
  EXPECT_EQ(shown->RawSize().w, 6);
  const std::string absent = folder / "absent.png";
  EXPECT_EQ(CreateImageObjectFromFile("absent", box, absent.c_str(), kQualityLow), nullptr);
  EXPECT_EQ(box->MyChild("absent"), nullptr);
}

TEST_F(ImageObjectFactoriesTest, APixmapOfOneColourIsMadeForAnObject) {
  ImageObject* object = CreateEmptyImageObject("plain", box, 1, 1, RGBA{0, 0, 0, 255}, false);
  ASSERT_TRUE(object);
  DataShared* before = object->pixmap;
  // Without this second registration the entry could go away when the object leaves it, and the
  // look at its referrers below needs it alive. The test takes the registration back itself at the
  // end.
  before->Register(host.Root());  // kept by another user
  ASSERT_TRUE(CreatePixmapForImageObject(object, 5, 2, RGBA{1, 2, 3, 255}));
  ImageStruct* picture = object->GetPixmapImageStruct();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 5);
  EXPECT_EQ(PixelOf(picture, 4, 1), (RGBA{1, 2, 3, 255}));
  EXPECT_FALSE(before->referrers.Contains(object));  // the old picture was left
  UnregisterSharedData(before, host.Root());
}

}  // namespace
