// A video's child window: frames scaled to the window, moved, hidden and
// gone with its movie; the same cases headless and, with a server (Xvfb in
// CI), on X11, where the frames go through shared memory when the server
// offers it and through the connection when not (Xvfb -extension MIT-SHM).
// GoogleTest and the engine headers come before Xlib, whose macros they
// cannot bear.
#include "engine/os/video_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "engine/os/display.h"
#include "engine/os/headless_display.h"
#include "engine/os/tick.h"
#include "engine/os/x11_backend.h"
#include "tests/os/x11_test_lock.h"

// clang-format off
#include <X11/Xlib.h>
// clang-format on

namespace os {
namespace {

constexpr Color32 kGrey = Color32::FromRGB(0x80, 0x80, 0x80);
constexpr Color32 kRed = Color32::FromRGB(255, 0, 0);
constexpr Color32 kBlue = Color32::FromRGB(0, 0, 255);

// A decoded frame: the left half red, the right half blue, rows padded
// beyond the pixels as a decoder may pad them.
VideoSurface HalvesFrame(int width, int height) {
  VideoSurface frame;
  frame.width = width;
  frame.height = height;
  frame.bitCount = 32;
  frame.redMask = 0xFF0000;
  frame.greenMask = 0xFF00;
  frame.blueMask = 0xFF;
  frame.pitch = width * 4 + 8;
  frame.pixels.assign(size_t(frame.pitch) * size_t(height), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Color32 c = x < width / 2 ? kRed : kBlue;
      uint8_t* p = frame.pixels.data() + size_t(y) * size_t(frame.pitch) + size_t(x) * 4;
      p[0] = c.b;
      p[1] = c.g;
      p[2] = c.r;
      p[3] = 255;
    }
  }
  return frame;
}

class VideoWindowTest : public ::testing::Test {
 protected:
  void OpenX11() {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    lock = std::make_unique<X11TestLock>();
    display = Display::OpenX11(nullptr);
    ASSERT_NE(display, nullptr);
  }
  void OpenHeadless() { display = Display::OpenHeadless(); }

  // A grey top-level window that paints itself again whenever asked.
  void MakeParent() {
    WindowParams params;
    params.rect = IRect{60, 40, 260, 160};
    params.title = "video host";
    parent = display->CreateWindow(params);
    ASSERT_NE(parent, nullptr);
    grey = Surface::Create(200, 120);
    grey->Fill(kGrey);
    parent->SetHandler([this](const Event& e) {
      if (e.kind == EventKind::kPaint) parent->Present(*grey, nullptr);
    });
    parent->Show(true);
    parent->Present(*grey, nullptr);
  }

  // The parent's pixel at a point of its own.
  Color32 Shown(IPoint at) {
    display->Flush();
    const IPoint origin = parent->ScreenOrigin();
    auto shot = display->CaptureScreen(IRect{origin.x + at.x, origin.y + at.y, origin.x + at.x + 1, origin.y + at.y + 1});
    return shot ? shot->GetPixel(0, 0) : Color32{};
  }
  // Dispatches events until the parent shows the colours at the points, or
  // ten seconds pass (the server maps and exposes windows in its own time).
  bool ShowsSoon(const std::vector<std::pair<IPoint, Color32>>& expected) {
    const uint32_t start = TickMs();
    for (;;) {
      bool all = true;
      for (const auto& [at, colour] : expected) all = all && Shown(at) == colour;
      if (all) return true;
      if (int32_t(TickMs() - start) > 10000) return false;
      Event e;
      if (display->Loop().Next(e, 20)) display->Loop().Dispatch(e);
    }
  }

  // What both back ends show: a 20 × 12 frame scaled into a 40 × 24 window
  // at (20, 10), then shown unscaled at (100, 50), hidden, shown again and
  // gone with the video window.
  void FramesFollowTheirWindow() {
    MakeParent();
    std::unique_ptr<VideoWindow> video = VideoWindow::Create(*display, *parent, IRect{20, 10, 60, 34});
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->Native().Kind(), WindowKind::kChild);
    ASSERT_TRUE(video->ShowFrame(HalvesFrame(20, 12)));
    EXPECT_TRUE(ShowsSoon({{{20, 10}, kRed}, {{39, 33}, kRed}, {{40, 10}, kBlue}, {{59, 33}, kBlue},
                           {{60, 10}, kGrey}, {{20, 34}, kGrey}}));

    video->Place(IRect{100, 50, 120, 62});
    EXPECT_EQ(video->Native().Geometry(), (IRect{100, 50, 120, 62}));
    EXPECT_TRUE(ShowsSoon({{{100, 50}, kRed}, {{109, 61}, kRed}, {{110, 50}, kBlue}, {{119, 61}, kBlue},
                           {{30, 20}, kGrey}}));

    video->Hide();
    EXPECT_FALSE(video->IsVisible());
    EXPECT_TRUE(ShowsSoon({{{105, 55}, kGrey}, {{115, 55}, kGrey}}));
    video->Show();
    EXPECT_TRUE(ShowsSoon({{{105, 55}, kRed}, {{115, 55}, kBlue}})) << "the last frame again";

    VideoSurface other = HalvesFrame(20, 12);
    other.bitCount = 24;
    EXPECT_FALSE(video->ShowFrame(other));
    other = HalvesFrame(20, 12);
    other.pixels.resize(other.pixels.size() - 16);
    EXPECT_FALSE(video->ShowFrame(other)) << "rows beyond the pixels";
    EXPECT_TRUE(ShowsSoon({{{105, 55}, kRed}, {{115, 55}, kBlue}})) << "refused frames change nothing";

    video.reset();
    EXPECT_TRUE(ShowsSoon({{{105, 55}, kGrey}, {{115, 55}, kGrey}}));
  }

  std::unique_ptr<X11TestLock> lock;
  std::unique_ptr<Display> display;
  std::unique_ptr<Window> parent;
  std::unique_ptr<Surface> grey;
};

TEST_F(VideoWindowTest, FramesAreScaledMovedHiddenAndGoWithTheWindow) {
  OpenHeadless();
  FramesFollowTheirWindow();
}

TEST_F(VideoWindowTest, HeadlessWindowKeepsTheScaledFrame) {
  OpenHeadless();
  MakeParent();
  std::unique_ptr<VideoWindow> video = VideoWindow::Create(*display, *parent, IRect{0, 0, 40, 24});
  ASSERT_NE(video, nullptr);
  ASSERT_TRUE(video->ShowFrame(HalvesFrame(20, 12)));
  const auto& kept = static_cast<const HeadlessWindow&>(video->Native()).Contents();
  ASSERT_EQ(kept.Width(), 40);
  EXPECT_EQ(kept.GetPixel(19, 23), kRed);
  EXPECT_EQ(kept.GetPixel(20, 0), kBlue);
}

TEST_F(VideoWindowTest, FramesGoThroughSharedMemoryWhereOfferedX11) {
  OpenX11();
  if (!display) return;
  FramesFollowTheirWindow();
  int opcode = 0, event = 0, error = 0;
  const bool offered = XQueryExtension(static_cast<X11Display&>(*display).X(), "MIT-SHM", &opcode, &event, &error);
  EXPECT_EQ(static_cast<X11Display&>(*display).UsesSharedMemory(), offered);
}

}  // namespace
}  // namespace os
