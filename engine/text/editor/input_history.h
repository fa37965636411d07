// `InputHistory` (script class "InputHistory"): a drop list whose head is a
// text input and whose list offers the texts entered before, most recent
// first. The texts live in a string history shared by the object's name,
// the same kind that keeps a text input's cookie entries.
#pragma once

#include <cstdint>

#include "engine/ui/controls/menus/drop_list.h"

class VHistoryMemo;

class InputHistory : public DropList {
 public:
  using DropList::DropList;

  void Initialize() override;
  void Clearance() override;
  void OpenSheet(unsigned char setFocus) override;
  int ActionNotify(NamedObject* source, unsigned short code, void* data) override;

  // Adds the text (the head's text when it is empty) as the newest entry;
  // an entry already there moves to the front.
  void AddToHistory(const char* text);
  // Sets the head input's text and redraws it.
  void SetInputText(const char* text);
  // The head input's text; empty without one.
  const char* InputText();

  VHistoryMemo* memo = nullptr;  // shared, released on clearance
  int32_t max_items = 16;

 private:
  void FillList();
};

// Registers "InputHistory" after "DropList"; once.
void RegisterInputHistory();
