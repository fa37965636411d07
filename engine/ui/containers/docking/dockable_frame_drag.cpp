// How a toolbar draws its caption, which of its edges react to the pointer,
// and the outline that shows where a dragged toolbar would land.
#include <algorithm>
#include <cstring>

#include "engine/platform/draw/font_node.h"
#include "engine/platform/draw/screen_connection.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/platform/win_object.h"
#include "engine/ui/containers/docking/dock_codes.h"
#include "engine/ui/containers/docking/dock_frame.h"
#include "engine/ui/containers/docking/dock_outline.h"
#include "engine/ui/containers/docking/dockable_frame.h"
#include "engine/ui/containers/docking/floating_dock.h"
#include "engine/ui/containers/docking/workspace.h"
#include "engine/ui/controls/paint/device_text.h"
#include "engine/ui/controls/paint/shape_paint.h"
#include "engine/ui/controls/stock_cursor.h"

using dock_units::U;

namespace {

constexpr uint32_t kOutlineColour = 0x808080;
constexpr int kTitleImageSlot = 1;
constexpr unsigned long kHitTitleBar = 0x8001;


void XorToolbarOutline(const XY& at, const WH& size) { DrawXorRectFrame(at.x, at.y, size.w, size.h, kOutlineColour, 1); }

// Screen drawing around the outline of a window drag.
class ScreenDrawing {
 public:
  ScreenDrawing() { ConnectMainWindow(); }
  ~ScreenDrawing() { DisconnectCurrent(); }
  ScreenDrawing(const ScreenDrawing&) = delete;
  ScreenDrawing& operator=(const ScreenDrawing&) = delete;
};

bool ButtonHidden(NamedObject* object) {
  NamedDrawingObject* drawable = DrawableOf(object);
  return drawable && (drawable->draw_style & kDrawStyleHidden);
}

void PaintGrip(XY from, XY to, XY step) {
  const uint32_t light = dock_units::DefaultColour(2, 0xE5E5E5);
  PaintShadedLine(from, to, light, U(3));
  PaintShadedLine(XY{from.x + step.x, from.y + step.y}, XY{to.x + step.x, to.y + step.y}, light, U(3));
}

}  // namespace

// ---- Drawing

void DockableFrame::DrawSelf(XY& pos, WH& size) {
  Frame::DrawSelf(pos, size);
  if (dock_state & kDockFloating) {
    DrawTitleSash(pos, size);
    return;
  }
  if (!dock_frame) return;
  if (IsColumnSide(SideCode())) {
    DrawTopSash(pos, size);
    if (border_style == 7) DrawVResizeSash(pos, size);
  } else {
    DrawLeftSash(pos, size);
    if (border_style == 7) DrawHResizeSash(pos, size);
  }
}

void DockableFrame::DrawLeftSash(const XY& pos, const WH& size) {
  float y0 = U(2);
  float x0 = U(4);
  const NamedDrawingObject* expand = DrawableOf(expand_button);
  if (expand && (style & kDockExpandable)) {
    y0 += const_cast<NamedDrawingObject*>(expand)->SizeBeforeTransform().h;
    if (NamedDrawingObject* close = DrawableOf(close_button)) {
      y0 += close->SizeBeforeTransform().h + U();
      x0 += U(2);
    }
  }
  if (y0 + U(2) < size.h)
    PaintGrip(XY{pos.x + x0, pos.y + y0 + U(2)}, XY{pos.x + x0, pos.y + size.h - U(4)}, XY{U(4), 0});
  if (expand && (style & kDockExpandable) && ButtonHidden(expand_button)) ConfigureButtons(size);
}

void DockableFrame::DrawTopSash(const XY& pos, const WH& size) {
  float room = U(4);
  float y0 = U(4);
  NamedDrawingObject* expand = DrawableOf(expand_button);
  NamedDrawingObject* close = DrawableOf(close_button);
  if (!dock_frame) {
    y0 = U(5);
    if (expand) room += expand->SizeBeforeTransform().w;
    if (!(style & kDockNoClose) && close) room += close->SizeBeforeTransform().w + U(2);
  } else if (expand && (style & kDockExpandable)) {
    room += expand->SizeBeforeTransform().w;
    if (close) room += close->SizeBeforeTransform().w + U();
    y0 += U(3);
  }
  if (room + U(2) < size.w)
    PaintGrip(XY{pos.x + U(4), pos.y + y0}, XY{pos.x + size.w - room - U(2), pos.y + y0}, XY{0, U(4)});
  if (expand && (style & kDockExpandable) && ButtonHidden(expand_button)) ConfigureButtons(size);
}

void DockableFrame::DrawHResizeSash(const XY& pos, const WH& size) {
  const float x = pos.x + size.w - U(2.5f) - U();
  PaintShadedLine(XY{x, pos.y}, XY{x, pos.y + size.h - U()}, dock_units::DefaultColour(3, 0xC0C0C0), U(5));
}

void DockableFrame::DrawVResizeSash(const XY& pos, const WH& size) {
  const float y = pos.y + size.h - U(2.5f) - U();
  PaintShadedLine(XY{pos.x, y}, XY{pos.x + size.w - U(), y}, dock_units::DefaultColour(3, 0xC0C0C0), U(5));
}

void DockableFrame::DrawTitleSash(const XY& pos, const WH& size) {
  const char* title = !title_text.empty() ? title_text.c_str() : Name();
  if (!title) title = "";
  if (g_appContext)
    if (NamedDrawingObject* image = DrawableOf(g_appContext->GetStyleImage(kTitleImageSlot, this))) {
      XY at = pos;
      WH bar{size.w, U(20)};
      image->Draw(at, bar, nullptr);
    }
  if (title[0] == '@') ++title;
  FontNode* font = nullptr;
  const char* shown =
      g_appContext ? g_appContext->NationTranslation(this, title, font, nullptr, 0, 700, 16, 0, 0) : title;
  if (!shown) shown = title;
  DrawStringOnDevice(pos.x + U(24), pos.y, shown, 0, font, dock_units::DefaultColour(1, 0xFFFFFF), 0);
  const float textWidth = font ? font->StringSize(shown).w : 0;
  const XY gripAt{pos.x + U(2) + textWidth + U(24), pos.y};
  const WH gripSize{size.w - textWidth - U(24) - U(2), size.h};
  if (gripSize.w > U(2)) DrawTopSash(gripAt, gripSize);
  if (expand_button && ButtonHidden(expand_button)) ConfigureButtons(size);
}

// ---- Events

// A press on the title bar belongs to the window drag, which the window
// runs through StartDragWindow, DragWindow and EndDragWindow ("WinMoveSash",
// set by the hit test): the frame keeps it and its moves from its own
// handling.
int DockableFrame::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  if (code == kEventButtonPress && event && event->Button() == 1 && !window_drag_) {
    const XY at = event->Position();
    unsigned long hit = 0;
    NamedDrawingObject* child = nullptr;
    XY local{0, 0};
    CheckHitState(at.x, at.y, hit, child, &local, 1);
    if (!child && (draw_style & kDrawStyleWinMoveSash)) {
      window_drag_ = true;
      return 0;
    }
  }
  if (window_drag_ && code == kEventDrag) return 0;
  if (window_drag_ && code == kEventButtonRelease) {
    window_drag_ = false;
    return 0;
  }
  return Frame::WhenEvent(window, code, event);
}

// ---- Hits

float DockableFrame::CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                                   unsigned char boxOnly) {
  draw_style &= ~kDrawStyleWinMoveSash;
  const float result = Frame::CheckHitState(x, y, code, child, local, boxOnly);
  if (!code || !(code & kFrameHitZone)) return result;
  if (!dock_frame) {
    if ((code & kFrameHitTopSide) && y >= Frame::TopFrameMargin()) {
      draw_style |= kDrawStyleWinMoveSash;
      code = kHitTitleBar;
    }
    return result;
  }
  const uint16_t side = SideCode();
  if (code & kFrameHitHeight) {
    if (IsRowSide(side)) {
      code = kDockHitPassOn;
    } else if (!(code & kFrameHitTopSide)) {
      if (!sash_pos)
        code = kDockHitPassOnEdge;
      else if (sash_pos & kEdgeBottom)
        code &= ~kFrameHitFrame;
    }
  } else {
    if (IsColumnSide(side)) {
      code = kDockHitPassOn;
    } else if (!(code & kFrameHitLeftSide)) {
      if (!sash_pos)
        code = kDockHitPassOnEdge;
      else if (sash_pos & kEdgeRight)
        code &= ~kFrameHitFrame;
    }
  }
  return result;
}

NamedObject* DockableFrame::GetCursor() {
  const bool onBorder = dock_units::HoverHit(this) & kFrameHitZone;
  const bool move = (dock_state & kDockFloating) ? !onBorder : onBorder;
  return move ? StockCursorByName("Move4Way") : Frame::GetCursor();
}

unsigned long DockableFrame::DragStyle() {
  DockDragState* drag = dock_units::Drag();
  if (drag) drag->styleAsked = true;
  if (!dock_frame || !drag) return 0;
  const unsigned long hit = dock_units::HoverHit(this);
  const bool onBorder = hit & kFrameHitZone;
  if (IsColumnSide(SideCode()))
    return onBorder && (hit & kFrameHitHeight) && (hit & kFrameHitTopSide) ? (unsigned long)kDragInDesktop : 0ul;
  return onBorder && (hit & kFrameHitLeftSide) && !(hit & kFrameHitHeight) ? (unsigned long)kDragInDesktop : 0ul;
}

// ---- The outline while dragging

void DockableFrame::MoveOutline(XY& pos) {
  DockDragState* drag = dock_units::Drag();
  XorToolbarOutline(drag->outlineOrigin, drag->outlineSize);
  VWorkspace* space = workspace;
  if (space) {
    const XY pointer{pos.x + drag->grabOffset.x, pos.y + drag->grabOffset.y};
    const XY base = space->AbsolutePosition();
    DockOutlineQuestion q;
    const XY point = space->GetDockPosition(pointer.x - base.x, pointer.y - base.y, q.code, this);
    const XY view = space->ViewPosition();
    q.dock = XY{point.x + view.x, point.y + view.y};
    q.pointer = pointer;
    q.startGrab = drag->startGrab;
    q.hSize = WH{HRefWidth(), HRefHeight()};
    q.vSize = WH{VRefWidth(), VRefHeight()};
    if (q.code == kDockCodeFloating && fref_width <= 0) FDefaSizeSetting();
    q.fSize = WH{FRefWidth(), FRefHeight()};
    q.workspaceWidth = space->SizeBeforeTransform().w;
    q.clientHeight = space->ClientSize().h;
    q.fillsRow = layout & kLayUseMaxW;
    q.fillsColumn = layout & kLayUseMaxH;
    XYWH outline{};
    if (DockOutline(q, outline)) {
      pos = XY{outline.x, outline.y};
      drag->outlineSize = WH{outline.w, outline.h};
      drag->dropCode = q.code;
      drag->grabOffset = XY{pointer.x - pos.x, pointer.y - pos.y};
    }
  }
  XorToolbarOutline(pos, drag->outlineSize);
  drag->outlineOrigin = pos;
}

void DockableFrame::DrawWhenStartDrag(XY& pos, unsigned long) {
  DockDragState* drag = dock_units::Drag();
  if (!drag) return;
  drag->workspace = workspace;
  draw_style |= kDrawStyleHidden;
  drag->grabOffset = g_platformContext->drag.hotOffset;
  drag->outlineSize = g_platformContext->drag.size;
  drag->startSize = drag->outlineSize;
  drag->startGrab = drag->grabOffset;
  drag->dropCode = 0;
  drag->outlineOrigin = pos;
  XorToolbarOutline(pos, drag->outlineSize);
}

void DockableFrame::DrawWhenDrag(XY& pos, unsigned long) {
  if (dock_units::Drag()) MoveOutline(pos);
}

void DockableFrame::DrawWhenEndDrag(XY&, unsigned long) {
  if (DockDragState* drag = dock_units::Drag()) XorToolbarOutline(drag->outlineOrigin, drag->outlineSize);
}

// ---- The window drag

void DockableFrame::StartDragWindow(WinEventStruct* event) {
  DockDragState* drag = dock_units::Drag();
  if ((!dock_frame && !(draw_style & kDrawStyleWinMoveSash)) || !drag || !event) {
    NamedDrawingObject::StartDragWindow(event);
    return;
  }
  NamedDrawingObject* holder = GetViewHolder();
  const XY pointer = event->Position();
  const XY at = AbsolutePosition();
  const WH size = holder && holder == DrawableOf(parent) ? WH{FRefWidth(), FRefHeight()} : Size();
  {
    ScreenDrawing screen;
    drag->grabOffset = drag->startGrab = pointer;
    drag->origin = drag->outlineOrigin = at;
    drag->outlineSize = drag->startSize = size;
    XorToolbarOutline(at, size);
  }
  drag->workspace = workspace;
  drag->dropCode = 0;
  if (holder) holder->ChildRequestFocus(this, 0, 1);
}

void DockableFrame::DragWindow(WinEventStruct* event) {
  DockDragState* drag = dock_units::Drag();
  if ((!dock_frame && !(draw_style & kDrawStyleWinMoveSash)) || !drag || !event) {
    NamedDrawingObject::DragWindow(event);
    return;
  }
  const XY pointer = event->Position();
  XY pos{pointer.x + drag->origin.x - drag->grabOffset.x, pointer.y + drag->origin.y - drag->grabOffset.y};
  ScreenDrawing screen;
  DrawWhenDrag(pos, 0);
}

void DockableFrame::EndDragWindow(WinEventStruct* event) {
  DockDragState* drag = dock_units::Drag();
  if ((!dock_frame && !(draw_style & kDrawStyleWinMoveSash)) || !drag || !event) {
    NamedDrawingObject::EndDragWindow(event);
    return;
  }
  const XY eventPoint = event->Position();
  const XY pointer{eventPoint.x + drag->origin.x, eventPoint.y + drag->origin.y};
  XY candidate{pointer.x - drag->grabOffset.x, pointer.y - drag->grabOffset.y};
  {
    ScreenDrawing screen;
    XorToolbarOutline(drag->outlineOrigin, drag->outlineSize);
  }
  NamedDrawingObject* holder = GetViewHolder();
  if (holder) holder->ChildReleaseFocus();
  if (drag->dropCode == 0) return;
  const bool ownWindow = holder && holder == DrawableOf(parent) && holder->HasOSWindow() && holder->Window();
  auto moveWindow = [&] {
    if (!ownWindow) return;
    candidate = RaisedToMinimum(holder, candidate);
    holder->Window()->Move(candidate.x, candidate.y);
  };
  VWorkspace* space = workspace;
  if (!space) {
    moveWindow();
    return;
  }
  const XY base = space->AbsolutePosition();
  uint16_t code = 0;
  space->GetDockPosition(pointer.x - base.x, pointer.y - base.y, code, this);
  if (code == kDockCodeFloating) {
    moveWindow();
    return;
  }
  XY at{pointer.x - base.x - drag->grabOffset.x, pointer.y - base.y - drag->grabOffset.y};
  space->Dock(this, code, at);
}
