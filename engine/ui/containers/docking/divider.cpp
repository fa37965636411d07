/*
 * Sizes and paints a bar, and moves it during a drag as an XOR line clamped to its bound
 * rectangle. The three drag methods share the docking part of the platform's drag record: the
 * start stores the outline's size and origin, each move erases the line at the stored origin and
 * draws the next, and the end erases the last one. They must run in that order, since a line
 * disappears only when it is drawn again at the same place with the same length. Without a
 * platform context they do nothing.
 */
#include "engine/ui/containers/docking/divider.h"

#include "engine/geometry/geo_scalar.h"
#include "engine/platform/drag_record.h"
#include "engine/platform/platform_context.h"
#include "engine/script/types/value.h"
#include "engine/ui/containers/docking/dock_codes.h"
#include "engine/ui/controls/paint/button_paint.h"

namespace {

constexpr uint32_t kDividerLineColour = 0x808080;

}  // namespace

Divider::Divider(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent), width(dock_units::U(6)) {}

bool Divider::AllowAttrChange(void* member, TaggedValue& newValue) {
  // Passing false means that a negative width is refused rather than taken as "not known yet".
  if (member == &width && !AcceptableDockLength(newValue.value.f, false)) {
    LogRefusedDockLength("Divider", this, "width", newValue.value.f);
    return false;
  }
  return NamedDrawingObject::AllowAttrChange(member, newValue);
}

WH Divider::MySize() {
  // The vertical bit is tested first, here and in the drag code, so a divider with both bits set
  // acts as vertical.
  if (divider_flags & kDividerVertical) return WH{width, bound_rect.h};
  return WH{bound_rect.w, width};
}

void Divider::DrawSelf(XY& pos, WH& size) {
  if (face_image) {
    face_image->Draw(pos, size, nullptr);
    return;
  }
  const unsigned flags = (state & kDrawStateDisabled) ? unsigned(kPaintDisabled) : 0u;
  PaintButtonRect(pos, size, dock_units::DefaultColour(3, 0xC0C0C0), dock_units::DefaultColour(6, 0x0000FF), flags);
}

void Divider::XorLine(const XY& from) {
  DockDragState* drag = dock_units::Drag();
  if (!drag) return;
  const XY to = (divider_flags & kDividerVertical) ? XY{from.x, from.y + drag->outlineSize.h}
                                                   : XY{from.x + drag->outlineSize.w, from.y};
  DrawXorLine(from.x, from.y, to.x, to.y, width, kDividerLineColour);
}

void Divider::DrawWhenStartDrag(XY& pos, unsigned long) {
  DockDragState* drag = dock_units::Drag();
  if (!drag) return;
  drag->workspace = GetFirstConnection();
  draw_style |= kDrawStyleHidden;
  // The size must be stored before the first XorLine, which takes its length from it.
  drag->outlineSize = g_platformContext->drag.size;
  drag->grabOffset = g_platformContext->drag.hotOffset;
  XorLine(pos);
  drag->outlineOrigin = pos;
  drag->startSize = drag->outlineSize;
  drag->startGrab = drag->grabOffset;
}

void Divider::DrawWhenDrag(XY& pos, unsigned long) {
  DockDragState* drag = dock_units::Drag();
  if (!drag) return;
  // The pointer is worked out before grabOffset is rewritten below.
  const XY pointer{pos.x + drag->grabOffset.x, pos.y + drag->grabOffset.y};
  XorLine(drag->outlineOrigin);
  XY at = pos;
  if (divider_flags & kDividerVertical) {
    at.y = bound_rect.y;
    if (bound_rect.x != kGeoUnset) {
      // With x = 100, w = 200 and a width of 6, `hi` is 294, so a drag to 310 stops there. Bounds
      // thinner than the bar give a `hi` below the start, and the bar is pinned to the start.
      const float hi = bound_rect.x + bound_rect.w - width;
      if (pos.x < bound_rect.x || hi < bound_rect.x)
        at.x = bound_rect.x;
      else if (pos.x > hi)
        at.x = hi;
    }
  } else if (divider_flags & kDividerHorizontal) {
    if (bound_rect.y != kGeoUnset) {
      const float hi = bound_rect.y + bound_rect.h - width;
      if (pos.y < bound_rect.y || hi < bound_rect.y)
        at.y = bound_rect.y;
      else if (pos.y > hi)
        at.y = hi;
      // After clamping, the offset is measured again from the bar's real place: a pointer at 313
      // with the bar held at 294 gives 19.
      drag->grabOffset.y = pointer.y - at.y;
      if (at.y == pos.y) drag->grabOffset.y = 0;
    }
    at.x = bound_rect.x;
    drag->grabOffset.x = pointer.x - at.x;
  }
  XorLine(at);
  drag->outlineOrigin = at;
  // The caller receives the clamped position through the reference.
  pos = at;
}

void Divider::DrawWhenEndDrag(XY&, unsigned long) {
  if (DockDragState* drag = dock_units::Drag()) XorLine(drag->outlineOrigin);
}
