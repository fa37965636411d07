// Row sizes, and on an off-screen OpenGL context: the pixel zoom, the blend
// pair, sub-images with and without a blend mode, the guards on their sizes
// and the stencil image.
#include "engine/platform/draw/v3d_pixels.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/draw/win_draw_device.h"
#include "tests/platform/draw/draw_test_support.h"
#include "tests/platform/draw/gl_pixel_support.h"

namespace {

const Rgb kWhite{255, 255, 255};

// A row takes width times bits, rounded up to whole bytes and then to the alignment: ten pixels of
// 1 bit fill 2 bytes and get 2 more to reach 4. Alignments of 0 and -1 pad as 4 does, and 25 bits
// count as 24. Rows of 32 and 33 bits stay at 40 bytes even for an alignment of 64. A depth of 7,
// or a width of 0 or less, gives 0. The widest row needs more than 32 bits, hence the int64_t.
TEST(RowBytesTest, DepthsAndPadding) {
  struct Case {
    int width;
    int bits;
    int alignment;
    int64_t bytes;
    int64_t added;
  } cases[] = {
      {10, 1, 4, 4, 2},
      {10, 2, 4, 4, 1},
      {10, 4, 4, 8, 3},
      {10, 8, 4, 12, 2},
      {10, 16, 4, 20, 0},
      {10, 24, 4, 32, 2},
      {10, 25, 0, 32, 2},
      {10, 32, 4, 40, 0},
      {10, 32, 64, 40, 0},
      {10, 33, 64, 40, 0},
      {10, 34, 64, 64, 24},
      {9, 24, -1, 28, 1},
      {3, 24, 1, 9, 0},
      {0, 24, 4, 0, 0},
      {-5, 8, 4, 0, 0},
      {10, 7, 4, 0, 0},
      {0x7FFFFFFF, 35, 4, 0x1FFFFFFFCLL, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RowBytes(c.width, c.bits, c.alignment), c.bytes) << c.width << " " << c.bits;
    EXPECT_EQ(RowAlignBytes(c.width, c.bits, c.alignment), c.added) << c.width << " " << c.bits;
  }
  // Both start at -1 so that an output left unwritten would show. Ten pixels of 3 bytes are 30,
  // and the next multiple of four is 32.
  int64_t unpadded = -1, added = -1;
  EXPECT_EQ(RowBytes(10, 24, 4, unpadded, added), 32);
  EXPECT_EQ(unpadded, 30);
  EXPECT_EQ(added, 2);
}

struct V3dPixelsTest : ::testing::Test {
  void SetUp() override {
    ASSERT_NE(gl.context, nullptr);
    gl.Clear(kWhite);
    // The blend pair is held in CurrentV3dState as well as in GL, so both are put at a known value
    // before each test body.
    V3dDisableBlend(kV3dBlendOff, kV3dBlendZero);
  }
  // A w x h RGBA image whose pixel (x, y) (y from the bottom) is
  // (10 x, 10 y, 200, 255).
  static std::vector<uint8_t> Ramp(int w, int h) {
    // The bottom row goes in first, the order in which glDrawPixels reads rows. Ten times an index
    // fits a byte only up to index 25.
    std::vector<uint8_t> p;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p.insert(p.end(), {uint8_t(10 * x), uint8_t(10 * y), 200, 255});
    return p;
  }
  OffscreenGL gl{16, 16};
};

TEST_F(V3dPixelsTest, ZoomHasAFloorAndComesBack) {
  V3dPixelZoom(XY{2, 3});
  // A call returns the zoom it replaces, here the 2 and 3 set just before, while the zeros asked
  // for are raised to 0.0001.
  EXPECT_EQ(V3dPixelZoom(XY{0, 0}), (XY{2, 3}));
  GLfloat x = 0, y = 0;
  glGetFloatv(GL_ZOOM_X, &x);
  glGetFloatv(GL_ZOOM_Y, &y);
  EXPECT_FLOAT_EQ(x, 0.0001f);
  EXPECT_FLOAT_EQ(y, 0.0001f);
  // What comes back is the raised zoom, not the zeros that were asked for. A negative factor ends
  // at the same floor, so it cannot mirror an image.
  EXPECT_EQ(V3dPixelZoom(XY{-1, 1}), (XY{0.0001f, 0.0001f}));
  glGetFloatv(GL_ZOOM_X, &x);
  EXPECT_FLOAT_EQ(x, 0.0001f);
  V3dPixelZoom(XY{1, 1});
}

TEST_F(V3dPixelsTest, BlendPairsAreSavedAndGivenBack) {
  int32_t source = 0, destination = 0;
  // The first two arguments are outputs: they receive the pair in force before the call, which
  // SetUp left at off.
  V3dEnableBlend(source, destination, kV3dBlendSrcAlpha, kV3dBlendOneMinusSrcAlpha);
  EXPECT_EQ(source, kV3dBlendOff);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));

  int32_t savedSource = 0, savedDestination = 0;
  // A source of kV3dBlendOff turns GL_BLEND off, yet the call still hands out the pair it
  // replaces.
  V3dEnableBlend(savedSource, savedDestination, kV3dBlendOff, kV3dBlendZero);
  EXPECT_EQ(savedSource, kV3dBlendSrcAlpha);
  EXPECT_EQ(savedDestination, kV3dBlendOneMinusSrcAlpha);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(CurrentV3dState().blendSource, kV3dBlendOff);

  // This puts the saved pair back, and blending goes on again because the saved source is not
  // kV3dBlendOff.
  V3dDisableBlend(savedSource, savedDestination);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  GLint glSource = 0, glDestination = 0;
  glGetIntegerv(GL_BLEND_SRC, &glSource);
  glGetIntegerv(GL_BLEND_DST, &glDestination);
  // The layer's constants are compared directly with what GL reports, so they must keep the values
  // of GL's own blend factors.
  EXPECT_EQ(glSource, kV3dBlendSrcAlpha);
  EXPECT_EQ(glDestination, kV3dBlendOneMinusSrcAlpha);
  EXPECT_EQ(CurrentV3dState().blendDestination, kV3dBlendOneMinusSrcAlpha);
}

TEST_F(V3dPixelsTest, SubImageSkipsFromTheTopAndLeft) {
  const std::vector<uint8_t> image = Ramp(4, 3);
  // Whatever unpack state an earlier caller left does not matter.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 100);
  gl.At(0, 0);
  // The piece's lowest row is image rows minus skip minus height, 3 - 1 - 1 = 1. The last two
  // arguments ask for RGBA and no blend mode.
  V3dDrawPixels(1, 1, 2, 1, 4, 3, image, true, 0);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // One row down from the top is row 1 from the bottom.
  EXPECT_EQ(gl.Pixel(0, 0), (Rgb{10, 10, 200}));
  EXPECT_EQ(gl.Pixel(1, 0), (Rgb{20, 10, 200}));
  EXPECT_EQ(gl.CountNot(kWhite), 2);
}

TEST_F(V3dPixelsTest, BgrRowsArePaddedToFourBytes) {
  // 3 x 2 pixels: rows of 9 bytes padded to 12, blue first.
  const std::vector<uint8_t> image = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0};
  gl.At(0, 0);
  V3dDrawPixels(0, 0, 3, 2, 3, 2, image, false, 0);
  EXPECT_EQ(gl.Pixel(0, 0), (Rgb{3, 2, 1}));
  EXPECT_EQ(gl.Pixel(2, 0), (Rgb{9, 8, 7}));
  // Row 1 starts at byte 12, so its second pixel is 14, 15, 16. Without the padding it would start
  // at byte 9 and this pixel would read 11, 12, 13.
  EXPECT_EQ(gl.Pixel(1, 1), (Rgb{16, 15, 14}));
}

TEST_F(V3dPixelsTest, SizesThatReachOutsideThePixelsDrawNothing) {
  const std::vector<uint8_t> image = Ramp(4, 4);
  // The cases cover negative sizes and skips, skips that leave no column or row, and pixels that
  // are too few: a full 4 x 4 image needs 64 bytes, not 60. With a row length of 1 << 30 a row
  // takes 2^32 bytes, which would wrap to 0 in 32 bits and slip past a size check.
  struct Case {
    int skipX, skipY, width, height, rowLength, imageRows;
    size_t bytes;
  } cases[] = {
      {0, 0, -1, 2, 4, 4, 64},
      {0, 0, 2, -3, 4, 4, 64},
      {-1, 0, 2, 2, 4, 4, 64},
      {0, -1, 2, 2, 4, 4, 64},
      {0, 0, 2, 2, -4, 4, 64},
      {4, 0, 2, 2, 4, 4, 64},
      {0, 4, 2, 2, 4, 4, 64},
      {0, 0, 4, 4, 4, 4, 60},
      {0, 0, 2, 2, 1 << 30, 4, 64},
      {0, 0, 0x7FFFFFFF, 0x7FFFFFFF, 0, 0, 64},
      {0x7FFFFFFF, 0, 1, 1, 0x7FFFFFFF, 0, 64},
      {0, 0, 2, 8, 4, 0, 64},
  };
  gl.At(0, 0);
  for (const Case& c : cases) {
    V3dDrawPixels(c.skipX, c.skipY, c.width, c.height, c.rowLength, c.imageRows,
                  std::span<const uint8_t>(image.data(), c.bytes), true, 0);
    // The same sizes go in again with a blend mode, since the guards must hold with and without
    // one.
    V3dDrawPixels(c.skipX, c.skipY, c.width, c.height, c.rowLength, c.imageRows,
                  std::span<const uint8_t>(image.data(), c.bytes), true, 4);
  }
  EXPECT_EQ(gl.CountNot(kWhite), 0);
  // Too wide or too tall sub-images are cut to the image.
  V3dDrawPixels(3, 2, 5, 5, 4, 4, image, true, 0);
  // Skipping 3 columns and 2 rows of a 4 x 4 image leaves 1 x 2 of the 5 x 5 asked for: column 3
  // of the two lowest rows.
  EXPECT_EQ(gl.Pixel(0, 0), (Rgb{30, 0, 200}));
  EXPECT_EQ(gl.Pixel(0, 1), (Rgb{30, 10, 200}));
  EXPECT_EQ(gl.CountNot(kWhite), 2);
}

TEST_F(V3dPixelsTest, BlendModesMixWithWhatLiesUnderAtTheZoom) {
  gl.Clear(Rgb{128, 128, 128});
  const std::vector<uint8_t> rgba = {255, 0, 128, 255, 255, 0, 128, 255, 255, 0, 128, 255, 255, 0, 128, 255};
  gl.At(0, 0);
  V3dPixelZoom(XY{2, 2});
  V3dDrawPixels(0, 0, 2, 2, 2, 2, rgba, true, 4);  // multiply
  // Half transparent: half way to the colour (modes above 18 take it as
  // it is).
  const std::vector<uint8_t> half = {255, 255, 255, 128};
  gl.At(8, 0);
  // White at alpha 128 over 128 gives 128 + 127 x 128 / 255, about 191. At zoom 2 the single pixel
  // covers (8, 0) to (9, 1).
  V3dDrawPixels(0, 0, 1, 1, 1, 1, half, true, 19);
  const std::vector<uint8_t> bgr = {0, 0, 255, 0};  // red, padded
  gl.At(0, 8);
  // Lighten keeps the larger value of each channel: red over grey 128 gives (255, 128, 128).
  V3dDrawPixels(0, 0, 1, 1, 1, 1, bgr, false, 9);  // lighten
  V3dPixelZoom(XY{1, 1});
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(gl.Pixel(x, y), (Rgb{128, 0, 64})) << x << "," << y;
  EXPECT_EQ(gl.Pixel(9, 1), (Rgb{191, 191, 191}));
  EXPECT_EQ(gl.Pixel(1, 9), (Rgb{255, 128, 128}));
  // This pixel and the next lie just outside the zoomed images, so they show that the zoom does
  // not spill over.
  EXPECT_EQ(gl.Pixel(4, 0), (Rgb{128, 128, 128}));
  EXPECT_EQ(gl.Pixel(2, 10), (Rgb{128, 128, 128}));
}

TEST_F(V3dPixelsTest, OnlyPixelsOverAStrongStencilAreDrawn) {
  WinDrawDevice device;
  DeviceGC gc(&device);
  // Left half 200, right half 50 (rows of 16 bytes).
  std::vector<uint8_t> stencil(16 * 16, 50);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) stencil[size_t(y * 16 + x)] = 200;
  gl.At(0, 0);
  // The 5, 5 does not move the image: the border between drawn and undrawn pixels is still found
  // at x = 8.
  V3dSetStencilBuffer(stencil, 5, 5, 16, 16);
  EXPECT_EQ(device.stencilImage, stencil.data());
  // The same image again is not loaded again.
  std::fill(stencil.begin(), stencil.end(), 0);
  // The device compares only the address, so the zeros written into the same buffer go unnoticed.
  // A caller that changes its stencil in place must call V3dResetStencilBuffer first.
  V3dSetStencilBuffer(stencil, 0, 0, 16, 16);

  const std::vector<uint8_t> red(16 * 16 * 4, 255);
  std::vector<uint8_t> redOpaque = red;
  for (size_t i = 0; i < redOpaque.size(); i += 4) redOpaque[i + 1] = redOpaque[i + 2] = 0;
  V3dDrawPixels(0, 0, 16, 16, 16, 16, redOpaque, true, 0);
  // A stencil of 200 lets pixels through and 50 does not; the exact threshold is not pinned down
  // here.
  EXPECT_EQ(gl.Pixel(0, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(gl.Pixel(7, 15), (Rgb{255, 0, 0}));
  EXPECT_EQ(gl.Pixel(8, 0), kWhite);
  EXPECT_EQ(gl.Pixel(15, 15), kWhite);

  // Forgotten, the image is loaded again: now nothing passes.
  V3dResetStencilBuffer(false);
  EXPECT_EQ(device.stencilImage, nullptr);
  gl.Clear(kWhite);
  V3dSetStencilBuffer(stencil, 0, 0, 16, 16);
  V3dDrawPixels(0, 0, 16, 16, 16, 16, redOpaque, true, 0);
  EXPECT_EQ(gl.CountNot(kWhite), 0);
  // A stencil image smaller than its sizes say is not loaded.
  V3dResetStencilBuffer(true);
  // A 16 x 16 stencil needs 256 bytes and gets 10, so not even its address is remembered.
  V3dSetStencilBuffer(std::span<const uint8_t>(stencil.data(), 10), 0, 0, 16, 16);
  EXPECT_EQ(device.stencilImage, nullptr);
  GLint clearValue = 0;
  glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &clearValue);
  // GL starts with a stencil clear value of 0, so 255 can only come from the layer's calls.
  EXPECT_EQ(clearValue, 255);
  glDisable(GL_STENCIL_TEST);
}

}  // namespace
