// Region copies between devices and moved regions.
#include "engine/platform/draw/device_copy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/os/canvas.h"
#include "engine/os/headless_display.h"
#include "engine/platform/draw/win_draw_device.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/platform_context.h"
#include "tests/os/x11_test_lock.h"

namespace {

const os::Color32 kRed = os::Color32::FromRGB(255, 0, 0);
const os::Color32 kWhite = os::Color32::FromRGB(255, 255, 255);

// Each comparison adds 0 or 1, so tests can check the exact area of a copy and not just sample
// points.
int CountPixels(const os::Surface& s, os::Color32 c) {
  int count = 0;
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) count += s.GetPixel(x, y) == c;
  }
  return count;
}

TEST(DeviceCopy, ThroughTheTargetRectangleCopiesExactlyItsPixels) {
  WinDrawDevice source;
  source.CreateDeviceBitmap(40, 40);
  source.DeviceBitmap()->Fill(kRed);
  WinDrawDevice target;
  target.CreateDeviceBitmap(40, 40);
  target.DeviceBitmap()->Fill(kWhite);
  // Right and bottom edges are exclusive: the region covers columns 5 to 14 and rows 6 to 12, so
  // (14, 12) is the last red pixel and its neighbours right and below stay white.
  const os::Region region(os::IRect{5, 6, 5 + 10, 6 + 7});
  CopyDevice(&target, &source, 5, 6, 10, 7, 0, 0, 10, 7, &region);
  EXPECT_EQ(CountPixels(*target.DeviceBitmap(), kRed), 10 * 7);
  EXPECT_EQ(target.DeviceBitmap()->GetPixel(14, 12), kRed);
  EXPECT_EQ(target.DeviceBitmap()->GetPixel(15, 12), kWhite);
  EXPECT_EQ(target.DeviceBitmap()->GetPixel(14, 13), kWhite);

  // A region rectangle inside the target copies that rectangle only.
  target.DeviceBitmap()->Fill(kWhite);
  // Columns 8 and 9, rows 8 to 10: six pixels, although the copy itself asks for 10 × 7.
  const os::Region inner(os::IRect{8, 8, 10, 11});
  CopyDevice(&target, &source, 5, 6, 10, 7, 0, 0, 10, 7, &inner);
  EXPECT_EQ(CountPixels(*target.DeviceBitmap(), kRed), 2 * 3);
}

TEST(DeviceCopy, PlansOneBlitPerRegionRectangle) {
  // Same size: source offsets follow the rectangle.
  const os::Region two = os::Region::FromRects({{0, 0, 4, 4}, {10, 10, 12, 12}});
  // The target starts at (2, 2). The first rectangle is cut to 2..4, leaving a width of 2 from the
  // source's start, 100. The second begins 8 pixels into the target, so its source is (108, 208).
  std::vector<RegionBlit> blits = PlanRegionCopy(2, 2, 20, 20, 100, 200, 20, 20, &two);
  ASSERT_EQ(blits.size(), 2u);
  EXPECT_EQ(blits[0].x, 2);
  EXPECT_EQ(blits[0].w, 2);
  EXPECT_EQ(blits[0].sx, 100);
  EXPECT_EQ(blits[1].sx, 108);
  EXPECT_EQ(blits[1].sy, 208);

  // Stretched by 2 from an odd target offset: the source pixel begins one
  // target pixel earlier.
  const os::Region odd(os::IRect{3, 3, 7, 7});
  blits = PlanRegionCopy(0, 0, 20, 20, 0, 0, 10, 10, &odd);
  ASSERT_EQ(blits.size(), 1u);
  // Target columns 3 to 6 need source columns 1 to 3, since blits take whole source pixels. Three
  // source pixels stretched by 2 fill six target pixels, 2 to 7, which is more than the region on
  // both sides.
  EXPECT_EQ(blits[0].x, 2);
  EXPECT_EQ(blits[0].y, 2);
  EXPECT_EQ(blits[0].sx, 1);
  EXPECT_EQ(blits[0].sw, 3);
  EXPECT_EQ(blits[0].w, 6);

  // No region: one blit of the whole rectangles; an empty region: none.
  EXPECT_EQ(PlanRegionCopy(0, 0, 5, 5, 1, 1, 6, 6, nullptr).size(), 1u);
  const os::Region empty;
  EXPECT_TRUE(PlanRegionCopy(0, 0, 5, 5, 1, 1, 5, 5, &empty).empty());
}

TEST(DeviceCopy, NothingWithoutSourceOrTargetAndDeleteNullsTheReference) {
  WinDrawDevice target;
  target.CreateDeviceBitmap(4, 4);
  target.DeviceBitmap()->Fill(kWhite);
  CopyDevice(&target, nullptr, 0, 0, 4, 4, 0, 0, 4, 4, nullptr);
  EXPECT_EQ(CountPixels(*target.DeviceBitmap(), kWhite), 16);
  // The pointer is passed by reference; a null one is accepted and stays null.
  DrawDeviceInterface* none = nullptr;
  DeleteDevice(none);
  EXPECT_EQ(none, nullptr);
  DrawDeviceInterface* device = new WinDrawDevice();
  DeleteDevice(device);
  EXPECT_EQ(device, nullptr);
}

TEST(DeviceCopy, TranslatedRegionsAreNewRegions) {
  WinDrawGC gc;
  gc.logicalPitchX = 2;
  gc.logicalPitchY = 2;
  // TranslateRegion is given no context and takes the pitches from the current one, so this must
  // be set before the first call.
  SetCurrentDrawGC(&gc);
  const os::Region empty;
  const os::Region movedEmpty = TranslateRegion(empty, 3, 4);
  EXPECT_TRUE(movedEmpty.IsEmpty());
  const os::Region box(os::IRect{1, 1, 5, 5});
  os::Region same = TranslateRegion(box, 0, 0);
  EXPECT_EQ(same, box);
  EXPECT_NE(&same, &box);
  // The offsets are in logical units: with a pitch of 2, (3, 4) moves the box by (6, 8) pixels,
  // from (1, 1) to (7, 9).
  EXPECT_EQ(TranslateRegion(box, 3, 4).Box(), (os::IRect{7, 9, 11, 13}));
  // The context is a local, so it must stop being the current one before it is destroyed.
  SetCurrentDrawGC(nullptr);
}

TEST(DeviceCopy, ScreenAreasComeIntoDevicesThroughTheRegion) {
  PlatformContext context;
  os::HeadlessDisplay display;
  // The screen copies take no display argument; they find it through the platform context.
  context.display = &display;
  os::WindowParams params;
  params.rect = {0, 0, 40, 40};
  auto window = display.CreateWindow(params);
  window->Show(true);
  auto red = os::Surface::Create(40, 40);
  red->Fill(kRed);
  window->Present(*red, nullptr);

  WinDrawDevice device;
  device.CreateDeviceBitmap(20, 20);
  device.DeviceBitmap()->Fill(kWhite);
  const os::Region region(os::IRect{0, 0, 5, 20});
  // Reads 20 columns from screen column 30 into device column 0. The region is in device
  // coordinates and lets only columns 0 to 4 through.
  ScreenToDevice(&device, 0, 0, 30, 0, 20, 20, &region);
  // Screen columns 30 to 34 are red; the region keeps the rest white.
  EXPECT_EQ(CountPixels(*device.DeviceBitmap(), kRed), 5 * 20);
  ScreenToDevice(nullptr, 0, 0, 0, 0, 20, 20, nullptr);

  // Off the left of the screen, the part on it lands where it belongs.
  device.DeviceBitmap()->Fill(kWhite);
  // Device column x shows screen column x - 10, so columns 0 to 9 have no source and stay white,
  // while column 15 takes the red of screen column 5.
  ScreenToDevice(&device, 0, 0, -10, 0, 20, 20, nullptr);
  EXPECT_EQ(device.DeviceBitmap()->GetPixel(5, 5), kWhite);
  EXPECT_EQ(device.DeviceBitmap()->GetPixel(15, 5), kRed);
}

// A screen (headless, or the X server of DISPLAY) whose top-left corner
// shows a known colour.
class ScreenCopyTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) {
      // A skip here returns from SetUp with no display, and the test body is then not run.
      if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
      // Taken before the display is opened. As the lock is declared ahead of the display, it is
      // also released after the display is closed.
      lock.emplace();
      display = os::Display::OpenX11(nullptr);
    } else {
      display = os::Display::OpenHeadless();
    }
    ASSERT_NE(display, nullptr);
    context.display = display.get();
    auto ground = os::Surface::Create(200, 200);
    ground->Fill(kGround);
    // Only the top-left 200 × 200 pixels have a known colour, so tests must draw and capture
    // inside them.
    display->PutOnScreen(os::IPoint{0, 0}, *ground, nullptr);
  }
  std::unique_ptr<os::Surface> Shot(const os::IRect& rect) {
    // Drawing may still be queued; without the flush the capture could show the screen as it was
    // before.
    display->Flush();
    return display->CaptureScreen(rect);
  }

  // Chosen together with the back buffer's 0x3C: AND gives 0x30 and OR gives 0xFC, so the four
  // greys can't be mistaken for each other.
  static constexpr os::Color32 kGround = os::Color32::FromRGB(0xF0, 0xF0, 0xF0);
  std::optional<os::X11TestLock> lock;
  PlatformContext context;
  std::unique_ptr<os::Display> display;
};

TEST_P(ScreenCopyTest, DeviceGoesOntoTheScreenOnlyInsideTheRegion) {
  WinDrawDevice device;
  device.CreateDeviceBitmap(30, 30);
  device.DeviceBitmap()->Fill(kRed);
  // In screen coordinates, unlike the shot below, which starts at (100, 100): its pixel (5, 5) is
  // screen (105, 105).
  const os::Region region(os::IRect{105, 105, 115, 112});
  DeviceToScreen(&device, 0, 0, 100, 100, 30, 30, &region);
  auto shot = Shot(os::IRect{100, 100, 130, 130});
  EXPECT_EQ(CountPixels(*shot, kRed), 10 * 7);
  EXPECT_EQ(shot->GetPixel(5, 5), kRed);
  EXPECT_EQ(shot->GetPixel(14, 11), kRed);
  EXPECT_EQ(shot->GetPixel(15, 11), kGround);

  // Without a region the whole rectangle goes; without a device nothing.
  DeviceToScreen(&device, 0, 0, 20, 20, 30, 30, nullptr);
  // The second copy covers 20 to 49 and doesn't touch the first, so the 70 earlier pixels are
  // added to its 900.
  EXPECT_EQ(CountPixels(*Shot(os::IRect{0, 0, 200, 200}), kRed), 30 * 30 + 10 * 7);
  DeviceToScreen(nullptr, 0, 0, 50, 50, 30, 30, nullptr);
  EXPECT_EQ(Shot(os::IRect{60, 60, 61, 61})->GetPixel(0, 0), kGround);
}

TEST_P(ScreenCopyTest, BackBufferIsAndedOntoTheScreenOrMixedThroughTheDragMask) {
  WinDrawGC gc;
  // MaskedBlitToWindow is given no context; it uses the back buffer of the current one.
  SetCurrentDrawGC(&gc);
  gc.SetBackBufferSize(40, 40);
  ASSERT_NE(gc.CreateBackBuffer(nullptr, 0), nullptr);
  gc.BackBuffer()->DeviceBitmap()->Fill(os::Color32::FromRGB(0x3C, 0x3C, 0x3C));
  const os::Color32 anded = os::Color32::FromRGB(0x30, 0x30, 0x30);
  const os::Color32 ored = os::Color32::FromRGB(0xFC, 0xFC, 0xFC);

  MaskedBlitToWindow(0, 0, 10, 10, 20, 20);
  auto plain = Shot(os::IRect{10, 10, 30, 30});
  EXPECT_EQ(CountPixels(*plain, anded), 20 * 20);
  EXPECT_EQ(Shot(os::IRect{30, 30, 31, 31})->GetPixel(0, 0), kGround);

  // Where the mask's bit is 1 the back buffer is ANDed, elsewhere ORed.
  os::Mask1 checkerboard(20, 20);
  // The bit is 1 where x + y is even, so half of the 400 pixels are ANDed and half ORed; (19, 18)
  // has the odd sum 37.
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) checkerboard.Set(x, y, (x + y) % 2 == 0);
  }
  context.dragMask = checkerboard;
  MaskedBlitToWindow(0, 0, 100, 100, 20, 20);
  auto masked = Shot(os::IRect{100, 100, 120, 120});
  EXPECT_EQ(masked->GetPixel(0, 0), anded);
  EXPECT_EQ(masked->GetPixel(1, 0), ored);
  EXPECT_EQ(masked->GetPixel(19, 18), ored);
  EXPECT_EQ(CountPixels(*masked, anded), 200);
  EXPECT_EQ(CountPixels(*masked, ored), 200);

  // Partly off the screen: the part on it is mixed with the matching part
  // of the back buffer and mask.
  context.dragMask.reset();
  // Only the last 10 columns and rows fall on the screen, at 0 to 9. Pixel (10, 0) lies beyond
  // them and above the first blit, so it still shows the ground.
  MaskedBlitToWindow(0, 0, -10, -10, 20, 20);
  EXPECT_EQ(CountPixels(*Shot(os::IRect{0, 0, 10, 10}), anded), 10 * 10);
  EXPECT_EQ(Shot(os::IRect{10, 0, 11, 1})->GetPixel(0, 0), kGround);
  SetCurrentDrawGC(nullptr);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, ScreenCopyTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("x11") : std::string("headless"); });

}  // namespace
