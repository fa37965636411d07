/*
 * Keeps up to four docks along the edges of a frame and gives the work sheets the room between
 * them. LayDocks measures each dock and notes its thickness; the frame margins, the slot bounds
 * and DockFrameUpdate all work from these four numbers. ConfigureChildren makes the docks once,
 * lays them out, and only then sizes the other children and the active sheet. Under a full-screen
 * sheet the docks lie outside the frame with their thickness noted as zero, and one may show in a
 * sliding window. Dragged slots and toolbars arrive through PlaceChildAt, and state changes of
 * sheets through ActionNotify.
 */
#include "engine/ui/containers/docking/workspace.h"

#include <algorithm>

#include "engine/app/app_context.h"
#include "engine/app/persistent_registry.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/platform/win_object.h"
#include "engine/script/script_context.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/docking/dock_codes.h"
#include "engine/ui/containers/docking/dock_frame.h"
#include "engine/ui/containers/docking/dock_outline.h"
#include "engine/ui/containers/docking/dock_slot.h"
#include "engine/ui/containers/docking/dockable_frame.h"
#include "engine/ui/containers/docking/floating_dock.h"
#include "engine/ui/containers/docking/work_sheet.h"

using dock_units::U;

namespace {

constexpr uint32_t kEveryTimerCode = 0xFFFFFFFFu;
constexpr unsigned short kEnvironmentRelayout = 5;
// A sheet of the workspace was maximized.
constexpr unsigned short kSheetMaximizedNow = 102;

float Thickness(DockFrame* dock, bool height) {
  if (!dock) return 0;
  const WH size = dock->SizeBeforeTransform();
  return height ? size.h : size.w;
}

}  // namespace

VWorkspace::VWorkspace(unsigned long classId, const char* name, NamedObject* parent) : Frame(classId, name, parent) {
  // Only a named workspace becomes the current one, and the one made last wins.
  if (g_appContext && name) g_appContext->currentWorkspace = this;
}

VWorkspace* CurrentWorkspace() { return g_appContext ? WorkspaceOf(g_appContext->currentWorkspace) : nullptr; }

VWorkspace* WorkspaceOf(NamedObject* object) { return dynamic_cast<VWorkspace*>(object); }

// ---- Life

void VWorkspace::Initialize() {
  Frame::Initialize();
  GetWorkspaceRegistry();
}

// On false the config stays as it was, null for a new workspace, so each later use tests it first.
// The record also points back to the workspace until Clearance cuts that link.
bool VWorkspace::GetWorkspaceRegistry() {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("WorkspaceConfigSpec") : nullptr;
  WorkspaceConfigSpec* record = type ? WorkspaceConfigOf(LoadRegistry("settings", "WorkSpace", type, true)) : nullptr;
  if (!record) return false;
  config = record;
  record->workspace = this;
  return true;
}

DockableFrame* VWorkspace::GenerateEmbededDockableFrame(const char*, const char*, DockSlot*) { return nullptr; }

void VWorkspace::Clearance() {
  // Timers go first, so none can fire for a workspace that is half taken apart.
  if (g_platformContext) g_platformContext->DeleteTimerEvent(this, kEveryTimerCode);
  floating.clear();
  hidden.clear();
  if (config) {
    config->ReleaseImages();
    config->workspace = nullptr;
    config = nullptr;
  }
  last_attempted = nullptr;
  closing_floating = nullptr;
  background_image = nullptr;
  // The sliding window goes with the children; the application window
  // must not keep it among its floating windows.
  auto* main = g_scriptContext ? dynamic_cast<DrawingComposite*>(g_scriptContext->appModel) : nullptr;
  if (main && sliding_window) main->floatingWindows.Remove(sliding_window);
  sliding_window = nullptr;
  sliding_dock = nullptr;
  Frame::Clearance();
  if (g_appContext && g_appContext->currentWorkspace == this) g_appContext->currentWorkspace = nullptr;
}

void VWorkspace::BeforeChildClearance() {
  // Gives back the references taken in CreateDefaultDockFrame before the docks are cleared as
  // children.
  for (NamedObject* dock : {top_dock, left_dock, right_dock, bottom_dock})
    if (dock) dock->SubRefObject(this);
  Frame::BeforeChildClearance();
}

// A dock that goes empties its member and ends the search there. The other members are checked
// only for objects that are not docks, and those are passed on to Frame.
void* VWorkspace::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** dock : {&top_dock, &left_dock, &right_dock, &bottom_dock})
    if (gone && *dock == gone) {
      *dock = nullptr;
      return gone;
    }
  if (gone == last_attempted) last_attempted = nullptr;
  if (gone == active_sheet) active_sheet = nullptr;
  return Frame::RefObjectDeleted(gone);
}

void VWorkspace::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (NamedObject** dock : {&top_dock, &left_dock, &right_dock, &bottom_dock})
    if (*dock == old) *dock = now;
  Frame::RefObjectChanged(old, now);
}

bool VWorkspace::AcceptAtNormal(NamedObject* object) {
  if (DockableOf(object) || SlotOf(object)) return true;
  return Frame::AcceptAtNormal(object);
}

// ---- Docks along the edges

void VWorkspace::CreateDefaultDockFrame() {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("DockFrame") : nullptr;
  auto make = [&](NamedObject*& member, const char* name) {
    // A dock that exists is kept, so calling this again only fills the empty places.
    if (member || !type) return;
    DockFrame* dock = DockFrameOf(type->NewObject(name, this));
    if (!dock) return;
    dock->bkg_color = 1;
    dock->Initialize();
    dock->AddRefObject(this);
    member = dock;
  };
  make(top_dock, "top_dock");
  make(bottom_dock, "bottom_dock");
  make(left_dock, "left_dock");
  make(right_dock, "right_dock");
  LayDocks();
}

// Gives a dock its side, direction and wanted size, then lays it out. A zero in the request leaves
// that measure to the dock's content, so Thickness must be read after this call.
void VWorkspace::SetUpDock(DockFrame* dock, uint16_t side, WH request) {
  dock->side = side;
  if (IsRowSide(side))
    dock->layout = (dock->layout & ~kLayVertical) | kLayHorizontal;
  else
    dock->layout = (dock->layout & ~kLayHorizontal) | kLayVertical;
  dock->stored_size = request;
  dock->workspace = this;
  dock->ConfigureChildren(nullptr);
}

// A workspace 600 high with 30 at the top and 50 at the bottom leaves 520. The lower bound of U(8)
// keeps the side docks from getting a zero or negative height.
float VWorkspace::MiddleHeight(float h) const { return std::max(h - bottom_height - top_height, U(8)); }

void VWorkspace::LayDocks() {
  const WH size = SizeBeforeTransform();
  const bool away = ws_state & kWorkspaceMaxSpace;
  auto place = [this](DockFrame* dock, float x, float y, bool shown) {
    // The dock in the sliding window is placed by that window, so its position and hidden style
    // are left alone.
    if (dock == sliding_dock) return;
    dock->PositionConfigure(x, y, true);
    if (shown)
      dock->draw_style &= ~kDrawStyleHidden;
    else
      dock->draw_style |= kDrawStyleHidden;
  };
  // Top and bottom must be measured before left and right, because the side docks get only the
  // height in between. When the docks are away, all four stay zero and the sheets get the whole
  // frame.
  top_height = bottom_height = left_width = right_width = 0;
  if (DockFrame* top = DockFrameOf(top_dock)) {
    SetUpDock(top, kDockSideTop, WH{size.w, 0});
    const float h = Thickness(top, true);
    place(top, 0, away ? -h : 0, !away);
    if (!away) top_height = h;
  }
  if (DockFrame* bottom = DockFrameOf(bottom_dock)) {
    SetUpDock(bottom, kDockSideBottom, WH{size.w, 0});
    const float h = Thickness(bottom, true);
    // With a bottom dock 40 high in a workspace of 600, the dock lies at 560, or at 600, just out
    // of sight, when it is away.
    place(bottom, 0, away ? size.h : size.h - h, !away);
    if (!away) bottom_height = h;
  }
  const float middle = away ? std::max(size.h, U(8)) : MiddleHeight(size.h);
  if (DockFrame* left = DockFrameOf(left_dock)) {
    SetUpDock(left, kDockSideLeft, WH{0, middle});
    const float w = Thickness(left, false);
    place(left, away ? -w : 0, top_height, !away);
    if (!away) left_width = w;
  }
  if (DockFrame* right = DockFrameOf(right_dock)) {
    SetUpDock(right, kDockSideRight, WH{0, middle});
    const float w = Thickness(right, false);
    place(right, away ? size.w : size.w - w, top_height, !away);
    if (!away) right_width = w;
  }
}

// Lays out the docks first, since their thickness decides the room the sheets get, then the
// children not yet configured, then the active sheet and the scroll position.
bool VWorkspace::ConfigureChildren(void* arg) {
  // A frame may lose its configured mark on the way; the toolbars of the
  // record are made once all the same.
  if (!(flags & kObjConfigured) && !toolbars_made_) {
    // Set before the docks and toolbars are made, so a nested call during their creation does not
    // make them twice.
    toolbars_made_ = true;
    CreateDefaultDockFrame();
    if (config) config->CreateToolbars();
  }
  if (!arg) flags |= kObjConfiguring;
  // Worked out anew on each pass from the sheet that holds the workspace, so entering or leaving
  // full screen needs only a new layout.
  ws_state &= ~kWorkspaceMaxSpace;
  if (WorkSheet* holder = WorkSheetOf(NamedObjectOf(parent)); holder && (holder->sheet_state & kSheetFullScreen))
    ws_state |= kWorkspaceMaxSpace;
  LayDocks();
  // The loop works on a copy of the child list, so sizing or activating a child may reorder the
  // tree without upsetting the walk.
  std::vector<NamedDrawingObject*> children;
  for (TreeNode* node : ChildrenOf(this))
    if (NamedDrawingObject* child = DrawableOf(node)) children.push_back(child);
  WorkSheet* madeActive = nullptr;
  bool activeSet = false;
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    NamedDrawingObject* child = *it;
    // Without an active sheet, the last work sheet in child order takes the place. It is only
    // noted here and activated after all the children have their geometry.
    if (!active_sheet)
      if (WorkSheet* sheet = WorkSheetOf(child)) {
        SetActiveSheet(sheet);
        madeActive = sheet;
      }
    // A skipped child keeps its geometry. If the active sheet is among them, activeSet stays false
    // and BringActiveSheetUpToDate has to refresh it.
    if ((child->draw_style & kDrawStyleNonClient) || (child->flags & kObjConfigured)) continue;
    child->SetGeometric(0, 0);
    if (child == active_sheet) activeSet = true;
  }
  BringActiveSheetUpToDate(madeActive, activeSet);
  const WH visible = ClientSize();
  // Content 1000 wide in a view of 400 scrolls to 600 at most. If the content is smaller than the
  // view the difference is negative, and the outer max brings the start back to 0.
  start_xy.x = std::max(std::min(start_xy.x, content_size.w - visible.w), 0.0f);
  start_xy.y = std::max(std::min(start_xy.y, content_size.h - visible.h), 0.0f);
  if (hscroll || vscroll) {
    float newX = 0, newY = 0;
    ResetScrolls(start_xy.x, start_xy.y, U(), U(), content_size.w, content_size.h, newX, newY);
  }
  if (!arg) flags &= ~kObjConfiguring;
  flags |= kObjConfigured;
  return true;
}

void VWorkspace::BringActiveSheetUpToDate(WorkSheet* madeActive, bool activeSet) {
  WorkSheet* active = ActiveSheet();
  if (!active) return;
  // A maximized sheet depends on the room the docks leave, so if the loop passed it over it is
  // laid out again here, even though it counts as configured.
  if (!activeSet && active->IsMaximized()) {
    if (madeActive) active->Activate(false, 0);
    active->ConfigureChildren(nullptr);
    if (!madeActive) active->ActionNotify(this, kSheetPassedToContent, nullptr);
  } else if (madeActive) {
    active->Activate(false, 0);
  } else {
    active->WhenResized(false);
  }
}

float VWorkspace::TopFrameMargin() { return std::max(top_height, 0.0f); }
float VWorkspace::LeftFrameMargin() { return std::max(left_width, 0.0f); }
float VWorkspace::BottomFrameMargin() { return std::max(bottom_height, 0.0f); }
float VWorkspace::RightFrameMargin() { return std::max(right_width, 0.0f); }

// Called when a dock's content has changed. If the thickness is the same only the dock is erased;
// if not, the neighbours that depend on it are moved too.
void VWorkspace::DockFrameUpdate(DockFrame* dock, const XYWH& extent, bool redraw) {
  if (!dock) return;
  const WH size = SizeBeforeTransform();
  const bool row = IsRowSide(dock->side);
  const float thickness = Thickness(dock, row);
  auto eraseExtent = [&] {
    // An empty extent means no known part, so the whole dock is erased.
    const bool empty = row ? extent.h <= 0 : extent.w <= 0;
    XYWH area = extent;
    dock->Erase(empty ? nullptr : &area, true, nullptr, nullptr);
  };
  if (ws_state & kWorkspaceMaxSpace) {
    // In full screen only the dock in the sliding window can be seen; the others are measured
    // again by the next LayDocks.
    if (dock != sliding_dock) return;
    WinObject* window = sliding_window ? sliding_window->Window() : nullptr;
    const float before = row ? extent.h : extent.w;
    if (thickness == before || !window) {
      eraseExtent();
      return;
    }
    if (dock == top_dock) window->Resize(size.w, thickness);
    if (dock == left_dock) window->Resize(thickness, size.h);
    // The top and left docks grow away from the origin and only need a new size. The bottom and
    // right docks must also move to stay at their edge: growing from 40 to 60 in a height of 600
    // moves the window from 560 to 540.
    if (dock == bottom_dock) {
      window->Move(0, size.h - thickness);
      window->Resize(size.w, thickness);
    }
    if (dock == right_dock) {
      window->Move(size.w - thickness, 0);
      window->Resize(thickness, size.h);
    }
    keep_slide = true;
    dock->UpdateSelf(true);
    return;
  }
  float* noted = dock == top_dock      ? &top_height
                 : dock == bottom_dock ? &bottom_height
                 : dock == left_dock   ? &left_width
                 : dock == right_dock  ? &right_width
                                       : nullptr;
  // A dock that is not one of the four edge docks takes no room from the sheets.
  if (!noted) return;
  if (thickness == *noted) {
    eraseExtent();
    return;
  }
  *noted = thickness;
  // A new top or bottom thickness changes the height and start of the side docks. A side dock that
  // changes leaves the top and bottom docks alone, as they span the full width.
  if (row) {
    const float middle = MiddleHeight(size.h);
    if (DockFrame* left = DockFrameOf(left_dock)) {
      left->PositionConfigure(0, top_height, true);
      SetUpDock(left, kDockSideLeft, WH{Thickness(left, false), middle});
    }
    if (DockFrame* right = DockFrameOf(right_dock)) {
      right->PositionConfigure(size.w - right_width, top_height, true);
      SetUpDock(right, kDockSideRight, WH{Thickness(right, false), middle});
    }
  }
  if (dock == bottom_dock) dock->PositionConfigure(0, size.h - bottom_height, true);
  if (dock == right_dock) dock->PositionConfigure(size.w - right_width, top_height, true);
  if (WorkSheet* active = ActiveSheet()) {
    const bool farSide = dock == bottom_dock || dock == right_dock;
    // Top and left docks shift the start of the client area, which concerns any active sheet.
    // Bottom and right docks change only its far end, which matters to a maximized sheet alone.
    if (!farSide || active->IsMaximized()) active->ConfigureChildren(nullptr);
    active->WhenResized(false);
  }
  if (redraw) UpdateSelf(true);
}

// Four codes belong to each side, so 6 gives the bottom dock and 9 the left one. Zero and codes
// above 16 give null, which also covers the floating case PlaceChildAt tests for itself.
DockFrame* VWorkspace::DockOfCode(uint16_t code) {
  if (code >= 1 && code <= 4) return DockFrameOf(top_dock);
  if (code >= 5 && code <= 8) return DockFrameOf(bottom_dock);
  if (code >= 9 && code <= 12) return DockFrameOf(left_dock);
  if (code >= 13 && code <= 16) return DockFrameOf(right_dock);
  return nullptr;
}

// ---- Slot resizing

void VWorkspace::GetDockBoundRect(DockSlot* slot, XYWH& out) {
  // Fills in the area, in absolute coordinates, that the slot's separator may be dragged over. If
  // the slot's parent is none of the four docks, out keeps the caller's values.
  if (!slot) return;
  const XY p = AbsolutePosition();
  const WH size = SizeBeforeTransform();
  const float s = slot->separator_width;
  const float top = top_height, bottom = bottom_height, left = left_width, right = right_width;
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

bool VWorkspace::ResizeDockSlot(DockSlot* slot, float x, float y, NamedDrawingObject*) {
  if (!slot) return false;
  const XY p = AbsolutePosition();
  XYWH r = slot->drag_bounds;
  slot->GetDragBounds(r);
  // An unset x means the slot has no bounds. The bounds are absolute and x and y relative to the
  // workspace, hence the subtraction. The max keeps the upper limit from falling below the lower
  // one, which std::clamp does not allow.
  if (r.x != kGeoUnset) {
    x = std::clamp(x, r.x - p.x, std::max(r.x - p.x, r.x - p.x + r.w));
    y = std::clamp(y, r.y - p.y, std::max(r.y - p.y, r.y - p.y + r.h));
  }
  XY q = slot->DrawPositionBeforeTransform(nullptr);
  // Positions in the sliding dock are relative to its window, so the window's place is added to
  // compare them with the pointer.
  if (sliding_window && slot->OwnerDock() == sliding_dock)
    q = XY{q.x + sliding_window->win_x, q.y + sliding_window->win_y};
  const WH size = slot->SizeBeforeTransform();
  if (slot->IsRow()) {
    // The edge opposite the separator stays put. With the separator on top, a slot at 500 with
    // height 100 dragged to 450 becomes 600 - 450 = 150 high; otherwise the height is the distance
    // from the slot's start to the pointer.
    const float h = (slot->slot_flags & kSlotSeparatorTop) ? (q.y + size.h) - y : y - q.y;
    slot->height = std::max(h, U(12));
  } else {
    const float w = (slot->slot_flags & kSlotSeparatorLeft) ? (q.x + size.w) - x : x - q.x;
    slot->width = std::max(w, U(12));
  }
  // The frames inside the slot take the new size before the dock arranges its slots around it.
  slot->ResizeSlotFrames();
  if (DockFrame* dock = slot->OwnerDock()) dock->RelayoutSlots(true);
  return true;
}

// ---- Events

bool VWorkspace::EnvironmentChanged(unsigned short code) {
  if (code == kEnvironmentRelayout) ConfigureChildren(nullptr);
  return Frame::EnvironmentChanged(code);
}

int VWorkspace::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  // Motion with a button held down is a drag and must not hide the dock it may be aimed at. The
  // event goes on to Frame in either case.
  if (code == kEventPointerMove && event && !event->Button()) {
    if (g_platformContext) g_platformContext->HideHintInfo(nullptr);
    HideSlidingDock();
    // The pointer's motion goes to the deepest object under it; the
    // full-screen sheet that holds the workspace watches the screen's
    // edges for it.
    if (WorkSheet* holder = WorkSheetOf(NamedObjectOf(parent));
        holder && holder->sheet == this && (holder->sheet_state & kSheetFullScreen))
      holder->WhenEvent(window, code, event);
  }
  return Frame::WhenEvent(window, code, event);
}

// Only a maximized sheet follows the size of the workspace; the others keep theirs.
void VWorkspace::WhenResized(bool reason) {
  if (WorkSheet* active = ActiveSheet(); active && active->IsMaximized()) active->WhenResized(reason);
}

void VWorkspace::WhenResizeEnd() {
  // With outline dragging, the content hears of the new size once, when the drag is over.
  if (!g_platformContext || !g_platformContext->OutlineWindowDrag()) return;
  WorkSheet* active = ActiveSheet();
  if (NamedDrawingObject* content = active ? DrawableOf(active->sheet) : nullptr) content->WhenResized(true);
}

int VWorkspace::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (!WorkSheetOf(sender)) return Frame::ActionNotify(sender, code, data);
  // One sheet's change is applied to all. Sheets already in the wanted state are skipped, so the
  // sender is not changed twice, and icons stay icons when the others are maximized.
  for (WorkSheet* sheet : Worksheets()) {
    if (code == kSheetMaximizedChanged && sheet->IsMaximized()) sheet->ClearMaximizedState();
    if (code == kSheetMaximizedNow && !sheet->IsMaximized() && !sheet->IsIconized()) sheet->SetMaximizedState();
  }
  return 0;
}

bool VWorkspace::WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) {
  // The removal of the floating dock being closed is swallowed once, and the mark is cleared so
  // that later removals reach Frame again.
  if (child && child == closing_floating) {
    closing_floating = nullptr;
    return true;
  }
  return Frame::WhenChildRemoved(child, update, region);
}

// A slot is resized, while a toolbar is docked or floated according to the code found for the
// pointer. Toolbars answer false wherever they end up; only a slot gives true.
bool VWorkspace::PlaceChildAt(NamedDrawingObject* child, float x, float y, NamedDrawingObject* other) {
  if (DockSlot* slot = SlotOf(child)) return ResizeDockSlot(slot, x, y, other);
  DockableFrame* toolbar = DockableOf(child);
  if (!toolbar) return false;
  // Coordinates from the sliding window are shifted to the workspace for the search. They are
  // shifted back for a toolbar that docks, but a floating one keeps the shifted values.
  const bool slid = sliding_window && sliding_dock && sliding_dock->IsAncestorOf(toolbar, nullptr);
  if (slid) {
    x += sliding_window->win_x;
    y += sliding_window->win_y;
  }
  const XY shift = g_platformContext ? g_platformContext->drag.dock.grabOffset : XY{0, 0};
  const XY base = DrawPositionBeforeTransform(nullptr);
  const XY pointer{x + shift.x - base.x, y + shift.y - base.y};
  uint16_t code = 0;
  GetDockPosition(pointer.x, pointer.y, code, toolbar);
  toolbar->draw_style &= ~kDrawStyleHidden;
  if (slid && code != kDockCodeFloating) {
    x -= sliding_window->win_x;
    y -= sliding_window->win_y;
  }
  if (DockFrame* dock = DockOfCode(code)) {
    // The toolbar leaves its old parent before the dock takes it in, and the record is updated
    // only after it is in its new place.
    toolbar->Remove();
    dock->PlaceChildAt(toolbar, x, y, other);
    if (config) config->UpdateToolbarEntry(toolbar, dock, kToolbarDock);
    CheckTryTimes(toolbar);
  } else if (code == kDockCodeFloating) {
    FloatToolbar(toolbar, x, y, other);
  }
  return false;
}
