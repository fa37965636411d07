// The display metrics of the context, read from the headless display, and
// their reload after a change of display.
#include "engine/platform/display_metrics.h"

#include <gtest/gtest.h>

#include "engine/geometry/screen_metrics.h"
#include "engine/os/headless_display.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "tests/platform/drawable_fixture.h"

namespace {

using namespace testing_support;

// Lends its own headless display to the context. Loading metrics also changes the process-wide
// screen metrics, so these are saved as the fixture is built and restored at its end.
class DisplayMetricsTest : public DrawableTest {
 protected:
  DisplayMetricsTest() { context.display = &display; }
  ~DisplayMetricsTest() override {
    SetCurrentDrawGC(nullptr);
    SetScreenMetrics(savedScreen);
  }

  ScreenMetrics savedScreen = GetScreenMetrics();
  os::HeadlessDisplay display;
};

TEST_F(DisplayMetricsTest, ReadsTheScreenAndDerivesTheUnitLengths) {
  // Left empty to stand for the first load, which has no graphics context to renew.
  std::unique_ptr<WinDrawGC> gc;
  LoadDisplayMetrics(context, gc);
  const DisplayMetrics& m = context.displayMetrics;
  EXPECT_EQ(m.screenWidth, display.ScreenWidth());
  EXPECT_EQ(m.screenHeight, display.ScreenHeight());
  EXPECT_EQ(m.bitsPerPixel, display.Depth());
  EXPECT_FLOAT_EQ(m.pixelsPerInchX, float(display.Dpi()));
  // The unit is one pixel expressed in inches: at 96 pixels to the inch it would be 1/96.
  EXPECT_FLOAT_EQ(m.unit, 1.0f / float(display.Dpi()));
  // The table starts at one unit, so index 11 holds 12 of them.
  EXPECT_FLOAT_EQ(m.unitMultiples[11], 12 * m.unit);
  EXPECT_FLOAT_EQ(m.longLengths[0], 32 * m.unit);
  EXPECT_EQ(context.defaultColors[1], m.windowTextColor);
  EXPECT_EQ(GetScreenMetrics().screenWidth, display.ScreenWidth());
  EXPECT_FLOAT_EQ(GetScreenMetrics().pixelUnit[0], m.unit);
  // A first load makes no graphics context: start-up makes its own.
  EXPECT_EQ(gc, nullptr);
}

TEST_F(DisplayMetricsTest, ADisplayChangeRenewsTheGraphicsContextAndLimitsTheMainWindow) {
  auto gc = std::make_unique<WinDrawGC>();
  SetCurrentDrawGC(gc.get());
  // A size unlike the screen's, so the check below can tell which of the two the new buffer took.
  gc->SetBackBufferSize(64, 48);
  gc->CreateBackBuffer(nullptr, 0);
  // Kept to compare addresses; the object may be gone after the load, so it must not be followed.
  const WinDrawGC* old = gc.get();
  auto* main = new WinObject("main", nullptr);
  const float screenW = float(display.ScreenWidth()) / float(display.Dpi());
  // Twice as wide as the screen but 1 inch high, so the width has to be cut while the height
  // stays.
  main->width = screenW * 2;
  main->height = 1;
  context.mainWindow = main;

  LoadDisplayMetrics(context, gc);

  ASSERT_NE(gc, nullptr);
  EXPECT_NE(gc.get(), old);
  EXPECT_EQ(g_currentDrawGC, gc.get());
  ASSERT_NE(gc->BackBuffer(), nullptr);
  ASSERT_NE(gc->BackBuffer()->DeviceBitmap(), nullptr);
  // As large as the windows the old one served, not the screen.
  EXPECT_EQ(gc->BackBuffer()->DeviceBitmap()->Width(), 64);
  EXPECT_EQ(gc->BackBuffer()->DeviceBitmap()->Height(), 48);
  EXPECT_FLOAT_EQ(main->width, screenW);
  EXPECT_FLOAT_EQ(main->height, 1);
  // Cleared before the window is freed, so the context does not keep a pointer to it.
  context.mainWindow = nullptr;
  TreeNode::Free(main);
}

}  // namespace
