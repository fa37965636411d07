// The main loop driving a recording and its playback on the X server of
// DISPLAY: real clicks (XTest) are recorded into a file by the script,
// and the loop's timers replay them from that file (skipped without a
// display). GoogleTest and the engine headers come before Xlib, whose None,
// Bool and Complex macros they cannot bear.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/core/core_context.h"
#include "engine/os/display.h"
#include "engine/os/tick.h"
#include "engine/os/window.h"
#include "engine/platform/user_actions.h"
#include "engine/platform/win_os_object.h"
#include "engine/script/types/value.h"
#include "tests/app/app_fixture.h"
#include "tests/os/x11_test_lock.h"

// clang-format off
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// clang-format on

namespace {

using namespace testing_support;

// A window of 200 x 150 pixels covered by a button that counts its presses;
// the application starts recording and playing on the test's call.
constexpr const char* kClicker =
    "object App : AnyObject {"
    "  win_width = 200p; win_height = 150p;"
    "  object button : Sizable {"
    "    x = 0; y = 0; width = 200p; height = 150p;"
    "    presses : Int = 0;"
    "    func OnLButtonPress(pos: XY): Int { presses = presses + 1; return 1; }"
    "  };"
    "  func Record(): Int { StartRecord(\"clicks.rec\"); return 1; }"
    "  func Replay(): Int { StartPlayRecord(\"clicks.rec\"); return 1; }"
    "};";

class AppModelLoopX11Test : public AppTest {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    lock.emplace();
    AppTest::SetUp();
    unsetenv("WYM_HEADLESS");
    tester = XOpenDisplay(nullptr);
    ASSERT_NE(tester, nullptr);
  }
  void TearDown() override {
    if (tester) XCloseDisplay(tester);
    AppTest::TearDown();
  }

  // One pass of the loop at a time until the predicate holds or ten
  // seconds pass (a loaded machine may be slow; the wait ends as soon as it
  // holds).
  bool PumpUntil(const std::function<bool()>& done) {
    os::EventLoop& loop = context.display->Loop();
    std::optional<os::Event> held;
    GlobalLock global;
    const uint32_t start = os::TickMs();
    while (!done()) {
      if (int32_t(os::TickMs() - start) > 10000) return false;
      app->HandleEmergency();
      os::Event message;
      if (held) {
        message = std::move(*held);
        held.reset();
      } else {
        // The main loop lets the lock go while it waits, as workers take it.
        GlobalUnlock unlock;
        if (!loop.Next(message, 20)) continue;
      }
      app->HandleMessage(message, held);
    }
    return true;
  }
  bool CallScript(const char* function) {
    TaggedValue result;
    const bool ran = app->CallScriptHandler(function, nullptr, result);
    result.Clearance();
    return ran;
  }
  int Presses() {
    auto* button = dynamic_cast<NamedObject*>(app->MyChild("button"));
    TaggedValue presses;
    if (!button || !button->GetAttributeValue("presses", presses)) return -1;
    return int(presses.value.i);
  }
  void Click(os::IPoint at) {
    XTestFakeMotionEvent(tester, -1, at.x, at.y, CurrentTime);
    XTestFakeButtonEvent(tester, 1, True, CurrentTime);
    XTestFakeButtonEvent(tester, 1, False, CurrentTime);
    XFlush(tester);
  }
  void PressKey(KeySym key) {
    const KeyCode code = XKeysymToKeycode(tester, key);
    XTestFakeKeyEvent(tester, code, True, CurrentTime);
    XTestFakeKeyEvent(tester, code, False, CurrentTime);
    XFlush(tester);
  }

  std::optional<os::X11TestLock> lock;
  ::Display* tester = nullptr;
};

TEST_F(AppModelLoopX11Test, TwoRecordedClicksReplayFromTheirFileAndTheHandlerRunsTwiceAsOften) {
  ASSERT_TRUE(Load(kClicker));
  ASSERT_TRUE(app->Window() && app->Window()->WindowID());
  os::Window* window = app->Window()->WindowID();
  window->Focus();
  ASSERT_TRUE(PumpUntil([&] { return window->HasFocus(); }));
  const os::IPoint origin = window->ScreenOrigin();
  const os::IPoint inside{origin.x + 100, origin.y + 75};

  ASSERT_TRUE(CallScript("Record"));
  EXPECT_TRUE(app->status & kCompositeRecording);
  for (int expected : {1, 2}) {
    Click(inside);
    ASSERT_TRUE(PumpUntil([&] { return Presses() == expected; })) << "click " << expected;
  }
  PressKey(XK_F4);
  ASSERT_TRUE(PumpUntil([&] { return !(app->status & kCompositeRecording); })) << "F4 ends the recording";
  ASSERT_TRUE(std::filesystem::exists(folder / "clicks.rec"));

  ASSERT_TRUE(CallScript("Replay"));
  EXPECT_TRUE(app->status & kCompositeReplaying);
  ASSERT_TRUE(PumpUntil([&] { return !(app->status & kCompositeReplaying); })) << "the playback ends";
  EXPECT_EQ(Presses(), 4) << "each recorded click runs the handler once more";
  UserActions* replayed = WindowRecorder(app);
  ASSERT_NE(replayed, nullptr) << "the played recording stays with the window";
  EXPECT_FALSE(replayed->Playing());
}

}  // namespace
