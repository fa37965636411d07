/*
 * Lays out the toolbars of one row or column, paints its background or separator band, and lets
 * the band be dragged with an inverted line. LayFlexible shares a given length by ratio and hands
 * over to LayPacked when there is nothing to share; LayPacked works backwards from the far end.
 * RelayoutTest wraps the packing and reports a changed thickness, on which the dock has to stack
 * its slots again. Expanding a toolbar saves its geometry here, and every relayout test undoes the
 * expansion first.
 */
#include "engine/ui/containers/docking/dock_slot.h"

#include <algorithm>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/platform/drag_record.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/types/value.h"
#include "engine/ui/containers/docking/dock_codes.h"
#include "engine/ui/containers/docking/dock_frame.h"
#include "engine/ui/containers/docking/dockable_frame.h"
#include "engine/ui/containers/docking/workspace.h"
#include "engine/ui/controls/paint/shape_paint.h"
#include "engine/ui/controls/stock_cursor.h"

using dock_units::U;

namespace {

constexpr uint32_t kSlotLineColour = 0x808080;
// The interface style's images behind rows and columns.
constexpr int kStyleImageHSlotBack = 16;
constexpr int kStyleImageVSlotBack = 17;
// Contains bit 2, which WhenEvent and GetCursor test to recognise the separator band.
constexpr unsigned long kHitOnEdge = 3;

bool IsFlexibleInSlot(NamedDrawingObject* child, const DockAxis& axis) {
  Frame* frame = FrameOf(child);
  return frame && (frame->layout & axis.UseMaxAlong());
}

bool ShownInSlot(NamedDrawingObject* child) { return !(child->draw_style & kDrawStyleHidden); }

}  // namespace

DockSlot::DockSlot(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent), separator_width(U(5)) {
  // Under a parent that is no dock frame the workspace stays null, and GetDragBounds then leaves
  // the bounds alone.
  if (DockFrame* dock = DockFrameOf(parent)) workspace = dock->workspace;
}

DockSlot* SlotOf(TreeNode* node) { return dynamic_cast<DockSlot*>(DrawableOf(node)); }

DockFrame* DockSlot::OwnerDock() { return DockFrameOf(parent); }

void DockSlot::Clearance() {
  // The application context holds a plain pointer to the waiting slot, so it is dropped before the
  // slot is cleared.
  if (g_appContext && g_appContext->deferredDockSlot == this) g_appContext->deferredDockSlot = nullptr;
  NamedDrawingObject::Clearance();
}

// The four margins share one pattern: the band takes room on a single edge, top or bottom for a
// row, left or right for a column. A slot without kSlotSeparator has no margins.
float DockSlot::TopMargin() {
  const bool on = (slot_flags & kSlotSeparator) && (slot_flags & kSlotRow) && (slot_flags & kSlotSeparatorTop);
  return on ? separator_width : 0;
}

float DockSlot::LeftMargin() {
  const bool on = (slot_flags & kSlotSeparator) && (slot_flags & kSlotColumn) && (slot_flags & kSlotSeparatorLeft);
  return on ? separator_width : 0;
}
float DockSlot::RightMargin() {
  const bool on = (slot_flags & kSlotSeparator) && (slot_flags & kSlotColumn) && !(slot_flags & kSlotSeparatorLeft);
  return on ? separator_width : 0;
}
float DockSlot::BottomMargin() {
  const bool on = (slot_flags & kSlotSeparator) && (slot_flags & kSlotRow) && !(slot_flags & kSlotSeparatorTop);
  return on ? separator_width : 0;
}

WH DockSlot::ClientSize() {
  // The clamp matters while the size is still unknown: a width of -1 gives a client width of 0,
  // not a negative one.
  return WH{std::max(0.0f, width - LeftMargin() - RightMargin()),
            std::max(0.0f, height - TopMargin() - BottomMargin())};
}

bool DockSlot::AllowAttrChange(void* member, TaggedValue& newValue) {
  // Exactly -1, the initial value, passes as unknown; -2 is refused like other negative lengths.
  if ((member == &width || member == &height) && !AcceptableDockLength(newValue.value.f, newValue.value.f == -1)) {
    LogRefusedDockLength("DockSlot", this, member == &width ? "width" : "height", newValue.value.f);
    return false;
  }
  return NamedDrawingObject::AllowAttrChange(member, newValue);
}

void* DockSlot::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == expanded_frame) expanded_frame = nullptr;
  return NamedDrawingObject::RefObjectDeleted(gone);
}

// ---- Drawing

float DockSlot::SlotLength(float value) {
  // A coded pixel count becomes a length here, so kGeoPixelZero + 24 yields 24 * U(). Shares of
  // the enclosing length are returned undecoded.
  if (value >= kGeoPixelBandStart && value < kGeoRelativeStart) return (value - kGeoPixelZero) * U();
  if (value == 100020.0f || value == 100021.0f) {
    const ScreenMetrics& m = GetScreenMetrics();
    const bool wide = value == 100020.0f;
    return (wide ? m.screenWidth : m.screenHeight) * m.pixelSize;
  }
  return value;
}

void DockSlot::DrawSelf(XY& pos, WH&) {
  const float w = SlotLength(width);
  const float h = SlotLength(height);
  if (!(slot_flags & kSlotSeparator)) {
    const bool row = slot_flags & kSlotRow;
    NamedDrawingObject* image =
        g_appContext ? DrawableOf(g_appContext->GetStyleImage(row ? kStyleImageHSlotBack : kStyleImageVSlotBack, this))
                     : nullptr;
    if (!image) return;
    const WH own = image->SizeBeforeTransform();
    // Copies of the image are laid until the thickness is covered: an image 20 high in a row 50
    // high is drawn at 0, 20 and 40, the last one reaching past the edge. The test for a positive
    // size keeps the loop from running forever.
    if (row && own.h > 0)
      for (float covered = 0; covered < h; covered += own.h) {
        XY at{pos.x, pos.y + covered};
        WH size{w, own.h};
        image->Draw(at, size, nullptr);
      }
    if (!row && own.w > 0)
      for (float covered = 0; covered < w; covered += own.w) {
        XY at{pos.x + covered, pos.y};
        WH size{own.w, h};
        image->Draw(at, size, nullptr);
      }
    return;
  }
  const float s = separator_width;
  const bool row = slot_flags & kSlotRow;
  XY band = pos;
  WH bandSize{w, s};
  if (row) {
    // At the far edge the band starts one U() further in: with a height of 30, a band of 5 and U()
    // = 1 it starts at 24. CheckHitState uses the same formula, so the two must change together.
    band.y = (slot_flags & kSlotSeparatorTop) ? pos.y : pos.y + h - s - U();
  } else {
    band.x = (slot_flags & kSlotSeparatorLeft) ? pos.x : pos.x + w - s - U();
    bandSize = WH{s, h};
  }
  if (separator_image) {
    separator_image->Draw(band, bandSize, nullptr);
    return;
  }
  const uint32_t grey = dock_units::DefaultColour(3, 0xC0C0C0);
  // The line is drawn with the band's full thickness, so it runs through the middle of the band.
  if (row)
    PaintShadedLine(XY{pos.x, band.y + s / 2}, XY{pos.x + w, band.y + s / 2}, grey, s);
  else
    PaintShadedLine(XY{band.x + s / 2, pos.y}, XY{band.x + s / 2, pos.y + h}, grey, s);
}

// ---- Hits and the separator drag

float DockSlot::CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                              unsigned char boxOnly) {
  // Both outputs are reset before the box test, so a miss leaves no stale code. A point inside the
  // box is a hit at distance 0, on the band or off it; child stays null, as the slot does not
  // search its toolbars here.
  code = 0;
  child = nullptr;
  XY at{0, 0};
  if (!HitBox(x, y, &at, boxOnly)) return kHitMissDistance;
  if (local) *local = at;
  const WH size = SizeBeforeTransform();
  const float s = separator_width;
  bool onSeparator = false;
  if ((slot_flags & kSlotSeparator) && (slot_flags & kSlotRow))
    onSeparator = (slot_flags & kSlotSeparatorTop) ? at.y < s : size.h - s - U() < at.y;
  else if ((slot_flags & kSlotSeparator) && (slot_flags & kSlotColumn))
    onSeparator = (slot_flags & kSlotSeparatorLeft) ? at.x < s : size.w - s - U() < at.x;
  code = onSeparator ? kHitOnEdge : kDockHitPassOn;
  return 0;
}

int DockSlot::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  if (code == kEventPointerMove && event) {
    unsigned long state = 0;
    if ((slot_flags & kSlotSeparator) && GetViewHolder()) {
      NamedDrawingObject* hit = nullptr;
      const XY at = event->Position();
      CheckHitState(at.x, at.y, state, hit, nullptr, 1);
    }
    // The state is stored on each move, also when it is 0, because GetCursor reads it later to
    // choose the divider cursor. Leaving the band therefore resets the cursor too.
    dock_units::SetHoverHit(this, state);
  } else if (code == kEventButtonRelease && event) {
    NamedDrawingObject* hit = nullptr;
    unsigned long state = 0;
    const XY at = event->Position();
      CheckHitState(at.x, at.y, state, hit, nullptr, 1);
    NamedDrawingObject* holder = GetViewHolder();
    // A release off the band gives the focus back; one on the band does not.
    if (holder && !(state & 2)) holder->ChildReleaseFocus();
  }
  return NamedDrawingObject::WhenEvent(window, code, event);
}

NamedObject* DockSlot::GetCursor() {
  if (dock_units::HoverHit(this) & 2) return StockCursorByName((slot_flags & kSlotRow) ? "VDivide" : "HDivide");
  return NamedDrawingObject::GetCursor();
}

// Drawing the same line twice removes it. Each line must therefore be erased with the same origin,
// outline size and separator width it was drawn with, which is why the drag methods keep
// outlineOrigin up to date.
void DockSlot::XorLine(const XY& from) {
  DockDragState* drag = dock_units::Drag();
  if (!drag) return;
  const XY to = (slot_flags & kSlotColumn) ? XY{from.x, from.y + drag->outlineSize.h}
                                      : XY{from.x + drag->outlineSize.w, from.y};
  DrawXorLine(from.x, from.y, to.x, to.y, separator_width, kSlotLineColour);
}

void DockSlot::DrawWhenStartDrag(XY& pos, unsigned long) {
  DockDragState* drag = dock_units::Drag();
  if (!drag) return;
  drag->workspace = workspace;
  // Must be set before XorLine, which takes the length of the line from it.
  drag->outlineSize = g_platformContext->drag.size;
  if (slot_flags & kSlotRow) {
    if (!(slot_flags & kSlotSeparatorTop)) {
      // With the band at the bottom, the line starts at the slot's far edge, moved in by half the
      // default band width of U(5). The grab offset is zeroed to go with the new origin.
      pos.y = pos.y + height - U(2.5f);
      drag->origin.y = pos.y;
      drag->grabOffset.y = 0;
    }
    XorLine(pos);
    drag->startSize = WH{separator_width, drag->outlineSize.h};
  } else {
    if (!(slot_flags & kSlotSeparatorLeft)) {
      pos.x = pos.x + width - U(2.5f);
      drag->origin.x = pos.x;
      drag->grabOffset.x = 0;
    }
    XorLine(pos);
    drag->startSize = WH{drag->outlineSize.w, separator_width};
  }
  drag->startGrab = drag->grabOffset;
  // Records where the line now stands, so that the first DrawWhenDrag can erase it there.
  drag->outlineOrigin = pos;
  GetDragBounds(drag_bounds);
}

void DockSlot::GetDragBounds(XYWH& bounds) {
  if (workspace) workspace->GetDockBoundRect(this, bounds);
}

// Clamps one coordinate into [low, low + extent - s] and keeps the grab
// offset so that the pointer stays where it is.
static float ClampOnBounds(float at, float low, float extent, float s, float pointer, float& grab) {
  // The highest start at which a band of thickness s still fits. With low 100, extent 200 and s 5
  // it is 295: a line wanted at 310 under a pointer at 312 is held at 295 with a grab offset of
  // 17. A range thinner than s pins the line to low.
  const float hi = low + extent - s;
  if (at < low || hi < low) {
    grab = pointer - low;
    return low;
  }
  if (at > hi) {
    grab = pointer - hi;
    return hi;
  }
  grab = 0;
  return at;
}

void DockSlot::DrawWhenDrag(XY& pos, unsigned long) {
  DockDragState* drag = dock_units::Drag();
  if (!drag) return;
  // Worked out before the clamping below rewrites the grab offsets.
  const XY pointer{pos.x + drag->grabOffset.x, pos.y + drag->grabOffset.y};
  const float s = separator_width;
  XY at = pos;
  if (slot_flags & kSlotColumn) {
    // The old line is erased at its recorded origin before the new one is drawn. The line moves
    // across the slot only; its other coordinate is tied to the bounds, and the grab offset takes
    // up the difference.
    XorLine(drag->outlineOrigin);
    if (drag_bounds.x != kGeoUnset)
      at.x = ClampOnBounds(pos.x, drag_bounds.x, drag_bounds.w, s, pointer.x, drag->grabOffset.x);
    at.y = drag_bounds.y;
    drag->grabOffset.y = pointer.y - drag_bounds.y;
    XorLine(at);
  } else if (slot_flags & kSlotRow) {
    XorLine(drag->outlineOrigin);
    if (drag_bounds.y != kGeoUnset)
      at.y = ClampOnBounds(pos.y, drag_bounds.y, drag_bounds.h, s, pointer.y, drag->grabOffset.y);
    at.x = drag_bounds.x;
    drag->grabOffset.x = pointer.x - drag_bounds.x;
    XorLine(at);
  }
  drag->outlineOrigin = at;
  pos = at;
}

void DockSlot::DrawWhenEndDrag(XY&, unsigned long) {
  // The inversion at the last origin removes the line, leaving nothing of the drag on the screen.
  if (DockDragState* drag = dock_units::Drag()) XorLine(drag->outlineOrigin);
}

bool DockSlot::ConfigureChildren(void*) {
  flags |= kObjConfigured;
  return true;
}

void DockSlot::ResizeSlotFrames() {
  // The client size leaves out the separator band, so a filling toolbar does not cover it. The new
  // size across is also stored as the toolbar's reference, which LayFlexible reads back when it
  // looks for the thickest toolbar.
  const WH client = ClientSize();
  const bool row = slot_flags & kSlotRow;
  for (TreeNode* node : ChildrenOf(this)) {
    Frame* frame = FrameOf(node);
    if (!frame) continue;
    const WH size = frame->SizeBeforeTransform();
    DockableFrame* toolbar = DockableOf(frame);
    if (row && (frame->layout & kLayUseMaxH)) {
      frame->SizeConfigure(size.w, client.h, true);
      if (toolbar) toolbar->href_height = client.h;
    } else if (!row && (frame->layout & kLayUseMaxW)) {
      frame->SizeConfigure(client.w, size.h, true);
      if (toolbar) toolbar->vref_width = client.w;
    }
  }
}

void DockSlot::LayFlexible(float length, bool row) {
  const DockAxis axis{row};
  // The direction is set first, since the margins, IsRow and the fallback to LayPacked depend on
  // these bits.
  slot_flags = (slot_flags & ~(kSlotRow | kSlotColumn)) | (row ? kSlotRow : kSlotColumn);
  (row ? width : height) = length;
  DockFrame* dock = OwnerDock();
  VWorkspace* space = dock ? dock->workspace : nullptr;
  // The toolbar's reference length along the slot and across it.
  auto refAlong = [&](DockableFrame* t) { return row ? t->HRefWidth() : t->VRefHeight(); };
  auto refAcross = [&](DockableFrame* t) { return row ? t->HRefHeight() : t->VRefWidth(); };
  float crossMax = 0;
  float fixed = 0;
  float flexibleSum = 0;
  int counted = 0;
  NamedDrawingObject* lastFlexible = nullptr;
  for (TreeNode* node : ChildrenOf(this)) {
    NamedDrawingObject* child = DrawableOf(node);
    if (!child) continue;
    if (!ShownInSlot(child)) {
      // The mark tells RestoreExpanded that this child was left out while hidden, so that it lays
      // the slot out again once the child is shown.
      child->draw_style |= kDrawStyleSlotSkipped;
      continue;
    }
    Frame* frame = FrameOf(child);
    DockableFrame* toolbar = DockableOf(child);
    if (frame) frame->layout = (frame->layout & ~(row ? kLayVertical : kLayHorizontal)) |
                               (row ? kLayHorizontal : kLayVertical);
    if (toolbar) {
      toolbar->workspace = space;
      toolbar->dock_frame = dock;
      toolbar->dock_state |= kDockDocked;
    }
    if (frame && (frame->layout & axis.UseMaxAcross())) {
      slot_flags |= kSlotSeparator;
      if (toolbar && !(frame->layout & axis.FixedAlong())) crossMax = std::max(crossMax, refAcross(toolbar));
    }
    if (!IsFlexibleInSlot(child, axis)) {
      const WH size = frame ? axis.Size(0, crossMax) : WH{0, 0};
      child->SetGeometric(size.w, size.h);
      fixed += axis.Along(child->SizeBeforeTransform());
      continue;
    }
    lastFlexible = child;
    const float own = toolbar ? refAlong(toolbar) : axis.Along(child->SizeBeforeTransform());
    // A fixed toolbar keeps its own length for this one layout: it counts as fixed here, and the
    // second pass clears the bit, so the next layout shares it like the others.
    if (frame->layout & axis.FixedAlong()) {
      fixed += own;
    } else {
      ++counted;
      flexibleSum += own;
    }
  }
  // Nothing to share, and the ratio below would divide by zero.
  if (counted == 0 || flexibleSum <= 0) {
    LayPacked(nullptr, nullptr);
    return;
  }
  // With a length of 300, 60 fixed and flexible lengths of 40 and 120, the ratio is 240 / 160 =
  // 1.5 and the toolbars get 60 and 180. If the fixed part exceeds the length the ratio turns
  // negative, and the minimum of U(15) below takes over.
  const float ratio = (length - fixed) / flexibleSum;
  float at = 0;
  float tallest = 0;
  for (TreeNode* node : ChildrenOf(this)) {
    NamedDrawingObject* child = DrawableOf(node);
    if (!child || !ShownInSlot(child)) continue;
    if (IsFlexibleInSlot(child, axis)) {
      Frame* frame = FrameOf(child);
      DockableFrame* toolbar = DockableOf(child);
      const float across = (frame->layout & axis.UseMaxAcross()) ? crossMax : 0;
      float along = toolbar ? refAlong(toolbar) : axis.Along(child->SizeBeforeTransform());
      if (frame->layout & axis.FixedAlong())
        frame->layout &= ~axis.FixedAlong();
      else
        along *= ratio;
      along = std::max(along, U(15));
      if (child == lastFlexible)
        GiveLastFrameLook(frame);
      else
        GiveInnerFrameLook(frame, row);
      const WH size = axis.Size(along, across);
      child->SetGeometric(size.w, size.h);
    }
    const XY place = axis.Point(at, 0);
    child->PositionConfigure(place.x, place.y, true);
    // Read back after the sizing, so that the next child starts where this one really ends,
    // whatever length was asked for.
    const WH size = child->SizeBeforeTransform();
    at += axis.Along(size);
    tallest = std::max(tallest, axis.Across(size));
  }
  (row ? height : width) = tallest + ((slot_flags & kSlotSeparator) ? U(5) : 0);
}

void DockSlot::LayPacked(NamedDrawingObject* moved, NamedDrawingObject* added) {
  const DockAxis axis{IsRow()};
  const float slotLength = axis.Along(WH{SlotLength(width), SlotLength(height)});
  float outAcross = 0;
  std::vector<NamedDrawingObject*> children;
  for (TreeNode* node : ChildrenOf(this))
    if (NamedDrawingObject* child = DrawableOf(node); child && ShownInSlot(child)) children.push_back(child);
  // An empty slot keeps its thickness and flags.
  if (children.empty()) return;
  // The stored reference length along the slot, as it is.
  auto storedAlong = [&](NamedDrawingObject* child) {
    DockableFrame* toolbar = DockableOf(child);
    if (!toolbar) return axis.Along(child->SizeBeforeTransform());
    return axis.row ? toolbar->h_ref_width : toolbar->v_ref_height;
  };
  // Decided afresh: the band exists only while the slot shows a flexible toolbar, and the loop
  // below sets the bit again.
  slot_flags &= ~kSlotSeparator;
  bool hasFlexible = false;
  int counted = 0;
  float total = 0;
  float flexibleSum = 0;
  for (NamedDrawingObject* child : children) {
    const WH size = child->SizeBeforeTransform();
    if (IsFlexibleInSlot(child, axis)) {
      hasFlexible = true;
      slot_flags |= kSlotSeparator;
      ++counted;
      // Flexible toolbars enter the total with their minimum length; the free space is shared out
      // later.
      total += U(15);
      flexibleSum += storedAlong(child);
    } else {
      total += axis.Along(size);
    }
    outAcross = std::max(outAcross, axis.Across(size));
  }
  NamedDrawingObject* reference = moved ? moved : added;
  float referenceLength = 0;
  // The toolbar that changed or came new keeps its length as far as the slot allows, while the
  // other flexible ones adapt. In a slot of 300, one moved to 250 with a length of 80 is cut to
  // 50. It then leaves the shared group, and its real length replaces its minimum in the total.
  if (reference && IsFlexibleInSlot(reference, axis)) {
    referenceLength = axis.Along(reference->SizeBeforeTransform());
    const float start = axis.Along(reference->PositionBeforeTransform());
    if (added && referenceLength + total > slotLength) referenceLength = slotLength - total;
    if (!added && start + referenceLength > slotLength) referenceLength = slotLength - start;
    referenceLength = std::max(referenceLength, U(15));
    --counted;
    total += referenceLength - U(15);
    flexibleSum -= referenceLength;
  } else {
    reference = nullptr;
  }
  const float free = slotLength - total;
  // In an overfull slot packing starts at the total instead of the slot's end, so the toolbars run
  // past the end rather than overlap.
  float room = std::max(slotLength, total);
  // In a slot of 300 with 60 fixed, stored lengths of 100 and 50 and U(15) = 15, the total is 90
  // and 210 are free. The ratio is (30 + 210) / 150 = 1.6, giving 160 and 80, which fill the slot.
  // Without free space it is 0 and each shared toolbar gets U(15).
  const float ratio = free > 0 && flexibleSum > 0 ? (U(15) * float(counted) + free) / flexibleSum : 0;
  bool placedFlexible = false;
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    NamedDrawingObject* child = *it;
    if (IsFlexibleInSlot(child, axis)) {
      Frame* frame = FrameOf(child);
      float along = child == reference ? referenceLength : ratio > 0 ? ratio * storedAlong(child) : U(15);
      along = std::max(along, U(15));
      const float across =
          (frame->layout & axis.UseMaxAcross()) ? outAcross : axis.Across(child->SizeBeforeTransform());
      // The walk runs backwards, so the first flexible toolbar met is the last in the slot and
      // gets no sash.
      if (placedFlexible)
        GiveInnerFrameLook(frame, axis.row);
      else
        GiveLastFrameLook(frame);
      const WH size = axis.Size(along, across);
      frame->SizeConfigure(size.w, size.h, true);
      if (DockableFrame* toolbar = DockableOf(child)) {
        (axis.row ? toolbar->h_ref_width : toolbar->v_ref_height) = along;
        (axis.row ? toolbar->href_height : toolbar->vref_width) = across;
      }
      placedFlexible = true;
    }
    room = std::max(0.0f, room - axis.Along(child->SizeBeforeTransform()));
    const XY position = child->PositionBeforeTransform();
    const float start = axis.Along(position);
    // After subtracting the child's length, room is the furthest start it may have: with room 220,
    // a child at 240 is pulled back to 220, while one at 200 stays. The walk then stops, leaving
    // the earlier children alone. That cannot skip a flexible child, since with one present each
    // child is placed.
    if (start < 0 || start > room || slotLength < total || hasFlexible) {
      const XY place = axis.Point(room, axis.Across(position));
      child->PositionConfigure(place.x, place.y, true);
    } else {
      break;
    }
  }
  (axis.row ? height : width) = outAcross + ((slot_flags & kSlotSeparator) ? U(5) : 0);
}

bool DockSlot::RelayoutTest(NamedDrawingObject* moved, NamedDrawingObject* added) {
  const float before = IsRow() ? height : width;
  // An expanded toolbar has the client size and would spoil the measuring, so it is restored
  // first. The old thickness is read before that, because restoring can itself lay the slot out
  // again.
  RestoreExpanded();
  LayPacked(moved, added);
  const float after = IsRow() ? height : width;
  return after != before && OwnerDock();
}

bool DockSlot::Reconfigure(NamedDrawingObject*, NamedDrawingObject*, XYWH*) {
  RelayoutTest(nullptr, nullptr);
  UpdateSelf(false);
  return true;
}

void DockSlot::ExpandChild(NamedDrawingObject* child) {
  if (!child || child == expanded_frame) return;
  if (NamedDrawingObject* previous = expanded_frame) {
    // The earlier expanded toolbar gets its geometry back before the saved values are overwritten
    // below. Its siblings are hidden already, so it is the one left to hide.
    previous->PositionConfigure(saved_position.x, saved_position.y, true);
    previous->SizeConfigure(saved_size.w, saved_size.h, true);
    previous->Hide(false);
  } else {
    for (TreeNode* node : ChildrenOf(this))
      if (NamedDrawingObject* other = DrawableOf(node)) other->Hide(false);
  }
  saved_position = child->PositionBeforeTransform();
  saved_size = child->SizeBeforeTransform();
  const WH client = ClientSize();
  child->PositionConfigure(0, 0, true);
  child->SizeConfigure(client.w, client.h, true);
  child->Show(false);
  // Comes after the resize, because ConfigureButtons puts the picture of a toolbar that is not
  // expanded on the button.
  if (DockableFrame* toolbar = DockableOf(child)) toolbar->Expanded();
  if (expanded_frame) expanded_frame->SubRefObject(this);
  expanded_frame = child;
  child->AddRefObject(this);
  UpdateSelf(false);
}

void DockSlot::RestoreExpanded() {
  NamedDrawingObject* child = expanded_frame;
  if (!child) return;
  bool unmarked = false;
  for (TreeNode* node : ChildrenOf(this)) {
    NamedDrawingObject* other = DrawableOf(node);
    if (!other) continue;
    other->Show(false);
    if (other->draw_style & kDrawStyleSlotSkipped) {
      other->draw_style &= ~kDrawStyleSlotSkipped;
      unmarked = true;
    }
  }
  DockableFrame* toolbar = DockableOf(child);
  // A toolbar that has moved to another parent keeps its new geometry; the saved values belong to
  // this slot. Only its button and state are put back.
  if (child->parent == this) {
    child->PositionConfigure(saved_position.x, saved_position.y, true);
    child->SizeConfigure(saved_size.w, saved_size.h, true);
    if (toolbar) toolbar->Restored();
    expanded_frame = nullptr;
    if (unmarked) LayFlexible(IsRow() ? width : height, IsRow());
    UpdateSelf(false);
  } else if (toolbar) {
    toolbar->Restored();
  }
  // Balances the reference taken in ExpandChild.
  child->SubRefObject(this);
  expanded_frame = nullptr;
}
