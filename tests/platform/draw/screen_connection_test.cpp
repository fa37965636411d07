// Drawing on the whole screen through the graphics context.
#include "engine/platform/draw/screen_connection.h"

#include <gtest/gtest.h>

#include "engine/os/headless_display.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"

namespace {

// Draws exclusive-or frames on a headless display and reads single pixels back to see where they
// landed. The fixture shows one window filled with a plain ground and makes its graphics context
// current, which the connect and disconnect calls then work on.
constexpr os::Color32 kGround = os::Color32::FromRGB(0x10, 0x20, 0x30);
// Exclusive-or with 0x80 flips the top bit, so 0x10 becomes 0x90, and a second pass restores it.
const os::Color32 kInverted = os::Color32::FromRGB(0x10 ^ 0x80, 0x20 ^ 0x80, 0x30 ^ 0x80);

class ScreenConnectionTest : public ::testing::Test {
 protected:
  ScreenConnectionTest() {
    context.display = &display;
    os::WindowParams params;
    params.rect = {0, 0, 300, 300};
    window = display.CreateWindow(params);
    window->Show(true);
    auto ground = os::Surface::Create(300, 300);
    ground->Fill(kGround);
    window->Present(*ground, nullptr);
    // One pixel a logical unit.
    gc.logicalPitchX = gc.logicalPitchY = 1;
    SetCurrentDrawGC(&gc);
  }
  // The context is a member and dies with the fixture, so it must not stay current.
  ~ScreenConnectionTest() override { SetCurrentDrawGC(nullptr); }
  os::Color32 ScreenPixel(int x, int y) { return display.CaptureScreen(os::IRect{x, y, x + 1, y + 1})->GetPixel(0, 0); }

  PlatformContext context;
  os::HeadlessDisplay display;
  // Declared after the display, the window is destroyed before it.
  std::unique_ptr<os::Window> window;
  WinDrawGC gc;
};

TEST_F(ScreenConnectionTest, RubberBandGoesOnTheScreenOnlyWhileConnectedToIt) {
  // Without a connection the call reports false.
  EXPECT_FALSE(XorRectFrameOnScreen(10, 10, 50, 40, 0x808080, 1));
  ConnectMainWindow();
  EXPECT_TRUE(gc.DrawsOnScreen());
  EXPECT_EQ(gc.GetBufferSize().w, 1024);
  DrawXorRectFrame(10, 10, 50, 40, 0x808080, 1);
  EXPECT_EQ(ScreenPixel(10, 10), kInverted);
  // From 10, a width of 50 ends at column 59 and a height of 40 at row 49.
  EXPECT_EQ(ScreenPixel(59, 49), kInverted);
  EXPECT_EQ(ScreenPixel(60, 49), kGround);
  EXPECT_EQ(ScreenPixel(30, 30), kGround);
  DisconnectCurrent();
  EXPECT_FALSE(gc.DrawsOnScreen());
  // The same band drawn again in a new connection removes it.
  ConnectMainWindow();
  DrawXorRectFrame(10, 10, 50, 40, 0x808080, 1);
  DisconnectCurrent();
  EXPECT_EQ(ScreenPixel(10, 10), kGround);
}

TEST_F(ScreenConnectionTest, ConnectionsNestAndTheScreenOneEndsFirst) {
  WinDrawDevice other;
  other.CreateDeviceBitmap(20, 20);
  // This outer device connection must survive the screen connection made inside it.
  gc.ConnectDrawDevice(nullptr, &other);
  ConnectMainWindow();
  EXPECT_TRUE(gc.DrawsOnScreen());
  DisconnectCurrent();
  EXPECT_FALSE(gc.DrawsOnScreen());
  EXPECT_EQ(gc.Device()->GetDrawDevice(), other.GetDrawDevice()) << "the device connection is back";
  gc.DisconnectDrawDevice();
}

}  // namespace
