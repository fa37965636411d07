// The feedback of a drag: the dragged object's inverted outline, drawn at
// the drag position in the coordinates of the window of the drag, and the
// auto-scroll of the frame the object is dragged in when the feedback
// reaches past the frame's client area.
#include <algorithm>

#include "engine/geometry/screen_metrics.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_object.h"

namespace {

// The outline colour; drawn inverted, so any colour shows on any ground.
constexpr uint32_t kOutlineColor = 0x000000;

XY Plus(XY a, XY b) { return XY{a.x + b.x, a.y + b.y}; }

// Reads x alone; a position counts as unset when its x is kDragNoPosition, whatever its y.
bool HasPosition(XY at) { return at.x != kDragNoPosition; }

// Drawing the same frame a second time restores the pixels. An outline must therefore be erased
// with exactly the position and size it was drawn with, which is why the drag record keeps the
// last position.
void XorOutline(XY at, WH size) { DrawXorRectFrame(at.x, at.y, size.w, size.h, kOutlineColor, 1); }

// The nearest ancestor of the dragged object that scrolls while dragging.
NamedDrawingObject* ScrollingFrameOf(NamedDrawingObject* object, DragScrollView& view) {
  // Starts at the parent, so the dragged object never counts as its own scrolling frame. On
  // success `view` holds the data of the returned frame.
  for (NamedDrawingObject* up = object ? DrawableOf(object->parent) : nullptr; up; up = DrawableOf(up->parent))
    if (up->GetDragScrollView(view)) return up;
  return nullptr;
}

os::IRect FeedbackPixels(XY at, WH size) {
  const ScreenMetrics& metrics = GetScreenMetrics();
  const int left = metrics.PixelX(at.x);
  const int top = metrics.PixelY(at.y);
  return os::IRect{left, top, left + metrics.PixelX(size.w), top + metrics.PixelY(size.h)};
}

}  // namespace

// Works on its arguments alone. With client.bottom 400, a feedback bottom of 430 and moreBelow
// set, the result is direction 1 at speed 30; an overlap of 250 is cut to 100. Merely touching an
// edge asks for no scroll.
DragScroll DecideDragScroll(const DragScrollView& view, const os::IRect& feedback) {
  DragScroll scroll;
  auto take = [&](int direction, int overlap) {
    scroll.direction = direction;
    scroll.speed = std::min(overlap, kDragScrollMaxSpeed);
  };
  if (view.verticalBar) {
    // When the rectangle overhangs both edges, down wins as long as content remains below;
    // otherwise the upper edge gets its turn.
    if (feedback.bottom > view.client.bottom && view.moreBelow)
      take(1, feedback.bottom - view.client.bottom);
    else if (feedback.top < view.client.top && view.scrolledDown)
      take(2, view.client.top - feedback.top);
  }
  // The horizontal test comes second and wins.
  if (view.horizontalBar) {
    if (feedback.right > view.client.right && view.moreRight)
      take(3, feedback.right - view.client.right);
    else if (feedback.left < view.client.left && view.scrolledRight)
      take(4, view.client.left - feedback.left);
  }
  return scroll;
}

void UpdateDragScroll(NamedDrawingObject* frame, const os::IRect& feedback) {
  DragScrollView view;
  uint32_t* state = frame ? frame->ScrollStateWord() : nullptr;
  if (!state || !frame->GetDragScrollView(view)) return;
  const DragScroll scroll = DecideDragScroll(view, feedback);
  if (scroll.direction == 0) {
    if (*state & kScrollStateScrolling) {
      *state &= ~kScrollStateScrolling;
      frame->ScrollingStop();
    }
    return;
  }
  // The word holds the direction from bit 1 and the speed from bit 5. Direction 1 at speed 30 on a
  // first step gives 0x1 + 0x2 + 0x3C0 + 0x2000 = 0x23C3. The speed limit of 100 keeps the speed
  // bits clear of kScrollStateFirstStep.
  const bool starting = !(*state & kScrollStateScrolling);
  *state = kScrollStateScrolling | (uint32_t(scroll.direction) << 1) | (uint32_t(scroll.speed) << 5) |
           (starting ? uint32_t(kScrollStateFirstStep) : 0u);
  // A scroll already running only takes over the new direction and speed from the word; a second
  // call would start it twice.
  if (starting) frame->ScrollingContinue();
}

// The record holds plain pointers, so each place that may name the object is cleared before the
// object goes away.
void ForgetInDragRecord(DragRecord& drag, NamedDrawingObject* object) {
  if (!object) return;
  for (NamedDrawingObject** held : {&drag.pressed, &drag.dropTarget, &drag.selectionHolder, &drag.overObject})
    if (*held == object) *held = nullptr;
  drag.selection.Remove(object);
  std::erase(drag.fileDropTargets, object);
  if (drag.dock.workspace == object) drag.dock.workspace = nullptr;
}

// ---- The dragged object's outline -----------------------------------------------------------

void NamedDrawingObject::DrawWhenStartDrag(XY& position, unsigned long) {
  const PlatformContext* context = g_platformContext;
  XorOutline(position, context ? context->drag.size : Size());
}

void NamedDrawingObject::DrawWhenDrag(XY& position, unsigned long) {
  const PlatformContext* context = g_platformContext;
  if (!context) return;
  // Erases the previous outline by drawing it again, then draws the new one. drag.size must stay
  // the same between the two steps, or traces of the old outline remain.
  if (HasPosition(context->drag.outlinePos)) XorOutline(context->drag.outlinePos, context->drag.size);
  XorOutline(position, context->drag.size);
}

// Ignores the position passed in and erases at the recorded one, where the outline was really
// drawn.
void NamedDrawingObject::DrawWhenEndDrag(XY&, unsigned long) {
  const PlatformContext* context = g_platformContext;
  if (context && HasPosition(context->drag.outlinePos)) XorOutline(context->drag.outlinePos, context->drag.size);
}

// ---- Feedback of drags across windows -------------------------------------------------------

void NamedDrawingObject::StartDragFeedback() {
  PlatformContext* context = g_platformContext;
  NamedDrawingObject* dragged = context ? context->draggedObject : nullptr;
  if (!dragged) return;
  DragRecord& drag = context->drag;
  if (drag.reason == kDragCreate || drag.reason == kDragRemove) dragged->DrawEffect(1);
  drag.styleBits |= kDragOutlineDrag;
  XY at = Plus(drag.origin, ChildStartXY());
  WinObject* win = GetViewPort();
  if (win) win->StartDraw();
  dragged->DrawWhenStartDrag(at, drag.styleBits);
  if (win) win->EndDraw();
  drag.outlinePos = at;
}

void NamedDrawingObject::MoveDragFeedback(XY at) {
  PlatformContext* context = g_platformContext;
  NamedDrawingObject* dragged = context ? context->draggedObject : nullptr;
  if (!dragged) return;
  DragRecord& drag = context->drag;
  DragScrollView view;
  if (NamedDrawingObject* frame = ScrollingFrameOf(dragged, view))
    UpdateDragScroll(frame, FeedbackPixels(at, drag.size));
  WinObject* win = GetViewPort();
  if (win) win->StartDraw();
  dragged->DrawWhenDrag(at, drag.styleBits | kDragOutlineDrag);
  if (win) win->EndDraw();
  // Recorded only after the drawing, because DrawWhenDrag still needs the old position to erase
  // the old outline.
  drag.outlinePos = at;
}

void NamedDrawingObject::EndDragFeedback() {
  PlatformContext* context = g_platformContext;
  if (!context) return;
  DragRecord& drag = context->drag;
  drag.windowMode = false;
  NamedDrawingObject* dragged = context->draggedObject;
  DragScrollView view;
  if (NamedDrawingObject* frame = ScrollingFrameOf(dragged, view)) {
    if (uint32_t* state = frame->ScrollStateWord(); state && (*state & kScrollStateScrolling)) {
      *state &= ~kScrollStateScrolling;
      frame->ScrollingStop();
    }
  }
  if (!dragged) return;
  WinObject* win = GetViewPort();
  if (win) win->StartDraw();
  // The hook takes its position by reference; a copy keeps the record unchanged if an override
  // writes to it.
  XY last = drag.outlinePos;
  dragged->DrawWhenEndDrag(last, drag.styleBits | kDragOutlineDrag);
  if (win) win->EndDraw();
  // Marks that no outline is on screen. Without this a second end would draw the inverted frame
  // again and leave it visible.
  drag.outlinePos = XY{kDragNoPosition, kDragNoPosition};
}
