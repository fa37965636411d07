// The display states of a work sheet: active, maximized, iconized and full
// screen, its closing and its file path.
#include <algorithm>

#include "engine/app/app_context.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/drawing_composite.h"
#include "engine/ui/border_style.h"
#include "engine/ui/containers/docking/caption.h"
#include "engine/ui/containers/docking/dock_codes.h"
#include "engine/ui/containers/docking/work_sheet.h"
#include "engine/ui/containers/docking/workspace.h"
#include "engine/ui/containers/frame/frame_scalars.h"

using dock_units::U;

namespace {

XY DrawingScale() {
  const DrawGC& gc = CurrentDrawGC();
  return XY{gc.displayScaleX, gc.displayScaleY};
}

void SetDrawingScale(const XY& scale) {
  DrawGC& gc = CurrentDrawGC();
  gc.displayScaleX = scale.x;
  gc.displayScaleY = scale.y;
}

// An object that is null or cannot be drawn is passed over, so callers hand in the sheet's content
// unchecked.
void ShowObject(NamedObject* object) {
  if (NamedDrawingObject* drawable = DrawableOf(object)) drawable->Show(0);
}

void HideObject(NamedObject* object) {
  if (NamedDrawingObject* drawable = DrawableOf(object)) drawable->Hide(0);
}

// The top-level window of `object` with a window on the screen, or null.
DrawingComposite* OSWindowOf(NamedDrawingObject* object) {
  auto* window = dynamic_cast<DrawingComposite*>(object->GetViewHolder());
  return window && window->HasOSWindow() ? window : nullptr;
}

}  // namespace

// ---- Activation -------------------------------------------------------------------------

unsigned char WorkSheet::Activate(unsigned char redraw, int) {
  // A false answer covers both a sheet that was active already and one without a workspace;
  // otherwise the answer is that of SetTool.
  if (IsActive()) return false;
  if (Caption* bar = SheetCaption()) bar->SetActive(true);
  sheet_state |= kSheetActive;
  BackToFront(0);
  VWorkspace* space = Workspace();
  if (!space) {
    if (redraw) UpdateSelf(1);
    return false;
  }
  // The workspace carries the hidden style while SetTool runs, so the change of tool is drawn
  // once, by the UpdateSelf below. Only the bit's earlier value is put back, which keeps a
  // workspace hidden that was hidden before.
  const unsigned long hidden = space->draw_style & kDrawStyleHidden;
  if (redraw) space->draw_style |= kDrawStyleHidden;
  const bool answer = space->SetTool(Content(), nullptr, !redraw);
  if (redraw) {
    space->draw_style = (space->draw_style & ~kDrawStyleHidden) | hidden;
    space->UpdateSelf(1);
  }
  return answer;
}

void WorkSheet::Deactivate(unsigned char redraw, int) {
  if (!IsActive()) return;
  Caption* bar = SheetCaption();
  if (bar) bar->SetActive(false);
  sheet_state &= ~kSheetActive;
  // The state and the caption change even for a hidden sheet; only the drawing is left out.
  if (redraw && !(draw_style & kDrawStyleHidden)) {
    if (bar) bar->UpdateSelf(1);
    RedrawBorderStrips();
  }
  // A grab held by something inside this sheet would keep taking the input after another sheet
  // became active. A grab held elsewhere in the window is left alone.
  auto* window = dynamic_cast<DrawingComposite*>(GetViewHolder());
  if (window && window->GrabChild() && IsAncestorOf(window->GrabChild(), nullptr)) window->ChildReleaseGrab();
}

void WorkSheet::RedrawBorderStrips() {
  constexpr unsigned short kWindowBorderImage = 8;
  if (border_style != kWindowBorderImage) return;
  // Only the border pictures differ between an active and an inactive
  // sheet; the content stays.
  XY at;
  WH size;
  BoundRect(at, size, nullptr, nullptr);
  const float u = frame_scalars::Unit();
  // Each strip is one unit wider than its margin. For a sheet at (10, 20), 300 by 200, with a top
  // margin of 30, a bottom margin of 5 and a unit of 1, the top strip is 31 high from y 20, and
  // the bottom one 6 high from y 214.
  const float strips[4][4] = {
      {at.x, at.y, size.w, TopFrameMargin() + u},
      {at.x, at.y + size.h - BottomFrameMargin() - u, size.w, BottomFrameMargin() + u},
      {at.x, at.y, LeftFrameMargin() + u, size.h},
      {at.x + size.w - RightFrameMargin() - u, at.y, RightFrameMargin() + u, size.h},
  };
  const float margins[4] = {TopFrameMargin(), BottomFrameMargin(), LeftFrameMargin(), RightFrameMargin()};
  for (int i = 0; i < 4; ++i) {
    // A side without a margin has no border picture, yet its strip would still be one unit wide
    // and erase content.
    if (margins[i] <= 0) continue;
    XYWH strip{strips[i][0], strips[i][1], strips[i][2], strips[i][3]};
    Erase(&strip, true, nullptr, nullptr);
  }
}

// ---- Maximize and restore ----------------------------------------------------------------

void WorkSheet::Maximize(unsigned char redraw) {
  // Works as a toggle: a second call on a maximized sheet goes back to its normal size.
  if (IsMaximized()) {
    Restore(redraw);
    return;
  }
  Caption* bar = SheetCaption();
  // Restore puts these values back, so they are read before the state bits and the window change
  // the geometry.
  restore_size = SizeBeforeTransform();
  restore_scale = DrawingScale();
  if (IsWindowFilling()) {
    // The bit is set before the geometry is invalidated and the children are laid out, so that the
    // new layout is worked out for a maximized sheet.
    sheet_state |= kSheetMaximized;
    if (DrawingComposite* window = OSWindowOf(this)) {
      restore_position = XY{window->win_x, window->win_y};
      window->MaximizeWindow();
    }
    InvalidateGeometry();
    ConfigureChildren(nullptr);
    draw_style |= kDrawStyleSizeDisable;
    if (bar) bar->SetCaptionButtonIcon(bar->maximize_button, "Restore", kCapButtonRestore);
    if (VWorkspace* inner = WorkspaceOf(sheet)) inner->ws_state |= kWorkspaceMaxWin;
    if (NamedDrawingObject* content = DrawableOf(sheet)) content->WhenResized(false);
    if (redraw) UpdateSelf(1);
    return;
  }
  // A sheet that neither fills a window nor lies in a workspace has nothing to fill, and ends here
  // without a state bit changed.
  VWorkspace* space = Workspace();
  if (!space) return;
  space->ws_state |= kWorkspaceMaxClient;
  restore_position = NamedDrawingObject::PositionBeforeTransform();
  if (bar) bar->SetCaptionButtonIcon(bar->maximize_button, "Restore", kCapButtonRestore);
  // An iconized sheet had its content hidden and its minimize button turned into a restore button
  // by Iconize; both are undone before the sheet grows.
  if (IsIconized()) {
    ShowObject(sheet);
    if (bar) {
      bar->Show(0);
      bar->SetCaptionButtonIcon(bar->minimize_button, "Minimize", kCapButtonMinimize);
    }
    sheet_state &= ~kSheetIconized;
  }
  // The same steps as in Activate, written out so that the workspace is not drawn here; the
  // caller's redraw flag decides about that at the end.
  if (!IsActive()) {
    if (bar) bar->SetActive(true);
    sheet_state |= kSheetActive;
    BackToFront(0);
    const unsigned long hidden = space->draw_style & kDrawStyleHidden;
    space->draw_style |= kDrawStyleHidden;
    space->SetTool(Content(), nullptr, false);
    space->draw_style = (space->draw_style & ~kDrawStyleHidden) | hidden;
  }
  // In a nested workspace the outer sheet's caption takes over this sheet's title and buttons, so
  // the sheet's own bar is hidden. Restore, Iconize and Close each undo this through the outer
  // caption.
  if (WorkSheet* outer = EnclosingSheet()) {
    outer->SetMaximizedChild(this);
    if (bar) bar->Hide(0);
    if (Caption* outerBar = outer->SheetCaption()) outerBar->AdoptSheetCaption(bar);
  }
  draw_style |= kDrawStyleSizeDisable;
  sheet_state |= kSheetMaximized;
  // A dock slot whose relayout was put off gets it now, before the children are laid out.
  RelayoutDeferredDockSlot();
  InvalidateGeometry();
  ConfigureChildren(nullptr);
  if (NamedDrawingObject* content = DrawableOf(sheet)) content->WhenResized(false);
  if (redraw) space->UpdateSelf(1);
}

// Leaves either the iconized or the maximized state. A window-filling sheet goes through its
// window, and a sheet in a workspace through the workspace's bits and the outer caption.
void WorkSheet::Restore(unsigned char redraw) {
  Caption* bar = SheetCaption();
  // A normal sheet has no size to go back to: restoring it keeps it as it
  // is instead of taking a size that was never recorded.
  const bool leavesState = sheet_state & (kSheetIconized | kSheetMaximized);
  if (IsWindowFilling()) {
    if (leavesState) SizeConfigure(restore_size.w, restore_size.h, true);
    SetDrawingScale(restore_scale);
    sheet_state &= ~kSheetIconized;
    if (IsMaximized()) {
      sheet_state &= ~kSheetMaximized;
      // The window goes back to its size before the layout below, which must measure the restored
      // window.
      if (DrawingComposite* window = OSWindowOf(this)) window->ResotreWindow();
      InvalidateGeometry();
      ConfigureChildren(nullptr);
      if (bar) bar->SetCaptionButtonIcon(bar->maximize_button, "Maximize", kCapButtonMaximize);
      if (VWorkspace* inner = WorkspaceOf(sheet)) inner->ws_state &= ~kWorkspaceMaxWin;
      if (NamedDrawingObject* content = DrawableOf(sheet)) content->WhenResized(false);
      if (redraw) UpdateSelf(1);
    }
    draw_style &= ~kDrawStyleSizeDisable;
    return;
  }
  VWorkspace* space = Workspace();
  if (!space) return;
  space->ws_state &= ~kWorkspaceMaxClient;
  if (!leavesState) return;
  // Only a maximized sheet gets its size back here; for an iconized one the geometry is recomputed
  // once its bit is gone.
  if (!IsIconized()) SizeConfigure(restore_size.w, restore_size.h, true);
  bool leftMaximized = false;
  if (IsIconized()) {
    ShowObject(sheet);
    if (bar) {
      bar->Show(0);
      bar->SetCaptionButtonIcon(bar->minimize_button, "Minimize", kCapButtonMinimize);
    }
    sheet_state &= ~kSheetIconized;
    InvalidateGeometry();
    // A sheet iconized while maximized returns to the maximized state. Its iconized bit is already
    // off, so Maximize skips its own icon branch. Maximize also does the layout and drawing, and
    // the return keeps kDrawStyleSizeDisable set, as a maximized sheet needs.
    if (sheet_state & kSheetWasMaximized) {
      sheet_state &= ~kSheetWasMaximized;
      Maximize(true);
      return;
    }
  } else if (IsMaximized()) {
    if (bar) {
      bar->Show(0);
      bar->SetCaptionButtonIcon(bar->maximize_button, "Maximize", kCapButtonMaximize);
    }
    // Cleared before the workspace is told further down, so that this sheet is no longer counted
    // among the maximized ones whose state the workspace clears.
    sheet_state &= ~kSheetMaximized;
    if (WorkSheet* outer = EnclosingSheet(); outer && outer->SheetCaption())
      outer->SheetCaption()->ReleaseSheetCaption(bar);
    leftMaximized = true;
  }
  draw_style &= ~kDrawStyleSizeDisable;
  InvalidateGeometry();
  ConfigureChildren(nullptr);
  if (NamedDrawingObject* content = DrawableOf(sheet)) content->WhenResized(false);
  if (leftMaximized) TellWorkspace(kSheetMaximizedChanged);
  if (redraw) space->UpdateSelf(1);
}

// ---- Iconize --------------------------------------------------------------------------------

void WorkSheet::Iconize(unsigned char redraw) {
  VWorkspace* space = Workspace();
  // Iconizing an icon brings it back: through the workspace if there is one, otherwise by Restore.
  if (IsIconized()) {
    if (space)
      space->SetToFront(this, redraw);
    else
      Restore(redraw);
    return;
  }
  // A window-filling sheet leaves the work to its window and never takes the iconized bit here.
  // The scale is noted only when maximized, because that is when Restore must put it back.
  if (IsWindowFilling()) {
    if (DrawingComposite* window = OSWindowOf(this)) {
      if (IsMaximized()) restore_scale = DrawingScale();
      window->MinimizeWindow();
    }
    return;
  }
  // A sheet outside a workspace has no icon place and nothing to restore
  // it from, so it stays as it is.
  if (!space) return;
  // The workspace picks the next sheet first. This sheet drops its active bit only if the
  // workspace no longer names it as the active one.
  WorkSheet* next = space->DeactivateWorksheet(this, true);
  if (space->active_sheet != this) sheet_state &= ~kSheetActive;
  space->AskIconPosition(icon_position);
  Caption* bar = SheetCaption();
  // A maximized sheet keeps the size and position that Maximize recorded, since its present size
  // is the maximized one. Only a normal sheet records its present values, in the other branch.
  if (IsMaximized()) {
    if (bar) bar->SetCaptionButtonIcon(bar->maximize_button, "Maximize", kCapButtonMaximize);
    sheet_state = (sheet_state & ~kSheetMaximized) | kSheetWasMaximized;
    if (WorkSheet* outer = EnclosingSheet(); outer && outer->SheetCaption())
      outer->SheetCaption()->ReleaseSheetCaption(bar);
  } else {
    sheet_state &= ~kSheetWasMaximized;
    restore_size = SizeBeforeTransform();
    restore_position = NamedDrawingObject::PositionBeforeTransform();
    restore_scale = DrawingScale();
  }
  sheet_state |= kSheetIconized;
  InvalidateGeometry();
  if (NamedDrawingObject* content = DrawableOf(sheet)) content->WhenResized(false);
  if (bar) bar->SetCaptionButtonIcon(bar->minimize_button, "Restore", kCapButtonRestore);
  draw_style |= kDrawStyleSizeDisable;
  border_style = kBorderExtrude;
  if (bar) {
    bar->Show(0);
    // Read after the iconized bit is set and the geometry invalidated, so this is the icon's size,
    // and the caption bar is stretched over all of it.
    const WH icon = SizeBeforeTransform();
    bar->PositionConfigure(0, 0, true);
    bar->SetGeometric(icon.w, icon.h);
    bar->ConfigureChildren(nullptr);
  }
  HideObject(sheet);
  icon_thumbnail.reset();
  if (redraw) space->UpdateSelf(1);
  if (next && next->IsMaximized()) TellWorkspace(kSheetMaximizedChanged);
}

// ---- Full screen ----------------------------------------------------------------------------

void WorkSheet::FullScreenToggle() {
  if (!IsWindowFilling()) return;
  if (!(sheet_state & kSheetFullScreen)) {
    // Set before any layout: the workspace inside reads this bit in its ConfigureChildren to
    // decide whether its docks move off the screen.
    sheet_state |= kSheetFullScreen;
    if (IsMaximized()) {
      InvalidateGeometry();
      ConfigureChildren(nullptr);
      UpdateSelf(0);
    } else {
      // Maximize records the size and enlarges the window. The maximized bits are then dropped
      // again, so that leaving full screen can tell a sheet that was normal before from one that
      // was maximized.
      Maximize(true);
      sheet_state &= ~kSheetMaximized;
      if (VWorkspace* inner = WorkspaceOf(sheet)) inner->ws_state &= ~kWorkspaceMaxWin;
    }
    if (g_appContext) g_appContext->CheckMenu("MenuWin", "FullScr", true);
    return;
  }
  // Waiting and slid-in docks are withdrawn first, before the layout below puts the docks back
  // along the edges.
  WithdrawDockSlide(kSlideAllDocks);
  sheet_state &= ~kSheetFullScreen;
  if (IsMaximized()) {
    InvalidateGeometry();
    ConfigureChildren(nullptr);
    UpdateSelf(0);
  } else {
    // Maximize's bit was dropped on the way in. Without setting it again, Restore would see a
    // normal sheet and put back neither the size nor the window.
    sheet_state |= kSheetMaximized;
    Restore(true);
  }
  if (g_appContext) g_appContext->CheckMenu("MenuWin", "FullScr", false);
}

// ---- For the workspace ------------------------------------------------------------------------

void WorkSheet::SetMaximizedState() {
  // The workspace calls this when another of its sheets is maximized. Unlike Maximize it changes
  // neither the active sheet nor the outer caption, records no position and draws nothing.
  restore_size = SizeBeforeTransform();
  restore_scale = DrawingScale();
  if (Caption* bar = SheetCaption()) bar->SetCaptionButtonIcon(bar->maximize_button, "Restore", kCapButtonRestore);
  draw_style |= kDrawStyleSizeDisable;
  sheet_state |= kSheetMaximized;
  InvalidateGeometry();
  ConfigureChildren(nullptr);
  if (NamedDrawingObject* content = DrawableOf(sheet)) content->WhenResized(true);
}

// Counterpart of SetMaximizedState. It relies on the size and scale recorded when the sheet was
// maximized, so it must not be called on a sheet that never was.
void WorkSheet::ClearMaximizedState() {
  sheet_state &= ~kSheetMaximized;
  SizeConfigure(restore_size.w, restore_size.h, true);
  SetDrawingScale(restore_scale);
  if (Caption* bar = SheetCaption()) bar->SetCaptionButtonIcon(bar->maximize_button, "Maximize", kCapButtonMaximize);
  draw_style &= ~kDrawStyleSizeDisable;
  InvalidateGeometry();
  ConfigureChildren(nullptr);
  if (NamedDrawingObject* content = DrawableOf(sheet)) content->WhenResized(true);
}

// Gives the rectangle the sheet has, or would return to, in its normal state, so an icon's or a
// maximized sheet's present size never gets out.
void WorkSheet::NormalRect(XYWH& out) {
  if (sheet_state & (kSheetIconized | kSheetMaximized)) {
    out = XYWH{restore_position.x, restore_position.y, restore_size.w, restore_size.h};
    return;
  }
  if (DrawingComposite* window = OSWindowOf(this)) {
    out = XYWH{window->win_x, window->win_y, window->win_width, window->win_height};
    return;
  }
  const XY at = PositionBeforeTransform();
  const WH size = SizeBeforeTransform();
  out = XYWH{at.x, at.y, size.w, size.h};
}

// ---- Closing and the file path ----------------------------------------------------------------

unsigned char WorkSheet::Close() {
  if (IsWindowFilling()) {
    if (auto* window = dynamic_cast<DrawingComposite*>(GetViewHolder())) window->CloseWindow();
    return true;
  }
  // A maximized sheet with a hidden bar has lent its buttons to the outer caption, which must drop
  // them before the sheet goes.
  if (Caption* bar = SheetCaption(); IsMaximized() && bar && (bar->draw_style & kDrawStyleHidden))
    if (WorkSheet* outer = EnclosingSheet(); outer && outer->SheetCaption())
      outer->SheetCaption()->ClearToolButtons(false);
  // Inside a workspace the sheet only reports the wish to close; the removal is not done here.
  if (Workspace()) {
    TellWorkspace(kCaptionClose);
    return true;
  }
  // Without a workspace the sheet removes itself: it is erased while still in the tree, then taken
  // out, then deleted. Nothing of the object may be used after DeleteObject.
  Erase(nullptr, false, nullptr, nullptr);
  RemoveForDelete();
  if (g_platformContext) g_platformContext->DeleteObject(this);
  return true;
}

// SetFilePath calls this before its own checks and ignores the answer, so the path can be null
// here.
unsigned char WorkSheet::FilePathHook(const char*) { return false; }

unsigned char WorkSheet::SetFilePath(const char* path, unsigned char apply) {
  FilePathHook(path);
  if (!apply || !path) return false;
  // The path is kept even when there is no caption, although the answer is then false and the
  // sheet is not renamed.
  file_path = path;
  Caption* bar = SheetCaption();
  if (!bar) return false;
  const std::string whole(path);
  // The title is the part after the last slash: "docs/plan.txt" gives "plan.txt", and a path
  // without a slash is used whole.
  const size_t slash = whole.find_last_of('/');
  const std::string fileName = slash == std::string::npos ? whole : whole.substr(slash + 1);
  bar->SetTitle(fileName.c_str(), false);
  WorkSheet* outer = EnclosingSheet();
  // While the outer caption stands in for this sheet's hidden bar, the new title has to be adopted
  // there to be seen.
  if (IsMaximized() && outer && outer->maximized_child == this && outer->SheetCaption())
    outer->SheetCaption()->AdoptSheetCaption(bar);
  else
    bar->UpdateSelf(1);
  return Rename(fileName.c_str()) >= 0;
}
