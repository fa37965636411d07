/*
 * Places pop-ups beside an anchor rectangle and runs the open and close cycle of an item that owns
 * a drop sheet. OpenSheet and CloseSheet move sheetState between idle, highlighted and open, ask
 * the script handlers, and keep the holder's openDropItem in step, so one item at a time is
 * recorded there. Selections from below arrive in ActionNotify, which ends menu mode and passes
 * them up. The sheet is held by a reference taken in Initialize and given back in
 * BeforeChildClearance. The sheet asks for its place through PopPosition, which hands the item's
 * rectangle, offsets and style to PlacePopup.
 */
#include "engine/ui/controls/menus/drop_item.h"

#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/os/display.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "engine/ui/controls/menus/drop_sheet.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// The gap between the pointer and a pop-up placed beside it, in pixels.
constexpr int kPointerGap = 8;

// An offset as a length: plain below 100000, pixels in 110000 to 200000,
// nothing otherwise.
float OffsetLength(float v, float pixel) {
  // With a pixel length of 1, 40 stays 40, 120008 gives 8 and 119990 gives -10. Values from 100000
  // up to 110000 give 0, and so does kPopUnset itself.
  if (v < kPopUnset) return v;
  if (v >= 110000.0f && v < 200000.0f) return (v - 120000.0f) * pixel;
  return 0;
}

// Scales the pointer's pixel position to the same lengths as the rest of the request, and answers
// 0 while there is no display.
float PointerScreenX() {
  PlatformContext* context = g_platformContext;
  if (!context || !context->display) return 0;
  return float(context->display->PointerPosition().x) * PixelLength(1);
}

}  // namespace

DropItem* DropItemOf(NamedObject* object) { return dynamic_cast<DropItem*>(object); }

// Works each axis on its own. An axis with a set offset takes that offset from the anchor's corner
// as it is, with no flipping or fitting to the screen; an unset axis is chosen from the free room.
// The touch point follows each flip, so the anchor fractions still name the place where sheet and
// item meet.
XY PlacePopup(const PopupRequest& r, XY& anchor) {
  const float W = r.screen.w;
  const float H = r.screen.h;
  const bool xSet = r.popX != kPopUnset;
  const bool ySet = r.popY != kPopUnset;
  XY p{r.at.x, r.at.y};
  if (xSet) p.x = r.at.x + OffsetLength(r.popX, r.pixel);
  if (ySet) p.y = r.at.y + OffsetLength(r.popY, r.pixel);
  XY touch{};
  if (r.style & kDropSidePop) {
    touch = XY{r.at.x + r.size.w, r.at.y};
    // A side sheet that runs past the bottom is slid up rather than flipped, since it does not
    // cover the item beside it.
    if (!ySet && p.y + r.sheet.h > H) p.y = H - r.sheet.h;
    if (!xSet) {
      p.x = r.at.x + r.size.w;
      // With an item at x 900, 80 wide, a sheet 200 wide and a screen of 1024, 980 + 200 is too
      // far, so the sheet goes to 700 and touches the item with its right edge, at anchor x 1.
      if (p.x + r.sheet.w > W) {
        touch.x = r.at.x;
        p.x = r.at.x - r.sheet.w;
      }
    }
  } else {
    touch = XY{r.at.x, r.at.y + r.size.h};
    bool fitsNeither = false;
    if (!ySet) {
      p.y = r.at.y + r.size.h;
      // Below first, then above, then against the bottom edge. On a screen 768 high, an item at y
      // 700, 20 high, with a sheet of 150 would end at 870, so the sheet moves up to 550 and
      // anchor y becomes 1. A sheet of 700 for an item at y 100 fits neither way and lands at 68.
      if (p.y + r.sheet.h > H) {
        touch.y = r.at.y;
        p.y = r.at.y - r.sheet.h;
        if (p.y < 0) {
          p.y = H - r.sheet.h;
          fitsNeither = true;
        }
      }
    }
    if (!xSet) {
      const float gap = kPointerGap * r.pixel;
      // A sheet that fits neither above nor below overlaps the item's rows, so it is set beside
      // the pointer instead of lining up with the item: right of it, else left of it, else against
      // the right screen edge.
      if (fitsNeither) {
        p.x = r.cursorX + gap;
        touch.x = p.x;
        if (p.x + r.sheet.w > W) {
          p.x = r.cursorX - gap - r.sheet.w;
          if (p.x < 0) p.x = W - r.sheet.w;
          touch.x = p.x + r.sheet.w;
        }
      } else if (r.at.x + r.sheet.w > W) {
        // The touch point stays at the item's left edge, so the anchor moves inside the sheet:
        // item x 900, sheet 200 and screen 1024 give a sheet at 824 and anchor x 0.38.
        p.x = W - r.sheet.w;
      }
    }
  }
  // A sheet without width or height gets 0 here, which avoids a division by zero.
  anchor = XY{r.sheet.w > 0 ? (touch.x - p.x) / r.sheet.w : 0, r.sheet.h > 0 ? (touch.y - p.y) / r.sheet.h : 0};
  return p;
}

XY GetPopupPosition(XY at, WH size, float popX, float popY, unsigned long style, WH sheet, XY& anchor) {
  const PopupRequest request{at,    size,   popX,           popY, style, sheet, WH{DisplayWidth(), DisplayHeight()},
                             PointerScreenX(), PixelLength(1)};
  return PlacePopup(request, anchor);
}

DropItem::DropItem(unsigned long classId, const char* name, NamedObject* parent) : Sizable(classId, name, parent) {}

DrawingComposite* DropItem::Holder() { return dynamic_cast<DrawingComposite*>(GetViewHolder()); }

void DropItem::SetSheetState(uint16_t newState) {
  sheetState = newState;
  UpdateSelf(0);
}

// A missing handler and one that returns nothing both count as consent; a returned zero is the one
// refusal. The result is read before Clearance empties it.
bool DropItem::HandlerAgrees(const char* handler) {
  TaggedValue result;
  const bool ran = CallScriptHandler(handler, nullptr, result);
  const bool agrees = !ran || !result.tag || result.HasNonZeroValue();
  result.Clearance();
  return agrees;
}

// The parent hears the code only when no connection took it, so a notice is not delivered twice.
void DropItem::NotifyUp(unsigned short code, void* data) {
  if (NotifyConnection(this, code, data)) return;
  if (NamedObject* owner = ParentObject()) owner->ActionNotify(this, code, data);
}

// The child focus is released for menus too; what a Menu holder keeps is its menu mode bit.
void DropItem::LeaveMenuMode() {
  DrawingComposite* holder = Holder();
  if (!holder) return;
  holder->ChildReleaseFocus();
  if (!dynamic_cast<Menu*>(holder)) holder->status &= ~kCompositeMenuMode;
}

// ---- Operations ---------------------------------------------------------------------------

void DropItem::Collapse(unsigned short code) {
  // The parent is told directly, past the connections, and before the sheet closes, so it still
  // finds the sheet state as it was.
  LeaveMenuMode();
  if (NamedObject* owner = ParentObject()) owner->ActionNotify(this, code, nullptr);
  CloseSheet(1);
}

void DropItem::Activate() {
  TaggedValue result;
  CallScriptHandler("OnSelected", nullptr, result);
  result.Clearance();
  NotifyConnection(this, kDropActivated, nullptr);
}

NamedDrawingObject* DropItem::GetInitialFocusItem() {
  if (!drop_sheet) return nullptr;
  // A child that grabs input comes before the focused one, and the first entry of item_type is the
  // last resort. Without item_type the answer may be null, and OpenSheet then requests no focus.
  if (NamedDrawingObject* grab = drop_sheet->GrabChild()) return grab;
  if (NamedDrawingObject* focus = drop_sheet->FocusChild()) return focus;
  if (!item_type) return nullptr;
  return drop_sheet->FirstClientOffspringInType(item_type->ClassID(), 0);
}

void DropItem::OpenSheet(unsigned char setFocus) {
  if (IsDisabled() || sheetState >= kSheetOpen || !drop_sheet) return;
  // The state and the holder's openDropItem are set before the handler runs, so a script that
  // opens the same item again from OnOpen returns at the check above.
  SetSheetState(kSheetOpen);
  if (DrawingComposite* holder = Holder()) holder->openDropItem = this;
  if (HandlerAgrees("OnOpen")) drop_sheet->OpenWindow(nullptr, 1);
  if (!setFocus) return;
  if (NamedDrawingObject* entry = GetInitialFocusItem()) drop_sheet->ChildRequestFocus(entry, 0, 1);
}

// Without force an open item falls back to highlighted and keeps its place in the container; with
// force it goes idle. A call on an item that is not open skips the OnClose handler and the window.
void DropItem::CloseSheet(unsigned char force) {
  if (sheetState >= kSheetOpen && drop_sheet) {
    if (HandlerAgrees("OnClose")) drop_sheet->CloseWindow();
    if (DrawingComposite* holder = Holder(); holder && holder->openDropItem == this) holder->openDropItem = nullptr;
  }
  if (force) {
    if (sheetState == kSheetIdle) return;
    SetSheetState(kSheetIdle);
    // Needed when the sheet was deleted while open: drop_sheet is then null, the first block is
    // skipped, and the holder would keep pointing at this item.
    if (DrawingComposite* holder = Holder(); holder && holder->openDropItem == this) holder->openDropItem = nullptr;
    return;
  }
  if (sheetState >= kSheetOpen) SetSheetState(kSheetHighlighted);
}

XY DropItem::PopPosition(WH sheetSize, XY& anchor) {
  return GetPopupPosition(AbsolutePosition(), Size(), pop_x, pop_y, style, sheetSize, anchor);
}

// ---- Object side --------------------------------------------------------------------------

void DropItem::Initialize() {
  Sizable::Initialize();
  // DropList sets drop_sheet and takes its reference before calling this, so the early return also
  // prevents a second reference, which BeforeChildClearance would not give back.
  if ((state & kDrawStateTransferred) || drop_sheet) return;
  for (TreeNode* node : ChildrenOf(this)) {
    auto* sheet = dynamic_cast<DropSheet*>(NamedObjectOf(node));
    if (!sheet) continue;
    drop_sheet = sheet;
    sheet->AddRefObject(this);
    sheet->flags |= kObjSharedReference;
    return;
  }
}

void DropItem::Clearance() {
  MemFree(info);
  info = nullptr;
  Sizable::Clearance();
}

void DropItem::BeforeChildClearance() {
  if (drop_sheet) drop_sheet->SubRefObject(this);
  drop_sheet = nullptr;
  Sizable::BeforeChildClearance();
}

int DropItem::ActionNotify(NamedObject* source, unsigned short code, void* data) {
  if (code != kDropSelection && code != kDropSelectionMade) return 0;
  // The item nearest the choice turns kDropSelection into kDropSelectionMade with itself as
  // source; items further up pass that on to their parents with the first source unchanged.
  LeaveMenuMode();
  if (code == kDropSelection) {
    NotifyUp(kDropSelectionMade, data);
  } else if (NamedObject* owner = ParentObject()) {
    owner->ActionNotify(source, kDropSelectionMade, data);
  }
  return 0;
}

void* DropItem::RefObjectDeleted(NamedObject* gone) {
  // The sheet is already going, so the pointer is cleared without giving the reference back.
  if (gone == drop_sheet) drop_sheet = nullptr;
  return Sizable::RefObjectDeleted(gone);
}

void DropItem::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old == drop_sheet) drop_sheet = dynamic_cast<DropSheet*>(now);
  Sizable::RefObjectChanged(old, now);
}

// ---- Drawable side ------------------------------------------------------------------------

void DropItem::Disable(unsigned char redraw) {
  // The style bit and the drawing state can differ, for instance when the style was set alone, so
  // the call returns early only if both already say disabled.
  if (IsDisabled() && (state & kDrawStateDisabled)) return;
  style |= kDropDisabled;
  state |= kDrawStateDisabled;
  if (redraw) UpdateSelf(0);
}

void DropItem::Enable(unsigned char redraw) {
  if (!IsDisabled() && !(state & kDrawStateDisabled)) return;
  style &= ~kDropDisabled;
  state &= ~kDrawStateDisabled;
  if (redraw) UpdateSelf(0);
}

const char* DropItem::GetInfoText() { return info ? info : Sizable::GetInfoText(); }

int DropItem::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  if (code == kEventButtonPress) {
    // A press goes down the chain of open sub-items until it reaches the last one, which alone
    // closes its sheet and reports kDropPressed.
    if (drop_sheet && drop_sheet->openDropItem && drop_sheet->openDropItem != this)
      return drop_sheet->openDropItem->WhenEvent(window, code, event);
    CloseSheet(0);
    NotifyUp(kDropPressed, nullptr);
  } else if (code == kEventWheel && drop_sheet && drop_sheet->window) {
    drop_sheet->WhenEvent(window, code, event);
  }
  return 0;
}

void DropItem::GetFocus() {
  UpdateSelf(0);
  Sizable::GetFocus();
}

void DropItem::LoseFocus() {
  // Forced, so the item ends idle and not highlighted, as it no longer holds the focus.
  CloseSheet(1);
  Sizable::LoseFocus();
}

// ---- Moving along drop items -------------------------------------------------------------

bool FocusNextDropItem(NamedDrawingObject* container, unsigned char open) {
  auto* holder = container ? dynamic_cast<DrawingComposite*>(container->GetViewHolder()) : nullptr;
  if (!holder) return false;
  const unsigned long type = ClassIdByName("DropItem");
  DropItem* current = DropItemOf(holder->FocusChild());
  NamedDrawingObject* next = current ? container->NextClientOffspringInType(container, current, type, 1, 1)
                                     : container->FirstClientOffspringInType(type, 1);
  DropItem* item = DropItemOf(next);
  if (!item) return false;
  // Set before the focus request so that code run by the focus change already sees the item
  // highlighted. The value is also below kSheetOpen, which OpenSheet requires.
  item->sheetState = kSheetHighlighted;
  holder->ChildRequestFocus(item, 0, 0);
  if (open) item->OpenSheet(1);
  return true;
}
