// An image object's pixels for other code, its baked picture, a part of its
// picture drawn into a rectangle, and its copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/geometry/matrix.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/draw/win_draw_device.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/platform/image/objects/image_object_class.h"
#include "engine/platform/platform_context.h"
#include "engine/script/objects/data_pool.h"
#include "tests/platform/draw/draw_test_support.h"
#include "tests/platform/draw/v3d_test_support.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/files/image_files_fixture.h"

namespace {

using image_files_testing::TestServices;
using testing_support::DrawableScriptHost;

constexpr RGBA kRasterRed{255, 0, 0, 255};
constexpr RGBA kRasterBlue{0, 0, 255, 255};
// A quarter of 6.2831852, the full turn at which ImageObject wraps its angles to 0.
constexpr double kQuarterTurn = 1.5707963;

class ImageObjectRasterTest : public ::testing::Test {
 protected:
  ImageObjectRasterTest() {
    DefineImageTypes();
    InitializeImageObjectClasses();
    EXPECT_EQ(host.Compile("object pic: Image { x = 0; y = 0; } object other: Image { x = 0; y = 0; } "
                           "object empty: Image { x = 0; y = 0; }"),
              0);
  }
  // services is declared after host and so destroyed first; the objects have to leave the pictures
  // of services.pool before that.
  ~ImageObjectRasterTest() override { host.Root()->FreeChildren(); }

  ImageObject* Make(const char* name) { return dynamic_cast<ImageObject*>(NamedObjectOf(host.Root()->MyChild(name))); }

  // A w x h picture, its left half red and its right half blue, shown by
  // the object.
  void ShowHalves(ImageObject* image, int w, int h) {
    PixelBlock pixels = NewPixelBlock(size_t(w) * size_t(h) * sizeof(RGBA));
    auto* rgba = reinterpret_cast<RGBA*>(pixels.get());
    // i % w is the column, so the rows are alike and their order does not matter. With w = 8,
    // columns 0 to 3 are red and 4 to 7 blue.
    for (int i = 0; i < w * h; ++i) rgba[i] = i % w < w / 2 ? kRasterRed : kRasterBlue;
    // The pointer alone does not make the object a user of the entry; Register does. An earlier
    // entry would be overwritten without being left, so the helper is for an object that has no
    // picture yet.
    image->pixmap = CreateSharedImage(*services.pool, nullptr, std::move(pixels), w, h, true, RGBA{});
    image->pixmap->Register(image);
  }

  // The pixel of a w-wide RGBA copy at column x of row y from the top.
  static RGBA At(const std::vector<uint8_t>& pixels, int w, int h, int x, int y) {
    const auto* rgba = reinterpret_cast<const RGBA*>(pixels.data());
    // The rows are stored bottom-up: in an 8 x 4 copy the top row is stored row 3 and starts at
    // index 24.
    return rgba[size_t(h - 1 - y) * size_t(w) + size_t(x)];
  }

  DrawableScriptHost host;
  TestServices services;
};

TEST_F(ImageObjectRasterTest, PixelsAsShownCarryTheEffectsAndTheTurn) {
  ImageObject* image = Make("pic");
  ASSERT_TRUE(image);
  ShowHalves(image, 8, 4);
  image->redIntensity = 0.5f;
  AntialiasData ad;
  int w = 0, h = 0;
  std::vector<uint8_t> plain = image->GetObjectRGBAPixels(w, h, ad, false, true);
  ASSERT_EQ(w, 8);
  ASSERT_EQ(h, 4);
  // 255 x 0.5 is 127.5, cut to 127. The blue half has no red to weaken and keeps its exact colour.
  EXPECT_EQ(At(plain, w, h, 0, 0).red, 127);
  EXPECT_EQ(At(plain, w, h, 7, 0), kRasterBlue);
  // The untransformed pixels are the picture's own effect pixels.
  int ow = 0, oh = 0;
  const uint8_t* own = image->GetOriginalRGBAPixels(ow, oh, false);
  ASSERT_TRUE(own);
  // The addresses are compared, not the contents: the call hands out the picture's own buffer and
  // no copy, so the caller does not own it.
  EXPECT_EQ(own, reinterpret_cast<const uint8_t*>(image->GetPixmapImageStruct()->EffectRgba()));

  image->redIntensity = 1.0f;
  image->SetAngle(kQuarterTurn);
  // The quarter turn swaps the sides, 8 x 4 to 4 x 8, and each half then fills 4 rows. Rows 1 and
  // 6 lie well inside one half each, away from the border between them.
  std::vector<uint8_t> turned = image->GetObjectRGBAPixels(w, h, ad, true, true);
  ASSERT_EQ(w, 4);
  ASSERT_EQ(h, 8);
  const RGBA top = At(turned, w, h, 2, 1);
  const RGBA bottom = At(turned, w, h, 2, 6);
  EXPECT_NE(top, bottom);
  EXPECT_TRUE(top == kRasterRed || top == kRasterBlue);
  // A turn just past the quarter goes through the matrix path: the halves
  // end up on the same sides.
  image->SetAngle(kQuarterTurn + 0.01);
  std::vector<uint8_t> mapped = image->GetObjectRGBAPixels(w, h, ad, true, true);
  // The extra 0.01 makes the bounding box a little larger than 4 x 8, by about 8 x sin(0.01) =
  // 0.08 across, so the size is only bounded below and the samples are placed from w and h.
  ASSERT_GE(w, 4);
  ASSERT_GE(h, 8);
  EXPECT_EQ(At(mapped, w, h, w / 2, 1), top);
  EXPECT_EQ(At(mapped, w, h, w / 2, h - 2), bottom);
  // As on screen: a positive angle turns the left half to the top.
  EXPECT_EQ(top, kRasterRed);
}

// A shear moves the same rows the same way on both paths: with a shear of
// 0.5 along x the lower rows move right, as the object's matrix moves them.
TEST_F(ImageObjectRasterTest, ShearsMoveTheLowerRowsAlikeOnBothPaths) {
  ImageObject* image = Make("pic");
  ASSERT_TRUE(image);
  ShowHalves(image, 8, 4);
  image->SetShear(XY{0.5f, 0});
  Matrix3* screen = image->GetSelfTransformMatrix();
  ASSERT_TRUE(screen);
  XY lowerLeft{0, 4};
  Transform(*screen, lowerLeft);
  ASSERT_GT(lowerLeft.x, 0) << "the object's own matrix moves the lower rows right";
  AntialiasData ad;
  for (bool matrixPath : {false, true}) {
    int w = 0, h = 0;
    std::vector<uint8_t> sheared = image->GetObjectRGBAPixels(w, h, ad, true, matrixPath);
    ASSERT_GT(w, 8) << matrixPath;
    // The corner left empty tells the direction: a shear the other way would clear the top left
    // and fill the bottom left. Half alpha is the limit because a slanted edge can cover a pixel
    // only in part.
    EXPECT_GT(At(sheared, w, h, 0, 0).alpha, 128) << "the top row starts at the left; " << matrixPath;
    EXPECT_LT(At(sheared, w, h, 0, h - 1).alpha, 128) << "the bottom row starts further right; " << matrixPath;
  }
}

TEST_F(ImageObjectRasterTest, ABakedPictureReplacesTheSharedOneForEveryUser) {
  ImageObject* image = Make("pic");
  ImageObject* other = Make("other");
  ASSERT_TRUE(image && other);
  ShowHalves(image, 8, 4);
  other->pixmap = image->pixmap;
  other->pixmap->Register(other);
  image->SetAngle(kQuarterTurn);
  image->transparency = 0.5f;
  // Twice the picture's width: the 8 x 4 picture is shown as 16 x 4, which the quarter turn makes
  // 4 x 16 in the baked one.
  image->width = 16;
  DataShared* entry = image->pixmap;
  ImageStruct* baked = image->Rasterize();
  ASSERT_TRUE(baked);
  EXPECT_EQ(baked->Width(), 4);
  EXPECT_EQ(baked->Height(), 16);
  // The entry stays and only the picture inside it is exchanged, which is how the other object
  // gets the baked one without being touched.
  EXPECT_EQ(image->pixmap, entry);
  EXPECT_EQ(other->GetPixmapImageStruct(), baked);
  // What is baked into the pixels must be reset on the object, or it would be applied a second
  // time when drawn.
  EXPECT_EQ(image->GetAngle(), 0);
  EXPECT_EQ(image->transparency, 0);
  EXPECT_EQ(image->GetScale(), (XY{1, 1}));
  EXPECT_EQ(image->GetSelfTransformMatrix(), nullptr);
  float colour[4] = {};
  ASSERT_TRUE(baked->GetPixelColor(0, 0, colour, false));
  EXPECT_NEAR(colour[3], 0.5f, 0.01f) << "the transparency is baked in";

  ImageObject* empty = Make("empty");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->Rasterize(), nullptr);
  EXPECT_EQ(empty->pixmap, nullptr);
}

TEST_F(ImageObjectRasterTest, APartOfThePictureIsDrawnIntoARectangle) {
  ImageObject* image = Make("pic");
  ASSERT_TRUE(image);
  ShowHalves(image, 4, 2);
  WinDrawDevice device;
  DeviceGC gc{&device};
  device.CreateDeviceBitmap(32, 24);
  device.DisableTransformMatrix();
  // The right half (2 x 2 pixels) stretched over 8 x 4 pixels at (4, 4).
  image->DrawLocal(XY{Px(4), Px(4)}, WH{Px(8), Px(4)}, XY{Px(2), 0}, WH{Px(2), Px(2)});
  auto pixel = [&](int x, int y) {
    const os::Color32 c = device.DeviceBitmap()->GetPixel(x, y);
    return RGBA{c.r, c.g, c.b, 255};
  };
  const RGBA white{255, 255, 255, 255};
  // The rectangle covers columns 4 to 11 and rows 4 to 7; the blue points are its first and last
  // pixels and the white ones lie one step outside. Blue at (4, 4) also shows that the red column
  // next to the chosen part is not mixed in by the stretch.
  EXPECT_EQ(pixel(4, 4), kRasterBlue);
  EXPECT_EQ(pixel(11, 7), kRasterBlue);
  EXPECT_EQ(pixel(12, 4), white);
  EXPECT_EQ(pixel(4, 8), white);
  EXPECT_EQ(pixel(3, 4), white);
  EXPECT_EQ(device.GetTransformMatrix(), nullptr) << "the stretch is taken off again";
  EXPECT_FALSE(device.TransformEnabled()) << "and the device's transform is off as it was";
}

// The outline of a distorted image is its quadrilateral in the context's
// outline colour; inverted, it turns black pixels into that colour. An
// undistorted image outlines its box in the colour asked.
TEST_F(ImageObjectRasterTest, TheOutlineFollowsTheDistortion) {
  ImageObject* image = Make("pic");
  ASSERT_TRUE(image);
  ShowHalves(image, 4, 2);
  WinDrawDevice device;
  DeviceGC gc{&device};
  device.CreateDeviceBitmap(32, 24);
  device.DisableTransformMatrix();
  g_platformContext->outlineColor = 0x0000FF;  // red
  auto pixel = [&](int x, int y) {
    const os::Color32 c = device.DeviceBitmap()->GetPixel(x, y);
    return RGBA{c.r, c.g, c.b, 255};
  };
  const RGBA black{0, 0, 0, 255};
  const RGBA red{255, 0, 0, 255};
  for (const unsigned long flags : {0ul, static_cast<unsigned long>(kOutlineInverted)}) {
    SCOPED_TRACE(flags);
    // Each pass starts on black, so the outline of the pass before cannot satisfy the checks and
    // the inverted drawing has black to work on.
    device.FillRect(0, 0, Px(32), Px(24), 0);
    image->SetDistort({XY{Px(2), Px(2)}, XY{Px(20), Px(2)}, XY{Px(20), Px(12)}, XY{Px(2), Px(12)}});
    image->DrawOutline(flags, 0x00FF00);
    EXPECT_EQ(pixel(10, 2), red);
    EXPECT_EQ(pixel(20, 7), red);
    EXPECT_EQ(pixel(10, 7), black) << "only the edges";
    EXPECT_EQ(pixel(24, 7), black);
  }
  // A null distort means an undistorted image. Freeing alone would leave a dangling pointer for
  // the next outline to read.
  MemFree(image->distort);
  image->distort = nullptr;
  device.FillRect(0, 0, Px(32), Px(24), 0);
  // SetDistort moved the object to the corners' top left, (2, 2); the box is expected at the
  // origin.
  image->PositionConfigure(0, 0, 1);
  image->DrawOutline(0, 0x00FF00);  // green
  EXPECT_EQ(pixel(2, 0), (RGBA{0, 255, 0, 255}));
  EXPECT_EQ(pixel(2, 1), black);
}

TEST_F(ImageObjectRasterTest, CopiesShareThePictureUnlessHardCopiesAreAsked) {
  ImageObject* image = Make("pic");
  ASSERT_TRUE(image);
  ShowHalves(image, 8, 4);
  image->pixmap->source = NewString("halves.png");
  auto copyOf = [&](const char* name) {
    Object* made = image->Copy(host.Root(), name, 0, 0);
    return made ? dynamic_cast<ImageObject*>(made->AsNamedObject()) : nullptr;
  };
  ImageObject* shared = copyOf("shared");
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->pixmap, image->pixmap);

  // hard_copy is static and so holds for every ImageObject. It is set back right after the copy,
  // before an assertion can end the test and leave it on for later ones.
  ImageObject::hard_copy = 1;
  ImageObject* own = copyOf("own");
  ImageObject::hard_copy = 0;
  ASSERT_TRUE(own && own->pixmap);
  EXPECT_NE(own->pixmap, image->pixmap);
  EXPECT_NE(own->GetPixmapImageStruct(), image->GetPixmapImageStruct());
  EXPECT_EQ(own->GetPixmapImageStruct()->Width(), 8);
  EXPECT_STREQ(own->pixmap->source, "halves.png");
  // The original's entry keeps its other users; the clone outlives it.
  image->Remove();
  // image is gone from here on; only the two copies may be used.
  TreeNode::Free(image);
  EXPECT_EQ(shared->GetPixmapImageStruct()->Width(), 8);
  float colour[4] = {};
  ASSERT_TRUE(own->GetPixmapImageStruct()->GetPixelColor(7, 0, colour, false));
  EXPECT_EQ(colour[2], 1.0f);
}

TEST_F(ImageObjectRasterTest, NoTextureWithoutARenderingContext) {
  ImageObject* image = Make("pic");
  ASSERT_TRUE(image);
  ShowHalves(image, 4, 4);
  SetCurrentDrawGC(nullptr);
  EXPECT_EQ(image->CreateTextureHandle(0, false), nullptr);
  WinDrawDevice device;  // a device whose rendering context is not made yet
  DeviceGC gc{&device};
  EXPECT_EQ(image->CreateTextureHandle(0, false), nullptr);
  // The flag says that the texture holds the current pixels, so a failed attempt must leave it
  // clear.
  EXPECT_FALSE(image->state & kDrawStateTextureValid);
}

// On an off-screen rendering context.
class ImageObjectTextureTest : public V3dFixture {
 protected:
  ImageObjectTextureTest() {
    DefineImageTypes();
    InitializeImageObjectClasses();
    EXPECT_EQ(host.Compile("object pic: Image { x = 0; y = 0; }"), 0);
    image = dynamic_cast<ImageObject*>(NamedObjectOf(host.Root()->MyChild("pic")));
  }
  ~ImageObjectTextureTest() override { host.Root()->FreeChildren(); }

  DrawableScriptHost host;
  TestServices services;
  ImageObject* image = nullptr;
};

TEST_F(ImageObjectTextureTest, ThePictureIsATextureUntilItsPixelsChange) {
  ASSERT_TRUE(image);
  EXPECT_EQ(image->CreateTextureHandle(0, false), nullptr) << "no picture";
  PixelBlock pixels = NewPixelBlock(4 * 4 * sizeof(RGBA));
  std::fill_n(reinterpret_cast<RGBA*>(pixels.get()), 16, kRasterRed);
  image->pixmap = CreateSharedImage(*services.pool, nullptr, std::move(pixels), 4, 4, true, RGBA{});
  image->pixmap->Register(image);
  V3DTexture* texture = image->CreateTextureHandle(0, false);
  ASSERT_TRUE(texture);
  // The name is kept by value, since the texture struct is reused: a turn only clears the valid
  // flag and the next call refills the same texture, while ReleaseTexture sets the name in the
  // struct to 0.
  const uint32_t name = texture->name;
  EXPECT_NE(name, 0u);
  EXPECT_TRUE(image->state & kDrawStateTextureValid);
  EXPECT_EQ(image->CreateTextureHandle(0, false), texture);
  image->SetAngle(1.0);
  EXPECT_FALSE(image->state & kDrawStateTextureValid) << "a turn changes the pixels";
  ASSERT_EQ(image->CreateTextureHandle(0, false), texture);
  EXPECT_EQ(texture->name, name) << "the same texture takes the new pixels";
  EXPECT_TRUE(image->state & kDrawStateTextureValid);
  image->ReleaseTexture();
  EXPECT_EQ(texture->name, 0u);
}

}  // namespace
