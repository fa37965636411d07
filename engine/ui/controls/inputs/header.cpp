/*
 * Lays child objects out as heads in one row or column with a gap after each, and lets the pointer
 * drag a gap to resize the head before it. A full layout runs from ConfigureChildren through
 * RepositionChildren and PlaceFrom to SettleStart, which corrects the scroll start. Pointer events
 * are hit-tested against the heads; dragState carries what was found from one event to the next,
 * and MoveDivider does the resizing. Layout changes are announced as kActionLaidOut to the
 * connection or else the parent. The helpers that take a direction let the same code serve both
 * axes.
 */
#include "engine/ui/controls/inputs/header.h"

#include <algorithm>

#include "engine/platform/drag_record.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/paint/shape_paint.h"
#include "engine/ui/controls/stock_cursor.h"

namespace {

// The length along the axis and across it.
float Along(bool horizontal, const XY& p) { return horizontal ? p.x : p.y; }
float Along(bool horizontal, const WH& s) { return horizontal ? s.w : s.h; }

// In the coordinates of the heads, before the scroll start is applied.
float FarEdge(bool horizontal, NamedDrawingObject* d) {
  return Along(horizontal, d->PositionBeforeTransform()) + Along(horizontal, d->Size());
}

void PlaceAlong(bool horizontal, NamedDrawingObject* d, float pos) {
  if (horizontal)
    d->PositionConfigure(pos, 0, 1);
  else
    d->PositionConfigure(0, pos, 1);
}

// The size across the axis is kept, and a negative length counts as 0.
void ResizeAlong(bool horizontal, NamedDrawingObject* d, float length) {
  const WH s = d->Size();
  length = std::max(0.0f, length);
  if (horizontal)
    d->SizeConfigure(length, s.h, 1);
  else
    d->SizeConfigure(s.w, length, 1);
}

// The hover record in the platform context is shared, so its flags count only while it names this
// header.
unsigned long HoverFlags(const NamedDrawingObject* header) {
  const PlatformContext* context = g_platformContext;
  return context && context->hoverHitObject == header ? context->hoverHitFlags : 0;
}

void SetHoverFlags(const NamedDrawingObject* header, unsigned long flags) {
  if (!g_platformContext) return;
  g_platformContext->hoverHitFlags = flags;
  g_platformContext->hoverHitObject = header;
}

}  // namespace

// Gaps are 4 pixels in both directions until someone sets others, and there is no border.
Header::Header(unsigned long classId, const char* name, NamedObject* parent) : Frame(classId, name, parent) {
  border_style = 0;
  hspacing = PixelLength(4);
  vspacing = PixelLength(4);
}

// ---- Object side ------------------------------------------------------------------------------

void Header::Initialize() {
  Frame::Initialize();
  if (style & kHeadMovable) {
    drag_style = kDragInDesktop;
    drag_reason = kDragDrop;
  }
  draw_style |= kDrawStyleCursorSensitive;
  // A divider inside this header's own tree is taken out of the ordinary drawing and, as
  // non-client, out of the heads. DrawSelf paints it at the gaps instead.
  if (NamedDrawingObject* shown = DividerObject(); shown && IsAncestorOf(shown, nullptr))
    shown->draw_style |= kDrawStyleHidden | kDrawStyleNonClient;
}

bool Header::AcceptAtNormal(NamedObject* /*object*/) {
  // The decision rests on the platform's dragged object, not on the argument.
  NamedDrawingObject* dragged = g_platformContext ? g_platformContext->draggedObject : nullptr;
  if (!(style & kHeadMovable) || !dragged || dragged->parent != this) return false;
  return !(style & kFirstHeadFixed) || dragged != FirstHead();
}

int Header::ActionNotify(NamedObject* sender, unsigned short code, void* /*data*/) {
  NamedDrawingObject* head = DrawableOf(sender);
  if (code != kActionDropped || !head || head->parent != this || !g_platformContext) return 0;
  // The dragged head's top left in the window's coordinates.
  XY drop = g_platformContext->drag.pos;
  NamedDrawingObject* first = FirstHead();
  if ((style & kFirstHeadFixed) && first) {
    const bool h = Horizontal();
    const float half = Along(h, head->Size()) / 2;
    // The first head's end is brought into window coordinates, to match the drop position.
    const float firstEnd = Along(h, DrawPosition()) + Along(h, ChildStartXY()) + FarEdge(h, first);
    float& along = h ? drop.x : drop.y;
    // The middle of the dropped head may not lie before the first head's end. With that end at
    // 100, a head 60 long dropped at 40 has its middle at 70 and is moved to 70, which puts the
    // middle at 100.
    if (along + half < firstEnd) along = firstEnd - half;
  }
  PlaceChildAt(head, drop.x, drop.y, this);
  return 0;
}

bool Header::ConfigureChildren(void* /*arg*/) {
  // While this bit is set WhenChildMoved returns at once, so placing the heads cannot start
  // another layout.
  flags |= kObjConfiguring;
  NamedDrawingObject* shown = DividerObject();
  if (shown) {
    shown->ConfigureChildren(nullptr);
    const float along = Along(Horizontal(), shown->Size());
    // Without a spacing the divider's own length becomes the gap: a divider 6 wide sets hspacing
    // to 6, and that value stays for later layouts.
    if (Spacing() <= 0 && along > 0) (Horizontal() ? hspacing : vspacing) = along;
  }
  const bool placed = RepositionChildren(nullptr);
  content_size = DefaChildrenSize();
  if (shown) {
    // The divider is stretched last, since it needs the final gap and the content size measured
    // after the heads were placed.
    const float gap = std::max(0.0f, Spacing());
    if (Horizontal())
      shown->SetGeometric(gap, content_size.h);
    else
      shown->SetGeometric(content_size.w, gap);
  }
  flags &= ~static_cast<unsigned long>(kObjConfiguring);
  flags |= kObjConfigured;
  return placed;
}

void Header::BeforeChildClearance() {
  // The reference is given back before the children are cleared, because the divider may be one of
  // them.
  if (divider) divider->SubRefObject(this);
  divider = nullptr;
  Frame::BeforeChildClearance();
}

void* Header::RefObjectDeleted(NamedObject* gone) {
  if (gone && divider == gone) {
    // The caller gets the address of the member that was cleared.
    divider = nullptr;
    return &divider;
  }
  return Frame::RefObjectDeleted(gone);
}

void Header::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && divider == old) divider = now;
  Frame::RefObjectChanged(old, now);
}

NamedDrawingObject* Header::DividerObject() { return divider ? DrawableOf(divider) : nullptr; }

void Header::Report(unsigned short code, void* data) {
  // The parent hears of it only when no connection took the notice.
  if (NotifyConnection(this, code, data)) return;
  if (NamedObject* up = ParentObject()) up->ActionNotify(this, code, data);
}

// ---- Heads ------------------------------------------------------------------------------------

bool Header::IsHead(NamedDrawingObject* d) {
  // Heads about to be destroyed are left out too, so they take no room in the layout.
  return d && !(d->flags & kObjMarkedDestroy) && !(d->draw_style & kDrawStyleNonClient) && d != DividerObject();
}

NamedDrawingObject* Header::NextHead(NamedDrawingObject* head) {
  // The children form a ring, so the walk ends on coming back to firstChild; children that cannot
  // be drawn are passed over.
  for (TreeNode* n = head->Next(); n != firstChild; n = n->Next())
    if (NamedDrawingObject* d = DrawableOf(n); IsHead(d)) return d;
  return nullptr;
}

NamedDrawingObject* Header::FirstHead() {
  NamedDrawingObject* first = DrawableOf(firstChild);
  if (!first || IsHead(first)) return first;
  return NextHead(first);
}

// The answer includes the spacing after the last head. Heads 50 and 30 long with spacing 4, placed
// from 0, land at 0 and 54, and the answer is 88.
float Header::PlaceFrom(NamedDrawingObject* first, float pos, bool resetGeometry) {
  const float spacing = Spacing();
  for (NamedDrawingObject* head = first; head; head = NextHead(head)) {
    // Must come before Size() is read, as the next head's position is built on it.
    if (resetGeometry) head->SetGeometric(0, 0);
    PlaceAlong(Horizontal(), head, pos);
    pos += Along(Horizontal(), head->Size()) + spacing;
  }
  return pos;
}

void Header::SettleStart(float end) {
  // Takes off the spacing PlaceFrom added after the last head: 88 becomes 84.
  const float total = end - Spacing();
  const float shown = Along(Horizontal(), Size());
  float& start = Horizontal() ? start_xy.x : start_xy.y;
  // When less than a full view is left behind the start, the start moves back until the row's end
  // meets the header's. With total 300, shown 200 and start 150 only 150 remain, so start becomes
  // 100. A row shorter than the header starts at 0.
  if (total > 0 && total > shown && shown > total - start)
    start = total - shown;
  else if (total < shown)
    start = 0;
}

bool Header::RepositionChildren(NamedDrawingObject* /*unused*/) {
  NamedDrawingObject* first = FirstHead();
  if (!first) return false;
  SettleStart(PlaceFrom(first, 0, true));
  return true;
}

void Header::AdjustChildren(NamedDrawingObject* first, float pos) {
  // Without the geometry reset, so sizes the user has dragged survive.
  if (first) SettleStart(PlaceFrom(first, pos, false));
}

bool Header::Reconfigure(NamedDrawingObject* child, NamedDrawingObject* /*changed*/, XYWH* /*old*/) {
  if (!child || !FirstHead()) return false;
  // Whichever child changed, the whole row is laid out again, because the heads after it depend on
  // its length.
  RepositionChildren(nullptr);
  UpdateSelf(0);
  Report(kActionLaidOut, nullptr);
  return true;
}

// Ends at the last head's far edge, without the gap after it; 0 without heads.
float Header::ContentLength() {
  NamedDrawingObject* last = nullptr;
  for (NamedDrawingObject* head = FirstHead(); head; head = NextHead(head)) last = head;
  return last ? FarEdge(Horizontal(), last) : 0;
}

void Header::WhenChildMoved(NamedDrawingObject* child) {
  // Moves caused by ConfigureChildren itself are neither laid out again nor reported.
  if (flags & kObjConfiguring) return;
  if (ConfigureChildren(nullptr)) UpdateSelf(0);
  Report(kActionLaidOut, child);
}

// ---- Hits and the pointer ---------------------------------------------------------------------

NamedDrawingObject* Header::HeaderHitTest(XY& point, unsigned long& hit) {
  hit = 0;
  NamedDrawingObject* first = FirstHead();
  if (!first) return nullptr;
  const WH own = Size();
  // The borders count as inside. Outside them the answer is null and the point is left unshifted.
  if (point.x < 0 || point.y < 0 || point.x > own.w || point.y > own.h) return nullptr;
  const XY start = ChildStartXY();
  point.x -= start.x;
  point.y -= start.y;
  const bool h = Horizontal();
  const float at = Along(h, point);
  const float spacing = Spacing();
  NamedDrawingObject* found = nullptr;
  // The last head that holds the point wins, as the heads are examined
  // from the last to the first.
  for (NamedDrawingObject* head = first; head; head = NextHead(head)) {
    const float p = Along(h, head->PositionBeforeTransform());
    const float s = Along(h, head->Size());
    // Heads include both ends, gaps only their far end. With heads at 0 to 50 and 54 to 84 and
    // spacing 4, 50 is on the first head and 52 in its gap; 54 fits that gap and the second head,
    // and the later match replaces the earlier.
    if (p <= at && at <= p + s) {
      found = head;
      hit = kHeaderHitHead;
    } else if (p + s < at && at <= p + s + spacing) {
      found = head;
      hit = kHeaderHitGap;
    }
  }
  return found;
}

float Header::CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                            unsigned char boxOnly) {
  // A local point is needed even when the caller wants none, as the hit test below works from it.
  XY at{0, 0};
  const float distance = Frame::CheckHitState(x, y, code, child, &at, boxOnly);
  if (local) *local = at;
  if (code) {
    unsigned long hit = 0;
    // A copy, because HeaderHitTest shifts the point it is given.
    XY point = at;
    HeaderHitTest(point, hit);
    // The frame's own hit counts only over a head; over gaps and empty room the bit is removed.
    if (!(hit & kHeaderHitHead)) code &= ~static_cast<unsigned long>(kFrameHitFrame);
  }
  return distance;
}

void Header::AskFocus() {
  if (NamedDrawingObject* holder = GetViewHolder(); holder && holder != this) holder->ChildRequestFocus(this, 0, 1);
}

void Header::DropFocus() {
  if (NamedDrawingObject* holder = GetViewHolder(); holder && holder != this) holder->ChildReleaseFocus();
}

int Header::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  unsigned long hit = 0;
  NamedDrawingObject* head = nullptr;
  if (event) {
    const XY drawn = ActualDrawPosition();
    const XY pointer = event->Position();
    XY at{pointer.x - drawn.x, pointer.y - drawn.y};
    head = HeaderHitTest(at, hit);
  }
  // During a divider drag currentHead stays fixed, so a pointer that runs over other heads still
  // resizes the one it started with.
  if (!(dragState & kHeaderDragging)) {
    currentHead = head;
    if (event && event->forward && head && (hit & kHeaderHitHead)) {
      // Cleared before the head gets the event, so that it is passed on only once.
      event->forward = 0;
      head->WhenEvent(window, code, event);
    }
    if (code == kEventDrag) return 1;
  }
  const bool holder = GetViewHolder() != nullptr;
  switch (code) {
    case kEventButtonPress:
      // The press does not look at its own hit: an earlier move must have marked the pointer as
      // over a gap.
      if (dragState & kHeaderOverGap) {
        dragState |= kHeaderDragging;
        AskFocus();
      }
      return 1;
    case kEventButtonRelease:
      if (dragState & kHeaderOverGap) dragState &= ~static_cast<unsigned long>(kHeaderDragging);
      // Released over a gap, the header keeps its focus and the gap mark, so the next press can
      // start a drag without another move.
      if (!(hit & kHeaderHitGap) && holder) {
        if (dragState & kHeaderHasFocus) dragState &= ~static_cast<unsigned long>(kHeaderOverGap | kHeaderHasFocus);
        DropFocus();
      }
      currentHead = nullptr;
      return 1;
    case kEventDrag:
      MoveDivider(event);
      return 1;
    case kEventPointerMove:
      // GetCursor reads these flags to choose the divider cursor.
      SetHoverFlags(this, hit);
      // Only entering or leaving a gap changes state, and kHeaderHasFocus pairs each request for
      // the focus with one release.
      if ((dragState & kHeaderOverGap) && !(hit & kHeaderHitGap)) {
        dragState &= ~static_cast<unsigned long>(kHeaderOverGap);
        if (holder && (dragState & kHeaderHasFocus)) {
          dragState &= ~static_cast<unsigned long>(kHeaderHasFocus);
          DropFocus();
        }
      } else if (!(dragState & kHeaderOverGap) && (hit & kHeaderHitGap)) {
        dragState |= kHeaderOverGap;
        if (holder && !(dragState & kHeaderHasFocus)) {
          dragState |= kHeaderHasFocus;
          AskFocus();
        }
      }
      break;
    default:
      break;
  }
  return NamedDrawingObject::WhenEvent(window, code, event);
}

NamedObject* Header::GetCursor() {
  if (HoverFlags(this) & kHeaderHitGap) return StockCursorByName(Horizontal() ? "HDivide" : "VDivide");
  return NamedDrawingObject::GetCursor();
}

// Losing the focus also ends a divider drag, whatever the pointer does next.
void Header::ChildReleaseFocus() {
  NamedDrawingObject::LoseFocus();
  dragState = 0;
  currentHead = nullptr;
}

void Header::MoveDivider(WinEventStruct* event) {
  if (!currentHead || !event) return;
  const bool h = Horizontal();
  const XY drawn = ActualDrawPosition();
  const XY start = ChildStartXY();
  // The pointer in the heads' coordinates; it is taken as the middle of the gap. With spacing 4
  // and a head at 0, a pointer at 80 makes the head 78 long and the next one start at 82.
  float q = Along(h, event->Position()) - Along(h, drawn) - Along(h, start);
  const float h0 = Along(h, currentHead->PositionBeforeTransform());
  const float spacing = Spacing();
  const float d = spacing / 2;
  NamedDrawingObject* next = NextHead(currentHead);
  const bool enclose = show_style & kShowEnclose;
  // The next head's far edge, or the header's own length behind the last head. It binds only with
  // kShowEnclose.
  const float limit = next ? FarEdge(h, next) : Along(h, Size());
  // A head keeps one pixel: frames refuse a size of 0 and would stay as
  // wide as they were, under the heads that follow.
  const float least = PixelLength(1);
  // For a head at 54, spacing 4 and a pointer at 40, q becomes 57 and the head 1 pixel long.
  if (q - d < h0 + least) q = h0 + d + least;
  if (enclose) {
    // In a row the next head keeps at least one spacing of length: with limit 84 and spacing 4, q
    // stops at 78 and 4 remain.
    if (h && d + spacing + q > limit) q = limit - spacing - d;
    if (!h && d + q > limit) q = limit - d;
  }
  ResizeAlong(h, currentHead, q - h0 - d);
  // The next head starts at the far side of the gap, half a spacing past
  // the pointer, so that the gap keeps its width.
  if (next && enclose) {
    // The two heads share a fixed stretch, so those behind them stay put. With limit 84, spacing 4
    // and q at 60, the next head starts at 62 and is 22 long.
    PlaceAlong(h, next, q + d);
    ResizeAlong(h, next, limit - q - d);
  } else if (next) {
    // The next head and those after it shift as a block and keep their lengths.
    AdjustChildren(next, q + d);
  }
  UpdateSelf(0);
  Report(kActionLaidOut, nullptr);
}

// ---- Drawing ----------------------------------------------------------------------------------

void Header::DrawSelf(XY& position, WH& size) {
  Frame::DrawSelf(position, size);
  const bool h = Horizontal();
  const XY start = ChildStartXY();
  const float spacing = Spacing();
  NamedDrawingObject* shown = DividerObject();
  for (NamedDrawingObject* head = FirstHead(); head; head = NextHead(head)) {
    const XY p = head->PositionBeforeTransform();
    const WH s = head->Size();
    if (shown) {
      XY place = h ? XY{p.x + s.w, 0} : XY{0, p.y + s.h};
      // One divider object serves all gaps: it is moved behind each head in turn and painted
      // there, the last head included.
      shown->PositionConfigure(place.x, place.y, 1);
      XY at{position.x + place.x, position.y + place.y};
      WH own = shown->Size();
      shown->Draw(at, own, nullptr);
      continue;
    }
    const float end = Along(h, p) + Along(h, s);
    if (h) {
      // The line runs through the middle of the gap: a head ending at 50 with spacing 4 gets it at
      // 52, plus the header's position and child start.
      const float x = position.x + start.x + end + spacing / 2;
      const float y = position.y + start.y;
      PaintEmbossLine(XY{x, y}, XY{x, y + s.h}, 0, PixelLength(4));
    } else {
      const float y = position.y + start.y + end + spacing / 2;
      const float x = position.x + start.x;
      PaintEmbossLine(XY{x, y}, XY{x + s.w, y}, 0, PixelLength(4));
    }
  }
}
