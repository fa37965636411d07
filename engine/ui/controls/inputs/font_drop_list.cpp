/*
 * Keeps one font name and shows it in the head, while the panel for choosing another lives only as
 * long as the sheet is open. SetText is the gate for changing a font on show: it checks that the
 * name is installed, stores it and passes it to the head. OpenSheet builds the panel when there is
 * none and borrows its font list as the drop list's own; CloseSheet undoes both before the base
 * closes the sheet. In between, the panel reports back through ActionNotify, which copies the
 * shown category and records a confirmed font.
 */
#include "engine/ui/controls/inputs/font_drop_list.h"

#include <string>

#include "engine/app/app_context.h"
#include "engine/app/app_fonts.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/platform_context.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/border_style.h"
#include "engine/ui/controls/inputs/font_chooser_panel.h"
#include "engine/ui/controls/menus/drop_sheet.h"
#include "engine/ui/controls/paint/paint_device.h"

FontIconMaker g_fontIconMaker = nullptr;

namespace {

constexpr const char* kRecentFontMemo = "Recent";
constexpr int kHeadFontSize = 16;
constexpr float kPanelWidth = 220;
constexpr float kPanelHeight = 452;
constexpr unsigned short kPanelBorder = 11;
// The frame that holds the drop button beside a script's own head.
constexpr float kButtonFrameWidth = 19;

// Without an app context this is false for each name, "Default" included, since that name is
// looked up like the others.
bool Installed(const std::string& name) {
  return g_appContext && !name.empty() && g_appContext->FindFontName(name.c_str()) != nullptr;
}

}  // namespace

// ---- Head --------------------------------------------------------------------------------

Frame* FontDropList::CreateStandardListHead() {
  // Without the icon classes the head is the drop list's standard text.
  if (!g_fontIconMaker) {
    // Here the two bits go before the base call, in the icon case after it, so the base sees them
    // only when an icon is to fill the bare frame.
    style &= ~(kDropCarrierHead | kDropFrameHead);
    return DropList::CreateStandardListHead();
  }
  // The bare head frame, then the icon in it, which leaves the drop button
  // its room.
  Frame* frame = DropList::CreateStandardListHead();
  style &= ~(kDropCarrierHead | kDropFrameHead);
  // When the maker gives nothing, list_head stays as the base call left it.
  if (NamedDrawingObject* head = g_fontIconMaker(frame, "Default", kHeadFontSize, true)) {
    head->flags |= kObjInternal;
    list_head = head;
  }
  return frame;
}

void FontDropList::Initialize() {
  style |= kDropReadOnly | kDropCarrierHead | kDropFrameHead;
  // The script's own item type is kept; both this and the style bits are settled before the base
  // initializes.
  if (!item_type) item_type = RegisteredType("StringIcon");
  // A head of the script's own without a button gets the standard button
  // in a frame of its own.
  if (list_head && !drop_button && !(state & kDrawStateTransferred)) {
    auto* holder = new Frame(ClassIdByName("Frame"), nullptr, this);
    holder->flags |= kObjInternal;
    holder->bkg_color = PaintWhite();
    holder->border_style = kBorderEmboss;
    MakeDropButton(holder);
    holder->Initialize();
  }
  // The base comes first because SetText below succeeds only once there is a head.
  DropList::Initialize();
  // A remembered font that is no longer installed gives way to the default.
  if (!SetText(fontName.empty() ? "Default" : fontName.c_str(), 0)) SetText("Default", 0);
}

bool FontDropList::ConfigureChildren(void* arg) {
  const bool done = DropItem::ConfigureChildren(arg);
  ConfigureListHead(0, Pixels(3));
  // The frame made for the button alone (not shared with the head) sits at
  // the right end.
  NamedDrawingObject* button = DrawableOf(drop_button);
  NamedDrawingObject* holder = button ? DrawableOf(button->ParentObject()) : nullptr;
  // A button placed directly in the drop list has no holder to lay out, and a frame that also
  // holds the head must not be squeezed to the button's width.
  const bool alone = holder && holder != this && (!list_head || list_head->ParentObject() != holder);
  if (alone && (holder->flags & kObjInternal)) {
    const WH size = Size();
    // In a list 200 pixels wide the holder starts at 181 and fills the last 19 over the full
    // height.
    holder->PositionConfigure(size.w - Pixels(kButtonFrameWidth), 0, 1);
    holder->SizeConfigure(Pixels(kButtonFrameWidth), size.h, 1);
    button->PositionConfigure(0, 0, 1);
  }
  return done;
}

// Null and empty text count as "Default". A refused name changes nothing.
bool FontDropList::SetText(const char* value, unsigned char flag) {
  const std::string name = value && *value ? value : "Default";
  if (!Installed(name)) {
    if (g_scriptContext) g_scriptContext->LogRefusal("the font \"" + name + "\", which is not installed");
    return false;
  }
  // The name is stored before the head is looked up, so without a head the answer is false
  // although fontName has changed.
  fontName = name;
  NamedDrawingObject* head = DrawableOf(list_head);
  if (!head) return false;
  head->SetText(name.c_str(), flag);
  return true;
}

// Both switches are ignored; the text passes the same installed check as a script's font.
void FontDropList::SetHeadText(const char* text, bool, bool) { SetText(text, 0); }

void FontDropList::ResetHeadText() {
  DropList::ResetHeadText();
  NamedDrawingObject* head = DrawableOf(list_head);
  NamedDrawingObject* holder = head ? DrawableOf(head->ParentObject()) : nullptr;
  // A frame around the head is repainted whole; a head lying directly in the drop list is
  // repainted alone.
  if (holder && holder != this)
    holder->UpdateSelf(0);
  else if (head)
    head->UpdateSelf(0);
}

// ---- The panel ---------------------------------------------------------------------------

void FontDropList::OpenSheet(unsigned char setFocus) {
  if ((state & kDrawStateDisabled) || !drop_sheet) return;
  if (!panel) {
    panel = new FontChooserPanel(drop_sheet);
    panel->width = kGeoPixelZero + kPanelWidth;
    panel->height = kGeoPixelZero + kPanelHeight;
    panel->hspacing = Pixels(2);
    panel->border_style = kPanelBorder;
    // The connection brings the panel's notices to ActionNotify, and the reference brings its
    // deletion to RefObjectDeleted. ForgetPanel takes back both.
    panel->AddConnect(this, 1);
    panel->AddRefObject(this);
    panel->Build(this);
    // Only after Build does the panel have its font frame. The list gets a reference of its own,
    // released separately.
    list = panel->fonts;
    list->AddRefObject(this);
  }
  DropList::OpenSheet(setFocus);
  if (g_platformContext) g_platformContext->ShowWaitingCursor(true, this);
  panel->UpdateSelf(0);
  if (g_platformContext) g_platformContext->ShowWaitingCursor(false, this);
}

// May be called repeatedly: without a list and a panel it does nothing. The list's reference goes
// first, while the panel that holds the list still exists.
void FontDropList::ForgetPanel() {
  if (list) list->SubRefObject(this);
  list = nullptr;
  if (!panel) return;
  FontChooserPanel* gone = panel;
  // The member is cleared before the deletion, so nothing reached from there finds a half-removed
  // panel through it.
  panel = nullptr;
  gone->ForgetOwner();
  gone->Disconnect(this);
  gone->SubRefObject(this);
  if (NamedObject* sheet = gone->ParentObject()) sheet->DeleteChild(gone, 0, 0);
}

void FontDropList::CloseSheet(unsigned char force) {
  ForgetPanel();
  DropList::CloseSheet(force);
}

// Answers the address of the member it cleared; other objects, the borrowed list among them, are
// left to the base.
void* FontDropList::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == panel) {
    panel = nullptr;
    return &panel;
  }
  return DropList::RefObjectDeleted(gone);
}

// Prefers the entry whose text equals fontName, else the first entry; children that are no entries
// are skipped, and a list without entries gives null.
NamedDrawingObject* FontDropList::GetInitialFocusItem() {
  Frame* frame = ListFrame();
  NamedDrawingObject* first = nullptr;
  for (TreeNode* node : ChildrenOf(frame)) {
    NamedObject* child = NamedObjectOf(node);
    if (!IsEntry(child)) continue;
    NamedDrawingObject* entry = DrawableOf(child);
    if (!first) first = entry;
    if (EntryText(entry) == fontName) return entry;
  }
  return first;
}

int FontDropList::ActionNotify(NamedObject* source, unsigned short code, void* data) {
  // Only notices from the panel that carry no data are handled here.
  if (!source || source != panel || data) return DropList::ActionNotify(source, code, data);
  // Read before Activate, after which the panel is not touched again.
  category = panel->ShownCategory();
  if (code == kDropSelection || code == kDropSelectionMade || code == kDropChosen) {
    Activate();
    const std::string chosen = CurrentFont();
    // CurrentFont is empty for "Default", which therefore never enters the memo from here.
    if (!chosen.empty()) AddToFontMemo(kRecentFontMemo, chosen, this);
  } else if (code == kDropEscape) {
    Collapse(kDropEscape);
  }
  return 0;
}

// ---- Registry text -----------------------------------------------------------------------

char* FontDropList::GetRegiterString() {
  if (fontName.empty()) return NewString("Default");
  // The open panel's category outranks the stored one unless it is blank. Font "Arial" with
  // category "Recent" gives "Arial,Recent".
  if (panel && !panel->ShownCategory().empty()) category = panel->ShownCategory();
  return NewString((category.empty() ? fontName : fontName + "," + category).c_str());
}

void FontDropList::SetRegiterString(const char* value, unsigned char redraw) {
  const std::string text = value ? value : "";
  const size_t comma = text.find(',');
  // The first comma splits: "Arial,My,Set" gives font "Arial" and category "My,Set". Without a
  // comma the whole text is the font and the old category stays.
  const std::string name = text.substr(0, comma);
  if (comma != std::string::npos) category = text.substr(comma + 1);
  // Before the head is made the name waits for it; Initialize checks it.
  if (redraw && list_head)
    SetText(name.c_str(), 1);
  else
    fontName = name;
}

// ---- The class ---------------------------------------------------------------------------

namespace {

using object_natives::values::BoolArg;
using object_natives::values::TextArg;

// The enum follows the parameter order given at registration. An object of another class is
// ignored, and a refused font shows only in the log.
unsigned long SetFont(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kFont, kUpdate };
  if (auto* fonts = dynamic_cast<FontDropList*>(self)) fonts->SetText(TextArg(args, kFont), BoolArg(args, kUpdate));
  return 0;
}

unsigned long GetFont(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  auto* fonts = dynamic_cast<FontDropList*>(self);
  object_natives::values::SetText(result, fonts ? fonts->GetText() : nullptr, kKernelString);
  return 0;
}

}  // namespace

void InitializeFontDropListClass() {
  ObjType* base = RegisteredType("DropList");
  // Returns silently while the script context or "DropList" is absent, so a later call can still
  // register the class.
  if (!g_scriptContext || !base || RegisteredType("FontDropList")) return;
  auto* cls = new MakingClass<FontDropList>("FontDropList", base);
  AddNativeMethods(cls,
                   {
                       {"SetFont", nullptr, SetFont, {{"font", "String"}, {"update", "Bool"}}},
                       {"GetFont", "String", GetFont, {}},
                   },
                   1, RegisteredTypeOrObject);
}
