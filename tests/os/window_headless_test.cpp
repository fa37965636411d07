// Windows, input and the event loop of the headless display.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/os/headless_display.h"
#include "engine/os/key_codes.h"
#include "engine/os/tick.h"

namespace os {
namespace {

// Fixture with one display and one list of events. Injected input and posted messages wait in the
// display's loop until Drain dispatches them to the window handlers, which append to the list; Of
// then picks out one kind. Windows are locals of the test bodies, so they are gone before the
// display and the list their handlers write to.
class HeadlessTest : public ::testing::Test {
 protected:
  // The handler is set before the window is shown, so the events of showing are recorded too.
  // Tests that count all events call Drain and clear the list first.
  std::unique_ptr<Window> MakeWindow(const IRect& rect, bool show = true) {
    WindowParams params;
    params.rect = rect;
    auto window = display.CreateWindow(params);
    Record(*window);
    if (show) window->Show(true);
    return window;
  }
  // All recorded windows share one list, which keeps the order of events between windows; the
  // window id in each event tells them apart.
  void Record(Window& window) {
    window.SetHandler([this](const Event& e) { events.push_back(e); });
  }
  // Dispatches everything that waits, paints included.
  void Drain() {
    // Peek takes the event out of the queue unless told otherwise, so the loop ends once nothing
    // waits, including whatever the handlers posted meanwhile.
    Event e;
    while (display.Loop().Peek(e)) display.Loop().Dispatch(e);
  }
  // Returns copies in order of arrival, so a result stays valid after the list is cleared.
  std::vector<Event> Of(EventKind kind) const {
    std::vector<Event> out;
    for (const Event& e : events) {
      if (e.kind == kind) out.push_back(e);
    }
    return out;
  }

  HeadlessDisplay display;
  std::vector<Event> events;
};

// The 96 dpi hold only while WYM_DPI is not set in the environment of the test run.
TEST_F(HeadlessTest, ScreenFacts) {
  EXPECT_EQ(display.ScreenWidth(), 1024);
  EXPECT_EQ(display.ScreenHeight(), 768);
  EXPECT_EQ(display.Dpi(), 96);
  EXPECT_EQ(display.WorkArea(), (IRect{0, 0, 1024, 768}));
  EXPECT_EQ(display.DoubleClickTime(), 500u);
}

// A size in the wrong unit (480 inches) gets a window of the largest size,
// not a buffer of gigabytes.
TEST_F(HeadlessTest, WindowSidesAreCapped) {
  // 480 inches at 96 dpi are 46080 pixels. Each side is cut to 8192 on its own and the origin
  // stays: the right edge becomes 10 + 8192.
  auto window = MakeWindow(IRect{10, 20, 10 + 46080, 20 + 30720});
  EXPECT_EQ(window->Geometry(), (IRect{10, 20, 10 + 8192, 20 + 8192}));
  window->SetGeometry(IRect{0, 0, 100000, 50});
  EXPECT_EQ(window->Geometry(), (IRect{0, 0, 8192, 50}));
  // The cap is an upper limit only; an empty rectangle stays empty at its origin.
  window->SetGeometry(IRect{5, 5, 0, 0});
  EXPECT_EQ(window->Geometry(), (IRect{5, 5, 5, 5}));
}

TEST_F(HeadlessTest, InjectedPressReachesHandlerWithPosition) {
  auto window = MakeWindow({100, 50, 300, 250});
  Drain();
  events.clear();
  display.InjectButton({130, 90}, kButtonLeft, true);
  Drain();
  const std::vector<Event> presses = Of(EventKind::kButtonPress);
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].window, window->Id());
  // The position is relative to the window: 130 - 100 = 30 and 90 - 50 = 40. The screen point is
  // kept beside it.
  EXPECT_EQ(presses[0].position, (IPoint{30, 40}));
  EXPECT_EQ(presses[0].screen, (IPoint{130, 90}));
  EXPECT_EQ(presses[0].button, kButtonLeft);
  // The flags of a press already include the button that went down.
  EXPECT_TRUE(presses[0].flags & kHeldLeft);
}

TEST_F(HeadlessTest, PostFromAnotherThreadWakesWaitingLoop) {
  EventLoop& loop = display.Loop();
  // The pause gives the main thread time to block in Next, so that the post has to wake it.
  std::thread worker([&loop] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Event e;
    e.kind = EventKind::kUser;
    e.message = 1115;
    e.wparam = 3;
    loop.Post(e);
  });
  const uint32_t start = TickMs();
  Event e;
  const bool got = loop.Next(e, 10000);
  // Join before any ASSERT: a failed one returns from the test, and destroying a thread that is
  // still joinable ends the process.
  worker.join();
  ASSERT_TRUE(got);
  // Well under the ten seconds of the wait, so the post ended it and not the timeout. The signed
  // difference stays right when the tick counter wraps.
  EXPECT_LT(int32_t(TickMs() - start), 5000);
  EXPECT_EQ(e.kind, EventKind::kUser);
  EXPECT_EQ(e.message, 1115u);
  EXPECT_EQ(e.wparam, 3u);
}

TEST_F(HeadlessTest, WaitTimesOutWithoutEvents) {
  Event e;
  EXPECT_FALSE(display.Loop().Next(e, 20));
}

// Three events reach the loop handler in the order they were posted: the message without a window,
// the one for the unknown id 9999, and the quit with its exit code.
TEST_F(HeadlessTest, PostQuitAndWindowlessMessagesReachTheLoopHandler) {
  std::vector<Event> loop_events;
  display.Loop().SetLoopHandler([&](const Event& e) { loop_events.push_back(e); });
  Event message;
  message.kind = EventKind::kUser;
  message.message = 1135;
  display.Loop().Post(message);
  // A message for a window that is gone goes there too.
  message.window = 9999;
  display.Loop().Post(message);
  display.Loop().PostQuit(7);
  Drain();
  ASSERT_EQ(loop_events.size(), 3u);
  EXPECT_EQ(loop_events[2].kind, EventKind::kQuit);
  EXPECT_EQ(loop_events[2].exit_code, 7);
}

TEST_F(HeadlessTest, DoubleClicksNeedSameButtonSoonAndNear) {
  auto window = MakeWindow({0, 0, 200, 200});
  // The first press is at (10, 10). A second at (14, 13), four and three pixels off, still makes a
  // double click; five pixels off, or the other button on the same spot, does not.
  struct Case {
    IPoint second;
    int second_button;
    EventKind expected;
  } cases[] = {
      {{14, 13}, kButtonLeft, EventKind::kDoubleClick},
      {{15, 10}, kButtonLeft, EventKind::kButtonPress},  // five pixels away
      {{10, 10}, kButtonRight, EventKind::kButtonPress},
  };
  for (const Case& c : cases) {
    events.clear();
    display.InjectButton({10, 10}, kButtonLeft, true);
    display.InjectButton({10, 10}, kButtonLeft, false);
    // The second click follows at once, so only distance and button decide the outcome. Its
    // release leaves no button held for the next case.
    display.InjectButton(c.second, c.second_button, true);
    display.InjectButton(c.second, c.second_button, false);
    Drain();
    std::vector<EventKind> kinds;
    for (const Event& e : events) {
      if (e.kind == EventKind::kButtonPress || e.kind == EventKind::kDoubleClick) kinds.push_back(e.kind);
    }
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[0], EventKind::kButtonPress);
    EXPECT_EQ(kinds[1], c.expected) << c.second.x << "," << c.second.y;
    // Pairs of cases must not join: wait out the double-click time.
    std::this_thread::sleep_for(std::chrono::milliseconds(520));
  }
}

// A double click uses up both of its presses. Of three quick ones the second is the double click,
// and the third starts afresh instead of pairing with the second.
TEST_F(HeadlessTest, ThirdPressAfterDoubleClickIsPlainPress) {
  auto window = MakeWindow({0, 0, 200, 200});
  for (int i = 0; i < 3; ++i) {
    display.InjectButton({20, 20}, kButtonLeft, true);
    display.InjectButton({20, 20}, kButtonLeft, false);
  }
  Drain();
  EXPECT_EQ(Of(EventKind::kDoubleClick).size(), 1u);
  EXPECT_EQ(Of(EventKind::kButtonPress).size(), 2u);
}

TEST_F(HeadlessTest, WheelNotchesAre120) {
  auto window = MakeWindow({0, 0, 100, 100});
  display.InjectWheel({5, 5}, 1);
  // Two notches in one call arrive as one event of -2 * 120 = -240, not as two events.
  display.InjectWheel({5, 5}, -2);
  Drain();
  const auto wheels = Of(EventKind::kWheel);
  ASSERT_EQ(wheels.size(), 2u);
  EXPECT_EQ(wheels[0].wheel_delta, 120);
  EXPECT_EQ(wheels[1].wheel_delta, -240);
}

TEST_F(HeadlessTest, LeaveComesOnlyWhenTrackedAndOnce) {
  auto window = MakeWindow({0, 0, 100, 100});
  display.InjectMotion({10, 10});
  display.InjectMotion({200, 200});  // untracked: no leave
  display.InjectMotion({10, 10});
  Drain();
  EXPECT_EQ(Of(EventKind::kLeave).size(), 0u);
  // Entering is reported without being asked for: once for the first motion and once for the
  // return from (200, 200).
  EXPECT_EQ(Of(EventKind::kEnter).size(), 2u);
  // One request buys one leave. The first exit below uses it up, so the second exit gives nothing.
  window->TrackLeave();
  display.InjectMotion({200, 200});
  display.InjectMotion({10, 10});
  display.InjectMotion({200, 200});  // not asked again: no second leave
  Drain();
  EXPECT_EQ(Of(EventKind::kLeave).size(), 1u);
  // Asked while the pointer is outside: at once.
  window->TrackLeave();
  Drain();
  EXPECT_EQ(Of(EventKind::kLeave).size(), 2u);
}

TEST_F(HeadlessTest, MotionCarriesHeldButtonsAndModifiers) {
  auto window = MakeWindow({0, 0, 100, 100});
  display.InjectKey(XK_Shift_L, true);
  display.InjectButton({10, 10}, kButtonRight, true);
  display.InjectMotion({20, 25});
  Drain();
  const auto motions = Of(EventKind::kMotion);
  ASSERT_FALSE(motions.empty());
  EXPECT_EQ(motions.back().position, (IPoint{20, 25}));
  // Exact equality: the motion carries the held right button and Shift and nothing else.
  // Modifiers() below gives the keyboard part alone.
  EXPECT_EQ(motions.back().flags, uint32_t(kHeldRight | kModShift));
  EXPECT_EQ(display.Modifiers(), uint32_t(kModShift));
}

TEST_F(HeadlessTest, KeysGiveVirtualKeysAndCodePageCharacters) {
  auto window = MakeWindow({0, 0, 100, 100});
  // The keysym is given as the keyboard would deliver it, already shifted where Shift is held. The
  // virtual key is the same for a and A; the character differs, and Control turns a into 1.
  // Keysyms without a virtual key here have key 0 but may still give a character.
  struct Case {
    std::vector<uint32_t> held;
    uint32_t keysym;
    int key;
    int character;  // -1: none
  } cases[] = {
      {{}, XK_a, kVkA, 'a'},           {{XK_Shift_L}, XK_A, kVkA, 'A'},
      {{XK_Control_L}, XK_a, kVkA, 1}, {{}, XK_Return, kVkReturn, '\r'},
      {{}, XK_F1, kVkF1, -1},          {{}, XK_Left, kVkLeft, -1},
      {{}, XK_eacute, 0, 0xE9},        {{}, XK_EuroSign, 0, 0x80},  // Windows-1252 has the euro at 0x80
      {{}, 0x1000416, 0, -1},                                       // a Cyrillic letter has no Windows-1252 byte
  };
  for (const Case& c : cases) {
    events.clear();
    for (uint32_t k : c.held) display.InjectKey(k, true);
    display.InjectKey(c.keysym, true);
    display.InjectKey(c.keysym, false);
    // The display remembers held keys between calls, so a modifier left down would change the
    // cases that follow.
    for (uint32_t k : c.held) display.InjectKey(k, false);
    Drain();
    const auto downs = Of(EventKind::kKeyDown);
    ASSERT_FALSE(downs.empty());
    // Held modifiers give key-down events of their own before the tested key. With Shift held that
    // key is at index 1, with none at index 0.
    EXPECT_EQ(downs[c.held.size()].key, c.key) << std::hex << c.keysym;
    const auto chars = Of(EventKind::kChar);
    if (c.character < 0) {
      EXPECT_TRUE(chars.empty()) << std::hex << c.keysym;
    } else {
      ASSERT_EQ(chars.size(), 1u) << std::hex << c.keysym;
      EXPECT_EQ(chars[0].character, c.character) << std::hex << c.keysym;
    }
  }
}

// A second press without a release between them counts as a repeat. The single release then gives
// one key-up, however many presses came before.
TEST_F(HeadlessTest, HeldKeyRepeatsAreMarked) {
  auto window = MakeWindow({0, 0, 100, 100});
  display.InjectKey(XK_b, true);
  display.InjectKey(XK_b, true);
  display.InjectKey(XK_b, false);
  Drain();
  const auto downs = Of(EventKind::kKeyDown);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_FALSE(downs[0].repeat);
  EXPECT_TRUE(downs[1].repeat);
  EXPECT_EQ(Of(EventKind::kKeyUp).size(), 1u);
}

TEST_F(HeadlessTest, ClickFocusesAndRaisesTopLevel) {
  auto back = MakeWindow({0, 0, 100, 100});
  // The windows overlap from 50 to 100 on both axes, so the pixel at (60, 60) shows which one is
  // on top. Front is shown last and starts there with the focus.
  auto front = MakeWindow({50, 50, 150, 150});
  auto red = Surface::Create(100, 100);
  auto blue = Surface::Create(100, 100);
  red->Fill(Color32::FromRGB(255, 0, 0));
  blue->Fill(Color32::FromRGB(0, 0, 255));
  back->Present(*red, nullptr);
  front->Present(*blue, nullptr);
  EXPECT_TRUE(front->HasFocus());
  EXPECT_EQ(display.CaptureScreen({60, 60, 61, 61})->GetPixel(0, 0), Color32::FromRGB(0, 0, 255));
  // (10, 10) lies in the back window only. The press alone gives it the focus and raises it, which
  // turns the shared pixel from blue to red.
  display.InjectButton({10, 10}, kButtonLeft, true);
  display.InjectButton({10, 10}, kButtonLeft, false);
  Drain();
  EXPECT_TRUE(back->HasFocus());
  EXPECT_FALSE(front->HasFocus());
  EXPECT_EQ(display.CaptureScreen({60, 60, 61, 61})->GetPixel(0, 0), Color32::FromRGB(255, 0, 0));
  EXPECT_EQ(Of(EventKind::kFocusOut).back().window, front->Id());
  EXPECT_EQ(Of(EventKind::kFocusIn).back().window, back->Id());
  EXPECT_EQ(Of(EventKind::kDeactivate).back().window, front->Id());
  EXPECT_EQ(Of(EventKind::kActivate).back().window, back->Id());
}

// Focus and activation are reported apart. The focus leaves the top-level window and enters its
// child, but the active top-level window is still the same, so neither activation event is sent.
TEST_F(HeadlessTest, FocusMovingToAChildKeepsTheTopLevelActive) {
  auto top = MakeWindow({0, 0, 100, 100});
  WindowParams params;
  params.kind = WindowKind::kChild;
  params.parent = top.get();
  params.rect = {0, 0, 50, 50};
  auto child = display.CreateWindow(params);
  Record(*child);
  child->Show(false);
  Drain();
  // Showing the windows produced focus and activation events of its own; they must not count
  // below.
  events.clear();
  child->Focus();
  Drain();
  EXPECT_TRUE(child->HasFocus());
  EXPECT_TRUE(Of(EventKind::kActivate).empty());
  EXPECT_TRUE(Of(EventKind::kDeactivate).empty());
  EXPECT_EQ(Of(EventKind::kFocusOut).size(), 1u);
  EXPECT_EQ(Of(EventKind::kFocusIn).back().window, child->Id());
}

TEST_F(HeadlessTest, NoActivateWindowTakesNoFocus) {
  auto main = MakeWindow({0, 0, 100, 100});
  WindowParams params;
  params.rect = {200, 200, 300, 300};
  // This has to withstand both ways to the focus: being shown with true and being clicked, as
  // (210, 210) is inside the menu.
  params.no_activate = true;
  auto menu = display.CreateWindow(params);
  menu->Show(true);
  display.InjectButton({210, 210}, kButtonLeft, true);
  Drain();
  EXPECT_TRUE(main->HasFocus());
  EXPECT_FALSE(menu->HasFocus());
}

TEST_F(HeadlessTest, DamageIsPaintedOnceWhenNothingElseWaits) {
  auto window = MakeWindow({0, 0, 100, 100});
  Drain();
  events.clear();
  const IRect a{0, 0, 10, 10}, b{50, 50, 60, 70};
  // Three calls make one paint event with two rectangles, as the repeated one adds nothing. The
  // user message is posted after the damage and yet delivered first: a paint waits until the queue
  // is otherwise empty.
  window->Invalidate(&a);
  window->Invalidate(&b);
  window->Invalidate(&a);
  Event user;
  user.kind = EventKind::kUser;
  user.window = window->Id();
  display.Loop().Post(user);
  Drain();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, EventKind::kUser);
  EXPECT_EQ(events[1].kind, EventKind::kPaint);
  EXPECT_EQ(events[1].damage.Rects(), (std::vector<IRect>{a, b}));
}

TEST_F(HeadlessTest, UpdatePaintsAtOnceAndClipsDamage) {
  auto window = MakeWindow({0, 0, 100, 100});
  Drain();
  events.clear();
  const IRect outside{90, 90, 200, 200};
  window->Invalidate(&outside);
  // Update calls the handler directly, without the loop, so the event is there with no Drain. The
  // part beyond the window's 100 pixels has been cut off.
  window->Update();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].damage.Rects(), (std::vector<IRect>{{90, 90, 100, 100}}));
  window->Update();  // nothing left to paint
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(HeadlessTest, DamageJoinsIntoOneRegionAndManyPiecesIntoTheirBox) {
  auto window = MakeWindow({0, 0, 200, 200});
  Drain();
  events.clear();
  // The squares overlap, and damage is their exact union. (12, 2) is within the common box, which
  // reaches to 15, but in neither square, so it must not be painted.
  const IRect a{0, 0, 10, 10}, b{5, 5, 15, 15};
  window->Invalidate(&a);
  window->Invalidate(&b);
  window->Update();
  ASSERT_EQ(events.size(), 1u);
  Region both;
  both.Combine(Region(a), Region(b), RegionOp::Or);
  EXPECT_EQ(events[0].damage, both);
  EXPECT_FALSE(events[0].damage.Contains(12, 2));
  // Forty separate squares on a diagonal: past 32 pieces their box stands
  // for those so far.
  events.clear();
  for (int i = 0; i < 40; ++i) {
    const IRect square{i * 4, i * 4, i * 4 + 2, i * 4 + 2};
    window->Invalidate(&square);
  }
  window->Update();
  ASSERT_EQ(events.size(), 1u);
  const Region& damage = events[0].damage;
  // Square i spans 4i to 4i + 2. The 33rd, i = 32, goes past the limit, so the first 33 become one
  // box ending at 4 * 32 + 2 = 130. The seven after it stay separate, which makes eight
  // rectangles.
  EXPECT_EQ(damage.Rects().front(), (IRect{0, 0, 130, 130}));
  EXPECT_EQ(damage.Rects().size(), 8u);
  // The last square, i = 39, spans 156 to 158, while 155 falls into the gap after the one before,
  // which ends at 154.
  EXPECT_TRUE(damage.Contains(157, 157));
  EXPECT_FALSE(damage.Contains(155, 155));
}

TEST_F(HeadlessTest, PeekHonoursFilters) {
  auto a = MakeWindow({0, 0, 100, 100});
  auto b = MakeWindow({200, 0, 300, 100});
  Drain();
  display.InjectButton({210, 10}, kButtonLeft, true);
  display.InjectButton({210, 10}, kButtonLeft, false);
  display.InjectButton({10, 10}, kButtonLeft, true);
  Event e;
  // The two events of the other window are ahead in the queue, and the filter passes over them.
  // The final false leaves the found event in the queue.
  ASSERT_TRUE(display.Loop().Peek(e, EventFilter{a->Id(), KindBit(EventKind::kButtonPress)}, false));
  EXPECT_EQ(e.window, a->Id());
  // Window 0 sets no limit on the window; the two numbers bound the message. 1300 is outside and
  // refused, and 1115 is then found although 1300 was posted before it.
  EventFilter user_range{0, KindBit(EventKind::kUser), 1000, 1200};
  Event message;
  message.kind = EventKind::kUser;
  message.message = 1300;
  display.Loop().Post(message);
  EXPECT_FALSE(display.Loop().Peek(e, user_range));
  message.message = 1115;
  display.Loop().Post(message);
  ASSERT_TRUE(display.Loop().Peek(e, user_range));
  EXPECT_EQ(e.message, 1115u);
}

TEST_F(HeadlessTest, ChildWindowsGetTheirEventsAndShowInCaptures) {
  auto parent = MakeWindow({100, 100, 300, 300});
  WindowParams params;
  params.kind = WindowKind::kChild;
  params.parent = parent.get();
  params.rect = {20, 30, 70, 80};
  auto child = display.CreateWindow(params);
  Record(*child);
  child->Show(false);
  // The child's rectangle is relative to its parent: 100 + 20 = 120 and 100 + 30 = 130.
  EXPECT_EQ(child->ScreenOrigin(), (IPoint{120, 130}));
  auto green = Surface::Create(50, 50);
  green->Fill(Color32::FromRGB(0, 255, 0));
  child->Present(*green, nullptr);
  auto shot = display.CaptureScreen({100, 100, 300, 300});
  // The capture starts at the parent's corner, so the child covers 20 to 70 across and 30 to 80
  // down. (15, 35) is left of it, where the parent has presented nothing and shows black.
  EXPECT_EQ(shot->GetPixel(25, 35), Color32::FromRGB(0, 255, 0));
  EXPECT_EQ(shot->GetPixel(15, 35), Color32::FromRGB(0, 0, 0));
  events.clear();
  display.InjectButton({125, 140}, kButtonLeft, true);
  Drain();
  const auto presses = Of(EventKind::kButtonPress);
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].window, child->Id());
  // Positions are relative to the child that was hit, not to its parent: 125 - 120 = 5 and 140 -
  // 130 = 10.
  EXPECT_EQ(presses[0].position, (IPoint{5, 10}));
}

// An application's windows close children first; the picture the test hook
// keeps of the top-level window still shows them, as the screen did.
TEST_F(HeadlessTest, AWindowsShotShowsTheChildWindowsThatClosedBeforeIt) {
  // A writable array and not a pointer to a literal, because mkdtemp replaces the X characters in
  // place.
  char folder[] = "/tmp/headless_shot_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  setenv("WYM_HEADLESS_SHOTS", folder, 1);
  WindowParams top;
  top.rect = {100, 100, 140, 130};
  // The title gives the picture its file name, board.ppm, which is read back below.
  top.title = "board";
  auto parent = display.CreateWindow(top);
  parent->Show(true);
  auto red = Surface::Create(40, 30);
  red->Fill(Color32::FromRGB(255, 0, 0));
  parent->Present(*red, nullptr);
  WindowParams params;
  params.kind = WindowKind::kChild;
  params.parent = parent.get();
  params.rect = {10, 5, 20, 15};
  auto child = display.CreateWindow(params);
  child->Show(false);
  auto green = Surface::Create(10, 10);
  green->Fill(Color32::FromRGB(0, 255, 0));
  child->Present(*green, nullptr);
  // This order is the case under test: by the time the parent is destroyed, its child is already
  // gone and only kept pixels can show it.
  child->Destroy();
  parent->Destroy();
  // Removed before the checks, so that a failing one cannot leave later tests writing pictures.
  unsetenv("WYM_HEADLESS_SHOTS");
  const std::string path = std::string(folder) + "/board.ppm";
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, depth = 0;
  in >> magic >> width >> height >> depth;
  // Exactly one whitespace byte separates the header from the pixels. Skipping more could swallow
  // pixel bytes that happen to look like whitespace.
  in.get();
  ASSERT_EQ(magic, "P6");
  ASSERT_EQ(width, 40);
  ASSERT_EQ(height, 30);
  std::vector<unsigned char> rgb(size_t(width) * height * 3);
  in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size()));
  // Fails when the file holds fewer than the 40 * 30 * 3 = 3600 bytes its header promises.
  ASSERT_TRUE(in);
  auto at = [&](int x, int y) {
    const size_t i = (size_t(y) * width + x) * 3;
    return Color32::FromRGB(rgb[i], rgb[i + 1], rgb[i + 2]);
  };
  // The child covered 10 to 20 across and 5 to 15 down. (15, 10) is inside and green; the next two
  // points are outside and keep the parent's red.
  EXPECT_EQ(at(15, 10), Color32::FromRGB(0, 255, 0));
  EXPECT_EQ(at(5, 10), Color32::FromRGB(255, 0, 0));
  EXPECT_EQ(at(25, 20), Color32::FromRGB(255, 0, 0));
  // The folder must be empty before rmdir can remove it, so the picture goes first.
  std::remove(path.c_str());
  rmdir(folder);
}

TEST_F(HeadlessTest, CaptureTakesPointerEventsUntilReleased) {
  auto a = MakeWindow({0, 0, 100, 100});
  auto b = MakeWindow({200, 0, 300, 100});
  // With the capture, motion over the other window still goes to this one, in its own coordinates
  // and beyond its 100 pixels. Giving it up sends one kCaptureLost, and the next motion goes to
  // the window under the pointer.
  a->SetCapture();
  EXPECT_TRUE(a->HasCapture());
  display.InjectMotion({250, 50});
  Drain();
  const auto motions = Of(EventKind::kMotion);
  ASSERT_FALSE(motions.empty());
  EXPECT_EQ(motions.back().window, a->Id());
  EXPECT_EQ(motions.back().position, (IPoint{250, 50}));
  a->ReleaseCapture();
  Drain();
  ASSERT_EQ(Of(EventKind::kCaptureLost).size(), 1u);
  display.InjectMotion({251, 50});
  Drain();
  EXPECT_EQ(Of(EventKind::kMotion).back().window, b->Id());
}

TEST_F(HeadlessTest, ScrollMovesPixelsAndAnswersUncoveredArea) {
  auto window = MakeWindow({0, 0, 40, 40});
  auto picture = Surface::Create(40, 40);
  // Each pixel's colour holds its own coordinates, so after the scroll it tells where it came
  // from.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) picture->SetPixel(x, y, Color32::FromRGB(uint8_t(x), uint8_t(y), 0));
  window->Present(*picture, nullptr);
  // Ten rows up: row 0 shows old row 10 and row 29 shows old row 39. Rows 30 to 40 have no source
  // and are returned for the caller to paint.
  const Region uncovered = window->Scroll(0, -10, {0, 0, 40, 40}, {0, 0, 40, 40});
  EXPECT_EQ(uncovered.Rects(), (std::vector<IRect>{{0, 30, 40, 40}}));
  auto shot = display.CaptureScreen({0, 0, 40, 40});
  EXPECT_EQ(shot->GetPixel(5, 0), Color32::FromRGB(5, 10, 0));
  EXPECT_EQ(shot->GetPixel(5, 29), Color32::FromRGB(5, 39, 0));
}

TEST(ScrollPlanTest, UncoveredAreaFollowsDirectionAndClip) {
  // Uncovered strips lie on the side the pixels move away from; a diagonal scroll leaves two that
  // meet in a corner. With the clip starting at 10, a move by 5 uncovers 10 to 15, as nothing
  // comes in from outside the clip. A move of 30 in a 20-pixel area uncovers all of it.
  struct Case {
    int dx, dy;
    IRect clip;
    std::vector<IRect> uncovered;
  } cases[] = {
      {5, 0, {0, 0, 20, 20}, {{0, 0, 5, 20}}},
      {0, 5, {0, 0, 20, 20}, {{0, 0, 20, 5}}},
      {-5, -5, {0, 0, 20, 20}, {{0, 15, 20, 20}, {15, 0, 20, 15}}},
      {5, 0, {10, 0, 20, 20}, {{10, 0, 15, 20}}},
      {30, 0, {0, 0, 20, 20}, {{0, 0, 20, 20}}},
  };
  for (const Case& c : cases) {
    const ScrollPlan plan = PlanScroll(c.dx, c.dy, {0, 0, 20, 20}, c.clip, {0, 0, 100, 100});
    EXPECT_EQ(plan.uncovered, Region::FromRects(c.uncovered)) << c.dx << "," << c.dy;
  }
}

TEST_F(HeadlessTest, DestroyReachesChildrenAndStopsDelivery) {
  auto parent = MakeWindow({0, 0, 100, 100});
  WindowParams params;
  params.kind = WindowKind::kChild;
  params.parent = parent.get();
  params.rect = {0, 0, 10, 10};
  auto child = display.CreateWindow(params);
  Record(*child);
  child->Show(false);
  Event late;
  late.kind = EventKind::kUser;
  late.window = child->Id();
  // Posted while the child is alive but still waiting when it is destroyed. It must reach no
  // handler afterwards.
  display.Loop().Post(late);
  events.clear();
  // Destroying the parent reports it first and then its child, at once and without the loop. The
  // child object still belongs to the test, so it can be asked about its state.
  parent->Destroy();
  const auto destroyed = Of(EventKind::kDestroy);
  ASSERT_EQ(destroyed.size(), 2u);
  EXPECT_EQ(destroyed[0].window, parent->Id());
  EXPECT_EQ(destroyed[1].window, child->Id());
  EXPECT_TRUE(child->IsDestroyed());
  Drain();
  EXPECT_EQ(Of(EventKind::kUser).size(), 0u);
  parent->Show(true);  // harmless on a destroyed window
  EXPECT_FALSE(parent->IsVisible());
}

TEST_F(HeadlessTest, HandlerMayDeleteItsWindow) {
  WindowParams params;
  params.rect = {0, 0, 50, 50};
  std::unique_ptr<Window> window = display.CreateWindow(params);
  window->Show(true);
  // The handler destroys the window, and with it the function being run, while the loop is still
  // dispatching. Neither the handler nor the dispatch may touch the window after that.
  window->SetHandler([&window](const Event& e) {
    if (e.kind == EventKind::kClose) window.reset();
  });
  display.InjectClose(*window);
  Drain();
  EXPECT_EQ(window, nullptr);
}

TEST_F(HeadlessTest, GeometryChangesArriveAsMoveAndSize) {
  auto window = MakeWindow({0, 0, 100, 100});
  Drain();
  events.clear();
  // The change of place and size gives one move and one size event, 210 - 10 = 200 by 120 - 20 =
  // 100. Minimize and Restore add only a size event each, and the geometry stays the normal one.
  window->SetGeometry({10, 20, 210, 120});
  window->Minimize();
  window->Restore();
  Drain();
  ASSERT_EQ(Of(EventKind::kMove).size(), 1u);
  EXPECT_EQ(Of(EventKind::kMove)[0].position, (IPoint{10, 20}));
  const auto sizes = Of(EventKind::kSize);
  ASSERT_EQ(sizes.size(), 3u);
  EXPECT_EQ(sizes[0].width, 200);
  EXPECT_EQ(sizes[0].height, 100);
  EXPECT_EQ(sizes[1].state, WindowState::kMinimized);
  EXPECT_EQ(sizes[2].state, WindowState::kNormal);
  EXPECT_EQ(window->Geometry(), (IRect{10, 20, 210, 120}));
}

TEST_F(HeadlessTest, DroppedFilesReachAcceptingWindow) {
  auto window = MakeWindow({0, 0, 100, 100});
  // Dropped before the window accepts files, this one is discarded; it does not turn up once drops
  // are accepted.
  display.InjectDrop({10, 10}, {"/tmp/a.png"});
  Drain();
  EXPECT_TRUE(Of(EventKind::kDropFiles).empty());
  window->AcceptDrops(true);
  display.InjectDrop({10, 12}, {"/tmp/a.png", "/tmp/b c.jpg"});
  Drain();
  const auto drops = Of(EventKind::kDropFiles);
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].position, (IPoint{10, 12}));
  EXPECT_EQ(drops[0].files, (std::vector<std::string>{"/tmp/a.png", "/tmp/b c.jpg"}));
}

TEST_F(HeadlessTest, ShapeLimitsWhatIsShownAndHit) {
  auto window = MakeWindow({0, 0, 100, 100});
  const Region shape(IRect{0, 0, 50, 100});
  // The shape cuts both drawing and hit testing. White is presented over the full width, but at x
  // = 60 the capture shows the black screen, and WindowAt finds no window there.
  window->SetShape(&shape);
  auto white = Surface::Create(100, 100);
  white->Fill(Color32::FromRGB(255, 255, 255));
  window->Present(*white, nullptr);
  auto shot = display.CaptureScreen({0, 0, 100, 100});
  EXPECT_EQ(shot->GetPixel(10, 10), Color32::FromRGB(255, 255, 255));
  EXPECT_EQ(shot->GetPixel(60, 10), Color32::FromRGB(0, 0, 0));
  EXPECT_EQ(display.WindowAt({60, 10}), nullptr);
}

TEST_F(HeadlessTest, CursorsAreRecorded) {
  auto window = MakeWindow({0, 0, 100, 100});
  auto cursor = display.CreateCursor(StockCursor::kIBeam);
  window->SetCursor(cursor.get());
  auto* headless = static_cast<HeadlessWindow*>(window.get());
  EXPECT_EQ(headless->StockCursorShown(), StockCursor::kIBeam);
  // A null cursor goes back to the arrow. An image without content, below, gives no cursor object
  // at all.
  window->SetCursor(nullptr);
  EXPECT_EQ(headless->StockCursorShown(), StockCursor::kArrow);
  EXPECT_EQ(display.CreateCursor(CursorImage{}), nullptr);
}

TEST(MemoryClipboardTest, FormatsSetMergeAndGet) {
  HeadlessDisplay display;
  Clipboard& clipboard = display.GetClipboard();
  const ClipboardFormat scripty = clipboard.RegisterFormat("ScriptY");
  // Registering a name again returns the same number, and an empty name is refused with 0.
  EXPECT_EQ(scripty, kFirstRegisteredFormat);
  EXPECT_EQ(clipboard.RegisterFormat("ScriptY"), scripty);
  EXPECT_EQ(clipboard.FormatName(scripty), "ScriptY");
  EXPECT_EQ(clipboard.RegisterFormat(""), 0u);

  ASSERT_TRUE(clipboard.Set({{kClipboardText, {'h', 'i'}}}, true));
  // With false the new data joins what is there, so the text stays. The later call with true
  // replaces everything, and the text is gone.
  ASSERT_TRUE(clipboard.Set({{scripty, {'o', 'b'}}}, false));
  EXPECT_EQ(clipboard.Formats(0), (std::vector<ClipboardFormat>{kClipboardText, scripty}));
  EXPECT_EQ(clipboard.Get(kClipboardText, 0), (std::vector<uint8_t>{'h', 'i'}));
  ASSERT_TRUE(clipboard.Set({{scripty, {'x'}}}, true));
  EXPECT_FALSE(clipboard.Get(kClipboardText, 0).has_value());
  EXPECT_EQ(clipboard.Get(scripty, 0), (std::vector<uint8_t>{'x'}));
}

TEST(DisplayChoiceTest, HeadlessWhenAsked) {
  setenv("WYM_HEADLESS", "1", 1);
  auto display = Display::Open();
  // Removed before the ASSERT, so that a failure does not make later tests headless.
  unsetenv("WYM_HEADLESS");
  ASSERT_NE(display, nullptr);
  EXPECT_TRUE(display->IsHeadless());
}

TEST(DisplayChoiceTest, DpiComesFromEnvironment) {
  // The variable is read when a display is made, so each one below sees the value set just before
  // it. "12x" is refused as a whole, not read as 12, and the default of 96 applies.
  setenv("WYM_DPI", "120", 1);
  HeadlessDisplay display;
  EXPECT_EQ(display.Dpi(), 120);
  setenv("WYM_DPI", "12x", 1);
  HeadlessDisplay bad;
  EXPECT_EQ(bad.Dpi(), 96);
  unsetenv("WYM_DPI");
}

TEST_F(HeadlessTest, APopupsInputGrabTakesKeysAndPressesOutsideTheApplication) {
  auto main = MakeWindow({0, 0, 100, 100});
  WindowParams params;
  params.rect = {200, 200, 300, 300};
  params.no_activate = true;
  auto popup = display.CreateWindow(params);
  Record(*popup);
  popup->Show(true);
  display.InjectButton({10, 10}, kButtonLeft, true);
  display.InjectButton({10, 10}, kButtonLeft, false);
  // The grab redirects input without moving the focus. Keys go to the popup, and so do presses
  // that hit no window, while a press on the main window still goes there. The first click, made
  // before the grab, is the first of the three presses counted below.
  popup->GrabInput();
  EXPECT_TRUE(popup->HasInputGrab());
  EXPECT_TRUE(main->HasFocus()) << "the grab leaves the focus where it was";
  display.InjectKey(XK_Escape, true);
  display.InjectButton({500, 500}, kButtonLeft, true);
  display.InjectButton({500, 500}, kButtonLeft, false);
  // The three left presses follow each other quickly, but they are far enough apart to stay plain
  // presses and not become double clicks.
  display.InjectButton({50, 50}, kButtonLeft, true);
  Drain();
  ASSERT_FALSE(Of(EventKind::kKeyDown).empty());
  EXPECT_EQ(Of(EventKind::kKeyDown).back().window, popup->Id()) << "keys go to the grab";
  const auto presses = Of(EventKind::kButtonPress);
  ASSERT_EQ(presses.size(), 3u);
  EXPECT_EQ(presses[1].window, popup->Id()) << "a press outside every window";
  // Relative to the popup, although outside it: 500 - 200 = 300.
  EXPECT_EQ(presses[1].position, (IPoint{300, 300}));
  EXPECT_EQ(presses[2].window, main->Id()) << "the application's own windows keep their presses";
  display.InjectButton({50, 50}, kButtonLeft, false);
  popup->ReleaseInput();
  EXPECT_FALSE(popup->HasInputGrab());
  events.clear();
  display.InjectKey(XK_Escape, true);
  Drain();
  ASSERT_FALSE(Of(EventKind::kKeyDown).empty());
  // The focus never left the main window, so once the grab ends keys reach it again without any
  // focus call.
  EXPECT_EQ(Of(EventKind::kKeyDown).back().window, main->Id());
  popup.reset();
}

}  // namespace
}  // namespace os
