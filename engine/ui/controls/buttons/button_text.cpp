/*
 * Lays out and draws a button's label together with its picture and the underline of its shortcut
 * letter. BuildText settles string and font, and measuring and drawing both start from it.
 * GetTextPosition hands the sizes to one of four placing functions, which work relative to the
 * button's corner; DrawSelf then adds the real position, paints the shape, and draws text before
 * picture. The left and right tags turn their text by a quarter, which affects the font request,
 * the measured size and the starting point alike.
 */
#include "engine/ui/controls/buttons/button_text.h"

#include <algorithm>
#include <cstring>
#include <numbers>

#include "engine/app/app_context.h"
#include "engine/app/interface_style.h"
#include "engine/core/memory.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/drawing_composite.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/buttons/bitmap_spec.h"
#include "engine/ui/controls/buttons/button_shape.h"
#include "engine/ui/controls/paint/device_text.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// The longest text a button draws.
constexpr size_t kMaxButtonText = 1019;
// The Alt modifier of accelerators.
constexpr unsigned long kAcceleratorAlt = 4;

float Px(int n) { return PixelLength(n); }

}  // namespace

ButtonText::ButtonText(unsigned long classId, const char* name, NamedObject* parent)
    : ButtonIcon(classId, name, parent) {
  text.font_weight = 0;
  text.font_size = 0;
}

bool ButtonText::SetText(const char* value, unsigned char redraw) {
  const bool changed = text.SetText(value);
  // Redraws when the text really changed and the caller asked for it; the size is not worked out
  // again here.
  if (changed && redraw) UpdateSelf(0);
  return changed;
}

const char* ButtonText::GetText() { return text.string ? text.string : ButtonIcon::GetText(); }

double ButtonText::TextAngle() {
  if (style & kButtonNoRotate) return 0;
  if (shape == kButtonShapeLeftTag) return -std::numbers::pi / 2;
  if (shape == kButtonShapeRightTag) return std::numbers::pi / 2;
  return 0;
}

// The exact comparison is fine because TextAngle returns either literal zero or a quarter turn.
bool ButtonText::Rotated() { return TextAngle() != 0; }

bool ButtonText::BuildText(FontNode*& font, std::string& out, ShortcutMark& mark) {
  InterfaceStyle* interface = g_appContext ? g_appContext->GetInterfaceStyle(this) : nullptr;
  // Push buttons have a font entry of their own in the interface style. Without a style the entry
  // is null.
  const FontSpec* entry = interface ? (shape == kButtonShapePush ? &interface->pbtn_font : &interface->btn_font) : nullptr;
  const char* nameKey = IsAnonymous() ? nullptr : Name();
  bool any = false;
  {
    // The override lives just for this block, so it has ended before the shortcut search and
    // before the function returns.
    StyleFontOverride override(text, entry);
    any = text.GetTextString(this, font, out, nameKey, kMaxButtonText, TextAngle(), style & kButtonNoTranslation);
  }
  mark = shortcut ? FindShortcutChar(out, shortcut, font) : ShortcutMark{};
  return any;
}

bool ButtonText::GetFontText(FontNode*& font, char* buffer, int size) {
  // Gives the caller an empty string from the start. Below, a buffer of 8 takes 7 characters of a
  // longer text plus the terminator.
  if (buffer && size > 0) buffer[0] = 0;
  std::string out;
  ShortcutMark mark;
  const bool any = BuildText(font, out, mark);
  if (buffer && size > 0) {
    const size_t n = std::min(out.size(), size_t(size - 1));
    std::memcpy(buffer, out.data(), n);
    buffer[n] = 0;
  }
  return any;
}

WH ButtonText::MeasureText(const std::string& shown, FontNode* font, bool any) {
  if (!any || !font) return WH{0, 0};
  WH size = font->StringSize(shown.c_str());
  size.w += Px(1);
  // Turned text swaps its sides. With one unit per pixel, 50 by 12 first becomes 51 by 12, then 12
  // by 52.
  if (Rotated()) size = WH{size.h, size.w + Px(1)};
  return size;
}

WH ButtonText::IconBox(BitmapSpec* icon, bool atLeast16) {
  WH size = icon ? icon->MySize() : WH{0, 0};
  if (atLeast16) {
    if (size.w <= 0) size.w = Px(16);
    if (size.h <= 0) size.h = Px(16);
  }
  return size;
}

// The shape is drawn in the icon's box at the left edge, with the text 4 pixels to its right. The
// align styles have no effect here, and a missing picture still reserves 16 pixels.
void ButtonText::PlaceShapeAsIcon(ButtonTextLayout& l, const WH& box) {
  l.iconSize = IconBox(l.icon, true);
  l.iconAt = XY{0, (box.h - l.iconSize.h) / 2};
  l.textAt = XY{Px(4) + l.iconSize.w, (box.h - l.textSize.h) / 2};
}

void ButtonText::PlaceTextLeft(ButtonTextLayout& l, const WH& box) {
  const float tw = l.textSize.w;
  const float iw = l.iconSize.w;
  float tx = 0;
  if (l.icon) {
    tx = style & kButtonAlignStart ? Px(3)
         : style & kButtonAlignEnd ? box.w - iw - tw - Px(3)
                                   : std::max((box.w - iw - tw - Px(3)) / 2, Px(3));
    // In a box 100 wide, text of 40 and a picture of 16 give a text position of 20.5 and a picture
    // position of 63.5. The limit keeps the picture inside the box when the text is too long.
    l.iconAt = XY{std::min(tx + tw + Px(3), box.w - iw), (box.h - l.iconSize.h) / 2};
  } else {
    tx = style & kButtonAlignStart ? Px(3) : style & kButtonAlignEnd ? box.w - tw - Px(3) : (box.w - tw) / 2;
  }
  l.textAt = XY{tx, (box.h - l.textSize.h) / 2};
}

void ButtonText::PlaceTextAboveOrBelow(ButtonTextLayout& l, const WH& box) {
  const WH t = l.textSize;
  const WH i = l.iconSize;
  if (!l.icon) {
    // Without a picture the align styles act vertically; with one, further down, they act
    // horizontally.
    const float ty = style & kButtonAlignStart ? Px(3) : style & kButtonAlignEnd ? box.h - t.h - Px(3) : (box.h - t.h) / 2;
    l.textAt = XY{(box.w - t.w) / 2, ty};
    return;
  }
  if (style & kButtonTextTop) {
    // The text hangs on the picture's position. In a box 40 high, with text 12 and picture 16, the
    // picture goes to 17 and the text to 3. In a low box the picture is pushed up and takes the
    // text with it.
    l.iconAt.y = t.h + Px(5);
    if (l.iconAt.y + i.h > box.h - Px(2)) l.iconAt.y = box.h - Px(2) - i.h;
    l.textAt.y = l.iconAt.y - t.h - Px(2);
  } else {
    // Centres the pair, but not closer than 3 pixels to the top: the same sizes give 4.5 for the
    // picture and 23.5 for the text.
    l.iconAt.y = std::max((box.h - i.h - t.h - Px(3)) / 2, Px(3));
    l.textAt.y = l.iconAt.y + i.h + Px(3);
  }
  if (style & kButtonAlignStart) {
    l.textAt.x = l.iconAt.x = Px(3);
  } else if (style & kButtonAlignEnd) {
    l.textAt.x = box.w - t.w - Px(3);
    l.iconAt.x = box.w - i.w - Px(3);
  } else {
    l.iconAt.x = (box.w - i.w) / 2;
    l.textAt.x = (box.w - t.w) / 2;
  }
}

void ButtonText::PlaceIconFirst(ButtonTextLayout& l, const WH& box) {
  const float tw = l.textSize.w;
  const float iw = l.iconSize.w;
  if (!l.icon) {
    const float tx = style & kButtonAlignStart ? Px(3) : style & kButtonAlignEnd ? box.w - tw - Px(3) : (box.w - tw) / 2;
    l.textAt = XY{tx, (box.h - l.textSize.h) / 2};
    return;
  }
  // Centring stops at 3 pixels from the left, so a pair that is too wide runs out on the right and
  // the picture stays visible.
  const float ix = style & kButtonAlignStart ? Px(3)
                   : style & kButtonAlignEnd ? box.w - iw - tw - Px(3)
                                             : std::max((box.w - iw - tw - Px(3)) / 2, Px(3));
  l.iconAt = XY{ix, (box.h - l.iconSize.h) / 2};
  l.textAt = XY{ix + iw + Px(3), (box.h - l.textSize.h) / 2};
}

ButtonTextLayout ButtonText::GetTextPosition(const WH& box) {
  ButtonTextLayout l;
  const bool any = BuildText(l.font, l.text, l.shortcut);
  l.textSize = MeasureText(l.text, l.font, any);
  l.icon = GetIcon();
  l.iconSize = IconBox(l.icon, false);
  // The order of these tests decides when several styles are set: shape-as-icon beats text-left,
  // which beats top and bottom. The centre and right text styles are not tested and end in the
  // last branch.
  if (style & kButtonShapeAsIcon)
    PlaceShapeAsIcon(l, box);
  else if (style & kButtonTextLeft)
    PlaceTextLeft(l, box);
  else if (style & (kButtonTextTop | kButtonTextBottom))
    PlaceTextAboveOrBelow(l, box);
  else
    PlaceIconFirst(l, box);
  return l;
}

bool ButtonText::ShortcutUnderline(const ButtonTextLayout& l, ButtonLine& line) {
  // A shortcut letter that does not occur in the text leaves a negative index, and then there is
  // no line to draw.
  if (!shortcut || l.shortcut.index < 0 || l.shortcut.offset < 0 || !l.font) return false;
  const char letter[2] = {l.text[size_t(l.shortcut.index)], 0};
  const float lw = l.font->StringSize(letter).w;
  const float y = l.textAt.y + l.textSize.h - Px(2);
  // The line runs from one pixel before the letter to two pixels short of its end, and sits 2
  // pixels above the lower edge of the text box.
  line.from = XY{l.textAt.x + l.shortcut.offset - Px(1), y};
  line.to = XY{l.textAt.x + l.shortcut.offset + lw - Px(2), y};
  return true;
}

uint32_t ButtonText::EnabledTextColour() {
  // The interface style's colour wins over the button's own, which shows where the style sets
  // none. A push button in the enter-actor default state skips the style's colour. Black is the
  // last resort.
  uint32_t colour = color;
  if (InterfaceStyle* interface = g_appContext ? g_appContext->GetInterfaceStyle(this) : nullptr) {
    if (shape != kButtonShapePush && interface->btn_text_color) colour = interface->btn_text_color;
    if (shape == kButtonShapePush && interface->pbtn_text_color && !(state & kDrawStateEnterActorDefault))
      colour = interface->pbtn_text_color;
  }
  return colour ? colour : PaintBlack();
}

void ButtonText::DrawTextAndUnderline(const ButtonTextLayout& l) {
  if (l.textSize.w <= 0 || l.text.empty()) return;
  ButtonLine line;
  const bool underline = ShortcutUnderline(l, line);
  const int length = int(l.text.size());
  if (IsInert()) {
    const float p = Px(1);
    // The white copy goes first, one pixel down and right; the grey text on top leaves it visible
    // as an engraved edge.
    DrawStringOnDevice(l.textAt.x + p, l.textAt.y + p, l.text.c_str(), length, l.font, PaintWhite(), 0);
    DrawStringOnDevice(l.textAt.x, l.textAt.y, l.text.c_str(), length, l.font, PaintDimGrey(), 0);
    if (underline) {
      DrawPixelLineOnDevice(line.from.x, line.from.y, line.to.x, line.to.y, PaintWhite());
      DrawPixelLineOnDevice(line.from.x + p, line.from.y + p, line.to.x + p, line.to.y + p, PaintDimGrey());
    }
    return;
  }
  const uint32_t colour = EnabledTextColour();
  DrawStringOnDevice(l.textAt.x, l.textAt.y, l.text.c_str(), length, l.font, colour, 0);
  if (underline) DrawPixelLineOnDevice(line.from.x, line.from.y, line.to.x, line.to.y, colour);
}

void ButtonText::DrawSelf(XY& at, WH& size) {
  ButtonTextLayout l = GetTextPosition(size);
  l.textAt = XY{l.textAt.x + at.x, l.textAt.y + at.y};
  l.iconAt = XY{l.iconAt.x + at.x, l.iconAt.y + at.y};
  const bool asIcon = style & kButtonShapeAsIcon;
  bool shapeDrawn = false;
  if (asIcon) {
    // In this mode the on state of a toggle shows as a white face instead of the background
    // colour.
    const uint32_t face = IsToggle() && IsOn() ? PaintWhite() : bkg_color;
    shapeDrawn = DrawButtonShape(l.iconAt, l.iconSize, face);
  } else {
    shapeDrawn = DrawButtonShape(at, size, bkg_color);
  }
  if (shapeDrawn || (style & kButtonPushAnimate)) {
    // On shifts by one pixel down and right, off by one up and left. When the shape serves as the
    // icon, the text stays where it is.
    const float d = IsOn() ? Px(1) : -Px(1);
    l.iconAt = XY{l.iconAt.x + d, l.iconAt.y + d};
    if (!asIcon) l.textAt = XY{l.textAt.x + d, l.textAt.y + d};
  }
  // Turned text starts from another corner of its box: the lower one for the left tag, the right
  // one for the right tag. The conditions must match TextAngle.
  if (!(style & kButtonNoRotate)) {
    if (shape == kButtonShapeLeftTag) l.textAt.y += l.textSize.h;
    if (shape == kButtonShapeRightTag) l.textAt.x += l.textSize.w;
  }
  // The font stays locked while the text is drawn; the unlock below has the same null check, so
  // the two stay paired.
  if (l.font) l.font->Lock();
  DrawTextAndUnderline(l);
  if (l.font) l.font->Unlock();
  // An off button with this style leaves the picture out, but the layout has already kept its
  // place, so the text does not jump when the button goes on.
  if (l.icon && !((style & kButtonIconDrawOnActive) && level < 0.5f))
    DrawIconInBox(l.icon, l.iconAt, l.iconSize, IsInert());
  DrawEnterActorOutline(at, size);
}

WH ButtonText::DefaSize() {
  FontNode* font = nullptr;
  std::string shown;
  ShortcutMark mark;
  const bool any = BuildText(font, shown, mark);
  const WH t = MeasureText(shown, font, any);
  BitmapSpec* icon = GetIcon();
  WH size{0, 0};
  if (style & kButtonShapeAsIcon) {
    const WH i = IconBox(icon, true);
    // No shape margins in this case, because the shape fills the icon's box and not the whole
    // button.
    size = WH{t.w + i.w + Px(4), std::max(i.h, t.h)};
  } else {
    const WH i = IconBox(icon, false);
    if (!icon)
      size = t;
    else if (style & (kButtonTextTop | kButtonTextBottom))
      size = WH{std::max(i.w, t.w), i.h + Px(2) + t.h};
    else
      size = WH{i.w + Px(3) + t.w, std::max(i.h, t.h)};
    AddShapeMargins(shape, size, this);
  }
  // A button with neither text nor picture still gets a size that can be seen and clicked.
  if (size.w <= 0) size.w = Px(16);
  if (size.h <= 0) size.h = Px(16);
  return size;
}

bool ButtonText::ConfigureChildren(void*) {
  flags |= kObjConfiguring;
  const bool badW = UnusableButtonSide(width);
  const bool badH = UnusableButtonSide(height);
  if (badW || badH) {
    const WH d = DefaSize();
    // Replaces just the unusable side, so a width that was given survives a missing height.
    SizeConfigure(badW ? d.w : width, badH ? d.h : height, 1);
  }
  flags &= ~kObjConfiguring;
  flags |= kObjConfigured;
  return true;
}

const char* ButtonText::IndexName() {
  if (state & kDrawStateParentIndexName) return nullptr;
  // The first non-null entry of name, info and text wins, even when it is an empty string. A
  // leading "@" is cut off: "@ok" gives "ok".
  const char* name = !IsAnonymous() && Name() ? Name() : info ? info : text.string;
  return name && name[0] == '@' ? name + 1 : name;
}

unsigned long ButtonText::GetForegroundColor(unsigned char inherit) {
  if (inherit && !color) return ButtonIcon::GetForegroundColor(inherit);
  return color;
}

void ButtonText::Initialize() {
  if (shortcut) {
    // The cast to unsigned char keeps characters above 127 from turning into negative key codes.
    // Without a composite as view holder, no accelerator is registered.
    if (auto* holder = dynamic_cast<DrawingComposite*>(GetViewHolder()))
      holder->AddAcceleratorObject(static_cast<unsigned char>(shortcut), kAcceleratorAlt, this);
  }
  ButtonIcon::Initialize();
}

void ButtonText::WhenAttributeChanged(void* member) {
  const unsigned long ready = static_cast<unsigned long>(kObjInitialized) | kObjConfigured;
  // Both flags must be set: a language change before the button is initialized and configured asks
  // for no visual update. Other members just go on to the base class.
  if (member == &text.language && (flags & ready) == ready) {
    buttonFlags |= kButtonVisualPending;
    VisualUpdateRequest(this);
  }
  ButtonIcon::WhenAttributeChanged(member);
}

void ButtonText::Clearance() {
  text.Clearance();
  ButtonIcon::Clearance();
}
