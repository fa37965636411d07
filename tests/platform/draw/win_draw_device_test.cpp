/*
 * Draws through a WinDrawDevice and compares the picture, pixel by pixel, with one in which a
 * plain canvas made the expected shape. Both pictures are 64 by 48 and start out white, so a test
 * only has to draw the same thing on each side. Other tests look at the pen and brush in the
 * device's context, at the bytes read back from its bitmap, or at the picture of an attached
 * device. The last test leaves the fixture aside, runs in a child process and reports through its
 * exit code.
 */
#include "engine/platform/draw/win_draw_device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_defaults.h"
#include "engine/platform/draw/modifier.h"
#include "engine/platform/platform_context.h"
#include "tests/platform/draw/draw_test_support.h"

namespace {

// Scales about the origin. At 3 a point is drawn as a square, at 1.4 it is still a single pixel.
constexpr Matrix3 kScale3 = {{3, 0, 0}, {0, 3, 0}, {0, 0, 1}};
constexpr Matrix3 kScale14 = {{1.4f, 0, 0}, {0, 1.4f, 0}, {0, 0, 1}};
const os::Color32 kWhite = os::Color32::FromRGB(255, 255, 255);
const os::Color32 kBlack = os::Color32::FromRGB(0, 0, 0);

// The device beside a plain canvas of the same size, to compare pixels.
struct DeviceFixture : ::testing::Test {
  // The reference is filled with white because the device's new bitmap is expected to be white
  // too; after that only what a test draws can make the two differ.
  DeviceFixture() {
    device.CreateDeviceBitmap(64, 48);
    reference = os::Surface::Create(64, 48);
    reference->Fill(kWhite);
    canvas = std::make_unique<os::Canvas>(*reference);
  }
  // Stops at the first difference. The bounds are those of the device's bitmap, so the comparison
  // holds only while that bitmap keeps the size of the reference.
  bool SamePixels() {
    const os::Surface& s = *device.DeviceBitmap();
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x)
        if (!(s.GetPixel(x, y) == reference->GetPixel(x, y))) return false;
    return true;
  }
  // Zero means that the whole surface has colour c. Tests also ask for more than zero, since two
  // blank pictures would pass SamePixels.
  int CountNot(const os::Surface& s, os::Color32 c) {
    int n = 0;
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x) n += !(s.GetPixel(x, y) == c);
    return n;
  }
  Gc96 gc;
  WinDrawDevice device;
  std::unique_ptr<os::Surface> reference;
  // Draws on the reference and is declared after it, so it is destroyed first.
  std::unique_ptr<os::Canvas> canvas;
};

TEST_F(DeviceFixture, PenOfColourZeroIsOnePixelInTheDefaultForeground) {
  GetDrawDefaults().foreground = AllocColor(10, 20, 30);
  device.SetPen(0, 0, 0);
  // The default changes after SetPen, which shows that the pen took its colour during the call: it
  // stays 10, 20, 30.
  GetDrawDefaults().foreground = AllocColor(0, 0, 0);
  const os::Pen& pen = device.GetDrawDevice()->GetPen();
  EXPECT_EQ(pen.width, 1);
  EXPECT_EQ(pen.style, os::PenStyle::Solid);
  EXPECT_EQ(pen.color, os::Color32::FromRGB(10, 20, 30));
  // The colour reported is the 0 that was passed, not the foreground put in its place.
  EXPECT_EQ(device.CurrentColor(), 0u);
}

TEST_F(DeviceFixture, BrushKinds) {
  device.SetBrush(kBrushPattern, nullptr, AllocColor(1, 2, 3));  // no pattern: solid
  EXPECT_EQ(device.GetDrawDevice()->GetBrush().style, os::BrushStyle::Solid);
  EXPECT_EQ(device.GetDrawDevice()->GetBackgroundMode(), os::BackgroundMode::Opaque);
  device.SetBrush(7, nullptr, AllocColor(1, 2, 3));  // unknown kind: solid, transparent background
  EXPECT_EQ(device.GetDrawDevice()->GetBrush().style, os::BrushStyle::Solid);
  EXPECT_EQ(device.GetDrawDevice()->GetBackgroundMode(), os::BackgroundMode::Transparent);
  device.SetBrush(3, nullptr, AllocColor(1, 2, 3));
  EXPECT_EQ(device.GetDrawDevice()->GetBrush().hatch, os::HatchStyle::Cross);
}

TEST_F(DeviceFixture, PointSizeFollowsTheMatrix) {
  device.PushTransformMatrix(&kScale3);
  device.DrawPoint(Px(5), Px(6), AllocColor(255, 0, 0));
  // The point (5, 6) times 3 is (15, 18), and the square reaches one pixel to each side of it.
  const os::IPoint p{15, 18};
  canvas->SetPen(os::Pen::None());
  canvas->SetBrush(os::Brush::Solid(os::Color32::FromRGB(255, 0, 0)));
  canvas->Rectangle(os::IRect{p.x - 1, p.y - 1, p.x + 2, p.y + 2});
  EXPECT_TRUE(SamePixels());
  EXPECT_GT(CountNot(*reference, kWhite), 0);

  device.PopTransformMatrix();
  device.PushTransformMatrix(&kScale14);
  device.DrawPoint(Px(20), Px(20), AllocColor(255, 0, 0));
  // 20 times 1.4 is 28. The square from the first half is still in both pictures, so only this one
  // pixel has to be added to the reference.
  reference->SetPixel(28, 28, os::Color32::FromRGB(255, 0, 0));
  EXPECT_TRUE(SamePixels());
}

TEST_F(DeviceFixture, PointsAreClippedToTheSurfaceDrawnOn) {
  WinDrawDevice big;
  big.CreateDeviceBitmap(600, 500);
  // On a surface of 600 by 500 the first point is the last pixel, the second lies one column past
  // the right edge and the third one column before the left, so exactly one pixel may change.
  const XY points[] = {{Px(599), Px(499)}, {Px(600), Px(0)}, {Px(-1), Px(3)}};
  big.DrawPoints(0, 0, points, 3, AllocColor(0, 0, 0));
  EXPECT_EQ(big.DeviceBitmap()->GetPixel(599, 499), kBlack);
  EXPECT_EQ(CountNot(*big.DeviceBitmap(), kWhite), 1);
}

TEST_F(DeviceFixture, FullSweepPieIsTheEllipse) {
  device.FillPie(Px(4), Px(4), Px(30), Px(20), AllocColor(0, 0, 255), 30, 360);
  canvas->SetPen(os::Pen::None());
  canvas->SetBrush(os::Brush::Solid(os::Color32::FromRGB(0, 0, 255)));
  // The box ends one short of position plus size: 4 + 30 - 1 is 33 and 4 + 20 - 1 is 23. The start
  // angle of 30 has no effect on a full turn.
  canvas->Ellipse(os::IRect{4, 4, 33, 23});
  EXPECT_TRUE(SamePixels());
}

TEST_F(DeviceFixture, FillRectWithoutMatrixIsTheRectangleOfItsPixels) {
  device.FillRect(Px(3), Px(4), Px(10), Px(6), AllocColor(0, 255, 0));
  canvas->SetPen(os::Pen::None());
  canvas->SetBrush(os::Brush::Solid(os::Color32::FromRGB(0, 255, 0)));
  canvas->Rectangle(os::IRect{3, 4, 13, 10});
  EXPECT_TRUE(SamePixels());
}

TEST_F(DeviceFixture, ColourModifierRecoloursALine) {
  // The using declaration keeps the base's other Modify overloads visible, which the override
  // would otherwise hide.
  struct HalfAlpha : ModifierBase {
    using ModifierBase::Modify;
    void Modify(XY&, RGBA& c) override { c.alpha = 128; }
  } half;
  // On black, white at alpha 128 of 255 comes out as the grey 128 checked below; on white the line
  // could not be seen.
  device.DeviceBitmap()->Fill(kBlack);
  device.PushColorModifier(&half);
  device.DrawLine(Px(2), Px(5), Px(20), Px(5), Px(1), AllocColor(255, 255, 255));
  EXPECT_EQ(device.DeviceBitmap()->GetPixel(10, 5), os::Color32::FromRGB(128, 128, 128));
}

TEST_F(DeviceFixture, CompositeXorReachesTheAttachedDeviceOnce) {
  device.AttachDevice(std::make_unique<WinDrawDevice>());
  auto* attached = static_cast<WinDrawDevice*>(device.GetAttachDevice());
  attached->CreateDeviceBitmap(64, 48);
  device.XorDrawLine(Px(2), Px(5), Px(20), Px(5), Px(1), AllocColor(255, 255, 255));
  // Drawn twice, the XOR line would vanish from the attached device.
  EXPECT_GT(CountNot(*attached->DeviceBitmap(), kWhite), 0);
  EXPECT_EQ(CountNot(*attached->DeviceBitmap(), kWhite), CountNot(*device.DeviceBitmap(), kWhite));
}

TEST_F(DeviceFixture, DeviceBitsStartAtColumnZeroWithTheFullWidth) {
  device.DeviceBitmap()->SetPixel(0, 10, kBlack);
  // These are passed by reference and come back adjusted: x goes from -5 to 0 and w from 20 to the
  // full 64, while h stays 3.
  int x = -5, y = 10, w = 20, h = 3, alignment = 0;
  const std::vector<uint8_t> bits = device.GetDeviceBits(x, y, w, h, alignment, 64, 48);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(alignment, 4);
  ASSERT_EQ(bits.size(), os::Surface::Dib24RowBytes(64) * 3);
  // Bottom row first: row 10 is the last of the three.
  const size_t row10 = os::Surface::Dib24RowBytes(64) * 2;
  EXPECT_EQ(bits[row10], 0);
  // A pixel takes three bytes, so this is the first byte of column 1, which is still white.
  EXPECT_EQ(bits[row10 + 3], 255);
  // Column 70 lies beyond the 64 columns of the bitmap, so there is nothing to return.
  x = 70;
  EXPECT_TRUE(device.GetDeviceBits(x, y, w, h, alignment, 64, 48).empty());
}

TEST_F(DeviceFixture, CopyRectStretchesOnlyWhenTheSizesDiffer) {
  WinDrawDevice source;
  source.CreateDeviceBitmap(8, 8);
  source.DeviceBitmap()->Fill(kBlack);
  device.CopyRect(0, 0, 3, 3, &source, 0, 0, 3, 3, 0, 0);
  // The corners are inclusive: 0 to 3 is four pixels each way, 16 in all, the same size as the
  // source area.
  EXPECT_EQ(CountNot(*device.DeviceBitmap(), kWhite), 16);
  device.CopyRect(10, 10, 14, 14, &source, 0, 0, 3, 3, 0, 0);
  // 10 to 14 is five pixels against four in the source, so the copy is stretched to 25. The two
  // areas do not overlap, so the counts add up.
  EXPECT_EQ(CountNot(*device.DeviceBitmap(), kWhite), 16 + 25);
}

TEST_F(DeviceFixture, ReleaseAfterClearReleasesNothing) {
  device.SetPen(1, 2, AllocColor(1, 1, 1));
  device.ClearDrawDevice();
  EXPECT_EQ(device.GetDrawDevice(), nullptr);
  EXPECT_EQ(device.CurrentColor(), 0u);
  device.ReleaseDrawDevice(nullptr);
  device.DrawLine(0, 0, 1, 1);  // no context: nothing happens
}

TEST_F(DeviceFixture, ReleaseFreesTheAttachedDevice) {
  device.AttachDevice(std::make_unique<WinDrawDevice>());
  device.ReleaseDrawDevice(nullptr);
  // Owned by this device alone: freed, not forgotten (the leak checker
  // would see it).
  EXPECT_EQ(device.GetAttachDevice(), nullptr);
}

TEST_F(DeviceFixture, TextThroughTheDeviceMatchesTheCanvas) {
  device.DrawText(Px(3), Px(4), "Hello", 5, AllocColor(0, 0, 0));
  canvas->SetBackgroundMode(os::BackgroundMode::Transparent);
  canvas->TextOut(3, 4, "Hello");
  EXPECT_TRUE(SamePixels());
  EXPECT_GT(CountNot(*reference, kWhite), 0);
  EXPECT_EQ(device.GetDrawDevice()->TextColor(), ToColor32(GetDrawDefaults().textColor));
}

// A context that keeps the tool messages it was asked to show.
class MessageContext : public PlatformContext {
 public:
  // Joins the three texts into one entry per call, so the test can compare the wording and the
  // number of messages at once.
  int StartToolMessageDialogue(const char* name, const char* text, const char* button) override {
    shown.push_back(std::string(name) + " " + text + " " + button);
    return 0;
  }
  std::vector<std::string> shown;
};

// Without an OpenGL driver no rendering context can be made: the device
// stays 2D and the user is told once per attempt. Run in a process of its
// own, so that no driver was loaded before it is taken away.
TEST(WinDrawDeviceDeathTest, WithoutARenderingContextTheUserIsToldAndTheDeviceStays2D) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Failed expectations inside the child would not reach this process, so every condition is
  // folded into the exit code. The bitmap must have grown from 4 to 8 although no rendering
  // context was made.
  EXPECT_EXIT(
      {
        setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/no_vendor.json", 1);
        MessageContext context;
        WinDrawDevice device;
        device.CreateDeviceBitmap(4, 4);
        const bool enabled = device.Enable3DDevice(8, 8, nullptr);
        const bool told = context.shown == std::vector<std::string>{"newdcerr @newdcerr Okay"};
        std::exit(!enabled && told && !device.Is3DAvailable() && device.DeviceBitmap()->Width() == 8 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
