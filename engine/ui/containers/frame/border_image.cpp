/*
 * Paints a picture as nine slices and works out the clip and see-through regions that go with it,
 * all from the same four borders. DrawBorderImage measures the slices once, pushes the frame's
 * clip if there is one, draws the centre and then the ring over it, and pops the clip. Borders are
 * stored encoded and pass through UnitDecoded at each use. Drawing works in the engine's length,
 * snapped to pixels, while the regions come out in device pixels.
 */
#include "engine/ui/containers/frame/border_image.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/interface_style.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/outline.h"
#include "engine/script/script_context.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/containers/frame/visible_area.h"
#include "engine/ui/controls/paint/paint_device.h"

using frame_scalars::UnitDecoded;

namespace {

// Goes through a whole pixel count and back, so that lengths and positions land on the device's
// pixel grid. The cast cuts any fraction off.
float GeoX(float v) { return GEO_SCALAR_X(int32_t(CurrentDrawGC().PixelX(v))); }
float GeoY(float v) { return GEO_SCALAR_Y(int32_t(CurrentDrawGC().PixelY(v))); }

// A source slice: the whole side when the border is not positive.
float SourceSlice(float border, float whole) { return border > 0 ? UnitDecoded(border) : whole; }

// A frame slice, snapped to device pixels, never past the frame's side.
float FrameSlice(float border, float whole, float (*snap)(float)) {
  // A border of 0 takes the whole side, and a border of 120 on a side of 100 is cut to 100.
  return std::min(border > 0 ? snap(UnitDecoded(border)) : whole, whole);
}

// Without a script context the message is dropped.
void LogBorderImageFault(const std::string& what) {
  if (g_scriptContext) g_scriptContext->LogFault(what);
}

}  // namespace

// Adding a half before cutting rounds to the nearest count: 100 over 30 is 3.33 and gives 3, 105
// over 30 is 3.5 and gives 4. The negated tests also catch NaN, and the upper limit keeps the cast
// to int in range and the drawing loop finite.
int BorderTileCount(float length, float slice) {
  if (!(slice > 0) || !(length > 0)) return 1;
  const double n = std::trunc(double(length) / double(slice) + 0.5);
  return n < 1 ? 1 : n > 1e6 ? 1000000 : int(n);
}

// With a target of 300, a source of 100 and bands of 20 in total, the middle grows from 80 to 280,
// a scale of 3.5.
float NineSliceScale(float target, float source, float bands) {
  const float middle = source - bands;
  return middle > 0 ? (target - bands) / middle : 0.0f;
}

// Points in the low band stay, those in the middle are scaled from its start, and those in the
// high band move by the growth of the whole. With source 100, target 300, bands of 10 and scale
// 3.5, a point at 50 goes to 10 + 40 * 3.5 = 150 and one at 95 goes to 295.
float NineSliceMap(float at, float source, float target, float low, float high, float scale) {
  if (at <= low) return at;
  if (at < source - high) return low + (at - low) * scale;
  return at + target - source;
}

// ---- The object -------------------------------------------------------------------------------

BorderImage::BorderImage(unsigned long classId, const char* name, NamedObject* parent)
    : ImageObject(classId, name, parent) {}

BorderImage::~BorderImage() = default;

// The stream is owned, so it is freed here; the null makes a second call harmless to it.
void BorderImage::Clearance() {
  if (trans_region) MemFree(trans_region);
  trans_region = nullptr;
  ImageObject::Clearance();
}

void BorderImage::BeforeChildClearance() {
  if (border_clip) border_clip->SubRefObject(this);
  ImageObject::BeforeChildClearance();
}

// The outline is already being deleted, so its pointer is cleared without releasing the reference,
// and the address of the field is returned.
void* BorderImage::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == border_clip) {
    border_clip = nullptr;
    return &border_clip;
  }
  return ImageObject::RefObjectDeleted(gone);
}

// Only the pointer is exchanged here; no reference is taken or released.
void BorderImage::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == border_clip) border_clip = now;
  ImageObject::RefObjectChanged(old, now);
}

void BorderImage::Initialize() {
  ImageObject::Initialize();
  DropBadBorders();
}

// The borders are checked before the base class hears of the change, so it sees the corrected
// value.
void BorderImage::WhenAttributeChanged(void* field) {
  if (field == &left_border || field == &right_border || field == &top_border || field == &bottom_border)
    DropBadBorders();
  ImageObject::WhenAttributeChanged(field);
}

// The range test uses the decoded value, but the stored one is what gets replaced. Both ends of
// the range are accepted, and all four borders are checked before the single message is logged.
void BorderImage::DropBadBorders() {
  bool dropped = false;
  for (float* border : {&left_border, &right_border, &top_border, &bottom_border}) {
    const float resolved = UnitDecoded(*border);
    if (std::isfinite(*border) && resolved >= 0 && resolved <= kBorderImageMaxBorder) continue;
    *border = 0;
    dropped = true;
  }
  if (dropped)
    LogBorderImageFault(std::string("BorderImage \"") + (Name() ? Name() : "") +
                        "\": a border out of range is taken as 0");
}

float BorderImage::WidestBorder() {
  return std::max(
      {UnitDecoded(left_border), UnitDecoded(right_border), UnitDecoded(top_border), UnitDecoded(bottom_border)});
}

// Uses the box before any transform, so a turned image reports the region of its unturned
// rectangle.
bool BorderImage::GetTransparentRegion(os::Region& out) {
  XY position{0, 0};
  WH size{0, 0};
  BoundRectBeforeTransform(position, size);
  return GetBorderTransparentRegion(position, size, out);
}

// Outline points are fractions of the picture: 0.5 on a picture 200 wide is 100, which
// NineSliceMap then moves to its place on the frame. Only the first two coordinates of each point
// are used, whatever the outline's dimension.
bool BorderImage::CreateClipRegion(float x, float y, const WH& size, os::Region& out) {
  // The cast covers both a missing clip object and one that is not an outline.
  auto* outline = dynamic_cast<Outline*>(border_clip);
  if (!outline) return false;
  const GeoStream* points = outline->GetDrawPoints();
  const int step = outline->Dimension();
  const int count = PointCount(points, step);
  if (count < 1) return false;
  const float l = UnitDecoded(left_border);
  const float r = UnitDecoded(right_border);
  const float t = UnitDecoded(top_border);
  const float b = UnitDecoded(bottom_border);
  const WH raw = RawSize();
  const float sx = NineSliceScale(size.w, raw.w, l + r);
  const float sy = NineSliceScale(size.h, raw.h, t + b);
  const DrawGC& gc = CurrentDrawGC();
  // A turned or bent device turns the shape with the frame.
  const DrawDeviceInterface* device = CurrentPaintDevice();
  std::vector<os::IPoint> mapped;
  mapped.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    const float px = raw.w * (*points)[i * step];
    const float py = raw.h * (*points)[i * step + 1];
    // The vertical band ends at its last row, the horizontal one before it.
    const float mx = NineSliceMap(px, raw.w, size.w, l, r, sx);
    // At py equal to raw.h - b both rules give size.h - b as long as the picture has a middle.
    // They part only when the bands leave none and the scale is 0.
    const float my = py <= t ? py : py <= raw.h - b ? t + (py - t) * sy : py + size.h - raw.h;
    const XY at{x + mx, y + my};
    mapped.push_back(device ? device->PipelinePixel(at) : os::IPoint{int(gc.PixelX(at.x)), int(gc.PixelY(at.y))});
  }
  // The alternate fill mode leaves holes where the outline encloses an area an even number of
  // times.
  out = os::Region::Polygon(mapped.data(), mapped.size(), os::FillMode::Alternate);
  return true;
}

namespace {

// The union of the rectangles of a see-through stream, resolved and in
// pixels, at the pixel box (x0, y0, x1, y1) with the borders l, r, t, b.
struct SeeThroughBox {
  int x0, y0, x1, y1, l, r, t, b;
};

// The first eight values are width and height pairs for the top left, top right, bottom left and
// bottom right corners. The next four are the thicknesses of the left, top, right and bottom
// strips. A stream may stop early: what it does not reach adds no rectangle.
void AddSeeThroughGroups(const GeoStream* stream, const SeeThroughBox& box, std::vector<os::IRect>& rects) {
  const DrawGC& gc = CurrentDrawGC();
  const int n = ElementCount(stream);
  auto px = [&](int i) { return int(gc.PixelX(UnitDecoded((*stream)[i]))); };
  auto py = [&](int i) { return int(gc.PixelY(UnitDecoded((*stream)[i]))); };
  auto corner = [&](int first, bool right, bool bottom) {
    if (n < first + 2) return;
    const int a = px(first);
    const int h = py(first + 1);
    // A corner less than one pixel wide or tall is left out. Otherwise it is laid inward from its
    // side: with x1 = 200 and a width of 30, a right corner runs from 170 to 200.
    if (a < 1 || h < 1) return;
    const int left = right ? box.x1 - a : box.x0;
    const int top = bottom ? box.y1 - h : box.y0;
    rects.push_back(os::IRect{left, top, left + a, top + h});
  };
  corner(0, false, false);
  corner(2, true, false);
  corner(4, false, true);
  corner(6, true, true);
  // The strips run only between the borders: a box 100 tall with borders of 10 and 20 leaves a
  // span of 70. When the borders use up the side, no strip is added.
  const int spanH = (box.y1 - box.y0) - box.b - box.t;
  const int spanW = (box.x1 - box.x0) - box.r - box.l;
  if (n >= 9 && px(8) >= 1 && spanH > 0)
    rects.push_back(os::IRect{box.x0, box.y0 + box.t, box.x0 + px(8), box.y1 - box.b});
  if (n >= 10 && py(9) >= 1 && spanW > 0)
    rects.push_back(os::IRect{box.x0 + box.l, box.y0, box.x1 - box.r, box.y0 + py(9)});
  if (n >= 11 && px(10) >= 1 && spanH > 0)
    rects.push_back(os::IRect{box.x1 - px(10), box.y0 + box.t, box.x1, box.y1 - box.b});
  if (n >= 12 && py(11) >= 1 && spanW > 0)
    rects.push_back(os::IRect{box.x0 + box.l, box.y1 - py(11), box.x1 - box.r, box.y1});
}

}  // namespace

// An explicit `trans_region` decides alone, without asking IsTransparent. Otherwise a transparent
// image gives either its own clip region, when `trans_inside` is set, or its four border bands.
bool BorderImage::GetBorderTransparentRegion(const XY& position, const WH& size, os::Region& out) {
  const DrawGC& gc = CurrentDrawGC();
  const float lb = UnitDecoded(left_border);
  const float rb = UnitDecoded(right_border);
  const float tb = UnitDecoded(top_border);
  const float bb = UnitDecoded(bottom_border);
  const int l = int(gc.PixelX(lb));
  const int r = int(gc.PixelX(rb));
  const int t = int(gc.PixelY(tb));
  const int b = int(gc.PixelY(bb));
  const int x0 = int(gc.PixelX(position.x));
  const int y0 = int(gc.PixelY(position.y));
  std::vector<os::IRect> rects;
  if (trans_region) {
    const SeeThroughBox box{x0, y0, int(gc.PixelX(position.x + size.w)), int(gc.PixelY(position.y + size.h)), l, r,
                            t,  b};
    AddSeeThroughGroups(trans_region, box, rects);
  } else {
    if (!IsTransparent()) return false;
    if (trans_inside) return GetThisClipRegion(false, out);
    const float u = PixelLength(1);
    const int wide = int(gc.PixelX(size.w + u)) - 1;
    const int tall = int(gc.PixelY(size.h + u)) - 1;
    // The bands overlap at the corners, which does no harm because the region is their union.
    if (t >= 1) rects.push_back(os::IRect{x0, y0, x0 + wide, y0 + t});
    if (b >= 1) {
      const int top = int(gc.PixelY(position.y + size.h - bb));
      rects.push_back(os::IRect{x0, top, x0 + wide, top + b});
    }
    if (l >= 1) rects.push_back(os::IRect{x0, y0, x0 + l, y0 + tall});
    if (r >= 1) {
      const int left = int(gc.PixelX(position.x + size.w - rb));
      rects.push_back(os::IRect{left, y0, left + r, y0 + tall});
    }
  }
  // `out` is left untouched when no rectangle was found.
  if (rects.empty()) return false;
  out = os::Region::FromRects(rects);
  return true;
}

// ---- Drawing ------------------------------------------------------------------------------------

namespace {

// One piece: destination and source, in the engine's length.
struct Piece {
  XY to;
  WH toSize;
  XY from;
  WH fromSize;
};

// Skips pieces with an empty or NaN side and those outside the visible area, so callers may pass
// slices whose size came out as 0 or negative.
void DrawPieceIfShown(BorderImage* image, const VisibleArea& area, const Piece& p) {
  if (!(p.toSize.w > 0) || !(p.toSize.h > 0) || !(p.fromSize.w > 0) || !(p.fromSize.h > 0)) return;
  if (!area.Shows(p.to.x, p.to.y, p.toSize.w, p.toSize.h)) return;
  image->DrawLocal(p.to, p.toSize, p.from, p.fromSize);
}

// The sizes of one drawing: frame box, slices of the picture and of the
// frame, the middle of each.
struct NineSlices {
  // X, Y, W, H are the frame box and iw, ih the picture's size. The s names are slices of the
  // picture and the d names slices of the frame, by left, right, top and bottom. cw, ch and dw, dh
  // are the middles of picture and frame, and `half` is half a pixel.
  float X, Y, W, H;
  float iw, ih;
  float sl, sr, st, sb;
  float dl, dr, dt, db;
  float cw, ch, dw, dh;
  float half;
};

NineSlices SlicesOf(BorderImage* image, const XY& position, const WH& size) {
  NineSlices s{};
  const WH raw = image->RawSize();
  s.iw = raw.w;
  s.ih = raw.h;
  s.half = PixelLength(1) * 0.5f;
  s.X = GeoX(position.x);
  s.Y = GeoY(position.y);
  s.W = GeoX(size.w);
  s.H = GeoY(size.h);
  // A border that is not positive takes the whole side as its slice, which leaves no positive
  // middle along that axis, so the centre is not drawn from the picture.
  s.sl = SourceSlice(image->left_border, s.iw);
  s.sr = SourceSlice(image->right_border, s.iw);
  s.st = SourceSlice(image->top_border, s.ih);
  s.sb = SourceSlice(image->bottom_border, s.ih);
  s.dl = FrameSlice(image->left_border, s.W, GeoX);
  s.dr = FrameSlice(image->right_border, s.W, GeoX);
  s.dt = FrameSlice(image->top_border, s.H, GeoY);
  s.db = FrameSlice(image->bottom_border, s.H, GeoY);
  // The frame's middle is what the snapped slices leave over, so that bands and middle add up to
  // the full side. It turns negative when the bands are wider than the frame.
  s.dw = s.W - s.dl - s.dr;
  s.dh = s.H - s.dt - s.db;
  s.cw = s.iw - s.sl - s.sr;
  s.ch = s.ih - s.st - s.sb;
  return s;
}

// Lays the middle out in unscaled tiles from the top left and cuts the last column and row. A
// middle 250 wide with tiles of 100 gets two whole columns and a rest of 50. The caller must have
// checked that `cw` and `ch` are positive, since both are divisors here.
void DrawTiledCentre(BorderImage* image, const VisibleArea& area, const NineSlices& s) {
  const float u = PixelLength(1);
  const int rows = int(std::min(s.dh / s.ch, 1e6f));
  const int columns = int(std::min(s.dw / s.cw, 1e6f));
  // The rest includes an extra half pixel, so the test against a full pixel below passes once half
  // a pixel is really uncovered.
  const float remW = s.dw - float(columns) * s.cw + s.half;
  const float remH = s.dh - float(rows) * s.ch + s.half;
  const XY from{s.sl, s.st};
  const float x0 = s.X + s.dl;
  const float y0 = s.Y + s.dt;
  auto row = [&](float y, float tall, float sourceTall) {
    if (!area.Shows(x0, y, s.dw, tall)) return;
    for (int c = 0; c < columns; ++c) {
      // Tiles on whole pixels meet without the extra half unit.
      const XY at{x0 + float(c) * s.cw, y};
      const WH source{s.cw, sourceTall};
      // Other tiles are drawn half a pixel larger, overlapping the next one so that no seam shows.
      // Only a full tile on whole pixels keeps its exact size.
      const bool exact = sourceTall == s.ch && area.OnWholePixels(at.x, at.y, s.cw, s.ch);
      DrawPieceIfShown(image, area, Piece{at, exact ? source : WH{s.cw + s.half, tall}, from, source});
    }
    if (remW >= u)
      DrawPieceIfShown(image, area,
                       Piece{XY{x0 + float(columns) * s.cw, y}, WH{remW, tall}, from, WH{remW, sourceTall}});
  };
  for (int r = 0; r < rows; ++r) row(y0 + float(r) * s.ch, s.ch + s.half, s.ch);
  // The last row takes a source as tall as the space left, so its tiles are cut off and not
  // squeezed.
  if (remH >= u) row(y0 + float(rows) * s.ch, remH, remH);
}

void DrawCentre(BorderImage* image, const VisibleArea& area, const NineSlices& s, unsigned long style, Frame* frame) {
  // The frame's own background fills the whole box, including the part under the ring. Without a
  // frame the centre stays unpainted.
  if (style & kBkgNoClient) {
    if (frame) frame->DrawBackground(XY{s.X, s.Y}, WH{s.W, s.H}, false);
    return;
  }
  // These tests also protect the divisions in DrawTiledCentre.
  if (!(s.dw > 0) || !(s.dh > 0) || !(s.cw > 0) || !(s.ch > 0)) return;
  if (style & kBkgTile)
    DrawTiledCentre(image, area, s);
  else
    DrawPieceIfShown(image, area, Piece{XY{s.X + s.dl, s.Y + s.dt}, WH{s.dw, s.dh}, XY{s.sl, s.st}, WH{s.cw, s.ch}});
}

// An edge: stretched as one piece, or repeated a whole number of times.
void DrawEdge(BorderImage* image, const VisibleArea& area, const Piece& whole, bool horizontal, bool repeat,
              float half) {
  if (!repeat) {
    DrawPieceIfShown(image, area, whole);
    return;
  }
  const float length = horizontal ? whole.toSize.w : whole.toSize.h;
  const float slice = horizontal ? whole.fromSize.w : whole.fromSize.h;
  if (!(length > 0) || !(slice > 0) || !area.Shows(whole.to.x, whole.to.y, whole.toSize.w, whole.toSize.h)) return;
  // Copies are resized to fill the edge exactly: a length of 100 with a slice of 30 gives three
  // copies a step of 33.3 apart, each half a pixel longer to hide the seams.
  const int n = BorderTileCount(length, slice);
  const float step = length / float(n);
  for (int i = 0; i < n; ++i) {
    Piece copy = whole;
    if (horizontal) {
      copy.to.x += float(i) * step;
      copy.toSize.w = step + half;
    } else {
      copy.to.y += float(i) * step;
      copy.toSize.h = step + half;
    }
    DrawPieceIfShown(image, area, copy);
  }
}

// The order matters when edges repeat: the last copy runs half a pixel past the end of its edge,
// and the corner at that end is drawn later and paints over it.
void DrawRing(BorderImage* image, const VisibleArea& area, const NineSlices& s, bool repeat) {
  const float X = s.X;
  const float Y = s.Y;
  const float W = s.W;
  const float H = s.H;
  const float slTop = std::min(s.sl, s.iw);
  const float stTop = std::min(s.st, s.ih);
  if (s.sl > 0 && s.st > 0 && s.dl != 0 && s.dt != 0)
    DrawPieceIfShown(image, area, Piece{XY{X, Y}, WH{s.dl, s.dt}, XY{0, 0}, WH{slTop, stTop}});
  if (s.cw > 0 && s.st > 0)
    DrawEdge(image, area, Piece{XY{X + s.dl, Y}, WH{s.dw, s.dt}, XY{s.sl, 0}, WH{s.cw, stTop}}, true, repeat, s.half);
  if (s.sr > 0 && s.st > 0)
    DrawPieceIfShown(image, area, Piece{XY{X + W - s.dr, Y}, WH{s.dr, s.dt}, XY{s.iw - s.sr, 0}, WH{s.sr, stTop}});
  if (s.ch > 0 && s.sl > 0)
    DrawEdge(image, area, Piece{XY{X, Y + s.dt}, WH{s.dl, s.dh}, XY{0, s.st}, WH{slTop, s.ch}}, false, repeat, s.half);
  if (s.ch > 0 && s.sr > 0)
    DrawEdge(image, area, Piece{XY{X + W - s.dr, Y + s.dt}, WH{s.dr, s.dh}, XY{s.iw - s.sr, s.st}, WH{s.sr, s.ch}},
             false, repeat, s.half);
  if (s.sb > 0 && s.sl > 0)
    DrawPieceIfShown(image, area, Piece{XY{X, Y + H - s.db}, WH{s.dl, s.db}, XY{0, s.ih - s.sb}, WH{s.sl, s.sb}});
  if (s.sb > 0 && s.cw > 0)
    DrawEdge(image, area, Piece{XY{X + s.dl, Y + H - s.db}, WH{s.dw, s.db}, XY{s.sl, s.ih - s.sb}, WH{s.cw, s.sb}},
             true, repeat, s.half);
  if (s.sb > 0 && s.sr > 0)
    DrawPieceIfShown(
        image, area,
        Piece{XY{X + W - s.dr, Y + H - s.db}, WH{s.dr, s.db}, XY{s.iw - s.sr, s.ih - s.sb}, WH{s.sr, s.sb}});
}

// Whether the frame's border clip applies: it has a parent that is not a
// top-level window.
bool BorderClipApplies(Frame* frame) {
  NamedDrawingObject* holder = frame ? DrawableOf(frame->ParentObject()) : nullptr;
  return holder && !(holder->ObjTag() & kTagTopLevelWindow);
}

}  // namespace

void DrawBorderImage(BorderImage* image, const XY& position, const WH& size, unsigned long style, Frame* frame) {
  if (!image) return;
  const NineSlices s = SlicesOf(image, position, size);
  if (!(s.iw > 0) || !(s.ih > 0) || !(s.W > 0) || !(s.H > 0)) return;
  DrawDeviceInterface* device = CurrentPaintDevice();
  os::Region clip;
  // PushClipRegion comes last in the chain, so `clipped` is true only when a clip was really
  // pushed and the pop below has its match.
  const bool clipped = device && BorderClipApplies(frame) && GetBorderClipRegion(XY{s.X, s.Y}, frame, clip) &&
                       device->PushClipRegion(clip);
  {
    // The visible area is made after the clip is pushed, and the block ends its life before the
    // clip is popped.
    const VisibleArea area;
    DrawCentre(image, area, s, style, frame);
    DrawRing(image, area, s, style & kBkgTileBorder);
  }
  if (clipped) device->PopClipRegion();
}

// The outline is fitted to the frame's size before transform, not to the size being painted. A
// background that is not a BorderImage gives false, as does an image without a usable outline.
bool GetBorderClipRegion(const XY& position, Frame* frame, os::Region& out) {
  if (!frame) return false;
  BorderImage* image = nullptr;
  if (frame->border_style >= 8 && frame->border_style <= 13)
    image = frame->StyleBorderImage();
  else
    image = dynamic_cast<BorderImage*>(frame->GetBackgroundImage());
  return image && image->CreateClipRegion(position.x, position.y, frame->SizeBeforeTransform(), out);
}

// Picks the image by style, and by `active` for style 8 alone. `style` is also an output, so the
// caller must use its value after the call.
BorderImage* GetStyleBorderImage(unsigned short& style, bool active, NamedObject* object) {
  InterfaceStyle* look = g_appContext ? g_appContext->GetInterfaceStyle(object) : nullptr;
  NamedObject* found = nullptr;
  if (look) {
    switch (style) {
      case 8:
        found = active ? look->active_border : look->inactive_border;
        break;
      case 9:
        found = look->dialog_border;
        break;
      case 10:
        found = look->info_border;
        break;
      case 11:
        found = look->drop_border;
        break;
      case 12:
        found = look->menu_border ? look->menu_border : look->drop_border;
        break;
      case 13:
        found = look->floating_border;
        break;
      default:
        break;
    }
    // Styles 8, 9 and 13 fall back to the active border: style 9 without a dialog border still
    // gets an image. Style 10 without an info border gets none.
    if (!found && (style == 8 || style == 9 || style == 13)) found = look->active_border;
  }
  auto* image = dynamic_cast<BorderImage*>(found);
  // An object that is not a BorderImage counts as none, and the style then changes to one that
  // needs no image.
  if (!image) style = kBorderExtrude;
  return image;
}
