// How a frame scrolls its content: the default scroll bars it makes and
// places in its border, their value, cover and unit step kept in step with
// the content, the moves of `start_xy` (moving the window's pixels where
// that is possible and repainting only what the move uncovered), the
// stepping kinds, the wheel, a moved bar, the scrolling while something
// is dragged over the frame, and the first item a list shows.
#include <algorithm>
#include <cmath>

#include "engine/app/app_context.h"
#include "engine/app/interface_style.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/drag_record.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/platform/win_os_object.h"
#include "engine/script/script_context.h"
#include "engine/script/system/global_timeout.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/controls/scales/scale.h"

using frame_scalars::Unit;
using frame_scalars::UnitDecoded;

namespace {

// The object flag of a scroll bar that the frame made for itself.
constexpr unsigned long kObjDefaultBar = 0x80;
// The scale style of a default bar: a variant thumb, paging, a scroll bar,
// shown as needed.
constexpr unsigned long kDefaultBarStyle = kScaleVariantThumb | kScaleScrolling | kScaleScrollbar | kScaleShowAsNeeded;
// The light grey of default bars (a colour word).
constexpr uint32_t kLightGreyWord = 0x02E5E5E5;
// The step count of one wheel notch.
constexpr long kWheelLines = 3;
// The drawing-state bit that keeps a frame's bars from repainting.
constexpr unsigned long kDrawStateNoBarRepaint = 0x2;
// The delays of the scrolling while dragging.
constexpr uint32_t kDragScrollFirstDelayMs = 500;
// Once the first delay has passed, ScrollingContinue sets its timer again with this period after a
// step, so a drag scrolls at up to about 50 steps a second.
constexpr uint32_t kDragScrollPeriodMs = 20;
// Bits of `scroll_state`: the direction and the step count.
constexpr uint32_t kScrollStateDelayMask = 0xFFFFE000u;

// Tells a bar made in CreateDefaultScrollbar from one supplied by a script. Restyling and removal
// are limited to the former. A null bar counts as not default.
bool IsDefaultBar(NamedObject* bar) { return bar && (bar->flags & kObjDefaultBar); }

::Scale* ScaleOf(NamedObject* bar) { return dynamic_cast<::Scale*>(bar); }

bool IsHiddenDrawable(NamedDrawingObject* object) { return object && (object->draw_style & kDrawStyleHidden); }

// Turns device pixels back into a logical length: 30 pixels at a pitch of 1.5 give 20. A pitch of
// 0 or less gives 0 instead of a division by zero.
float Logical(long pixels, float pitch) { return pitch > 0 ? float(pixels) / pitch : 0.0f; }

// Plain function for the timer interface. The argument is the frame that set the timer, so it must
// still exist when the timer fires.
void ScrollRepeatExpired(void* argument) { static_cast<Frame*>(argument)->ScrollingContinue(); }

}  // namespace

// ---- Default bars ---------------------------------------------------------------------------

float Frame::DefaultScrollbarThickness() {
  // The thin style wins over the interface style. Without an interface style the thickness is 14
  // units.
  if (show_style & kShowThinScroll) return 8 * Unit();
  InterfaceStyle* look = g_appContext ? g_appContext->GetInterfaceStyle(this) : nullptr;
  if (!look) return 14 * Unit();
  // The style may store the width as a unit count, so it is decoded into a length before it is
  // used as a size.
  return UnitDecoded(look->sb_width);
}

void Frame::CreateDefaultScrollbar() {
  // One row for each direction lets the loop below treat both bars alike. `bar` points at the
  // frame's own field, so storing through it sets `hscroll` or `vscroll`.
  struct Side {
    NamedObject** bar;
    unsigned long showBit;
    unsigned long layoutBit;
    unsigned long atBegin;
    unsigned long atEnd;
  };
  const Side sides[] = {
      {&hscroll, kShowHScroll, kLayHorizontal, kShowHScrollButtonAtBegin, kShowHScrollButtonAtEnd},
      {&vscroll, kShowVScroll, kLayVertical, kShowVScrollButtonAtBegin, kShowVScrollButtonAtEnd},
  };
  for (const Side& side : sides) {
    // An existing bar forces its show bit on. RemoveUnwantedScrollbars goes by that bit, so the
    // two methods agree on which bars belong to the frame.
    if (*side.bar) show_style |= side.showBit;
    if (!(show_style & side.showBit)) continue;
    bool made = false;
    if (!*side.bar) {
      ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("Scale") : nullptr;
      // If no usable class is found, this direction stays without a bar and the loop goes on with
      // the other one.
      if (!type || type == KernelType(kKernelVoid)) continue;
      NamedObject* bar = type->NewObject(nullptr, this);
      if (!bar) continue;
      bar->flags |= kObjDefaultBar;
      // The bar becomes the first child.
      firstChild = bar;
      WhenChildRingChanged();
      // The reference stands for the pointer kept in `hscroll` or `vscroll`.
      // RemoveUnwantedScrollbars gives it back when it clears the field.
      bar->AddRefObject(this);
      *side.bar = bar;
      made = true;
    }
    ::Scale* scale = ScaleOf(*side.bar);
    // This also runs for a default bar made by an earlier call. Its style is assigned afresh, so
    // the colour and button bits must be added again below. A script's bar keeps its own style and
    // layout.
    if (scale && IsDefaultBar(scale)) {
      scale->style = kDefaultBarStyle;
      scale->layout |= side.layoutBit;
      if (show_style & kShowScrollDefaultColor) {
        scale->bkg_color = kLightGreyWord;
        scale->style |= kScaleDefaultColor;
      }
      // If both button bits are set, the one for the beginning wins.
      if (show_style & side.atBegin)
        scale->style |= kScaleButtonAtStart;
      else if (show_style & side.atEnd)
        scale->style |= kScaleButtonAtEnd;
      // Only a new bar is initialized and given a thickness, across its direction: height for a
      // horizontal bar, width for a vertical one. It starts hidden, and ResetScrolls shows it once
      // the content is larger than the room for it.
      if (made) {
        scale->Initialize();
        const float thick = DefaultScrollbarThickness();
        if (side.layoutBit == kLayHorizontal)
          scale->stored_size.h = thick;
        else
          scale->stored_size.w = thick;
        if (scale->style & kScaleShowAsNeeded) scale->draw_style |= kDrawStyleHidden;
        scale->SetNonClientStatus();
      }
    }
    (*side.bar)->AddConnect(this, 1);
  }
}

void Frame::RemoveUnwantedScrollbars() {
  for (auto [bar, bit] : {std::pair{&hscroll, kShowHScroll}, std::pair{&vscroll, kShowVScroll}}) {
    // Only default bars whose show bit has been cleared go. A bar from a script stays even when
    // the bit is off.
    if ((show_style & bit) || !IsDefaultBar(*bar)) continue;
    // The field is cleared first, so code that runs during the teardown finds no bar in the frame.
    // The node is freed last, after the reference, the connection and the tree link are gone.
    NamedObject* gone = *bar;
    *bar = nullptr;
    gone->SubRefObject(this);
    gone->Disconnect(this);
    gone->RemoveForDelete();
    TreeNode::Free(gone);
  }
}

void Frame::SetHScrollPosition() {
  NamedDrawingObject* bar = DrawableOf(hscroll);
  if (!bar) return;
  const WH size = SizeBeforeTransform();
  // With a thick border only half of the frame margin is used: a margin of 4 insets the bar by 2,
  // and by 4 with other borders.
  const float half = border_style == kBorderThick ? 0.5f : 1.0f;
  // A shown default vertical bar on the left changes the horizontal start from the scaled frame
  // margin to LeftMargin(). Other bars do not cause this.
  const float x = ((show_style & kShowVScrollLeft) && VScrollShown() && IsDefaultBar(vscroll))
                      ? LeftMargin()
                      : LeftFrameMargin() * half;
  // At the bottom the bar's own height is taken off too: height 100, margin 4 and a bar of 14 give
  // y = 82, or 84 with a thick border.
  const float y = (show_style & kShowHScrollTop) ? TopFrameMargin() * half
                                                 : size.h - BottomFrameMargin() * half - bar->SizeBeforeTransform().h;
  bar->PositionConfigure(x, y, 1);
}

void Frame::SetVScrollPosition() {
  // Mirrors SetHScrollPosition with the axes exchanged. Here a shown default horizontal bar at the
  // top is what changes the start, to TopMargin().
  NamedDrawingObject* bar = DrawableOf(vscroll);
  if (!bar) return;
  const WH size = SizeBeforeTransform();
  const float half = border_style == kBorderThick ? 0.5f : 1.0f;
  const float y = ((show_style & kShowHScrollTop) && HScrollShown() && IsDefaultBar(hscroll)) ? TopMargin()
                                                                                              : TopFrameMargin() * half;
  const float x = (show_style & kShowVScrollLeft) ? LeftFrameMargin() * half
                                                  : size.w - RightFrameMargin() * half - bar->SizeBeforeTransform().w;
  bar->PositionConfigure(x, y, 1);
}

void Frame::HScrollAdjust(float pos, float view, float content) {
  ::Scale* bar = ScaleOf(hscroll);
  if (!bar || !HScrollShown()) return;
  // Only a bar that is shown as needed and is a direct child is placed and sized here. A bar that
  // lives elsewhere keeps its geometry and gets just the values below.
  if ((bar->style & kScaleShowAsNeeded) && bar->parent == this) {
    SetHScrollPosition();
    const float length = (border_style == kBorderSimple || border_style == kBorderPlain) ? view - Unit() : view;
    bar->SetGeometric(length, bar->SizeBeforeTransform().h);
  }
  // `range` is how far the start can travel. With content 500, view 200 and pos 75 it is 300, so
  // the thumb covers 0.4 and stands at 0.25. If the content fits, the step and position become 0,
  // which also avoids dividing by zero.
  const float range = content - view;
  bar->SetUnitCover(range > 0 ? 8 * Unit() / range : 0);
  bar->SetThumbCoverage(content > 0 ? view / content : 0, false);
  bar->SetScrollPos(range > 0 ? pos / range : 0, false);
  // One repaint after all three values are set. It is left out while the frame is being
  // configured, is hidden, or has the state bit that holds bar repaints back.
  if (!(flags & kObjConfiguring) && !IsHiddenDrawable(this) && !(state & kDrawStateNoBarRepaint)) bar->UpdateSelf(0);
}

void Frame::VScrollAdjust(float pos, float view, float content) {
  ::Scale* bar = ScaleOf(vscroll);
  if (!bar || !VScrollShown()) return;
  // The same steps as in HScrollAdjust along the other axis; a change to one normally has to be
  // made in both.
  if ((bar->style & kScaleShowAsNeeded) && bar->parent == this) {
    SetVScrollPosition();
    const float length = (border_style == kBorderSimple || border_style == kBorderPlain) ? view - Unit() : view;
    bar->SetGeometric(bar->SizeBeforeTransform().w, length);
  }
  const float range = content - view;
  bar->SetUnitCover(range > 0 ? 8 * Unit() / range : 0);
  bar->SetThumbCoverage(content > 0 ? view / content : 0, false);
  bar->SetScrollPos(range > 0 ? pos / range : 0, false);
  if (!(flags & kObjConfiguring) && !IsHiddenDrawable(this) && !(state & kDrawStateNoBarRepaint)) bar->UpdateSelf(0);
}

// ---- Which bars, and where the start goes -----------------------------------------------------

unsigned long Frame::ResetScrolls(float x, float y, float w, float h, float cw, float ch, float& newX, float& newY) {
  // Takes a target rectangle to bring into view and the content size, then decides which bars are
  // needed and where the start should go. It changes `content_size` and the bars, but only
  // proposes the new start in `newX` and `newY`; `start_xy` is left for the caller to move.
  const float u = Unit();
  w = std::max(w, u);
  h = std::max(h, u);
  // Starts from the area without bars and takes a bar's thickness off when that bar turns out to
  // be needed. A bar that is not a direct child takes no room.
  WH area = ScrolllessClientSize();
  NamedDrawingObject* vbar = DrawableOf(vscroll);
  NamedDrawingObject* hbar = DrawableOf(hscroll);
  const float bw = vbar && vbar->parent == this ? vbar->SizeBeforeTransform().w : 0;
  const float bh = hbar && hbar->parent == this ? hbar->SizeBeforeTransform().h : 0;
  // An extent of 0 means unchanged, so the size stored earlier is used for that direction.
  if (cw == 0) cw = content_size.w;
  if (ch == 0) ch = content_size.h;
  content_size = WH{cw, ch};
  bool needH = false;
  bool needV = false;
  // The small tolerance keeps a rounding remainder from bringing up a bar for content that really
  // fits.
  if (cw > area.w + 0.0001f) {
    needH = true;
    area.h = std::max(0.0f, area.h - bh);
  }
  // One bar can make the other necessary. With an area of 100 by 100, bars 10 thick and content 95
  // by 120, the vertical bar leaves a width of 90, so 95 no longer fits and the horizontal bar is
  // needed as well.
  if (ch > area.h + 0.0001f) {
    needV = true;
    area.w = std::max(0.0f, area.w - bw);
    if (cw > area.w && !needH) {
      needH = true;
      area.h = std::max(0.0f, area.h - bh);
    }
  }
  const float sx = start_xy.x;
  const float sy = start_xy.y;
  newX = 0;
  // Moves only as far as needed. A target left of the view is aligned to its left edge; one too
  // far right is moved until its centre reaches the right edge: x 150, w 40 and area 100 give 70.
  // Content that fits resets the start to 0.
  if (cw > area.w) {
    newX = sx;
    if (sx > x)
      newX = x;
    else if (const float t = x + w / 2; t > sx + area.w)
      newX = t - area.w;
  }
  newY = 0;
  if (ch > area.h) {
    newY = sy;
    // Downwards, 24 units or half the target's height is brought in, whichever is less, so a tall
    // target shows its top. With u = 1, y = 300, h = 100 and an area 200 high, t is 324 and the
    // start becomes 124.
    if (sy > y)
      newY = y;
    else if (const float t = y + std::min(24 * u, h / 2); t > sy + area.h)
      newY = t - area.h;
  }
  // A disabled direction only stops the move from being reported; `newX` and `newY` still hold the
  // computed start.
  const bool xMoved = newX != sx && !(show_style & kShowHScrollDisable);
  const bool yMoved = newY != sy && !(show_style & kShowVScrollDisable);
  bool visibilityChanged = false;
  bool adjustH = false;
  bool adjustV = false;
  // One bar by the rules of its direction: a needed bar is shown; a
  // default bar that is not needed goes (and both bars are set again); a
  // script bar that is not needed goes only when shown as needed.
  auto settle = [&](NamedObject* bar, bool need, bool& adjust, bool& other) {
    NamedDrawingObject* drawn = DrawableOf(bar);
    if (!drawn) return;
    const bool asNeeded = ScaleOf(bar) && (ScaleOf(bar)->style & kScaleShowAsNeeded);
    auto hide = [&] {
      drawn->draw_style |= kDrawStyleHidden;
      // Erasing is limited to a configured frame that is not in the middle of configuring;
      // otherwise just the hidden bit is set.
      if ((flags & kObjConfigured) && !(flags & kObjConfiguring)) drawn->Erase(nullptr, false, nullptr, nullptr);
    };
    if (need) {
      if (IsHiddenDrawable(drawn)) {
        drawn->draw_style &= ~kDrawStyleHidden;
        visibilityChanged = true;
      }
      adjust = true;
    } else if (IsDefaultBar(bar)) {
      if (IsHiddenDrawable(drawn)) return;
      visibilityChanged = true;
      if (asNeeded) {
        hide();
        // Hiding this bar gives its room back to the area, so the other bar's length and cover
        // have to be worked out again too.
        adjust = other = true;
      }
    } else {
      adjust = true;
      if (!IsHiddenDrawable(drawn) && asNeeded) hide();
    }
  };
  // The calls may come in either order, because `settle` only ever sets the adjust flags and a
  // later call cannot clear what an earlier one asked for.
  settle(hscroll, needH, adjustH, adjustV);
  settle(vscroll, needV, adjustV, adjustH);
  const float hm = 2 * ModifiedGeoScalar(hmargin, w);
  const float vm = 2 * ModifiedGeoScalar(vmargin, h);
  unsigned long result = 0;
  if (adjustH && hscroll) {
    // The values go only to a visible bar, but the result bit is also set for one that has just
    // been hidden.
    if (!IsHiddenDrawable(DrawableOf(hscroll))) HScrollAdjust(newX, area.w + hm, content_size.w);
    result |= kScrollsHAdjusted;
  }
  if (adjustV && vscroll) {
    if (!IsHiddenDrawable(DrawableOf(vscroll))) VScrollAdjust(newY, area.h + vm, content_size.h);
    result |= kScrollsVAdjusted;
  }
  // A change of visibility takes precedence over a move, and the two bits are never returned
  // together. The caller still finds the start in `newX` and `newY`.
  if (visibilityChanged)
    result |= kScrollsShown;
  else if (xMoved || yMoved)
    result |= kScrollsMove;
  return result;
}

// ---- Moving the content -------------------------------------------------------------------------

std::optional<os::Region> Frame::ScrollContents(float x, float y, bool update, bool clamp) {
  // Moves the start and, where possible, the pixels already in the window. A returned region is
  // what the move uncovered and the caller must repaint; nullopt means that no pixels were moved,
  // for example because nothing changed or the whole frame was updated.
  const WH c = ClientSize();
  const WH k = ChildrenSize(false);
  // Rounds to the nearest column: with a width of 20, 47 becomes 40 and 51 becomes 60. Within the
  // last column before the end no rounding is done, so the true end can still be reached.
  if (show_style & kShowHScrollSnap) {
    const float s = ColumnWidth();
    if (s > 0 && k.w - c.w - x > s) x = s * std::trunc(x / s + 0.5f);
  }
  if (show_style & kShowVScrollSnap) {
    const float s = RowHeight();
    if (s > 0 && k.h - c.h - y > s) y = s * std::trunc(y / s + 0.5f);
  }
  if (clamp) {
    // The outer max must come last: when the content is smaller than the view, the upper limit is
    // negative and the start has to end at 0.
    x = std::max(0.0f, std::min(x, k.w - c.w));
    y = std::max(0.0f, std::min(y, k.h - c.h));
  }
  // Compared after snapping and clamping, so a request past the end while already at the end costs
  // nothing unless `update` asks for a repaint.
  if (x == start_xy.x && y == start_xy.y) {
    if (update && !IsHiddenDrawable(this)) UpdateSelf(0);
    return std::nullopt;
  }
  // The window the frame is shown in: its view port, else the window of
  // the top-level object that holds it.
  WinObject* port = GetViewPort();
  if (!port) port = GetOSWindow();
  if (!port) return std::nullopt;
  const XY old = start_xy;
  // The new start is stored before the bars, the child matrices and the repaint are dealt with,
  // since these depend on it. The old start is kept to measure the move.
  start_xy = XY{x, y};
  const WH size = SizeBeforeTransform();
  if (hscroll) HScrollAdjust(x, c.w + 2 * ModifiedGeoScalar(hmargin, size.w), content_size.w);
  if (vscroll) VScrollAdjust(y, c.h + 2 * ModifiedGeoScalar(vmargin, size.h), content_size.h);
  ResetChildTransformMatrix();
  if (IsHiddenDrawable(this)) return std::nullopt;
  Matrix3 matrix;
  const bool transformed = GetTransformMatrix(matrix);
  auto* window = dynamic_cast<WinOSObject*>(port);
  // Moving pixels works only if the whole picture shifts with the content. An untiled or fixed
  // background does not, and neither does a transform that turns the axes off the window's. A move
  // of half the view or more is repainted too: in a view 300 wide, 150 repaints and 149 may still
  // copy.
  const bool wholeRepaint = !window || !(port->ObjTag() & kTagOSWindow) || (background && !(bkg_style & kBkgTile)) ||
                            (bkg_style & kBkgFix) || update || std::fabs(x - old.x) >= c.w / 2 ||
                            std::fabs(y - old.y) >= c.h / 2 || (transformed && !KeepsAxes(matrix));
  if (wholeRepaint) {
    UpdateSelf(0);
    return std::nullopt;
  }
  if (x != old.x)
    if (NamedDrawingObject* bar = DrawableOf(hscroll)) bar->UpdateSelf(0);
  if (y != old.y)
    if (NamedDrawingObject* bar = DrawableOf(vscroll)) bar->UpdateSelf(0);
  // Offsets from whole device pixels, so that the moved picture and the
  // repainted strip meet exactly.
  const DrawGC& gc = CurrentDrawGC();
  // Pixels per logical unit with the display scale included. The same pitch converts both the
  // offsets and the clip box below.
  const float pitchX = gc.logicalPitchX * gc.displayScaleX;
  const float pitchY = gc.logicalPitchY * gc.displayScaleY;
  auto offsets = [](float now, float before, float extent, long pixelNow, long pixelBefore, float pitch, float& source,
                    float& dest, float& length) {
    // A growing start moves the picture back, so the source is offset; a shrinking one offsets the
    // destination. At pitch 1, going from 10 to 30 in an extent of 200 gives source 20, dest 0 and
    // length 180: pixels 20 to 200 land on 0 to 180, and the last 20 are uncovered.
    source = dest = 0;
    if (now > before)
      source = Logical(pixelNow - pixelBefore, pitch);
    else if (now < before)
      dest = Logical(pixelBefore - pixelNow, pitch);
    length = extent - source - dest;
  };
  float sxo = 0;
  float dxo = 0;
  float width = 0;
  float syo = 0;
  float dyo = 0;
  float height = 0;
  offsets(x, old.x, c.w, gc.PixelX(x), gc.PixelX(old.x), pitchX, sxo, dxo, width);
  offsets(y, old.y, c.h, gc.PixelY(y), gc.PixelY(old.y), pitchY, syo, dyo, height);
  if (width <= 0 || height <= 0) return std::nullopt;
  NamedDrawingObject* holder = GetViewHolder();
  if (!holder) return std::nullopt;
  const XY at = DrawPositionBeforeTransform(nullptr);
  const XY client = ClientStartXY();
  const XY o{at.x + client.x, at.y + client.y};
  XYWH from{o.x + sxo, o.y + syo, width, height};
  XYWH to{o.x + dxo, o.y + dyo, width, height};
  if (transformed) {
    // Both rectangles as they lie on the screen: a half turn or a flip
    // moves the image of the far corner to the top left.
    TransformRect(matrix, from);
    TransformRect(matrix, to);
  }
  const XY source{from.x, from.y};
  const XY dest{to.x, to.y};
  const float u = Unit();
  const WH moved{from.w + u, from.h + u};
  XY clipAt = source;
  WH clipSize = moved;
  NamedDrawingObject* up = DrawableOf(parent);
  // The copy must not draw outside what the ancestors let show. Directly under the holder its
  // client area is the limit; deeper down it is the parent's clip region, cut by this frame's
  // children region unless the frame is non-client. Without either, the moved rectangle limits
  // itself.
  if (up && up == holder) {
    clipAt = holder->ClientStartXY();
    clipSize = holder->ClientSize4PercentChildren();
  } else if (up) {
    os::Region clip;
    if (up->GetClipRegion(clip)) {
      os::Region children;
      if (!(draw_style & kDrawStyleNonClient) && GetChildrenClipRegion(nullptr, children))
        clip.Combine(clip, children, os::RegionOp::And);
      const os::IRect box = clip.Box();
      // The region's box is in device pixels, while the scroll call is given logical lengths like
      // the rectangles above.
      clipAt = XY{Logical(box.left, pitchX), Logical(box.top, pitchY)};
      clipSize = WH{Logical(box.right - box.left, pitchX) + u, Logical(box.bottom - box.top, pitchY) + u};
    }
  }
  return window->Scroll(source, moved, dest, clipAt, clipSize);
}

bool Frame::ResetStartXY(float x, float y, bool update, bool clamp) {
  // Before configuration there is nothing to redraw, so the start is only stored, without snapping
  // or clamping. The result true tells the caller that the bars were not brought up to date.
  if (!(flags & kObjConfigured)) {
    start_xy = XY{x, y};
    return true;
  }
  Matrix3 matrix;
  // For a transformed frame `update` is forced on, which makes ScrollContents repaint the whole
  // frame rather than copy pixels.
  if (GetTransformMatrix(matrix)) {
    ScrollContents(x, y, true, clamp);
    return false;
  }
  std::optional<os::Region> uncovered = ScrollContents(x, y, update, clamp);
  // Only the uncovered strip is redrawn; the rest of the picture was already moved in the window.
  if (uncovered && !uncovered->IsEmpty() && !IsHiddenDrawable(this)) Erase(nullptr, true, &*uncovered, nullptr);
  return false;
}

void Frame::Scroll(unsigned short kind, long amount) {
  const WH c = ClientSize();
  float x = start_xy.x;
  float y = start_xy.y;
  switch (kind) {
    case kScrollPageUp: {
      const WH k = ChildrenSize(false);
      if (!(c.h < k.h)) return;
      y = std::max(0.0f, y - (c.h + RowHeight()));
      break;
    }
    case kScrollPageDown:
      // One row less than the view, so the last visible row stays in sight: a view of 200 with
      // rows of 20 moves by 180. The end is enforced by the clamp in ResetStartXY.
      y = y + c.h - RowHeight();
      break;
    case kScrollLinesUp:
      y = std::max(0.0f, y - float(amount) * RowHeight());
      break;
    case kScrollLinesDown:
      // The limit is negative when the content is shorter than the view; the clamp in
      // ScrollContents then brings the start back to 0.
      y = std::min(y + float(amount) * RowHeight(), content_size.h - c.h);
      break;
    case kScrollHome:
    case kScrollHomeLeft:
      x = y = 0;
      break;
    case kScrollBottom:
      y = ChildrenSize(false).h - c.h;
      break;
    case kScrollPageLeft:
      x = x - (c.w + ColumnWidth());
      break;
    case kScrollPageRight:
      x = x + c.w - ColumnWidth();
      break;
    case kScrollColumnsLeft:
      x = std::max(0.0f, x - float(amount) * ColumnWidth());
      break;
    case kScrollColumnsRight:
      x = std::min(x + float(amount) * ColumnWidth(), content_size.w - c.w);
      break;
    case kScrollRightEnd:
      x = ChildrenSize(false).w - c.w;
      break;
    default:
      return;
  }
  // Clamping is on because several cases above can run past either end. `update` is off so that
  // the pixels can be moved instead of repainted.
  ResetStartXY(x, y, false, true);
}

// ---- The wheel and a moved bar --------------------------------------------------------------

bool Frame::WheelScroll(WinEventStruct* event) {
  const float delta = event ? event->MotionDelta().x : 0.0f;
  // No event or no motion counts as handled. This return also guarantees that `event` is not null
  // where it is used further down.
  if (delta == 0) return true;
  const bool h = HScrollShown();
  const bool v = VScrollShown();
  if (!h && !v) return false;
  long n = kWheelLines;
  // Rows less than two units high would make a notch barely visible, so the count rises from 3 to
  // 24.
  if (RowHeight() < 2 * Unit()) n *= 8;
  // An ordinary wheel scrolls sideways only when the horizontal bar is the only one shown. With
  // both bars it takes a horizontal wheel.
  const bool sideways = h && (!v || event->IsHorizontalWheel());
  if (sideways)
    Scroll(delta > 0 ? kScrollColumnsLeft : kScrollColumnsRight, n);
  else
    Scroll(delta > 0 ? kScrollLinesUp : kScrollLinesDown, n);
  return true;
}

bool Frame::ScrollBarReport(NamedObject* sender, unsigned short code) {
  ::Scale* bar = (sender && (sender == hscroll || sender == vscroll)) ? ScaleOf(sender) : nullptr;
  // A report from another object, or one about relayout, is refused so that it cannot be taken for
  // a scroll.
  if (!bar || code == kActionRelayout) return false;
  if (code == kScalePressEnded) return true;
  // The bar's position is a share of the content beyond the view: with content 500 and view 200,
  // 0.25 gives a start of 75.
  const float f = bar->GetScrollPos();
  const WH c = ClientSize();
  bool moved = false;
  if (sender == hscroll) {
    const float x = (content_size.w - c.w) * f;
    if (x != start_xy.x) {
      moved = true;
      // A true result means the start was only stored and ScrollContents did not run, so the bar
      // has to be repainted here.
      if (ResetStartXY(x, start_xy.y, false, true)) bar->UpdateSelf(0);
    }
  } else {
    const float y = (content_size.h - c.h) * f;
    if (y != start_xy.y) {
      moved = true;
      if (ResetStartXY(start_xy.x, y, false, true)) bar->UpdateSelf(0);
    }
  }
  if (!moved) return true;
  // The listener hears of the move after the start has changed. The parent is told only if no
  // connection took the report.
  if (!NotifyConnection(this, code, bar))
    if (NamedObject* up = ParentObject()) up->ActionNotify(this, code, bar);
  return true;
}

// ---- The frame as a scrollable --------------------------------------------------------------

float Frame::GetThumbCoverage() {
  const WH c = ClientSize();
  const float content = ContentLength();
  // An empty frame counts as fully covered, which also avoids dividing by zero.
  if (content == 0) return 1;
  return std::min(1.0f, ((layout & kLayHorizontal) ? c.w : c.h) / content);
}

// The cover follows from the content and the view, so a value set from outside is ignored.
float Frame::SetThumbCoverage(float, bool) { return 0; }

float Frame::GetScrollPos() {
  if (!firstChild) return 0;
  const float g = GlideLength();
  const float length = ContentLength();
  if (length <= g) return 0;
  const float s = (layout & kLayHorizontal) ? start_xy.x : start_xy.y;
  // At or past the last position the result is exactly 1. Otherwise it is the share of the travel:
  // length 500, glide 200 and start 150 give 0.5.
  return length - s <= g ? 1 : s / (length - g);
}

float Frame::SetScrollPos(float position, bool update) {
  if (!firstChild) return 0;
  const float g = GlideLength();
  const float length = ContentLength();
  // A position that is not finite counts as 0. The inner max keeps the upper bound from falling
  // below the lower one, which std::clamp requires. The start is then written directly, without
  // the snapping or pixel moving of ScrollContents.
  const float t =
      std::clamp(std::isfinite(position) ? position * (length - g) : 0.0f, 0.0f, std::max(0.0f, length - g));
  ((layout & kLayHorizontal) ? start_xy.x : start_xy.y) = t;
  if (update) UpdateSelf(0);
  return length > 0 ? t / length : 0;
}

// ---- Scrolling while dragging -----------------------------------------------------------------

bool Frame::GetDragScrollView(DragScrollView& view) {
  if (!(drag_style & kFrameDragAcceptDropped)) return false;
  view.verticalBar = VScrollShown();
  view.horizontalBar = HScrollShown();
  if (!view.verticalBar && !view.horizontalBar) return false;
  const DrawGC& gc = CurrentDrawGC();
  XY at = DrawPositionBeforeTransform(nullptr);
  const XY client = ClientStartXY();
  const WH c = ClientSize();
  const int left = int(gc.PixelX(at.x + client.x));
  const int top = int(gc.PixelY(at.y + client.y));
  view.client = os::IRect{left, top, left + int(gc.PixelX(c.w)), top + int(gc.PixelY(c.h))};
  const WH k = ChildrenSize(false);
  const float u = Unit();
  // More than one unit must remain before there counts as more to see, so a rounding remainder
  // does not keep a drag scrolling. With children 500 high, a view of 200 and u = 1, this holds
  // while the start is below 299.
  view.moreBelow = k.h - c.h - u > start_xy.y;
  view.scrolledDown = start_xy.y > 0;
  view.moreRight = k.w - c.w - u > start_xy.x;
  view.scrolledRight = start_xy.x > 0;
  return true;
}

void Frame::ScrollingContinue() {
  // When the scrolling bit has been cleared, the next tick removes the timer instead of setting it
  // again.
  if (!(scroll_state & kScrollStateScrolling)) {
    KillGlobalTimeOutOf(kRepeatSlot, this);
    return;
  }
  // The bits from 13 up mark a scroll that has just begun. This call only clears them and waits
  // for the longer first delay; the steps begin with the next tick.
  if (scroll_state & kScrollStateDelayMask) {
    scroll_state &= ~kScrollStateDelayMask;
    SetGlobalTimeOut(kDragScrollFirstDelayMs, ScrollRepeatExpired, kRepeatSlot, this);
    return;
  }
  // Bits 5 to 12 hold the step count and bits 1 to 4 the direction: 0x62 gives 3 steps in
  // direction 1, which is three lines down.
  const long n = long((scroll_state >> 5) & 0xFF);
  switch ((scroll_state >> 1) & 0xF) {
    case 1:
      Scroll(kScrollLinesDown, n);
      break;
    case 2:
      Scroll(kScrollLinesUp, n);
      break;
    case 3:
      Scroll(kScrollColumnsRight, n);
      break;
    case 4:
      Scroll(kScrollColumnsLeft, n);
      break;
    default:
      break;
  }
  // The timer is set again even when the step could not move, so the ticks go on at the end of the
  // content until the scrolling bit is cleared or ScrollingStop is called.
  SetGlobalTimeOut(kDragScrollPeriodMs, ScrollRepeatExpired, kRepeatSlot, this);
}

// Only the timer is removed; `scroll_state` keeps its bits.
void Frame::ScrollingStop() { KillGlobalTimeOutOf(kRepeatSlot, this); }

NamedDrawingObject* Frame::FirstVisibleItem() {
  // Order by y takes precedence if both bits are set. With neither there is no defined first item,
  // and the result is null.
  const bool column = state & kDrawStateOrderedByY;
  if ((!column && !(state & kDrawStateOrderedByX)) || !firstChild) return nullptr;
  TreeNode* node = firstChild;
  do {
    NamedDrawingObject* child = DrawableOf(node);
    if (child && !(child->draw_style & kDrawStyleNonClient)) {
      const XY at = child->PositionBeforeTransform();
      const WH size = child->SizeBeforeTransform();
      // The first child whose far edge lies beyond the start is the answer, which relies on the
      // children being linked in that order. The test is strict: with the start at 60, an item
      // from 40 to 60 is passed over.
      if (column ? at.y + size.h > start_xy.y : at.x + size.w > start_xy.x) return child;
    }
    // The walk ends at a null link or when the ring comes back to its first child.
    node = node->Next();
  } while (node && node != firstChild);
  return nullptr;
}
