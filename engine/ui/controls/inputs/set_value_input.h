// SetValueInput (script class "SetValueInput"): a column of toggle buttons
// that edits one integer value of an enumeration or a flag set, one button
// per offered name. A set's buttons are check marks, each standing for its
// member's bit; an enumeration's buttons choose one code. A change made
// with the buttons raises "OnValueChanged".
#pragma once

#include <cstdint>

#include "engine/ui/containers/frame/frame.h"

class ButtonText;

class SetValueInput : public Frame {
 public:
  SetValueInput(unsigned long classId, const char* name, NamedObject* parent);

  // Makes a button per entry. A value read from the registry binding
  // (kObjRegistryValueLoaded) is shown instead of the entries' marks.
  void Initialize() override;
  void Clearance() override;
  // A toggle of one of the buttons changes the value.
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  // The value as an unsigned decimal.
  char* GetRegiterString() override;
  // A decimal text (none or not a number: 0); with `update` the buttons
  // show it.
  void SetRegiterString(const char* text, unsigned char update) override;

  virtual int32_t GetValue() { return value; }
  using Object::SetValue;
  // Shows `v` on the buttons; false when it is the value already or there
  // is no type.
  virtual bool SetValue(int32_t v);

  int32_t value = 0;
  ObjType* set_type = nullptr;
  void* input = nullptr;  // owned stream block of "SetValueInputName"

 private:
  bool IsSet();
  bool IsEnum();
  // The button of that name (made, or the child already so named); null
  // for an empty name.
  ButtonText* MakeButton(const char* name, const char* caption);
  // The entries of `input` as buttons, their initial marks taken into the
  // value unless the stored value is kept; the first button turned on.
  ButtonText* MakeButtons();
  // Sets the buttons from `v`, whether or not it is the value already.
  void ShowValue(int32_t v);
  // The member's code (enumeration) or bit (set) named like the button;
  // false when the type has no such member.
  bool MemberCode(const char* name, unsigned& code);
  void ButtonToggled(ButtonText* button);
};
