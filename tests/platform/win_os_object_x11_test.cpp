// Window objects on a real X server (Xvfb): what the server and a window
// manager see of their geometry, title and style, and what they paint.
// Skipped without DISPLAY.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/os/display.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_os_object.h"
#include "tests/os/x11_test_lock.h"
#include "tests/platform/drawable_fixture.h"
// The X headers after the engine's: their macros would break it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace testing_support;

// A WinOSObject is opened through the engine's display and then examined through a second Xlib
// connection, so the checks rest on what the server holds and not on what the engine remembers.
// The fixture owns both connections, the draw GC, the window and an owner that counts display
// events. A case calls Open first, checks WindowID, and flushes the engine's connection before the
// second one reads. The paint case also pumps events in between, since nothing else here
// dispatches them.
class PaintingOwner : public NamedDrawingObject {
 public:
  using NamedDrawingObject::NamedDrawingObject;
  int WhenEvent(WinObject*, int code, WinEventStruct*) override {
    if (code == kEventDisplay) ++paints;
    return 0;
  }
  int paints = 0;
};

class WinOSObjectX11Test : public DrawableTest {
 protected:
  void SetUp() override {
    // A skip leaves SetUp here, but GoogleTest still runs TearDown, which then meets the members
    // at their null defaults.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    lock = std::make_unique<os::X11TestLock>();
    display = os::Display::OpenX11(nullptr);
    ASSERT_NE(display, nullptr);
    display->SetCharset(os::Charset::Ansi);
    tester = XOpenDisplay(nullptr);
    ASSERT_NE(tester, nullptr);
    // With a pitch of 1 the cases expect the numbers given to Open back as pixels: a width of 200
    // is 200 on the server.
    gc.logicalPitchX = 1;
    gc.logicalPitchY = 1;
    SetCurrentDrawGC(&gc);
    context.display = display.get();
    owner = new PaintingOwner(drawableClass->ClassID(), "owner", nullptr);
  }
  void TearDown() override {
    // The window points at its owner and lives on the display, so it goes first, then the owner,
    // and the display only after both.
    TreeNode::Free(window);
    TreeNode::Free(owner);
    gc.DeleteBackBuffer();
    // The global still points at this fixture's gc, which dies with the fixture.
    SetCurrentDrawGC(nullptr);
    context.display = nullptr;
    display.reset();
    if (tester) XCloseDisplay(tester);
  }
  // Style, owner, title and geometry are all set before RealizeWindow. Success is not checked
  // here, so each case asserts WindowID itself. Call it once per case: only the latest object is
  // remembered and freed by TearDown.
  WinOSObject* Open(float x, float y, float w, float h, unsigned long style, const char* title = nullptr) {
    window = new WinOSObject("main");
    window->style = style;
    window->owner = owner;
    if (title) window->SetTitle(title);
    window->PositionConfigure(x, y, 1);
    window->width = w;
    window->height = h;
    window->RealizeWindow();
    return window;
  }
  // Needs a realized window, as WindowID is dereferenced unchecked.
  unsigned long Xid() { return window->WindowID()->NativeHandles().window; }
  // Dispatches the display's events until the owner has painted.
  bool PumpUntilPainted() {
    // The round limit turns a paint that never comes into a false result instead of an endless
    // loop.
    for (int i = 0; i < 500 && owner->paints == 0; ++i) {
      os::Event e;
      if (display->Loop().Next(e, 20)) display->Loop().Dispatch(e);
    }
    return owner->paints > 0;
  }
  std::string Property(const char* name, const char* typeName) {
    ::Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    // Reads at most 1024 units of 32 bits, that is 4096 bytes. A missing property or one of
    // another type gives an empty string.
    if (XGetWindowProperty(tester, Xid(), XInternAtom(tester, name, False), 0, 1024, False,
                           XInternAtom(tester, typeName, False), &type, &format, &count, &after, &data) == Success &&
        data) {
      // The count is in items of the property's format, which equals bytes only for 8-bit data
      // such as text.
      text.assign(reinterpret_cast<const char*>(data), count);
      XFree(data);
    }
    return text;
  }

  // Declared first and so destroyed last of these members: the lock is held until TearDown has
  // closed both connections.
  std::unique_ptr<os::X11TestLock> lock;
  std::unique_ptr<os::Display> display;
  ::Display* tester = nullptr;
  WinDrawGC gc;
  PaintingOwner* owner = nullptr;
  WinOSObject* window = nullptr;
};

TEST_F(WinOSObjectX11Test, GeometryTitleAndStyleReachTheServer) {
  // "Café" in code page 1252.
  Open(100, 100, 200, 150, kWinStyleHasCaption | kWinStyleNoMinimize | kWinStyleSaveUnder, "Caf\xE9");
  ASSERT_NE(window->WindowID(), nullptr);
  // Xlib buffers requests per connection, so the engine's must be sent before the tester can see
  // their effect.
  display->Flush();
  XSync(tester, False);

  ::Window root = 0, child = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  ASSERT_TRUE(XGetGeometry(tester, Xid(), &root, &x, &y, &w, &h, &border, &depth));
  // XGetGeometry gives a position relative to the parent, which may be a window manager's frame.
  // Translating the window's own origin to the root replaces x and y with screen coordinates.
  XTranslateCoordinates(tester, Xid(), root, 0, 0, &x, &y, &child);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 100);
  EXPECT_EQ(w, 200u);
  EXPECT_EQ(h, 150u);

  // The single byte E9 must arrive as U+00E9, which is C3 A9 in UTF-8.
  EXPECT_EQ(Property("_NET_WM_NAME", "UTF8_STRING"), "Caf\xC3\xA9");

  // Xlib hands 32-bit properties over as longs.
  ::Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const ::Atom atom = XInternAtom(tester, "_MOTIF_WM_HINTS", False);
  ASSERT_EQ(XGetWindowProperty(tester, Xid(), atom, 0, 5, False, atom, &type, &format, &count, &after, &data), Success);
  ASSERT_EQ(count, 5u);
  // Item 1 of the Motif hints is the functions mask and 8 its minimise bit. When the mask also
  // contains 1, for all functions, the other bits name the functions taken away.
  EXPECT_EQ(reinterpret_cast<const long*>(data)[1] & 8, 8) << "no minimise function";
  XFree(data);

  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(tester, Xid(), &attributes));
  EXPECT_TRUE(attributes.save_under);
}

TEST_F(WinOSObjectX11Test, AWindowPaintedRedShowsRedOnTheServer) {
  Open(50, 60, 120, 90, kWinStylePopup);
  ASSERT_NE(window->WindowID(), nullptr);
  // Red sits in the low byte here but in bits 16 to 23 of the server's pixel, hence 0x0000FF going
  // in and 0xFF0000 expected below.
  window->SetBackgroundColor(0x0000FF);
  ASSERT_TRUE(PumpUntilPainted());
  display->Flush();
  XSync(tester, False);
  // X refuses this read unless the window is viewable and the box lies wholly on the screen, so
  // the screen must reach at least 170 by 150.
  XImage* image = XGetImage(tester, Xid(), 0, 0, 120, 90, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  // The first pixel, the centre and the last pixel of 120 by 90 show that the fill reaches both
  // extreme corners.
  for (auto [px, py] : {std::pair{0, 0}, std::pair{60, 45}, std::pair{119, 89}}) {
    const unsigned long pixel = XGetPixel(image, px, py);
    EXPECT_EQ(pixel & 0xFFFFFF, 0xFF0000u) << px << "," << py;
  }
  XDestroyImage(image);
}

}  // namespace
