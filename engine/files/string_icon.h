// StringIcon (script class "StringIcon"): an icon that shows a text in its
// own font and keeps the children given in script text. In lists that are
// no trees it is the plain entry of drop lists, pop-up lists and history
// editors (Icon::IsListEntry); in trees its children expand and collapse,
// sorted by their texts with "Sort". "Add" makes a child that shows a text
// in this icon's font; renaming in place replaces the text, never a name.
#pragma once

#include <cstdint>
#include <string>

#include "engine/files/icon.h"

class LanguageSpec;

class StringIcon : public Icon {
 public:
  using Icon::Icon;
  // Of the script class "StringIcon".
  StringIcon(const char* name, NamedObject* parent);

  bool KeepsChildren() override { return true; }
  // Without a text: none for an anonymous icon, else its name; a text
  // beginning with "@" is translated without the "@"; both unless
  // "NoTranslate".
  const char* GetText() override;
  // The text (else the name) in the icon's font; "@" texts translated
  // unless "NoTranslate".
  bool GetFontText(FontNode*& font, char* buffer, int size) override;
  // Replaces the text (an empty one clears it) and lays the icon out again.
  bool SetText(const char* value, unsigned char update) override;
  // A change of the text or its font lays the icon out again.
  void WhenAttributeChanged(void* member) override;
  // A non-empty text replaces the shown text.
  bool RenameItem(const char* text) override;
  // Puts the string icon children in the byte order of their texts
  // (descending with "Descend"); only with children and when the view shows
  // leaves.
  bool ExpandSorted(unsigned long viewStyle, NamedDrawingObject* target) override;
  // A new string icon.
  NamedObject* NewObject(const char* name, NamedObject* parent) override;
  FontNode* TextFont() override;

  // A child string icon that shows `shown` in this icon's font; the icon
  // expands to show it.
  StringIcon* Add(const char* shown);

  uint32_t font_style = 0;  // "FontStyle" bits
  int32_t font_weight = 0;
  uint16_t char_set = 0;
  LanguageSpec* language = nullptr;

 private:
  std::string shownText_;
};

// Registers "StringIcon" under "Icon"; once.
void InitializeStringIconClass();
