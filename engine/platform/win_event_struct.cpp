#include "engine/platform/win_event_struct.h"

#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/os/event.h"
#include "engine/os/window.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/script/types/key_code.h"

namespace {

constexpr unsigned kMouseButtons = kMkLButton | kMkRButton | kMkMButton;

unsigned Keyboard() { return g_platformContext ? g_platformContext->keyboardState : 0; }
int16_t AppMode() { return g_platformContext ? g_platformContext->appMode : int16_t{1}; }

void SetModifier(unsigned bit, bool down) {
  if (!g_platformContext) return;
  if (down)
    g_platformContext->modifierState |= bit;
  else
    g_platformContext->modifierState &= ~bit;
}

int LowWord(intptr_t value) { return int16_t(uint16_t(uintptr_t(value) & 0xFFFF)); }
int HighWord(intptr_t value) { return int16_t(uint16_t((uintptr_t(value) >> 16) & 0xFFFF)); }
intptr_t MakeWords(int low, int high) {
  return intptr_t((uint32_t(uint16_t(high)) << 16) | uint32_t(uint16_t(low)));
}

// Both wheels carry their turn and the pointer's screen position alike.
bool IsWheelMessage(unsigned message) { return message == kWmMouseWheel || message == kWmMouseHWheel; }

bool IsPrintable(unsigned c) { return c >= 32 && c <= 255 && c != 127; }
// Backspace to Page Down, the keys that give a character event as they are.
bool IsEditingKey(unsigned key) { return key >= kKeyBack && key <= kKeyPgDn; }

XY Logical(int px, int py) { return XY{GEO_SCALAR_X(px), GEO_SCALAR_Y(py)}; }

os::IPoint WindowOrigin(os::Window* window) { return window ? window->ScreenOrigin() : os::IPoint{}; }

void WriteCharacter(char* buffer, int size, unsigned char c) {
  if (!buffer || size < 2) return;
  buffer[0] = char(c);
  buffer[1] = 0;
}

void ClearCharacter(char* buffer, int size) {
  if (buffer && size >= 1) buffer[0] = 0;
}

}  // namespace

// ---- Event codes ---------------------------------------------------------------------------

int MessageEvent::EventCode() {
  switch (msg_.message) {
    case kWmNull: return kEventNull;
    case kWmCreate: return kEventCreate;
    case kWmDestroy: return kEventDestroy;
    case kWmMove: return kEventMoved;
    case kWmSize: return kEventResized;
    case kWmActivate: return (msg_.wParam & 0xFFFF) != kWaInactive ? kEventActivate : kEventDeactivate;
    case kWmSetFocus: return kEventGetFocus;
    case kWmKillFocus: return kEventLoseFocus;
    case kWmPaint: return kEventDisplay;
    case kWmQuit: return kEventQuit;
    case kWmEraseBkgnd: return kEventEraseBackground;
    case kWmSetCursor: return kEventCursorEnter;
    case kWmMouseActivate: return kEventMouseActivate;
    case kWmDisplayChange: return kEventDisplayChange;
    case kWmKeyDown: return MapKeyDown();
    case kWmKeyUp: return MapKeyUp();
    case kWmChar: return kEventCharacter;
    case kWmSysKeyDown: return MapSysKeyDown();
    case kWmSysKeyUp: return MapSysKeyUp();
    case kWmSysChar:
      key_ = unsigned(msg_.wParam & 0xFF);
      flags_ = Keyboard();
      return kEventFunctionKey;
    case kWmHScroll:
    case kWmVScroll: return kEventScroll;
    case kWmMouseMove: return (msg_.wParam & kMouseButtons) ? kEventDrag : kEventPointerMove;
    case kWmLButtonDown:
    case kWmRButtonDown:
    case kWmMButtonDown: return kEventButtonPress;
    case kWmLButtonUp:
    case kWmRButtonUp:
    case kWmMButtonUp: return kEventButtonRelease;
    case kWmLButtonDblClk:
    case kWmRButtonDblClk:
    case kWmMButtonDblClk: return kEventDoubleClick;
    case kWmMouseWheel:
    case kWmMouseHWheel: return kEventWheel;
    case kWmMoving: return kEventMoving;
    case kWmSizing: return kEventSizing;
    case kWmCaptureChanged: return kEventCaptureChanged;
    case kWmDeviceChange: return kEventDeviceChange;
    case kWmDropFiles: return kEventDropFiles;
    case kWmMouseHover: return kEventMouseHover;
    case kWmMouseLeave: return kEventMouseLeave;
    case kMmMciNotify: return kEventMciNotify;
    case kWmUser + 1: return kEventUser1;
    case kWmUser + 2: return kEventUser2;
    default: return int(msg_.message);
  }
}

int MessageEvent::MapKeyDown() {
  key_ = MapKey(unsigned(msg_.wParam & 0xFF));
  flags_ = Keyboard();
  SetModifier(kKeyStatusShift, flags_ & kKeyStatusShift);
  SetModifier(kKeyStatusCtrl, flags_ & kKeyStatusCtrl);
  SetModifier(kKeyStatusAlt, flags_ & kKeyStatusAlt);
  const bool shift = flags_ & kKeyStatusShift;
  const bool ctrl = flags_ & kKeyStatusCtrl;
  const bool alt = flags_ & kKeyStatusAlt;
  if (key_ & kKeyFunction) return kEventFunctionKey;
  if ((ctrl || alt) && (key_ == kKeyCtrl || key_ == kKeyAlt)) return kEventFunctionKey;
  if (IsEditingKey(key_)) {
    if (shift && key_ == kKeyTab) key_ = kKeyTabBack;
    if (shift && key_ == kKeyPgUp) key_ = kKeyTop;
    if (shift && key_ == kKeyPgDn) key_ = kKeyBottom;
    return kEventCharacter;
  }
  if (!ctrl && !alt) return kEventKeyDown;
  // Virtual keys from 128 fold below 128, so that the OEM keys and 255 come
  // out as control characters or 127.
  unsigned v = unsigned(msg_.wParam & 0xFF);
  if (v >= 128) v -= 128;
  if (v < 32 || v > 126) return kEventCharacter;
  msg_.message = kWmChar;
  if (v == kKeySpace && !(ctrl && alt)) return kEventKeyDown;
  return kEventCharacter;
}

int MessageEvent::MapKeyUp() {
  key_ = MapKey(unsigned(msg_.wParam & 0xFF));
  const unsigned keyboard = Keyboard();
  for (unsigned bit : {kKeyStatusCtrl, kKeyStatusAlt, kKeyStatusShift})
    if (!(keyboard & bit)) SetModifier(bit, false);
  return AppMode() == 5 && key_ == kKeyEsc ? kEventCharacter : kEventKeyUp;
}

int MessageEvent::MapSysKeyDown() {
  key_ = MapKey(unsigned(msg_.wParam & 0xFF));
  const unsigned keyboard = Keyboard();
  for (unsigned bit : {kKeyStatusAlt, kKeyStatusShift}) {
    if (!(keyboard & bit)) continue;
    SetModifier(bit, true);
    flags_ |= bit;
  }
  if (key_ == kKeyAlt || key_ == kKeyShift) return kEventKeyDown;
  if (IsEditingKey(key_) || key_ == kKeyF10) return kEventFunctionKey;
  return MapSysKeyUp();
}

int MessageEvent::MapSysKeyUp() {
  key_ = MapKey(unsigned(msg_.wParam & 0xFF));
  if (!(Keyboard() & kKeyStatusAlt)) {
    SetModifier(kKeyStatusAlt, false);
    return kEventKeyUp;
  }
  if (key_ == kKeyShift) {
    SetModifier(kKeyStatusShift, false);
    return kEventKeyUp;
  }
  if (key_ == kKeyCtrl) {
    SetModifier(kKeyStatusCtrl, false);
    return kEventKeyUp;
  }
  if (key_ == kKeyF10) return kEventKeyUp;
  // The system menu and accelerators of the default window handling.
  return int(msg_.message);
}

// ---- Buttons and positions -------------------------------------------------------------------

int MessageEvent::Button() {
  switch (msg_.message) {
    case kWmMouseMove:
      if (msg_.wParam & kMkLButton) return 1;
      if (msg_.wParam & kMkMButton) return 3;
      if (msg_.wParam & kMkRButton) return 2;
      return 0;
    case kWmLButtonDown:
    case kWmLButtonUp:
    case kWmLButtonDblClk: return 1;
    case kWmRButtonDown:
    case kWmRButtonUp:
    case kWmRButtonDblClk: return 2;
    case kWmMButtonDown:
    case kWmMButtonUp:
    case kWmMButtonDblClk: return 3;
    default: return 0;
  }
}

bool MessageEvent::IsMouseMessage() const {
  return (msg_.message >= kWmMouseMove && msg_.message <= kWmMouseWheel) || msg_.message == kWmMouseHWheel;
}

XY MessageEvent::Position() {
  if (msg_.message == kWmMove || (msg_.message >= kWmMouseMove && msg_.message <= kWmMButtonDblClk))
    return Logical(LowWord(msg_.lParam), HighWord(msg_.lParam));
  if (IsWheelMessage(msg_.message)) {
    const os::IPoint origin = WindowOrigin(msg_.window);
    return Logical(LowWord(msg_.lParam) - origin.x, HighWord(msg_.lParam) - origin.y);
  }
  return XY{0, 0};
}

XY MessageEvent::MotionDelta() {
  const bool moveWithButton = msg_.message == kWmMouseMove && (msg_.wParam & kMouseButtons);
  if (moveWithButton) {
    const XY at = Position();
    const XY press = g_platformContext ? g_platformContext->lastPressPosition : XY{0, 0};
    return XY{at.x - press.x, at.y - press.y};
  }
  if (msg_.message == kWmMouseMove || IsWheelMessage(msg_.message)) {
    const float delta = GEO_SCALAR_X(HighWord(intptr_t(msg_.wParam)));
    return XY{delta, delta};
  }
  return XY{0, 0};
}

void MessageEvent::SetPosition(const XY& position, bool add) {
  const ScreenMetrics& metrics = GetScreenMetrics();
  int px = metrics.PixelX(position.x);
  int py = metrics.PixelY(position.y);
  if (add) {
    px += LowWord(msg_.lParam);
    py += HighWord(msg_.lParam);
  }
  msg_.lParam = MakeWords(px, py);
  repositioned_ = true;
}

void MessageEvent::PixelPosition(int& px, int& py) {
  px = py = 0;
  if (msg_.message == kWmMove || IsMouseMessage()) {
    px = LowWord(msg_.lParam);
    py = HighWord(msg_.lParam);
  }
}

void MessageEvent::ScreenPixelPosition(int& px, int& py) {
  // The pointer's place on the screen when the event happened: a window
  // that has moved since (dragged by the pointer) has another origin now.
  if (msg_.pointOnScreen && IsMouseMessage() && !IsWheelMessage(msg_.message) && !repositioned_) {
    px = msg_.pointX;
    py = msg_.pointY;
    return;
  }
  PixelPosition(px, py);
  // A move names the window's new origin and a wheel turn carries screen
  // pixels already.
  if (msg_.message == kWmMove || IsWheelMessage(msg_.message)) return;
  const os::IPoint origin = WindowOrigin(msg_.window);
  px += origin.x;
  py += origin.y;
}

XY MessageEvent::Size() {
  if (msg_.message != kWmSize) return XY{0, 0};
  return Logical(int(uintptr_t(msg_.lParam) & 0xFFFF), int((uintptr_t(msg_.lParam) >> 16) & 0xFFFF));
}

void MessageEvent::PixelSize(int& w, int& h) {
  w = h = 0;
  if (msg_.message != kWmSize) return;
  w = int(uintptr_t(msg_.lParam) & 0xFFFF);
  h = int((uintptr_t(msg_.lParam) >> 16) & 0xFFFF);
}

// ---- Modifier keys ---------------------------------------------------------------------------

bool MessageEvent::HasKeyFlags() const { return msg_.message == kWmKeyDown || msg_.message == kWmSysChar; }

bool MessageEvent::ModifierDown(unsigned status, unsigned mouseKey) {
  if (HasKeyFlags()) return flags_ & status;
  if (mouseKey && IsMouseMessage()) return msg_.wParam & mouseKey;
  return Keyboard() & status;
}

bool MessageEvent::ShiftDown() { return ModifierDown(kKeyStatusShift, kMkShift); }
bool MessageEvent::ControlDown() { return ModifierDown(kKeyStatusCtrl, kMkControl); }
// Mouse messages carry no Alt flag.
bool MessageEvent::AltDown() { return ModifierDown(kKeyStatusAlt, 0); }

unsigned MessageEvent::KeyStatus() {
  if (!HasKeyFlags()) flags_ = Keyboard();
  return flags_;
}

// ---- Characters and scrolling ----------------------------------------------------------------

unsigned MessageEvent::Character(char* buffer, int size, int) {
  switch (msg_.message) {
    case kWmKeyDown: ClearCharacter(buffer, size); return key_;
    case kWmKeyUp:
      key_ = MapKey(unsigned(msg_.wParam & 0xFF));
      flags_ = Keyboard();
      ClearCharacter(buffer, size);
      return key_;
    case kWmChar: {
      const unsigned byte = unsigned(msg_.wParam & 0xFF);
      const unsigned mapped = ControlDown() ? MapKey(byte) : 0;
      if (mapped) {
        if (IsPrintable(mapped & 0xFF)) {
          WriteCharacter(buffer, size, uint8_t(mapped & 0xFF));
          return mapped;
        }
        ClearCharacter(buffer, size);
        return 0;
      }
      if (IsPrintable(byte)) {
        WriteCharacter(buffer, size, uint8_t(byte));
        return unsigned(msg_.wParam);
      }
      ClearCharacter(buffer, size);
      return 0;
    }
    case kWmSysKeyDown:
    case kWmSysKeyUp: return key_;
    case kWmSysChar: WriteCharacter(buffer, size, uint8_t(msg_.wParam & 0xFF)); return key_;
    default: return 0;
  }
}

int MessageEvent::ScrollCode(int* position) {
  switch (msg_.wParam & 0xFFFF) {
    case kSbLineUp: return 2;
    case kSbLineDown: return 1;
    case kSbPageUp: return 4;
    case kSbPageDown: return 3;
    case kSbThumbPosition:
    case kSbThumbTrack:
      if (position) *position = int((msg_.wParam >> 16) & 0xFFFF);
      return (msg_.wParam & 0xFFFF) == kSbThumbPosition ? 5 : 6;
    case kSbTop: return 7;
    case kSbBottom: return 0;
    default: return 8;
  }
}

bool MessageEvent::IsVerticalScroll() { return msg_.message == kWmVScroll; }

bool MessageEvent::IsHorizontalWheel() { return msg_.message == kWmMouseHWheel; }

// ---- Translation from the Linux layer ---------------------------------------------------------

unsigned KeyStatusOfOsFlags(uint32_t flags) {
  unsigned status = 0;
  if (flags & os::kModShift) status |= kKeyStatusShift;
  if (flags & os::kModControl) status |= kKeyStatusCtrl;
  if (flags & os::kModAlt) status |= kKeyStatusAlt;
  return status;
}

namespace {

uintptr_t MouseKeys(uint32_t flags) {
  uintptr_t keys = 0;
  if (flags & os::kHeldLeft) keys |= kMkLButton;
  if (flags & os::kHeldRight) keys |= kMkRButton;
  if (flags & os::kHeldMiddle) keys |= kMkMButton;
  if (flags & os::kModShift) keys |= kMkShift;
  if (flags & os::kModControl) keys |= kMkControl;
  return keys;
}

unsigned ButtonMessage(int button, unsigned left, unsigned right, unsigned middle) {
  switch (button) {
    case os::kButtonLeft: return left;
    case os::kButtonRight: return right;
    case os::kButtonMiddle: return middle;
    default: return 0;
  }
}

// Keys pressed with Alt but not Ctrl (Ctrl+Alt is AltGr), and F10, are
// system keys.
bool IsSystemKey(const os::Event& e) {
  const bool alt = e.flags & os::kModAlt;
  const bool ctrl = e.flags & os::kModControl;
  return (alt && !ctrl) || (e.key == kVkF1 + 9 && !ctrl) || (e.kind == os::EventKind::kKeyUp && e.key == kVkMenu);
}

// Repeat count 1; bit 29 Alt held; bit 30 the key was down before; bit 31 released.
intptr_t KeyData(const os::Event& e) {
  uint32_t data = 1;
  if (e.flags & os::kModAlt) data |= 1u << 29;
  if (e.repeat || e.kind == os::EventKind::kKeyUp) data |= 1u << 30;
  if (e.kind == os::EventKind::kKeyUp) data |= 1u << 31;
  return intptr_t(data);
}

}  // namespace

std::optional<WinMessage> MessageOfOsEvent(const os::Event& e, os::Window* window) {
  using os::EventKind;
  WinMessage m;
  m.window = window;
  m.time = e.time_ms;
  m.pointX = e.screen.x;
  m.pointY = e.screen.y;
  m.pointOnScreen = true;
  const intptr_t at = MakeWords(e.position.x, e.position.y);
  switch (e.kind) {
    case EventKind::kButtonPress:
      m.message = ButtonMessage(e.button, kWmLButtonDown, kWmRButtonDown, kWmMButtonDown);
      break;
    case EventKind::kButtonRelease:
      m.message = ButtonMessage(e.button, kWmLButtonUp, kWmRButtonUp, kWmMButtonUp);
      break;
    case EventKind::kDoubleClick:
      m.message = ButtonMessage(e.button, kWmLButtonDblClk, kWmRButtonDblClk, kWmMButtonDblClk);
      break;
    case EventKind::kMotion: m.message = kWmMouseMove; break;
    case EventKind::kWheel:
      m.message = e.wheel_sideways ? kWmMouseHWheel : kWmMouseWheel;
      m.wParam = MouseKeys(e.flags) | (uintptr_t(uint16_t(int16_t(e.wheel_delta))) << 16);
      m.lParam = MakeWords(e.screen.x, e.screen.y);
      return m;
    case EventKind::kEnter:
      m.message = kWmSetCursor;
      m.wParam = e.window;
      return m;
    case EventKind::kLeave: m.message = kWmMouseLeave; return m;
    case EventKind::kKeyDown:
    case EventKind::kKeyUp: {
      const bool down = e.kind == EventKind::kKeyDown;
      if (IsSystemKey(e))
        m.message = down ? kWmSysKeyDown : kWmSysKeyUp;
      else
        m.message = down ? kWmKeyDown : kWmKeyUp;
      m.wParam = uintptr_t(e.key & 0xFF);
      m.lParam = KeyData(e);
      return m;
    }
    case EventKind::kChar:
      m.message = (e.flags & os::kModAlt) && !(e.flags & os::kModControl) ? kWmSysChar : kWmChar;
      m.wParam = e.character;
      m.lParam = KeyData(e);
      return m;
    case EventKind::kFocusIn: m.message = kWmSetFocus; return m;
    case EventKind::kFocusOut: m.message = kWmKillFocus; return m;
    case EventKind::kActivate:
    case EventKind::kDeactivate:
      m.message = kWmActivate;
      m.wParam = e.kind == EventKind::kActivate ? kWaActive : kWaInactive;
      return m;
    case EventKind::kMove:
      m.message = kWmMove;
      m.lParam = at;
      return m;
    case EventKind::kSize:
      m.message = kWmSize;
      m.wParam = e.state == os::WindowState::kMinimized   ? kSizeMinimized
                 : e.state == os::WindowState::kMaximized ? kSizeMaximized
                                                          : kSizeRestored;
      m.lParam = MakeWords(e.width, e.height);
      return m;
    case EventKind::kPaint: m.message = kWmPaint; return m;
    case EventKind::kClose: m.message = kWmClose; return m;
    case EventKind::kDestroy: m.message = kWmDestroy; return m;
    case EventKind::kCaptureLost: m.message = kWmCaptureChanged; return m;
    case EventKind::kDropFiles:
      m.message = kWmDropFiles;
      m.lParam = at;
      return m;
    case EventKind::kDisplayChange: m.message = kWmDisplayChange; return m;
    case EventKind::kUser:
      m.message = e.message;
      m.wParam = uintptr_t(e.wparam);
      m.lParam = intptr_t(e.lparam);
      return m;
    case EventKind::kQuit:
      m.message = kWmQuit;
      m.wParam = uintptr_t(e.exit_code);
      return m;
    case EventKind::kNone: return std::nullopt;
  }
  if (m.message == 0) return std::nullopt;  // a button the engine has no message for
  m.wParam = MouseKeys(e.flags);
  m.lParam = at;
  return m;
}

// ---- Heap events -------------------------------------------------------------------------------

std::unique_ptr<WinEventStruct> CreateWinEvent(const WinMessage& message) {
  return std::make_unique<MessageEvent>(message);
}

std::unique_ptr<WinEventStruct> CreateWinEvent(os::Window* window, unsigned message, uintptr_t wParam,
                                               intptr_t lParam) {
  WinMessage m;
  m.window = window;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  return CreateWinEvent(m);
}

std::unique_ptr<WinEventStruct> CloneEvent(WinEventStruct* event) {
  auto* own = dynamic_cast<MessageEvent*>(event);
  if (!own) return nullptr;
  return own->Clone();
}

void GetExtKeyStatus(unsigned long& status) { status = Keyboard(); }
