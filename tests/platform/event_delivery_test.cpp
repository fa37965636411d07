// Input of the Linux layer reaching a window object's owner: headless, and
// under X11 with XTest (skipped without a display). GoogleTest and the
// engine headers come before Xlib, whose None, Bool and Complex macros they
// cannot bear.
#include "engine/platform/event_delivery.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/os/display.h"
#include "engine/os/headless_display.h"
#include "engine/os/tick.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/types/key_code.h"
#include "tests/os/x11_test_lock.h"
#include "tests/platform/drawable_fixture.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using namespace testing_support;

// One recorded call. The character is 0 when no event came with the code, and the turn stays 0 for
// anything but a wheel.
struct Delivered {
  int code;
  unsigned character;
  std::string text;
  bool sideways = false;
  float turn = 0;
};

// An owner that records the codes and characters it receives.
class CodeRecorder : public NamedDrawingObject {
 public:
  using NamedDrawingObject::NamedDrawingObject;
  int WhenEvent(WinObject*, int code, WinEventStruct* event) override {
    // Room for one character and its terminator. Zeroed, so it reads as an empty string if nothing
    // is written to it.
    char text[2] = {};
    const unsigned character = event ? event->Character(text, sizeof text, 0) : 0;
    delivered.push_back(Delivered{code, character, text, event && event->IsHorizontalWheel(),
                                  event && code == kEventWheel ? event->MotionDelta().x : 0.0f});
    return 0;
  }
  // A character of 0 matches any, so Saw(code) asks for the code alone.
  bool Saw(int code, unsigned character = 0) const {
    for (const Delivered& d : delivered)
      if (d.code == code && (!character || d.character == character)) return true;
    return false;
  }
  std::vector<Delivered> delivered;
};

class EventDeliveryTest : public DrawableTest {
 protected:
  void TearDown() override {
    // The window's handler captures this fixture and passes on the window object, so it has to go
    // before the tree that object hangs in.
    osWindow.reset();
    TreeNode::Free(root);
  }
  void Open(std::unique_ptr<os::Display> opened) {
    display = std::move(opened);
    os::WindowParams params;
    params.rect = os::IRect{40, 40, 240, 160};
    params.title = "wym drawable test";
    osWindow = display->CreateWindow(params);
    ASSERT_NE(osWindow, nullptr);
    // From here on, whatever the loop dispatches to the OS window goes through DeliverOsEvent to
    // the recorder.
    osWindow->SetHandler([this](const os::Event& e) { DeliverOsEvent(window, osWindow.get(), e); });
    osWindow->Show(true);
  }
  // Dispatches until the predicate holds or ten seconds pass (a loaded
  // machine may be slow; the wait ends as soon as it holds).
  bool PumpUntil(const std::function<bool()>& done) {
    const uint32_t start = os::TickMs();
    // The predicate is tested before the first dispatch, so events delivered earlier count too.
    while (!done()) {
      // The signed difference stays right when the tick counter wraps: a start of 0xFFFFFFF0 and a
      // current tick of 0x10 give 32.
      if (int32_t(os::TickMs() - start) > 10000) return false;
      os::Event e;
      if (display->Loop().Next(e, 20)) display->Loop().Dispatch(e);
    }
    return true;
  }
  // The first key event after the Ctrl key-down must be the character "a".
  void ExpectCtrlAAsCharacter() {
    // Releasing Ctrl is the last input both callers send, so once it is seen the earlier key
    // events have been recorded.
    ASSERT_TRUE(PumpUntil([&] { return recorder->Saw(kEventKeyUp, kKeyCtrl); }));
    size_t i = 0;
    while (i < recorder->delivered.size() && recorder->delivered[i].code != kEventFunctionKey) ++i;
    // Guards both reads below, at i and at i + 1; it also fails if no key-down was found.
    ASSERT_LT(i + 1, recorder->delivered.size()) << "Ctrl went down";
    EXPECT_EQ(recorder->delivered[i].character, unsigned(kKeyCtrl));
    EXPECT_EQ(recorder->delivered[i + 1].code, kEventCharacter);
    // 97 is a plain ASCII "a", not the control code 1 that Ctrl+A traditionally yields.
    EXPECT_EQ(recorder->delivered[i + 1].character, 97u);
    EXPECT_EQ(recorder->delivered[i + 1].text, "a");
  }

  // Initializers run in declaration order: the recorder needs the root as its parent, and the
  // window needs both.
  RecordingDrawable* root = MakeComposite("root", nullptr);
  CodeRecorder* recorder = new CodeRecorder(drawableClass->ClassID(), "recorder", root);
  WinObject* window = [this] {
    auto* w = new WinObject("window", root);
    w->SetOwner(recorder);
    return w;
  }();
  std::unique_ptr<os::Display> display;
  std::unique_ptr<os::Window> osWindow;
};

TEST_F(EventDeliveryTest, HeadlessPressRecordsThePressPositionAndCtrlAIsACharacter) {
  auto headless = std::make_unique<os::HeadlessDisplay>();
  os::HeadlessDisplay& input = *headless;
  Open(std::move(headless));
  // Injected positions are screen positions. The window's corner is at 40, 40, so this press is
  // 96, 48 inside it, which at 96 pixels per logical unit gives the 1.0 and 0.5 expected below.
  input.InjectButton(os::IPoint{40 + 96, 40 + 48}, os::kButtonLeft, true);
  ASSERT_TRUE(PumpUntil([&] { return recorder->Saw(kEventButtonPress); }));
  EXPECT_FLOAT_EQ(context.lastPressPosition.x, 1.0f);
  EXPECT_FLOAT_EQ(context.lastPressPosition.y, 0.5f);
  input.InjectButton(os::IPoint{40 + 96, 40 + 48}, os::kButtonLeft, false);

  input.InjectKey(XK_Control_L, true);
  input.InjectKey(XK_a, true);
  input.InjectKey(XK_a, false);
  input.InjectKey(XK_Control_L, false);
  ExpectCtrlAAsCharacter();
  // The Ctrl release must clear what its press set, or later input would still count as modified.
  EXPECT_EQ(context.modifierState, 0u);
}

TEST_F(EventDeliveryTest, TheHorizontalWheelIsAWheelTurnThatSaysItIsSideways) {
  auto headless = std::make_unique<os::HeadlessDisplay>();
  os::HeadlessDisplay& input = *headless;
  Open(std::move(headless));
  // The two turns have opposite signs, so a mix-up of the axes or of the direction shows in the
  // checks.
  input.InjectWheel(os::IPoint{40 + 96, 40 + 48}, -1);
  input.InjectWheel(os::IPoint{40 + 96, 40 + 48}, 1, true);
  ASSERT_TRUE(PumpUntil([&] {
    int wheels = 0;
    for (const Delivered& d : recorder->delivered) wheels += d.code == kEventWheel;
    // Demands exactly two, so one turn delivered twice also makes the wait fail.
    return wheels == 2;
  }));
  std::vector<Delivered> wheels;
  for (const Delivered& d : recorder->delivered)
    if (d.code == kEventWheel) wheels.push_back(d);
  EXPECT_FALSE(wheels[0].sideways);
  EXPECT_LT(wheels[0].turn, 0.0f);
  EXPECT_TRUE(wheels[1].sideways);
  EXPECT_GT(wheels[1].turn, 0.0f);
  // One step has the same size on both axes; just the sign and the sideways flag differ.
  EXPECT_FLOAT_EQ(wheels[1].turn, -wheels[0].turn);
}

TEST_F(EventDeliveryTest, CursorEnterCountsOnlyForTheWindowThePointerEntered) {
  os::Event enter;
  enter.kind = os::EventKind::kEnter;
  Open(os::Display::OpenHeadless());
  enter.window = osWindow->Id();
  DeliverOsEvent(window, osWindow.get(), enter);
  // An id that differs from the window's own stands for a neighbouring window. The event still
  // goes through the same window object, which must drop it.
  enter.window = osWindow->Id() + 1;
  DeliverOsEvent(window, osWindow.get(), enter);
  // Nothing pumps the loop in this test, so the count covers the two direct calls.
  ASSERT_EQ(recorder->delivered.size(), 1u);
  EXPECT_EQ(recorder->delivered[0].code, kEventCursorEnter);
}

TEST_F(EventDeliveryTest, XTestCtrlAReachesTheDrawableAsACharacter) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  // Held to the end of the test, since keyboard and focus are shared by all clients of an X
  // display.
  os::X11TestLock lock;
  std::unique_ptr<os::Display> x11 = os::Display::OpenX11(nullptr);
  ASSERT_NE(x11, nullptr);
  ::Display* tester = XOpenDisplay(nullptr);
  ASSERT_NE(tester, nullptr);
  Open(std::move(x11));
  osWindow->Focus();
  // X grants focus asynchronously and sends keys to whichever window has it, so keys faked before
  // this point could go elsewhere.
  ASSERT_TRUE(PumpUntil([&] { return osWindow->HasFocus(); }));
  // XTest takes keycodes, which depend on the server's keyboard mapping, so they are looked up
  // from the keysyms.
  const KeyCode ctrl = XKeysymToKeycode(tester, XK_Control_L);
  const KeyCode a = XKeysymToKeycode(tester, XK_a);
  XTestFakeKeyEvent(tester, ctrl, True, CurrentTime);
  XTestFakeKeyEvent(tester, a, True, CurrentTime);
  XTestFakeKeyEvent(tester, a, False, CurrentTime);
  // Without this release Ctrl would stay down on the server, for other clients as well.
  XTestFakeKeyEvent(tester, ctrl, False, CurrentTime);
  // Xlib buffers requests, and this connection never waits for a reply afterwards, so without the
  // flush the keys might not be sent while the test is waiting for them.
  XFlush(tester);
  ExpectCtrlAAsCharacter();
  XCloseDisplay(tester);
}

}  // namespace
