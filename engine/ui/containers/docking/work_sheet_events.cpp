// A work sheet's events, hit tests and cursor, and its drawing as an icon
// with a thumbnail of its content.
#include <algorithm>
#include <span>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/interface_style.h"
#include "engine/pixels/image_resize.h"
#include "engine/platform/draw/image_drawing.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/platform/win_object.h"
#include "engine/script/objects/dictionary.h"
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
  } else if (code == kEventDrag) {
    WithdrawDockSlide(kSlideAllDocks);
  } else if (code == kEventPointerMove && event && SlideAtEdges(event->Position())) {
    return 0;
  }
  return Frame::WhenEvent(window, code, event);
}

// ---- Hit tests and cursor -----------------------------------------------------------------

float WorkSheet::CheckHitState(float px, float py, unsigned long& code, NamedDrawingObject*& child, XY* local,
                               unsigned char boxOnly) {
  // While a dock is slid in, the sheet takes the pointer itself, so that
  // leaving the edge takes the dock away.
  if (IsActive() && !(sheet_state & kSheetSlideShownAny))
    return Frame::CheckHitState(px, py, code, child, local, boxOnly);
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
  NamedDrawingObject* shown = content ? content->FirstClientChildInType(ClassIdByName("Drawable")) : nullptr;
  if (!shown) return;
  uint32_t background = Frame::bkg_color;
  if (background == 1) background = g_appContext ? g_appContext->GetStyleColor(3, this) : 0;
  XY at;
  WH extent;
  ImagePtr picture(shown->GetObjectImage(at, extent, background, false));
  if (!picture) return;
  const int width = picture->Width(), height = picture->Height();
  int rowBytes = 0;
  const RGBA* pixels = picture->GetRGBABuffer(rowBytes, true);
  if (!pixels || width <= 0 || height <= 0 || rowBytes != width * 4) return;
  // The longer side becomes the thumbnail's side in device pixels.
  const WH thumb = ThumbnailSize(WH{float(width), float(height)});
  const float side = kSheetThumbnailSide / U(kSheetThumbnailSide);
  const int w = std::max(1, int(thumb.w * side + 0.5f)), h = std::max(1, int(thumb.h * side + 0.5f));
  const std::vector<uint8_t> scaled = ImageResize32(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(pixels), size_t(rowBytes) * size_t(height)), width,
      height, w, h);
  if (scaled.size() != size_t(w) * size_t(h) * 4) return;
  PixelBlock block = NewPixelBlock(scaled.size());
  if (!block) return;
  std::copy(scaled.begin(), scaled.end(), block.get());
  icon_thumbnail.reset(CreateImage(std::move(block), w, h, true, RGBA{}, true));
  // White parts of a drawn object let the icon show through.
  if (icon_thumbnail && !picture->HasTransparency())
    icon_thumbnail->SetTransparentColor(dock_units::DefaultColour(1, 0xFFFFFF), 0, 0, true);
}

void WorkSheet::DrawThumbnail(const XY& position, const WH& size) {
  if (!icon_thumbnail) MakeThumbnail();
  if (!icon_thumbnail) return;
  const WH thumb = icon_thumbnail->DisplaySize();
  const float x = position.x + (size.w - thumb.w) / 2;
  const float y = position.y + (size.w > size.h ? U(4) : (size.w - thumb.h) / 2);
  DrawImage(icon_thumbnail.get(), x, y);
}

// ---- Outline moving and sizing ---------------------------------------------------------------

bool WorkSheet::OutlineDragging() {
  return g_platformContext && g_platformContext->OutlineWindowDrag() && !IsWindowFilling();
}

XYWH WorkSheet::DrawRect() {
  const XY at = DrawPosition();
  const WH size = SizeBeforeTransform();
  return XYWH{at.x, at.y, size.w, size.h};
}

void WorkSheet::XorOutline(const XYWH& band) {
  NamedDrawingObject* up = DrawableOf(parent);
  WinObject* window = up ? up->GetViewPort() : nullptr;
  if (!window || band.x == kGeoUnset) return;
  // The contrast of the parent's background, channel by channel.
  const unsigned long back = up->GetBackgroundColor(1);
  uint32_t colour = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t channel = (back >> shift) & 0xFF;
    colour |= (channel < 128 ? 255u : 127u) << shift;
  }
  window->StartDraw();
  DrawXorRectFrame(band.x, band.y, band.w, band.h, colour, 1);
  window->EndDraw();
}

void WorkSheet::WhenMoveStart() {
  if (OutlineDragging()) {
    outline_start_ = DrawRect();
    outline_shown_ = XYWH{kGeoUnset, kGeoUnset, 0, 0};
  }
  if (NamedDrawingObject* content = DrawableOf(sheet)) content->WhenMoveStart();
}

void WorkSheet::WhenResizeStart() {
  if (OutlineDragging()) {
    outline_start_ = DrawRect();
    outline_shown_ = XYWH{kGeoUnset, kGeoUnset, 0, 0};
  }
  if (NamedDrawingObject* content = DrawableOf(sheet)) content->WhenResizeStart();
}

void WorkSheet::Erase(XYWH* rect, bool keepSelf, const os::Region* limit, const os::Region* update) {
  const bool dragged = (state & kDrawStateSashDrag) || (state & kDrawStateUserSizing);
  if (!dragged || !OutlineDragging() || outline_start_.x == kGeoUnset) {
    Frame::Erase(rect, keepSelf, limit, update);
    return;
  }
  XorOutline(outline_shown_);
  outline_shown_ = DrawRect();
  XorOutline(outline_shown_);
}

void WorkSheet::WhenMoveEnd() {
  Frame::WhenMoveEnd();
  const bool outlined = OutlineDragging() && outline_start_.x != kGeoUnset;
  if (outlined) XorOutline(outline_shown_);
  if (NamedDrawingObject* content = DrawableOf(sheet)) content->WhenMoveEnd();
  if (outlined) FinishOutline();
}

void WorkSheet::WhenResizeEnd() {
  Frame::WhenResizeEnd();
  const bool outlined = OutlineDragging() && outline_start_.x != kGeoUnset;
  if (outlined) XorOutline(outline_shown_);
  state &= ~static_cast<unsigned long>(kDrawStateUserSizing);
  if (NamedDrawingObject* content = DrawableOf(sheet)) content->WhenResizeEnd();
  if (outlined) FinishOutline();
}

void WorkSheet::FinishOutline() {
  XYWH grown{outline_start_.x - U(3), outline_start_.y - U(3), outline_start_.w + U(6), outline_start_.h + U(6)};
  outline_start_ = outline_shown_ = XYWH{kGeoUnset, kGeoUnset, 0, 0};
  if (NamedDrawingObject* up = DrawableOf(parent)) up->Erase(&grown, true, nullptr, nullptr);
  UpdateSelf(1);
}
