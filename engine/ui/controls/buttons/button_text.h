// ButtonText (script class "ButtonText"): an icon button with a text of
// its own font, colour and shortcut letter beside, above or below the
// icon.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/text/shortcut_text.h"
#include "engine/ui/controls/text/text_value.h"

class FontNode;

// Where a text button's text and icon stand inside a box.
struct ButtonTextLayout {
  std::string text;  // as drawn, the shortcut appended when missing
  FontNode* font = nullptr;
  ShortcutMark shortcut;
  XY textAt{0, 0};
  WH textSize{0, 0};
  BitmapSpec* icon = nullptr;
  XY iconAt{0, 0};
  WH iconSize{0, 0};
};

// A line from `from` to `to`.
struct ButtonLine {
  XY from{0, 0};
  XY to{0, 0};
};

class ButtonText : public ButtonIcon {
 public:
  ButtonText(unsigned long classId, const char* name, NamedObject* parent);

  bool SetText(const char* text, unsigned char redraw) override;
  const char* GetText() override;
  // The string to draw and its font, the interface style's button font
  // standing in for the fields it sets; false when there is nothing to
  // draw.
  bool GetFontText(FontNode*& font, char* buffer, int size) override;
  // The same into a string, with the shortcut letter found or appended.
  bool BuildText(FontNode*& font, std::string& out, ShortcutMark& mark);
  // Text and icon laid out in a box of that size, from its top left.
  ButtonTextLayout GetTextPosition(const WH& box);
  // The underline of the shortcut letter of a layout; none when the
  // letter was appended.
  bool ShortcutUnderline(const ButtonTextLayout& layout, ButtonLine& line);
  const char* IndexName() override;
  unsigned long GetForegroundColor(unsigned char inherit) override;
  virtual void SetForeroundColor(unsigned long colour) { color = uint32_t(colour); }
  unsigned long ObjTag() override { return 33558529; }

  using ButtonIcon::DrawSelf;
  void DrawSelf(XY& at, WH& size) override;
  WH DefaSize() override;
  bool ConfigureChildren(void* unused) override;
  void Initialize() override;
  void WhenAttributeChanged(void* member) override;
  void Clearance() override;

  uint32_t color = 0;  // 0 inherit
  Text text;
  char shortcut = 0;

 private:
  // The text's angle: the side tags turn it unless "NoRotate".
  double TextAngle();
  bool Rotated();
  WH MeasureText(const std::string& shown, FontNode* font, bool any);
  WH IconBox(BitmapSpec* icon, bool atLeast16);
  void PlaceShapeAsIcon(ButtonTextLayout& l, const WH& box);
  void PlaceTextLeft(ButtonTextLayout& l, const WH& box);
  void PlaceTextAboveOrBelow(ButtonTextLayout& l, const WH& box);
  void PlaceIconFirst(ButtonTextLayout& l, const WH& box);
  uint32_t EnabledTextColour();
  void DrawTextAndUnderline(const ButtonTextLayout& l);
};
