// How a frame takes the size it is given, answers its children's questions
// about the room they may take, and grants or bends their requests to move
// and resize.
#include <algorithm>

#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/win_object.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/containers/frame/frame_scalars.h"

using frame_scalars::IsRelativeLength;
using frame_scalars::IsUnitCount;
using frame_scalars::Unit;
using frame_scalars::UnitDecoded;

namespace {

// The object flag of a scroll bar that the frame made for itself.
constexpr unsigned long kObjOwnPart = 0x80;

// One side of SizeConfigure: the new stored length for the length given
// (`reference` is the encloser's length); false when it does not change.
bool NewStoredLength(float& stored, float given, float reference, float displayLength, float displayCode, float pitch) {
  // A relative length is kept as ten-thousandths of the encloser's length on top of
  // kGeoRelativeZero: 50 given in an encloser of 200 stores kGeoRelativeZero + 2500. Without a
  // positive reference there is nothing to divide by, so the old share stays.
  if (IsRelativeLength(stored)) {
    if (reference <= 0) return false;
    stored = given / reference * 10000.0f + kGeoRelativeZero;
    return true;
  }
  // The code for the full display length survives when exactly that length is given. The answer is
  // still true, so that SizeConfigure copies the code into width or height when it applies the
  // size.
  if (stored == displayCode && given == displayLength) return true;
  // Outside the relative case a length of 0 or less means "leave this side alone", so a caller can
  // set one side and pass 0 for the other.
  if (given <= 0) return false;
  stored = IsUnitCount(stored) ? given * pitch + kGeoPixelZero : given;
  return true;
}

// A stored length that follows the children: the margins plus the
// children's extent, as a unit count when the stored length is one.
float FollowingLength(float stored, float length, float pitch) {
  // Keeps the kind of the stored length, with the same encoding as NewStoredLength: a unit count
  // is written back as pixels above kGeoPixelZero, another length as it is.
  return IsUnitCount(stored) ? length * pitch + kGeoPixelZero : length;
}

bool IsOwnScrollBar(Frame* frame, NamedDrawingObject* child) {
  // Both tests are needed: a scroll bar without the flag is treated like any other child and may
  // ask to move or resize.
  return (child == frame->hscroll || child == frame->vscroll) && (child->flags & kObjOwnPart);
}

// The room of a child: the frame's whole size for a non-client child, its
// client area otherwise.
WH ChildArea(Frame* frame, NamedDrawingObject* child) {
  return (child->draw_style & kDrawStyleNonClient) ? frame->SizeBeforeTransform() : frame->ClientSize();
}

// A length kept inside the area: not below 0 and not past its end.
float KeptInside(float place, float length, float area) {
  // The order matters for a child longer than the area: the second step pulls it back and its
  // max() ends at 0, so the start stays visible. In an area of 100, length 30 at 90 goes to 70,
  // and length 120 goes to 0.
  if (place < 0) place = 0;
  if (place + length > area) place = std::max(0.0f, area - length);
  return place;
}

}  // namespace

namespace {

// Scales the children to fill the client area.
void FitChildrenIn(Frame* frame) {
  const WH c = frame->ClientSize();
  const WH content = frame->DefaChildrenSize();
  // Each axis has its own factor, so proportions may change: a client width of 200 over content of
  // 400 gives 0.5. An empty client or empty content gives 1, which avoids dividing by 0 or
  // shrinking the children to nothing.
  const float sx = c.w > 0 && content.w > 0 && c.w != content.w ? c.w / content.w : 1.0f;
  const float sy = c.h > 0 && content.h > 0 && c.h != content.h ? c.h / content.h : 1.0f;
  frame->StrechChildren(sx, sy);
}

}  // namespace

// Works in a fixed order: store the given lengths, lay out or scale the children, let an as-needed
// side follow them, then report a change. The result is what ConfigureChildren returned, not
// whether the size changed; it stays false when no layout ran.
bool Frame::SizeConfigure(float w, float h, unsigned char apply) {
  const WH old = stored_size;
  Frame* holder = FrameOf(parent);
  const unsigned long parentLayout = holder ? holder->layout : 0;
  // An as-needed side ignores an applied length, since the children decide it, unless the parent
  // frame aligns to both opposite edges and so stretches its children. With `apply` 0 the given
  // length is always considered.
  const bool takesWidth =
      !(layout & kLayWidthAsNeeded) || !apply || ((parentLayout & kLayAlignLeft) && (parentLayout & kLayAlignRight));
  const bool takesHeight =
      !(layout & kLayHeightAsNeeded) || !apply || ((parentLayout & kLayAlignTop) && (parentLayout & kLayAlignBottom));
  // Stays 0 when there is no drawable encloser, which makes NewStoredLength leave relative lengths
  // untouched.
  WH reference{0, 0};
  if ((takesWidth || takesHeight))
    if (NamedDrawingObject* encloser = DrawableOf(GetGraphicEncloser()))
      reference = (draw_style & kDrawStyleNonClient) ? encloser->SizeBeforeTransform() : encloser->ClientSize();
  const DrawGC& gc = CurrentDrawGC();
  const ScreenMetrics& screen = GetScreenMetrics();
  const bool widthChanged =
      takesWidth && NewStoredLength(stored_size.w, w, reference.w, static_cast<float>(screen.screenWidth) * Unit(),
                                    kGeoScreenWidth, gc.logicalPitchX);
  const bool heightChanged =
      takesHeight && NewStoredLength(stored_size.h, h, reference.h, static_cast<float>(screen.screenHeight) * Unit(),
                                     kGeoScreenHeight, gc.logicalPitchY);
  // Without `apply` the stored size alone changes; width and height, the frame's set lengths, keep
  // their values.
  if (apply && widthChanged) width = stored_size.w;
  if (apply && heightChanged) height = stored_size.h;
  bool result = false;
  // A fit-in frame scales its children to the client area instead of laying them out, so `result`
  // stays false on this path.
  if (show_style & kShowFitIn) {
    FitChildrenIn(this);
  } else if (apply || stored_size != old || IsRelativeLength(stored_size.w) || IsRelativeLength(stored_size.h) ||
             ((layout & kLayWidthAsNeeded) && stored_size.w < 0) ||
             ((layout & kLayHeightAsNeeded) && stored_size.h < 0)) {
    // Also reached when the stored size is unchanged but relative: the same share of an encloser
    // that was resized is a different length, so the children still need a new layout. A negative
    // as-needed length has not been worked out yet and needs one too.
    result = ConfigureChildren(nullptr);
  }
  // Comes after the layout, because the children's extent is read here: margins of 2 and 2 around
  // children 30 wide give 34.
  if (layout & kLayWidthAsNeeded)
    stored_size.w =
        FollowingLength(stored_size.w, LeftMargin() + RightMargin() + DefaChildrenSize().w, gc.logicalPitchX);
  else if (layout & kLayHeightAsNeeded)
    stored_size.h =
        FollowingLength(stored_size.h, TopMargin() + BottomMargin() + DefaChildrenSize().h, gc.logicalPitchY);
  // Compared with the size on entry, so this also catches a change made by the children's layout
  // or by the as-needed step, and a call that ends at the old size sends no OnSizeChanged.
  if (stored_size != old) {
    InvalidateGeometry();
    CallHandler("OnSizeChanged", nullptr);
  }
  return result;
}

// ---- The room children may take ----------------------------------------------------------------

float Frame::AskParentMaxWidth(float offered) {
  // A positive offer is taken as it stands, with no margins removed. Otherwise the parent is asked
  // with 0, which in ChildQueryMaxX means "how much room is there"; the display stands in when
  // there is no drawable parent.
  if (offered > 0) return offered;
  NamedDrawingObject* holder = DrawableOf(parent);
  const float room = holder ? holder->ChildQueryMaxX(0) : DisplayWidth();
  // The answer is room for this frame's children, so its own margins come off: a parent's room of
  // 100 with margins 5 and 5 leaves 90.
  return std::max(0.0f, room - (LeftMargin() + RightMargin()));
}

float Frame::AskParentMaxHeight(float offered) {
  if (offered > 0) return offered;
  NamedDrawingObject* holder = DrawableOf(parent);
  const float room = holder ? holder->ChildQueryMaxY(0) : DisplayHeight();
  return std::max(0.0f, room - (TopMargin() + BottomMargin()));
}

namespace {

// The room along one axis that a frame without a client length of its own
// passes on from its parent: less its own place and its margins.
float RoomFromParent(float parentRoom, float ownPlace, float margins) {
  // A relative place takes its share of the parent's room before the margins come off: room 200 at
  // kGeoRelativeZero + 2500 loses 50, and margins of 10 leave 140. A place that is neither a unit
  // count nor relative takes nothing off.
  float r = parentRoom;
  if (IsUnitCount(ownPlace))
    r -= UnitDecoded(ownPlace);
  else if (IsRelativeLength(ownPlace))
    r -= r * (ownPlace - kGeoRelativeZero) * 0.0001f;
  r -= margins;
  return std::max(0.0f, r);
}

}  // namespace

// Answers two questions. With `wanted` 0 it tells the room there is, climbing through parents
// until one has a client width; otherwise it tells how much of `wanted` is granted, asking the
// parent when the frame itself would have to grow.
float Frame::ChildQueryMaxX(float wanted) {
  const float client = ClientSize().w;
  NamedDrawingObject* holder = DrawableOf(parent);
  if (wanted == 0) {
    if (client > 0) return client;
    return holder ? RoomFromParent(holder->ChildQueryMaxX(0), x, LeftMargin() + RightMargin()) : 0;
  }
  // An enclosing frame that is not elastic does not grow for a child, so the client width is the
  // limit and the parent is not asked.
  if ((show_style & kShowEnclose) && !(show_style & kShowElastic)) return std::min(wanted, client);
  if (holder && wanted > client) {
    // Turns the child's wish into the far edge this frame would reach in its parent, and passes
    // the parent's cut back to the child. Client 100, wanted 130, own width 110 at 20: asked is
    // 160; if the parent allows 150, the child gets 120.
    const float asked = wanted - client + Size().w + Position().x;
    return wanted - (asked - holder->ChildQueryMaxX(asked));
  }
  return wanted;
}

// The same two questions as ChildQueryMaxX along the height. Client 80, wanted 100, own height 84
// at 6 asks the parent for 110; a parent that allows 95 takes off 15 and the child gets 85.
float Frame::ChildQueryMaxY(float wanted) {
  const float client = ClientSize().h;
  NamedDrawingObject* holder = DrawableOf(parent);
  if (wanted == 0) {
    if (client > 0) return client;
    return holder ? RoomFromParent(holder->ChildQueryMaxY(0), y, TopMargin() + BottomMargin()) : 0;
  }
  if ((show_style & kShowEnclose) && !(show_style & kShowElastic)) return std::min(wanted, client);
  if (holder && wanted > client) {
    const float asked = wanted - client + Size().h + Position().y;
    return wanted - (asked - holder->ChildQueryMaxY(asked));
  }
  return wanted;
}

// The limit counts from the parent's origin, so the frame's own place comes off it: limit 100 at x
// 30 allows 70. It applies only while kEdgeRight is set in `sash_pos`; otherwise just a negative
// width is raised to 0.
float Frame::AdjustResizeW(float w, float limit) {
  if (sash_pos & kEdgeRight) w = std::min(w, limit - PositionBeforeTransform().x);
  return std::max(0.0f, w);
}

float Frame::AdjustResizeH(float h, float limit) {
  if (sash_pos & kEdgeBottom) h = std::min(h, limit - PositionBeforeTransform().y);
  return std::max(0.0f, h);
}

// ---- Requests of children -------------------------------------------------------------------------

bool Frame::ChildRequestMove(NamedDrawingObject* child, float px, float py) {
  // A fit-in frame refuses because it sets its children's places itself by scaling them.
  if (!child || IsOwnScrollBar(this, child) || (show_style & kShowFitIn)) return false;
  const bool client = !(child->draw_style & kDrawStyleNonClient);
  // In a row or column a client child has no free place, so its request is turned into scrolling.
  // A non-client child lies outside the flow and goes on to the rules below.
  if ((layout & kLayHorizontal) && client) return ChildRequestHoriMove(child, px, py);
  if ((layout & kLayVertical) && client) return ChildRequestVertMove(child, px, py);
  const WH area = ChildArea(this, child);
  if ((show_style & kShowEnclose) || child->SupportTransform()) {
    // The base class decides for an elastic enclosing frame, and for a child that supports a
    // transform in a frame that does not enclose. What remains here is the enclosing, non-elastic
    // frame, which keeps the child inside its area.
    if (!(show_style & kShowEnclose) || (show_style & kShowElastic))
      return NamedDrawingObject::ChildRequestMove(child, px, py);
    const WH s = child->SizeBeforeTransform();
    px = KeptInside(px, s.w, area.w);
    py = KeptInside(py, s.h, area.h);
  } else {
    // Along an axis that scrolls only the near edge holds, so a child may go past the far end of
    // the client area. Without scrolling the child bends the place itself against the area.
    px = (show_style & kShowHScroll) ? std::max(0.0f, px) : child->AdjustMoveX(px, area.w);
    py = (show_style & kShowVScroll) ? std::max(0.0f, py) : child->AdjustMoveY(py, area.h);
  }
  // Compared after the place was bent: a child pushed further against an edge it already touches
  // gets false and is not configured again.
  const XY at = child->PositionBeforeTransform();
  if (at.x == px && at.y == py) return false;
  child->PositionConfigure(px, py, 1);
  return true;
}

// Sums the main lengths of the client children, split at `child`, whose own length counts in
// `from`. The two sums together are the row's whole length, which ScrolledStart needs to find its
// end.
void Frame::RowExtents(NamedDrawingObject* child, bool horizontal, float& before, float& from) {
  before = 0;
  from = 0;
  bool reached = false;
  for (TreeNode* n = firstChild; n;) {
    NamedDrawingObject* d = DrawableOf(n);
    // The children form a ring, so meeting firstChild again ends the walk. The step is taken here,
    // before the `continue` below could skip it.
    n = n->Next() == firstChild ? nullptr : n->Next();
    // Set before the skip test, so that the split falls at the right point even for a child that
    // is not counted itself.
    if (d == child) reached = true;
    if (!d || d == background || (d->draw_style & kDrawStyleNonClient)) continue;
    const WH s = d->SizeBeforeTransform();
    (reached ? from : before) += horizontal ? s.w : s.h;
  }
}

namespace {

// The new scroll start of a row (column) that a child asked to move along:
// never past the point where the row's end meets the client's end.
float ScrolledStart(float childPlace, float start, float wanted, float before, float from, float area) {
  // Moving a child forward lowers the scroll start by the same amount. With a row of 300, area
  // 150, start 50 and a child at 50 that wants -80, the target is 180; 120 would remain, 30 short
  // of the area, so the start becomes 150.
  float target = childPlace + start - wanted;
  const float rest = before + from - target;
  if (area > rest) target -= area - rest;
  return std::max(0.0f, target);
}

}  // namespace

// Places no child: it changes start_xy.x alone and returns true when that differs, so false also
// covers a wish that the limits of ScrolledStart cancelled.
bool Frame::ChildRequestHoriMove(NamedDrawingObject* child, float px, float /*py*/) {
  float before = 0;
  float from = 0;
  RowExtents(child, true, before, from);
  const float target =
      ScrolledStart(child->PositionBeforeTransform().x, start_xy.x, px, before, from, ChildArea(this, child).w);
  if (target == start_xy.x) return false;
  start_xy.x = target;
  return true;
}

bool Frame::ChildRequestVertMove(NamedDrawingObject* child, float /*px*/, float py) {
  float before = 0;
  float from = 0;
  RowExtents(child, false, before, from);
  const float target =
      ScrolledStart(child->PositionBeforeTransform().y, start_xy.y, py, before, from, ChildArea(this, child).h);
  if (target == start_xy.y) return false;
  start_xy.y = target;
  return true;
}

bool Frame::ChildRequestResize(NamedDrawingObject* child, float w, float h) {
  if (!child || IsOwnScrollBar(this, child) || (show_style & kShowFitIn)) return false;
  const WH area = ChildArea(this, child);
  if (!(show_style & kShowEnclose)) {
    // On an axis without scrolling the child cuts its own wish first, for a frame through
    // AdjustResizeW and its sash. On a scrolling axis the wish goes to the base class uncut.
    if (!(show_style & kShowHScroll)) w = child->AdjustResizeW(w, area.w);
    if (!(show_style & kShowVScroll)) h = child->AdjustResizeH(h, area.h);
    const bool granted = NamedDrawingObject::ChildRequestResize(child, w, h);
    // The siblings' places in a row or column depend on this child's length, so they are laid out
    // again whatever the base class answered.
    if ((layout & (kLayHorizontal | kLayVertical)) && !(child->draw_style & kDrawStyleNonClient))
      ConfigureChildren(nullptr);
    return granted;
  }
  const XY at = child->PositionBeforeTransform();
  // An enclosing frame cuts the length and leaves the place: a child at 30 in an area of 100 gets
  // at most 70.
  w = std::min(w, area.w - at.x);
  h = std::min(h, area.h - at.y);
  if (child->SizeBeforeTransform() == WH{w, h}) return false;
  child->SizeConfigure(w, h, 1);
  return true;
}

bool Frame::PositionConfigure(float px, float py, unsigned char overwrite) {
  const bool moved = NamedDrawingObject::PositionConfigure(px, py, overwrite);
  if (moved) ClearTransformMatrix();
  return moved;
}

void Frame::SetStartXY(float sx, float sy) { start_xy = XY{sx, sy}; }

float Frame::RowHeight() { return Unit(); }

float Frame::ColumnWidth() { return Unit(); }

// ---- A changed child and a dropped one ---------------------------------------------------------------

namespace {

// The action code that tells that a child changed without moving the
// content.
constexpr unsigned short kActionChildChangedInPlace = 3;

// Scales the children back by the old content over the new one.
void StretchBack(Frame* frame, const WH& before, const WH& after) {
  // The inverse of the growth, so that the new content takes the old extent: content gone from 100
  // to 125 is scaled by 0.8.
  const float sx = before.w > 0 && after.w > 0 && before.w != after.w ? before.w / after.w : 1.0f;
  const float sy = before.h > 0 && after.h > 0 && before.h != after.h ? before.h / after.h : 1.0f;
  if (sx != 1.0f || sy != 1.0f) frame->StrechChildren(sx, sy);
}

}  // namespace

// Reacts to a changed child by sizing or laying out this frame again. When that alters its content
// size or place, the change climbs to the drawable parent; otherwise it ends here with a notice
// and a redraw.
bool Frame::Reconfigure(NamedDrawingObject* child, NamedDrawingObject* changed, XYWH* old) {
  if (!changed) return true;
  // Taken before anything is laid out, because the parent is later handed the place and size the
  // frame had before the change.
  const XY oldAt = DrawPosition();
  const WH oldSize = Size();
  const bool nonClient = child && (child->draw_style & kDrawStyleNonClient);
  const bool follows = (show_style & kShowElastic) ||
                       (layout & (kLayHorizontal | kLayVertical | kLayWidthAsNeeded | kLayHeightAsNeeded)) || nonClient;
  const bool scrolls = show_style & (kShowHScroll | kShowVScroll);
  // Nothing else in such a frame depends on the child, so erasing the child is enough.
  if (!follows && !scrolls) {
    if (child) child->Erase(old, true, nullptr, nullptr);
    return true;
  }
  // A frame that scrolls its content keeps the changed child in view with
  // its scroll bars; until it has them the drawable's reaction serves.
  if (!follows) return NamedDrawingObject::Reconfigure(child, changed, old);
  const WH before = ChildrenSize(false);
  const bool asNeeded = layout & (kLayWidthAsNeeded | kLayHeightAsNeeded);
  // A non-client child does not size the frame, so it takes the layout branch even in an elastic
  // or as-needed frame.
  if (!nonClient && ((show_style & kShowElastic) || asNeeded)) {
    // Must run before content_size is read below. The set length and the stored one are then
    // written together, so that they agree.
    DefaSizeSettings();
    if (layout & kLayWidthAsNeeded || (show_style & kShowElastic))
      stored_size.w = width = LeftMargin() + RightMargin() + content_size.w;
    if (layout & kLayHeightAsNeeded || (show_style & kShowElastic))
      stored_size.h = height = TopMargin() + BottomMargin() + content_size.h;
    InvalidateGeometry();
  } else {
    ConfigureChildren(nullptr);
  }
  const WH after = ChildrenSize(false);
  const XY nowAt = DrawPosition();
  if (before != after && (show_style & kShowFitIn)) StretchBack(this, before, after);
  if (before == after && nowAt == oldAt) {
    // The parent object hears of the action only when NotifyConnection returns false.
    if (!NotifyConnection(this, kActionChildChangedInPlace, child))
      if (NamedObject* holder = ParentObject()) holder->ActionNotify(this, kActionChildChangedInPlace, child);
    Erase(nullptr, true, nullptr, nullptr);
    return true;
  }
  NamedDrawingObject* holder = DrawableOf(parent);
  if (!holder) {
    Erase(nullptr, true, nullptr, nullptr);
    return true;
  }
  // The frame now plays the part of the changed child for its parent, with its old rectangle as
  // `old`.
  XYWH remembered{oldAt.x, oldAt.y, oldSize.w, oldSize.h};
  return holder->Reconfigure(this, child, &remembered);
}

namespace {

// Whether the drawable takes part in a row or column.
bool InRow(NamedDrawingObject* d) { return d && !(d->draw_style & kDrawStyleNonClient); }

}  // namespace

// Finds the sibling in front of which a dropped child belongs; null means the end of the ring.
// `stay` tells that the child is already there, so that the caller does not move it.
TreeNode* Frame::DropSibling(NamedDrawingObject* child, const XY& drop, bool horizontal, bool& stay) {
  stay = false;
  TreeNode* first = firstChild;
  auto main = [horizontal](const XY& p) { return horizontal ? p.x : p.y; };
  auto cross = [horizontal](const XY& p) { return horizontal ? p.y : p.x; };
  auto crossLength = [horizontal](const WH& s) { return horizontal ? s.h : s.w; };
  auto mainLength = [horizontal](const WH& s) { return horizontal ? s.w : s.h; };
  TreeNode* found = first;
  XY rowStart{0, 0};
  if (layout & kLayWrap) {
    // With wrapping, the row is found first: the first child whose cross extent holds the drop
    // point. The near edge counts and the far one does not, so with rows at 0 to 20 and 20 to 40 a
    // drop at 20 belongs to the second.
    found = nullptr;
    for (TreeNode* n = first; n;) {
      NamedDrawingObject* d = DrawableOf(n);
      if (InRow(d)) {
        const XY at = d->PositionBeforeTransform();
        const float top = cross(at);
        const float c = cross(drop);
        if (c >= top && c < top + crossLength(d->SizeBeforeTransform())) {
          found = n;
          rowStart = at;
          break;
        }
      }
      n = n->Next() == first ? nullptr : n->Next();
    }
    if (!found) return nullptr;
  }
  TreeNode* target = nullptr;
  if (main(drop) <= main(rowStart)) {
    target = found;
  } else {
    for (TreeNode* n = found; n;) {
      NamedDrawingObject* d = DrawableOf(n);
      if (InRow(d)) {
        const XY at = d->PositionBeforeTransform();
        // The child goes before the first sibling whose middle lies past the drop: with two
        // siblings 40 long at 0 and 40, a drop at 50 passes the middle at 20 and stops at 60. A
        // sibling on a later row also stops the search, so a drop past a row's end stays on that
        // row's end.
        if (main(at) + mainLength(d->SizeBeforeTransform()) / 2 > main(drop) || cross(at) > cross(rowStart)) {
          target = n;
          break;
        }
      }
      n = n->Next() == first ? nullptr : n->Next();
    }
    if (!target) return nullptr;
  }
  // The ring's next of the last child is the first, before which it would
  // still move.
  stay = target == child || (target == child->Next() && target != first);
  return target;
}

// In a row or column a place means an order among the siblings, so the drop point is turned into a
// position in the ring and the layout sets the real coordinates.
bool Frame::PlaceChildAt(NamedDrawingObject* child, float px, float py, NamedDrawingObject* previous) {
  if (!child) return false;
  if (!(layout & (kLayHorizontal | kLayVertical))) return NamedDrawingObject::PlaceChildAt(child, px, py, previous);
  // For a frame that is not a top-level window the place is made relative to its children's
  // origin, as the siblings' places compared in DropSibling are.
  if (!(ObjTag() & kTagTopLevelWindow)) {
    const XY at = DrawPosition();
    const XY start = ChildStartXY();
    px -= at.x + start.x;
    py -= at.y + start.y;
  }
  child->SetGeometric(0, 0);
  if (WinObject* port = child->GetViewPort()) {
    const XY start = port->StartXY();
    px += start.x;
    py += start.y;
  }
  const WH s = child->SizeBeforeTransform();
  // The middle of the child decides, not its corner: dropped at 100 with a length of 40 it counts
  // as 120.
  const XY drop{px + s.w / 2, py + s.h / 2};
  bool stay = false;
  TreeNode* before = child->parent == this ? DropSibling(child, drop, layout & kLayHorizontal, stay) : nullptr;
  bool moved = false;
  // Without a sibling to stand before, the child goes to the end with BackToFront.
  if (child->parent == this && !stay) moved = before ? child->PlaceInFrontOf(before, 0) : child->BackToFront(0);
  // A child that comes from elsewhere has to be accepted by WhenChildAdded, whose refusal ends the
  // call with false before any layout. One that already was here needs just the notice of its
  // move, and none when it stayed.
  if (previous != this) {
    if (!WhenChildAdded(child, 0)) return false;
    if (ConfigureChildren(nullptr)) UpdateSelf(0);
  } else if (moved) {
    WhenChildMoved(child);
  }
  return true;
}
