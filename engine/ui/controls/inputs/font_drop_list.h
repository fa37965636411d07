// FontDropList (script class "FontDropList"): a drop list that picks an
// installed font by name. Its head shows the chosen name ("Default" without
// one). Its list, made afresh whenever it opens, offers the fonts of its
// category: for the "All" categories the current font and the fonts chosen
// last, a separator and then every installed font ("All True Type": the
// TrueType ones only); for any other category the fonts of its memo.
#pragma once

#include <string>

#include "engine/ui/controls/menus/drop_list.h"

class FontDropList : public DropList {
 public:
  using DropList::DropList;

  void Initialize() override;
  void OpenSheet(unsigned char setFocus) override;
  void Activate() override;
  NamedDrawingObject* GetInitialFocusItem() override;
  // Shows the font in the head; a name the system does not know is refused
  // (logged) and leaves the head as it was.
  bool SetText(const char* value, unsigned char flag) override;
  void SetHeadText(const char* text, bool mark, bool redraw) override;
  // "<font>" or "<font>,<category>".
  char* GetRegiterString() override;
  void SetRegiterString(const char* value, unsigned char redraw) override;

  // Replaces the entries by the fonts of the category.
  void FillList();

  std::string fontName;
  std::string category;
};

// Registers "FontDropList" (after "DropList"); once.
void InitializeFontDropListClass();
