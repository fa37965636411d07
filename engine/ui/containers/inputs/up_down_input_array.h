// UpDownInputArray (script class "UpDownInputArray"): number inputs in rows
// with one value type, range, step, style and unit, an optional icon at the
// left and an optional lock at the right. While locked, shared arrows step
// every value by the same ratio, and an edit of one value rescales the
// others in proportion (a width and height keep their aspect).
#pragma once

#include <cstdint>

#include "engine/platform/sizable.h"

class BitmapSpec;
class ButtonIcon;
class DrawingButton;
class ObjType;
class UpDownInput;

// Bits of `array_state`.
enum UpDownArrayState : uint32_t {
  kUpDownArrayRepeatArmed = 2,
};

class UpDownInputArray : public Sizable {
 public:
  UpDownInputArray(unsigned long classId, const char* name, NamedObject* parent);

  // The index-th input (from 0); null past the end.
  UpDownInput* InputAt(int index);
  double GetValueAt(int index);
  bool SetValueAt(int index, double v, bool redraw);
  // Steps every input k steps of the first one, in proportion; false when
  // an input refused its value.
  bool StepAll(double k);
  // One step of the shared arrows' repeat (the time-out callback).
  void RepeatStepAll();
  // Rescales the other inputs after `edited` changed; false when nothing
  // changed or an input refused its value.
  bool PropagateChange(UpDownInput* edited);
  void ShowInputArrows(bool show);
  void SetScalarUnit(unsigned short unit, bool update);
  // Locked while the shared arrows show.
  bool Locked() const;

  // ---- Object side
  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  void WhenAttributeChanged(void* member) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  bool EnvironmentChanged(unsigned short kind) override;

  // ---- Drawable side
  bool SizeConfigure(float w, float h, unsigned char force) override;
  bool ConfigureChildren(void* unused) override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;
  void Disable(unsigned char redraw) override;
  void Enable(unsigned char redraw) override;
  const char* GetInfoText() override;
  // The inputs' registry texts joined by ",", in the C locale.
  char* GetRegiterString() override;
  void SetRegiterString(const char* text, unsigned char redraw) override;

  BitmapSpec* icon = nullptr;  // not tracked
  uint16_t lockable = 0;  // Bool
  DrawingButton* lock = nullptr;  // referenced
  int32_t size = 2;
  double max_val = 0;
  double min_val = 0;
  double inc_val = 0;
  ObjType* val_type = nullptr;
  ButtonIcon* down_button = nullptr;
  ButtonIcon* up_button = nullptr;
  void* val_list = nullptr;  // owned "Doubles" block
  char* info = nullptr;      // owned
  unsigned short scalar_unit;
  int32_t repeat_count = 0;
  unsigned long style = 0;
  uint32_t array_state = 0;

 private:
  bool Lengths() const;
  float IconWidth() const;
  void MakeInputs();
  void MakeLock();
  void MakeSharedArrows();
  void Notify(unsigned short code);
  void Committed();
  void ToggleLock();
  void SharedArrow(ButtonIcon* arrow);
  // The new value of `other` when the edited input went from g to f.
  double Proportioned(double g, double f, double other) const;
};
