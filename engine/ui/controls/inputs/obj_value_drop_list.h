// ObjValueDropList (script class "ObjValueDropList"): a drop list that edits
// one typed value, `val`. Its list offers the names of an enum's members,
// or the usual font sizes or weights; the head shows the value as text, and
// its text is read back as a constant of the value's type, so a font size
// can be typed into the head even when the list does not offer it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/script/types/value.h"
#include "engine/ui/controls/menus/drop_list.h"

class ObjValueDropList : public DropList {
 public:
  using DropList::DropList;

  void Initialize() override;
  void Clearance() override;
  int ActionNotify(NamedObject* source, unsigned short code, void* data) override;
  void SetHeadText(const char* text, bool mark, bool redraw) override;
  char* GetRegiterString() override;
  void SetRegiterString(const char* value, unsigned char redraw) override;

  // Stores the 32-bit value and shows its text in the head.
  virtual void ShowValue(int32_t value, bool redraw);
  // Reads the head's text (for an enum, the chosen entry's name) as a
  // constant of the value's type; a text that is none leaves 0.
  void ParseHeadText();
  // Fills the list from the value's type.
  void FillList();
  // The value's text in its type; empty without a type.
  std::string ValueText();
  ObjType* ValueType() { return val.Type(); }
  bool IsFontSize();
  // The text as a constant of the type; 0 when it is none.
  int32_t ReadValue(ObjType* type, const std::string& text);

  TaggedValue val;
};

// Registers "ObjValueDropList" (after "DropList"); once.
void InitializeObjValueDropListClass();
