// Top-level windows: the default position, the window rectangle derived
// from the children, the stored size following the window, and opening
// and closing on the headless display and, with DISPLAY set, on X11.
#include "engine/platform/drawing_composite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/os/headless_display.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_os_object.h"
#include "tests/os/x11_test_lock.h"
#include "tests/platform/composite_fixture.h"

namespace {

using namespace testing_support;

// A drawable whose size before any transform is the one given to the constructor, so window
// rectangles derived from children can be worked out by hand.
class SizedChild : public RecordingDrawable {
 public:
  SizedChild(unsigned long classId, const char* name, NamedObject* parentObject, WH size)
      : RecordingDrawable(classId, name, parentObject), size_(size) {}
  WH SizeBeforeTransform() override { return size_; }

 private:
  WH size_;
};

TEST(DefaultDisplayPosition, CentresOnTheFirstScreenOfWideOrTallDisplays) {
  // The metrics are global to the process. They are saved here and put back at the end, and the
  // checks between are EXPECTs, which do not leave the test before the restore.
  const ScreenMetrics saved = GetScreenMetrics();
  struct Case {
    int dw, dh;
    float w, h;
    float x, y;
  } cases[] = {
      {2560, 1024, 800, 600, 240, 212},  // two screens side by side
      {1024, 768, 800, 600, 112, 84},
      {1024, 2048, 800, 600, 112, 212},  // two screens stacked
      {640, 480, 800, 600, 0, 0},        // larger than the display: never negative
  };
  for (const Case& c : cases) {
    SetScreenMetrics(ScreenMetrics::FromDisplay(c.dw, c.dh, kPixelsPerInch, kPixelsPerInch));
    // For 2560 x 1024 one screen counts as 1280 wide, so x = (1280 - 800) / 2 = 240 and y = (1024
    // - 600) / 2 = 212. For 1024 x 2048 the height is halved instead, which gives y = (1024 - 600)
    // / 2 = 212 again.
    const XY at = GetDefaDisplayPos(WH{Px(c.w), Px(c.h)});
    // Positions are kept in inches, so they are multiplied back to pixels before the comparison.
    EXPECT_NEAR(at.x * kPixelsPerInch, c.x, 0.01) << c.dw << "x" << c.dh;
    EXPECT_NEAR(at.y * kPixelsPerInch, c.y, 0.01) << c.dw << "x" << c.dh;
  }
  SetScreenMetrics(saved);
}

TEST_F(CompositeTest, TheWindowRectangleComesFromTheChildren) {
  RecordingComposite* c = Composite("c");
  auto* a = new SizedChild(drawableClass->ClassID(), "a", c, WH{100, 50});
  a->x = 10;
  a->y = 20;
  auto* b = new SizedChild(drawableClass->ClassID(), "b", c, WH{200, 40});
  b->x = 50;
  b->y = 30;
  // Far larger than its siblings, so the rectangle would grow visibly if a hidden child were
  // counted.
  auto* hidden = new SizedChild(drawableClass->ClassID(), "hidden", c, WH{5000, 5000});
  hidden->draw_style |= kDrawStyleHidden;
  c->win_width = kGeoUnset;
  c->win_height = kGeoUnset;
  c->DefaSizeSettings();
  // Child a spans 10 to 110 across and 20 to 70 down, b spans 50 to 250 and 30 to 70. Together
  // they cover 10 to 250 and 20 to 70, which is 240 x 50 at (10, 20).
  EXPECT_EQ(c->win_width, 240);
  EXPECT_EQ(c->win_height, 50);
  EXPECT_EQ(c->win_x, 10);
  EXPECT_EQ(c->win_y, 20);
  // The children keep their places from the window's origin; an unset one
  // lands at the origin.
  EXPECT_EQ(XY(a->x, a->y), XY(0, 0));
  // The window's origin (10, 20) is subtracted from b's place (50, 30), so b stays where it was on
  // the screen.
  EXPECT_EQ(XY(b->x, b->y), XY(40, 10));
  EXPECT_EQ(XY(hidden->x, hidden->y), XY(0, 0));
}

TEST_F(CompositeTest, ChildrenPlacedInPixelsGiveTheWindowRectangleInPixels) {
  RecordingComposite* c = Composite("c");
  auto* a = new SizedChild(drawableClass->ClassID(), "a", c, WH{Px(100), Px(50)});
  // A coordinate of kGeoPixelZero + n stands for n pixels. The window fields come out as ordinary
  // lengths, hence Px in their checks, while the children's places stay in the pixel form.
  a->x = kGeoPixelZero + 10;
  a->y = kGeoPixelZero + 20;
  auto* b = new SizedChild(drawableClass->ClassID(), "b", c, WH{Px(200), Px(40)});
  b->x = kGeoPixelZero + 50;
  b->y = kGeoPixelZero + 30;
  c->win_width = kGeoUnset;
  c->win_height = kGeoUnset;
  c->DefaSizeSettings();
  EXPECT_NEAR(c->win_width, Px(240), 1e-4);
  EXPECT_NEAR(c->win_height, Px(50), 1e-4);
  EXPECT_NEAR(c->win_x, Px(10), 1e-4);
  EXPECT_NEAR(c->win_y, Px(20), 1e-4);
  // The children keep their places from the window's origin, in pixels.
  EXPECT_NEAR(a->x, kGeoPixelZero, 1e-2);
  EXPECT_NEAR(a->y, kGeoPixelZero, 1e-2);
  EXPECT_NEAR(b->x, kGeoPixelZero + 40, 1e-2);
  EXPECT_NEAR(b->y, kGeoPixelZero + 10, 1e-2);
}

// Children are shifted only when both the size and the place of the window are unset. In the last
// case the size is measured from the window's origin, not from the leftmost child: 50 + 24 = 74
// wide and 10 + 24 = 34 high, where the children alone would cover 64 x 24.
TEST_F(CompositeTest, ChildrenOfAWindowWithItsOwnSizeOrPlaceKeepTheirPlaces) {
  struct Case {
    const char* what;
    float width, height, x, y;
    float wantWidth, wantHeight, wantX, wantY;
  } cases[] = {
      {"own size and place", 100, 50, 100, 50, 100, 50, 100, 50},
      {"own size, no place", 100, 50, kCompositeUnset, kCompositeUnset, 100, 50, kCompositeUnset, kCompositeUnset},
      {"own place, no size", kGeoUnset, kGeoUnset, 100, 50, 74, 34, 100, 50},
  };
  for (const Case& k : cases) {
    // Each case gets a composite of its own, because DefaSizeSettings writes its results into the
    // fields that the next case must start from.
    RecordingComposite* c = Composite("w");
    auto* left = new SizedChild(drawableClass->ClassID(), "left", c, WH{24, 24});
    left->x = 10;
    left->y = 10;
    auto* right = new SizedChild(drawableClass->ClassID(), "right", c, WH{24, 24});
    right->x = 50;
    right->y = 10;
    c->win_width = k.width;
    c->win_height = k.height;
    c->win_x = k.x;
    c->win_y = k.y;
    c->DefaSizeSettings();
    EXPECT_EQ(XY(left->x, left->y), XY(10, 10)) << k.what;
    EXPECT_EQ(XY(right->x, right->y), XY(50, 10)) << k.what;
    EXPECT_EQ(c->win_width, k.wantWidth) << k.what;
    EXPECT_EQ(c->win_height, k.wantHeight) << k.what;
    EXPECT_EQ(c->win_x, k.wantX) << k.what;
    EXPECT_EQ(c->win_y, k.wantY) << k.what;
  }
}

TEST_F(CompositeTest, OnlyInAppWindowsClipTheirChildren) {
  RecordingComposite* c = Composite("c");
  os::Region clip;
  EXPECT_FALSE(c->GetChildrenClipRegion(nullptr, clip)) << "no window";
  // The in-app style has to be set before the window opens; the clip is then the window's
  // rectangle in display pixels.
  c->win_style = kCompositeStyleWYMWindow;
  c->win_width = Px(300);
  c->win_height = Px(200);
  c->win_x = Px(10);
  c->win_y = Px(20);
  c->OpenWindow(nullptr, 0);
  ASSERT_TRUE(c->GetChildrenClipRegion(nullptr, clip));
  EXPECT_TRUE(clip.Contains(10, 20));
  // The right and bottom edges are exclusive: 10 + 300 = 310 and 20 + 200 = 220 are the first
  // pixels outside, so (309, 219) is the last one inside.
  EXPECT_TRUE(clip.Contains(309, 219));
  EXPECT_FALSE(clip.Contains(310, 220));
  EXPECT_FALSE(clip.Contains(9, 20));
}

// SizeConfigure reports a window's new size back to the composite. It answers whether the stored
// size changed, and a change runs OnSizeChanged once, although width and height both differ.
TEST_F(CompositeTest, TheStoredSizeFollowsTheWindowInItsOwnForm) {
  RecordingComposite* c = Composite("c");
  c->handlers["OnSizeChanged"] = 0;
  c->win_width = 640;
  c->win_height = 480;
  EXPECT_FALSE(c->SizeConfigure(800, 600, 0)) << "usable values stay without force";
  EXPECT_TRUE(c->called.empty());
  EXPECT_TRUE(c->SizeConfigure(800, 600, 1));
  EXPECT_EQ(c->win_width, 800);
  EXPECT_EQ(c->win_height, 600);
  EXPECT_EQ(c->called, std::vector<std::string>{"OnSizeChanged"});
  EXPECT_FALSE(c->SizeConfigure(800, 600, 1)) << "the same size is no change";

  // 100 % of the display resized to half of it; a pixel-band height keeps
  // its band; the display-width code stays while the window fills it.
  c->win_width = kGeoRelativeFull;
  c->win_height = kGeoPixelZero + 300;
  c->SizeConfigure(DisplayWidth() / 2, Px(200), 1);
  // The width stays in the relative form it was stored in: 605000 is the code for half the
  // display, not a length.
  EXPECT_FLOAT_EQ(c->win_width, 605000);
  EXPECT_FLOAT_EQ(c->win_height, kGeoPixelZero + 200);
  c->win_width = kGeoScreenWidth;
  c->win_height = 3;
  c->SizeConfigure(DisplayWidth(), 3, 1);
  // The window still fills the display's width, so the code is not replaced by a plain number that
  // would stop following the display.
  EXPECT_EQ(c->win_width, kGeoScreenWidth);
}

TEST_F(CompositeTest, ChildQueriesAreLimitedByTheDisplay) {
  RecordingComposite* c = Composite("c");
  c->win_height = 0;
  EXPECT_FLOAT_EQ(c->ChildQueryMaxY(0), DisplayHeight() - 1.5f * GetScreenMetrics().pixelSize);
  // The asked value of 1000 exceeds what the display offers, so the answer is the display's width
  // less one pixel.
  EXPECT_FLOAT_EQ(c->ChildQueryMaxX(1000), DisplayWidth() - GetScreenMetrics().pixelSize);
  c->win_y = kCompositeUnset;
  c->win_x = DisplayWidth();
  const XY at = c->DefaultPopPosition(WH{Px(100), Px(50)});
  // The window starts at the right edge of the display, so a 100 pixel wide pop-up is moved left
  // by its own width to fit. The unset y below counts as 0.
  EXPECT_FLOAT_EQ(at.x, DisplayWidth() - Px(100));
  EXPECT_FLOAT_EQ(at.y, 0);
}

// Holds the X server for the test's own while it runs (tests of other
// programs share it).
struct X11Hold {
  // Takes the lock only for an X11 run with a server named. The headless run leaves it empty and
  // so waits for nobody.
  explicit X11Hold(bool x11) {
    if (x11 && std::getenv("DISPLAY")) lock.emplace();
  }
  std::optional<os::X11TestLock> lock;
};

// Opening and closing, on the headless display and on X11 when there is one.
class CompositeWindowTest : private X11Hold, public CompositeTest, public ::testing::WithParamInterface<bool> {
 protected:
  // X11Hold comes first in the list of bases, so the lock is taken before the display is opened
  // and released after CompositeTest has been torn down. Swapping the bases would open the display
  // without the lock.
  CompositeWindowTest() : X11Hold(GetParam()), CompositeTest(GetParam() ? os::Display::OpenX11(nullptr) : nullptr) {}
  void SetUp() override {
    // An X11 run that ended up with a headless display reached no server. It is skipped, since it
    // would only repeat the headless run under the wrong name.
    if (GetParam() && display->IsHeadless()) GTEST_SKIP() << "no X display";
  }
  // Answers where the window really is according to the display, not what the composite has
  // stored. Without an open window it is an empty rectangle, so a width of 0 means closed.
  static os::IRect Placed(DrawingComposite* c) {
    auto* os = dynamic_cast<WinOSObject*>(c->Window());
    return os && os->WindowID() ? os->WindowID()->Geometry() : os::IRect{};
  }
};

TEST_P(CompositeWindowTest, AnUnsetPositionOpensAtTheDefaultPosition) {
  const XY expected = GetDefaDisplayPos(WH{Px(800), Px(600)});
  const int dw = display->ScreenWidth();
  const int dh = display->ScreenHeight();
  // Kept on the screen (as the script's OpenWindow asks) or not, an unset
  // position is the default one, and it stays unset.
  for (const unsigned char keepOnScreen : {1, 0}) {
    RecordingComposite* kept = Composite(keepOnScreen ? "kept" : "free");
    kept->win_width = Px(800);
    kept->win_height = Px(600);
    kept->OpenWindow(nullptr, keepOnScreen);
    const os::IRect r = Placed(kept);
    EXPECT_EQ(r.Width(), 800);
    EXPECT_EQ(r.Height(), 600);
    // The expected place is in inches; adding 0.5 before the cut to int rounds it to the nearest
    // pixel.
    EXPECT_EQ(r.left, int(expected.x * kPixelsPerInch + 0.5f)) << dw << "x" << dh << " keep " << int(keepOnScreen);
    EXPECT_EQ(r.top, int(expected.y * kPixelsPerInch + 0.5f)) << "keep " << int(keepOnScreen);
    // The computed place is not written back, so a later opening works out the default position
    // again.
    EXPECT_EQ(XY(kept->win_x, kept->win_y), XY(kCompositeUnset, kCompositeUnset));
    kept->CloseWindow();
  }
  RecordingComposite* c = Composite("main");
  c->win_width = Px(800);
  c->win_height = Px(600);
  c->OpenWindow(nullptr, 0);
  ASSERT_NE(c->Window(), nullptr);
  EXPECT_TRUE(c->status & kCompositeJustOpened);

  // Opening again only raises it.
  WinObject* first = c->Window();
  c->OpenWindow(nullptr, 0);
  EXPECT_EQ(c->Window(), first);

  c->CloseWindow();
  EXPECT_TRUE(c->status & kCompositeDestroyed);
  // Closing drops the system window but keeps the window object, which is why Window() can still
  // be used here and the composite can open again.
  EXPECT_EQ(dynamic_cast<WinOSObject*>(c->Window())->WindowID(), nullptr);
  c->OpenWindow(nullptr, 0);
  EXPECT_NE(Placed(c).Width(), 0) << "a closed composite opens again";
  EXPECT_FALSE(c->status & kCompositeDestroyed);
}

// The window is 200 pixels wider than the screen, so no place fits it whole and the left edge wins
// over the asked 50. The height fits, so y stays at 30. Unlike an unset position, the corrected x
// is stored in the composite.
TEST_P(CompositeWindowTest, KeepOnScreenPullsAWideWindowToTheLeftEdge) {
  RecordingComposite* c = Composite("wide");
  c->win_width = Px(display->ScreenWidth() + 200);
  c->win_height = Px(100);
  c->win_x = Px(50);
  c->win_y = Px(30);
  c->OpenWindow(nullptr, 1);
  EXPECT_EQ(c->win_x, 0);
  EXPECT_FLOAT_EQ(c->win_y, Px(30));
  EXPECT_EQ(Placed(c).left, 0);
  EXPECT_EQ(Placed(c).top, 30);
}

TEST_P(CompositeWindowTest, ChangedAttributesMoveAndResizeTheOpenWindow) {
  RecordingComposite* c = Composite("moving");
  c->win_width = Px(300);
  c->win_height = Px(200);
  c->win_x = Px(10);
  c->win_y = Px(20);
  c->OpenWindow(nullptr, 0);
  c->win_x = Px(40);
  // Assigning the field alone does not move the window. The composite learns of the change through
  // the field's address, so the call must follow the assignment.
  c->WhenAttributeChanged(&c->win_x);
  c->win_height = Px(120);
  c->WhenAttributeChanged(&c->win_height);
  const os::IRect r = Placed(c);
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.Width(), 300);
  EXPECT_EQ(r.Height(), 120);
}

TEST_P(CompositeWindowTest, AWrapperCarrierOpensBottomRightWithItsWrapperWindows) {
  RecordingComposite* carrier = Composite("carrier");
  carrier->win_style = kCompositeStyleWinWrapper | kCompositeStyleMaxWidth | kCompositeStyleTransparent;
  // The two children differ in their class: one is of a class named WinWrapper that derives from
  // the composite class, the other is a plain composite.
  auto* wrapperClass = new ObjClass("WinWrapper", compositeClass);
  auto* wrapper = new RecordingComposite(wrapperClass->ClassID(), "wrapper", carrier);
  wrapper->x = Px(20);
  wrapper->y = Px(30);
  wrapper->win_width = Px(120);
  wrapper->win_height = Px(80);
  // Set beforehand to show that opening through the carrier takes the maximized state away.
  wrapper->status |= kCompositeMaximized;
  RecordingComposite* plain = Composite("plain", carrier);
  carrier->OpenWindow(nullptr, 0);

  const os::IRect r = Placed(carrier);
  EXPECT_EQ(r.Width(), 268);
  EXPECT_EQ(r.Height(), 252);
  // The right edge is then ScreenWidth - 269 + 268, one pixel short of the screen's edge. The
  // bottom keeps the same gap with 253 and 252.
  EXPECT_EQ(r.left, display->ScreenWidth() - 269);
  EXPECT_EQ(r.top, display->ScreenHeight() - 253);
  // The carrier's wrapper and transparent styles are for the composite and are not passed on to
  // its window.
  EXPECT_FALSE(carrier->Window()->style & (kCompositeStyleWinWrapper | kCompositeStyleTransparent));

  ASSERT_NE(wrapper->Window(), nullptr);
  EXPECT_EQ(wrapper->win_style & ~kCompositeStyleTransparent, kCompositeStyleWinWrapper | 0x3015ul);
  EXPECT_FALSE(wrapper->status & kCompositeMaximized);
  EXPECT_EQ(plain->Window(), nullptr) << "only wrapper children open";
}

TEST_F(CompositeTest, AnOpenCompositeTakesInputAndClosesOnTheUsersRequest) {
  auto& headless = static_cast<os::HeadlessDisplay&>(*display);
  RecordingComposite* c = Composite("main");
  c->win_width = Px(300);
  c->win_height = Px(200);
  c->win_x = Px(100);
  c->win_y = Px(100);
  auto* child = new SizedChild(drawableClass->ClassID(), "button", c, WH{Px(50), Px(50)});
  child->x = Px(20);
  child->y = Px(20);
  child->handlers["OnLButtonPress"] = 1;
  c->handlers["OnWindowDestroy"] = 1;
  c->OpenWindow(nullptr, 0);
  // Injected input waits in the display's loop, so nothing reaches the composite until the queue
  // is drained here.
  auto pump = [&] {
    os::Event e;
    while (display->Loop().Peek(e)) display->Loop().Dispatch(e);
  };
  // The window is at (100, 100) and the child at (20, 20) in it with 50 x 50 pixels, so the child
  // covers 120 to 170 on the screen. The press at 130 hits it and the one at 190 misses.
  headless.InjectButton(os::IPoint{130, 130}, os::kButtonLeft, true);
  headless.InjectButton(os::IPoint{130, 130}, os::kButtonLeft, false);
  headless.InjectButton(os::IPoint{190, 190}, os::kButtonLeft, true);  // beside the child
  pump();
  EXPECT_EQ(child->CalledHandlers(), std::vector<std::string>{"OnLButtonPress"});
  headless.InjectClose(*c->Window()->WindowID());
  pump();
  EXPECT_TRUE(c->status & kCompositeDestroyed);
  // The user's request and the closing that follows must together run the handler once.
  EXPECT_EQ(std::count(c->called.begin(), c->called.end(), "OnWindowDestroy"), 1);
  EXPECT_FALSE(c->state & 0x1) << "closed";
}

// A child that counts how often it is drawn.
class CountedDrawing : public SizedChild {
 public:
  using SizedChild::SizedChild;
  // Counts instead of painting, so the tests can tell that a paint reached the child.
  void DrawSelf(XY&, WH&) override { ++draws; }
  using SizedChild::DrawSelf;
  int draws = 0;
};

// A window of its own (as every dialogue's) is painted again when it
// becomes active or inactive, and when asked to redraw itself.
TEST_F(CompositeTest, AWindowIsPaintedAgainWhenItsActivityChanges) {
  RecordingComposite* c = Composite("dialogue");
  c->win_width = Px(300);
  c->win_height = Px(200);
  auto* child = new CountedDrawing(drawableClass->ClassID(), "content", c, WH{Px(300), Px(200)});
  child->x = child->y = 0;
  c->OpenWindow(nullptr, 0);
  auto pump = [&] {
    os::Event e;
    while (display->Loop().Peek(e)) display->Loop().Dispatch(e);
  };
  // Drains the paints caused by opening, so that they are not taken for the repaint under test.
  pump();
  for (const int code : {kEventDeactivate, kEventActivate}) {
    // Read anew for each event, so the repaint of the first cannot satisfy the check of the
    // second.
    const int before = child->draws;
    c->WhenEvent(c->Window(), code, nullptr);
    pump();
    // Asks for more draws rather than exactly one, since one change may lead to several paints.
    EXPECT_GT(child->draws, before) << "event " << code;
  }
  const int before = child->draws;
  c->UpdateSelf(0);
  pump();
  EXPECT_GT(child->draws, before) << "asked to redraw";
  c->CloseWindow();
}

// A child whose instance menu is a composite of its own that it makes the
// application's pop-up menu.
class MenuOwningChild : public SizedChild {
 public:
  // The menu may be null at first: a menu that is to be a child of this object can only be created
  // after it and is then stored in the field.
  MenuOwningChild(unsigned long classId, const char* name, NamedObject* parentObject, WH size,
                  RecordingComposite* menuToShow)
      : SizedChild(classId, name, parentObject, size), menu(menuToShow) {}
  // The menu itself is handed over through the platform context; the return value names the object
  // the menu is for, which becomes the menu target.
  NamedDrawingObject* GetInstanceMenu(DrawingComposite*) override {
    ++asked;
    if (g_platformContext) g_platformContext->popupMenu = menu;
    return this;
  }
  RecordingComposite* menu;
  int asked = 0;
};

TEST_F(CompositeTest, ARightReleaseOpensTheInstanceMenuOfTheObjectUnderThePointerThere) {
  auto& headless = static_cast<os::HeadlessDisplay&>(*display);
  RecordingComposite* c = Composite("main");
  c->win_width = Px(300);
  c->win_height = Px(200);
  c->win_x = Px(100);
  c->win_y = Px(100);
  auto* child = new MenuOwningChild(drawableClass->ClassID(), "owner", c, WH{Px(50), Px(50)}, nullptr);
  child->menu = Composite("menu", child);
  child->menu->win_width = Px(60);
  child->menu->win_height = Px(40);
  child->menu->win_style |= kWinStyleNoActivate;  // as pop-up menus open: the window stays active
  child->x = Px(20);
  child->y = Px(20);
  c->OpenWindow(nullptr, 0);
  auto pump = [&] {
    os::Event e;
    while (display->Loop().Peek(e)) display->Loop().Dispatch(e);
  };
  headless.InjectButton(os::IPoint{130, 130}, os::kButtonLeft, true);
  headless.InjectButton(os::IPoint{130, 130}, os::kButtonLeft, false);
  pump();
  // Checked before the right button is used, so the count of 1 below belongs to the right release
  // alone.
  EXPECT_EQ(child->asked, 0) << "a left release asks for no menu";
  headless.InjectButton(os::IPoint{130, 130}, os::kButtonRight, true);
  headless.InjectButton(os::IPoint{130, 130}, os::kButtonRight, false);
  pump();
  EXPECT_EQ(child->asked, 1);
  ASSERT_NE(child->menu->Window(), nullptr) << "the menu opened";
  EXPECT_NE(child->menu->win_style & kCompositeStyleInstanceMenu, 0u);
  EXPECT_EQ(c->instanceMenuTarget, child);
  EXPECT_EQ(context.popupMenuTarget, child);
  // The menu is placed in screen coordinates, not relative to the window at (100, 100), with one
  // pixel of tolerance.
  EXPECT_NEAR(child->menu->win_x, Px(130), Px(1)) << "at the pointer on the screen";
  // Taking the menu down must also clear the composite's target, or it would go on pointing at the
  // child after the menu has gone.
  context.DeletePopMenu();
  EXPECT_EQ(c->instanceMenuTarget, nullptr);
}

// A child that counts the pictures it is asked for.
class CountingChild : public SizedChild {
 public:
  using SizedChild::SizedChild;
  // Counts the calls and paints nothing.
  void DrawSelf(XY&, WH&) override { ++drawn; }
  using NamedDrawingObject::DrawSelf;
  int drawn = 0;
};

TEST_F(CompositeTest, APaintOfTheWindowDrawsTheShownChildrenThenTellsTheScript) {
  RecordingComposite* c = Composite("main");
  c->win_width = Px(200);
  c->win_height = Px(100);
  c->handlers["OnWindowExpose"] = 1;
  auto* shown = new CountingChild(drawableClass->ClassID(), "shown", c, WH{Px(50), Px(50)});
  auto* hidden = new CountingChild(drawableClass->ClassID(), "hidden", c, WH{Px(50), Px(50)});
  hidden->draw_style |= kDrawStyleHidden;
  c->OpenWindow(nullptr, 0);
  os::Event e;
  while (display->Loop().Peek(e)) display->Loop().Dispatch(e);
  // Opening has already painted the window, so the count and the handler log start afresh and can
  // be compared with exactly 1.
  shown->drawn = 0;
  c->called.clear();
  // The display event is handed straight to the composite, so the paint happens within the call
  // and no loop has to run.
  c->WhenEvent(c->Window(), kEventDisplay, nullptr);
  EXPECT_EQ(shown->drawn, 1);
  EXPECT_EQ(hidden->drawn, 0);
  EXPECT_EQ(std::count(c->called.begin(), c->called.end(), "OnWindowExpose"), 1);
}

// Turns the parameter into the last part of the test's name, so a failure shows which display it
// ran on.
std::string BackEnd(const ::testing::TestParamInfo<bool>& info) { return info.param ? "X11" : "Headless"; }

// The X11 cases run when DISPLAY names a server (a private Xvfb in CI).
// A drawable that lets what lies behind it show, or covers its area.
class ShadedBox : public RecordingDrawable {
 public:
  // The answer to IsTransparent is fixed at creation, because opening the window is what asks for
  // it.
  ShadedBox(unsigned long classId, const char* name, NamedObject* parentObject, bool transparent)
      : RecordingDrawable(classId, name, parentObject), transparent(transparent) {}
  bool IsTransparent() override { return transparent; }
  bool transparent;
};

TEST_F(CompositeTest, TheWindowShowsItsBackgroundColourAroundItsChildrenAndEveryChangeOfIt) {
  RecordingComposite* c = Composite("plain");
  c->win_width = Px(320);
  c->win_height = Px(200);
  c->bkg_color = AllocColor(128, 128, 128);
  // A drawable that paints nothing of its own.
  new PixelBox(drawableClass->ClassID(), "spot", c, WH{120, 120}, XY{20, 40});
  c->OpenWindow(nullptr, 1);
  ASSERT_NE(c->Window(), nullptr);
  auto* shown = static_cast<os::HeadlessWindow*>(c->Window()->WindowID());
  ASSERT_NE(shown, nullptr);
  const auto paint = [this] {
    os::Event e;
    while (display->Loop().Peek(e)) display->Loop().Dispatch(e);
  };
  paint();
  const os::Color32 grey = os::Color32::FromRGB(128, 128, 128);
  EXPECT_EQ(shown->Contents().GetPixel(5, 5), grey);
  // The spot covers 20 to 140 across and 40 to 160 down, so (60, 80) lies inside it. As it paints
  // nothing, the window's colour has to show there too.
  EXPECT_EQ(shown->Contents().GetPixel(60, 80), grey) << "inside the child";
  EXPECT_EQ(shown->Contents().GetPixel(310, 190), grey);

  c->bkg_color = AllocColor(32, 96, 48);
  // The new colour appears after two steps: this call tells the window and asks for a repaint, and
  // the paint below carries it out.
  c->WhenAttributeChanged(&c->bkg_color);
  paint();
  EXPECT_EQ(shown->Contents().GetPixel(5, 5), os::Color32::FromRGB(32, 96, 48));
  EXPECT_EQ(shown->Contents().GetPixel(60, 80), os::Color32::FromRGB(32, 96, 48));
}

TEST_P(CompositeWindowTest, TheFirstDrawableChildDecidesWhetherTheWindowIsTransparent) {
  RecordingComposite* covered = Composite("covered");
  covered->win_width = Px(200);
  covered->win_height = Px(100);
  // Only the first drawable child counts.
  new ShadedBox(drawableClass->ClassID(), "panel", covered, false);
  // This transparent sibling comes second and must not change the answer given by the opaque
  // panel.
  new ShadedBox(drawableClass->ClassID(), "glass", covered, true);
  covered->OpenWindow(nullptr, 0);
  EXPECT_FALSE(covered->win_style & kCompositeStyleTransparent);
  ASSERT_NE(covered->Window(), nullptr);
  EXPECT_FALSE(covered->Window()->style & kWinStyleTransparent);

  // A background colour of its own fills what the glass leaves.
  RecordingComposite* coloured = Composite("coloured");
  coloured->win_width = Px(200);
  coloured->win_height = Px(100);
  coloured->bkg_color = AllocColor(128, 128, 128);
  new ShadedBox(drawableClass->ClassID(), "glass", coloured, true);
  coloured->OpenWindow(nullptr, 0);
  // The only child is transparent, yet the window stays opaque, because its own background colour
  // takes precedence over the child's answer.
  EXPECT_FALSE(coloured->win_style & kCompositeStyleTransparent);

  RecordingComposite* shaped = Composite("shaped");
  shaped->win_width = Px(200);
  shaped->win_height = Px(100);
  new ShadedBox(drawableClass->ClassID(), "glass", shaped, true);
  // The counterpart of the first window: the opaque panel comes second here and does not stop the
  // window from being transparent.
  new ShadedBox(drawableClass->ClassID(), "panel", shaped, false);
  shaped->OpenWindow(nullptr, 0);
  EXPECT_TRUE(shaped->win_style & kCompositeStyleTransparent);
  ASSERT_NE(shaped->Window(), nullptr);
  EXPECT_TRUE(shaped->Window()->style & kWinStyleTransparent);
}

TEST_P(CompositeWindowTest, AFullScreenApplicationCoversTheScreenWithoutACursor) {
  RecordingComposite* application = Composite("application");
  application->win_width = Px(300);
  application->win_height = Px(200);
  application->win_x = Px(40);
  application->win_y = Px(50);
  // Full screen applies to the composite that is the application's model, so both settings are
  // made before it opens.
  context.appModel = application;
  context.fullScreenApplication = true;
  application->OpenWindow(nullptr, 0);
  const os::IRect r = Placed(application);
  EXPECT_EQ(r, (os::IRect{0, 0, display->ScreenWidth(), display->ScreenHeight()}));
  // The stored position is overwritten as well, so the asked 40 is gone after opening.
  EXPECT_EQ(application->win_x, 0);
  // The cast gives null on X11, where the shown cursor cannot be read this way, so the check below
  // runs on the headless display only.
  auto* shown = dynamic_cast<os::HeadlessWindow*>(dynamic_cast<WinOSObject*>(application->Window())->WindowID());
  if (shown) {
    EXPECT_EQ(shown->StockCursorShown(), os::StockCursor::kHidden);
  }

  // Any other window keeps its place.
  RecordingComposite* other = Composite("other");
  other->win_width = Px(300);
  other->win_height = Px(200);
  other->win_x = Px(40);
  other->win_y = Px(50);
  other->OpenWindow(nullptr, 0);
  // The full screen setting is still on; this window keeps its place because it is not the
  // application's model.
  EXPECT_EQ(Placed(other).left, 40);
  context.appModel = nullptr;
}

// A frame of a fixed size that moves its window when dragged.
class WindowFrame : public RecordingDrawable {
 public:
  // The tag marks the drawable as the frame of a top-level window, so that moving it moves the
  // window.
  WindowFrame(unsigned long classId, const char* name, NamedObject* parentObject)
      : RecordingDrawable(classId, name, parentObject, kTagTopLevelFrame) {}
  // Smaller than the window's 200 x 150, so it shows when the window takes over the frame's size.
  WH MySize() override { return WH{Px(120), Px(80)}; }
};

TEST_P(CompositeWindowTest, DraggingAWindowFrameMovesTheWindowLiveOrAsABand) {
  RecordingComposite* c = Composite("dragged");
  c->win_width = Px(200);
  c->win_height = Px(150);
  c->win_x = Px(100);
  c->win_y = Px(100);
  auto* frame = new WindowFrame(drawableClass->ClassID(), "frame", c);
  c->OpenWindow(nullptr, 0);
  ASSERT_EQ(Placed(c).left, 100);

  // Live: the window moves by the frame's offset and the frame goes back.
  frame->x = Px(20);
  frame->y = Px(10);
  // The frame's place is an offset within the window: 100 + 20 = 120 and 100 + 10 = 110. It
  // returns to 0 afterwards, otherwise the next call would add the same offset again.
  EXPECT_TRUE(c->Reconfigure(frame, frame, nullptr));
  EXPECT_EQ(Placed(c).left, 120);
  EXPECT_EQ(Placed(c).top, 110);
  EXPECT_EQ(Placed(c).Width(), 120) << "the frame's size";
  EXPECT_FLOAT_EQ(frame->x, 0);

  // Outline: the window stays; the band follows and the end moves it.
  context.outlineWindowDrag = true;
  auto screenPixel = [&](int px, int py) {
    return display->CaptureScreen(os::IRect{px, py, px + 1, py + 1})->GetPixel(0, 0);
  };
  // Taken before any band is drawn, as the reference for whether the band is present or has been
  // removed.
  const os::Color32 under = screenPixel(150, 150);
  frame->x = Px(30);
  frame->y = Px(40);
  c->Reconfigure(frame, frame, nullptr);
  EXPECT_EQ(Placed(c).left, 120);
  // The window stays at 120, so the band starts at 120 + 30 = 150 across and 110 + 40 = 150 down.
  // That is why the pixel (150, 150) is the one looked at.
  EXPECT_FLOAT_EQ(context.dragRect.x, Px(150));
  EXPECT_FLOAT_EQ(context.dragRect.w, Px(120));
  // The headless screen keeps what is drawn on it until asked.
  if (display->IsHeadless()) {
    EXPECT_NE(screenPixel(150, 150), under);
  }
  frame->x = Px(50);
  // The frame is not put back during an outline drag, so its offset still counts from the window's
  // old place: 120 + 50 = 170, not 150 + 50.
  c->Reconfigure(frame, frame, nullptr);
  EXPECT_FLOAT_EQ(context.dragRect.x, Px(170));
  if (display->IsHeadless()) {
    EXPECT_EQ(screenPixel(150, 150), under) << "the previous band went";
    EXPECT_NE(screenPixel(170, 150), under);
  }
  // Ending the move applies the last band: the window goes to 170 and 110 + 40 = 150, the band's
  // rectangle is marked as absent and the frame returns to the window's origin.
  frame->WhenMoveEnd();
  EXPECT_EQ(context.dragRect.x, kDragNoPosition);
  EXPECT_EQ(Placed(c).left, 170);
  EXPECT_EQ(Placed(c).top, 150);
  EXPECT_FLOAT_EQ(frame->x, 0);
  context.outlineWindowDrag = false;
}

// Each TEST_P above runs twice, with false on the headless display and with true on X11.
INSTANTIATE_TEST_SUITE_P(BackEnds, CompositeWindowTest, ::testing::Values(false, true), BackEnd);

}  // namespace
