#include "engine/ui/containers/docking/workspace.h"

#include <algorithm>

#include "engine/app/app_context.h"
#include "engine/ui/containers/docking/dock_codes.h"
#include "engine/ui/containers/docking/dock_frame.h"
#include "engine/ui/containers/docking/dock_outline.h"
#include "engine/ui/containers/docking/dock_slot.h"
#include "engine/ui/containers/docking/dockable_frame.h"
#include "engine/ui/containers/docking/floating_dock.h"

VWorkspace::VWorkspace(unsigned long classId, const char* name, NamedObject* parent) : Frame(classId, name, parent) {
  if (g_appContext && name) g_appContext->currentWorkspace = this;
}

void VWorkspace::Clearance() {
  if (g_appContext && g_appContext->currentWorkspace == this) g_appContext->currentWorkspace = nullptr;
  config.reset();
  Frame::Clearance();
}

void* VWorkspace::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == active_sheet) {
    active_sheet = nullptr;
    return &active_sheet;
  }
  return Frame::RefObjectDeleted(gone);
}

VWorkspace* CurrentWorkspace() { return g_appContext ? WorkspaceOf(g_appContext->currentWorkspace) : nullptr; }

VWorkspace* WorkspaceOf(NamedObject* object) { return dynamic_cast<VWorkspace*>(object); }

namespace {

// The start of the slot boundary near `q` (6u either side) along a dock
// frame: true on a boundary, false inside a slot (`at` its start).
bool FindSlotBoundary(DockFrame* dock, float q, bool alongX, float& at) {
  at = 0;
  float previous = 0;
  bool seenStart = false;
  for (TreeNode* node : ChildrenOf(dock)) {
    NamedDrawingObject* child = DrawableOf(node);
    if (!child) continue;
    const XY position = child->PositionBeforeTransform();
    const float start = alongX ? position.x : position.y;
    if (!seenStart && start <= 0) continue;
    seenStart = true;
    if (start <= previous) continue;
    if (start - dock_units::U(6) <= q && q <= start + dock_units::U(6)) {
      at = start;
      return true;
    }
    if (q < start - dock_units::U(6)) {
      at = previous;
      return false;
    }
    previous = start;
  }
  at = previous;
  return false;
}

}  // namespace

DockFrame* VWorkspace::DockOfCode(uint16_t code) {
  if (code >= 1 && code <= 4) return DockFrameOf(top_dock);
  if (code >= 5 && code <= 8) return DockFrameOf(bottom_dock);
  if (code >= 9 && code <= 12) return DockFrameOf(left_dock);
  if (code >= 13 && code <= 16) return DockFrameOf(right_dock);
  return nullptr;
}

void VWorkspace::GetDockBoundRect(DockSlot* slot, XYWH& out) {
  if (!slot) return;
  const XY p = AbsolutePosition();
  const WH size = SizeBeforeTransform();
  const float s = slot->separator_width;
  auto thick = [](NamedObject* dock, bool height) {
    DockFrame* frame = DockFrameOf(dock);
    if (!frame) return 0.0f;
    const WH extent = frame->SizeBeforeTransform();
    return std::max(0.0f, height ? extent.h : extent.w);
  };
  const float top = thick(top_dock, true), bottom = thick(bottom_dock, true);
  const float left = thick(left_dock, false), right = thick(right_dock, false);
  NamedObject* dock = slot->ParentObject();
  if (dock && dock == top_dock)
    out = XYWH{p.x, p.y + s, size.w, size.h - bottom - s};
  else if (dock && dock == bottom_dock)
    out = XYWH{p.x, p.y + top, size.w, size.h - top};
  else if (dock && dock == left_dock)
    out = XYWH{p.x + s, p.y + top, size.w - right - s, size.h - bottom};
  else if (dock && dock == right_dock)
    out = XYWH{p.x + left + s, p.y + top, size.w - left - s, size.h - bottom};
}

XY VWorkspace::GetDockPosition(float x, float y, uint16_t& code, NamedDrawingObject* dragged) {
  using dock_units::U;
  const XY p = Position();
  const WH size = SizeBeforeTransform();
  const float d = U(10);
  DockFrame* top = DockFrameOf(top_dock);
  DockFrame* bottom = DockFrameOf(bottom_dock);
  DockFrame* left = DockFrameOf(left_dock);
  DockFrame* right = DockFrameOf(right_dock);
  auto offset = [](DockFrame* dock, bool height) {
    if (!dock) return 0.0f;
    const WH s = dock->SizeBeforeTransform();
    return std::max(0.0f, height ? s.h : s.w);
  };
  const float t = offset(top, true), b = offset(bottom, true), l = offset(left, false), r = offset(right, false);
  auto catchOf = [&](DockFrame* dock, float thick) { return dock ? std::max(thick, d) : 0.0f; };
  const float T = catchOf(top, t), B = catchOf(bottom, b), L = catchOf(left, l), R = catchOf(right, r);
  const float W = size.w, H = size.h;
  code = kDockCodeFloating;
  auto* toolbar = DockableOf(dragged);
  const bool mayDock = toolbar && !((toolbar->dock_state & kDockFloating) && (toolbar->style & kDockNoDock));
  if (mayDock && x >= 0 && x <= W && !(toolbar->style & kDockNoTopBottom)) {
    float at = 0;
    if (top && y >= 0 && y <= T) {
      if (y >= T - d) return code = 2, XY{p.x, p.y + t};
      if (y <= d) return code = 1, XY{p.x, p.y};
      code = FindSlotBoundary(top, y, false, at) ? 4 : 3;
      return XY{p.x, p.y + at};
    }
    if (bottom && y >= H - B && y <= H) {
      if (y <= H - B + d) return code = 5, XY{p.x, p.y + H - b};
      if (y >= H - d) return code = 6, XY{p.x, p.y + H};
      code = FindSlotBoundary(bottom, y - H + B, false, at) ? 8 : 7;
      return XY{p.x, p.y + H - b + at};
    }
  }
  if (mayDock && y >= T && y <= H - B && !(toolbar->style & kDockNoDock)) {
    float at = 0;
    if (left && x >= 0 && x <= L) {
      if (x >= L - d) return code = 10, XY{p.x + l, p.y + t};
      if (x <= d) return code = 9, XY{p.x, p.y + t};
      code = FindSlotBoundary(left, x, true, at) ? 12 : 11;
      return XY{p.x + at, p.y + t};
    }
    if (right && x >= W - R && x <= W) {
      if (x <= W - R + d) return code = 13, XY{p.x + W - r, p.y + t};
      if (x >= W - d) return code = 14, XY{p.x + W, p.y + t};
      code = FindSlotBoundary(right, x - W + R, true, at) ? 16 : 15;
      return XY{p.x + W - r + at, p.y + t};
    }
  }
  code = kDockCodeFloating;
  return XY{p.x + x, p.y + y};
}

void VWorkspace::Dock(DockableFrame* toolbar, uint16_t code, XY& at) {
  if (!toolbar) return;
  auto* window = dynamic_cast<FloatingDock*>(toolbar->GetViewHolder());
  if (!window || DrawableOf(toolbar->parent) != window) return;
  DockFrame* dock = DockOfCode(code);
  if (!dock) return;
  window->frame = nullptr;
  window->CloseWindow();
  toolbar->layout &= ~kLayTopLevel;
  toolbar->bkg_color = 0;
  toolbar->border_style = 1;
  toolbar->workspace = this;
  toolbar->Remove();
  toolbar->dock_state &= ~(kDockCollapsed | kDockExpanded | kDockFloating);
  toolbar->dock_state |= kDockDocked;
  toolbar->dock_frame = dock;
  toolbar->ResetChildPosition(ClientSize());
  dock->PlaceChildAt(toolbar, at.x, at.y, nullptr);
  if (g_platformContext) g_platformContext->DeleteObject(window);
}
