/*
 * Builds and runs a drop-down list from a head, a drop button and a sheet holding a list frame,
 * using the parts it is given or making standard ones. Each part is referenced and connected, so
 * its actions arrive in ActionNotify, which toggles the sheet for the button and calls Activate
 * for a choice in the list. Activate copies the selection into the head, then tells scripts and
 * listeners. Layout runs from SizeConfigure and again before each opening, and touches the inner
 * sizes of standard parts only. The selection itself lives in the list frame; the head is a
 * picture of it, refreshed by ResetHeadText.
 */
#include "engine/ui/controls/menus/drop_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/handler_arguments.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "engine/ui/controls/buttons/bitmap_spec.h"
#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/buttons/button_shape.h"
#include "engine/ui/controls/menus/carrier.h"
#include "engine/ui/controls/menus/drop_sheet.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

// The interface style's drop-list bar: its body and its left end.
constexpr int kDropBarImage = 190;
constexpr int kDropBarStartImage = 186;
// The drop button's shape, and its widths with and without the style bar.
constexpr uint16_t kDropButtonShape = 29;
constexpr float kButtonBarWidth = 19;
constexpr float kButtonWidth = 16;
// The tallest standard list that scrolls, and the room kept at the
// display's bottom, in pixels.
constexpr float kListHighest = 480;
constexpr float kBottomRoom = 24;
// The longest entry text a head shows.
constexpr int kEntryTextLength = 256;
// The code under which the head reports to ActionNotify, which sends it up unchanged with the head
// as data.
constexpr unsigned short kHeadCommitted = 3;

// Heads that reach across the button's place; ConfigureListHead gives them nearly the full width.
constexpr unsigned long kWholeWidthHead = kDropCarrierHead | kDropFrameHead;

// Null without an application context or when the slot holds something other than a bitmap;
// callers then fall back to the plain frame look.
BitmapSpec* StyleBitmap(int slot, NamedObject* owner) {
  NamedObject* image = g_appContext ? g_appContext->GetStyleImage(slot, owner) : nullptr;
  return dynamic_cast<BitmapSpec*>(image);
}

bool HasDropBar(NamedObject* owner) { return StyleBitmap(kDropBarImage, owner) != nullptr; }

// Parts made here carry kObjInternal. The layout code resizes those and leaves parts supplied from
// outside as they are.
bool IsStandardPart(NamedObject* part) { return part && (part->flags & kObjInternal); }

}  // namespace

DropList* DropListOf(NamedObject* object) { return dynamic_cast<DropList*>(object); }

// ---- The head frame ----------------------------------------------------------------------

ListHeadFrame::ListHeadFrame(unsigned long classId, DropList* owner) : Frame(classId, nullptr, owner), owner_(owner) {}

// The bar stops where the button begins: a frame 128 wide with a 19 wide button gets a bar of 109.
// If the button takes the whole width, nothing is drawn.
void ListHeadFrame::DrawSelf(XY& position, WH& size) {
  BitmapSpec* bar = StyleBitmap(kDropBarImage, this);
  if (!bar) return Frame::DrawSelf(position, size);
  NamedDrawingObject* button = DrawableOf(owner_->drop_button);
  const WH barSize{size.w - (button ? button->Size().w : 0), size.h};
  if (barSize.w > 0) DrawThreePartBitmapH(bar, StyleBitmap(kDropBarStartImage, this), nullptr, position, barSize);
}

// ---- Construction and parts --------------------------------------------------------------

DropList::DropList(unsigned long classId, const char* name, NamedObject* parent) : DropItem(classId, name, parent) {
  // Sizes written as kGeoPixelZero plus a count are in pixels, so a new list is 128 by 22 pixels.
  width = kGeoPixelZero + 128;
  height = kGeoPixelZero + 22;
}

// The reference keeps the part alive and the connection brings its actions to ActionNotify. Every
// Adopt needs one matching release, so it must not run twice for the same slot value.
void DropList::Adopt(NamedObject* part) {
  if (!part) return;
  part->AddRefObject(this);
  part->AddConnect(this, 1);
}

// Disconnects while the reference still holds the part, then empties the slot.
void DropList::Release(NamedObject*& part) {
  if (!part) return;
  part->Disconnect(this);
  part->SubRefObject(this);
  part = nullptr;
}

// Tells by address whether a changed attribute is one of the three connected parts; other members
// give null and need no reference handling.
NamedObject** DropList::PartSlot(void* member) {
  for (NamedObject** slot : {&drop_button, &list, &list_head})
    if (member == slot) return slot;
  return nullptr;
}

// The outer frame is built in every case and holds the button; the style decides whether the frame
// is itself the head or wraps a carrier or a text input. It is initialized last, when its children
// are in place.
Frame* DropList::CreateStandardListHead() {
  auto* frame = new ListHeadFrame(ClassIdByName("Frame"), this);
  frame->flags |= kObjInternal;
  frame->x = 0;
  frame->y = 0;
  frame->bkg_color = PaintWhite();
  frame->border_style = 3;
  frame->draw_style |= draw_style & kDrawStylePopHint;
  // Tested first, so a hidden text or a frame head wins over kDropCarrierHead when both are set.
  if (style & (static_cast<unsigned long>(kDropHideText) | kDropFrameHead)) {
    list_head = frame;
  } else if (style & kDropCarrierHead) {
    auto* carrier = new Carrier(ClassIdByName("Carrier"), nullptr, frame);
    carrier->flags |= kObjInternal;
    carrier->draw_style |= draw_style & kDrawStylePopHint;
    carrier->Initialize();
    list_head = carrier;
  } else {
    auto* input = new TextLine(ClassIdByName("TextInput"), nullptr, frame);
    input->flags |= kObjInternal;
    input->x = 0;
    input->y = kGeoPixelZero + 1;
    input->border_style = 0;
    input->draw_style |= draw_style & kDrawStylePopHint;
    if (style & kDropReadOnly) {
      input->style |= kTextLineDisplayOnly;
      input->bkg_color = 0;
    } else {
      input->bkg_color = PaintWhite();
    }
    input->Initialize();
    list_head = input;
  }
  MakeDropButton(frame);
  frame->Initialize();
  return frame;
}

// Only stores the button. Its reference and connection come from the Adopt loop in Initialize, as
// for the head.
void DropList::MakeDropButton(NamedObject* holder) {
  auto* button = new ButtonIcon(ClassIdByName("ButtonIcon"), nullptr, holder);
  button->flags |= kObjInternal;
  button->shape = kDropButtonShape;
  button->SetFocusIcon("DownArrow");
  button->bkg_color = PaintSilver();
  button->draw_style |= draw_style & kDrawStylePopHint;
  button->Initialize();
  drop_button = button;
}

void DropList::CreateStandardDropsheet() {
  auto* sheet = DropSheetOf(CreateObject(RegisteredType("DropSheet"), "drop_sheet", this));
  if (!sheet) return;
  // The reference taken here is given back by DropItem::BeforeChildClearance. The list is created
  // before the sheet is initialized, so the sheet already has its child by then.
  sheet->flags |= kObjInternal | kObjSharedReference;
  drop_sheet = sheet;
  sheet->AddRefObject(this);
  CreateStandardList();
  sheet->Initialize();
}

void DropList::CreateStandardList() {
  if (!drop_sheet) return;
  // The first frame already in the sheet becomes the list. It is not marked as internal here, so a
  // frame supplied from outside keeps its own size in ConfigureChildren.
  for (TreeNode* node : ChildrenOf(drop_sheet))
    if (Frame* frame = FrameOf(node)) {
      list = frame;
      return;
    }
  auto* frame = new Frame(ClassIdByName("Frame"), nullptr, drop_sheet);
  frame->flags |= kObjInternal;
  frame->x = 0;
  frame->y = 0;
  frame->layout = kLayVertical | kLayUseMaxW | kLayUseMaxH;
  frame->show_style = kShowHScroll | kShowVScroll | kShowScrollDefaultColor | kShowCruise;
  frame->bkg_color = PaintWhite();
  frame->vspacing = Pixels(2);
  frame->vmargin = Pixels(2);
  frame->hmargin = Pixels(2);
  frame->border_style = 11;
  if (list_width > 0) frame->width = list_width;
  if (list_height > 0) frame->height = list_height;
  frame->Initialize();
  list = frame;
}

void DropList::Initialize() {
  if (!(state & kDrawStateTransferred)) {
    // Having either a button or a head is enough to suppress both standard parts.
    if (!drop_button && !list_head) CreateStandardListHead();
    // The sheet is looked up here, ahead of DropItem::Initialize, because the list frame inside it
    // must be known before the parts are adopted.
    if (!drop_sheet)
      for (TreeNode* node : ChildrenOf(this))
        if (DropSheet* sheet = DropSheetOf(NamedObjectOf(node))) {
          drop_sheet = sheet;
          sheet->AddRefObject(this);
          break;
        }
    if (!drop_sheet)
      CreateStandardDropsheet();
    else if (!list)
      CreateStandardList();
  }
  // Runs for transferred lists too, which build nothing above but still need their parts
  // referenced and connected. Empty slots are skipped by Adopt.
  for (NamedObject* part : {drop_button, list_head, list}) Adopt(part);
  DropItem::Initialize();
  Group();
}

void DropList::BeforeChildClearance() {
  // The parts are let go before the base class drops the sheet that the list frame sits in.
  Release(drop_button);
  Release(list);
  Release(list_head);
  DropItem::BeforeChildClearance();
}

bool DropList::AllowAttrChange(void* member, TaggedValue& newValue) {
  // This has to happen while the slot still holds the old part; once the new value is written,
  // WhenAttributeChanged can only adopt that one.
  if (NamedObject** slot = PartSlot(member); slot && *slot) {
    (*slot)->Disconnect(this);
    (*slot)->SubRefObject(this);
  }
  return DropItem::AllowAttrChange(member, newValue);
}

void DropList::WhenAttributeChanged(void* member) {
  if (NamedObject** slot = PartSlot(member); slot && *slot) Adopt(*slot);
  if (member == &style)
    if (NamedDrawingObject* head = DrawableOf(list_head)) {
      // With either style the head is hidden: SetHeadText then writes no text to it and at most
      // redraws the list itself.
      if (style & (static_cast<unsigned long>(kDropHideText) | kDropShowFocusChild))
        head->draw_style |= kDrawStyleHidden;
      else
        head->draw_style &= ~kDrawStyleHidden;
    }
  DropItem::WhenAttributeChanged(member);
}

void* DropList::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** slot : {&drop_button, &list, &list_head})
    if (gone && *slot == gone) {
      *slot = nullptr;
      // Answers with the address of the emptied slot; the base class is asked only when the object
      // was none of the parts.
      return slot;
    }
  return DropItem::RefObjectDeleted(gone);
}

void DropList::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (NamedObject** slot : {&drop_button, &list, &list_head})
    if (old && *slot == old) *slot = now;
  DropItem::RefObjectChanged(old, now);
}

// ---- Layout ------------------------------------------------------------------------------

void DropList::ConfigureListHead(float x, float y) {
  // For a standard head in its own frame, a 128 by 22 list with x and y 0 and a pixel length of 1
  // gives a head at 4, 1 sized 104 by 20, ending at 108, just short of the button at 109. A
  // whole-width head gets 123 instead of 104.
  const WH size = Size();
  NamedDrawingObject* head = DrawableOf(list_head);
  NamedDrawingObject* button = DrawableOf(drop_button);
  const bool whole = style & kWholeWidthHead;
  if (head && IsStandardPart(head)) {
    NamedDrawingObject* holder = DrawableOf(head->ParentObject());
    // A standard head normally sits in the frame made with it, which is stretched over the list
    // first; the head is then placed inside it. A head that is a direct child has no such frame to
    // size.
    if (holder && holder != this) {
      holder->PositionConfigure(0, 0, 1);
      holder->SizeConfigure(size.w, size.h, 1);
      head->PositionConfigure(x + Pixels(4), y + Pixels(1), 1);
      head->SizeConfigure(size.w - x - Pixels(whole ? 5 : 24), size.h - y - Pixels(2), 1);
    } else {
      head->PositionConfigure(x, y + Pixels(1), 1);
      head->SizeConfigure(size.w - x - (whole ? 0 : Pixels(19)), size.h - y - Pixels(2), 1);
    }
  }
  if (!button || !IsStandardPart(button)) return;
  // Without a head, nothing above has sized the button's frame, so it is done here.
  if (NamedDrawingObject* holder = DrawableOf(button->ParentObject()); holder && holder != this && !head) {
    holder->PositionConfigure(0, 0, 1);
    holder->SizeConfigure(size.w, size.h, 1);
  }
  Frame* buttonFrame = FrameOf(button->ParentObject());
  // The left edge is the same in both looks. With the style bar the button fills 109 to 128 at
  // full height and the frame loses its border; without it the button is 16 wide and 4 pixels
  // lower than the list is high, leaving room for the border.
  button->PositionConfigure(size.w - Pixels(kButtonBarWidth), 0, 1);
  if (HasDropBar(this)) {
    button->SizeConfigure(Pixels(kButtonBarWidth), size.h, 1);
    if (buttonFrame) buttonFrame->border_style = 0;
  } else {
    button->SizeConfigure(Pixels(kButtonWidth), size.h - Pixels(4), 1);
    if (buttonFrame) buttonFrame->border_style = 3;
  }
}

bool DropList::ConfigureChildren(void* arg) {
  // The children first lay out by their own attributes; the standard parts
  // are then placed over that.
  const bool done = DropItem::ConfigureChildren(arg);
  ConfigureListHead(0, 0);
  if (Frame* frame = ListFrame(); frame && IsStandardPart(frame)) {
    // The entries must be laid out before ChildrenSize can measure them.
    frame->ConfigureChildren(nullptr);
    const WH content = frame->ChildrenSize(true);
    float h = content.h + frame->TopMargin() + frame->BottomMargin();
    // A scrolling list of 600 pixels is cut to 480; one without vertical scrolling keeps its full
    // height.
    if (frame->show_style & kShowVScroll) h = std::min(h, Pixels(kListHighest));
    // The list is never narrower than the control: content of 90 with margins under a 128 wide
    // control gives 128.
    const float w = std::max(content.w + frame->LeftMargin() + frame->RightMargin(), Size().w);
    // Stored as the frame's own size, which the sheet then keeps rather
    // than handing the frame its own.
    frame->width = w;
    frame->height = h;
    frame->layout |= kLayFixedW | kLayFixedH;
    frame->SizeConfigure(w, h, 1);
  }
  return done;
}

bool DropList::SizeConfigure(float w, float h, unsigned char force) {
  const bool changed = DropItem::SizeConfigure(w, h, force);
  // The standard parts depend on the new size, so they are placed again, but only after a real
  // change.
  if (changed) ConfigureChildren(nullptr);
  return changed;
}

XY DropList::PopPosition(WH sheet, XY& anchor) {
  NamedDrawingObject* button = DrawableOf(drop_button);
  // Placement is measured from the button rather than from the whole item; without a button the
  // base class places the sheet beside the item.
  if (!button) return DropItem::PopPosition(sheet, anchor);
  const XY b = button->AbsolutePosition();
  const WH bs = button->Size();
  // The bottom 24 pixels of the display are kept free, so the sheet is fitted to this limit and
  // not to the display height.
  const float limit = DisplayHeight() - Pixels(kBottomRoom);
  const float screenW = DisplayWidth();
  const float pixel = PixelLength(1);
  // Plain lengths pass through, pixel values are scaled, and anything outside both ranges counts
  // as no offset.
  auto offset = [pixel](float v) {
    if (v < kPopUnset) return v;
    if (v >= kGeoPixelBandStart && v < kGeoRelativeStart) return (v - kGeoPixelZero) * pixel;
    return 0.0f;
  };
  const bool xSet = pop_x != kPopUnset;
  const bool ySet = pop_y != kPopUnset;
  XY p{b.x + (xSet ? offset(pop_x) : 0), b.y + (ySet ? offset(pop_y) : 0)};
  XY touch{};
  if (style & kDropSidePop) {
    touch = XY{b.x + bs.w, b.y};
    // A side sheet is moved up just enough to end at the limit.
    if (!ySet) p.y = std::min(p.y, limit - sheet.h);
    if (!xSet) {
      p.x = b.x + bs.w;
      if (b.x + bs.w + sheet.w > screenW) {
        p.x = b.x - sheet.w;
        touch.x = b.x;
      }
    }
  } else {
    touch = XY{b.x, b.y + bs.h};
    if (!ySet) {
      p.y = b.y + bs.h;
      // With a button at y 100, 22 high, and a limit of 744, a sheet of 200 opens at 122. A sheet
      // of 700 fits neither below nor above and starts at 44.
      if (p.y + sheet.h > limit) {
        touch.y = b.y;
        p.y = b.y - sheet.h;
        if (p.y < 0) p.y = limit - sheet.h;
      }
    }
    if (!xSet) {
      p.x = b.x - sheet.w;
      // A sheet clear of the button's middle third is lined up with the button's right edge:
      // button x 300, 19 wide, sheet 128 gives 191, ending at 319. A sheet that overlaps the
      // button's rows stays at 172, ending at 300, so it does not cover the button.
      if (p.y + sheet.h <= b.y + bs.h / 3 || p.y >= b.y + 2 * bs.h / 3) p.x += bs.w;
      // The lower bound is applied last, so a sheet wider than the screen starts at 0 and runs out
      // on the right.
      p.x = std::max(std::min(p.x, screenW - sheet.w), 0.0f);
    }
  }
  anchor = XY{sheet.w > 0 ? (touch.x - p.x) / sheet.w : 0, sheet.h > 0 ? (touch.y - p.y) / sheet.h : 0};
  return p;
}

// ---- Selections --------------------------------------------------------------------------

NamedDrawingObject* DropList::FirstSelection() {
  Frame* frame = ListFrame();
  return frame ? frame->FirstSelected() : nullptr;
}

// Takes no starting point, so loops over the selection must begin with FirstSelection.
NamedDrawingObject* DropList::NextSelection() {
  Frame* frame = ListFrame();
  return frame ? frame->NextSelected() : nullptr;
}

int DropList::NumberOfSelections() {
  Frame* frame = ListFrame();
  return frame ? frame->NumberOfSelections() : 0;
}

NamedDrawingObject* DropList::GetCurrentSelection() {
  Frame* frame = ListFrame();
  return frame ? frame->CurrentSelected() : nullptr;
}

// Without item_type, any client drawable counts as an entry; with it, only objects of that class
// do.
bool DropList::IsEntry(NamedObject* child) {
  NamedDrawingObject* entry = DrawableOf(child);
  if (!entry || (entry->draw_style & kDrawStyleNonClient)) return false;
  return !item_type || entry->IsObjectOf(item_type->ClassID());
}

std::string DropList::EntryText(NamedDrawingObject* entry) {
  if (!entry) return {};
  // A StringIcon gives its text in full; other entries are cut to kEntryTextLength, whether the
  // text comes from GetFontText or from the GetText fallback.
  if (InClassNamed(entry, "StringIcon")) {
    const char* text = entry->GetText();
    return text ? text : "";
  }
  char buffer[kEntryTextLength + 1] = {};
  FontNode* font = nullptr;
  if (entry->GetFontText(font, buffer, sizeof buffer)) return buffer;
  const char* text = entry->GetText();
  return text ? std::string(text).substr(0, kEntryTextLength) : std::string();
}

// ---- Opening and choosing ----------------------------------------------------------------

NamedDrawingObject* DropList::GetInitialFocusItem() {
  // The first selected entry wins; otherwise the first child that IsEntry accepts, and null for an
  // empty list.
  if (NamedDrawingObject* chosen = FirstSelection()) return chosen;
  if (Frame* frame = ListFrame())
    for (TreeNode* node : ChildrenOf(frame))
      if (IsEntry(NamedObjectOf(node))) return DrawableOf(node);
  return nullptr;
}

void DropList::OpenSheet(unsigned char /*setFocus*/) {
  // The list keeps its selection as it is: opening chooses nothing.
  if (state & kDrawStateDisabled) return;
  // Entries may have come and gone since the last layout.
  ConfigureChildren(nullptr);
  // Passing 0 regardless of the argument keeps the base class from moving the focus to an entry.
  DropItem::OpenSheet(0);
}

void DropList::AcceleratorKey(NamedObject* /*window*/) {
  if (drop_sheet && !drop_sheet->IsOpen()) OpenSheet(1);
}

// Unlike the base class, this tells the parent nothing and ignores the code, so an escape closes
// the list without a notice.
void DropList::Collapse(unsigned short /*code*/) {
  LeaveMenuMode();
  CloseSheet(1);
}

void DropList::Activate() {
  // The head is refreshed first, so the handlers and listeners called below already read the new
  // text.
  ResetHeadText();
  // A browser list stops here: OnSelecting runs, but no selection is announced and the sheet stays
  // open.
  if (style & kDropBrowser) {
    TaggedValue result;
    CallScriptHandler("OnSelecting", nullptr, result);
    result.Clearance();
    return;
  }
  // The handler gets the first selected entry even when several are chosen.
  if (NamedDrawingObject* chosen = FirstSelection()) CallItemScriptEvent("OnSelect", this, chosen);
  NotifyUp(kDropSelectionMade, nullptr);
  CloseSheet(0);
}

int DropList::ActionNotify(NamedObject* source, unsigned short code, void* data) {
  // The null test matters because drop_button may be empty, and an empty source would otherwise
  // match it.
  if (source && source == drop_button && code == kDropActivated) {
    if (!drop_sheet) return 0;
    // Closing by the button counts as finishing the choice, so the head is refreshed and the
    // selection announced, though OnSelect is not called.
    if (drop_sheet->IsOpen()) {
      CloseSheet(0);
      ResetHeadText();
      NotifyUp(kDropSelectionMade, nullptr);
    } else {
      OpenSheet(1);
    }
    return 0;
  }
  // The list may be the sender or may be named in the data of a notice that another object passes
  // on.
  const bool fromList = list && (source == list || data == list);
  if (fromList && (code == kDropSelection || code == kDropSelectionMade || code == kDropChosen)) {
    Activate();
    return 0;
  }
  if (fromList && code == kDropEscape) {
    Collapse(kDropEscape);
    return 0;
  }
  if (source && source == list_head && code == kHeadCommitted) NotifyUp(kHeadCommitted, list_head);
  return 0;
}

// ---- Head text ---------------------------------------------------------------------------

void DropList::SetHeadText(const char* text, bool mark, bool redraw) {
  NamedDrawingObject* head = DrawableOf(list_head);
  if (!head || (head->draw_style & kDrawStyleHidden)) {
    // Lists that show the focused entry in place of the head still need a redraw when the choice
    // changes.
    if (redraw && (style & kDropShowFocusChild) && !(style & kDropHideText)) UpdateSelf(0);
    return;
  }
  if (TextLine* input = TextLineOf(head)) {
    const char* shown = text ? text : "";
    // A text such as "@Open" is shown as the translation of "Open". This applies to text inputs;
    // other heads receive the text as it is.
    if (shown[0] == '@' && g_appContext) {
      FontNode* font = nullptr;
      shown = g_appContext->NationTranslation(this, shown + 1, font);
    }
    input->ResetText(shown, redraw);
    if (mark) {
      input->SelectAll();
      input->SetGrabKeyboard();
    }
    return;
  }
  head->SetText(text, redraw);
}

void DropList::ResetHeadText() {
  NamedDrawingObject* head = DrawableOf(list_head);
  if (!head) return;
  // With nothing selected the head keeps what it shows, so typed text survives; a
  // multiple-selection list shows "()" instead.
  if (NumberOfSelections() == 0) {
    if (style & kDropMultiSel) SetHeadText("()", false, true);
    return;
  }
  // A carrier draws the chosen entry itself, so it needs the object and no text. It shows the
  // first selection only.
  if (auto* carrier = dynamic_cast<Carrier*>(head)) {
    carrier->SetCarriedObject(FirstSelection());
    carrier->UpdateSelf(0);
    return;
  }
  std::string text;
  if (style & kDropMultiSel) {
    text = "(";
    bool first = true;
    for (NamedDrawingObject* chosen = FirstSelection(); chosen; chosen = NextSelection()) {
      // StringIcon entries contribute their text and others their name, so entries "a" and "b"
      // give "(a,b)".
      std::string piece = InClassNamed(chosen, "StringIcon") ? EntryText(chosen) : (chosen->Name() ? chosen->Name() : "");
      if (!first) piece.insert(0, ",");
      // The extra 1 keeps room for the closing bracket. A piece that does not fit is passed over,
      // and a shorter one after it may still be added.
      if (text.size() + piece.size() + 1 >= kDropListJoinedText) continue;
      text += piece;
      first = false;
    }
    text += ")";
  } else {
    text = EntryText(FirstSelection());
  }
  SetHeadText(text.c_str(), !(style & kDropReadOnly), true);
}

// ---- Texts -------------------------------------------------------------------------------

const char* DropList::GetText() {
  NamedDrawingObject* head = DrawableOf(list_head);
  if (!head) return DropItem::GetText();
  if (TextLine* input = TextLineOf(head)) {
    const char* text = input->GetText();
    // An empty input is reported as null, so GetRegiterString answers null for it as well.
    return text && *text ? text : nullptr;
  }
  return head->GetText();
}

bool DropList::SetText(const char* value, unsigned char flag) {
  NamedDrawingObject* head = DrawableOf(list_head);
  if (!head) return false;
  // A text input takes the value with either flag. Other heads change only when the flag is set,
  // so a call from SetRegiterString, which passes 0, does not alter them.
  if (TextLineOf(head)) return head->SetText(value, flag);
  return flag ? head->SetText(value, 0) : false;
}

bool DropList::GetFontText(FontNode*& font, char* buffer, int size) {
  if (!buffer || size <= 0) return false;
  buffer[0] = 0;
  const int count = NumberOfSelections();
  std::string text;
  // One selection gives its text. Several give "a,b" with kDropSetValue, bracketed for
  // kDropMultiSel, and otherwise a count such as "3 items". No selection leaves the buffer empty
  // and returns false.
  if (count == 1 || (count > 1 && (style & kDropSetValue))) {
    bool first = true;
    for (NamedDrawingObject* chosen = FirstSelection(); chosen; chosen = NextSelection()) {
      if (!first) text += ",";
      text += EntryText(chosen);
      first = false;
    }
    if (count > 1 && (style & kDropMultiSel)) text = "(" + text + ")";
  } else if (count > 1) {
    FontNode* translated = nullptr;
    const char* items = g_appContext ? g_appContext->NationTranslation(this, "items", translated) : "items";
    text = std::to_string(count) + " " + (items ? items : "items");
  }
  font = nullptr;
  // Leaves one byte for the end mark: a buffer of 5 receives "3 it" from "3 items".
  const size_t n = std::min(text.size(), size_t(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  return n > 0;
}

char* DropList::GetRegiterString() {
  const char* text = GetText();
  return text ? NewString(text) : nullptr;
}

void DropList::SetRegiterString(const char* value, unsigned char redraw) {
  // The value is set without a redraw, so the flag below decides on a single one for the whole
  // list.
  SetText(value, 0);
  if (redraw) UpdateSelf(0);
}

void DropList::Disable(unsigned char redraw) {
  // The parts change state without redrawing; the base class then redraws once if asked.
  for (NamedObject* part : {list_head, drop_button})
    if (NamedDrawingObject* drawable = DrawableOf(part)) drawable->Disable(0);
  DropItem::Disable(redraw);
}

void DropList::Enable(unsigned char redraw) {
  for (NamedObject* part : {list_head, drop_button})
    if (NamedDrawingObject* drawable = DrawableOf(part)) drawable->Enable(0);
  DropItem::Enable(redraw);
}
