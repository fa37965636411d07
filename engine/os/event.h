// Events of the Linux layer, in the engine's terms: what the pointer, the
// keyboard and the window system did to one window, plus messages posted by
// the engine itself (from any thread) and the request to quit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/os/region.h"
#include "engine/os/types.h"

namespace os {

// Windows are named by number in events, so that an event kept after its
// window went away finds nothing instead of a dangling pointer.
using WindowId = uint32_t;

enum class EventKind : uint8_t {
  kNone,
  kButtonPress,    // button, position, buttons held before, modifiers
  kButtonRelease,  // button, position, buttons still held, modifiers
  kDoubleClick,    // the second press of the same button, soon and near
  kWheel,          // wheel_delta ±120 per notch, position
  kMotion,         // position, buttons held, modifiers
  kEnter,          // the pointer came into the window
  kLeave,          // once per TrackLeave, when the pointer left the window
  kKeyDown,        // key (virtual-key number), repeat, modifiers
  kKeyUp,
  kChar,           // character: one byte in the application's code page
  kFocusIn,
  kFocusOut,
  kActivate,       // top-level: the focus came into it or one of its children
  kDeactivate,     // top-level: the focus left it and all its children
  kMove,           // position: the window's new origin (parent or screen)
  kSize,           // size, state
  kPaint,          // damage: the region to redraw, in window pixels
  kClose,          // the user asked the window to close
  kDestroy,        // the window (or an ancestor) was destroyed
  kCaptureLost,    // the window no longer holds the pointer capture
  kDropFiles,      // files, position
  kDisplayChange,  // the screen size or depth changed
  kUser,           // a posted message: message, wparam, lparam
  kQuit,           // exit_code
};

// Buttons: 1 left, 2 right, 3 middle.
enum Button : int { kButtonNone = 0, kButtonLeft = 1, kButtonRight = 2, kButtonMiddle = 3 };

// Held buttons and modifier keys of pointer and key events.
enum InputFlags : uint32_t {
  kHeldLeft = 0x01,
  kHeldRight = 0x02,
  kHeldMiddle = 0x04,
  kModShift = 0x10,
  kModControl = 0x20,
  kModAlt = 0x40,
};

// The held-button flag of a button (0 for kButtonNone).
constexpr uint32_t HeldFlag(int button) {
  switch (button) {
    case kButtonLeft: return kHeldLeft;
    case kButtonRight: return kHeldRight;
    case kButtonMiddle: return kHeldMiddle;
    default: return 0;
  }
}

enum class WindowState : uint8_t { kNormal, kMinimized, kMaximized };

struct Event {
  EventKind kind = EventKind::kNone;
  WindowId window = 0;  // 0: a message for the loop itself
  uint32_t time_ms = 0;

  IPoint position;   // window pixels (kMove: the new origin)
  IPoint screen;     // screen pixels of pointer events
  int button = kButtonNone;
  uint32_t flags = 0;  // InputFlags
  int wheel_delta = 0;
  bool wheel_sideways = false;  // a turn of the horizontal wheel (positive: to the left)

  int key = 0;         // virtual-key number (engine/os/key_codes.h)
  bool repeat = false; // a key-down that repeats a held key
  uint8_t character = 0;

  int width = 0;  // kSize
  int height = 0;
  WindowState state = WindowState::kNormal;

  Region damage;                   // kPaint
  std::vector<std::string> files;  // kDropFiles, as local paths in UTF-8

  uint32_t message = 0;  // kUser
  uint64_t wparam = 0;
  int64_t lparam = 0;
  int exit_code = 0;  // kQuit
};

constexpr uint64_t KindBit(EventKind kind) { return uint64_t(1) << unsigned(kind); }

// Which events a peek may take: a window (0: any) and a set of kinds; for
// kUser also a range of message numbers.
struct EventFilter {
  WindowId window = 0;
  uint64_t kinds = ~uint64_t(0);
  uint32_t first_message = 0;
  uint32_t last_message = UINT32_MAX;
  bool Matches(const Event& e) const {
    if (window != 0 && e.window != window) return false;
    if (!(kinds & KindBit(e.kind))) return false;
    if (e.kind == EventKind::kUser && (e.message < first_message || e.message > last_message)) return false;
    return true;
  }
};

}  // namespace os
