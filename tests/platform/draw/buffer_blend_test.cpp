// The key-colour edge blend and the alpha blend of the finished buffer.
#include "engine/platform/draw/buffer_blend.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/os/surface.h"
#include "engine/platform/draw/win_draw_gc.h"

namespace {

// A 24-bit picture of w x h filled with the key (1, 2, 3).
std::vector<uint8_t> KeyPicture(int w, int h) {
  std::vector<uint8_t> p(os::Surface::Dib24RowBytes(w) * size_t(h));
  for (int row = 0; row < h; ++row) {
    for (int x = 0; x < w; ++x) {
      uint8_t* px = p.data() + row * os::Surface::Dib24RowBytes(w) + x * 3;
      px[0] = 1;
      px[1] = 2;
      px[2] = 3;
    }
  }
  return p;
}
uint8_t* Pixel(std::vector<uint8_t>& p, int w, int x, int row) {
  return p.data() + row * os::Surface::Dib24RowBytes(w) + x * 3;
}

TEST(KeyColorBlend, KeyPixelsMixWithTheirNonKeyNeighbours) {
  const RGB key{1, 2, 3};
  std::vector<uint8_t> p = KeyPicture(3, 3);
  // The centre: byte 0 is 0 (not the key's 1 — make the centre the key
  // with byte 0 changed to match a key of (0, 2, 3)).
  const RGB zeroKey{0, 2, 3};
  for (int row = 0; row < 3; ++row) {
    for (int x = 0; x < 3; ++x) Pixel(p, 3, x, row)[0] = 0;
  }
  // Three neighbours that are not the key, byte 0 summing to 100.
  Pixel(p, 3, 0, 1)[0] = 30;
  Pixel(p, 3, 1, 0)[0] = 30;
  Pixel(p, 3, 2, 1)[0] = 40;
  AntialiasingBlend(p.data(), 3, 3, 24, zeroKey, 0);
  EXPECT_EQ(Pixel(p, 3, 1, 1)[0], 16);  // 0.52 × 0 + 0.16 × 100
  EXPECT_EQ(Pixel(p, 3, 1, 1)[1], 2 * 0.52 + 0.16 * 6);
  EXPECT_EQ(Pixel(p, 3, 0, 1)[0], 30);  // not the key: unchanged

  // Surrounded by the key, or alone: unchanged; other depths do nothing.
  std::vector<uint8_t> all = KeyPicture(3, 3);
  const std::vector<uint8_t> before = all;
  AntialiasingBlend(all.data(), 3, 3, 24, key, 0);
  EXPECT_EQ(all, before);
  std::vector<uint8_t> one = KeyPicture(1, 1);
  AntialiasingBlend(one.data(), 1, 1, 24, key, 0);
  EXPECT_EQ(one, KeyPicture(1, 1));
  Pixel(all, 3, 0, 0)[0] = 200;
  const std::vector<uint8_t> changed = all;
  AntialiasingBlend(all.data(), 3, 3, 16, key, 0);
  EXPECT_EQ(all, changed);
}

TEST(BlendBuffer, AlphaLevelsMixOldAndNewAndMarkPartlyBlendedPixels) {
  WinDrawGC gc;
  gc.logicalPitchX = 1;
  gc.logicalPitchY = 1;
  WinDrawDevice device;
  device.CreateDeviceBitmap(3, 1);
  device.DeviceBitmap()->Fill(os::Color32::FromRGB(0, 0, 0));
  gc.ConnectDrawDevice(nullptr, &device);
  ASSERT_TRUE(gc.BeginBuffer(3, 1, false, nullptr));
  gc.Device()->GetDrawDevice()->Target().Fill(os::Color32::FromRGB(255, 255, 255));
  gc.EndBuffer();

  const uint8_t alpha[3] = {128, 0, 255};
  uint8_t done[3] = {0, 0, 0};
  const XYWH rect{0, 0, 3, 1};
  BlendBuffer(gc, &rect, alpha, 0, 0, 3, 1, done, nullptr, nullptr, false);
  const os::Surface& result = *device.DeviceBitmap();
  EXPECT_EQ(result.GetPixel(0, 0).r, 128);
  EXPECT_EQ(result.GetPixel(1, 0).r, 0);
  EXPECT_EQ(result.GetPixel(2, 0).r, 255);
  EXPECT_EQ(done[0], 1);
  EXPECT_EQ(done[1], 0);
  EXPECT_EQ(done[2], 0);
  gc.DisconnectDrawDevice();
}

// A 3 × 3 device of grey 10 and a finished buffer that drew grey 100 on
// the four edge middles of the same grey 10 picture.
struct CrossFixture : ::testing::Test {
  CrossFixture() {
    gc.logicalPitchX = 1;
    gc.logicalPitchY = 1;
    device.CreateDeviceBitmap(3, 3);
    device.DeviceBitmap()->Fill(kGrey10);
    gc.ConnectDrawDevice(nullptr, &device);
    gc.SetBufferSize(3, 3);
    EXPECT_TRUE(gc.BeginBuffer(3, 3, false, nullptr));
    os::Surface& buffer = gc.Device()->GetDrawDevice()->Target();
    buffer.Fill(kGrey10);
    for (auto [x, y] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{2, 1}, std::pair{1, 2}})
      buffer.SetPixel(x, y, kGrey100);
    gc.EndBuffer();
  }
  ~CrossFixture() override { gc.DisconnectDrawDevice(); }
  int Grey(int x, int y) { return device.DeviceBitmap()->GetPixel(x, y).r; }

  static constexpr os::Color32 kGrey10 = os::Color32::FromRGB(10, 10, 10);
  static constexpr os::Color32 kGrey100 = os::Color32::FromRGB(100, 100, 100);
  WinDrawGC gc;
  WinDrawDevice device;
};

TEST_F(CrossFixture, CopyBufferSmoothsOnlyTheUndrawnPixelsNextToDrawnOnes) {
  const XYWH rect{0, 0, 3, 3};
  CopyBuffer(gc, &rect, nullptr, true);
  EXPECT_EQ(Grey(1, 0), 100);  // drawn: as it is
  EXPECT_EQ(Grey(1, 1), 64);   // four drawn neighbours: 0.4 × 10 + 0.15 × 400
  EXPECT_EQ(Grey(0, 0), 46);   // two: 0.6 × 10 + 0.2 × 200
}

TEST_F(CrossFixture, CopyBufferWithoutSmoothingCopiesTheRectangle) {
  const XYWH rect{1, 0, 2, 2};
  const XY at{0, 1};
  CopyBuffer(gc, &rect, &at, false);
  EXPECT_EQ(Grey(1, 0), 100);  // from (0, 1)
  EXPECT_EQ(Grey(2, 0), 10);   // from (1, 1)
  EXPECT_EQ(Grey(1, 1), 10);   // from (0, 2)
  EXPECT_EQ(Grey(2, 1), 100);  // from (1, 2)
  EXPECT_EQ(Grey(0, 1), 10) << "outside the rectangle";
}

TEST_F(CrossFixture, BlendBufferWithSmoothingPutsTheBlendBackThroughTheEdgeFilter) {
  const uint8_t alpha[9] = {255, 255, 255, 255, 255, 255, 255, 255, 255};
  const XYWH rect{0, 0, 3, 3};
  BlendBuffer(gc, &rect, alpha, 0, 0, 3, 3, nullptr, nullptr, nullptr, true);
  EXPECT_EQ(Grey(1, 0), 100);
  EXPECT_EQ(Grey(1, 1), 64);
  EXPECT_EQ(Grey(2, 2), 46);
}

}  // namespace

namespace {

// An RGBA picture: an opaque red square on a clear ground.
std::vector<RGBA> HardEdgedSquare(int side, int from, int to) {
  std::vector<RGBA> p(size_t(side) * size_t(side), RGBA{0, 0, 0, 0});
  for (int y = from; y < to; ++y) {
    for (int x = from; x < to; ++x) p[size_t(y) * size_t(side) + size_t(x)] = RGBA{255, 0, 0, 255};
  }
  return p;
}

TEST(EdgeAntialiasing, HardEdgeGetsIntermediateAlphaInTheEdgeColour) {
  std::vector<RGBA> p = HardEdgedSquare(16, 4, 12);
  EdgeAntiliasing(p.data(), 16, 16, 128, 0);
  const RGBA outside = p[size_t(8) * 16 + 3];
  const RGBA inside = p[size_t(8) * 16 + 4];
  EXPECT_GT(outside.alpha, 0);
  EXPECT_LT(outside.alpha, 255);
  EXPECT_GT(inside.alpha, 0);
  EXPECT_LT(inside.alpha, 255);
  // The clear pixel at the edge took the square's colour, not black.
  EXPECT_EQ(outside.red, 255);
  // Far from the edge nothing changes.
  EXPECT_EQ(p[size_t(8) * 16 + 8].alpha, 255);
  EXPECT_EQ(p[0].alpha, 0);
}

TEST(EdgeAntialiasing, BlurSpreadsTheEdgeFurther) {
  std::vector<RGBA> sharp = HardEdgedSquare(20, 6, 14);
  std::vector<RGBA> blurred = sharp;
  EdgeAntiliasing(sharp.data(), 20, 20, 128, 0);
  EdgeAntiliasing(blurred.data(), 20, 20, 128, 3);
  EXPECT_EQ(sharp[size_t(10) * 20 + 3].alpha, 0);
  EXPECT_GT(blurred[size_t(10) * 20 + 3].alpha, 0);
}

TEST(AntialiasingBlend, ThirtyTwoBitsSmoothEdgesOtherDepthsDoNothing) {
  std::vector<RGBA> p = HardEdgedSquare(16, 4, 12);
  const std::vector<RGBA> original = p;
  for (int bits : {8, 16}) {
    AntialiasingBlend(reinterpret_cast<uint8_t*>(p.data()), 16, 16, bits, RGB{0, 0, 0}, 0);
    EXPECT_EQ(p, original) << bits << " bits";
  }
  AntialiasingBlend(nullptr, 16, 16, 32, RGB{0, 0, 0}, 0);
  AntialiasingBlend(reinterpret_cast<uint8_t*>(p.data()), 16, 16, 32, RGB{255, 0, 0}, 0);
  std::vector<RGBA> direct = original;
  EdgeAntiliasing(direct.data(), 16, 16, 0, 0);
  EXPECT_EQ(p, direct) << "the key plays no part at 32 bits";
  EXPECT_NE(p, original);
}

}  // namespace
