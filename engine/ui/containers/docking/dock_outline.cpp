/*
 * Turns a dock position code into the rectangle shown while a toolbar is dragged. Floating is
 * answered first; the other codes split into rows or columns and a place kind, which shifts the
 * rectangle by its whole thickness, by half of it or not at all.
 */
#include "engine/ui/containers/docking/dock_outline.h"

namespace {

// The four kinds of place within a dock's group of codes.
enum DockPlaceKind { kBeforeFirst = 0, kAfterLast = 1, kIntoSlot = 2, kAtBoundary = 3 };

XYWH RowOutline(const DockOutlineQuestion& q, DockPlaceKind kind) {
  const float height = q.hSize.h;
  if (kind == kIntoSlot) return XYWH{q.pointer.x, q.dock.y, q.hSize.w, height};
  const float x = q.fillsRow ? q.dock.x : q.pointer.x;
  const float width = q.fillsRow ? q.workspaceWidth : q.hSize.w;
  const float y = kind == kBeforeFirst ? q.dock.y - height : kind == kAfterLast ? q.dock.y : q.dock.y - height / 2;
  return XYWH{x, y, width, height};
}

XYWH ColumnOutline(const DockOutlineQuestion& q, DockPlaceKind kind) {
  const float width = q.vSize.w;
  const float followY = q.pointer.y - q.startGrab.y;
  if (kind == kIntoSlot) return XYWH{q.dock.x, followY, width, q.vSize.h};
  const float y = q.fillsColumn ? q.dock.y : followY;
  const float height = q.fillsColumn ? q.clientHeight : q.vSize.h;
  const float x = kind == kBeforeFirst ? q.dock.x - width : kind == kAfterLast ? q.dock.x : q.dock.x - width / 2;
  return XYWH{x, y, width, height};
}

}  // namespace

bool DockOutline(const DockOutlineQuestion& q, XYWH& out) {
  if (q.code == kDockCodeFloating) {
    out = XYWH{q.dock.x - q.startGrab.x, q.dock.y - q.startGrab.y, q.fSize.w, q.fSize.h};
    return true;
  }
  if (q.code < kDockCodeFirstRow || q.code > kDockCodeLastColumn) return false;
  // Codes count from 1, hence the subtraction: 6 gives 5 % 4 = 1, after the last row, and 11 gives
  // 10 % 4 = 2, into a column's slot. The enum's values must match these remainders.
  const auto kind = static_cast<DockPlaceKind>((q.code - 1) % 4);
  out = q.code <= 8 ? RowOutline(q, kind) : ColumnOutline(q, kind);
  return true;
}
