// Window objects with a window of their own, on the headless display: the
// style's window-manager side, sizes and titles, the window procedure's
// binding, painting through the back buffer and the update region.
#include "engine/platform/win_os_object.h"

#include <gtest/gtest.h>

#include "engine/core/core_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/matrix.h"
#include "engine/os/headless_display.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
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

TEST_F(WinOSObjectTest, TheContextGivesTheKeyboardFocusAndAnswersWhoHadIt) {
  Open(10, 10, 100, 100);
  auto* other = new WinOSObject("other");
  other->owner = owner;
  other->PositionConfigure(200, 10, 1);
  other->width = other->height = 100;
  other->RealizeWindow();
  context.SetFocus(window->WindowID());
  EXPECT_EQ(context.GetFocus(), window->WindowID());
  EXPECT_EQ(context.SetFocus(other->WindowID()), window->WindowID());
  EXPECT_EQ(context.GetFocus(), other->WindowID());
  EXPECT_EQ(context.SetFocus(nullptr), other->WindowID()) << "null only asks";
  EXPECT_EQ(context.GetFocus(), other->WindowID());
  TreeNode::Free(other);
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

TEST_F(WinOSObjectTest, MaximizeFillsTheScreenAndRestoreGoesBack) {
  Open(100, 100, 200, 150);
  EXPECT_TRUE(window->IsNormal());
  window->Maximize(1);
  EXPECT_EQ(window->WindowID()->Geometry(), (os::IRect{0, 0, display.ScreenWidth(), display.ScreenHeight()}));
  EXPECT_TRUE(window->IsMaximized());
  EXPECT_FALSE(window->IsNormal());
  EXPECT_FLOAT_EQ(window->ClientSize().w, float(display.ScreenWidth()));
  window->Restore();
  EXPECT_EQ(window->WindowID()->Geometry(), (os::IRect{100, 100, 300, 250}));
  EXPECT_FALSE(window->IsMaximized());
  XYWH r;
  window->Rect(&r);
  EXPECT_FLOAT_EQ(r.x, 100);
  EXPECT_FLOAT_EQ(r.w, 200);
  EXPECT_TRUE(window->AbsPointInView(XY{100, 100}));
  EXPECT_FALSE(window->AbsPointInView(XY{300, 120}));
}

TEST_F(WinOSObjectTest, ScrollMovesPixelsAndAnswersTheUncoveredAreaGrownByAPixel) {
  auto* unrealised = new WinOSObject("none");
  EXPECT_FALSE(unrealised->Scroll(XY{0, 0}, WH{10, 10}, XY{0, 5}, XY{0, 0}, WH{10, 10}).has_value());
  EXPECT_EQ(unrealised->ScrollContents(XY{0, 0}, WH{10, 10}, XY{0, 5}, 0, 0, 10, 10), -1);
  TreeNode::Free(unrealised);
  Open(0, 0, 100, 100);
  std::optional<os::Region> uncovered = window->Scroll(XY{0, 0}, WH{100, 100}, XY{0, 20}, XY{0, 0}, WH{100, 100});
  ASSERT_TRUE(uncovered.has_value());
  // The top 20 rows were uncovered; the right and bottom edges grow by one,
  // the left and top stay at 0.
  EXPECT_EQ(uncovered->Box(), (os::IRect{0, 0, 101, 21}));
  EXPECT_TRUE(window->state & kWindowStateScrolled);
  uncovered = window->Scroll(XY{0, 0}, WH{100, 100}, XY{0, 0}, XY{0, 0}, WH{100, 100});
  ASSERT_TRUE(uncovered.has_value());
  EXPECT_TRUE(uncovered->IsEmpty());
}

TEST(AdjustWindowSize, LimitsTheSizeToTheDisplay) {
  WH size{1e6f, 1};
  AdjustWindowSize(kWinStyleHasCaption | kWinStyleHasThickBorder, size);
  EXPECT_FLOAT_EQ(size.w, DisplayWidth());
  EXPECT_FLOAT_EQ(size.h, 1);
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

TEST_F(WinOSObjectTest, ATransparentWindowShowsTheScreenThatWasUnderIt) {
  Open(0, 0, 100, 100);
  window->SetBackgroundColor(kRedWord);
  Paint(nullptr);
  ASSERT_EQ(ScreenPixel(30, 30), kRed);
  auto* glass = new WinOSObject("glass");
  glass->style = kWinStylePopup | kWinStyleTransparent;
  glass->owner = owner;
  glass->PositionConfigure(20, 20, 1);
  glass->width = 40;
  glass->height = 40;
  glass->SetBackgroundColor(kBlueWord);
  glass->RealizeWindow();
  ASSERT_NE(glass->UnderImage(), nullptr);
  glass->WindowID()->Invalidate(nullptr);
  glass->WindowID()->Update();
  EXPECT_EQ(ScreenPixel(30, 30), kRed) << "the under-image, not the blue background";
  // Moved half off the red window: the new picture under it is taken from
  // the screen, and from the old picture where the window covered it.
  glass->ResetBoundary(80, 80, 40, 40, 1);
  glass->WindowID()->Invalidate(nullptr);
  glass->WindowID()->Update();
  EXPECT_EQ(ScreenPixel(90, 90), kRed);
  EXPECT_NE(ScreenPixel(110, 110), kRed);
  EXPECT_NE(ScreenPixel(110, 110), kBlue);
  glass->ClearSaveBitsUnder();
  EXPECT_EQ(glass->UnderImage(), nullptr);
  glass->WindowID()->Invalidate(nullptr);
  glass->WindowID()->Update();
  EXPECT_EQ(ScreenPixel(90, 90), kBlue);
  TreeNode::Free(glass);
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

bool Drawing() { return g_coreContext->StateFlags & kStateDrawing; }

TEST_F(WinOSObjectTest, TheDrawingFlagStaysWhileAnyWindowDraws) {
  Open(0, 0, 20, 20);
  WinOSObject* other = new WinOSObject("other");
  other->owner = owner;
  other->width = other->height = 10;
  other->RealizeWindow();
  EXPECT_FALSE(Drawing());
  window->StartDraw();
  EXPECT_TRUE(Drawing());
  window->StartDraw();
  // Another window draws inside this one's drawing.
  other->StartDraw();
  other->EndDraw();
  EXPECT_TRUE(Drawing()) << "the first window still draws";
  window->EndDraw();
  EXPECT_TRUE(Drawing()) << "only the outermost EndDraw ends the drawing";
  window->EndDraw();
  EXPECT_FALSE(Drawing());
  // A window that goes while it draws ends its drawing.
  other->StartDraw();
  TreeNode::Free(other);
  EXPECT_FALSE(Drawing());
  window->StartDraw();
  window->Close();
  EXPECT_FALSE(Drawing());
  window->EndDraw();
  EXPECT_FALSE(Drawing());
}

TEST_F(WinOSObjectTest, WhileTheWindowDrawsADrawableTakesTheMatrixPushedOnTheDevice) {
  Open(0, 0, 40, 40);
  auto* holder = new RecordingDrawable(drawableClass->ClassID(), "holder", owner);
  auto* child = new RecordingDrawable(drawableClass->ClassID(), "child", holder);
  Matrix3 zoom;
  scale_2d(2, 2, zoom);
  window->StartDraw();
  DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice();
  ASSERT_NE(device, nullptr);
  device->PushTransformMatrix(&zoom);
  Matrix3 m;
  const bool transformed = child->GetTransformMatrix(m);
  device->PopTransformMatrix();
  window->EndDraw();
  ASSERT_TRUE(transformed);
  EXPECT_FLOAT_EQ(m[0][0], 2);
  EXPECT_FLOAT_EQ(m[1][1], 2);
  EXPECT_FALSE(child->GetTransformMatrix(m)) << "outside the drawing the ancestors answer";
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
