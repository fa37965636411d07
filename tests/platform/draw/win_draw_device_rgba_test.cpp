// Pixel images drawn by the device on its rendering context: magnified into
// the right pixels, cut by the clip box without splitting magnified pixels,
// reduced under a scissor, 24-bit rows, the attached device, and sizes that
// draw nothing.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/screen_metrics.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/draw/v3d_pixels.h"
#include "engine/platform/draw/win_draw_device.h"
#include "tests/platform/draw/draw_test_support.h"

namespace {

using Rgb = std::array<uint8_t, 3>;
const Rgb kWhite{255, 255, 255};

Rgb PixelOf(const os::Surface& s, int x, int y) {
  const os::Color32 c = s.GetPixel(x, y);
  return Rgb{c.r, c.g, c.b};
}

// 4 x 4 RGBA pixels; the one in column x, row y from the bottom is
// (60 x, 60 y, 200).
std::vector<uint8_t> Grid() {
  std::vector<uint8_t> p;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) p.insert(p.end(), {uint8_t(60 * x), uint8_t(60 * y), 200, 255});
  return p;
}

// The grid's colour at column i, row j from the top.
Rgb GridColor(int i, int j) { return Rgb{uint8_t(60 * i), uint8_t(60 * (3 - j)), 200}; }

struct RgbaPixelsTest : ::testing::Test {
  void SetUp() override {
    saved = GetScreenMetrics();
    SetScreenMetrics(ScreenMetrics::FromDisplay(1024, 768, 96, 96));
    Fresh();
  }
  // A white picture and a new rendering context on it.
  void Fresh() {
    os::GLContext::ReleaseCurrent();
    device.Disable3DDevice();
    device.CreateDeviceBitmap(32, 24);
    ASSERT_TRUE(device.Enable3DDevice(32, 24, nullptr));
  }
  void TearDown() override {
    os::GLContext::ReleaseCurrent();
    device.SetClipRegion(nullptr);
    SetScreenMetrics(saved);
  }
  // The grid drawn at twice its size at pixel (10, 6).
  void DrawGridTwiceAt10x6(const std::vector<uint8_t>& grid) {
    device.BeginDraw3D();
    device.DrawRGBAPixels(grid.data(), Px(10), Px(6), 0, 0, Px(8), Px(8), 4, 4, 4, 4, 0, 0);
    device.EndDraw3D();
  }
  Rgb Pixel(int x, int y) { return PixelOf(*device.DeviceBitmap(), x, y); }
  int CountNotWhite() {
    int n = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 32; ++x) n += Pixel(x, y) != kWhite;
    return n;
  }

  ScreenMetrics saved;
  WinDrawDevice device;
  DeviceGC gc{&device};
};

TEST_F(RgbaPixelsTest, TwiceTheSizeFillsTwoByTwoPixelsPerSourcePixel) {
  DrawGridTwiceAt10x6(Grid());
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(Pixel(10 + x, 6 + y), GridColor(x / 2, y / 2)) << x << "," << y;
  EXPECT_EQ(CountNotWhite(), 64);
  EXPECT_EQ(CurrentV3dState().glViewport, (os::IRect{10, 6, 18, 14}));
}

TEST_F(RgbaPixelsTest, AClipCutKeepsMagnifiedPixelsWhole) {
  // One destination pixel cut on the left: the area widens back to pixel
  // 10 and the scissor keeps that column as it was.
  const os::Region leftCut(os::IRect{11, 0, 32, 24});
  device.SetClipRegion(&leftCut);
  DrawGridTwiceAt10x6(Grid());
  EXPECT_EQ(CurrentV3dState().glViewport, (os::IRect{10, 6, 18, 14}));
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(Pixel(10, 6 + y), kWhite) << y;
    for (int x = 1; x < 8; ++x) EXPECT_EQ(Pixel(10 + x, 6 + y), GridColor(x / 2, y / 2)) << x << "," << y;
  }
  EXPECT_EQ(CountNotWhite(), 56);
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));

  // The same at the top.
  Fresh();
  const os::Region topCut(os::IRect{0, 7, 32, 24});
  device.SetClipRegion(&topCut);
  DrawGridTwiceAt10x6(Grid());
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(Pixel(10 + x, 6), kWhite) << x;
    for (int y = 1; y < 8; ++y) EXPECT_EQ(Pixel(10 + x, 6 + y), GridColor(x / 2, y / 2)) << x << "," << y;
  }
  EXPECT_EQ(CountNotWhite(), 56);
}

TEST_F(RgbaPixelsTest, AReductionIsHeldToTheClipBoxByAScissor) {
  std::vector<uint8_t> blue;
  for (int i = 0; i < 64; ++i) blue.insert(blue.end(), {0, 0, 255, 255});
  const os::Region clip(os::IRect{0, 0, 6, 24});
  device.SetClipRegion(&clip);
  device.BeginDraw3D();
  device.DrawRGBAPixels(blue.data(), Px(4), Px(4), 0, 0, Px(4), Px(4), 8, 8, 8, 8, 0, 0);
  device.EndDraw3D();
  for (int y = 4; y < 8; ++y) {
    EXPECT_EQ(Pixel(4, y), (Rgb{0, 0, 255})) << y;
    EXPECT_EQ(Pixel(5, y), (Rgb{0, 0, 255})) << y;
    EXPECT_EQ(Pixel(6, y), kWhite) << y;
  }
  EXPECT_EQ(CountNotWhite(), 8);
  EXPECT_EQ(CurrentV3dState().glViewport, (os::IRect{4, 4, 8, 8}));
}

TEST_F(RgbaPixelsTest, BgrRowsFillTheAreaAndTheAttachedDeviceDrawsToo) {
  auto second = std::make_unique<WinDrawDevice>();
  second->CreateDeviceBitmap(32, 24);
  ASSERT_TRUE(second->Enable3DDevice(32, 24, nullptr));
  WinDrawDevice* attached = second.get();
  device.AttachDevice(std::move(second));
  // 3 x 2 pixels, blue first, rows padded to 12 bytes; the bottom row red.
  const std::vector<uint8_t> bgr = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 0, 0, 0, 0, 0};
  device.BeginDraw3D();
  device.DrawRGBPixels(bgr.data(), Px(2), Px(2), 0, 0, Px(6), Px(4), 3, 2, 3, 2, 0, 0);
  device.EndDraw3D();
  for (const os::Surface* s : {device.DeviceBitmap(), attached->DeviceBitmap()}) {
    EXPECT_EQ(PixelOf(*s, 2, 2), (Rgb{0, 0, 255}));
    EXPECT_EQ(PixelOf(*s, 5, 3), (Rgb{0, 255, 0}));
    EXPECT_EQ(PixelOf(*s, 7, 3), (Rgb{0, 0, 255}));
    EXPECT_EQ(PixelOf(*s, 2, 5), (Rgb{255, 0, 0}));
    EXPECT_EQ(PixelOf(*s, 7, 5), (Rgb{255, 0, 0}));
    EXPECT_EQ(PixelOf(*s, 8, 5), kWhite);
    EXPECT_EQ(PixelOf(*s, 2, 6), kWhite);
  }
}

TEST_F(RgbaPixelsTest, BadSizesAndAMissingContextDrawNothing) {
  const std::vector<uint8_t> grid = Grid();
  device.BeginDraw3D();
  device.DrawRGBAPixels(nullptr, Px(10), Px(6), 0, 0, Px(8), Px(8), 4, 4, 4, 4, 0, 0);
  device.DrawRGBAPixels(grid.data(), Px(10), Px(6), 0, 0, 0, Px(8), 4, 4, 4, 4, 0, 0);
  device.DrawRGBAPixels(grid.data(), Px(10), Px(6), 0, 0, Px(8), Px(8), -4, 4, 4, 4, 0, 0);
  device.DrawRGBAPixels(grid.data(), Px(10), Px(6), -2, 0, Px(8), Px(8), 4, 4, 4, 4, 0, 0);
  device.DrawRGBAPixels(grid.data(), Px(10), Px(6), 0, 0, Px(8), Px(8), 4, 4, 1 << 20, 1, 0, 0);
  device.DrawRGBAPixels(grid.data(), Px(10), Px(6), 0, 0, Px(8), Px(8), 4, 4, 4, 4, 0, 4);
  device.EndDraw3D();
  const int drawnBlended = CountNotWhite();
  EXPECT_EQ(drawnBlended, 64);  // only the last, blended over white
  // Without its rendering context current the device draws nothing.
  os::GLContext::ReleaseCurrent();
  const os::Region clear(os::IRect{0, 0, 32, 24});
  device.SetClipRegion(&clear);
  device.DrawRGBAPixels(grid.data(), Px(0), Px(0), 0, 0, Px(8), Px(8), 4, 4, 4, 4, 0, 0);
  WinDrawDevice without;
  without.DrawRGBAPixels(grid.data(), Px(0), Px(0), 0, 0, Px(8), Px(8), 4, 4, 4, 4, 0, 0);
  device.BeginDraw3D();
  device.EndDraw3D();
  EXPECT_EQ(CountNotWhite(), drawnBlended);
}

}  // namespace
