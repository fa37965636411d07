// The X11 back end against a real server (Xvfb in CI); skipped without one.
// GoogleTest and the engine headers come before Xlib, whose None, Bool and
// Complex macros they cannot bear.
#include <gtest/gtest.h>

#include "engine/os/display.h"
#include "engine/os/key_codes.h"
#include "engine/os/tick.h"
#include "engine/os/x11_backend.h"
#include "tests/os/x11_test_lock.h"
#include "tests/support/xdnd_source.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace os {
namespace {

constexpr Color32 kRed = Color32::FromRGB(255, 0, 0);

class X11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    lock = std::make_unique<X11TestLock>();
    display = Display::OpenX11(nullptr);
    ASSERT_NE(display, nullptr);
    tester = XOpenDisplay(nullptr);
    ASSERT_NE(tester, nullptr);
  }
  void TearDown() override {
    windows.clear();
    if (tester) XCloseDisplay(tester);
  }

  Window& MakeWindow(const IRect& rect) {
    WindowParams params;
    params.rect = rect;
    params.title = "wym test";
    auto window = display->CreateWindow(params);
    EXPECT_NE(window, nullptr);
    window->SetHandler([this](const Event& e) { events.push_back(e); });
    window->Show(true);
    windows.push_back(std::move(window));
    return *windows.back();
  }

  // Dispatches events until the predicate holds or ten seconds pass (a
  // loaded machine may be slow; the wait ends as soon as it holds).
  bool PumpUntil(const std::function<bool()>& done) {
    const uint32_t start = TickMs();
    while (!done()) {
      if (int32_t(TickMs() - start) > 10000) return false;
      Event e;
      if (display->Loop().Next(e, 20)) display->Loop().Dispatch(e);
    }
    return true;
  }
  bool Seen(EventKind kind) const {
    for (const Event& e : events) {
      if (e.kind == kind) return true;
    }
    return false;
  }
  const Event* Last(EventKind kind) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
      if (it->kind == kind) return &*it;
    }
    return nullptr;
  }

  std::unique_ptr<X11TestLock> lock;
  std::unique_ptr<Display> display;
  ::Display* tester = nullptr;
  std::vector<std::unique_ptr<Window>> windows;
  std::vector<Event> events;
};

TEST_F(X11Test, ScreenFacts) {
  EXPECT_GT(display->ScreenWidth(), 0);
  EXPECT_GT(display->ScreenHeight(), 0);
  EXPECT_GE(display->Depth(), 24);
  EXPECT_GT(display->Dpi(), 0);
  const IRect work = display->WorkArea();
  EXPECT_FALSE(work.IsEmpty());
  EXPECT_GT(display->CursorSize(), 0);
}

// The desktop's settings manager owns "_XSETTINGS_S<screen>" and publishes
// its settings on its window.
TEST_F(X11Test, TheIconThemeComesFromTheSettingsManager) {
  const ::Window manager = XCreateSimpleWindow(tester, DefaultRootWindow(tester), 0, 0, 1, 1, 0, 0, 0);
  const std::string selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(tester));
  const Atom settings = XInternAtom(tester, "_XSETTINGS_SETTINGS", False);
  // Little-endian, serial 1, one string setting "Net/IconThemeName" = "Adwaita".
  std::vector<unsigned char> property = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 17, 0};
  const std::string name = "Net/IconThemeName";
  property.insert(property.end(), name.begin(), name.end());
  property.insert(property.end(), {0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 'A', 'd', 'w', 'a', 'i', 't', 'a', 0});
  XChangeProperty(tester, manager, settings, settings, 8, PropModeReplace, property.data(), int(property.size()));
  XSetSelectionOwner(tester, XInternAtom(tester, selection.c_str(), False), manager, CurrentTime);
  XSync(tester, False);
  EXPECT_EQ(display->IconThemeName(), "Adwaita");
  XDestroyWindow(tester, manager);
  XSync(tester, False);
  EXPECT_EQ(display->IconThemeName(), "") << "the manager is gone";
}

TEST_F(X11Test, WindowPaintedRedReadsBackRed) {
  Window& window = MakeWindow({50, 60, 130, 120});
  ASSERT_TRUE(PumpUntil([&] { return Seen(EventKind::kPaint); }));
  auto red = Surface::Create(80, 60);
  red->Fill(kRed);
  window.Present(*red, nullptr);
  display->Flush();
  XSync(tester, False);
  const IPoint origin = window.ScreenOrigin();
  auto shot = display->CaptureScreen({origin.x, origin.y, origin.x + 80, origin.y + 60});
  ASSERT_NE(shot, nullptr);
  for (IPoint p : {IPoint{0, 0}, IPoint{40, 30}, IPoint{79, 59}}) EXPECT_EQ(shot->GetPixel(p.x, p.y), kRed);
}

TEST_F(X11Test, ACapturedAreaHoldsEveryPixelOfTheWindow) {
  constexpr int kWidth = 64, kHeight = 48;
  Window& window = MakeWindow({50, 60, 50 + kWidth, 60 + kHeight});
  ASSERT_TRUE(PumpUntil([&] { return Seen(EventKind::kPaint); }));
  // Every channel changes along a row or down a column, each its own way.
  const auto colour = [](int x, int y) {
    return Color32::FromRGB(uint8_t(x * 4), uint8_t(y * 5), uint8_t(255 - x - y));
  };
  auto picture = Surface::Create(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) picture->SetPixel(x, y, colour(x, y));
  window.Present(*picture, nullptr);
  display->Flush();
  XSync(tester, False);
  const IPoint origin = window.ScreenOrigin();
  auto shot = display->CaptureScreen({origin.x, origin.y, origin.x + kWidth, origin.y + kHeight});
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->Width(), kWidth);
  ASSERT_EQ(shot->Height(), kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(shot->GetPixel(x, y), colour(x, y)) << x << ", " << y;
}

TEST_F(X11Test, PresentsGoThroughSharedMemoryAndCopyOnlyTheRegion) {
  Window& window = MakeWindow({50, 60, 150, 140});
  ASSERT_TRUE(PumpUntil([&] { return Seen(EventKind::kPaint); }));
  auto picture = Surface::Create(100, 80);
  picture->Fill(kRed);
  window.Present(*picture, nullptr);
  // Xvfb is local: the pixels went through a shared segment.
  EXPECT_TRUE(static_cast<X11Display&>(*display).UsesSharedMemory());
  picture->Fill(Color32::FromRGB(0, 0, 255));
  Region region(IRect{10, 10, 20, 20});
  region.Combine(region, Region(IRect{60, 50, 70, 60}), RegionOp::Or);
  window.Present(*picture, &region);
  display->Flush();
  XSync(tester, False);
  const IPoint origin = window.ScreenOrigin();
  auto shot = display->CaptureScreen({origin.x, origin.y, origin.x + 100, origin.y + 80});
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->GetPixel(15, 15), Color32::FromRGB(0, 0, 255));
  EXPECT_EQ(shot->GetPixel(65, 55), Color32::FromRGB(0, 0, 255));
  EXPECT_EQ(shot->GetPixel(40, 40), kRed) << "outside the region";
}

TEST_F(X11Test, CaptionWithoutMinimisingTellsTheWindowManager) {
  WindowParams params;
  params.rect = IRect{100, 100, 300, 250};
  params.minimize_box = false;
  auto window = display->CreateWindow(params);
  ASSERT_NE(window, nullptr);
  const ::Atom atom = XInternAtom(tester, "_MOTIF_WM_HINTS", False);
  ::Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(tester, window->NativeHandles().window, atom, 0, 5, False, atom, &type, &format,
                               &count, &after, &data),
            Success);
  ASSERT_EQ(count, 5u);
  const long* motif = reinterpret_cast<const long*>(data);
  EXPECT_EQ(motif[0], 1);      // functions given
  EXPECT_EQ(motif[1], 1 | 8);  // all but minimising
  XFree(data);
}

TEST_F(X11Test, XTestClickArrivesAsButtonEventsAtThePoint) {
  Window& window = MakeWindow({200, 150, 400, 300});
  ASSERT_TRUE(PumpUntil([&] { return Seen(EventKind::kPaint); }));
  const IPoint origin = window.ScreenOrigin();
  XTestFakeMotionEvent(tester, -1, origin.x + 37, origin.y + 21, CurrentTime);
  XTestFakeButtonEvent(tester, 1, True, CurrentTime);
  XTestFakeButtonEvent(tester, 1, False, CurrentTime);
  XFlush(tester);
  ASSERT_TRUE(PumpUntil([&] { return Seen(EventKind::kButtonRelease); }));
  const Event* press = Last(EventKind::kButtonPress);
  ASSERT_NE(press, nullptr);
  EXPECT_EQ(press->window, window.Id());
  EXPECT_EQ(press->button, kButtonLeft);
  EXPECT_EQ(press->position, (IPoint{37, 21}));
  EXPECT_EQ(press->screen, (IPoint{origin.x + 37, origin.y + 21}));
  // Without a window manager the click itself gave the window the focus.
  EXPECT_TRUE(PumpUntil([&] { return window.HasFocus() && Seen(EventKind::kActivate); }));
}

TEST_F(X11Test, WheelAndDoubleClick) {
  Window& window = MakeWindow({100, 100, 200, 200});
  ASSERT_TRUE(PumpUntil([&] { return Seen(EventKind::kPaint); }));
  const IPoint origin = window.ScreenOrigin();
  XTestFakeMotionEvent(tester, -1, origin.x + 10, origin.y + 10, CurrentTime);
  for (int i = 0; i < 2; ++i) {
    XTestFakeButtonEvent(tester, 1, True, CurrentTime);
    XTestFakeButtonEvent(tester, 1, False, CurrentTime);
  }
  XTestFakeButtonEvent(tester, 5, True, CurrentTime);
  XTestFakeButtonEvent(tester, 5, False, CurrentTime);
  XFlush(tester);
  ASSERT_TRUE(PumpUntil([&] { return Seen(EventKind::kWheel); }));
  EXPECT_TRUE(Seen(EventKind::kDoubleClick));
  EXPECT_EQ(Last(EventKind::kWheel)->wheel_delta, -120);
  EXPECT_FALSE(Last(EventKind::kWheel)->wheel_sideways);
  // Button 6 turns the horizontal wheel to the left.
  XTestFakeButtonEvent(tester, 6, True, CurrentTime);
  XTestFakeButtonEvent(tester, 6, False, CurrentTime);
  XFlush(tester);
  ASSERT_TRUE(PumpUntil([&] { return Last(EventKind::kWheel)->wheel_sideways; }));
  EXPECT_EQ(Last(EventKind::kWheel)->wheel_delta, 120);
}

TEST_F(X11Test, TypedKeysGiveKeyNumbersAndCharacters) {
  Window& window = MakeWindow({100, 100, 200, 200});
  ASSERT_TRUE(PumpUntil([&] { return Seen(EventKind::kPaint); }));
  window.Focus();
  ASSERT_TRUE(PumpUntil([&] { return window.HasFocus(); }));
  const KeyCode q = XKeysymToKeycode(tester, XK_q);
  const KeyCode shift = XKeysymToKeycode(tester, XK_Shift_L);
  XTestFakeKeyEvent(tester, shift, True, CurrentTime);
  XTestFakeKeyEvent(tester, q, True, CurrentTime);
  XTestFakeKeyEvent(tester, q, False, CurrentTime);
  XTestFakeKeyEvent(tester, shift, False, CurrentTime);
  XFlush(tester);
  ASSERT_TRUE(PumpUntil([&] { return Seen(EventKind::kChar) && Last(EventKind::kKeyUp) &&
                                     Last(EventKind::kKeyUp)->key == kVkShift; }));
  EXPECT_EQ(Last(EventKind::kChar)->character, 'Q');
  bool saw_q = false;
  for (const Event& e : events) saw_q |= e.kind == EventKind::kKeyDown && e.key == kVkA + ('Q' - 'A') && (e.flags & kModShift);
  EXPECT_TRUE(saw_q);
}

TEST_F(X11Test, InvalidateAndExposeBecomeOnePaint) {
  Window& window = MakeWindow({100, 100, 200, 200});
  ASSERT_TRUE(PumpUntil([&] { return Seen(EventKind::kPaint); }));
  events.clear();
  const IRect a{0, 0, 10, 10}, b{20, 20, 30, 30};
  window.Invalidate(&a);
  window.Invalidate(&b);
  window.Update();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, EventKind::kPaint);
  EXPECT_EQ(events[0].damage.Rects().size(), 2u);
}

TEST_F(X11Test, GeometryAndCloseRequest) {
  Window& window = MakeWindow({100, 100, 200, 200});
  ASSERT_TRUE(PumpUntil([&] { return Seen(EventKind::kPaint); }));
  window.SetGeometry({120, 130, 260, 230});
  ASSERT_TRUE(PumpUntil([&] { const Event* s = Last(EventKind::kSize); return s && s->width == 140; }));
  EXPECT_EQ(Last(EventKind::kSize)->height, 100);
  EXPECT_EQ(window.Geometry(), (IRect{120, 130, 260, 230}));

  // The window manager's close button sends WM_DELETE_WINDOW.
  const Window::Native native = window.NativeHandles();
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = native.window;
  message.xclient.message_type = XInternAtom(tester, "WM_PROTOCOLS", False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = long(XInternAtom(tester, "WM_DELETE_WINDOW", False));
  XSendEvent(tester, native.window, False, NoEventMask, &message);
  XFlush(tester);
  EXPECT_TRUE(PumpUntil([&] { return Seen(EventKind::kClose); }));
}

// The tester manages the screen as a window manager that builds its frame
// first does: it places the window where the window asks while the window
// lies on the root, puts it into a frame at the screen's corner when it is
// shown and moves the frame to the window's place only after the window has
// read its events. Nothing tells the window of that move, as its place on
// the screen stays the one it asked for.
TEST_F(X11Test, AWindowPutIntoAManagersFrameKeepsItsScreenPlace) {
  static bool refused = false;
  const auto previous = XSetErrorHandler([](::Display*, XErrorEvent*) {
    refused = true;
    return 0;
  });
  const ::Window root = DefaultRootWindow(tester);
  XSelectInput(tester, root, SubstructureRedirectMask);
  XSync(tester, False);
  XSetErrorHandler(previous);
  if (refused) GTEST_SKIP() << "another window manager runs";

  WindowParams params;
  params.rect = {10, 10, 110, 110};
  params.title = "wym test";
  auto window = display->CreateWindow(params);
  ASSERT_NE(window, nullptr);
  window->SetHandler([this](const Event& e) { events.push_back(e); });
  window->SetGeometry({40, 40, 440, 340});
  window->Show(true);
  const ::Window client = window->NativeHandles().window;
  ::Window frame = 0;
  const uint32_t start = TickMs();
  while (!frame && int32_t(TickMs() - start) < 10000) {
    if (XPending(tester) == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    XEvent e;
    XNextEvent(tester, &e);
    if (e.type == ConfigureRequest && e.xconfigurerequest.window == client) {
      const XConfigureRequestEvent& r = e.xconfigurerequest;
      XWindowChanges changes{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
      XConfigureWindow(tester, client, unsigned(r.value_mask), &changes);
    } else if (e.type == MapRequest && e.xmaprequest.window == client) {
      frame = XCreateSimpleWindow(tester, root, 0, 0, 400, 300, 0, 0, 0);
      XReparentWindow(tester, client, frame, 0, 0);
      XMapWindow(tester, client);
      XMapWindow(tester, frame);
    }
  }
  XSync(tester, False);
  ASSERT_NE(frame, 0u) << "the window was never shown";
  ASSERT_TRUE(PumpUntil([&] { return Seen(EventKind::kPaint); }));
  XMoveWindow(tester, frame, 40, 40);
  XSync(tester, False);
  const auto onScreen = [&] {
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(tester, client, root, 0, 0, &x, &y, &child);
    return IPoint{x, y};
  };
  ASSERT_EQ(onScreen(), (IPoint{40, 40}));
  EXPECT_EQ(window->ScreenOrigin(), (IPoint{40, 40}));

  // Placed within the frame below the manager's title bar, the window is
  // told its place in the frame and finds its place on the screen.
  XMoveResizeWindow(tester, client, 0, 20, 300, 200);
  XSync(tester, False);
  EXPECT_TRUE(PumpUntil([&] {
    const Event* size = Last(EventKind::kSize);
    return size && size->width == 300;
  }));
  ASSERT_EQ(onScreen(), (IPoint{40, 60}));
  EXPECT_EQ(window->ScreenOrigin(), (IPoint{40, 60}));

  window.reset();
  XDestroyWindow(tester, frame);
  XSelectInput(tester, root, NoEventMask);
  XSync(tester, False);
}

TEST_F(X11Test, ScrollCopiesOnScreenPixels) {
  Window& window = MakeWindow({300, 300, 340, 340});
  ASSERT_TRUE(PumpUntil([&] { return Seen(EventKind::kPaint); }));
  auto picture = Surface::Create(40, 40);
  picture->Fill(Color32::FromRGB(0, 0, 255));
  for (int x = 0; x < 40; ++x) picture->SetPixel(x, 39, kRed);
  window.Present(*picture, nullptr);
  const Region uncovered = window.Scroll(0, -5, {0, 0, 40, 40}, {0, 0, 40, 40});
  EXPECT_EQ(uncovered.Rects(), (std::vector<IRect>{{0, 35, 40, 40}}));
  display->Flush();
  XSync(tester, False);
  const IPoint origin = window.ScreenOrigin();
  auto shot = display->CaptureScreen({origin.x, origin.y, origin.x + 40, origin.y + 40});
  EXPECT_EQ(shot->GetPixel(10, 34), kRed);
}

TEST_F(X11Test, ClipboardTextCrossesConnectionsInTheCodePage) {
  auto other = Display::OpenX11(nullptr);
  ASSERT_NE(other, nullptr);
  // "café" in Windows-1252 is read back as UTF-8 by the other side and
  // turned into its code page again.
  const std::vector<uint8_t> cafe{'c', 'a', 'f', 0xE9};
  ASSERT_TRUE(display->GetClipboard().Set({{kClipboardText, cafe}}, true));
  const ClipboardFormat mine = display->GetClipboard().RegisterFormat("ScriptY");
  ASSERT_TRUE(display->GetClipboard().Set({{mine, {'o', 'b', 'j'}}}, false));
  const ClipboardFormat theirs = other->GetClipboard().RegisterFormat("ScriptY");

  std::optional<std::vector<uint8_t>> text, object;
  std::vector<ClipboardFormat> formats;
  // The owner answers from its own loop, as a second program would; its
  // connection is used only by that thread meanwhile.
  auto ask = [&](auto&& what) {
    std::atomic<bool> done = false;
    std::thread owner([&] {
      while (!done) display->Loop().Wait(10);
    });
    what();
    done = true;
    owner.join();
  };
  ask([&] { formats = other->GetClipboard().Formats(2000); });
  ask([&] { text = other->GetClipboard().Get(kClipboardText, 2000); });
  ask([&] { object = other->GetClipboard().Get(theirs, 2000); });
  EXPECT_EQ(formats, (std::vector<ClipboardFormat>{kClipboardText, theirs}));
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, cafe);
  ASSERT_TRUE(object.has_value());
  EXPECT_EQ(*object, (std::vector<uint8_t>{'o', 'b', 'j'}));
  // A format nobody offers gives nothing, after the time-out at most.
  EXPECT_FALSE(other->GetClipboard().Get(other->GetClipboard().RegisterFormat("Nothing"), 200).has_value());
}

// A plain X client reading CLIPBOARD as UTF8_STRING, pieces (INCR)
// included, one step at a time so that the owner is served between steps.
class ClipboardReader {
 public:
  ClipboardReader() : x_(XOpenDisplay(nullptr)) {
    if (!x_) return;
    window_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(x_, window_, PropertyChangeMask);
    property_ = XInternAtom(x_, "READER", False);
    incr_ = XInternAtom(x_, "INCR", False);
  }
  ~ClipboardReader() { Vanish(); }
  ClipboardReader(const ClipboardReader&) = delete;
  ClipboardReader& operator=(const ClipboardReader&) = delete;

  void Ask() {
    XConvertSelection(x_, XInternAtom(x_, "CLIPBOARD", False), XInternAtom(x_, "UTF8_STRING", False), property_,
                      window_, CurrentTime);
    XFlush(x_);
  }
  // Takes what has come (the answer; with `read_on`, the pieces); true
  // once all is read or the owner refused.
  bool Step(bool read_on = true) {
    if (done || !x_) return done;
    XEvent event;
    if (!answered) {
      if (!XCheckTypedWindowEvent(x_, window_, SelectionNotify, &event)) return false;
      answered = true;
      if (event.xselection.property == None) return done = true;
      // The property events so far are the answer's own.
      while (XCheckTypedWindowEvent(x_, window_, PropertyNotify, &event)) {
      }
      // Taking the answer deletes it, which asks for the first piece.
      in_pieces = Take(text) == incr_;
      if (in_pieces) text.clear();
      return done = !in_pieces;
    }
    while (read_on && XCheckTypedWindowEvent(x_, window_, PropertyNotify, &event)) {
      if (event.xproperty.atom != property_ || event.xproperty.state != PropertyNewValue) continue;
      std::string piece;
      Take(piece);
      ++pieces;
      if (piece.empty()) return done = true;
      text += piece;
    }
    return false;
  }
  void Vanish() {
    if (x_) XCloseDisplay(x_);
    x_ = nullptr;
  }

  std::string text;
  bool answered = false;
  bool in_pieces = false;
  bool done = false;
  int pieces = 0;

 private:
  ::Atom Take(std::string& out) {
    ::Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* bytes = nullptr;
    XGetWindowProperty(x_, window_, property_, 0, 1 << 22, True, AnyPropertyType, &type, &format, &items, &after,
                       &bytes);
    out = bytes && format == 8 ? std::string(reinterpret_cast<char*>(bytes), items) : std::string();
    if (bytes) XFree(bytes);
    return type;
  }

  ::Display* x_;
  ::Window window_ = 0;
  ::Atom property_ = None, incr_ = None;
};

// 300 KB of code-page text with an e acute in every line, and its UTF-8.
std::pair<std::vector<uint8_t>, std::string> LargeText() {
  std::vector<uint8_t> bytes;
  std::string utf8;
  for (int line = 0; bytes.size() < 300000; ++line) {
    const std::string head = "caf", tail = " au lait " + std::to_string(line) + "\n";
    bytes.insert(bytes.end(), head.begin(), head.end());
    bytes.push_back(0xE9);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    utf8 += head + "\xC3\xA9" + tail;
  }
  return {bytes, utf8};
}

TEST_F(X11Test, LargeClipboardDataGoesInPiecesToSeveralReadersAtOnce) {
  const auto [bytes, utf8] = LargeText();
  auto& clipboard = static_cast<X11Clipboard&>(display->GetClipboard());
  ASSERT_TRUE(clipboard.Set({{kClipboardText, bytes}}, true));
  ClipboardReader first, second;
  first.Ask();
  second.Ask();
  // Both are served at once, piece by piece, from one event loop.
  ASSERT_TRUE(PumpUntil([&] { return first.Step() & second.Step(); }));
  EXPECT_TRUE(first.in_pieces);
  EXPECT_GT(first.pieces, 2);
  EXPECT_EQ(first.text.size(), utf8.size());
  EXPECT_TRUE(first.text == utf8);
  EXPECT_TRUE(second.text == utf8);
  EXPECT_EQ(clipboard.TransfersUnderWay(), 0u);

  // Our own reader takes the pieces back into the code page; data beyond
  // the largest request of all goes the same way.
  std::vector<uint8_t> huge(size_t(17) << 20);
  for (size_t i = 0; i < huge.size(); ++i) huge[i] = uint8_t(i * 7 + i / 4099);
  const ClipboardFormat mine = clipboard.RegisterFormat("ScriptY");
  ASSERT_TRUE(clipboard.Set({{mine, huge}}, false));
  auto other = Display::OpenX11(nullptr);
  ASSERT_NE(other, nullptr);
  const ClipboardFormat theirs = other->GetClipboard().RegisterFormat("ScriptY");
  std::optional<std::vector<uint8_t>> text, object;
  std::atomic<bool> done = false;
  std::thread owner([&] {
    while (!done) display->Loop().Wait(10);
  });
  text = other->GetClipboard().Get(kClipboardText, 5000);
  object = other->GetClipboard().Get(theirs, 5000);
  done = true;
  owner.join();
  ASSERT_TRUE(text.has_value());
  EXPECT_TRUE(*text == bytes);
  ASSERT_TRUE(object.has_value());
  EXPECT_EQ(object->size(), huge.size());
  EXPECT_TRUE(*object == huge);
}

TEST_F(X11Test, AClipboardReaderThatVanishesOrStopsReadingIsGivenUp) {
  const auto [bytes, utf8] = LargeText();
  auto& clipboard = static_cast<X11Clipboard&>(display->GetClipboard());
  ASSERT_TRUE(clipboard.Set({{kClipboardText, bytes}}, true));
  // One that closes its connection after the first piece is dropped at
  // once (far within the time-out).
  clipboard.SetTransferTimeout(60000);
  ClipboardReader vanishing;
  vanishing.Ask();
  ASSERT_TRUE(PumpUntil([&] { return vanishing.Step() || vanishing.pieces > 0; }));
  ASSERT_TRUE(vanishing.in_pieces);
  EXPECT_EQ(clipboard.TransfersUnderWay(), 1u);
  vanishing.Vanish();
  EXPECT_TRUE(PumpUntil([&] { return clipboard.TransfersUnderWay() == 0; }));

  // One that takes the answer and then reads nothing is given up after the
  // time-out, while another reader is served in full meanwhile.
  clipboard.SetTransferTimeout(500);
  ClipboardReader stalled, reader;
  stalled.Ask();
  ASSERT_TRUE(PumpUntil([&] { return stalled.Step(false) || stalled.answered; }));
  ASSERT_TRUE(stalled.in_pieces);
  reader.Ask();
  ASSERT_TRUE(PumpUntil([&] { return reader.Step(); }));
  EXPECT_TRUE(reader.text == utf8);
  EXPECT_EQ(clipboard.TransfersUnderWay(), 1u);
  EXPECT_TRUE(PumpUntil([&] { return clipboard.TransfersUnderWay() == 0; }));
  // The piece put before it stopped is all it gets: taking it late asks
  // for nothing more.
  stalled.Step();
  const int taken = stalled.pieces;
  EXPECT_LE(taken, 1);
  const uint32_t start = TickMs();
  PumpUntil([&] { return int32_t(TickMs() - start) > 300; });
  EXPECT_FALSE(stalled.Step());
  EXPECT_EQ(stalled.pieces, taken);
}

TEST_F(X11Test, SixteenClipboardReadersAtMostAreServedInPiecesAtOnce) {
  const auto [bytes, utf8] = LargeText();
  auto& clipboard = static_cast<X11Clipboard&>(display->GetClipboard());
  ASSERT_TRUE(clipboard.Set({{kClipboardText, bytes}}, true));
  std::vector<std::unique_ptr<ClipboardReader>> readers;
  for (int i = 0; i < 17; ++i) {
    readers.push_back(std::make_unique<ClipboardReader>());
    readers.back()->Ask();
    ASSERT_TRUE(PumpUntil([&] { return readers.back()->Step(false) || readers.back()->answered; }));
  }
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(readers[size_t(i)]->in_pieces) << i;
  EXPECT_TRUE(readers.back()->done) << "refused";
  EXPECT_TRUE(readers.back()->text.empty());
  EXPECT_EQ(clipboard.TransfersUnderWay(), 16u);
  // Once one is through, the next is served.
  ASSERT_TRUE(PumpUntil([&] { return readers.front()->Step(); }));
  EXPECT_TRUE(readers.front()->text == utf8);
  ClipboardReader next;
  next.Ask();
  ASSERT_TRUE(PumpUntil([&] { return next.Step(); }));
  EXPECT_TRUE(next.text == utf8);
  readers.clear();
  EXPECT_TRUE(PumpUntil([&] { return clipboard.TransfersUnderWay() == 0; }));
}

TEST_F(X11Test, CursorsFromShapesAndPictures) {
  Window& window = MakeWindow({100, 100, 200, 200});
  // Every stock shape exists: from the cursor theme or else the cursor font.
  for (StockCursor shape : {StockCursor::kArrow, StockCursor::kIBeam, StockCursor::kWait, StockCursor::kColResize,
                            StockCursor::kRowResize, StockCursor::kGrab, StockCursor::kGrabbing, StockCursor::kHidden}) {
    auto cursor = display->CreateCursor(shape);
    ASSERT_NE(cursor, nullptr);
    window.SetCursor(cursor.get());
  }
  CursorImage image;
  image.frames.push_back(CursorFrame{2, 2, 1, 1, {0xFF0000FF, 0, 0, 0xFFFFFFFF}});
  auto cursor = display->CreateCursor(image);
  ASSERT_NE(cursor, nullptr);
  window.SetCursor(cursor.get());
  cursor.reset();  // the window keeps showing it
  window.SetCursor(nullptr);
  XSync(tester, False);
}

// Another program drags two files onto a child window that accepts drops;
// the tester plays the dragging program's side of the XDND protocol.
TEST_F(X11Test, FilesDroppedByAnotherProgramArrive) {
  Window& top = MakeWindow({100, 100, 300, 300});
  WindowParams params;
  params.kind = WindowKind::kChild;
  params.parent = &top;
  params.rect = {50, 50, 150, 150};
  auto child = display->CreateWindow(params);
  child->SetHandler([this](const Event& e) { events.push_back(e); });
  child->Show(false);
  child->AcceptDrops(true);
  ASSERT_TRUE(PumpUntil([&] { return Seen(EventKind::kPaint); }));

  const ::Window target = top.NativeHandles().window;
  const ::Window source = XCreateSimpleWindow(tester, DefaultRootWindow(tester), 0, 0, 1, 1, 0, 0, 0);
  auto atom = [this](const char* name) { return XInternAtom(tester, name, False); };
  XSetSelectionOwner(tester, atom("XdndSelection"), source, CurrentTime);
  const IPoint origin = child->ScreenOrigin();
  testing_support::SendXdndDrop(tester, source, target, origin.x + 7, origin.y + 9);

  // The dragging program answers the request for the file list.
  std::atomic<bool> accepted = false, finished = false;
  std::thread dragger([&] {
    const std::string uris = "file:///tmp/one.png\r\n# a comment\r\nfile://localhost/tmp/two%20words.jpg\r\n";
    const uint32_t start = TickMs();
    while (!finished && int32_t(TickMs() - start) < 10000) {
      if (XPending(tester) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      XEvent e;
      XNextEvent(tester, &e);
      if (e.type == SelectionRequest) {
        testing_support::AnswerUriRequest(tester, e.xselectionrequest, uris);
      } else if (e.type == ClientMessage && e.xclient.message_type == atom("XdndStatus")) {
        accepted = accepted || (e.xclient.data.l[1] & 1);
      } else if (e.type == ClientMessage && e.xclient.message_type == atom("XdndFinished")) {
        finished = (e.xclient.data.l[1] & 1) != 0;
      }
    }
  });
  const bool dropped = PumpUntil([&] { return Seen(EventKind::kDropFiles); });
  dragger.join();
  XDestroyWindow(tester, source);
  ASSERT_TRUE(dropped);
  EXPECT_TRUE(accepted);
  EXPECT_TRUE(finished);
  const Event* drop = Last(EventKind::kDropFiles);
  EXPECT_EQ(drop->window, child->Id());
  EXPECT_EQ(drop->position, (IPoint{7, 9}));
  EXPECT_EQ(drop->files, (std::vector<std::string>{"/tmp/one.png", "/tmp/two words.jpg"}));
}

}  // namespace
}  // namespace os
