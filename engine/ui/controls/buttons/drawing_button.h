// DrawingButton: the base of every push, toggle and radio button (script
// class "AbstractButton"). It keeps the on/off state and the press phase
// that the mouse, the accelerator and scripts drive, raises the press,
// release and activation events to scripts and notifies the owner, plays
// the focus and press sounds found on the button or its owners, runs the
// hold timer and paints the button's background shape.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/platform/sizable.h"

// Bits of `style` (the set ButtonStyle); bits 6 and 7 are set by native
// code only.
enum ButtonStyleBit : unsigned long {
  kButtonNoResponse = 1ul << 0,
  kButtonDisabled = 1ul << 1,
  kButtonToggle = 1ul << 2,
  kButtonYieldToOwner = 1ul << 4,
  kButtonPushAnimate = 1ul << 5,
  kButtonNotifyStateChange = 1ul << 6,
  kButtonHoldTimer = 1ul << 7,
  kButtonTextCenter = 1ul << 8,
  kButtonTextLeft = 1ul << 9,
  kButtonTextBottom = 1ul << 10,
  kButtonTextTop = 1ul << 11,
  kButtonTextRight = 1ul << 12,
  kButtonNoRotate = 1ul << 13,
  kButtonShapeAsIcon = 1ul << 14,
  kButtonNoTranslation = 1ul << 15,
  kButtonIconDrawOnActive = 1ul << 16,
  kButtonAlignStart = 1ul << 17,
  kButtonAlignEnd = 1ul << 18,
};
// The style bits that make a button deaf to the mouse.
constexpr unsigned long kButtonInert = kButtonNoResponse | kButtonDisabled;
// The highest bit of the set.
constexpr unsigned long kButtonStyleMask = (1ul << 19) - 1;

// Press phases.
enum ButtonPhase : uint16_t { kPhaseIdle = 0, kPhaseFocused = 1, kPhasePressed = 2, kPhasePressedOutside = 3 };

// Notification codes a button sends.
enum ButtonNotification : unsigned short {
  kNotifyToggleOn = 11,
  kNotifyToggleActivated = 30,
  kNotifyPushActivated = 31,
  kNotifyStateChanged = 32,
  kNotifyHoldExpired = 33,
};

// The kind tag (ObjTag2) by which owners recognise a button, and the
// timer code and delay of the hold timer.
constexpr unsigned long kKindButton = 50;
constexpr unsigned kTimerButtonHold = 4;
constexpr uint32_t kButtonHoldDelayMs = 500;

// The widest and highest a button may be, in pixels.
constexpr float kMaxButtonPixels = 16384;

// A face colour of 1 stands for the interface style's "bkg_color".
constexpr uint32_t kButtonFaceFromStyle = 1;

// Bits of `buttonFlags`.
enum : uint8_t {
  kButtonChangeMarks = 0x7,
  kButtonVisualPending = 0x2,
  kButtonStateChanged = 0x4,
  kButtonHoldArmed = 0x10,
};

class DrawingButton : public Sizable {
 public:
  DrawingButton(unsigned long classId, const char* name, NamedObject* parent);

  // ---- State
  bool IsOn() const { return level > 0.5f; }
  bool IsToggle() const { return style & kButtonToggle; }
  bool IsInert() const { return style & kButtonInert; }
  virtual void StateChanged() { buttonFlags |= kButtonChangeMarks; }
  // Redraws when a visual update is pending, and consumes it.
  virtual void VisualUpdateRequest(NamedDrawingObject* requester);
  virtual void Reset() { buttonFlags &= uint8_t(~0xF); }
  // The state steps of a press and a release, then their sounds.
  virtual void ButtonPress();
  virtual void ButtonRelease();
  // Sets the state without events; with notify the change is drawn.
  virtual void SetState(float value, unsigned char notify);
  virtual void ResetButtonImage() {}
  virtual void WhenCursorOn(WinEventStruct* event);
  void button_press();
  void button_release();
  // The left button's release by press phase; a release in the idle phase
  // at a point inside the button (none: not tested) asks for the focus.
  void ReleaseStep(const XY* at);

  // Style bits and shapes the button does not know, and sides beyond
  // kMaxButtonPixels, go back to their defaults with a line in the error
  // log; true when something was refused.
  bool RefuseBadAttributes();

  // ---- Object side
  void Initialize() override;
  void Clearance() override;
  void WhenAttributeChanged(void* member) override;
  void AcceleratorKey(NamedObject* source) override;
  unsigned long ObjTag2() override { return kKindButton; }
  void WhenTimerEvent(unsigned int code, void* data) override;

  // ---- Drawable side
  void Disable(unsigned char redraw) override;
  void Enable(unsigned char redraw) override;
  const char* GetInfoText() override;
  const char* IndexName() override;
  char* GetObjectValue(int& length, unsigned char& callerFrees) override;
  bool DisplaySelf() override { return true; }
  unsigned char Selected(unsigned char redraw) override;
  unsigned char Deselected(unsigned char redraw) override;
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  void GetFocus() override;
  void LoseFocus() override;
  char* GetRegiterString() override;
  void SetRegiterString(const char* value, unsigned char redraw) override;
  NamedObject* GetCursor() override;

  // Paints the background shape at (at, size) with the face colour; true
  // when the content is to move with the press.
  bool DrawButtonShape(const XY& at, const WH& size, uint32_t face);
  // The colour word with 1 resolved to the interface style's "bkg_color".
  uint32_t ResolveFace(uint32_t colour);

  uint16_t shape = 0;  // the enum "Shape"; 0 none
  float level = 0;  // the attribute "state", 0 to 1
  uint16_t phase = kPhaseIdle;
  unsigned long style = 0;
  char* info = nullptr;  // owned
  uint8_t buttonFlags = 0;

 protected:
  // The effects of gaining and losing the focus and of a press and a
  // release: the sounds of the pair, stopped and started.
  void SwapSounds(NamedObject* stopping, NamedObject* starting);
  void RedrawWhenCursorSensitive();
  // Whether the window point lies in the button's clip region.
  bool PointInside(const XY& point);

 private:
  void HandleLeftPress();
  void DisarmHoldTimer();
  // Notifies the connections first, else the owner.
  void Notify(unsigned short code);
  // A radio button: a toggle button of a frame without "MultiSel".
  bool InRadioGroup();
  void FinishStateStep();
};

// Raises "OnButtonActivate", follows the link and notifies the owner of
// the completed click.
void ActivateButton(NamedObject* button);

// The sounds of the nearest owner (from `from` up) that has any:
// "lose_sound" and "grab_sound" (or "focus_sound") of buttons and frames.
void FindFocusSounds(NamedObject* from, NamedObject*& lose, NamedObject*& grab);
// "press_sound" and "release_sound" likewise.
void FindPressSounds(NamedObject* from, NamedObject*& press, NamedObject*& release);

// Whether a stored width or height cannot be used as a size: unset, 0 or
// less, a relative size of 0 or less or a pixel count of 0 or less.
bool UnusableButtonSide(float value);

// The button a node is, or null.
DrawingButton* ButtonOf(NamedObject* object);
