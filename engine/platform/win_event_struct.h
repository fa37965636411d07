// WinEventStruct: the event record that every WhenEvent receives. It maps
// a message (built from an input event of the Linux layer, or synthesised
// by a control) to an engine event code and answers the button, positions,
// modifier keys, typed character and scroll code in one form whatever the
// message kind. Codes of 1024 and above are engine events; a message
// without one keeps its own number.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/geo_types.h"

namespace os {
class Window;
struct Event;
}  // namespace os

class WinEventStruct {
 public:
  virtual ~WinEventStruct() = default;

  // The engine event code. The mapping writes into the event (key code,
  // flags, and for key-downs with Ctrl or Alt the message number), so it is
  // called once per dispatch, before the other queries.
  virtual int EventCode() = 0;
  // The recorded user action the event replays; 0 for a live message.
  virtual int RecordedAction() = 0;
  // 1 left, 2 right, 3 middle, 0 none.
  virtual int Button() = 0;
  // The pointer in logical units.
  virtual XY Position() = 0;
  // The drag offset since the last press, or the wheel delta, in logical units.
  virtual XY MotionDelta() = 0;
  virtual void SetPosition(const XY& position, bool add) = 0;
  virtual void PixelPosition(int& px, int& py) = 0;
  virtual void ScreenPixelPosition(int& px, int& py) = 0;
  // The new client size of a size event, in logical units.
  virtual XY Size() = 0;
  virtual void PixelSize(int& w, int& h) = 0;
  virtual bool ShiftDown() = 0;
  virtual bool AltDown() = 0;
  virtual bool ControlDown() = 0;
  // Shift 1, Ctrl 2, Alt 4.
  virtual unsigned KeyStatus() = 0;
  // Writes the typed character and a terminating zero into the buffer
  // (when it holds at least 2 bytes) and answers the engine key code.
  virtual unsigned Character(char* buffer, int size, int flag) = 0;
  // The engine scroll code; thumb codes write the thumb position.
  virtual int ScrollCode(int* position) = 0;
  virtual bool IsVerticalScroll() = 0;
  // Whether a wheel turn is sideways (the horizontal wheel).
  virtual bool IsHorizontalWheel() { return false; }
  virtual uintptr_t WParam() = 0;
  virtual intptr_t LParam() = 0;
  virtual void SetWParam(uintptr_t value) = 0;
  virtual void SetLParam(intptr_t value) = 0;
  // A replaced message number changes every later answer of the event.
  virtual void SetMessage(unsigned message) = 0;

  // Set in every event the engine builds; an object that hands the event
  // on to another object's WhenEvent clears it first.
  unsigned char forward = 1;
};

// One message: the window it is for, its number and words. The words are as
// wide as a pointer: private messages of the engine's own threads carry
// objects in them, and only the in-process queue makes such messages.
struct WinMessage {
  os::Window* window = nullptr;
  unsigned message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  uint32_t time = 0;
  int32_t pointX = 0;
  int32_t pointY = 0;
  // pointX and pointY hold where the pointer stood on the screen.
  bool pointOnScreen = false;
};

// The engine's event: one message and what its mapping found.
class MessageEvent final : public WinEventStruct {
 public:
  explicit MessageEvent(const WinMessage& message) : msg_(message) {}

  int EventCode() override;
  int RecordedAction() override { return 0; }
  int Button() override;
  XY Position() override;
  XY MotionDelta() override;
  void SetPosition(const XY& position, bool add) override;
  void PixelPosition(int& px, int& py) override;
  void ScreenPixelPosition(int& px, int& py) override;
  XY Size() override;
  void PixelSize(int& w, int& h) override;
  bool ShiftDown() override;
  bool AltDown() override;
  bool ControlDown() override;
  unsigned KeyStatus() override;
  unsigned Character(char* buffer, int size, int flag) override;
  int ScrollCode(int* position) override;
  bool IsVerticalScroll() override;
  bool IsHorizontalWheel() override;
  uintptr_t WParam() override { return msg_.wParam; }
  intptr_t LParam() override { return msg_.lParam; }
  void SetWParam(uintptr_t value) override { msg_.wParam = value; }
  void SetLParam(intptr_t value) override { msg_.lParam = value; }
  void SetMessage(unsigned message) override { msg_.message = message; }

  const WinMessage& Message() const { return msg_; }
  std::unique_ptr<MessageEvent> Clone() const { return std::make_unique<MessageEvent>(*this); }

 private:
  int MapKeyDown();
  int MapKeyUp();
  int MapSysKeyDown();
  int MapSysKeyUp();
  bool IsMouseMessage() const;
  bool HasKeyFlags() const;
  bool ModifierDown(unsigned status, unsigned mouseKey);

  WinMessage msg_;
  unsigned flags_ = 0;  // Shift 1, Ctrl 2, Alt 4
  unsigned key_ = 0;    // the engine key code of key messages
  bool repositioned_ = false;  // SetPosition gave the pointer another place
};

// The message of an input event of the Linux layer for the window; nothing
// for events that have none. Pointer messages carry window pixels in
// lParam (the wheel screen pixels) and the held buttons, Shift and Ctrl as
// mouse-key flags in wParam; key messages carry the virtual-key number;
// keys pressed with Alt but not Ctrl, and F10, are system keys. WM_SETCURSOR
// carries the number of the window the pointer entered. Only messages
// posted in the process (os::EventKind::kUser) carry the words they were
// posted with.
std::optional<WinMessage> MessageOfOsEvent(const os::Event& event, os::Window* window);

// Shift 1, Ctrl 2, Alt 4 of the Linux layer's input flags.
unsigned KeyStatusOfOsFlags(uint32_t flags);

// Events on the heap, for keeping beyond one dispatch.
std::unique_ptr<WinEventStruct> CreateWinEvent(const WinMessage& message);
std::unique_ptr<WinEventStruct> CreateWinEvent(os::Window* window, unsigned message, uintptr_t wParam,
                                               intptr_t lParam);
// A copy of the message, flags, key code and forward flag of an event made
// by the engine.
std::unique_ptr<WinEventStruct> CloneEvent(WinEventStruct* event);

// The modifier flags of the keyboard (Shift 1, Ctrl 2, Alt 4).
void GetExtKeyStatus(unsigned long& status);
