// Sliding docks: while the sheet that holds the workspace uses the full
// screen, the docks lie out of view; one at a time slides in, in a child
// window of its own, and goes again when the pointer moves on.
#include <algorithm>

#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_object.h"
#include "engine/platform/win_os_object.h"
#include "engine/script/script_context.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/docking/dock_codes.h"
#include "engine/ui/containers/docking/dock_frame.h"
#include "engine/ui/containers/docking/work_sheet.h"
#include "engine/ui/containers/docking/workspace.h"
#include "engine/ui/controls/menus/drop_item.h"

namespace {

// Child, pop-up, floating, kept in its place among the windows, saving what
// lies under it.
constexpr unsigned long kSlidingWindowStyle = kCompositeStyleChild | kCompositeStylePopup | kCompositeStyleFloating |
                                              kWinStyleKeepZOrder | kWinStyleSaveUnder | (1ul << 24);

// Null without a script context or when the application model is not a drawing composite; the
// callers test for it.
DrawingComposite* MainWindow() {
  return g_scriptContext ? dynamic_cast<DrawingComposite*>(g_scriptContext->appModel) : nullptr;
}

// Whether a drop item under `node` has its menu sheet open.
bool HoldsOpenDropSheet(TreeNode* node) {
  // Searches the whole subtree depth first; the starting node itself is not tested.
  for (TreeNode* child : ChildrenOf(node)) {
    if (DropItem* item = DropItemOf(NamedObjectOf(child));
        item && (item->sheetState == kSheetOpen || item->sheetState == kSheetPressedAgain))
      return true;
    if (HoldsOpenDropSheet(child)) return true;
  }
  return false;
}

}  // namespace

void VWorkspace::ShowDockFrame(unsigned short which) {
  // The order of this table is the meaning of `which`: 0 top, 1 bottom, 2 left, 3 right. Larger
  // values are ignored.
  NamedObject* docks[] = {top_dock, bottom_dock, left_dock, right_dock};
  if (which >= std::size(docks)) return;
  if (DockFrame* dock = DockFrameOf(docks[which])) ShowSlidingDock(dock);
}

void VWorkspace::ShowSlidingDock(DockFrame* dock) {
  if (!dock || dock == sliding_dock) return;
  // Only one dock is out at a time, so the previous one is parked and its window deleted before
  // the fields are used again.
  if (sliding_dock) HideSlidingDock();
  const WH size = dock->SizeBeforeTransform();
  if (size.w <= 0 || size.h <= 0) return;
  // Read before the dock is moved to (0, 0) inside the window. HideSlidingDock parks the right
  // dock at the display width and the bottom dock at the display height, so taking off the dock's
  // own size puts the window against that edge: 1920 less a width of 80 gives 1840.
  const XY at = dock->PositionBeforeTransform();
  XY place{0, 0};
  if (dock == right_dock) place = XY{at.x - size.w, 0};
  if (dock == bottom_dock) place = XY{0, at.y - size.h};
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("Composite") : nullptr;
  auto* window = type ? dynamic_cast<DrawingComposite*>(type->NewObject(nullptr, this)) : nullptr;
  if (!window) return;
  dock->draw_style &= ~kDrawStyleHidden;
  dock->PositionConfigure(0, 0, true);
  dock->Reparent(window);
  window->win_width = size.w;
  window->win_height = size.h;
  window->win_x = place.x;
  window->win_y = place.y;
  window->Initialize();
  // Assigned after Initialize and before OpenWindow, so the window opens with exactly these bits.
  window->win_style = kSlidingWindowStyle;
  if (DrawingComposite* main = MainWindow()) main->floatingWindows.Append(window);
  window->OpenWindow("", 0);
  // Set last, so that a dock without a size or a window that could not be made leaves no sliding
  // dock on record.
  sliding_window = window;
  sliding_dock = dock;
}

void VWorkspace::HideSlidingDock() {
  DrawingComposite* window = sliding_window;
  DockFrame* dock = sliding_dock;
  if (!window || !dock) return;
  // Focus and grab are given up while the dock is still inside the window.
  if (window->FocusChild()) window->ChildReleaseFocus();
  if (window->GrabChild()) window->ChildReleaseGrab();
  // The dock returns to the workspace first, so that it is no longer among the window's children
  // when the window is deleted.
  dock->Reparent(this);
  dock->draw_style |= kDrawStyleHidden;
  const WH size = dock->SizeBeforeTransform();
  // Each dock is parked just outside its own edge: a top dock 30 high goes to y = -30.
  // ShowSlidingDock starts from these positions.
  if (dock == top_dock) dock->PositionConfigure(0, -size.h, true);
  if (dock == left_dock) dock->PositionConfigure(-size.w, 0, true);
  if (dock == right_dock) dock->PositionConfigure(DisplayWidth(), 0, true);
  if (dock == bottom_dock) dock->PositionConfigure(0, DisplayHeight(), true);
  if (WorkSheet* holder = WorkSheetOf(NamedObjectOf(parent))) {
    const uint32_t edge = dock == top_dock      ? kSheetSlideShownTop
                          : dock == left_dock   ? kSheetSlideShownLeft
                          : dock == right_dock  ? kSheetSlideShownRight
                          : dock == bottom_dock ? kSheetSlideShownBottom
                                                : 0u;
    holder->sheet_state &= ~edge;
  }
  if (DrawingComposite* main = MainWindow()) main->floatingWindows.Remove(window);
  window->Remove();
  if (g_scriptContext) g_scriptContext->DeleteObject(window);
  sliding_window = nullptr;
  sliding_dock = nullptr;
}

bool VWorkspace::HideDockFrame(unsigned short) {
  // keep_slide holds off a single call: that call clears it and returns false, and the next one
  // hides the dock. True is returned even when no dock was out.
  if (keep_slide) {
    keep_slide = false;
    return false;
  }
  HideSlidingDock();
  return true;
}

bool VWorkspace::SlidingMenuOpen() {
  DrawingComposite* window = sliding_window;
  if (!window) return false;
  // Three kinds of menu count: one the window itself is the target of, a pop-up whose owner lies
  // inside the window, and an open drop sheet anywhere below it.
  if (window->instanceMenuTarget) return true;
  const PlatformContext* context = g_platformContext;
  if (context && context->popupMenu && context->popupMenuOwner &&
      window->IsAncestorOf(context->popupMenuOwner, nullptr))
    return true;
  return HoldsOpenDropSheet(window);
}
