// A work sheet's events, hit tests and cursor, and its drawing as an icon
// with a thumbnail of its content.
#include <algorithm>

#include "engine/app/app_context.h"
#include "engine/app/interface_style.h"
#include "engine/platform/draw/image_drawing.h"
#include "engine/platform/win_constants.h"
#include "engine/script/objects/dictionary.h"
#include "engine/platform/win_event_struct.h"
#include "engine/ui/containers/docking/caption.h"
#include "engine/ui/containers/docking/dock_codes.h"
#include "engine/ui/containers/docking/work_sheet.h"
#include "engine/ui/containers/docking/workspace.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/controls/stock_cursor.h"

using dock_units::U;

namespace {

InterfaceStyle* StyleOf(NamedObject* owner) { return g_appContext ? g_appContext->GetInterfaceStyle(owner) : nullptr; }

}  // namespace

// ---- Events ------------------------------------------------------------------------------

int WorkSheet::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  Caption* bar = SheetCaption();
  if (code == kEventButtonPress && !IsActive() && event) {
    const XY at = event->Position();
    unsigned long hit = 0;
    NamedDrawingObject* child = CatchChild(at.x, at.y, hit, 0, nullptr);
    if (bar && (child != bar->minimize_button || IsIconized())) {
      if (VWorkspace* space = Workspace()) space->ActivateWorksheet(this, true);
      sheet_state |= kSheetActive;
    }
    if (child && child != this) child->WhenEvent(window, code, event);
  } else if (code == kEventActivate && !IsActive()) {
    if (VWorkspace* space = WorkspaceOf(sheet))
      if (WorkSheet* inner = space->ActiveSheet()) {
        if (Caption* innerBar = inner->SheetCaption()) {
          innerBar->SetActive(true);
          innerBar->UpdateSelf(1);
        }
      }
    sheet_state |= kSheetActive;
    if (bar) {
      bar->SetActive(true);
      if (!(draw_style & kDrawStyleHidden)) bar->UpdateSelf(1);
    }
    RedrawBorderStrips();
  } else if (code == kEventDeactivate && IsActive()) {
    if (VWorkspace* space = WorkspaceOf(sheet))
      if (WorkSheet* inner = space->ActiveSheet()) {
        if (Caption* innerBar = inner->SheetCaption()) {
          innerBar->SetActive(false);
          innerBar->UpdateSelf(1);
        }
      }
    sheet_state &= ~kSheetActive;
    if (bar) {
      bar->SetActive(false);
      if (!(draw_style & kDrawStyleHidden)) bar->UpdateSelf(1);
    }
    RedrawBorderStrips();
  }
  return Frame::WhenEvent(window, code, event);
}

// ---- Hit tests and cursor -----------------------------------------------------------------

float WorkSheet::CheckHitState(float px, float py, unsigned long& code, NamedDrawingObject*& child, XY* local,
                               unsigned char boxOnly) {
  if (IsActive()) return Frame::CheckHitState(px, py, code, child, local, boxOnly);
  child = nullptr;
  code = 0;
  XY at{0, 0};
  if (!HitBox(px, py, &at, boxOnly)) return kHitMissDistance;
  if (local) *local = at;
  code = kHitCodeBox;
  float captionBottom = TopMargin();
  if (NamedDrawingObject* bar = DrawableOf(caption)) captionBottom += bar->SizeBeforeTransform().h;
  if (!(IsWindowFilling() || (IsIconized() && at.y < captionBottom))) code &= ~kHitCodeChildren;
  return 0;
}

NamedDrawingObject* WorkSheet::CatchChild(float px, float py, unsigned long& code, unsigned long flagsIn,
                                          XY* clientPoint) {
  NamedDrawingObject* found = Frame::CatchChild(px, py, code, flagsIn, clientPoint);
  NamedDrawingObject* bar = DrawableOf(caption);
  if (IsIconized() && bar && found != bar && (!found || found->parent != bar)) return bar;
  return found;
}

NamedObject* WorkSheet::GetCursor() {
  if (sheet_state & (kSheetMaximized | kSheetFullScreen)) {
    if (drag_style & kFrameDragDraggable) return StockCursorByName("Hand");
    return NamedDrawingObject::GetCursor();
  }
  return Frame::GetCursor();
}

// ---- Drawing --------------------------------------------------------------------------------

bool WorkSheet::IsTransparent() {
  if (IsIconized())
    if (InterfaceStyle* style = StyleOf(this); style && style->icon_image)
      if (NamedDrawingObject* image = DrawableOf(style->icon_image)) return image->IsTransparent();
  return Frame::IsTransparent();
}

void WorkSheet::DrawSelf(XY& position, WH& size) {
  if (IsActive())
    state |= kDrawStateWindowActive;
  else
    state &= ~static_cast<unsigned long>(kDrawStateWindowActive);
  if (IsWindowFilling() || !IsIconized()) {
    Frame::DrawSelf(position, size);
    return;
  }
  InterfaceStyle* style = StyleOf(this);
  if (NamedDrawingObject* image = style ? DrawableOf(style->icon_image) : nullptr) {
    image->SetGeometric(size.w, size.h);
    XY at = position;
    WH extent = size;
    image->DrawSelf(at, extent);
  } else {
    Frame::DrawSelf(position, size);
  }
  DrawThumbnail(position, size);
  if (NamedDrawingObject* bar = DrawableOf(caption)) {
    const WH barSize = bar->SizeBeforeTransform();
    if (barSize.w != size.w || barSize.h != size.h) bar->SetGeometric(size.w, size.h);
  }
}

void WorkSheet::MakeThumbnail() {
  NamedDrawingObject* content = DrawableOf(sheet);
  if (!content) return;
  NamedDrawingObject* shown = content->FirstClientChildInType(ClassIdByName("Drawable"));
  if (!shown) return;
  uint32_t background = Frame::bkg_color;
  if (background == 1) background = g_appContext ? g_appContext->GetStyleColor(3, this) : 0;
  XY at;
  WH extent;
  icon_thumbnail.reset(shown->GetObjectImage(at, extent, background, true));
  thumbnail_source = extent;
}

void WorkSheet::DrawThumbnail(const XY& position, const WH& size) {
  if (!icon_thumbnail) MakeThumbnail();
  if (!icon_thumbnail) return;
  const WH thumb = ThumbnailSize(thumbnail_source);
  if (thumb.w <= 0 || thumb.h <= 0) return;
  const float x = position.x + (size.w - thumb.w) / 2;
  const float y = position.y + (size.w > size.h ? U(4) : (size.w - thumb.h) / 2);
  DrawImageOpaque(icon_thumbnail.get(), x, y, 0, 0, thumb.w, thumb.h, 0, 0, true, 0, 0);
}
