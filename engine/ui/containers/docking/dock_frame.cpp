/*
 * Stacks slots across a dock and turns a drop point into a slot and a position inside it. A drop
 * enters at PlaceChildAt, which converts the point, detaches the child and lets PlaceInSlots
 * choose between a new, an empty and a filled slot. The chosen path then settles the child, the
 * slot it came from and, where extents changed, the stack through RelayoutSlots, which also frees
 * empty slots. DockAxis lets the same code serve rows and columns. Slot pointers collected earlier
 * must not be used after a relayout, since their slots may be gone.
 */
#include "engine/ui/containers/docking/dock_frame.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/platform_context.h"
#include "engine/script/script_context.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/docking/dock_codes.h"
#include "engine/ui/containers/docking/dock_slot.h"
#include "engine/ui/containers/docking/dockable_frame.h"
#include "engine/ui/containers/docking/workspace.h"

using dock_units::U;

namespace {

constexpr unsigned short kDockChildMoved = 2;
constexpr unsigned short kDockChildAdded = 4;
constexpr unsigned short kDockChildRemoved = 5;

// The list is a snapshot, which lets RelayoutSlots remove and free slots while it walks through
// them.
std::vector<DockSlot*> SlotsOf(DockFrame* dock) {
  std::vector<DockSlot*> slots;
  for (TreeNode* node : ChildrenOf(dock))
    if (DockSlot* slot = SlotOf(node)) slots.push_back(slot);
  return slots;
}

std::vector<NamedDrawingObject*> DrawablesOf(TreeNode* parent) {
  std::vector<NamedDrawingObject*> children;
  for (TreeNode* node : ChildrenOf(parent))
    if (NamedDrawingObject* child = DrawableOf(node)) children.push_back(child);
  return children;
}

bool HasDrawables(TreeNode* parent) { return !DrawablesOf(parent).empty(); }

// The pointer's offset from the dragged outline; none outside a drag.
XY GrabOffset() { return g_platformContext ? g_platformContext->drag.dock.grabOffset : XY{0, 0}; }

void LogDockFault(DockFrame* dock, const std::string& what) {
  if (g_scriptContext)
    g_scriptContext->LogFault(std::string("DockFrame \"") + (dock->Name() ? dock->Name() : "") + "\": " + what);
}

}  // namespace

DockFrame* DockFrameOf(TreeNode* node) { return dynamic_cast<DockFrame*>(DrawableOf(node)); }

DockFrame::DockFrame(unsigned long classId, const char* name, NamedObject* parent)
    : Frame(classId, name, parent), workspace(WorkspaceOf(parent)) {
  bkg_style |= kBkgSolid;
  draw_style |= kDrawStyleNonClient;
  bkg_color = dock_units::DefaultColour(1, 0xFFFFFF);
  drag_style = kFrameDragAcceptDropped | (1ul << 1);
}

bool DockFrame::IsRowDock() {
  // A nonzero side decides alone; the layout bit counts only while no side has been set.
  if (side) return IsRowSide(side);
  return !(layout & kLayVertical);
}

bool DockFrame::SizeConfigure(float w, float h, unsigned char) {
  // Zero or a negative length leaves the stored one unchanged, so one dimension can be set without
  // touching the other.
  if (w > 0) stored_size.w = w;
  if (h > 0) stored_size.h = h;
  return true;
}

void DockFrame::WhenChildMoved(NamedDrawingObject* child) {
  // The slots are stacked again before anyone is told, so listeners find the new arrangement. The
  // parent hears of the move only when NotifyConnection returns false.
  RelayoutSlots(true);
  if (!NotifyConnection(this, kDockChildMoved, child))
    if (NamedObject* up = NamedObjectOf(parent)) up->ActionNotify(this, kDockChildMoved, child);
}

// No relayout is needed here, because PlaceChildAt calls this after PlaceInSlots has settled the
// slots.
NamedObject* DockFrame::WhenChildAdded(NamedObject* child, unsigned char) {
  if (!NotifyConnection(this, kDockChildAdded, child))
    if (NamedObject* up = NamedObjectOf(parent)) up->ActionNotify(this, kDockChildAdded, child);
  return child;
}

bool DockFrame::WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) {
  RelayoutSlots(true);
  Frame::WhenChildRemoved(child, update, region);
  if (!NotifyConnection(this, kDockChildRemoved, child))
    if (NamedObject* up = NamedObjectOf(parent)) up->ActionNotify(this, kDockChildRemoved, child);
  return true;
}

int DockFrame::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  // The relayout codes are obeyed only from direct children; the same numbers from another sender
  // go on to Frame.
  const bool mine = sender && sender->parent == this;
  if (mine && code == kDockRelayoutQuiet) {
    RelayoutSlots(false);
    return 0;
  }
  if (mine && code == kDockRelayoutRedraw) {
    RelayoutSlots(true);
    return 0;
  }
  return Frame::ActionNotify(sender, code, data);
}

bool DockFrame::AcceptAtNormal(NamedObject* object) {
  if (DockableOf(object) || SlotOf(object)) return true;
  return Frame::AcceptAtNormal(object);
}

// ---- Stacking

void DockFrame::RelayoutSlots(bool redraw) {
  const DockAxis axis{IsRowDock()};
  const XY drawn = DrawPosition();
  // Position and size are taken before the loop, because stored_size is overwritten below while
  // the area to refresh is the one the dock covered until now.
  const WH old = stored_size;
  float length = 0;
  bool any = false;
  for (DockSlot* slot : SlotsOf(this)) {
    if (!HasDrawables(slot)) {
      slot->Remove();
      TreeNode::Free(slot);
      continue;
    }
    any = true;
    const XY place = axis.Point(0, length);
    slot->PositionConfigure(place.x, place.y, true);
    // Two rows 30 and 24 high are placed at 0 and 30 and give the dock a height of 54. A dock with
    // no filled slot shrinks to 0.
    length += axis.Across(slot->SizeBeforeTransform());
  }
  (axis.row ? stored_size.h : stored_size.w) = any ? length : 0;
  XYWH area{drawn.x, drawn.y, std::max(old.w, 0.0f), std::max(old.h, 0.0f)};
  // With a workspace the refresh is left to it entirely; the erase and update below serve a dock
  // that stands without one.
  if (workspace) {
    workspace->DockFrameUpdate(this, area, redraw);
    return;
  }
  Erase(&area, true, nullptr, nullptr);
  if (redraw) UpdateSelf(true);
}

bool DockFrame::ConfigureChildren(void* arg) {
  if (!arg) flags |= kObjConfiguring;
  const bool row = IsRowDock();
  const DockAxis axis{row};
  const XY own = PositionBeforeTransform();
  const float length = axis.Along(SizeBeforeTransform());
  float sum = 0;
  for (DockSlot* slot : SlotsOf(this)) {
    const XY place = axis.Point(0, sum);
    slot->PositionConfigure(place.x, place.y, true);
    // The slot gets the dock's length first and its thickness is read afterwards, so a change of
    // thickness made by LayFlexible counts in the stack.
    slot->LayFlexible(length, row);
    // A dock that does not start at the parent's top or left edge has a neighbour before it, so
    // its slots get a separator on that side. The bits are only set here, not cleared.
    if (row && own.y > 0) slot->slot_flags |= kSlotSeparatorTop;
    if (!row && own.x > 0) slot->slot_flags |= kSlotSeparatorLeft;
    const float across = axis.Across(slot->SizeBeforeTransform());
    if (across > 0) sum += across;
  }
  (row ? stored_size.h : stored_size.w) = sum;
  flags &= ~kObjConfiguring;
  flags |= kObjConfigured;
  return true;
}

// ---- Dropping a toolbar

bool DockFrame::PlaceChildAt(NamedDrawingObject* child, float x, float y, NamedDrawingObject* from) {
  if (!child) return false;
  // Attaching an object below itself would close a loop in the tree, so the drop is refused before
  // anything is changed.
  if (child == this || child->IsAncestorOf(this, nullptr)) {
    LogDockFault(this, "a dock cannot take itself or an object that holds it");
    return false;
  }
  XY at{x, y};
  // The point is made relative to the dock's client area: an x of 150 with the dock at 100 and a
  // client start of 2 becomes 48. A dock tagged as a top-level window takes the point as it is.
  if (!(ObjTag() & kTagTopLevelWindow)) {
    const XY origin = from ? DrawPositionBeforeTransform(nullptr) : PositionBeforeTransform();
    const XY client = ClientStartXY();
    at = XY{at.x - origin.x - client.x, at.y - origin.y - client.y};
  }
  const bool row = IsRowDock();
  if (DockableFrame* toolbar = DockableOf(child)) {
    toolbar->dock_frame = this;
    // A toolbar that fills the dock's length takes its whole reference size for that direction.
    // Others pass only the reference thickness, with 0 for the length.
    if (row && (toolbar->layout & kLayUseMaxW))
      toolbar->SizeConfigure(toolbar->HRefWidth(), toolbar->HRefHeight(), true);
    else if (row)
      toolbar->ResetChildPosition(WH{0, toolbar->HRefHeight()});
    else if (toolbar->layout & kLayUseMaxH)
      toolbar->SizeConfigure(toolbar->VRefWidth(), toolbar->VRefHeight(), true);
    else
      toolbar->ResetChildPosition(WH{toolbar->VRefWidth(), 0});
  } else {
    child->SetGeometric(0, 0);
  }
  child->Remove();
  PlaceInSlots(child, at, SlotOf(from));
  // A child that came from this very dock is not announced as added.
  if (from == this) return true;
  return WhenChildAdded(child, true) != nullptr;
}

bool DockFrame::PlaceInSlots(NamedDrawingObject* child, XY at, DockSlot* from) {
  const DockAxis axis{IsRowDock()};
  // A drop within 8 units of the dock's start snaps to the start.
  if (axis.Along(at) <= U(8)) at = axis.Point(0, axis.Across(at));
  // The row is chosen by the pointer, not by the edge of the dragged outline, hence the grab
  // offset.
  const float pointer = axis.Across(at) + axis.Across(GrabOffset());
  const std::vector<DockSlot*> slots = SlotsOf(this);
  DockSlot* earlier = nullptr;
  for (DockSlot* slot : slots) {
    const float top = axis.Across(slot->PositionBeforeTransform());
    const float thick = axis.Across(slot->SizeBeforeTransform());
    // Each slot has a band at both edges that means "between slots". For a slot 30 thick at 0 with
    // a unit of 1 the band is 5: a pointer below 5 asks for a new first slot, 5 up to 25 goes into
    // the slot, and from 25 on the next slot decides.
    const float band = std::min(U(10), thick / 6);
    const bool filled = HasDrawables(slot);
    if (pointer < top + band) {
      if (!earlier) {
        if (filled)
          IntoNewSlot(child, at, nullptr, true, false, from);
        else
          IntoEmptySlot(child, at, slot);
      } else if (!HasDrawables(earlier)) {
        IntoEmptySlot(child, at, earlier);
      } else if (filled) {
        IntoNewSlot(child, at, earlier, false, false, from);
      } else {
        IntoEmptySlot(child, at, slot);
      }
      // The loop must end here, because the relayout behind these calls may have freed slots still
      // held in `slots`.
      return true;
    }
    if (pointer < top + thick - band) {
      if (filled)
        IntoFilledSlot(child, at, slot, from);
      else
        IntoEmptySlot(child, at, slot);
      return true;
    }
    earlier = slot;
  }
  // Below the last band an empty last slot is reused; otherwise a new one is appended, or made the
  // first in a dock without slots.
  if (earlier && !HasDrawables(earlier))
    IntoEmptySlot(child, at, earlier);
  else
    IntoNewSlot(child, at, earlier, !earlier, earlier != nullptr, from);
  return true;
}

DockSlot* DockFrame::NewSlot(DockSlot* after, bool last) {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("DockSlot") : nullptr;
  auto* slot = type ? dynamic_cast<DockSlot*>(type->NewObject(nullptr, this)) : nullptr;
  if (!slot) return nullptr;
  slot->workspace = workspace;
  // With `last` set the slot stays where NewObject attached it; without `after` it is moved to the
  // front.
  if (after && !last)
    slot->PlaceInBackOf(after, false);
  else if (!after)
    SetToFirst(slot);
  return slot;
}

void DockFrame::IntoNewSlot(NamedDrawingObject* child, XY at, DockSlot* after, bool first, bool last,
                            DockSlot* from) {
  const DockAxis axis{IsRowDock()};
  DockSlot* slot = NewSlot(first ? nullptr : after, last);
  if (!slot) return;
  child->Attach(slot);
  const WH childSize = child->SizeBeforeTransform();
  const float dockLength = axis.Along(SizeBeforeTransform());
  float across = axis.Across(childSize);
  slot->slot_flags |= (axis.row ? kSlotRow : kSlotColumn) | kSlotSeparator;
  if (side == kDockSideBottom) slot->slot_flags |= kSlotSeparatorTop;
  if (side == kDockSideRight) slot->slot_flags |= kSlotSeparatorLeft;
  float along = axis.Along(at);
  Frame* frame = DockableOf(child);
  // A toolbar that fills the length starts at 0, and its slot is made 5 units thicker.
  if (frame && (frame->layout & axis.UseMaxAlong())) {
    across += U(5);
    along = 0;
  } else {
    // The child is kept inside the dock: one 200 long dropped at 700 in a dock of 800 starts at
    // 600. A child longer than the dock starts at 0.
    along = std::max(0.0f, std::min(along, dockLength - axis.Along(childSize)));
  }
  const WH slotSize = axis.Size(dockLength, across);
  slot->width = slotSize.w;
  slot->height = slotSize.h;
  const XY place = axis.Point(along, 0);
  child->PositionConfigure(place.x, place.y, true);
  if (from) {
    // The slot the child came from is relaid too. One in another dock reports to that dock; one in
    // this dock is covered by the RelayoutSlots call at the end.
    const bool changed = from->RelayoutTest(nullptr, nullptr);
    if (from->parent != this) TellOldSlot(from, changed, kDockRelayoutQuiet);
  }
  slot->RelayoutTest(nullptr, child);
  RelayoutSlots(true);
}

void DockFrame::IntoEmptySlot(NamedDrawingObject* child, XY at, DockSlot* slot) {
  const DockAxis axis{IsRowDock()};
  child->Attach(slot);
  const float room = axis.Along(SizeBeforeTransform()) - axis.Along(child->SizeBeforeTransform());
  const XY place = axis.Point(std::max(0.0f, std::min(axis.Along(at), room)), 0);
  child->PositionConfigure(place.x, place.y, true);
  slot->RelayoutTest(nullptr, child);
  slot->UpdateSelf(false);
  RelayoutSlots(true);
}

void DockFrame::IntoFilledSlot(NamedDrawingObject* child, XY at, DockSlot* slot, DockSlot* from) {
  const DockAxis axis{IsRowDock()};
  // The neighbours are collected before the child is attached, so the list does not contain the
  // child itself.
  const std::vector<NamedDrawingObject*> others = DrawablesOf(slot);
  child->Attach(slot);
  const float childLength = axis.Along(child->SizeBeforeTransform());
  float along = axis.Along(at);
  NamedDrawingObject* before = nullptr;
  size_t beforeIndex = others.size();
  for (size_t i = 0; i < others.size(); ++i) {
    const float start = axis.Along(others[i]->PositionBeforeTransform());
    const float length = axis.Along(others[i]->SizeBeforeTransform());
    // The child goes before the first neighbour whose start plus a quarter of its length, at least
    // 2 units, lies beyond the drop. For a neighbour at 100 that is 80 long the limit is 120: a
    // drop at 110 goes before it, one at 125 after it.
    if (along >= start + std::max(length / 4, U(2))) continue;
    before = others[i];
    beforeIndex = i;
    if (i > 0) {
      const float end = axis.Along(others[i - 1]->PositionBeforeTransform()) +
                        axis.Along(others[i - 1]->SizeBeforeTransform());
      if (along <= end) along = end;
    } else {
      along = std::max(along, 0.0f);
    }
    break;
  }
  if (before) {
    child->PlaceInFrontOf(before, false);
  } else {
    // Fitting into the dock comes first and clearing the last neighbour second, so in a full slot
    // the child runs past the dock's end rather than overlapping.
    along = std::min(along, axis.Along(SizeBeforeTransform()) - childLength);
    if (!others.empty()) {
      const float end =
          axis.Along(others.back()->PositionBeforeTransform()) + axis.Along(others.back()->SizeBeforeTransform());
      along = std::max(along, end);
    }
  }
  const XY place = axis.Point(along, 0);
  child->PositionConfigure(place.x, place.y, true);
  float running = along + childLength;
  for (size_t i = beforeIndex; i < others.size(); ++i) {
    const XY position = others[i]->PositionBeforeTransform();
    // Neighbours are pushed only as far as needed, and the first sufficient gap ends it. A child
    // 60 long at 110 ends at 170: a neighbour at 100, 80 long, moves to 170 and ends at 250, and
    // one at 260 stays.
    if (axis.Along(position) >= running) break;
    const XY pushed = axis.Point(running, axis.Across(position));
    others[i]->PositionConfigure(pushed.x, pushed.y, true);
    running += axis.Along(others[i]->SizeBeforeTransform());
  }
  Frame* frame = FrameOf(child);
  // The separator bit guards the extra 5 units, so they are added once however many such children
  // arrive.
  if (!(slot->slot_flags & kSlotSeparator) && frame && (frame->layout & axis.UseMaxAcross())) {
    slot->slot_flags |= kSlotSeparator;
    (axis.row ? slot->height : slot->width) += U(5);
  }
  const bool otherSlot = from && from != slot;
  const bool oldChanged = otherSlot && from->RelayoutTest(nullptr, nullptr);
  const bool targetChanged = slot->RelayoutTest(nullptr, from ? nullptr : child);
  if (otherSlot && from->parent != this) TellOldSlot(from, oldChanged, kDockRelayoutRedraw);
  // A changed extent in this dock needs the whole stack laid out again. Otherwise repainting the
  // slots involved is enough.
  if (targetChanged || (otherSlot && from->parent == this && oldChanged)) {
    ActionNotify(slot, kDockRelayoutRedraw, nullptr);
    return;
  }
  slot->UpdateSelf(false);
  if (otherSlot && from->parent == this) from->UpdateSelf(false);
}

void DockFrame::TellOldSlot(DockSlot* from, bool changed, unsigned short code) {
  DockFrame* owner = from->OwnerDock();
  // The slot is sent as the sender because its dock obeys the code only from its own children. An
  // unchanged slot, or one without a dock, is just repainted.
  if (changed && owner)
    owner->ActionNotify(from, code, nullptr);
  else
    from->UpdateSelf(false);
}
