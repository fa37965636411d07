// Pictures drawn on the 2D device and on an off-screen rendering context:
// 24-bit pictures copied 1:1 and stretched, masks leaving their clear
// pixels out, 32-bit pictures blended, every copy held to a clip region of
// many rectangles, tiles over the clip, and the rotation test of transforms.
#include "engine/platform/draw/image_drawing.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/geometry/screen_metrics.h"
#include "engine/os/gl_context.h"
#include "engine/os/region.h"
#include "engine/pixels/image_struct.h"
#include "engine/pixels/row_bytes.h"
#include "engine/os/canvas.h"
#include "engine/platform/draw/image_device.h"
#include "engine/platform/draw/win_draw_device.h"
#include "tests/platform/draw/draw_test_support.h"

namespace {

using Rgb = std::array<uint8_t, 3>;
// An untouched device pixel must equal this: the tests take a bitmap fresh from CreateDeviceBitmap
// to be white all over.
const Rgb kWhite{255, 255, 255};
using ImagePtr = std::unique_ptr<DibImageStruct>;

// The colour of picture pixel (x, y), y from the top.
Rgb Colour(int x, int y) { return Rgb{uint8_t(40 * x + 10), uint8_t(50 * y + 20), 99}; }

// A 4 x 3 picture of 24-bit native pixels coloured by place.
ImagePtr Picture24() {
  const int w = 4, h = 3;
  // Four pixels of 3 bytes make 12 bytes, already a multiple of four, so the rows have no padding.
  const int64_t stride = RowBytes(w, 24, 4);
  PixelBlock bits = NewPixelBlock(size_t(stride * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Rows are stored bottom up: the top row y = 0 goes to row h - 1 = 2, at byte 24. The bytes
      // of a pixel run blue, green, red, hence c[2] comes first.
      uint8_t* p = bits.get() + (h - 1 - y) * stride + 3 * x;
      const Rgb c = Colour(x, y);
      p[0] = c[2];
      p[1] = c[1];
      p[2] = c[0];
    }
  ImagePtr image(static_cast<DibImageStruct*>(CreateEmptyImage()));
  image->SetImage(DibInfo::Make(w, h, 24), std::move(bits));
  return image;
}

// The same picture as RGBA pixels; column 3 clear.
ImagePtr Picture32() {
  const int w = 4, h = 3;
  PixelBlock rgba = NewPixelBlock(size_t(w * h * 4));
  RGBA* p = reinterpret_cast<RGBA*>(rgba.get());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb c = Colour(x, y);
      // The clear pixels keep their colour and differ in alpha alone. A copy that ignored alpha
      // would therefore show Colour(3, y) where the tests expect white.
      p[(h - 1 - y) * w + x] = RGBA{c[0], c[1], c[2], uint8_t(x == 3 ? 0 : 255)};
    }
  ImagePtr image(static_cast<DibImageStruct*>(CreateEmptyImage()));
  image->SetRGBAImage(DibInfo::Make(w, h, 32), std::move(rgba));
  return image;
}

// The draw calls in the tests name no device; the picture lands on the one that gc was made for.
// Each test gets its own 32 x 24 device, so no drawing carries over between tests.
struct ImageDrawingTest : ::testing::Test {
  void SetUp() override { device.CreateDeviceBitmap(32, 24); }
  void TearDown() override { device.SetClipRegion(nullptr); }
  Rgb Pixel(int x, int y) {
    const os::Color32 c = device.DeviceBitmap()->GetPixel(x, y);
    return Rgb{c.r, c.g, c.b};
  }
  // Every device pixel: the picture pixel expected there (magnified k
  // times at (left, top), only where `shown` says so), else white.
  template <class Shown>
  void ExpectPicture(int left, int top, int k, int columns, Shown shown) {
    // The whole device is compared, not just the picture's box, so a pixel drawn outside the box
    // or outside the clip fails as well.
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 32; ++x) {
        const int px = (x - left) / k, py = (y - top) / k;
        // The tests x >= left and y >= top are needed because integer division rounds towards
        // zero: with left = 2 and k = 3, x = 1 gives px = 0 and would pass for column 0. `columns`
        // below 4 leaves out the clear column of the 32-bit picture.
        const bool inside = x >= left && y >= top && px < columns && py < 3 && shown(x, y);
        ASSERT_EQ(Pixel(x, y), inside ? Colour(px, py) : kWhite) << x << "," << y;
      }
    }
  }
  WinDrawDevice device;
  // Declared after device, whose address it takes: members are built in order and destroyed in
  // reverse, so the device outlives it.
  DeviceGC gc{&device};
};

// A clip region of single pixels in a checkerboard over the left part of
// the device: far more rectangles than one region record holds.
os::Region Checkerboard() {
  std::vector<os::IRect> cells;
  for (int y = 0; y < 24; ++y)
    for (int x = (y % 2); x < 26; x += 2) cells.push_back(os::IRect{x, y, x + 1, y + 1});
  return os::Region::FromRects(cells);
}
// Must select the same pixels as the loop in Checkerboard, as it is the `shown` rule for draws
// clipped to that region.
bool OnBoard(int x, int y) { return x < 26 && (x + y) % 2 == 0; }

TEST_F(ImageDrawingTest, A24BitPictureIsCopiedOneToOneAndStretched) {
  ImagePtr image = Picture24();
  DrawImage(image.get(), Px(5), Px(4));
  ExpectPicture(5, 4, 1, 4, [](int, int) { return true; });

  // A new bitmap wipes the previous draw; otherwise ExpectPicture would find the old picture where
  // it wants white.
  device.CreateDeviceBitmap(32, 24);
  // 12 x 9 is three times 4 x 3, so each picture pixel must fill an exact block of 3 x 3 device
  // pixels, with no rounding at the edges.
  DrawImageOpaque(image.get(), Px(2), Px(3), 0, 0, Px(12), Px(9), 0, 0, false, 0, 0);
  ExpectPicture(2, 3, 3, 4, [](int, int) { return true; });

  // A source part: columns 1 and 2 of rows 1 and 2.
  device.CreateDeviceBitmap(32, 24);
  // With a target width and height of 0 the part is drawn at its own size: 2 x 2 pixels from (1,
  // 1) land on (0, 0) to (1, 1), and x = 2 stays white.
  DrawImageOpaque(image.get(), Px(0), Px(0), 1, 1, 0, 0, 2, 2, false, 0, 0);
  EXPECT_EQ(Pixel(0, 0), Colour(1, 1));
  EXPECT_EQ(Pixel(1, 1), Colour(2, 2));
  EXPECT_EQ(Pixel(2, 0), kWhite);
}

TEST_F(ImageDrawingTest, WhatWasDrawnIntoThePictureShowsInTheNextDraw) {
  ImagePtr image = Picture24();
  DrawImage(image.get(), Px(0), Px(0));
  // An assertion, not an expectation, because the next line draws into the picture through its own
  // device.
  ASSERT_TRUE(image->deviceBitmaps) << "kept between draws";
  // The pixel is changed behind the picture's back, in its device bitmap. Seeing it at 10 + 1 = 11
  // proves that the second draw reuses that bitmap instead of building it again from the stored
  // bits, while the neighbour (2, 1) keeps its colour.
  ImageDrawDevice(image.get())->GetDrawDevice()->SetPixel(1, 1, os::Color32::FromRGB(1, 2, 3));
  DrawImage(image.get(), Px(10), Px(10));
  EXPECT_EQ(Pixel(11, 11), (Rgb{1, 2, 3}));
  EXPECT_EQ(Pixel(12, 11), Colour(2, 1));
}

TEST_F(ImageDrawingTest, EveryCopyKeepsToAClipRegionOfManyRectangles) {
  const os::Region board = Checkerboard();
  // Guards the premise of the test: if the region came out with fewer rectangles, the draws below
  // would no longer exercise a large clip.
  ASSERT_GE(board.Rects().size(), 255u);
  device.SetClipRegion(&board);
  ImagePtr image = Picture24();
  // Six times the picture's size: it covers x 1 to 24 and y 2 to 19, so the clip cuts through
  // every magnified pixel instead of dropping whole ones.
  DrawImageOpaque(image.get(), Px(1), Px(2), 0, 0, Px(24), Px(18), 0, 0, false, 0, 0);
  ExpectPicture(1, 2, 6, 4, OnBoard);

  device.CreateDeviceBitmap(32, 24);
  // Set again after the bitmap is replaced, so the second half does not depend on a clip surviving
  // the change of bitmap.
  device.SetClipRegion(&board);
  ImagePtr alpha = Picture32();
  DrawImageOpaque(alpha.get(), Px(1), Px(2), 0, 0, Px(24), Px(18), 0, 0, false, 0, 0);
  // Three columns, since column 3 is clear: the picture shows from x = 1 to 18, and the board's
  // cells from 19 on must stay white.
  ExpectPicture(1, 2, 6, 3, OnBoard);
}

TEST_F(ImageDrawingTest, A32BitPictureBlendsAndLeavesClearPixelsOut) {
  ImagePtr image = Picture32();
  DrawImage(image.get(), Px(6), Px(7));
  ExpectPicture(6, 7, 1, 3, [](int, int) { return true; });
  device.CreateDeviceBitmap(32, 24);
  // Drawn again at twice the size, so blending is checked both for a plain copy and for a
  // stretched one.
  DrawImageOpaque(image.get(), Px(0), Px(0), 0, 0, Px(8), Px(6), 0, 0, false, 0, 0);
  ExpectPicture(0, 0, 2, 3, [](int, int) { return true; });
}

TEST_F(ImageDrawingTest, AMaskedPictureLeavesItsTransparentColourOut) {
  ImagePtr image = Picture24();
  const Rgb key = Colour(1, 0);
  // The colour is packed with red in the lowest byte: Colour(1, 0) is 50, 20, 99, which gives
  // 0x631432. Colour gives each place of the picture a different value, so exactly one pixel
  // matches.
  ASSERT_TRUE(image->SetTransparentColor(uint32_t(key[0]) | uint32_t(key[1]) << 8 | uint32_t(key[2]) << 16, 0, 0, true));
  // Makes sure the draw below goes through the mask and not through blending, which could give the
  // same pixels.
  ASSERT_FALSE(image->TakesAlphaPath());
  DrawImageOpaque(image.get(), Px(5), Px(4), 0, 0, 0, 0, 0, 0, false, 0, 0);
  // Picture pixel (1, 0) drawn at (5, 4) falls on (6, 4), the one place inside the box that stays
  // white.
  ExpectPicture(5, 4, 1, 4, [](int x, int y) { return !(x == 6 && y == 4); });
}

TEST_F(ImageDrawingTest, MaskedAndBlendedCopiesReachTheAttachedDevice) {
  // The device takes ownership of the attached one, so `attached` is a plain pointer that is valid
  // as long as the device keeps it. It needs a bitmap of the same size for the comparison at the
  // end.
  device.AttachDevice(std::make_unique<WinDrawDevice>());
  auto* attached = static_cast<WinDrawDevice*>(device.GetAttachDevice());
  attached->CreateDeviceBitmap(32, 24);
  ImagePtr masked = Picture24();
  const Rgb key = Colour(1, 0);
  ASSERT_TRUE(masked->SetTransparentColor(uint32_t(key[0]) | uint32_t(key[1]) << 8 | uint32_t(key[2]) << 16, 0, 0, true));
  DrawImageOpaque(masked.get(), Px(5), Px(4), 0, 0, Px(8), Px(6), 0, 0, false, 0, 0);
  ImagePtr blended = Picture32();
  DrawImage(blended.get(), Px(20), Px(12));
  EXPECT_EQ(Pixel(5, 4), Colour(0, 0));
  // At twice the size picture pixel (1, 0) covers x 7 to 8 and y 4 to 5, so (8, 5) is its last
  // corner.
  EXPECT_EQ(Pixel(8, 5), kWhite) << "the transparent colour, magnified";
  EXPECT_EQ(Pixel(22, 14), Colour(2, 2));
  EXPECT_EQ(Pixel(23, 12), kWhite) << "the clear column";
  // The four checks above show that the main device is right; equality of all pixels then carries
  // that over to the attached device.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) {
      const os::Color32 there = attached->DeviceBitmap()->GetPixel(x, y);
      ASSERT_EQ((Rgb{there.r, there.g, there.b}), Pixel(x, y)) << x << "," << y;
    }
}

TEST_F(ImageDrawingTest, AnAlphaFactorTakesTheAlphaPathAndMakesRgbaPixels) {
  ImagePtr image = Picture24();
  image->alphaFactor = 0.5f;
  // Without this check the one after the draw would prove nothing, since the pixels might have
  // been there from the start.
  ASSERT_FALSE(image->rgbaPixels);
  DrawImage(image.get(), Px(5), Px(4));
  EXPECT_TRUE(image->rgbaPixels) << "made on the first draw";
  // The picture's plain colours are expected here, with no white mixed in.
  ExpectPicture(5, 4, 1, 4, [](int, int) { return true; });
}

TEST_F(ImageDrawingTest, TilesCoverTheClipRegionFromItsCorner) {
  // Two separate rectangles: the tiling starts at the corner (2, 1) of their common box and runs
  // on through the gap, so both show parts of one grid.
  const os::Region clip = os::Region::FromRects({os::IRect{2, 1, 10, 7}, os::IRect{20, 10, 22, 12}});
  device.SetClipRegion(&clip);
  ImagePtr image = Picture24();
  DrawImageTiled(image.get());
  EXPECT_EQ(Pixel(2, 1), Colour(0, 0));
  EXPECT_EQ(Pixel(6, 1), Colour(0, 0));
  // Counted from (2, 1), (9, 6) is 7 across and 5 down; 7 mod 4 = 3 and 5 mod 3 = 2 give picture
  // pixel (3, 2).
  EXPECT_EQ(Pixel(9, 6), Colour(3, 2));
  // 18 across and 9 down give column 18 mod 4 = 2 and row 0. A grid restarted at the second
  // rectangle would show column 0 here.
  EXPECT_EQ(Pixel(20, 10), Colour(2, 0));
  // Inside the common box but in neither rectangle: the tiles are held to the region, not to its
  // box.
  EXPECT_EQ(Pixel(12, 1), kWhite);
  device.SetClipRegion(nullptr);
  device.CreateDeviceBitmap(32, 24);
  DrawImageTiled(image.get());
  EXPECT_EQ(Pixel(2, 1), kWhite) << "nothing without a clip region";
}

TEST_F(ImageDrawingTest, PartsFollowTheDeviceTransform) {
  ImagePtr image = Picture24();
  // The offsets stand in the last column of the matrix, so the corner (5, 4) moves to (8, 6).
  const Matrix3 shift = {{1, 0, Px(3)}, {0, 1, Px(2)}, {0, 0, 1}};
  device.PushTransformMatrix(&shift);
  DrawImagePart(image.get(), Px(5), Px(4), 0, 0, 0, 0, false, 0, nullptr, 0);
  device.PopTransformMatrix();
  ExpectPicture(8, 6, 1, 4, [](int, int) { return true; });

  // Mirrored: the picture runs leftwards from x = 15, its columns in
  // reverse order, covering exactly the mirror of its own box (x 11 to 14)
  // in every row.
  device.CreateDeviceBitmap(32, 24);
  // x becomes 20 - x: the box edges 5 and 9 land on 15 and 11, so picture column c is drawn at x =
  // 14 - c.
  const Matrix3 mirror = {{-1, 0, Px(20)}, {0, 1, 0}, {0, 0, 1}};
  device.PushTransformMatrix(&mirror);
  DrawImagePart(image.get(), Px(5), Px(4), 0, 0, 0, 0, false, 0, nullptr, 0);
  device.PopTransformMatrix();
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool inside = x >= 11 && x <= 14 && y >= 4 && y <= 6;
      ASSERT_EQ(Pixel(x, y), inside ? Colour(14 - x, y - 4) : kWhite) << x << "," << y;
    }
}

TEST_F(ImageDrawingTest, TurnedPicturesWithAlphaBlendWithoutARenderingContext) {
  // Mirrored: the picture runs leftwards from x = 15; its clear column 3
  // lands on x = 11 and leaves the white there.
  ImagePtr image = Picture32();
  const Matrix3 mirror = {{-1, 0, Px(20)}, {0, 1, 0}, {0, 0, 1}};
  device.PushTransformMatrix(&mirror);
  DrawImagePart(image.get(), Px(5), Px(4), 0, 0, 0, 0, false, 0, nullptr, 0);
  device.PopTransformMatrix();
  EXPECT_EQ(Pixel(14, 5), Colour(0, 1));
  EXPECT_EQ(Pixel(13, 5), Colour(1, 1));
  EXPECT_EQ(Pixel(12, 5), Colour(2, 1));
  EXPECT_EQ(Pixel(11, 5), kWhite);
  // One pixel right of the mirrored box: x = 15 is its edge, not a pixel of it.
  EXPECT_EQ(Pixel(15, 5), kWhite);
}

// Shifts and positive scales do not count as rotated. A negative scale on either axis does, and so
// does an off-diagonal entry as small as 0.001.
TEST(ImageDrawing, TurnsAndMirrorsCountAsRotated) {
  struct Case {
    Matrix3 m;
    bool rotated;
  };
  const Case cases[] = {
      {{{1, 0, 5}, {0, 1, 7}, {0, 0, 1}}, false},  {{{2, 0, 0}, {0, 3, 0}, {0, 0, 1}}, false},
      {{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, true},  {{{1, 0, 0}, {0, -1, 0}, {0, 0, 1}}, true},
      {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, true},  {{{1, 0.001f, 0}, {0, 1, 0}, {0, 0, 1}}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsRotatedTransform(c.m), c.rotated) << c.m[0][0] << " " << c.m[0][1];
}

TEST(ImageDrawing, DistortionScalarsDecode) {
  // A small value comes back as it went in. The larger ones are decoded together with the other
  // two arguments; the last result is compared with a float tolerance, the others exactly.
  EXPECT_EQ(DecodeDistortValue(12.5f, 100, 2), 12.5f);
  EXPECT_EQ(DecodeDistortValue(105000, 100, 2), 0);
  EXPECT_EQ(DecodeDistortValue(120010, 100, 2), 20);
  EXPECT_FLOAT_EQ(DecodeDistortValue(605000, 100, 2), 50);
}

// The alpha path on an off-screen rendering context: the picture drawn at
// twice its size through the pixel zoom and read back.
TEST(ImageDrawingGL, APictureIsZoomedOnAnOffscreenContext) {
  // A copy, so that the settings made next do not change it. The metrics are shared by the
  // process, and the last line puts them back for later tests.
  const ScreenMetrics saved = GetScreenMetrics();
  SetScreenMetrics(ScreenMetrics::FromDisplay(1024, 768, 96, 96));
  {
    WinDrawDevice device;
    DeviceGC gc{&device};
    device.CreateDeviceBitmap(32, 24);
    ASSERT_TRUE(device.Enable3DDevice(32, 24, nullptr));
    ImagePtr image = Picture32();
    device.BeginDraw3D();
    DrawImageOpaque(image.get(), Px(10), Px(6), 0, 0, Px(8), Px(6), 0, 0, false, 0, 0);
    // The bitmap is read after the drawing has ended, here and in the second draw below.
    device.EndDraw3D();
    const os::Surface& s = *device.DeviceBitmap();
    int drawn = 0;
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 32; ++x) {
        const os::Color32 c = s.GetPixel(x, y);
        const Rgb got{c.r, c.g, c.b};
        const int px = (x - 10) / 2, py = (y - 6) / 2;
        const bool inside = x >= 10 && y >= 6 && px < 3 && py < 3;
        ASSERT_EQ(got, inside ? Colour(px, py) : kWhite) << x << "," << y;
        drawn += inside;
      }
    }
    // 3 visible columns by 3 rows at 2 x 2 pixels each. The count shows that the loop really met
    // the picture.
    EXPECT_EQ(drawn, 36);

    // 24-bit rows through the stretching copy: 2 x 1 pixels, blue then
    // red, three times their size at (2, 2).
    const uint8_t bgr[8] = {255, 0, 0, 0, 0, 255, 0, 0};
    device.BeginDraw3D();
    StreachCopyRGBAPixels(bgr, Px(2), Px(2), 0, 0, Px(6), Px(3), 2, 1, 2, 1, false);
    device.EndDraw3D();
    for (int x = 0; x < 6; ++x) {
      // Row 3 is the middle of the three target rows 2 to 4, away from the upper and lower edges.
      const os::Color32 c = s.GetPixel(2 + x, 3);
      EXPECT_EQ((Rgb{c.r, c.g, c.b}), x < 3 ? (Rgb{0, 0, 255}) : (Rgb{255, 0, 0})) << x;
    }
    EXPECT_EQ(s.GetPixel(8, 3).r, 255);
    // Blue is checked as well because red alone would not tell white from the red half that ends
    // at x = 7.
    EXPECT_EQ(s.GetPixel(8, 3).b, 255) << "white beyond";
    // Done while the device still exists, before the block destroys it.
    os::GLContext::ReleaseCurrent();
  }
  SetScreenMetrics(saved);
}

}  // namespace
