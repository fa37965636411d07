// UpDownInput (script class "UpDownInput"): a one-line number editor, a text
// input showing the value and two arrow buttons that step it down and up,
// repeating while held. Whole numbers read a signed number token; other
// numeric types read a constant expression of the type (numbers, unit words
// and arithmetic, never a call). A forced range clamps typed, stepped and
// set values.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/ui/controls/menus/drop_item.h"

class BitmapSpec;
class ButtonIcon;
class DrawingButton;
class ObjType;
class Scale;
class TextLine;

// Bits of `style` (the set "UpDownStyle").
enum UpDownStyleBit : unsigned long {
  kUpDownForceMin = 1ul << 0,
  kUpDownForceMax = 1ul << 1,
  kUpDownAdjustMin = 1ul << 2,
  kUpDownAdjustMax = 1ul << 3,
  kUpDownNoSlidePop = 1ul << 4,
  kUpDownNoBorder = 1ul << 5,
  kUpDownFixedGeoScalar = 1ul << 6,
  kUpDownUseSlide = 1ul << 7,
  kUpDownCustomScaling = 1ul << 8,
  // Unnamed: a size is read as any other length (0 or less is no unset size).
  kUpDownPlainGeoScalar = 1ul << 15,
};

// Bits of `input_state`.
enum UpDownInputState : uint32_t {
  kUpDownEdited = 1,       // the text changed since it was last read
  kUpDownRepeatArmed = 2,  // the auto-repeat time-out is armed
};

// Codes the input reports to its connections (else its parent).
enum UpDownAction : unsigned short {
  kUpDownCommitted = 3,
  kUpDownChanging = 24,
  kUpDownKeyboardLost = 92,
  kUpDownEnter = 400,
};

// The arrow shapes of the buttons the inputs make, the plain rectangle of
// their other buttons, and the environment change of the application's
// length unit.
constexpr uint16_t kUpDownUpArrowShape = 30;
constexpr uint16_t kUpDownDownArrowShape = 31;
constexpr uint16_t kUpDownRectShape = 1;
constexpr unsigned short kUpDownUnitChange = 3;

// The auto-repeat: global time-out slot, first delay and period.
constexpr int kUpDownRepeatSlot = 1;
constexpr uint32_t kUpDownFirstRepeatMs = 500;
constexpr uint32_t kUpDownRepeatMs = 50;

class UpDownInput : public DropItem {
 public:
  UpDownInput(unsigned long classId, const char* name, NamedObject* parent);

  using Object::SetValue;
  // Clamps and stores the value and rewrites the text; true when the text
  // was written.
  bool SetValue(double v, bool redraw);
  // The value, after reading text typed since the last read.
  double GetValue();
  // Takes the text input's text as the new value; text that is no value
  // falls back to the value before.
  void ReadInputText();
  // The range and the arrow step that apply.
  // The range and the arrow step that apply to the value `v`; pixel counts
  // and shares of lengths have their own.
  void EffectiveRange(double v, double& max, double& min) const;
  double StepSize() const;
  // Shows or hides both arrows.
  void ShowArrows(bool show, bool redraw);
  // Shows lengths in `unit` (a ScalarUnit code) from now on.
  void SetScalarUnit(unsigned short unit, bool update);
  void StepDown();
  void StepUp();
  // One step of the auto-repeat (the time-out callback).
  void RepeatStep();

  // ---- The sliders (up_down_input_slide.cpp)
  // A new slider under `parent`: straight, or a dial round a circle.
  Scale* MakeSlideScale(NamedDrawingObject* parent, bool dial);
  // Makes the slider sheet when there is none and sets its slider.
  void PrepareSlidePop();
  // Brings the in-line slider to the value.
  void UpdateSlide(bool redraw);
  // Runs the script's "SetScale" or "GetScale" on `value`; true when a
  // handler answered a Float, which replaces `value`.
  bool CallScaleScript(const char* name, float& value);
  void OpenSheet(unsigned char setFocus) override;
  bool IsDisabled() const override;

  // ---- Object side
  void Initialize() override;
  // The application's unit changed: lengths follow it unless fixed.
  bool EnvironmentChanged(unsigned short kind) override;
  void BeforeChildClearance() override;
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  void WhenAttributeChanged(void* member) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  bool SetText(const char* text, unsigned char redraw) override;

  // ---- Drawable side
  bool SizeConfigure(float w, float h, unsigned char force) override;
  using NamedDrawingObject::DrawSelf;
  // Draws the icon at the left end; the parts draw themselves.
  void DrawSelf(XY& position, WH& size) override;
  // Code 1 over the icon, else a box hit.
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;
  // The accelerator gives the keyboard to the text input, all of it marked.
  void AcceleratorKey(NamedObject* window) override;
  bool ConfigureChildren(void* unused) override;
  void Disable(unsigned char redraw) override;
  void Enable(unsigned char redraw) override;

  // The registry text: whole numbers as "%d" (rounded), others as "%f"
  // without trailing zeros; in the C locale whatever the user's.
  char* GetRegiterString() override;
  // Stores the value of a registry text without clamping; null gives 0.
  void SetRegiterString(const char* text, unsigned char redraw) override;

  // The attributes and state, in the order of the script class's fields.
  BitmapSpec* icon = nullptr;        // not tracked
  DrawingButton* back = nullptr;     // referenced, the down arrow
  DrawingButton* forward = nullptr;  // referenced, the up arrow
  TextLine* input = nullptr;         // referenced
  ObjType* val_type = nullptr;
  double val = 0;
  double prev_val = 0;
  double max_val = 0;
  double min_val = 0;
  double inc_val = 0;
  int32_t repeat_count = 0;
  uint32_t input_state = 0;
  int32_t resolution = 0;
  ButtonIcon* slide_pop_button = nullptr;  // a child, not tracked
  Scale* pop_scale = nullptr;              // in the sheet, not tracked
  Scale* slide = nullptr;                  // referenced
  float slide_width = 0;
  unsigned short scalar_unit;

 private:
  // Whether `val_type` is the kernel type of the slot or one of its subtypes.
  bool TypeIs(int kernelSlot) const;
  bool WholeNumbers() const;
  // Lengths (geometric scalars), and sizes whose value of 0 or less is unset.
  bool Lengths() const;
  bool SizeType() const;
  // Whether the down arrow may step the value.
  bool Steppable() const;
  // Typed length text ending in a digit with the input's unit word added.
  std::string WithUnitWord(const char* text) const;
  bool Wraps() const;
  void ApplyTypeDefaults();
  void MakeTextInput();
  void MakeArrows();
  // The width of the in-line slider in a line `w` wide.
  float SlideWidth(float w) const;
  // The parts that are enabled and disabled with the input.
  std::array<NamedDrawingObject*, 6> Parts() const;
  // The icon's width; 0 without one.
  float IconWidth() const;
  void Adopt(NamedObject* part);
  void Release(NamedObject* part);
  // The value a text names, when it names one.
  bool ReadWholeNumber(const char* text, double& out) const;
  // How a text is read: as a constant only, or evaluated when it is an
  // expression that only reads (names of the input's members and values).
  enum class TextReading { kConstant, kEvaluated };
  // An expression of `type` (the value type without one) in the input's
  // scope, read as `reading` says; one that is evaluated has the input as
  // its owner.
  bool ReadExpression(const char* text, double& out, TextReading reading, ObjType* type = nullptr);
  // Typed arithmetic of plain numbers taken as a length in the input's
  // unit: the compiler folds no sums of lengths ("1+1 mm").
  bool ReadSumInUnit(const char* text, double& out);
  // An enumeration's name of the code `v`; empty when it has none.
  std::string EnumeratorName(double v) const;
  // A typed enumerator name: the value it names, else the text of the
  // value before.
  void ReadEnumerator(const char* text);
  // The value's text in the value type's own form; empty when none.
  std::string ValueText(double v) const;
  // The value type's text of `v`, lengths in the input's unit.
  std::string TypeText(double v) const;
  // Clamps by the forced ends of the range.
  double Forced(double v, double max, double min) const;
  void ArrowPressed(DrawingButton* arrow);
  void ArrowReleased();
  void Step(double v);
  void Notify(unsigned short code);
  void Committed();
  void TextInputAction(unsigned short code);
  // The sliders' side (up_down_input_slide.cpp).
  bool Dial() const;
  // The slider position (0 ... 1) of the value `v`.
  float SlidePosition(double v);
  void MakeSlidePopButton();
  void SliderMoved(Scale* scale, unsigned short code);
  void SlidePopPressed();
  void LongPressed();
};

// Registers "UpDownStyle" and "UpDownInput"; once, after "DropItem",
// "TextInput" and the buttons.
void InitializeUpDownInputClasses();
