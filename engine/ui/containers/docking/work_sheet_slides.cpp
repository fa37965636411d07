// The docks that slide in at the screen's edges while a window-filling
// sheet uses the full screen: a pointer resting at an edge asks for that
// edge's dock, which comes after half a second on the engine's timer queue.
#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/platform_context.h"
#include "engine/ui/containers/docking/dock_codes.h"
#include "engine/ui/containers/docking/dock_frame.h"
#include "engine/ui/containers/docking/dock_slot.h"
#include "engine/ui/containers/docking/work_sheet.h"
#include "engine/ui/containers/docking/workspace.h"
#include "engine/ui/containers/frame/frame_scalars.h"

namespace {

// Top, bottom, left, right: the order of VWorkspace::ShowDockFrame.
constexpr uint32_t kSlidePending[kSlideDockCount] = {kSheetSlidePendingTop, kSheetSlidePendingBottom,
                                                     kSheetSlidePendingLeft, kSheetSlidePendingRight};
// Both arrays and the loops below share one index, so a dock's pending and shown bits stay paired:
// index 1 is the bottom dock in each.
constexpr uint32_t kSlideShown[kSlideDockCount] = {kSheetSlideShownTop, kSheetSlideShownBottom, kSheetSlideShownLeft,
                                                   kSheetSlideShownRight};
constexpr uint32_t kAnySlidePending =
    kSheetSlidePendingTop | kSheetSlidePendingBottom | kSheetSlidePendingLeft | kSheetSlidePendingRight;

}  // namespace

// All four docks share one timer and one resting point. The first request sets its pending bit;
// later ones only restart the wait, so a request from a second edge adds no bit of its own.
void WorkSheet::RequestDockSlide(int index, float px, float py) {
  if (index < 0 || index >= kSlideDockCount || (sheet_state & kSlideShown[index])) return;
  if (!g_appContext || !WorkspaceOf(sheet)) return;
  if (!(sheet_state & kAnySlidePending)) {
    sheet_state |= kSlidePending[index];
    slide_point = XY{px, py};
    g_appContext->AddTimerEvent(0, this, kSheetSlideTimer, nullptr, kSheetSlideDelayMs);
    return;
  }
  // An unmoved pointer must not restart the wait. In the top left corner the top dock is asked for
  // first, and the request for the left dock then ends here with the same point.
  if (slide_point.x == px && slide_point.y == py) return;
  slide_point = XY{px, py};
  g_appContext->DeleteTimerEvents(this);
  g_appContext->AddTimerEvent(0, this, kSheetSlideTimer, nullptr, kSheetSlideDelayMs);
}

void WorkSheet::WithdrawDockSlide(int index) {
  VWorkspace* space = WorkspaceOf(sheet);
  // While a menu of the sliding dock is open nothing is withdrawn, neither pending nor shown.
  if (!space || space->SlidingMenuOpen()) return;
  const bool all = index == kSlideAllDocks;
  if (!all && (index < 0 || index >= kSlideDockCount)) return;
  for (int i = all ? 0 : index; i <= (all ? kSlideDockCount - 1 : index); ++i) {
    if (sheet_state & kSlidePending[i]) {
      if (g_appContext) g_appContext->DeleteTimerEvents(this);
      sheet_state &= ~kSlidePending[i];
    }
    // The shown bit goes only when the workspace really hid the dock; otherwise it stays set and a
    // later withdrawal tries again.
    if ((sheet_state & kSlideShown[i]) && space->HideDockFrame(static_cast<unsigned short>(i)))
      sheet_state &= ~kSlideShown[i];
  }
}

void WorkSheet::WhenTimerEvent(unsigned int code, void* data) {
  if (code != kSheetSlideTimer) {
    NamedDrawingObject::WhenTimerEvent(code, data);
    return;
  }
  VWorkspace* space = WorkspaceOf(sheet);
  if (!space) return;
  // One timer event shows one dock. Its pending bit is exchanged for the shown bit, which makes
  // RequestDockSlide ignore that edge until the dock is withdrawn.
  for (int i = 0; i < kSlideDockCount; ++i)
    if (sheet_state & kSlidePending[i]) {
      space->ShowDockFrame(static_cast<unsigned short>(i));
      sheet_state = (sheet_state & ~kSlidePending[i]) | kSlideShown[i];
      return;
    }
}

bool WorkSheet::SlideAtEdges(const XY& at) {
  if (!(sheet_state & kSheetFullScreen)) return false;
  // Dividing by the scale turns pixels into sheet units: with a unit of 1 and a scale of 2 the
  // margin is 1, so a display 800 high counts from 799. A scale of zero or less is taken as 1.
  const float scale = CurrentDrawGC().displayScaleX;
  // Two pixels from the far edges count as the edge.
  const float near = frame_scalars::Unit() * 2 / (scale > 0 ? scale : 1);
  if (at.y == 0) {
    RequestDockSlide(0, at.x, at.y);
  } else if (at.y >= DisplayHeight() - near) {
    RequestDockSlide(1, at.x, at.y);
  } else {
    WithdrawDockSlide(0);
    WithdrawDockSlide(1);
  }
  if (at.x == 0) {
    RequestDockSlide(2, at.x, at.y);
  } else if (at.x >= DisplayWidth() - near) {
    RequestDockSlide(3, at.x, at.y);
  } else {
    WithdrawDockSlide(2);
    WithdrawDockSlide(3);
  }
  dock_units::SetHoverHit(nullptr, 0);
  return true;
}

void WorkSheet::RelayoutDeferredDockSlot() {
  if (!g_appContext || !g_appContext->deferredDockSlot) return;
  DockSlot* slot = SlotOf(g_appContext->deferredDockSlot);
  // Cleared before the dock is notified, so a relayout that leads back here finds nothing left to
  // do.
  g_appContext->deferredDockSlot = nullptr;
  if (DockFrame* dock = slot ? slot->OwnerDock() : nullptr) dock->ActionNotify(slot, kDockRelayoutQuiet, nullptr);
}
