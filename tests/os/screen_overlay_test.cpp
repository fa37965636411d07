// Drawing on the screen itself, over every window, and reading the pixel
// under the pointer back: the same cases on the headless back end and, with a server (Xvfb in CI), on X11. GoogleTest and
// the engine headers come before Xlib, whose macros they cannot bear.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/os/display.h"
#include "engine/os/headless_display.h"
#include "engine/os/tick.h"
#include "tests/os/x11_test_lock.h"

// clang-format off
#include <X11/Xlib.h>
// clang-format on

namespace os {
namespace {

constexpr Color32 kRed = Color32::FromRGB(255, 0, 0);
constexpr Color32 kGrey = Color32::FromRGB(0x80, 0x80, 0x80);

// Drops the top byte, so that pixels are compared by their three colour channels alone.
uint32_t Rgb(Color32 c) { return c.Packed() & 0xFFFFFF; }

// Runs each case once per back end. The parameter picks the display, and the tests then use only
// the common Display interface, asking for the back end's name where the two differ in what they
// show.
class ScreenOverlayTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "x11") {
      // A skip in SetUp also keeps the test body from running, so the null display is not touched.
      if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
      lock = std::make_unique<X11TestLock>();
      display = Display::OpenX11(nullptr);
    } else {
      display = Display::OpenHeadless();
    }
    ASSERT_NE(display, nullptr);
  }

  // Flushes first, so that drawing still queued reaches the screen before it is read. Pixels of
  // the returned surface count from rect's corner, not the screen's. The check is an EXPECT
  // because a fatal assertion cannot be used in a function that returns a value.
  std::unique_ptr<Surface> Shot(const IRect& rect) {
    display->Flush();
    auto shot = display->CaptureScreen(rect);
    EXPECT_NE(shot, nullptr);
    return shot;
  }

  // Declared before the display and therefore destroyed after it: the connection closes while the
  // lock is still held.
  std::unique_ptr<X11TestLock> lock;
  std::unique_ptr<Display> display;
};

TEST_P(ScreenOverlayTest, PictureShowsOnlyWhereTheMaskAllows) {
  const IRect area{200, 150, 220, 160};
  // Pixels the mask leaves out must keep what the screen held, whatever that was, so it is
  // recorded first.
  auto before = Shot(area);
  auto red = Surface::Create(20, 10);
  red->Fill(kRed);
  Mask1 checkerboard(20, 10);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) checkerboard.Set(x, y, (x + y) % 2 == 0);
  }
  display->PutOnScreen(IPoint{200, 150}, *red, &checkerboard);
  auto after = Shot(area);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) {
      const Color32 expected = checkerboard.Get(x, y) ? kRed : before->GetPixel(x, y);
      ASSERT_EQ(Rgb(after->GetPixel(x, y)), Rgb(expected)) << x << "," << y;
    }
  }
  display->PutOnScreen(IPoint{200, 150}, *red, nullptr);
  // (1, 0) has an odd sum, so the checkerboard left it out; it can have turned red only through
  // the call without a mask.
  EXPECT_EQ(Rgb(Shot(area)->GetPixel(1, 0)), Rgb(kRed)) << "without a mask every pixel goes";
}

TEST_P(ScreenOverlayTest, PictureOffTheScreenIsClipped) {
  auto red = Surface::Create(10, 10);
  red->Fill(kRed);
  // Ten pixels from -5 reach up to 5, exclusive, so (4, 4) is the last one drawn and (5, 5) the
  // first one spared.
  display->PutOnScreen(IPoint{-5, -5}, *red, nullptr);
  // This one starts five pixels beyond the right edge, so no part of it is on the screen.
  display->PutOnScreen(IPoint{display->ScreenWidth() + 5, 0}, *red, nullptr);
  auto corner = Shot(IRect{0, 0, 6, 6});
  EXPECT_EQ(Rgb(corner->GetPixel(4, 4)), Rgb(kRed));
  EXPECT_NE(Rgb(corner->GetPixel(5, 5)), Rgb(kRed));
}

TEST_P(ScreenOverlayTest, InvertedFrameDrawnTwiceLeavesTheScreenAsItWas) {
  const IRect frame{300, 200, 340, 230};
  // Two pixels wider than the frame on every side: local (2, 2) is screen (300, 200), and local
  // (42, 32) is the frame's exclusive corner (340, 230).
  const IRect around{298, 198, 342, 232};
  // The X server repaints what the frame's windows covered from the
  // screen's own background, so only the headless screen gets a picture.
  const bool onX = std::string(GetParam()) == "x11";
  auto red = Surface::Create(44, 34);
  red->Fill(kRed);
  if (!onX) display->PutOnScreen(IPoint{around.left, around.top}, *red, nullptr);
  auto before = Shot(around);
  display->XorScreenFrame(frame, kGrey, 2);
  auto once = Shot(around);
  // Local coordinates: the frame starts at (2, 2) and is two pixels thick.
  // The X server shows it as thin windows of the frame's colour: it never
  // inverts the pixels of other clients.
  const uint32_t inverted = onX ? Rgb(kGrey) : Rgb(kRed) ^ Rgb(kGrey);
  // On the headless screen the value is 0xFF0000 ^ 0x808080 = 0x7F8080.
  EXPECT_EQ(Rgb(once->GetPixel(2, 2)), inverted);
  EXPECT_EQ(Rgb(once->GetPixel(3, 20)), inverted);
  EXPECT_EQ(Rgb(once->GetPixel(41, 31)), inverted) << "the last pixel inside the frame";
  EXPECT_EQ(Rgb(once->GetPixel(20, 3)), inverted);
  EXPECT_EQ(Rgb(once->GetPixel(20, 15)), Rgb(before->GetPixel(20, 15))) << "inside the outline";
  EXPECT_EQ(Rgb(once->GetPixel(1, 1)), Rgb(before->GetPixel(1, 1))) << "outside";
  EXPECT_EQ(Rgb(once->GetPixel(42, 32)), Rgb(before->GetPixel(42, 32))) << "right and bottom are exclusive";
  // The same rectangle, colour and width again take the frame away. On the headless screen this
  // works because a value inverted twice with one colour comes back: 0x7F8080 ^ 0x808080 =
  // 0xFF0000.
  display->XorScreenFrame(frame, kGrey, 2);
  auto twice = Shot(around);
  for (int y = 0; y < twice->Height(); ++y) {
    for (int x = 0; x < twice->Width(); ++x) ASSERT_EQ(twice->GetPixel(x, y), before->GetPixel(x, y)) << x << "," << y;
  }
}

TEST_P(ScreenOverlayTest, FrameOfNoWidthOrSizeDrawsNothing) {
  const IRect around{400, 400, 420, 420};
  auto before = Shot(around);
  // The first rectangle has no width, the second has a size but a line of no thickness. Both start
  // at screen (405, 405), which is the local pixel (5, 5) compared below.
  display->XorScreenFrame(IRect{405, 405, 405, 415}, kGrey, 1);
  display->XorScreenFrame(IRect{405, 405, 415, 415}, kGrey, 0);
  auto after = Shot(around);
  EXPECT_EQ(after->GetPixel(5, 5), before->GetPixel(5, 5));
}

TEST_P(ScreenOverlayTest, PixelUnderPointerIsThePictureThePointerIsOver) {
  const Color32 blue = Color32::FromRGB(0x12, 0x34, 0xC8);
  auto red = Surface::Create(8, 8);
  red->Fill(kRed);
  auto other = Surface::Create(8, 8);
  other->Fill(blue);
  // The pictures lie side by side, red on x 300 to 307 and blue on 308 to 315, so the points test
  // the first and last column of each and the seam between them.
  const struct {
    IPoint at;
    Color32 expected;
  } cases[] = {{{300, 200}, kRed}, {{307, 207}, kRed}, {{308, 200}, blue}, {{315, 207}, blue}};
  for (const auto& c : cases) {
    // Drawn afresh each time: a window of another test may have covered it.
    display->PutOnScreen(IPoint{300, 200}, *red, nullptr);
    display->PutOnScreen(IPoint{308, 200}, *other, nullptr);
    display->WarpPointer(c.at);
    const std::optional<Color32> pixel = display->PixelUnderPointer();
    ASSERT_TRUE(pixel.has_value()) << c.at.x << "," << c.at.y;
    EXPECT_EQ(Rgb(*pixel), Rgb(c.expected)) << c.at.x << "," << c.at.y;
  }
}

// The parameter doubles as the test's name suffix, so a new value may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(BothBackEnds, ScreenOverlayTest, ::testing::Values("headless", "x11"),
                         [](const auto& info) { return info.param; });

TEST(FrameParts, CoverTheOutlineOnceAndTheWholeOfASmallRectangle) {
  EXPECT_TRUE(FrameParts(IRect{0, 0, 10, 10}, 0).empty());
  EXPECT_TRUE(FrameParts(IRect{0, 0, 0, 10}, 1).empty());
  // Lines of two pixels from the left and the right fill all four columns, so one rectangle does
  // for the whole.
  EXPECT_EQ(FrameParts(IRect{0, 0, 4, 10}, 2).size(), 1u) << "the width reaches the middle";
  Region covered;
  int area = 0;
  // The hole is 20 - 6 by 15 - 6, or 14 by 9, so the parts must add up to 300 - 126 = 174. Adding
  // areas shows an overlap that the union would hide; the union shows where the parts lie.
  for (const IRect& part : FrameParts(IRect{10, 20, 30, 35}, 3)) {
    covered.Combine(covered, Region(part), RegionOp::Or);
    area += part.Width() * part.Height();
  }
  EXPECT_EQ(area, 20 * 15 - 14 * 9) << "no pixel twice";
  EXPECT_TRUE(covered.Contains(10, 20));
  EXPECT_TRUE(covered.Contains(29, 34));
  EXPECT_FALSE(covered.Contains(13, 23));
}

TEST(HeadlessScreenOverlay, WindowDrawnAgainCoversWhatWasDrawnOverIt) {
  HeadlessDisplay display;
  WindowParams params;
  params.rect = IRect{100, 100, 200, 200};
  auto window = display.CreateWindow(params);
  window->Show(true);
  auto red = Surface::Create(10, 10);
  red->Fill(kRed);
  // This picture falls inside the window at 100 to 200 and the next one outside it, so presenting
  // the window must wipe out the first and leave the second.
  display.PutOnScreen(IPoint{150, 150}, *red, nullptr);
  display.PutOnScreen(IPoint{50, 50}, *red, nullptr);
  display.XorScreenFrame(IRect{140, 140, 190, 190}, kGrey, 1);
  auto blue = Surface::Create(100, 100);
  blue->Fill(Color32::FromRGB(0, 0, 255));
  window->Present(*blue, nullptr);
  // Captured from the screen's origin, so local and screen coordinates agree.
  auto shot = display.CaptureScreen(IRect{0, 0, 300, 300});
  EXPECT_EQ(Rgb(shot->GetPixel(155, 155)), Rgb(Color32::FromRGB(0, 0, 255)));
  EXPECT_EQ(Rgb(shot->GetPixel(140, 140)), Rgb(Color32::FromRGB(0, 0, 255)));
  EXPECT_EQ(Rgb(shot->GetPixel(55, 55)), Rgb(kRed)) << "outside the window the picture stays";
}

// Another client's window: the frame shows across it as well, and the
// window is whole again once the frame goes.
TEST(X11ScreenOverlay, InvertedFrameShowsOverAnotherClientsWindow) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  X11TestLock lock;
  auto display = Display::OpenX11(nullptr);
  ASSERT_NE(display, nullptr);
  ::Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  const int screen = DefaultScreen(other);
  XSetWindowAttributes attributes{};
  // Keeps a window manager from moving or framing the window, so it stays at (500, 300) where the
  // capture expects it.
  attributes.override_redirect = True;
  // The server itself paints this background wherever the window is uncovered, so the red returns
  // after the frame goes without this client drawing anything.
  attributes.background_pixel = 0xFF0000;
  const ::Window foreign = XCreateWindow(other, RootWindow(other, screen), 500, 300, 120, 80, 0, CopyFromParent,
                                         InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(other, foreign);
  XSync(other, False);
  const uint32_t start = TickMs();
  XWindowAttributes state{};
  // Mapping is only a request, so the state is asked for until the window is viewable, for five
  // seconds at most.
  while (XGetWindowAttributes(other, foreign, &state) && state.map_state != IsViewable && TickMs() - start < 5000)
    XSync(other, False);
  XClearWindow(other, foreign);
  // Requests on two connections have no order between them; waiting here makes sure the red is
  // painted before the other connection captures it.
  XSync(other, False);
  const IRect around{500, 300, 620, 380};
  auto before = display->CaptureScreen(around);
  ASSERT_NE(before, nullptr);
  ASSERT_EQ(Rgb(before->GetPixel(10, 10)), Rgb(kRed)) << "the other client's window shows";
  display->XorScreenFrame(IRect{510, 310, 560, 350}, kGrey, 1);
  auto once = display->CaptureScreen(around);
  // Local (10, 10) is screen (510, 310), the frame's first pixel; (20, 20) lies inside its
  // one-pixel line.
  EXPECT_EQ(Rgb(once->GetPixel(10, 10)), Rgb(kGrey)) << "the frame's own windows lie over it";
  EXPECT_EQ(Rgb(once->GetPixel(20, 20)), Rgb(kRed));
  display->XorScreenFrame(IRect{510, 310, 560, 350}, kGrey, 1);
  EXPECT_EQ(Rgb(display->CaptureScreen(around)->GetPixel(10, 10)), Rgb(kRed));
  XDestroyWindow(other, foreign);
  XCloseDisplay(other);
}

}  // namespace
}  // namespace os
