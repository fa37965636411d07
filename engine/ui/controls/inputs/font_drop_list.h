// FontDropList (script class "FontDropList"): a drop list that picks an
// installed font by name. Its head shows the chosen name ("Default" without
// one) drawn in that font. It drops down a FontChooserPanel, made afresh
// whenever it opens: a sample, the font categories, the fonts of the chosen
// one and the tools to keep the user's own categories; the panel's font
// list is the list the drop list chooses from.
#pragma once

#include <string>

#include "engine/ui/controls/menus/drop_list.h"

class FontChooserPanel;

// Makes a font list entry or a head (a FontIcon of the files module)
// showing the font's name in a text of that size. Set when the icon classes
// are registered; null until then, when the lists use plain texts.
using FontIconMaker = NamedDrawingObject* (*)(NamedObject* parent, const char* font, int fontSize, bool head);
extern FontIconMaker g_fontIconMaker;

class FontDropList : public DropList {
 public:
  using DropList::DropList;

  // ---- Drop list
  Frame* CreateStandardListHead() override;
  // The list is the panel's, made when the sheet opens.
  void CreateStandardList() override {}
  void OpenSheet(unsigned char setFocus) override;
  void CloseSheet(unsigned char force) override;
  void ResetHeadText() override;
  NamedDrawingObject* GetInitialFocusItem() override;
  void SetHeadText(const char* text, bool mark, bool redraw) override;

  // ---- Object and drawable side
  void Initialize() override;
  bool ConfigureChildren(void* arg) override;
  int ActionNotify(NamedObject* source, unsigned short code, void* data) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  // Shows the font in the head; a name the system does not know is refused
  // (logged) and leaves the head as it was.
  bool SetText(const char* value, unsigned char flag) override;
  // "<font>" or "<font>,<category>".
  char* GetRegiterString() override;
  void SetRegiterString(const char* value, unsigned char redraw) override;

  // The chosen font; empty for "Default".
  std::string CurrentFont() const { return fontName == "Default" ? std::string() : fontName; }

  std::string fontName;
  std::string category;
  FontChooserPanel* panel = nullptr;  // referenced, in the drop sheet while open

 private:
  void ForgetPanel();
};

// Registers "FontDropList" (after "DropList"); once.
void InitializeFontDropListClass();
