// Window objects with a window of their own, on the headless display: the
// style's window-manager side, sizes and titles, the window procedure's
// binding, painting through the back buffer and the update region.
#include "engine/platform/win_os_object.h"

#include <gtest/gtest.h>

#include "engine/os/headless_display.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/window_event_proc.h"
#include "tests/platform/drawable_fixture.h"

namespace {

using namespace testing_support;

const os::Color32 kRed = os::Color32::FromRGB(255, 0, 0);
const os::Color32 kBlue = os::Color32::FromRGB(0, 0, 255);
constexpr unsigned long kRedWord = 0x0000FF;
constexpr unsigned long kBlueWord = 0xFF0000;

// An owner that records the codes it hears and the last press position as
// it stood when it heard a press.
class RecordingOwner : public NamedDrawingObject {
 public:
  using NamedDrawingObject::NamedDrawingObject;
  int WhenEvent(WinObject*, int code, WinEventStruct*) override {
    codes.push_back(code);
    if (code == kEventButtonPress) pressSeenAt = g_platformContext->lastPressPosition;
    return code == kEventDisplay ? 0 : 1;
  }
  std::vector<int> codes;
  XY pressSeenAt{-1, -1};
};

class WinOSObjectTest : public DrawableTest {
 protected:
  WinOSObjectTest() {
    gc.logicalPitchX = 1;
    gc.logicalPitchY = 1;
    SetCurrentDrawGC(&gc);
    context.display = &display;
    owner = new RecordingOwner(drawableClass->ClassID(), "owner", nullptr);
  }
  ~WinOSObjectTest() override {
    TreeNode::Free(window);
    TreeNode::Free(owner);
    gc.DeleteBackBuffer();
    SetCurrentDrawGC(nullptr);
  }
  WinOSObject* Open(float x, float y, float w, float h, unsigned long style = kWinStyleHasCaption) {
    window = new WinOSObject("main");
    window->style = style;
    window->owner = owner;
    window->PositionConfigure(x, y, 1);
    window->width = w;
    window->height = h;
    window->RealizeWindow();
    return window;
  }
  os::Color32 ScreenPixel(int x, int y) {
    auto shot = display.CaptureScreen(os::IRect{x, y, x + 1, y + 1});
    return shot ? shot->GetPixel(0, 0) : os::Color32{};
  }
  void Paint(const os::IRect* rect) {
    window->WindowID()->Invalidate(rect);
    window->WindowID()->Update();
  }

  os::HeadlessDisplay display;
  WinDrawGC gc;
  ObjClass* osClass = new ObjClass("WinOSObject", winObjectClass);
  RecordingOwner* owner = nullptr;
  WinOSObject* window = nullptr;
};

TEST(WindowStyle, CaptionBordersAndActivationReachTheWindowSystem) {
  struct Case {
    unsigned long style;
    bool caption, minimize, noActivate, tool;
  } cases[] = {
      {kWinStyleHasCaption, true, true, false, false},
      {kWinStyleHasCaption | kWinStyleNoMinimize, true, false, false, false},
      {kWinStylePopup, false, false, false, false},
      {kWinStyleHasBorder, true, false, false, false},
      {kWinStyleNoActivate | kWinStyleToolWindow, false, false, true, true},
  };
  for (const Case& c : cases) {
    const os::WindowParams params = WindowParamsOfStyle(c.style);
    EXPECT_EQ(params.caption, c.caption) << c.style;
    EXPECT_EQ(params.minimize_box, c.minimize) << c.style;
    EXPECT_EQ(params.no_activate, c.noActivate) << c.style;
    EXPECT_EQ(params.tool_window, c.tool) << c.style;
  }
}

TEST_F(WinOSObjectTest, OpensAtItsGeometryOrTheDefaultSize) {
  Open(100, 100, 200, 150);
  ASSERT_TRUE(window->IsRealized());
  EXPECT_EQ(window->ObjTag(), 0x19001ul);
  EXPECT_EQ(window->WindowID()->Geometry(), (os::IRect{100, 100, 300, 250}));
  EXPECT_EQ(GetWindowObject(window->WindowID()), window);
  window->Close();
  EXPECT_FALSE(window->IsRealized());
  TreeNode::Free(window);

  Open(0, 0, 250000, 100000);
  EXPECT_EQ(window->WindowID()->Geometry().Width(), kDefaultWindowWidth);
  EXPECT_EQ(window->WindowID()->Geometry().Height(), kDefaultWindowHeight);
}

TEST_F(WinOSObjectTest, TheDesktopTopStandsForTheScreenAndIsNeverRealised) {
  WinOSObject* desktop = CreateDesktopTop();
  EXPECT_STREQ(desktop->Name(), "winDesktop");
  EXPECT_TRUE(desktop->IsDesktop());
  EXPECT_FLOAT_EQ(desktop->GetSize().w, float(display.ScreenWidth()));
  EXPECT_FLOAT_EQ(desktop->GetSize().h, float(display.ScreenHeight()));
  desktop->RealizeWindow();
  EXPECT_EQ(desktop->WindowID(), nullptr);
  TreeNode::Free(desktop);
}

TEST_F(WinOSObjectTest, TitleWithAtShowsTheTranslation) {
  context.translations["X"] = "Ex";
  window = new WinOSObject("main");
  window->SetTitle("@X");
  EXPECT_EQ(window->ShownTitle(), "Ex");
  window->SetTitle("X");
  EXPECT_EQ(window->ShownTitle(), "X");
  context.translations["main"] = "Main";
  window->SetTitle(nullptr);
  EXPECT_EQ(window->ShownTitle(), "Main");
}

TEST_F(WinOSObjectTest, PaintFillsTheBackgroundThroughTheBackBuffer) {
  Open(0, 0, 40, 30);
  window->SetBackgroundColor(kRedWord);
  Paint(nullptr);
  EXPECT_EQ(ScreenPixel(5, 5), kRed);
  EXPECT_EQ(ScreenPixel(39, 29), kRed);
  EXPECT_NE(BackBuffer(), nullptr);
  EXPECT_EQ(window->DrawDepth(), 0);
  EXPECT_EQ(gc.ConnectionDepth(), 0u);
}

TEST_F(WinOSObjectTest, PaintAfterAMoveDrawsOnlyTheUpdateRegion) {
  Open(0, 0, 40, 30);
  window->SetBackgroundColor(kRedWord);
  Paint(nullptr);
  g_windowGeometryChanged = false;
  window->SetBackgroundColor(kBlueWord);
  // Without a geometry change the whole window is drawn.
  const os::IRect corner{0, 0, 5, 5};
  Paint(&corner);
  EXPECT_EQ(ScreenPixel(30, 20), kBlue);

  window->SetBackgroundColor(kRedWord);
  window->ResetBoundary(10, 10, 40, 30, 1);
  ASSERT_TRUE(g_windowGeometryChanged);
  const os::IRect part{0, 0, 10, 10};
  Paint(&part);
  EXPECT_FALSE(g_windowGeometryChanged);
  EXPECT_EQ(ScreenPixel(10 + 5, 10 + 5), kRed);
  EXPECT_EQ(ScreenPixel(10 + 30, 10 + 20), kBlue);
}

TEST_F(WinOSObjectTest, EraseBackgroundAnswersOneWithoutDrawing) {
  Open(0, 0, 20, 20);
  EXPECT_EQ(window->WhenEvent(window, kEventEraseBackground, nullptr), 1);
  EXPECT_TRUE(owner->codes.empty());
  EXPECT_EQ(window->DrawDepth(), 0);
}

TEST_F(WinOSObjectTest, DrawBracketsNestAndConnectOnce) {
  Open(0, 0, 20, 20);
  window->StartDraw();
  const size_t depth = gc.ConnectionDepth();
  window->StartDraw();
  EXPECT_EQ(gc.ConnectionDepth(), depth);
  window->EndDraw();
  EXPECT_EQ(window->DrawDepth(), 1);
  EXPECT_NE(gc.Device(), nullptr);
  window->EndDraw();
  EXPECT_EQ(window->DrawDepth(), 0);
}

TEST_F(WinOSObjectTest, PressPositionIsStoredBeforeThePressReachesTheOwner) {
  Open(0, 0, 100, 100);
  display.InjectButton(os::IPoint{30, 40}, 1, true);
  os::Event e;
  while (display.Loop().Next(e, 0)) display.Loop().Dispatch(e);
  // Logical units of the pixel (30, 40).
  EXPECT_GT(owner->pressSeenAt.x, 0);
  EXPECT_FLOAT_EQ(owner->pressSeenAt.y / owner->pressSeenAt.x, 40.0f / 30.0f);
  EXPECT_EQ(owner->pressSeenAt, context.lastPressPosition);
}

TEST_F(WinOSObjectTest, DestroyIsTheLastEventTheObjectHears) {
  Open(0, 0, 20, 20);
  os::Window* raw = window->WindowID();
  os::Event destroy;
  destroy.kind = os::EventKind::kDestroy;
  destroy.window = raw->Id();
  EXPECT_EQ(WYMWindowEventProc(raw, destroy), 1);
  EXPECT_EQ(owner->codes.back(), kEventDestroy);
  EXPECT_EQ(GetWindowObject(raw), nullptr);
  EXPECT_FALSE(window->IsRealized());
  const size_t heard = owner->codes.size();
  EXPECT_EQ(WYMWindowEventProc(raw, destroy), 0);
  EXPECT_EQ(owner->codes.size(), heard);
}

}  // namespace
