// Icon (script class "Icon"): a list entry that shows a small picture and
// a text, marked when its list has it selected; a press chooses it in its
// list. StringIcon (script class "StringIcon") is the icon that shows one
// string: the entries of drop lists, pop-up lists and history editors.
#pragma once

#include "engine/platform/sizable.h"

class FontNode;

class Icon : public Sizable {
 public:
  Icon(unsigned long classId, const char* name, NamedObject* parent);

  void Clearance() override;
  // The picture is let go before the children, which may hold it.
  void BeforeChildClearance() override;
  // The picture going is forgotten.
  void* RefObjectDeleted(NamedObject* gone) override;
  bool SetText(const char* value, unsigned char update) override;
  const char* GetText() override { return text; }
  bool GetFontText(FontNode*& font, char* buffer, int size) override;
  void DefaSizeSettings() override;
  void DrawSelf(XY& position, WH& size) override;
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  // A hit anywhere on the entry counts as a hit on its text.
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;

  // Replaces the text (a copy; null clears it).
  void SetIconText(const char* value);
  // The picture, then the text beside it, on the selection colour when the
  // list has the icon selected, with a dotted frame then.
  void DrawIconAndFocusRect(const XY& position, const WH& size);
  FontNode* TextFont();
  // Whether the enclosing list has the icon selected.
  bool IsChosen();

  char* text = nullptr;       // owned
  char* font_name = nullptr;  // owned
  int font_size = 0;
  NamedObject* image = nullptr;  // referenced
};

class StringIcon : public Icon {
 public:
  using Icon::Icon;
  // Of the script class "StringIcon".
  StringIcon(const char* name, NamedObject* parent);
};

// The icon a node is, or null.
Icon* IconOf(TreeNode* node);

// Registers "Icon" and "StringIcon"; once.
void InitializeIconClasses();
