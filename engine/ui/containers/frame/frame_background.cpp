// What a frame paints under its border: the background colour, a picture
// placed, fitted or repeated, and the hit test of that background.
#include <algorithm>
#include <optional>
#include <utility>

#include "engine/app/app_context.h"
#include "engine/app/interface_style.h"
#include "engine/geometry/rectangle.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/platform/outline.h"
#include "engine/platform/win_object.h"
#include "engine/ui/containers/frame/border_image.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/containers/frame/visible_area.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// With kBkgTile, any of these bits confines the tiles to the named edges and leaves the middle
// open. Without it the same bits align or stretch a single picture.
constexpr unsigned long kBkgEdges = kBkgLeft | kBkgTop | kBkgRight | kBkgBottom;

// The pixels of a logical rectangle; on a device that turns or bends its
// drawing, the pixels of the rectangle's corners as drawn.
os::Region DeviceRectRegion(float x, float y, float w, float h) {
  const DrawDeviceInterface* device = CurrentPaintDevice();
  // With no device at all the rectangle counts as unbent and goes through the current DrawGC.
  const bool bent =
      device && ((device->GetTransformMatrix() && device->TransformEnabled()) || device->HasSpaceModifiers());
  if (!bent) {
    const DrawGC& gc = CurrentDrawGC();
    const int left = int(gc.PixelX(x));
    const int top = int(gc.PixelY(y));
    // Width and height are converted by themselves and added to the truncated corner, so a
    // rectangle keeps its size in pixels wherever it starts.
    return os::Region(os::IRect{left, top, left + int(gc.PixelX(w)), top + int(gc.PixelY(h))});
  }
  const os::IPoint corners[4] = {device->PipelinePixel(XY{x, y}), device->PipelinePixel(XY{x + w, y}),
                                 device->PipelinePixel(XY{x + w, y + h}), device->PipelinePixel(XY{x, y + h})};
  // The corners are listed in order round the rectangle; swapping two of them would make the
  // outline cross itself.
  return os::Region::Polygon(corners, 4, os::FillMode::Alternate);
}

// One tile of a repeated background: an image draws the part that the
// clip shows, any other object is placed and drawn whole.
void DrawBackgroundTile(NamedDrawingObject* object, const XYWH& tile, const XYWH& clip, const VisibleArea& area) {
  if (auto* image = dynamic_cast<ImageObject*>(object)) {
    XYWH part{};
    // A tile that does not meet the clip draws nothing.
    if (!IntersectRect(part, tile, clip)) return;
    // The extra half unit closes the seams between tiles that do not lie
    // on whole pixels.
    const float half = PixelLength(1) * 0.5f;
    if (!area.Shows(part.x, part.y, part.w + half, part.h + half)) return;
    const WH from{part.w, part.h};
    // Off whole pixels only the target grows, while the source keeps its size, so the picture is
    // stretched by half a unit rather than showing more of itself.
    const WH to = area.OnWholePixels(part.x, part.y, part.w, part.h) ? from : WH{part.w + half, part.h + half};
    // The source offset is how much of the tile the clip cut off at the left and top. A 32 wide
    // tile at -10 in a clip from 0 gives a part 22 wide that starts 10 into the picture.
    image->DrawLocal(XY{part.x, part.y}, to, XY{part.x - tile.x, part.y - tile.y}, from);
    return;
  }
  if (!area.Shows(tile.x, tile.y, tile.w, tile.h)) return;
  const bool vector = object->ObjTag() & kTagVectorObject;
  // A vector object is configured at the origin and gets the tile's place only through `at`; other
  // objects get it both ways.
  object->PositionConfigure(vector ? 0 : tile.x, vector ? 0 : tile.y, 1);
  XY at{tile.x, tile.y};
  WH size{tile.w, tile.h};
  object->Draw(at, size, nullptr);
}

// The painted area of a frame and the tiles' start.
struct PaintArea {
  float x, y, w, h;
};

// Both sides of tileSize must be above zero, or the loops would never reach the far edge;
// DrawBackground checks this before it calls. Tiles keep their full size and are cut to the area
// per tile, so `start` may lie well outside it.
void DrawTiles(NamedDrawingObject* object, const PaintArea& a, const XY& start, const WH& tileSize,
               unsigned long style) {
  const float u = PixelLength(1);
  const float iw = tileSize.w;
  const float ih = tileSize.h;
  // The loops stop one unit short of the far edge, so a tile that would begin in the last unit is
  // left out.
  const float xe = a.x + a.w - u;
  const float ye = a.y + a.h - u;
  const XYWH clip{a.x, a.y, a.w, a.h};
  const VisibleArea area;
  auto row = [&](float ty) {
    // Tiles wholly left of the area are stepped over. With the area at 0, tiles 32 wide and a
    // start of -100, the places -100, -68 and -36 are skipped and -4 is the first one drawn.
    for (float tx = start.x; tx < xe; tx += iw)
      if (tx > a.x - iw) DrawBackgroundTile(object, XYWH{tx, ty, iw, ih}, clip, area);
  };
  auto column = [&](float tx) {
    for (float ty = start.y; ty < ye; ty += ih)
      if (ty > a.y - ih) DrawBackgroundTile(object, XYWH{tx, ty, iw, ih}, clip, area);
  };
  // Each edge is one row or column of tiles. The scrolled start moves the tiles along their edge
  // but never away from it. Where a row and a column meet, both paint the corner, the column
  // later.
  if (style & kBkgEdges) {
    // `last` keeps the start of the edge painted last, which is where the object is left standing
    // afterwards.
    XY last = start;
    if (style & kBkgTop) row(last.y = a.y);
    if (style & kBkgBottom) row(last.y = a.y + a.h - ih);
    if (style & kBkgLeft) {
      last = XY{a.x, start.y};
      column(last.x);
    }
    if (style & kBkgRight) {
      last = XY{a.x + a.w - iw, start.y};
      column(last.x);
    }
    object->PositionConfigure(last.x, last.y, 1);
    return;
  }
  for (float ty = start.y; ty < ye; ty += ih) {
    if (!(ty > a.y - ih)) continue;
    // A row that is wholly out of sight is dropped with one test instead of one for each tile.
    if (area.Shows(a.x, ty, a.w, ih)) row(ty);
  }
  // Drawing may have moved the object from tile to tile, so it is put back at the start of the
  // pattern.
  object->PositionConfigure(start.x, start.y, 1);
}

// Where a placed (not fitted, not tiled) object goes in the area.
XYWH PlacedRect(const PaintArea& a, const WH& raw, unsigned long style) {
  // Each axis is settled alone: both opposite edges stretch, one edge aligns, none centres. In an
  // area 100 wide at 0, an object 40 wide goes to 0 for left, 60 for right and 30 for neither, and
  // is widened to 100 for both. A larger object that is centred begins before the area.
  XYWH r{0, 0, raw.w, raw.h};
  const bool left = style & kBkgLeft;
  const bool right = style & kBkgRight;
  const bool top = style & kBkgTop;
  const bool bottom = style & kBkgBottom;
  if (left && right) {
    r.x = a.x;
    r.w = a.w;
  } else {
    r.x = left ? a.x : right ? a.x + a.w - raw.w : a.x + (a.w - raw.w) / 2;
  }
  if (top && bottom) {
    r.y = a.y;
    r.h = a.h;
  } else {
    r.y = top ? a.y : bottom ? a.y + a.h - raw.h : a.y + (a.h - raw.h) / 2;
  }
  return r;
}

// Clears any angle and centre the object still carries, so that it is drawn upright in the size
// given. Read SizeBeforeTransform first if the old size is still needed.
void ResetPlacement(NamedDrawingObject* object, const WH& size) {
  object->SizeConfigure(size.w, size.h, 0);
  object->SetAngle(0);
  object->SetCenterPosition(XYZ{0, 0, 0});
}

// Uses only the corner of `r`; its width and height must already have been given to the object
// through ResetPlacement. `before` is the size the object had ahead of that call.
void DrawPlaced(NamedDrawingObject* object, const XYWH& r, const WH& before) {
  const bool vector = object->ObjTag() & kTagVectorObject;
  object->PositionConfigure(vector ? 0 : r.x, vector ? 0 : r.y, 1);
  XY at{r.x, r.y};
  WH size = before;
  object->Draw(at, size, nullptr);
}

}  // namespace

// Looks for a picture in the frame itself, then in its top level window, then in the interface
// style for a frame inside a TabbedFrame. The search can change bkg_style, so code that depends on
// the style bits of the picture must read them after this call.
NamedDrawingObject* Frame::GetBackgroundImage() {
  if (NamedDrawingObject* own = DrawableOf(background)) return own;
  if (layout & kLayTopLevel) {
    auto* window = dynamic_cast<DrawingComposite*>(ParentObject());
    // The window's answer is final, even when it is null; the tab picture is not tried after it.
    if (window && (window->ObjTag() & kTagTopLevelWindow)) return window->GetWindowBkgImage(&bkg_style);
  }
  if (border_style != kBorderExtrude && border_style != kBorderThick) return nullptr;
  NamedObject* holder = ParentObject();
  if (!holder || !holder->IsObjectOf("TabbedFrame") || !g_appContext) return nullptr;
  InterfaceStyle* look = g_appContext->GetInterfaceStyle(this);
  NamedDrawingObject* tab = look ? DrawableOf(look->tab_border) : nullptr;
  // Replaces the whole style, not just one bit, so edge, fit and client bits are dropped once a
  // tab picture is found.
  if (tab) bkg_style = kBkgTile;
  return tab;
}

bool Frame::WindowActive() {
  if (state & kDrawStateWindowActive) return true;
  NamedDrawingObject* window = GetViewHolder();
  return window && (window->state & kDrawStateWindowActive);
}

// The picture depends on whether the window is active as well as on border_style, so the result
// should not be kept across a change of activation.
BorderImage* Frame::StyleBorderImage() {
  unsigned short style = border_style;
  return GetStyleBorderImage(style, WindowActive(), this);
}

// A bkg_color of 0 means none and 1 means the face colour. When inheriting, a frame without a
// colour asks the frames above it one after another, and where these end, the OS window.
unsigned long Frame::GetBackgroundColor(unsigned char inherit) {
  if (inherit && bkg_color == 0) {
    if (Frame* above = FrameOf(ParentObject())) return above->GetBackgroundColor(1);
    // A frame that is itself the window has nobody further to ask and reports 0.
    if (WinObject* window = GetOSWindow(); window && window != static_cast<NamedDrawingObject*>(this))
      return window->Background();
    return 0;
  }
  if (bkg_color == 1) return FaceColour();
  // The picture is looked up last, so other border styles do not pay for it. If there is none, the
  // plain bkg_color is the answer.
  if (border_style >= 8 && border_style <= 13 && !(bkg_style & kBkgNoClient) && StyleBorderImage())
    return g_appContext ? g_appContext->GetStyleColor(3, this) : PaintLightGrey();
  return bkg_color;
}

unsigned long Frame::GetForegroundColor(unsigned char inherit) {
  // 0 stands for "not set", so it is passed on to the base class only when the caller wants
  // inheritance.
  if (color || !inherit) return color;
  return NamedDrawingObject::GetForegroundColor(1);
}

bool Frame::IsTransparent() {
  if (bkg_color) return false;
  // Without the interface style's picture such a border is drawn as a
  // raised edge, and is as transparent as one.
  if (border_style >= 8 && border_style <= 13)
    if (BorderImage* styled = StyleBorderImage()) return styled->IsTransparent();
  NamedDrawingObject* object = GetBackgroundImage();
  if (!object || object->IsTransparent()) return true;
  if (bkg_style & (kBkgTile | kBkgFit)) return false;
  // A border image leaves its middle open only under kBkgNoClient; its RawSize says nothing about
  // how much it covers.
  if (dynamic_cast<BorderImage*>(object)) return bkg_style & kBkgNoClient;
  const WH own = SizeBeforeTransform();
  const WH raw = object->RawSize();
  // A placed picture must cover the frame in both directions to hide what lies below. For a frame
  // of 100 by 50, one of 80 by 60 leaves gaps at the sides.
  return own.w > raw.w || own.h > raw.h;
}

// Takes the same decisions in the same order as IsTransparent; a change to one needs the matching
// change in the other.
bool Frame::GetTransparentRegion(os::Region& out) {
  if (bkg_color) return false;
  XY position{0, 0};
  WH size{0, 0};
  if (border_style >= 8 && border_style <= 13) {
    if (BorderImage* styled = StyleBorderImage()) {
      BoundRect(position, size, nullptr, nullptr);
      return styled->GetBorderTransparentRegion(position, size, out);
    }
  }
  NamedDrawingObject* object = GetBackgroundImage();
  if (!object) return GetThisClipRegion(false, out);
  if (auto* ring = dynamic_cast<BorderImage*>(object)) {
    BoundRect(position, size, nullptr, nullptr);
    return ring->GetBorderTransparentRegion(position, size, out);
  }
  if (bkg_style & (kBkgTile | kBkgFit)) return object->GetTransparentRegion(out);
  const WH own = SizeBeforeTransform();
  const WH raw = object->RawSize();
  // Nothing is taken out of the clip region for the part the picture does cover.
  return (own.w > raw.w || own.h > raw.h) && GetThisClipRegion(false, out);
}

// Places the client outline at the client corner of a frame drawn at `origin`. On false, `out` is
// untouched, so callers can go on with what they had.
bool Frame::ClientOutlineRegion(const XY& origin, os::Region& out) {
  auto* outline = dynamic_cast<Outline*>(client_clip);
  if (!outline) return false;
  const XY start = ClientStartXY();
  std::optional<os::Region> shape = outline->GetClipRegion(origin.x + start.x, origin.y + start.y, ClientSize());
  if (!shape) return false;
  out = std::move(*shape);
  return true;
}

bool Frame::GetChildrenClipRegion(const XY* pos, os::Region& out) {
  const bool have = NamedDrawingObject::GetChildrenClipRegion(pos, out);
  const XY at = pos ? *pos : DrawPositionBeforeTransform(nullptr);
  // Drawing, the device carries the frame's turn; asked from outside, the
  // shapes are made under the frame's whole transform.
  DrawDeviceInterface* device = pos ? nullptr : CurrentPaintDevice();
  Matrix3 turn;
  const bool turned = device && GetTransformMatrix(turn);
  // Must be matched by the pop below, so no return may be added between the two.
  if (turned) device->PushTransformMatrix(&turn);
  os::Region cut;
  bool haveCut = GetBorderClipRegion(at, this, cut);
  os::Region shape;
  if (client_clip && ClientOutlineRegion(at, shape)) {
    if (haveCut)
      cut.Combine(cut, shape, os::RegionOp::And);
    else
      cut = std::move(shape);
    haveCut = true;
  }
  if (turned) device->PopTransformMatrix();
  // Without a border or outline shape, the base class's answer stands, region and result alike.
  // Otherwise the shapes narrow it, or replace it if the base gave none.
  if (!haveCut) return have;
  if (have)
    out.Combine(out, cut, os::RegionOp::And);
  else
    out = std::move(cut);
  return true;
}

void Frame::DrawBackground(const XY& position, const WH& size, bool withImage) {
  // Fetched before any style bit is read, since the search may rewrite bkg_style.
  NamedDrawingObject* object = withImage ? GetBackgroundImage() : nullptr;
  if (!bkg_color && !object) return;
  const float u = PixelLength(1);
  PaintArea a{position.x, position.y, size.w, size.h};
  DrawDeviceInterface* device = CurrentPaintDevice();
  bool clipped = false;
  if (bkg_style & kBkgClientOnly) {
    a.x += LeftMargin();
    a.y += TopMargin();
    // One unit less than both margins is taken off: a width of 100 with margins of 5 and a unit of
    // 1 leaves 91.
    a.w -= LeftMargin() + RightMargin() - u;
    a.h -= TopMargin() + BottomMargin() - u;
    os::Region area = DeviceRectRegion(a.x, a.y, a.w, a.h);
    os::Region shape;
    NamedDrawingObject* holder = DrawableOf(ParentObject());
    // Directly under a top level window the plain rectangle is the whole clip; elsewhere the
    // border shape and the client outline narrow it further.
    if (holder && !(holder->ObjTag() & kTagTopLevelWindow)) {
      if (GetBorderClipRegion(position, this, shape)) area.Combine(area, shape, os::RegionOp::And);
      if (ClientOutlineRegion(position, shape)) area.Combine(area, shape, os::RegionOp::And);
    }
    // The flag records whether a clip was really pushed, so the pop at the end stays balanced,
    // also when margins leave no area to paint.
    clipped = device && device->PushClipRegion(area);
  }
  if (a.w > 0 && a.h > 0) {
    const WH raw = object ? object->RawSize() : WH{0, 0};
    const bool fit = bkg_style & kBkgFit;
    const bool tile = bkg_style & kBkgTile;
    const bool uncovered = tile ? (bkg_style & kBkgEdges) != 0 : (a.w > raw.w || a.h > raw.h);
    // The colour is painted only where it can show: with no picture, a transparent one, tiles
    // along edges only, or an opaque placed picture smaller than the area. An opaque picture of
    // 120 by 60 in an area of 100 by 50 skips the fill.
    if (bkg_color && (!object || object->IsTransparent() || (!fit && uncovered))) {
      const uint32_t colour = bkg_color == 1 ? FaceColour() : bkg_color;
      // Under a transform the area may no longer be an upright rectangle, so it is filled as a
      // closed polygon with points relative to its corner.
      if (device && device->TransformEnabled()) {
        const XY corners[5] = {{0, 0}, {a.w, 0}, {a.w, a.h}, {0, a.h}, {0, 0}};
        FillPolygonOnDevice(a.x, a.y, corners, 5, colour);
      } else {
        FillCurrentDeviceRect(a.x, a.y, a.w + u, a.h + u, colour);
      }
    }
    if (object && raw.w > 0 && raw.h > 0) {
      // Must be read before ResetPlacement changes the object's size.
      const WH before = object->SizeBeforeTransform();
      if (tile) {
        ResetPlacement(object, raw);
        // kBkgFix pins the tiles to the area; otherwise they move with the scroll position.
        // Scrolled by 40 with the area at 0, the pattern starts at -40.
        const XY start = (bkg_style & kBkgFix) ? XY{a.x, a.y} : XY{a.x - start_xy.x, a.y - start_xy.y};
        DrawTiles(object, a, start, raw, bkg_style);
      } else if (fit) {
        ResetPlacement(object, WH{a.w, a.h});
        DrawPlaced(object, XYWH{a.x, a.y, a.w, a.h}, before);
      } else {
        const XYWH r = PlacedRect(a, raw, bkg_style);
        ResetPlacement(object, WH{r.w, r.h});
        DrawPlaced(object, r, before);
      }
    }
  }
  if (clipped) device->PopClipRegion();
}

// Takes a point in the frame's own coordinates and only ever adds the see-through flag.
// kBkgPermeable is tested first and so wins over kBkgSolid.
void Frame::CheckBackground(float x, float y, unsigned long& flags) {
  if (bkg_style & kBkgPermeable) {
    flags |= kFrameHitSeeThrough;
    return;
  }
  if (bkg_style & kBkgSolid) return;
  NamedDrawingObject* object = GetBackgroundImage();
  if (!object) {
    if (!bkg_color) flags |= kFrameHitSeeThrough;
    return;
  }
  XY corner{0, 0};
  WH area = SizeBeforeTransform();
  if (bkg_style & kBkgClientOnly) {
    corner = XY{LeftMargin(), TopMargin()};
    area = ClientSize();
  }
  const WH raw = object->RawSize();
  // A picture without a size, like a tiled one below, catches the point.
  if (!(raw.w > 0) || !(raw.h > 0)) return;
  if (bkg_style & (kBkgTile | kBkgTileBorder)) return;
  auto* image = dynamic_cast<ImageObject*>(object);
  if ((bkg_style & kBkgFit) || dynamic_cast<BorderImage*>(object)) {
    if (!(area.w > 0) || !(area.h > 0)) return;
    const WH shown = object->SizeBeforeTransform();
    // Scales the point from the area to the picture's present size: with an area 200 wide and a
    // picture 100 wide, 50 becomes 25.
    const float px = (x - corner.x) * shown.w / area.w;
    const float py = (y - corner.y) * shown.h / area.h;
    if (image && !image->HitImage(px, py)) flags |= kFrameHitSeeThrough;
    return;
  }
  const float ox = (bkg_style & kBkgLeft) ? 0 : (bkg_style & kBkgRight) ? area.w - raw.w : (area.w - raw.w) / 2;
  const float oy = (bkg_style & kBkgTop) ? 0 : (bkg_style & kBkgBottom) ? area.h - raw.h : (area.h - raw.h) / 2;
  const float px = x - corner.x - ox;
  const float py = y - corner.y - oy;
  const bool outside = px < 0 || py < 0 || px >= raw.w || py >= raw.h;
  // Beside the picture only a background colour can catch the point; on it, an image is asked for
  // that spot and other objects count as solid.
  if (outside ? bkg_color == 0 : (image && !image->HitImage(px, py))) flags |= kFrameHitSeeThrough;
}
