// FontIcon: the entry of a font list and the head of a font drop list. It
// shows a font's name drawn in that font, beside the context icon "TTFont"
// for TrueType fonts or "CFFont" for others; symbol fonts show their names
// in the default font, as their glyphs are no letters.
#pragma once

#include <cstdint>

#include "engine/files/string_icon.h"

class FontIcon : public StringIcon {
 public:
  // An entry of the font, or a drop list's head; `fontSize` is the size of
  // its text.
  FontIcon(NamedObject* parent, const char* font, int fontSize, bool head);

  // The text names the font: the font's name and kind follow it.
  bool SetText(const char* value, unsigned char update) override;
  // The parent's client width (200 pixels without a parent), 20 high.
  void DefaSizeSettings() override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;
  // A head is no entry of a list: a press does not choose it.
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  void Initialize() override;

  uint8_t trueType = 0;
  uint8_t symbol = 0;
  uint16_t charSet = 0;

 private:
  bool head_ = false;

  void TakeFontKind();
  void ShowKindIcon();
};

// Lets the font drop lists make their entries and heads as FontIcons; once.
void InitializeFontIcons();
