/*
 * Implements a menu entry that measures and paints itself, opens a sheet of further entries and
 * reports when it is chosen. Its text, shortcut suffix, accelerator and indicator are resolved by
 * the same helpers for sizing and drawing, so the two agree on what is shown. Events and
 * accelerator keys move sheetState between idle, highlighted, open and pressed again, while the
 * holder composite carries the child focus and the menu-mode flag that entries share. A choice
 * runs the script handler or follows the link, then collapses the chain of sheets, and last
 * notifies the connection or the application.
 */
#include "engine/ui/controls/menus/menu_item.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/app/app_context.h"
#include "engine/app/interface_style.h"
#include "engine/core/memory.h"
#include "engine/platform/accelerator.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/script_context.h"
#include "engine/script/types/value.h"
#include "engine/ui/controls/menus/drop_sheet.h"
#include "engine/ui/controls/paint/button_paint.h"
#include "engine/ui/controls/paint/device_text.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/paint/shape_paint.h"

namespace {

// Texts are measured and drawn up to this many characters.
constexpr size_t kMenuTextLimit = 256;
// The font style "AsIs" of generated items.
constexpr uint32_t kMenuFontStyleAsIs = 1;

// Layout distances in this file are pixel counts that pass through here, so they follow the length
// of one pixel in drawing units.
float MenuPx(float n) { return n * PixelLength(1); }

bool IsMenu(NamedObject* object) { return dynamic_cast<Menu*>(object) != nullptr; }

// A stored side that gives no size: unset, not positive, relative or a
// non-positive pixel count.
bool UnusableMenuSide(float v) {
  // Pixel counts are stored as 120000 plus the count, so 119990 means minus 10 pixels and 120000
  // itself means none; both count as unusable.
  return v <= 0 || v == 100000.0f || (v >= 200000.0f && v <= 600000.0f) || (v > 110000.0f && v <= 120000.0f);
}

// The length a stored side stands for when it is kept: plain, or a
// positive pixel count.
float StoredLength(float v) {
  if (UnusableMenuSide(v)) return 0;
  // A stored 120016 yields the length of 16 pixels.
  if (v > 120000.0f && v < 200000.0f) return MenuPx(v - 120000.0f);
  return v < 100000.0f ? v : 0;
}

// A new length in the form of the stored side: a pixel count stays one.
float StoredAsBefore(float stored, float length) {
  // With 120010 stored and a needed length of 16 pixels the result is 120016; a stored -1 takes
  // the plain length.
  if (stored >= 110000.0f && stored < 200000.0f) return 120000.0f + length / MenuPx(1);
  return length;
}

// The handler's return value is cleared and dropped; what counts is `ran`, which decides in
// Activate whether the link is followed.
void RaiseMenuHandler(NamedDrawingObject* object, const char* handler, bool& ran) {
  TaggedValue result;
  ran = object->CallScriptHandler(handler, nullptr, result);
  result.Clearance();
}

}  // namespace

// Null gives null, so callers pass a parent or focus child without checking it first.
MenuItem* MenuItemOf(NamedObject* object) { return dynamic_cast<MenuItem*>(object); }

MenuItem::MenuItem(unsigned long classId, const char* name, NamedObject* parent, bool byClassName)
    : DropItem(classId, name, parent) {
  item_type = g_scriptContext ? g_scriptContext->GetObjectClass("MenuItem") : nullptr;
  draw_style |= kDrawStyleCursorSensitive;
  text.font_style = byClassName ? 0 : kMenuFontStyleAsIs;
  text.font_weight = 400;
  text.font_size = byClassName ? 16 : 0;
}

// ---- Text and font ------------------------------------------------------------------------

bool MenuItem::MenuFontText(FontNode*& font, std::string& out) {
  // The text comes from text.string or, for a named item, from the name used as key; the font
  // falls back to the application's default.
  InterfaceStyle* interface = g_appContext ? g_appContext->GetInterfaceStyle(this) : nullptr;
  const char* nameKey = IsAnonymous() ? nullptr : Name();
  bool any = false;
  {
    // The inner block ends the override's lifetime right after the lookup, before the fallbacks
    // below run.
    StyleFontOverride override(text, interface ? &interface->menu_font : nullptr);
    any = text.GetTextString(this, font, out, nameKey, kMenuTextLimit, 0, false);
  }
  // A key without a translation shows itself.
  const char* key = text.string ? text.string : nameKey;
  // Only an unset text or one that starts with '@' counts as a key: "@open" without a translation
  // shows "open", while an ordinary text that comes out empty stays empty.
  if (out.empty() && key && (!text.string || key[0] == '@')) {
    out = key[0] == '@' ? key + 1 : key;
    any = !out.empty();
  }
  if (!font && g_appContext) font = g_appContext->DefaultFont();
  return any;
}

bool MenuItem::GetFontText(FontNode*& font, char* buffer, int size) {
  std::string shown;
  const bool any = MenuFontText(font, shown);
  if (buffer && size > 0) {
    // One byte is kept for the terminating zero, so a buffer of 8 takes at most 7 characters. The
    // return value tells whether there is a text, not whether it fitted.
    const size_t n = std::min(shown.size(), size_t(size - 1));
    std::memcpy(buffer, shown.data(), n);
    buffer[n] = 0;
  }
  return any;
}

bool MenuItem::GetShortcutChar(const std::string& shown, FontNode* font, char& letter, float& offset) {
  letter = 0;
  offset = -1;
  // With kDropShortcutAtEnd the search is skipped on purpose: the false result makes
  // GetSuffixString append the letter in brackets.
  if ((style & kDropShortcutAtEnd) || !shortcut) return false;
  // Folds ASCII letters only, so the match ignores case without depending on the locale.
  const auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; };
  const size_t at = std::find_if(shown.begin(), shown.end(), [&](char c) { return fold(c) == fold(shortcut); }) -
                    shown.begin();
  if (at >= shown.size()) return false;
  // The letter is taken as the text spells it, so that the underline gets the width of the drawn
  // character. For "Save" with shortcut 'A' it is 'a', and the offset is the width of "S".
  letter = shown[at];
  offset = font ? font->StringSize(shown.c_str(), int(at)).w : 0;
  return true;
}

std::string MenuItem::GetSuffixString(bool found) {
  std::string suffix;
  // `found` must be the result of GetShortcutChar for the same text. Shortcut 'S' not found,
  // together with kDropWithDialog, gives "(S)...".
  if (shortcut && !found) suffix = std::string("(") + shortcut + ")";
  if (style & kDropWithDialog) suffix += "...";
  return suffix;
}

bool MenuItem::SetText(const char* value, unsigned char) {
  // The old rectangle has to be taken before the sides are reset, because the owner gets it in
  // Reconfigure as the item's former place.
  const XYWH old{x, y, Size().w, Size().h};
  // A null or empty value removes the text, after which a named item shows its name again.
  if (!value || !*value) {
    MemFree(text.string);
    text.string = nullptr;
  } else {
    text.SetText(value);
  }
  // DefaSizeSettings only enlarges a side. Resetting both to -1 makes them count as zero length,
  // so a shorter text can shrink the item.
  width = height = -1.0f;
  DefaSizeSettings();
  if (NamedDrawingObject* owner = DrawableOf(parent)) {
    XYWH before = old;
    owner->Reconfigure(this, this, &before);
  }
  return true;
}

const char* MenuItem::GetText() { return text.string ? text.string : DropItem::GetText(); }

// ---- Size ---------------------------------------------------------------------------------

void MenuItem::DefaSizeSettings() {
  // The width sums a 12 pixel left column, the text, the optional parts and a 4 pixel right
  // margin. A text of 40 pixels with an accelerator of 30 needs 12 + 40 + 30 + 8 + 4 = 94 pixels;
  // with an indicator instead of the accelerator it needs 68.
  float w = MenuPx(12);
  float h = 0;
  const bool indicator = drop_sheet && !(style & kDropHideIndicator);
  if (style & kDropHideText) {
    if (indicator) {
      w += MenuPx(12);
      h = std::max(h, MenuPx(8));
    }
  } else {
    FontNode* font = nullptr;
    std::string shown;
    if (!MenuFontText(font, shown)) shown = "l";
    const WH textSize = font ? font->StringSize(shown.c_str()) : WH{0, 0};
    w += textSize.w;
    h = textSize.h;
    char letter = 0;
    float offset = 0;
    const std::string suffix = GetSuffixString(GetShortcutChar(shown, font, letter, offset));
    if (!suffix.empty() && font) {
      const WH s = font->StringSize(suffix.c_str());
      w += s.w + MenuPx(2);
      h = std::max(h, s.h);
    }
    // An accelerator takes the place of the indicator in the width; the room for the two is not
    // added up.
    if (acc && font) {
      const WH a = font->StringSize(acc);
      w += a.w + MenuPx(8);
      h = std::max(h, a.h);
    } else if (indicator) {
      w += MenuPx(12);
      h = std::max(h, MenuPx(8));
    }
  }
  w += MenuPx(4);
  h += MenuPx(4);
  // The item is at least as large as its children need.
  const WH children = DefaChildrenSize();
  w = std::max(w, children.w);
  h = std::max(h, children.h);
  // A side that is already long enough stays untouched, so a larger size set from outside
  // survives; a side that grows keeps its stored form.
  if (StoredLength(width) < w) width = StoredAsBefore(width, w);
  if (StoredLength(height) < h) height = StoredAsBefore(height, h);
}

bool MenuItem::ConfigureChildren(void* unused) {
  // The size is settled before the base class lays out the children. The flag then lets
  // WhenAttributeChanged repeat the layout when the text changes.
  DefaSizeSettings();
  configuredOnce_ = true;
  return DropItem::ConfigureChildren(unused);
}

// ---- Drawing ------------------------------------------------------------------------------

void MenuItem::DrawSelf(XY& at, WH& size) {
  // The background goes first, since it would paint over the check, text and indicator.
  DrawBackground(at, size);
  DrawCheck(at);
  // The 11 pixels, and one more added in DrawMenuText, match the 12 pixel left column that
  // DefaSizeSettings reserves for the check mark.
  DrawMenuText(at.x + MenuPx(11), at.y);
  DrawIndicator(at.x, at.y);
}

void MenuItem::DrawBackground(const XY& at, const WH& size) {
  unsigned flags = (state & kDrawStateDisabled) ? unsigned(kPaintDisabled) : 0u;
  if (style & kDropDisableHighlight) return;
  // A cursor-sensitive item, as the constructor makes it, has no background until it is
  // highlighted or open. Without that style the button is painted in every state and looks pressed
  // when not idle.
  if (draw_style & kDrawStyleCursorSensitive) {
    if (sheetState == kSheetIdle) return;
  } else if (sheetState != kSheetIdle) {
    flags |= kPaintPressed;
  }
  PaintButtonRect(XY{at.x + MenuPx(1), at.y}, WH{size.w - MenuPx(2), size.h - MenuPx(1)}, PaintSilver(),
                  PaintSilver(), flags);
}

void MenuItem::DrawCheck(const XY& at) {
  if (!(style & kDropChecked)) return;
  PaintCheck(at, Size(), IsDisabled() ? PaintSilver() : PaintBlack());
}

void MenuItem::DrawIndicator(float px, float py) {
  if ((style & kDropHideIndicator) || !firstChild) return;
  const WH size = Size();
  const unsigned flags = (state & kDrawStateDisabled) ? unsigned(kPaintDisabled) : 0u;
  // The 8 pixel box ends 4 pixels before the right edge and is centred in height: in an item 20
  // pixels high it starts 6 pixels down.
  const XY at{px + size.w - MenuPx(12), py + (size.h - MenuPx(8)) / 2};
  if (style & kDropSidePop) {
    PaintButtonTriRight(at, WH{MenuPx(8), MenuPx(8)}, PaintBlack(), PaintSilver(), flags);
  } else if (style & kDropInPop) {
    PaintButtonRect(at, WH{MenuPx(8), MenuPx(4)}, PaintBlack(), PaintSilver(), flags);
  } else {
    PaintButtonTriDown(at, WH{MenuPx(8), MenuPx(8)}, PaintBlack(), PaintSilver(), flags);
  }
}

void MenuItem::DrawMenuText(float px, float py) {
  if (style & kDropHideText) return;
  FontNode* font = nullptr;
  std::string shown;
  // Without a text nothing is drawn, the accelerator included. This return comes before Lock, so
  // each Lock below meets its Unlock.
  if (!MenuFontText(font, shown) || !font) return;
  font->Lock();
  const WH size = Size();
  const WH textSize = font->StringSize(shown.c_str());
  const float top = py + (size.h - textSize.h) / 2;
  char letter = 0;
  float offset = 0;
  const bool found = GetShortcutChar(shown, font, letter, offset);
  const std::string suffix = GetSuffixString(found);
  // A one-character string, needed to measure the underlined letter by itself.
  const char underlined[2] = {letter, 0};
  // The underline sits at 85 percent of the text height, 17 units below the top for a height of
  // 20.
  const float lineY = top + 0.85f * textSize.h;
  const float lineW = found ? font->StringSize(underlined).w : 0;
  InterfaceStyle* interface = g_appContext ? g_appContext->GetInterfaceStyle(this) : nullptr;
  // A colour of 0 means unset: the item's own colour wins, then the interface style's, then black.
  uint32_t colour = color ? color : (interface && interface->menu_color ? interface->menu_color : PaintBlack());
  const float one = MenuPx(1);
  if (!(state & kDrawStateDisabled)) {
    DrawStringOnDevice(px + one, top, shown.c_str(), 0, font, colour, 0);
    if (found) DrawPenLineOnDevice(px + one + offset, lineY, px + one + offset + lineW, lineY, one, colour);
    if (!suffix.empty()) DrawStringOnDevice(px + textSize.w + MenuPx(3), top, suffix.c_str(), 0, font, colour, 0);
  } else {
    // A disabled text is embossed: a light copy, then a dim grey one shifted a pixel up and left
    // over it. If the text colour is white, the light copy turns silver.
    const uint32_t light = SamePaintColour(colour, PaintWhite()) ? PaintSilver() : PaintWhite();
    DrawStringOnDevice(px + one, top, shown.c_str(), 0, font, light, 0);
    DrawStringOnDevice(px, top - one, shown.c_str(), 0, font, PaintDimGrey(), 0);
    if (found) {
      DrawPenLineOnDevice(px + offset, lineY, px + offset + lineW, lineY, one, light);
      DrawPenLineOnDevice(px + offset + one, lineY + one, px + offset + lineW + one, lineY + one, one, PaintDimGrey());
    }
    if (!suffix.empty()) {
      DrawStringOnDevice(px + textSize.w + MenuPx(3), top, suffix.c_str(), 0, font, PaintWhite(), 0);
      DrawStringOnDevice(px + textSize.w + MenuPx(2), top - one, suffix.c_str(), 0, font, PaintDimGrey(), 0);
    }
  }
  if (acc) {
    const WH accSize = font->StringSize(acc);
    // `px` already lies 11 pixels inside the item, so subtracting 16 puts the accelerator's right
    // end 5 pixels before the item's right edge.
    const float accX = px + size.w - MenuPx(16) - accSize.w;
    const float accY = py + (size.h - accSize.h) / 2;
    if (state & kDrawStateDisabled) {
      DrawStringOnDevice(accX + one, accY + one, acc, 0, font, PaintWhite(), 0);
      DrawStringOnDevice(accX, accY, acc, 0, font, PaintDimGrey(), 0);
    } else {
      DrawStringOnDevice(accX, accY, acc, 0, font, colour, 0);
    }
  }
  font->Unlock();
}

// ---- Choosing, opening and closing --------------------------------------------------------

void MenuItem::Collapse(unsigned short code) {
  // Runs once per level: each item frees its holder's focus, reports upwards, closes the sheets
  // around and below it, and passes the same code to the next drop item above. A holder that is
  // itself a menu keeps its menu mode.
  DrawingComposite* holder = Holder();
  if (holder) {
    holder->ChildReleaseFocus();
    if (!IsMenu(holder)) holder->status &= ~kCompositeMenuMode;
  }
  // The choice rises until an ancestor takes it (frames pass it on); the
  // sheet hands it to its drop item with the chosen item as data.
  for (NamedObject* up = ParentObject(); up; up = up->ParentObject())
    if (up->ActionNotify(this, code, nullptr) == 0 || DropSheetOf(up)) break;
  if (DropSheet* sheet = DropSheetOf(holder)) sheet->CloseWindow();
  if (sheetState != kSheetIdle) CloseSheet(1);
  // The chain of sheets closes up to the first drop item outside a sheet.
  for (NamedObject* up = ParentObject(); up; up = up->ParentObject()) {
    if (DropItem* item = DropItemOf(up)) {
      item->Collapse(code);
      return;
    }
  }
}

void MenuItem::Activate() {
  // The order matters: the handler runs first, the link is followed only if no handler ran, and
  // the sheets are closed before the choice is reported.
  bool ran = false;
  RaiseMenuHandler(this, "OnSelected", ran);
  if (!ran && link && g_platformContext) g_platformContext->LoadHyperTarget(link, target, this);
  Collapse(kDropSelectionMade);
  // The outermost menu stays while the application hears of the choice.
  NamedObject* kept = Holder();
  // Climbs from menu to the menu holding its parent item. For an entry two sheets deep, `kept`
  // ends as the outer sheet; for an item outside any menu it is the plain holder.
  for (NamedObject* up = kept; IsMenu(up);) {
    kept = up;
    MenuItem* item = MenuItemOf(up->ParentObject());
    up = item ? item->Holder() : nullptr;
  }
  // The former flag is remembered so that a choice made while the menu was already marked does not
  // clear the outer mark.
  const unsigned long wasInUse = kept ? (kept->flags & kNodeInUse) : 0;
  if (kept) kept->flags |= kNodeInUse;
  // The application hears of the choice only when no connection took it.
  if (!NotifyConnection(this, kMenuChosen, nullptr)) {
    NamedObject* application = g_scriptContext ? g_scriptContext->appModel : nullptr;
    if (application) application->ActionNotify(this, kMenuChosen, nullptr);
  }
  if (kept && !wasInUse) kept->flags &= ~kNodeInUse;
}

NamedDrawingObject* MenuItem::GetInitialFocusItem() {
  if (!drop_sheet) return nullptr;
  return drop_sheet->FirstClientOffspringInType(ClassIdByName("MenuItem"), 0);
}

void MenuItem::OpenSheet(unsigned char setFocus) {
  // Does nothing for a disabled item, one without a sheet or one already open, so repeated calls
  // do not run "OnOpen" again.
  if (IsDisabled() || sheetState >= kSheetOpen || !drop_sheet) return;
  SetSheetState(kSheetOpen);
  if (HandlerAgrees("OnOpen")) drop_sheet->OpenWindow(nullptr, 1);
  if (!setFocus) return;
  if (MenuItem* first = MenuItemOf(GetInitialFocusItem())) {
    first->sheetState = kSheetHighlighted;
    drop_sheet->ChildRequestFocus(first, 0, 1);
  }
}

void MenuItem::CloseSheet(unsigned char force) {
  // The sheet is closed while sheetState still says it is open; the changes below would hide that.
  if (sheetState >= kSheetOpen && drop_sheet) drop_sheet->CloseWindow();
  // A forced close returns the item to idle and frees the grab that a press gave to the menu bar.
  // An unforced one leaves an open item highlighted, so the user can go on from it.
  if (force) {
    if (sheetState == kSheetIdle) return;
    SetSheetState(kSheetIdle);
    Frame* bar = EnclosingMenuBar();
    DrawingComposite* barHolder = bar ? dynamic_cast<DrawingComposite*>(bar->GetViewHolder()) : nullptr;
    if (barHolder && barHolder->GrabChild() == bar) barHolder->ChildReleaseGrab();
    return;
  }
  if (sheetState >= kSheetOpen) SetSheetState(kSheetHighlighted);
}

void MenuItem::OpenByUser() {
  // Unlike OpenSheet, this asks AddContents instead of "OnOpen" and switches the holder to menu
  // mode, in which moving over a neighbour opens its sheet.
  SetSheetState(kSheetOpen);
  if (drop_sheet && AddContents()) drop_sheet->OpenWindow(nullptr, 1);
  if (DrawingComposite* holder = Holder()) {
    holder->ChildRequestFocus(this, 0, 1);
    holder->status |= kCompositeMenuMode;
  }
}

void MenuItem::Highlight() {
  if (DrawingComposite* holder = Holder()) holder->ChildRequestFocus(this, 0, 0);
  // Set after the focus request, so the item ends highlighted whatever the request did to its
  // state.
  sheetState = kSheetHighlighted;
  UpdateSelf(0);
}

Frame* MenuItem::EnclosingMenuBar() {
  for (NamedObject* up = ParentObject(); up; up = up->ParentObject()) {
    // The search ends at the first composite, so an item inside a sheet gets null even if that
    // sheet was opened from a bar.
    if (dynamic_cast<DrawingComposite*>(up)) return nullptr;
    if (up->IsObjectOf("MenuBar") || up->IsObjectOf("DockableMenuBar")) return FrameOf(up);
  }
  return nullptr;
}

// ---- Accelerators -------------------------------------------------------------------------

void MenuItem::RegisterAccelerator() {
  auto* application = dynamic_cast<DrawingComposite*>(g_scriptContext ? g_scriptContext->appModel : nullptr);
  if (!application) return;
  // A top-level item with a shortcut answers to Alt and the upper-case letter, 'f' as Alt+F, and
  // its accelerator text is then not registered.
  if ((style & kDropToplevel) && shortcut) {
    application->AddAcceleratorObject(static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(shortcut))),
                                      kAccelAlt, this);
    acceleratorRegistered_ = true;
    return;
  }
  if (!acc) return;
  unsigned key = 0;
  unsigned long modifiers = 0;
  ParseAccelerator(acc, key, modifiers);
  // A text that yields no key registers nothing, and the flag stays false for Clearance.
  if (!key) return;
  application->AddAcceleratorObject(key, modifiers, this);
  acceleratorRegistered_ = true;
}

void MenuItem::AcceleratorKey(NamedObject*) {
  // An item without a sheet is chosen at once. One with a sheet opens on the first key and is
  // chosen if the key comes while it is open.
  if (!drop_sheet || sheetState >= kSheetOpen) {
    Activate();
    return;
  }
  DrawingComposite* holder = Holder();
  if (holder) holder->ChildRequestFocus(this, 0, 1);
  SetSheetState(kSheetOpen);
  if (AddContents()) drop_sheet->OpenWindow(nullptr, 1);
  if (holder) holder->status |= kCompositeMenuMode;
}

// ---- Object side --------------------------------------------------------------------------

void MenuItem::Initialize() {
  DropItem::Initialize();
  RegisterAccelerator();
  // An item that is neither top-level nor pull-down opens sideways, which also gives it the
  // right-pointing indicator.
  if (!(style & (kDropToplevel | kDropPullDown))) style |= kDropSidePop;
}

void MenuItem::Clearance() {
  // The application was given this object as the accelerator's target, so the entry is removed
  // before the item is taken apart.
  if (acceleratorRegistered_) {
    auto* application = dynamic_cast<DrawingComposite*>(g_scriptContext ? g_scriptContext->appModel : nullptr);
    if (application) application->DeleteAccelerator(this);
  }
  text.Clearance();
  MemFree(acc);
  acc = nullptr;
  DropItem::Clearance();
}

void MenuItem::BeforeChildClearance() {
  // Gives back the reference to each held effect and empties the field, so no later callback finds
  // a stale pointer.
  for (NamedObject** held : {&grab_animation, &lose_animation, &grab_sound, &lose_sound}) {
    if (*held) (*held)->SubRefObject(this);
    *held = nullptr;
  }
  DropItem::BeforeChildClearance();
}

void* MenuItem::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** held : {&grab_animation, &lose_animation, &grab_sound, &lose_sound}) {
    if (*held == gone) {
      *held = nullptr;
      // The caller gets the address of the field that was emptied; one call empties one field,
      // even if the object is held twice.
      return held;
    }
  }
  return DropItem::RefObjectDeleted(gone);
}

void MenuItem::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (NamedObject** held : {&grab_animation, &lose_animation, &grab_sound, &lose_sound})
    if (*held == old) *held = now;
  DropItem::RefObjectChanged(old, now);
}

void MenuItem::WhenAttributeChanged(void* member) {
  // Before the first layout a text change needs no action, because that layout measures the text
  // anyway.
  if (member == &text.string && configuredOnce_) ConfigureChildren(nullptr);
  DropItem::WhenAttributeChanged(member);
}

// ---- Pointer ------------------------------------------------------------------------------

bool MenuItem::Inside(WinEventStruct* event) {
  if (!event) return false;
  const XY p = event->Position();
  const XY at = ActualDrawPosition();
  const WH size = Size();
  // The right and bottom edges are excluded: an item at 10 with width 20 covers 10 up to but not
  // including 30, so touching neighbours never both match.
  return p.x >= at.x && p.y >= at.y && p.x < at.x + size.w && p.y < at.y + size.h;
}

int MenuItem::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  const bool button = code == kEventButtonPress || code == kEventButtonRelease;
  const bool move = code == kEventDrag || code == kEventPointerMove;
  // A disabled item swallows button and move events instead of passing them to the base class.
  if (IsDisabled() && (button || move)) return 0;
  DrawingComposite* holder = Holder();
  if (code == kEventButtonPress) {
    // The first press opens the sheet and gives the enclosing bar the grab, which CloseSheet(1)
    // frees. The release that follows finds the state open, not pressed again, and so leaves the
    // sheet up.
    if (sheetState <= kSheetHighlighted && drop_sheet) {
      OpenByUser();
      Frame* bar = EnclosingMenuBar();
      if (bar && holder) holder->ChildRequestGrab(bar, 1);
    } else if (!Inside(event)) {
      if (holder) {
        if (!IsMenu(holder)) holder->status &= ~kCompositeMenuMode;
        holder->ChildReleaseFocus();
      }
    } else if (sheetState == kSheetOpen) {
      // Marks a second press on the open item, so that its release closes the menu.
      sheetState = kSheetPressedAgain;
    }
  } else if (code == kEventButtonRelease) {
    if (Inside(event)) {
      // An entry without a sheet is chosen on release, not on press, so one can press elsewhere
      // and let go over it.
      if (!drop_sheet) {
        Activate();
        return 0;
      }
      if (sheetState == kSheetPressedAgain && holder && !IsMenu(holder)) {
        holder->status &= ~kCompositeMenuMode;
        holder->ChildReleaseFocus();
      }
    } else if (holder) {
      if (!IsMenu(holder)) holder->status &= ~kCompositeMenuMode;
      holder->ChildReleaseFocus();
    }
  } else if (move) {
    if (!holder) return 0;
    // In menu mode, passing over an idle item opens its sheet but leaves the focus out of it. An
    // item already open is left alone, so its sheet survives the pointer moving away.
    if ((holder->status & kCompositeMenuMode) && drop_sheet) {
      if (sheetState == kSheetIdle) {
        Highlight();
        OpenSheet(0);
      }
    } else if (sheetState == kSheetIdle) {
      Highlight();
    } else if (sheetState == kSheetHighlighted && !Inside(event)) {
      holder->ChildReleaseFocus();
    }
    return 0;
  }
  return NamedDrawingObject::WhenEvent(window, code, event);
}

// ---- Focus --------------------------------------------------------------------------------

void MenuItem::FindMenuFocusSounds(NamedObject*& lose, NamedObject*& grab) {
  lose = grab = nullptr;
  const auto soundChild = [](NamedObject* holder, const char* name) -> NamedObject* {
    NamedObject* found = NamedObjectOf(holder->MyChild(name));
    return found && found->IsObjectOf("Sound") ? found : nullptr;
  };
  // The nearest source wins and supplies both sounds: an item with just one of them ends the
  // search with the other null. A frame without sounds lets the search go on, but a menu bar ends
  // it either way.
  for (NamedObject* up = this; up; up = up->ParentObject()) {
    if (MenuItem* item = MenuItemOf(up); item && (item->grab_sound || item->lose_sound)) {
      lose = item->lose_sound;
      grab = item->grab_sound;
      return;
    }
    const bool bar = up->IsObjectOf("MenuBar") || up->IsObjectOf("DockableMenuBar");
    if (bar || FrameOf(up)) {
      lose = soundChild(up, "lose_sound");
      grab = soundChild(up, "grab_sound");
      if (!grab) grab = soundChild(up, "focus_sound");
      if (bar || lose || grab) return;
    }
  }
}

void MenuItem::GetFocus() {
  DropItem::GetFocus();
  NamedObject* lose = nullptr;
  NamedObject* grab = nullptr;
  FindMenuFocusSounds(lose, grab);
  // The opposite effect is stopped before the new one starts, so quick focus changes do not
  // overlap. Sounds may come from an ancestor, animations only from the item itself.
  if (lose && EffectSoundPlaying(lose)) PlayEffectSound(lose, false);
  if (grab) PlayEffectSound(grab, true);
  if (lose_animation) RunEffectAnimation(lose_animation, kAnimationStop);
  if (grab_animation) RunEffectAnimation(grab_animation, kAnimationStart);
}

void MenuItem::LoseFocus() {
  DropItem::LoseFocus();
  NamedObject* lose = nullptr;
  NamedObject* grab = nullptr;
  FindMenuFocusSounds(lose, grab);
  if (grab && EffectSoundPlaying(grab)) PlayEffectSound(grab, false);
  if (lose) PlayEffectSound(lose, true);
  if (grab_animation) RunEffectAnimation(grab_animation, kAnimationStop);
  if (lose_animation) RunEffectAnimation(lose_animation, kAnimationStart);
}

unsigned long MenuItem::GetForegroundColor(unsigned char inherit) {
  // Without `inherit` the caller gets the raw field, where 0 means that no colour is set.
  if (inherit && !color) return DropItem::GetForegroundColor(inherit);
  return color;
}

NamedObject* MenuItem::GetCursor() {
  if (IsDisabled()) return DropItem::GetCursor();
  // Falls back to the base class's cursor when there is no platform context or no hand cursor.
  NamedObject* hand = g_platformContext ? g_platformContext->StockCursor(kStockHandPoint) : nullptr;
  return hand ? hand : DropItem::GetCursor();
}
