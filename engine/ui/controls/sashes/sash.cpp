/*
 * Keeps a handle in place on an attached drawable and turns drags of the handle into moves or
 * resizes of that drawable. SetSashPosition derives the place from the offset and ResetOffset
 * solves the offset from the place, so their formulas must change together. A drag acts on the
 * object through its parent; the object's notice then brings the sash along through ResetPosition.
 * drag_state is -1 until the first position query, 1 while the button is held and 0 otherwise, and
 * drags count only at 1.
 */
#include "engine/ui/controls/sashes/sash.h"

#include <cstring>

#include "engine/geometry/geo_scalar.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/controls/stock_cursor.h"

namespace {

using frame_scalars::Unit;

// The action a sash's parent hears when a press on the sash ends.
constexpr unsigned short kActionSashReleased = 22;
// The edge codes of a resize by each anchor (none for the centre).
constexpr long kSashEdges[] = {8, 4, 9, 5, 7, 10, 6, 11, 0};

// An offset coordinate: a unit count becomes its length, other codes 0.
float OffsetLength(float v) { return frame_scalars::UnitDecoded(v); }

}  // namespace

Sash::Sash(unsigned long classId, const char* name, NamedObject* parent) : Frame(classId, name, parent) {
  width = kGeoPixelZero + 10;
  height = kGeoPixelZero + 10;
}

NamedDrawingObject* Sash::AttachedDrawable() { return DrawableOf(attached_to); }

NamedDrawingObject* Sash::PlacingObject() {
  NamedDrawingObject* object = AttachedDrawable();
  return object && (object->flags & kObjConfigured) ? object : nullptr;
}

// Null is accepted, so callers can pass attached_to unchecked.
void Sash::Follow(NamedObject* object) {
  if (object) object->AddConnect(this, 1);
}

void Sash::Unfollow(NamedObject* object) {
  if (object) object->Disconnect(this);
}

// ---- Attaching ----------------------------------------------------------------------------

void Sash::Attach(NamedObject* object) {
  // Attaching the same object again must not take a second reference, since one release is all
  // that follows. For a new object, the old connection and reference go before the new ones are
  // taken. The sash is not repositioned here.
  if (object == attached_to) return;
  if (attached_to) {
    Unfollow(attached_to);
    attached_to->SubRefObject(this);
  }
  attached_to = object;
  if (object) {
    object->AddRefObject(this);
    Follow(object);
  }
}

void Sash::DetachFromObject() { Attach(static_cast<NamedObject*>(nullptr)); }

XY Sash::Offset() { return XY{OffsetLength(offset.x), OffsetLength(offset.y)}; }

void Sash::Initialize() {
  if (style == kSizeSash) draw_style |= kDrawStyleNonClient;
  Frame::Initialize();
  // The field may have been set directly, without Attach, so the connection is made here.
  Follow(attached_to);
}

// Fields are recognised by address. Whatever determines the place moves the sash, while a new x or
// y is taken as the wish to stay there and is turned into an offset.
void Sash::WhenAttributeChanged(void* member) {
  Frame::WhenAttributeChanged(member);
  if (member == &attached_to) Follow(attached_to);
  if (member == &style || member == &sash_pos || member == &attached_to || member == &offset || member == &offset.x ||
      member == &offset.y)
    ResetPosition();
  else if (member == &x || member == &y)
    ResetOffset();
}

// Gives back what Attach took, the connection and the reference, before Frame does its own
// clearing.
void Sash::BeforeChildClearance() {
  if (attached_to) {
    Unfollow(attached_to);
    attached_to->SubRefObject(this);
  }
  Frame::BeforeChildClearance();
}

void* Sash::RefObjectDeleted(NamedObject* gone) {
  // The object is already going, so the pointer is just dropped, and the result names the field
  // that was cleared.
  if (gone && gone == attached_to) {
    attached_to = nullptr;
    return &attached_to;
  }
  return Frame::RefObjectDeleted(gone);
}

void Sash::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == attached_to) attached_to = now;
  Frame::RefObjectChanged(old, now);
}

int Sash::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  // Only notices of the attached object are consumed; the same codes from other senders go on to
  // Frame.
  if (sender && sender == attached_to && (code == kActionMoved || code == kActionResized)) {
    ResetPosition();
    return 0;
  }
  return Frame::ActionNotify(sender, code, data);
}

// ---- Where the sash goes ----------------------------------------------------------------------

bool Sash::SetSashPosition(XY& point) {
  NamedDrawingObject* object = PlacingObject();
  if (!object) return false;
  const XY at = object->ActualDrawPosition();
  if (style == kMoveSash) {
    // A move sash inside its object is carried along by it, so there is no displacement to apply.
    // Otherwise the offset is used as it stands, without the decoding that size sashes get.
    if (object->IsAncestorOf(this, nullptr)) return false;
    point = XY{at.x + offset.x, at.y + offset.y};
  } else {
    const XY o = Offset();
    const WH size = object->Size();
    const WH own = SizeBeforeTransform();
    const float u = Unit();
    // Each anchor puts the sash's centre on the object's box, and at the right and bottom the
    // offset counts inwards. An object at x 100, 50 wide, with a sash 10 wide and offset 4 gives
    // left 99, middle 124 and right 141.
    const float left = at.x - own.w / 2 + o.x;
    const float middle = at.x + size.w / 2 - own.w / 2 + o.x;
    const float right = at.x + size.w - own.w / 2 - o.x;
    const float top = at.y - own.h / 2 + o.y;
    const float centre = at.y + size.h / 2 - own.h / 2 + o.y;
    const float bottom = at.y + size.h - own.h / 2 - o.y - u;
    // Listed in the order of SashPosition, which is the index; a value past the end falls back to
    // the top left.
    const XY anchors[] = {{left, top},    {middle, top},    {right, top},    {left, centre},  {right, centre},
                          {left, bottom}, {middle, bottom}, {right, bottom}, {middle, centre}};
    point = sash_pos < std::size(anchors) ? anchors[sash_pos] : anchors[kSashTopLeft];
  }
  // The anchors are absolute but x and y are in the parent's coordinates, so the conversion must
  // come before the comparison.
  if (NamedDrawingObject* up = DrawableOf(parent)) ConvertAbs2LogPos(up, point);
  return point.x != x || point.y != y;
}

void Sash::ResetPosition() {
  XY point;
  if (!SetSashPosition(point)) return;
  NamedDrawingObject* object = AttachedDrawable();
  // The old area needs erasing only when the sash lies outside the object and has been laid out
  // before.
  const bool eraseOld = object && !object->IsAncestorOf(this, nullptr) && (flags & kObjConfigured);
  XY oldAt;
  WH oldSize;
  // The old bounds must be read before x and y change, or the wrong area would be erased.
  if (eraseOld) BoundRect(oldAt, oldSize, nullptr, nullptr);
  x = point.x;
  y = point.y;
  InvalidateGeometry();
  if (eraseOld) {
    XYWH old{oldAt.x, oldAt.y, oldSize.w, oldSize.h};
    Erase(&old, true, nullptr, nullptr);
  }
}

bool Sash::ResetOffset() {
  NamedDrawingObject* object = PlacingObject();
  if (!object) return false;
  // Makes the position read below reflect the current x and y.
  InvalidateGeometry();
  const XY at = object->ActualDrawPosition();
  const XY own = ActualDrawPosition();
  XY next = offset;
  if (style == kMoveSash) {
    if (object->IsAncestorOf(this, nullptr)) return false;
    next = XY{own.x - at.x, own.y - at.y};
  } else {
    const WH size = object->Size();
    const WH me = SizeBeforeTransform();
    const float u = Unit();
    // Inverse of the anchors in SetSashPosition: an object at x 100, 50 wide, with a sash 10 wide
    // at 141 gives fromRight = 100 + 50 - 5 - 141 = 4. The results are lengths, so a unit count
    // held in the offset is replaced by its length.
    const float fromLeft = own.x - (at.x - me.w / 2);
    const float fromMiddle = own.x - (at.x + size.w / 2 - me.w / 2);
    const float fromRight = at.x + size.w - me.w / 2 - own.x;
    const float fromTop = own.y - (at.y - me.h / 2);
    const float fromCentre = own.y - (at.y + size.h / 2 - me.h / 2);
    const float fromBottom = at.y + size.h - me.h / 2 - own.y - u;
    const XY solved[] = {{fromLeft, fromTop},      {fromMiddle, fromTop},   {fromRight, fromTop},
                         {fromLeft, fromCentre},   {fromRight, fromCentre}, {fromLeft, fromBottom},
                         {fromMiddle, fromBottom}, {fromRight, fromBottom}, {fromMiddle, fromCentre}};
    next = sash_pos < std::size(solved) ? solved[sash_pos] : solved[kSashTopLeft];
  }
  if (next.x == offset.x && next.y == offset.y) return false;
  offset = next;
  return true;
}

XY Sash::PositionBeforeTransform() {
  // The first query places the sash. The state then becomes 0 even if no place was found, so this
  // happens once; later changes go through ResetPosition.
  if (drag_state == -1) {
    XY point;
    if (SetSashPosition(point)) {
      x = point.x;
      y = point.y;
      InvalidateGeometry();
    }
    drag_state = 0;
  }
  return Frame::PositionBeforeTransform();
}

bool Sash::PositionConfigure(float px, float py, unsigned char overwrite) {
  const bool changed = Frame::PositionConfigure(px, py, overwrite);
  // Without a new offset, the next notice from the object would pull the sash back to its old
  // place.
  if (changed) ResetOffset();
  return changed;
}

bool Sash::SizeConfigure(float w, float h, unsigned char apply) {
  const bool changed = Frame::SizeConfigure(w, h, apply);
  // Half the sash's own size enters the anchor formulas, so a new size needs a new offset for the
  // same place.
  if (changed) ResetOffset();
  return changed;
}

// ---- Dragging -------------------------------------------------------------------------------

bool Sash::MotionMoveSash(const XY& point) {
  NamedDrawingObject* object = AttachedDrawable();
  NamedDrawingObject* holder = object ? DrawableOf(object->parent) : nullptr;
  if (!holder) return false;
  // A host that embeds the application owns its main window.
  PlatformContext* context = g_platformContext;
  if (context && context->IsHosted() && object->parent == context->appModel) return false;
  // Takes off the distance recorded at the press: grabbed at 105 with the origin at 100, a pointer
  // at 125 means a new origin of 120.
  const float px = point.x - grab_offset.x;
  const float py = point.y - grab_offset.y;
  if (style == kMoveSash) {
    holder->Move(object, px, py, true);
  } else if (style == kSizeSash && sash_pos < kSashCenter) {
    // The corner goes to the pointer itself, not to a grip inside it.
    if (g_platformContext) g_platformContext->dragGrip = XY{0, 0};
    const XY o = Offset();
    const WH own = SizeBeforeTransform();
    // From the sash's centre back to the object's edge, undoing the inward offset. A right sash 10
    // wide at 141 with offset 4 has its centre at 146 and sends the edge to 150.
    const float cx = px + own.w / 2;
    const float cy = py + own.h / 2;
    const bool left = sash_pos == kSashTopLeft || sash_pos == kSashLeftCenter || sash_pos == kSashBottomLeft;
    const bool right = sash_pos == kSashTopRight || sash_pos == kSashRightCenter || sash_pos == kSashBottomRight;
    // Depends on the numbering of SashPosition: 0 to 2 are the top row, 5 to 7 the bottom row.
    const bool top = sash_pos <= kSashTopRight;
    const bool bottom = sash_pos >= kSashBottomLeft;
    const float tx = left ? cx - o.x : right ? cx + o.x : cx;
    const float ty = top ? cy - o.y : bottom ? cy + o.y : cy;
    holder->Resize(object, tx, ty, kSashEdges[sash_pos], true);
  }
  // With the sash outside the holder, redrawing the holder would not reach it. The climb stops at
  // the first node that is the sash's view or contains it, and that one is updated.
  if (!holder->IsAncestorOf(this, nullptr)) {
    NamedDrawingObject* view = GetViewHolder();
    TreeNode* common = holder;
    while (common && view && common != view && !common->IsAncestorOf(view, nullptr)) common = common->parent;
    if (NamedDrawingObject* shown = DrawableOf(common)) shown->UpdateSelf(0);
  }
  return true;
}

int Sash::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  const bool left = event && event->Button() == 1;
  NamedDrawingObject* object = AttachedDrawable();
  NamedDrawingObject* holder = GetViewHolder();
  switch (code) {
    case kEventButtonPress: {
      if (!left || !holder) break;
      const XY at = event->Position();
      if (g_platformContext) g_platformContext->lastPointerPosition = at;
      // A move hands the object's own position to its parent, so the grab is measured from the
      // object; a resize works from the sash.
      const XY from = (style == kSizeSash || !object) ? ActualDrawPosition() : object->PositionBeforeTransform();
      grab_offset = XY{at.x - from.x, at.y - from.y};
      if (object) object->state |= kDrawStateSashDrag;
      // The bit has two uses: on the object it lasts for the whole press, on the sash it is set by
      // the first real drag.
      state &= ~static_cast<unsigned long>(kDrawStateSashDrag);
      drag_state = 1;
      if (holder != this) holder->ChildRequestFocus(this, 0, 1);
      break;
    }
    case kEventDrag: {
      if (drag_state != 1) break;
      const XY at = event ? event->Position() : XY{0, 0};
      PlatformContext* context = g_platformContext;
      // A drag event at an unchanged position is dropped, so a mere click starts no move or
      // resize.
      if (context && at.x == context->lastPointerPosition.x && at.y == context->lastPointerPosition.y) return 0;
      if (context) context->lastPointerPosition = at;
      // The bit is still clear on the first drag only, so the start call comes once per press.
      if (!(state & kDrawStateSashDrag) && object) {
        if (style == kMoveSash)
          object->WhenMoveStart();
        else
          object->WhenResizeStart();
      }
      state |= kDrawStateSashDrag;
      MotionMoveSash(at);
      return 0;
    }
    case kEventButtonRelease: {
      if (!left) break;
      if (object) object->state &= ~static_cast<unsigned long>(kDrawStateSashDrag);
      // The end call is made only if a drag began, which keeps it paired with the start call.
      if (state & kDrawStateSashDrag) {
        state &= ~static_cast<unsigned long>(kDrawStateSashDrag);
        if (object) {
          if (style == kMoveSash)
            object->WhenMoveEnd();
          else
            object->WhenResizeEnd();
        }
      }
      // The parent is told of the release even when the pointer never moved.
      if (drag_state == 1) {
        if (holder && holder != this) holder->ChildReleaseFocus();
        if (NamedDrawingObject* up = DrawableOf(parent)) up->ActionNotify(this, kActionSashReleased, nullptr);
      }
      drag_state = 0;
      break;
    }
    case kEventActivate:
    case kEventDeactivate:
      UpdateSelf(0);
      return 0;
    default:
      break;
  }
  return Frame::WhenEvent(window, code, event);
}

NamedObject* Sash::GetCursor() {
  if (style == kMoveSash) return StockCursorByName("Move4Way");
  if (style != kSizeSash) return StockCursorByName("HandGrip");
  // Opposite corners and opposite sides resize along the same direction and share a cursor.
  switch (sash_pos) {
    case kSashTopLeft:
    case kSashBottomRight:
      return StockCursorByName("MoveNWSE");
    case kSashTopRight:
    case kSashBottomLeft:
      return StockCursorByName("MoveNESW");
    case kSashTopCenter:
    case kSashBottomCenter:
      return StockCursorByName("MoveNS");
    case kSashLeftCenter:
    case kSashRightCenter:
      return StockCursorByName("MoveWE");
    default:
      return StockCursorByName("Move4Way");
  }
}
