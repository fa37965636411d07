// The graphics context: pixel rounding, scales, nested connections to
// windows and devices, switching devices, off-screen buffers with and
// without OpenGL, and the 2D device's rendering context.
#include "engine/platform/draw/win_draw_gc.h"

#include <gtest/gtest.h>

#include "engine/os/headless_display.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/gl_context_record.h"
#include "engine/platform/platform_context.h"

namespace {

const os::Color32 kRed = os::Color32::FromRGB(255, 0, 0);
const os::Color32 kBlue = os::Color32::FromRGB(0, 0, 255);

// The context is current for the length of one test. At a pitch of 96 a length of 0.5 is 48
// pixels, which is how the sizes below are worked out.
struct GCFixture : ::testing::Test {
  GCFixture() {
    gc.logicalPitchX = 96;
    gc.logicalPitchY = 96;
    SetCurrentDrawGC(&gc);
  }
  // The context is a member and is about to be destroyed, so the global pointer to it is cleared
  // first.
  ~GCFixture() override { SetCurrentDrawGC(nullptr); }

  // The windows are all placed at the origin, so a later one covers the corner of an earlier one.
  // The caller owns the window and must keep it alive while it is connected.
  std::unique_ptr<os::Window> Window(int w, int h) {
    os::WindowParams params;
    params.rect = {0, 0, w, h};
    auto window = display.CreateWindow(params);
    window->Show(true);
    return window;
  }
  // Fills the whole drawing buffer of the current device with a colour.
  void Fill(os::Color32 c) { gc.Device()->FillRect(0, 0, 10, 10, AllocColor(c.r, c.g, c.b)); }

  // Declared before the context, so the display is still there when the context is destroyed.
  os::HeadlessDisplay display;
  WinDrawGC gc;
};

TEST_F(GCFixture, PixelsRoundHalvesUpAndNegativeHalvesTowardZero) {
  EXPECT_EQ(gc.PixelX(0.5f), 48);
  // -0.015625 times 96 is exactly -1.5 and goes up to -1. The next value gives about -1.59, which
  // is past the half and goes to -2.
  EXPECT_EQ(gc.PixelX(-0.015625f), -1);
  EXPECT_EQ(gc.PixelY(-0.0166f), -2);
  // The result tells whether the scale changed: 1, 1 is already in force, while 2, 1 is new.
  EXPECT_FALSE(gc.SetDisplayScale(1, 1));
  EXPECT_TRUE(gc.SetDisplayScale(2, 1));
  EXPECT_EQ(gc.PixelX(0.5f), 96);
  // The absolute conversion leaves the scale out: 48 here against 96 above.
  EXPECT_EQ(gc.AbsPixelX(0.5f), 48);
  gc.SetScale(3, 3);
  EXPECT_FLOAT_EQ(gc.ScaleY(), 3);
  // Returns the scale that is in force again, the display scale of 2 and 1, and not the 3 that was
  // just given up.
  const XY back = gc.RestoreScale();
  EXPECT_FLOAT_EQ(back.x, 2);
  EXPECT_FLOAT_EQ(gc.ScaleY(), 1);
  EXPECT_FALSE(gc.Support(2));
}

TEST_F(GCFixture, NestedWindowConnectionsEndWithNoDevice) {
  auto first = Window(40, 30);
  auto second = Window(20, 10);
  gc.ConnectDrawable(first.get());
  Fill(kRed);
  gc.ConnectDrawable(second.get());
  // The depth counts the connections set aside beneath the current one, so two nested windows give
  // 1 and a single one gives 0.
  EXPECT_EQ(gc.ConnectionDepth(), 1u);
  EXPECT_EQ(gc.GetAttachedWindow(), second.get());
  EXPECT_EQ(gc.Device()->DeviceBitmap()->Width(), 20);
  Fill(kBlue);
  gc.DisconnectDrawable();
  EXPECT_EQ(gc.GetAttachedWindow(), first.get());
  ASSERT_NE(gc.Device(), nullptr);
  // The outer device was kept as it was during the inner connection, with the red drawn before it.
  EXPECT_EQ(gc.Device()->DeviceBitmap()->GetPixel(5, 5), kRed);
  gc.DisconnectDrawable();
  EXPECT_EQ(gc.Device(), nullptr);
  EXPECT_EQ(gc.GetDrawDevice(), nullptr);
  // Each window got its picture when its connection ended; the second
  // lies over the first.
  auto shot = display.CaptureScreen({0, 0, 40, 30});
  // (30, 20) lies outside the second window of 20 by 10, so the first one shows there; (5, 5) lies
  // in both.
  EXPECT_EQ(shot->GetPixel(30, 20), kRed);
  EXPECT_EQ(shot->GetPixel(5, 5), kBlue);
  gc.DisconnectDrawable();  // one too many changes nothing
  EXPECT_EQ(gc.Device(), nullptr);
}

TEST_F(GCFixture, BuffersNestAndTheFinishedOneKeepsThePicture) {
  // Ending a buffer before anything is connected must be harmless and must not produce a finished
  // buffer.
  gc.EndBuffer();
  EXPECT_EQ(gc.FinishedBuffer().GetDrawDevice(), nullptr);
  EXPECT_FALSE(gc.BeginBuffer(1, 1, false, nullptr)) << "no device";

  auto window = Window(40, 30);
  gc.ConnectDrawable(window.get());
  gc.EndBuffer();  // without a buffer: nothing changes
  EXPECT_EQ(gc.GetAttachedWindow(), window.get());
  Fill(kBlue);
  // This size belongs to the window's connection. The buffer below has its own, and this one has
  // to be back after EndBuffer.
  gc.SetBufferSize(0.4f, 0.3f);

  ASSERT_TRUE(gc.BeginBuffer(0.5f, 0.25f, false, nullptr));
  // 0.5 and 0.25 at 96 pixels each make 48 by 24.
  EXPECT_EQ(gc.Device()->DeviceBitmap()->Width(), 48);
  EXPECT_EQ(gc.Device()->DeviceBitmap()->Height(), 24);
  Fill(kRed);
  gc.EndBuffer();
  EXPECT_EQ(gc.GetAttachedWindow(), window.get());
  EXPECT_FLOAT_EQ(gc.GetBufferSize().w, 0.4f);
  EXPECT_EQ(gc.Device()->DeviceBitmap()->GetPixel(3, 3), kBlue);
  // The ended buffer moves to FinishedBuffer with its red picture and its width, while the current
  // device is again the window's, still blue.
  ASSERT_NE(gc.FinishedBuffer().GetDrawDevice(), nullptr);
  EXPECT_EQ(gc.FinishedBuffer().GetDrawDevice()->DeviceBitmap()->GetPixel(3, 3), kRed);
  EXPECT_FLOAT_EQ(gc.FinishedBuffer().width, 0.5f);

  // A buffer too large for any bitmap fails and leaves no device.
  EXPECT_FALSE(gc.BeginBuffer(1e6f, 1, false, nullptr));
  // A caller has to check the result of BeginBuffer before it draws, because Device() is null from
  // here on.
  EXPECT_EQ(gc.Device(), nullptr);
  gc.ClearBuffer();
  EXPECT_EQ(gc.FinishedBuffer().GetDrawDevice(), nullptr);
}

TEST_F(GCFixture, BufferHandedToAContextIsReusedLater) {
  auto window = Window(40, 30);
  gc.ConnectDrawable(window.get());
  ASSERT_TRUE(gc.BeginBuffer(0.25f, 0.25f, false, nullptr));
  Fill(kRed);
  // Ownership of the buffer goes to the caller, and the window's connection becomes current again.
  std::unique_ptr<DrawDeviceContext> kept = gc.EndBufferToContext();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(gc.GetAttachedWindow(), window.get());
  ASSERT_TRUE(gc.BeginBuffer(0.25f, 0.25f, false, kept.get()));
  // Nothing was filled since BeginBuffer, so red here means that the picture of the kept context
  // is in use again.
  EXPECT_EQ(gc.Device()->DeviceBitmap()->GetPixel(1, 1), kRed);
  gc.EndBuffer();
  EXPECT_EQ(gc.ConnectionDepth(), 0u);
  gc.DisconnectDrawable();
}

// Follows the same steps as the test before, but with the drawing mode set. The second buffer has
// to be a new bitmap with the old picture in it, and the kept context loses its device.
TEST_F(GCFixture, InDrawingModesTwoAndThreeAReusedBufferIsCopiedAndDropped) {
  PlatformContext context;
  context.drawingMode = 2;
  auto window = Window(40, 30);
  gc.ConnectDrawable(window.get());
  ASSERT_TRUE(gc.BeginBuffer(0.25f, 0.25f, false, nullptr));
  Fill(kRed);
  std::unique_ptr<DrawDeviceContext> kept = gc.EndBufferToContext();
  ASSERT_NE(kept, nullptr);
  // Used only to compare addresses. It must not be read after the next BeginBuffer, which takes
  // the device out of the kept context.
  const os::Surface* keptPicture = kept->device->DeviceBitmap();
  ASSERT_TRUE(gc.BeginBuffer(0.25f, 0.25f, false, kept.get()));
  EXPECT_NE(gc.Device()->DeviceBitmap(), keptPicture);
  EXPECT_EQ(gc.Device()->DeviceBitmap()->GetPixel(1, 1), kRed);
  EXPECT_EQ(kept->GetDrawDevice(), nullptr);
  gc.EndBuffer();
  gc.DisconnectDrawable();
}

TEST_F(GCFixture, TheBackBufferIsMadeOnceAtTheBackBufferSize) {
  gc.SetBackBufferSize(64, 48);
  // With no window given, the size comes from SetBackBufferSize. The device stays with the
  // context, so this pointer is no longer valid after DeleteBackBuffer.
  WinDrawDevice* first = gc.CreateBackBuffer(nullptr, 0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->DeviceBitmap(), nullptr);
  EXPECT_EQ(first->DeviceBitmap()->Width(), 64);
  EXPECT_EQ(first->DeviceBitmap()->Height(), 48);
  const os::Surface* picture = first->DeviceBitmap();
  EXPECT_EQ(gc.CreateBackBuffer(nullptr, 0), first);
  // The same device alone would not be enough: an unchanged bitmap shows that the second call did
  // not make the picture anew.
  EXPECT_EQ(first->DeviceBitmap(), picture);
  // Without a connection, drawing goes to the back buffer.
  EXPECT_EQ(gc.GetDrawDevice(), first);
  gc.DeleteBackBuffer();
  EXPECT_EQ(gc.BackBuffer(), nullptr);
}

// The back buffer is as large as the largest window it serves, not the
// screen, and grows only while nothing draws on it.
TEST_F(GCFixture, TheBackBufferGrowsToTheWindowsItServes) {
  auto small = Window(40, 30);
  auto wide = Window(80, 20);
  auto tall = Window(20, 90);
  const os::Surface* picture = gc.CreateBackBuffer(small.get(), 0)->DeviceBitmap();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 40);
  EXPECT_EQ(picture->Height(), 30);
  // Width and height grow separately: 40 by 30 and 80 by 20 give 80 by 30, and the tall window
  // later makes it 80 by 90.
  picture = gc.CreateBackBuffer(wide.get(), 0)->DeviceBitmap();
  EXPECT_EQ(picture->Width(), 80);
  EXPECT_EQ(picture->Height(), 30);
  // A smaller window keeps the bitmap as it is.
  EXPECT_EQ(gc.CreateBackBuffer(small.get(), 0)->DeviceBitmap(), picture);

  // While a window draws on it the back buffer does not grow: its canvas
  // would go from under that drawing.
  gc.ConnectDrawDevice(small.get(), gc.BackBuffer());
  // A height of 90 does not fit into the present 30. The call returns null instead of a buffer
  // that is too small, so callers must be ready for that.
  EXPECT_EQ(gc.BackBufferFor(20, 90), nullptr);
  EXPECT_EQ(gc.BackBuffer()->DeviceBitmap(), picture);
  EXPECT_EQ(gc.BackBuffer()->DeviceBitmap()->Height(), 30);
  // Nor while a switch to another device keeps that connection aside.
  WinDrawDevice other;
  other.CreateDeviceBitmap(10, 10);
  std::unique_ptr<WinDrawDevice> saved = gc.SwitchDevice(&other, nullptr, nullptr, nullptr);
  EXPECT_EQ(gc.BackBufferFor(20, 90), nullptr);
  gc.RestoreDevice(std::move(saved), small.get(), nullptr);
  EXPECT_EQ(gc.BackBuffer()->DeviceBitmap(), picture);
  // With the last connection to the back buffer gone, it may grow again.
  gc.DisconnectDrawDevice();
  const os::Surface* grown = gc.CreateBackBuffer(tall.get(), 0)->DeviceBitmap();
  EXPECT_EQ(grown->Width(), 80);
  EXPECT_EQ(grown->Height(), 90);
}

TEST_F(GCFixture, SwitchingDevicesRestoresTheStackAndTheHandles) {
  auto window = Window(40, 30);
  gc.ConnectDrawable(window.get());
  Fill(kBlue);
  gc.SetBufferSize(1, 2);
  WinDrawDevice other;
  other.CreateDeviceBitmap(10, 10);
  // Several rounds are needed because a level left on the stack by one switch would show up as a
  // growing depth.
  for (int round = 0; round < 3; ++round) {
    os::Window* oldWindow = nullptr;
    WH oldSize{};
    const WH size{0.1f, 0.1f};
    // The device that was current is returned as owned by the caller, with its window and buffer
    // size in the out parameters. All three go back through RestoreDevice. The new device is only
    // lent, as it is a local of this test.
    std::unique_ptr<WinDrawDevice> saved = gc.SwitchDevice(&other, &size, &oldWindow, &oldSize);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(oldWindow, window.get());
    EXPECT_FLOAT_EQ(oldSize.h, 2);
    Fill(kRed);
    gc.RestoreDevice(std::move(saved), oldWindow, &oldSize);
    EXPECT_EQ(gc.ConnectionDepth(), 0u) << "round " << round;
  }
  EXPECT_EQ(other.DeviceBitmap()->GetPixel(5, 5), kRed);
  EXPECT_EQ(gc.Device()->DeviceBitmap()->GetPixel(5, 5), kBlue);
  EXPECT_EQ(gc.GetAttachedWindow(), window.get());
  EXPECT_EQ(gc.SwitchDevice(nullptr, nullptr, nullptr, nullptr), nullptr);

  gc.ConnectDrawDevice(nullptr, &other);
  // The connection draws on the canvas of the lent device itself, not on a copy.
  EXPECT_EQ(gc.Device()->GetDrawDevice(), other.GetDrawDevice());
  gc.DisconnectDrawDevice();
  EXPECT_NE(other.GetDrawDevice(), nullptr) << "the lent canvas stays with its owner";
  EXPECT_EQ(gc.GetAttachedWindow(), window.get());
  gc.DisconnectDrawable();
}

TEST_F(GCFixture, BuffersWithOpenGLAreProbedAndDrawIn3D) {
  auto window = Window(40, 30);
  gc.ConnectDrawable(window.get());
  EXPECT_FALSE(gc.Device()->Is3DAvailable());
  ASSERT_TRUE(gc.BeginBuffer(0.25f, 0.25f, true, nullptr));
  WinDrawDevice* device = gc.Device();
  EXPECT_TRUE(device->Is3DAvailable());
  const uint32_t wanted = kGLCapProbed | kGLCapTextureCompression | kGLCapTextureEnvCombine;
  // Masked with the wanted bits, so a driver that reports further capabilities passes as well.
  EXPECT_EQ(device->capabilityBits & wanted, wanted);
  gc.EndBuffer();
  EXPECT_EQ(gc.FinishedBuffer().GetDrawDevice()->capabilityBits & wanted, wanted);
  // 3D belongs to the buffer's device; the window's device is as flat as before.
  EXPECT_FALSE(gc.Device()->Is3DAvailable());
  gc.DisconnectDrawable();
}

TEST_F(GCFixture, TheDeviceGetsARenderingContextThatKeepsItsPicture) {
  WinDrawDevice device;
  EXPECT_FALSE(device.Enable3DDevice(8, 8, nullptr)) << "no canvas";
  device.EndDraw3D();  // without BeginDraw3D: nothing
  device.CreateDeviceBitmap(4, 4);
  // One unit is 96 pixels, far more than the bitmap's 4, so the whole of it turns red.
  device.FillRect(0, 0, 1, 1, AllocColor(255, 0, 0));
  ASSERT_TRUE(device.Enable3DDevice(8, 8, nullptr));
  EXPECT_TRUE(device.Is3DAvailable());
  EXPECT_EQ(device.DeviceBitmap()->Width(), 8);
  // The bitmap grew from 4 to 8, and (2, 2) lies in the part that existed before, so its red must
  // have been carried over.
  EXPECT_EQ(device.DeviceBitmap()->GetPixel(2, 2), kRed);
  EXPECT_NE(device.capabilityBits & kGLCapProbed, 0u);
  EXPECT_TRUE(device.Enable3DDevice(8, 8, nullptr)) << "a second call changes nothing";

  // Leaves no context current, so the check below can pass only if BeginDraw3D makes the device's
  // own one current.
  os::GLContext::ReleaseCurrent();
  device.BeginDraw3D();
  EXPECT_EQ(os::GLContext::Current(), device.GLContext()->Context());
  device.EndDraw3D();
  EXPECT_EQ(device.DeviceBitmap()->GetPixel(2, 2), kRed) << "the picture went through GL and back";
  EXPECT_TRUE(device.Disable3DDevice());
  EXPECT_FALSE(device.Is3DAvailable());
}

}  // namespace
