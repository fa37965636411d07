#include "engine/platform/win_event_struct.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/os/event.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"

namespace {

class WinEventTest : public ::testing::Test {
 protected:
  MessageEvent Event(unsigned message, uintptr_t wParam, intptr_t lParam = 0) {
    WinMessage m;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    return MessageEvent(m);
  }
  PlatformContext context;
};

// Key messages with the keyboard as it was: the engine code, what the
// message became and what Character then answers.
TEST_F(WinEventTest, KeyMessagesMapToEngineCodesAndKeys) {
  const unsigned S = kKeyStatusShift, C = kKeyStatusCtrl, A = kKeyStatusAlt;
  const struct {
    const char* what;
    unsigned message;
    unsigned virtualKey;
    unsigned keyboard;
    int code;
    unsigned answer;
    unsigned messageAfter;
  } cases[] = {
      {"Ctrl+A", kWmKeyDown, kVkA, C, 1044, 'a', kWmChar},
      {"plain A", kWmKeyDown, kVkA, 0, 1046, 'a', kWmKeyDown},
      {"Shift+A", kWmKeyDown, kVkA, S, 1046, 'a', kWmKeyDown},
      {"Tab", kWmKeyDown, kVkTab, 0, 1044, 5, kWmKeyDown},
      {"Shift+Tab", kWmKeyDown, kVkTab, S, 1044, 6, kWmKeyDown},
      {"Shift+PgUp", kWmKeyDown, kVkPrior, S, 1044, 17, kWmKeyDown},
      {"Shift+PgDn", kWmKeyDown, kVkNext, S, 1044, 18, kWmKeyDown},
      {"Ctrl+Space", kWmKeyDown, kVkSpace, C, 1046, 32, kWmChar},
      {"Ctrl+Alt+Space", kWmKeyDown, kVkSpace, C | A, 1044, 32, kWmChar},
      {"F1", kWmKeyDown, kVkF1, 0, 1045, 0x10000000, kWmKeyDown},
      {"Ctrl held", kWmKeyDown, kVkControl, C, 1045, 21, kWmKeyDown},
      {"Ctrl+[ folded", kWmKeyDown, kVkOem4, C, 1044, kVkOem4, kWmChar},
      {"Ctrl+Numpad0", kWmKeyDown, kVkNumpad0, C, 1044, kVkNumpad0, kWmChar},
      {"Ctrl+Caps", kWmKeyDown, kVkCapital, C, 1044, 0, kWmKeyDown},
      {"Alt+F10", kWmSysKeyDown, kVkF1 + 9, A, 1045, 0x10000009, kWmSysKeyDown},
      {"Alt+X", kWmSysKeyDown, kVkA + ('X' - 'A'), A, int(kWmSysKeyDown), 'x', kWmSysKeyDown},
      {"Alt held", kWmSysKeyDown, kVkMenu, A, 1046, 22, kWmSysKeyDown},
      {"Alt+Left", kWmSysKeyDown, kVkLeft, A, 1045, 9, kWmSysKeyDown},
      {"Alt released", kWmSysKeyUp, kVkMenu, 0, 1047, 22, kWmSysKeyUp},
      {"Alt+X released", kWmSysKeyUp, kVkA + ('X' - 'A'), A, int(kWmSysKeyUp), 'x', kWmSysKeyUp},
      {"Esc released", kWmKeyUp, kVkEscape, 0, 1047, 4, kWmKeyUp},
      {"character", kWmChar, 'a', 0, 1044, 0, kWmChar},
  };
  for (const auto& c : cases) {
    context.keyboardState = c.keyboard;
    MessageEvent e = Event(c.message, c.virtualKey);
    EXPECT_EQ(e.EventCode(), c.code) << c.what;
    EXPECT_EQ(e.Message().message, c.messageAfter) << c.what;
    if (c.message != kWmChar) {
      EXPECT_EQ(e.Character(nullptr, 0, 0), c.answer) << c.what;
    }
  }
}

TEST_F(WinEventTest, CtrlLetterBecomesItsLowerCaseCharacter) {
  context.keyboardState = kKeyStatusCtrl;
  MessageEvent e = Event(kWmKeyDown, kVkA);
  ASSERT_EQ(e.EventCode(), kEventCharacter);
  char text[2] = {'?', '?'};
  EXPECT_EQ(e.Character(text, sizeof text, 0), 97u);
  EXPECT_STREQ(text, "a");
  EXPECT_TRUE(e.ControlDown());
  EXPECT_EQ(e.KeyStatus(), unsigned(kKeyStatusCtrl));
}

TEST_F(WinEventTest, CharacterMessagesWriteOnlyPrintableCharacters) {
  const struct {
    uintptr_t character;
    unsigned keyboard;
    const char* text;
    unsigned answer;
  } cases[] = {
      {'q', 0, "q", 'q'},        {0x01, kKeyStatusCtrl, "", 0}, {0x09, 0, "", 0},
      {127, 0, "", 0},           {0xE9, 0, "\xE9", 0xE9},       {'b', kKeyStatusCtrl, "b", 'b'},
      {'1', kKeyStatusCtrl, "1", '1'},
  };
  for (const auto& c : cases) {
    context.keyboardState = c.keyboard;
    MessageEvent e = Event(kWmChar, c.character);
    char text[2] = {'?', '?'};
    EXPECT_EQ(e.Character(text, sizeof text, 0), c.answer) << c.character;
    EXPECT_STREQ(text, c.text) << c.character;
  }
}

TEST_F(WinEventTest, SystemCharacterWritesTheByteAndAnswersItsCode) {
  context.keyboardState = kKeyStatusAlt;
  MessageEvent e = Event(kWmSysChar, 'x');
  EXPECT_EQ(e.EventCode(), kEventFunctionKey);
  char text[2] = {};
  EXPECT_EQ(e.Character(text, sizeof text, 0), unsigned('x'));
  EXPECT_STREQ(text, "x");
  EXPECT_TRUE(e.AltDown());
}

TEST_F(WinEventTest, KeyMessagesKeepTheModifierStateInStep) {
  context.keyboardState = kKeyStatusCtrl | kKeyStatusShift;
  Event(kWmKeyDown, kVkControl).EventCode();
  EXPECT_EQ(context.modifierState, unsigned(kKeyStatusCtrl | kKeyStatusShift));
  context.keyboardState = kKeyStatusShift;
  Event(kWmKeyUp, kVkControl).EventCode();
  EXPECT_EQ(context.modifierState, unsigned(kKeyStatusShift));
  context.keyboardState = kKeyStatusAlt;
  Event(kWmSysKeyDown, kVkMenu).EventCode();
  EXPECT_EQ(context.modifierState, unsigned(kKeyStatusShift | kKeyStatusAlt));
  context.keyboardState = 0;
  Event(kWmSysKeyUp, kVkMenu).EventCode();
  EXPECT_EQ(context.modifierState, unsigned(kKeyStatusShift));
}

TEST_F(WinEventTest, EscReleaseIsACharacterInApplicationMode5) {
  context.appMode = 5;
  EXPECT_EQ(Event(kWmKeyUp, kVkEscape).EventCode(), kEventCharacter);
  EXPECT_EQ(Event(kWmKeyUp, kVkReturn).EventCode(), kEventKeyUp);
}

TEST_F(WinEventTest, OtherMessagesMapByTheTable) {
  const struct {
    unsigned message;
    uintptr_t wParam;
    int code;
  } cases[] = {
      {kWmNull, 0, 1064},           {kWmCreate, 0, 1031},       {kWmDestroy, 0, 1029},
      {kWmMove, 0, 1027},           {kWmSize, 0, 1028},         {kWmActivate, kWaClickActive, 1056},
      {kWmActivate, kWaInactive, 1057}, {kWmSetFocus, 0, 1049}, {kWmKillFocus, 0, 1048},
      {kWmPaint, 0, 1026},          {kWmQuit, 0, 1105},         {kWmEraseBkgnd, 0, 1030},
      {kWmSetCursor, 0, 1054},      {kWmMouseActivate, 0, 1106}, {kWmDisplayChange, 0, 1107},
      {kWmVScroll, 0, 1074},        {kWmMouseMove, kMkShift, 1059}, {kWmMouseMove, kMkRButton, 1058},
      {kWmLButtonDown, 0, 1034},    {kWmMButtonUp, 0, 1035},    {kWmRButtonDblClk, 0, 1036},
      {kWmMouseWheel, 0, 1060},     {kWmMoving, 0, 1039},       {kWmSizing, 0, 1040},
      {kWmCaptureChanged, 0, 1041}, {kWmDeviceChange, 0, 1124}, {kWmDropFiles, 0, 1114},
      {kWmMouseHover, 0, 1063},     {kWmMouseLeave, 0, 1062},   {kMmMciNotify, 0, 1104},
      {kWmUser + 1, 0, 1032},       {kWmUser + 2, 0, 1033},     {kMsgTimerSlot, 3, 1115},
      {kWmClose, 0, 16},
  };
  for (const auto& c : cases) EXPECT_EQ(Event(c.message, c.wParam).EventCode(), c.code) << c.message;
}

TEST_F(WinEventTest, ButtonsComeFromTheMessageOrTheHeldKeys) {
  const struct {
    unsigned message;
    uintptr_t wParam;
    int button;
  } cases[] = {
      {kWmMouseMove, kMkShift, 0},
      {kWmMouseMove, kMkLButton | kMkMButton, 1},
      {kWmMouseMove, kMkMButton | kMkRButton, 3},
      {kWmMouseMove, kMkRButton, 2},
      {kWmLButtonDblClk, 0, 1},
      {kWmRButtonUp, 0, 2},
      {kWmMButtonDown, 0, 3},
      {kWmMouseWheel, kMkLButton, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Event(c.message, c.wParam).Button(), c.button) << c.message;
  MessageEvent move = Event(kWmMouseMove, kMkShift);
  EXPECT_TRUE(move.ShiftDown());
  EXPECT_FALSE(move.ControlDown());
}

TEST_F(WinEventTest, PositionsAreSignedPixelWordsInLogicalUnits) {
  MessageEvent e = Event(kWmLButtonDown, 0, intptr_t((uint32_t(uint16_t(-4)) << 16) | 96));
  int px = 0, py = 0;
  e.PixelPosition(px, py);
  EXPECT_EQ(px, 96);
  EXPECT_EQ(py, -4);
  EXPECT_FLOAT_EQ(e.Position().x, 1.0f);
  EXPECT_FLOAT_EQ(e.Position().y, -4.0f / 96);
  e.SetPosition(XY{0.5f, 0.25f}, true);
  e.PixelPosition(px, py);
  EXPECT_EQ(px, 144);
  EXPECT_EQ(py, 20);
}

// A window dragged by the pointer has moved on before the motions queued
// behind it arrive: their place on the screen is where the pointer stood,
// not their place in the window plus where the window stands now.
TEST_F(WinEventTest, PointerEventsKeepWhereThePointerStoodOnTheScreen) {
  os::Event e;
  e.kind = os::EventKind::kMotion;
  e.position = os::IPoint{12, 3};
  e.screen = os::IPoint{412, 303};
  std::optional<WinMessage> m = MessageOfOsEvent(e, nullptr);
  ASSERT_TRUE(m);
  MessageEvent event(*m);
  int px = 0, py = 0;
  event.ScreenPixelPosition(px, py);
  EXPECT_EQ(px, 412);
  EXPECT_EQ(py, 303);
  // A place given anew (through a 3D carrier) is one in the window.
  event.SetPosition(XY{0.5f, 0.25f}, false);
  event.ScreenPixelPosition(px, py);
  EXPECT_EQ(px, 48);
  EXPECT_EQ(py, 24);
  // A message made by hand carries no screen place.
  MessageEvent made = Event(kWmMouseMove, 0, intptr_t((uint32_t(7) << 16) | 5));
  made.ScreenPixelPosition(px, py);
  EXPECT_EQ(px, 5);
  EXPECT_EQ(py, 7);
}

TEST_F(WinEventTest, MotionDeltaIsTheDragOffsetOrTheWheelTurn) {
  context.lastPressPosition = XY{0.5f, 0.5f};
  MessageEvent drag = Event(kWmMouseMove, kMkLButton, (96 << 16) | 96);
  EXPECT_FLOAT_EQ(drag.MotionDelta().x, 0.5f);
  EXPECT_FLOAT_EQ(drag.MotionDelta().y, 0.5f);
  MessageEvent wheel = Event(kWmMouseWheel, uintptr_t(uint16_t(-240)) << 16);
  EXPECT_FLOAT_EQ(wheel.MotionDelta().x, -2.5f);
  EXPECT_FLOAT_EQ(wheel.MotionDelta().y, -2.5f);
}

TEST_F(WinEventTest, ScrollRequestsGiveEngineScrollCodes) {
  const struct {
    uintptr_t request;
    int code;
  } cases[] = {{kSbLineUp, 2}, {kSbLineDown, 1}, {kSbPageUp, 4}, {kSbPageDown, 3}, {kSbTop, 7},
               {kSbBottom, 0}, {kSbEndScroll, 8}, {40, 8}};
  for (const auto& c : cases) EXPECT_EQ(Event(kWmHScroll, c.request).ScrollCode(nullptr), c.code) << c.request;
  int position = -1;
  MessageEvent thumb = Event(kWmVScroll, (uintptr_t(40000) << 16) | kSbThumbTrack);
  EXPECT_EQ(thumb.ScrollCode(&position), 6);
  EXPECT_EQ(position, 40000);
  EXPECT_TRUE(thumb.IsVerticalScroll());
}

TEST_F(WinEventTest, ClonesKeepWhatTheMappingFound) {
  context.keyboardState = kKeyStatusShift;
  auto event = CreateWinEvent(nullptr, kWmKeyDown, kVkTab, 0);
  ASSERT_EQ(event->EventCode(), kEventCharacter);
  event->forward = 0;
  auto clone = CloneEvent(event.get());
  ASSERT_NE(clone, nullptr);
  context.keyboardState = 0;
  EXPECT_EQ(clone->Character(nullptr, 0, 0), 6u);
  EXPECT_TRUE(clone->ShiftDown());
  EXPECT_EQ(clone->forward, 0);
  clone->SetMessage(kWmKeyUp);
  EXPECT_EQ(clone->EventCode(), kEventKeyUp);
}

// Input events of the Linux layer as messages.
TEST_F(WinEventTest, OsKeyEventsBecomeKeyOrSystemKeyMessages) {
  const struct {
    os::EventKind kind;
    int key;
    uint32_t flags;
    unsigned message;
  } cases[] = {
      {os::EventKind::kKeyDown, kVkA, os::kModControl, kWmKeyDown},
      {os::EventKind::kKeyDown, kVkA, os::kModAlt, kWmSysKeyDown},
      {os::EventKind::kKeyDown, kVkA, os::kModAlt | os::kModControl, kWmKeyDown},
      {os::EventKind::kKeyDown, kVkF1 + 9, 0, kWmSysKeyDown},
      {os::EventKind::kKeyUp, kVkMenu, 0, kWmSysKeyUp},
      {os::EventKind::kKeyUp, kVkA, 0, kWmKeyUp},
      {os::EventKind::kChar, 0, os::kModAlt, kWmSysChar},
      {os::EventKind::kChar, 0, os::kModShift, kWmChar},
  };
  for (const auto& c : cases) {
    os::Event e;
    e.kind = c.kind;
    e.key = c.key;
    e.flags = c.flags;
    e.character = 'a';
    std::optional<WinMessage> m = MessageOfOsEvent(e, nullptr);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->message, c.message) << c.key << " " << c.flags;
  }
}

TEST_F(WinEventTest, OsPointerEventsCarryPixelsAndMouseKeys) {
  os::Event e;
  e.kind = os::EventKind::kMotion;
  e.position = os::IPoint{12, -3};
  e.flags = os::kHeldLeft | os::kModShift | os::kModAlt;
  std::optional<WinMessage> m = MessageOfOsEvent(e, nullptr);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->message, unsigned(kWmMouseMove));
  EXPECT_EQ(m->wParam, uintptr_t(kMkLButton | kMkShift));
  MessageEvent event(*m);
  int px = 0, py = 0;
  event.PixelPosition(px, py);
  EXPECT_EQ(px, 12);
  EXPECT_EQ(py, -3);

  e.kind = os::EventKind::kDeactivate;
  m = MessageOfOsEvent(e, nullptr);
  ASSERT_TRUE(m);
  EXPECT_EQ(MessageEvent(*m).EventCode(), kEventDeactivate);

  e.kind = os::EventKind::kUser;
  e.message = kMsgTimerSlot;
  e.wparam = 7;
  m = MessageOfOsEvent(e, nullptr);
  ASSERT_TRUE(m);
  EXPECT_EQ(MessageEvent(*m).EventCode(), int(kMsgTimerSlot));
  EXPECT_EQ(m->wParam, 7u);

  e.kind = os::EventKind::kNone;
  EXPECT_FALSE(MessageOfOsEvent(e, nullptr));
}

}  // namespace
