// ObjValueDropList (script class "ObjValueDropList"): a drop list that edits
// one typed value, `val`. Its list offers the names of an enum's members,
// the members of a set (several chosen at once, taken with "okay" or given
// up with "cancel"), the usual font sizes or weights, or the application's
// languages with their flags. The head shows the value as text, and its
// text is read back as a constant of the value's type, so a font size can
// be typed into the head even when the list does not offer it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/script/types/value.h"
#include "engine/ui/controls/menus/drop_list.h"

class LanguageSpec;

class ObjValueDropList : public DropList {
 public:
  using DropList::DropList;

  // ---- Drop list
  void OpenSheet(unsigned char setFocus) override;
  void SetHeadText(const char* text, bool mark, bool redraw) override;
  void CreateStandardList() override;

  // ---- Object and drawable side
  void Initialize() override;
  void Clearance() override;
  bool ConfigureChildren(void* arg) override;
  int ActionNotify(NamedObject* source, unsigned short code, void* data) override;
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  char* GetRegiterString() override;
  void SetRegiterString(const char* value, unsigned char redraw) override;

  // Stores the value as its type keeps it and shows its text in the head.
  virtual void ShowValue(Value value, bool redraw);
  // Reads the head's text (for an enum or a language, the chosen entry's
  // name) as a constant of the value's type; a text that is none leaves 0.
  void ParseHeadText();
  // Fills the list from the value's type.
  void FillList();
  // The value's text in its type (a language's translated name); empty
  // without a type.
  std::string ValueText();
  ObjType* ValueType() { return val.Type(); }
  bool IsFontSize();
  bool IsLanguage();
  LanguageSpec* Language();
  // The value remembered when the sheet opened differs from the value.
  bool ChangedSinceOpening() const { return val.value.raw != saved_.raw; }
  // Back to the value remembered when the sheet opened, shown, with
  // "OnSelecting" raised; nothing when it is the value.
  void RestoreSavedValue();
  // The frame of a set list's buttons, beside the list; null when none.
  Frame* ButtonBar();
  // The "okay" or "cancel" button of a set's list; null for other types.
  NamedObject* SetButton(const char* name);

  TaggedValue val;

 private:
  // The text as a constant of the type (a whole number for font sizes and
  // weights); none when it is no such constant.
  std::optional<Value> ReadValue(const std::string& text);
  // The value with its low four bytes (a language's whole pointer) cleared.
  Value ClearedValue();
  void SelectFromValue();
  void AddSetButtons();
  void AddLanguageEntries(Frame* frame);
  void RaiseHandler(const char* name);

  Value saved_ = ZeroValue();
};

// Registers "ObjValueDropList" (after "DropList"); once.
void InitializeObjValueDropListClass();
