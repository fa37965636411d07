// Test support of window events: an event whose every query answers from
// its fields, live unless `recorded` is set. A case sets what it needs.
#pragma once

#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"

namespace testing_support {

class StubEvent : public WinEventStruct {
 public:
  explicit StubEvent(int eventCode = 0, XY position = XY{0, 0}, unsigned keyCode = 0)
      : code(eventCode), at(position), key(keyCode) {}

  int EventCode() override { return code; }
  int RecordedAction() override { return recorded; }
  int Button() override { return 1; }
  XY Position() override { return at; }
  XY MotionDelta() override { return XY{0, 0}; }
  void SetPosition(const XY& position, bool) override { at = position; }
  void PixelPosition(int& px, int& py) override { px = py = 0; }
  void ScreenPixelPosition(int& px, int& py) override {
    px = screenX;
    py = screenY;
  }
  XY Size() override { return size; }
  void PixelSize(int& w, int& h) override { w = h = 0; }
  bool ShiftDown() override { return keyState & kKeyStatusShift; }
  bool AltDown() override { return keyState & kKeyStatusAlt; }
  bool ControlDown() override { return keyState & kKeyStatusCtrl; }
  unsigned KeyStatus() override { return keyState; }
  unsigned Character(char* buffer, int bufferSize, int) override {
    if (buffer && bufferSize >= 2) buffer[0] = char(key & 0xFF), buffer[1] = 0;
    return key;
  }
  int ScrollCode(int*) override { return 8; }
  bool IsVerticalScroll() override { return false; }
  uintptr_t WParam() override { return 0; }
  intptr_t LParam() override { return 0; }
  void SetWParam(uintptr_t) override {}
  void SetLParam(intptr_t) override {}
  void SetMessage(unsigned) override {}

  int code;
  XY at;
  unsigned key;
  unsigned keyState = 0;  // Shift 1, Ctrl 2, Alt 4
  int recorded = 0;
  int screenX = 0;
  int screenY = 0;
  XY size{0, 0};
};

}  // namespace testing_support
