/*
 * Keeps a font's name, kind and picture in step for the entries and heads of font lists. The text
 * is the key: each change of it looks the font up again, which decides the symbol flag, the font
 * used for drawing and the context icon shown. Drawing fills in a missing font name, and a head
 * differs from an entry in how it places its text and handles events.
 */
#include "engine/files/font_icon.h"

#include <cstring>

#include "engine/app/app_context.h"
#include "engine/app/app_fonts.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/font_node.h"
#include "engine/ui/controls/inputs/font_drop_list.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

constexpr uint16_t kSymbolCharSet = 3;
constexpr float kEntryWidth = 200;
constexpr float kEntryHeight = 20;
// The room an icon keeps above its text.
constexpr float kTextPad = 2;

NamedDrawingObject* MakeFontIcon(NamedObject* parent, const char* font, int fontSize, bool head) {
  auto* icon = new FontIcon(parent, font, fontSize, head);
  icon->Initialize();
  return icon;
}

}  // namespace

// The text is set before the lookup, which finds the font by it.
FontIcon::FontIcon(NamedObject* parent, const char* font, int fontSize, bool head)
    : StringIcon(nullptr, parent), head_(head) {
  font_size = fontSize;
  SetIconText(font);
  TakeFontKind();
}

void FontIcon::TakeFontKind() {
  const FontNameNode* font = g_appContext && text ? g_appContext->FindFontName(text) : nullptr;
  trueType = font ? font->trueType : 0;
  charSet = font ? font->charSet : 0;
  symbol = charSet == kSymbolCharSet;
}

// Leaves at once when the picture stays the same, so its reference is not dropped and taken again.
void FontIcon::ShowKindIcon() {
  NamedObject* kind = g_appContext ? g_appContext->GetIcon(this, trueType ? "TTFont" : "CFFont") : nullptr;
  if (kind == image) return;
  if (image) image->SubRefObject(this);
  image = kind;
  if (image) image->AddRefObject(this);
}

bool FontIcon::SetText(const char* value, unsigned char update) {
  SetIconText(value);
  TakeFontKind();
  // A stale name is replaced, or cleared for a symbol font so that its text is drawn in the
  // default font. A missing name is left for DrawSelf to fill.
  if (font_name && (!text || std::strcmp(font_name, text) != 0)) {
    MemFree(font_name);
    font_name = symbol || !text ? nullptr : NewString(text);
  }
  ShowKindIcon();
  if (update) UpdateSelf(0);
  return true;
}

void FontIcon::DefaSizeSettings() {
  NamedDrawingObject* up = DrawableOf(ParentObject());
  // A negative size means none was given; sizes already set are kept.
  if (width < 0) width = up ? up->ClientSize().w : Pixels(kEntryWidth);
  if (height < 0) height = Pixels(kEntryHeight);
}

void FontIcon::DrawSelf(XY& position, WH& size) {
  if (!font_name && !symbol && text) font_name = NewString(text);
  if (!head_) return DrawIconAndFocusRect(position, size);
  // A head is lower than its font may be: the name is centred in it.
  FontNode* font = TextFont();
  const float textHeight = font ? font->StringSize(text ? text : "X").h : 0;
  // With a height of 20, a text height of 14 and a pixel scale of 1, the offset is (20 - 14) / 2 -
  // 2 = 1; the drawing adds the 2 back above the text.
  const XY centred{position.x, position.y + (size.h - textHeight) / 2 - Pixels(kTextPad)};
  DrawIconAndFocusRect(centred, size);
}

int FontIcon::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  if (head_) return Sizable::WhenEvent(window, code, event);
  return StringIcon::WhenEvent(window, code, event);
}

void FontIcon::Initialize() {
  // The picture is chosen first, so that the base initialization finds it in place.
  ShowKindIcon();
  StringIcon::Initialize();
  Group();
}

void InitializeFontIcons() { g_fontIconMaker = MakeFontIcon; }
