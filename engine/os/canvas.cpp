/*
 * Draws lines, shapes, regions and paths into a surface, through a clip and a raster operation.
 * The clip is held as a region or as a plain box not yet turned into one, and from it come the
 * surface-bound rectangles that painting uses, so each change of the clip has to refresh them.
 * Pens and brushes become a paint source, shapes become spans or rectangles, and these are written
 * where the clip lets them through. Between BeginPath and EndPath the line and shape calls add to
 * the path instead of painting; filling, stroking or converting the finished path uses it up.
 */
#include "engine/os/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/os/canvas_paint.h"

namespace os {
namespace {

// Hatch rows from the top, the leftmost pixel in the high bit; 1 is the line.
constexpr std::array<std::array<uint8_t, 8>, 6> kHatches = {{
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},  // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},  // cross
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal, top left to bottom right
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal, bottom left to top right
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
}};

IRect Ordered(IRect r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

}  // namespace

// With no clip set, the derived clip is the whole surface.
Canvas::Canvas(Surface& target) : surface_(&target) { RemoveClipRegion(); }

// ---- Clipping ----

void Canvas::SetClipRegion(const Region& region) {
  // The region is kept uncut, even where it reaches past the surface; only the rectangles derived
  // from it are cut.
  clip_ = region;
  clipAsBox_.reset();
  KeepClipRects(region);
}

// The clip's rectangles within the surface, in the vector kept for them: a
// clip of one rectangle (the one drawing selects most) is cut by hand.
void Canvas::KeepClipRects(const Region& region) {
  clipRects_.clear();
  if (region.Kind() == RegionKind::Simple) {
    const IRect box = Intersect(region.Box(), surface_->Bounds());
    clipBox_ = box.IsEmpty() ? IRect{} : box;
    if (!box.IsEmpty()) clipRects_.push_back(box);
    clipIsBox_ = true;
    return;
  }
  Region within(surface_->Bounds());
  within.Combine(within, region, RegionOp::And);
  within.AppendRects(clipRects_);
  clipBox_ = within.Box();
  // An empty clip also counts as a box. Its bounds are then empty, so the point test fails before
  // this flag is looked at.
  clipIsBox_ = clipRects_.size() <= 1;
}

// A clip of the one rectangle `box` (empty or in order).
void Canvas::KeepClipBox(const IRect& box) {
  clipRects_.clear();
  const IRect within = Intersect(box, surface_->Bounds());
  clipBox_ = within.IsEmpty() ? IRect{} : within;
  if (!within.IsEmpty()) clipRects_.push_back(within);
  clipIsBox_ = true;
}

// Turns a pending box into a real region for code that needs region algebra. An empty box becomes
// an empty region, which hides everything, whereas no region at all means no clip.
void Canvas::MakeClipRegion() const {
  if (!clipAsBox_) return;
  if (clipAsBox_->IsEmpty())
    clip_.emplace();
  else
    clip_.emplace(*clipAsBox_);
  clipAsBox_.reset();
}

// Compares the clip as it was set, not as cut to the surface. No clip and an empty clip both
// answer false.
bool Canvas::ClipLiesWithin(const IRect& box) const {
  IRect c;
  if (clipAsBox_) {
    if (clipAsBox_->IsEmpty()) return false;
    c = *clipAsBox_;
  } else {
    if (!clip_ || clip_->IsEmpty()) return false;
    c = clip_->Box();
  }
  return c.left >= box.left && c.top >= box.top && c.right <= box.right && c.bottom <= box.bottom;
}

void Canvas::RemoveClipRegion() {
  clip_.reset();
  clipAsBox_.reset();
  clipBox_ = surface_->Bounds();
  clipRects_.clear();
  if (!clipBox_.IsEmpty()) clipRects_.push_back(clipBox_);
  clipIsBox_ = true;
}

// region ∩ clip; two single rectangles (the clips drawing pushes most) are
// cut by hand rather than through the region algebra.
void Canvas::NarrowRegion(Region& region, const Region& clip) {
  if (region.Kind() == RegionKind::Simple && clip.Kind() == RegionKind::Simple) {
    const IRect box = Intersect(region.Box(), clip.Box());
    if (box.IsEmpty()) {
      region.Clear();
    } else {
      region.SetRect(box);
    }
    return;
  }
  region.Combine(region, clip, RegionOp::And);
}

// The states of the stack stay made when popped: their regions and vectors
// are filled again by the next push without new memory.
void Canvas::SaveClip() {
  // The depth, not the vector's size, tells how many states are in use.
  if (clipDepth_ == clipStack_.size()) clipStack_.emplace_back();
  ClipState& saved = clipStack_[clipDepth_++];
  // Swapping leaves an old state's leftovers in clip_ and clipRects_, so the caller has to set a
  // new clip straight afterwards.
  saved.clip.swap(clip_);
  saved.clipAsBox = clipAsBox_;
  saved.rects.swap(clipRects_);
  saved.box = clipBox_;
  saved.isBox = clipIsBox_;
}

// The caller's region is itself narrowed to the current clip. Any pending box is made a region
// first, so that clip_ alone describes that clip.
void Canvas::PushClip(Region& region) {
  MakeClipRegion();
  if (clip_) NarrowRegion(region, *clip_);
  SaveClip();
  SetClipRegion(region);
}

void Canvas::PushClipBox(const IRect& box) {
  IRect narrowed = Ordered(box);
  if (clipAsBox_) {
    narrowed = Intersect(narrowed, *clipAsBox_);
  } else if (clip_) {
    // A clip of several rectangles cannot be narrowed as one box, so this case takes the region
    // route.
    if (clip_->Kind() == RegionKind::Complex) {
      Region region(narrowed);
      PushClip(region);
      return;
    }
    narrowed = Intersect(narrowed, clip_->Box());
  }
  // Every empty result becomes the same empty box, so an inside-out intersection is never stored.
  if (narrowed.IsEmpty()) narrowed = IRect{};
  SaveClip();
  clip_.reset();
  clipAsBox_ = narrowed;
  KeepClipBox(narrowed);
}

void Canvas::PopClip() {
  // A pop without a matching push does nothing.
  if (clipDepth_ == 0) return;
  ClipState& saved = clipStack_[--clipDepth_];
  // The state being dropped moves into the stack slot, where its storage waits for the next push.
  clip_.swap(saved.clip);
  clipAsBox_ = saved.clipAsBox;
  clipRects_.swap(saved.rects);
  clipBox_ = saved.box;
  clipIsBox_ = saved.isBox;
}

bool Canvas::CombineClip(const Region& region, RegionOp op) {
  MakeClipRegion();
  // Without a clip the operation starts from the whole surface, so a difference cuts a hole in
  // what was visible.
  Region base = clip_ ? *clip_ : Region(surface_->Bounds());
  base.Combine(op == RegionOp::Copy ? region : base, region, op);
  SetClipRegion(base);
  // Judged before the cut to the surface: a copied region lying wholly outside it still answers
  // true although nothing will show.
  return !base.IsEmpty();
}

bool Canvas::PointVisible(int x, int y) const {
  if (!clipBox_.Contains(x, y)) return false;
  // Most clips are one box, and for those the bounds test above has already settled it.
  if (clipIsBox_) return true;
  bool inside = false;
  ForClipped(y, x, x + 1, [&](int, int) { inside = true; });  // x + 1 <= clipBox_.right
  return inside;
}

bool Canvas::RectVisible(const IRect& rect) const {
  const IRect r = Ordered(rect);
  if (r.IsEmpty()) return false;
  for (const IRect& c : clipRects_) {
    // Edges are half open, so rectangles that merely touch do not overlap: columns 0 to 5 and 5 to
    // 9 share no pixel.
    if (c.left < r.right && r.left < c.right && c.top < r.bottom && r.top < c.bottom) return true;
  }
  return false;
}

// ---- Painting ----

Canvas::PaintSource Canvas::PenSource() const {
  PaintSource s;
  s.color = Opaque(pen_.color);
  return s;
}

// Resolves the brush against the current text colour, background colour and background mode, so a
// source is good only for the drawing call it was made for. Callers test for a null brush first,
// since here it would give a solid colour.
Canvas::PaintSource Canvas::BrushSource(const Brush& brush) const {
  PaintSource s;
  switch (brush.style) {
    case BrushStyle::Solid:
    case BrushStyle::Null:
      s.color = Opaque(brush.color);
      break;
    case BrushStyle::Hatched:
      s.solid = false;
      // The index is held to the last row of the table, so a value outside the enumeration cannot
      // read past it.
      s.rows = kHatches[std::min<size_t>(size_t(brush.hatch), kHatches.size() - 1)];
      s.colors[0] = Opaque(backgroundColor_);
      s.colors[1] = Opaque(brush.color);
      // In transparent mode the 0 bits are skipped and the surface shows between the hatch lines;
      // -1 matches no bit, so both colours are painted.
      s.skipBit = backgroundMode_ == BackgroundMode::Opaque ? -1 : 0;
      break;
    case BrushStyle::Pattern:
      s.solid = false;
      s.rows = brush.pattern;
      s.colors[0] = Opaque(textColor_);
      s.colors[1] = Opaque(backgroundColor_);
      break;
  }
  return s;
}

void Canvas::PaintSpans(const std::vector<Span>& spans, const PaintSource& source) {
  if (rop2_ == Rop2::Nop) return;
  const SpanWriter writer(source, rop2_);
  for (const Span& span : spans) {
    ForClipped(span.y, span.x0, span.x1, [&](int a, int b) { writer.Write(surface_->Row(span.y), span.y, a, b); });
  }
}

// The rectangle is cut to the clip before any row is visited, so its size
// does not matter.
void Canvas::PaintRect(const IRect& rect, const PaintSource& source) {
  if (rop2_ == Rop2::Nop || rect.IsEmpty()) return;
  const SpanWriter writer(source, rop2_);
  for (const IRect& clip : clipRects_) {
    if (clip.top >= rect.bottom) break;  // the clip rectangles run in bands from the top
    const IRect part = Intersect(rect, clip);
    // A band may hold rectangles on either side of this one, so a miss goes on to the next instead
    // of ending the search.
    if (part.IsEmpty()) continue;
    for (int y = part.top; y < part.bottom; ++y) writer.Write(surface_->Row(y), y, part.left, part.right);
  }
}

void Canvas::PaintPixel(int x, int y, uint32_t color) {
  if (!PointVisible(x, y)) return;
  uint32_t& p = surface_->Row(y)[x];
  p = ApplyRop2(rop2_, color, p);
}

// ---- One-pixel lines ----

// Bresenham's line without its last pixel. Only the steps along the major
// axis that fall inside the clip box are walked, so a line far outside costs
// nothing however long it is.
void Canvas::ThinLine(IPoint a, IPoint b, DashState& dash) {
  // Coordinates may lie anywhere in the int range, so their differences need 64 bits.
  const int64_t dx = int64_t(b.x) - a.x;
  const int64_t dy = int64_t(b.y) - a.y;
  const int64_t adx = std::llabs(dx), ady = std::llabs(dy);
  // A line from a point to itself has only a last pixel, so it paints nothing.
  if (adx == 0 && ady == 0) return;
  const uint32_t penColor = PenSource().color;
  const bool opaque = backgroundMode_ == BackgroundMode::Opaque;
  const uint32_t gapColor = Opaque(backgroundColor_);

  if (dy == 0 && dash.Solid()) {
    // The end point is left out in both directions: from 5 to 2 the pixels are 5, 4 and 3, which
    // is the half-open range 3 to 6.
    const int64_t x0 = dx > 0 ? a.x : int64_t(b.x) + 1;
    const int64_t x1 = dx > 0 ? b.x : int64_t(a.x) + 1;
    PaintRect(ClampedRect(x0, a.y, x1, int64_t(a.y) + 1), PenSource());
    return;
  }

  // Walking the longer axis moves one pixel a step and leaves no gaps. An exact diagonal counts as
  // x-major.
  const bool xMajor = adx >= ady;
  const int64_t steps = xMajor ? adx : ady;
  const int64_t minorSteps = xMajor ? ady : adx;
  const int64_t majorStart = xMajor ? a.x : a.y;
  const int majorDir = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const int minorDir = (xMajor ? dy : dx) > 0 ? 1 : -1;
  const int64_t lo = xMajor ? clipBox_.left : clipBox_.top;
  const int64_t hi = xMajor ? clipBox_.right : clipBox_.bottom;
  int64_t first, end;
  if (majorDir > 0) {
    // Step numbers count from the line's start. Going down from 10 with the box ending at 8, the
    // first step inside is 10 - 8 + 1 = 3, at coordinate 7.
    first = std::max<int64_t>(0, lo - majorStart);
    end = std::min<int64_t>(steps, hi - majorStart);
  } else {
    first = std::max<int64_t>(0, majorStart - hi + 1);
    end = std::min<int64_t>(steps, majorStart - lo + 1);
  }
  if (first >= end) {
    // Hidden steps still use up the dash pattern; otherwise the next segment's dashes would shift
    // with the clip.
    dash.Advance(steps);
    return;
  }
  dash.Advance(first);
  // Minor offset at step i: i * minorSteps / steps rounded half up.
  const int64_t twoSteps = 2 * steps;
  // Starts the error term at the first visible step, so a clipped line hits the same pixels as an
  // unclipped one. Two factors of up to 32 bits, doubled, do not fit in 64 bits.
  const __int128 num = __int128(2) * first * minorSteps + steps;
  int64_t k = int64_t(num / twoSteps);
  int64_t rem = int64_t(num % twoSteps);
  // From (0,0) to (4,2), twoSteps is 8 and rem starts at 4. It reaches 8 at step 1 and again at
  // step 3, so the pixels are (0,0), (1,1), (2,1) and (3,2).
  for (int64_t i = first; i < end; ++i) {
    const int64_t major = majorStart + majorDir * i;
    const int64_t minor = (xMajor ? a.y : a.x) + minorDir * k;
    const int x = int(xMajor ? major : minor);
    const int y = int(xMajor ? minor : major);
    if (dash.On()) {
      PaintPixel(x, y, penColor);
    } else if (opaque) {
      PaintPixel(x, y, gapColor);
    }
    dash.Advance(1);
    rem += 2 * minorSteps;
    // The minor axis never has more steps than the major one, so a single carry is enough.
    if (rem >= twoSteps) {
      rem -= twoSteps;
      ++k;
    }
  }
  dash.Advance(steps - end);
}

void Canvas::ThinPolyline(const std::vector<IPoint>& points, bool closed) {
  if (pen_.IsNull() || points.empty()) return;
  // One dash state runs through all segments, so the pattern carries on round the corners. As each
  // segment leaves out its last pixel, a shared corner is painted once, which matters for raster
  // operations that depend on what is already there.
  DashState dash(ThinDashes(pen_));
  for (size_t i = 0; i + 1 < points.size(); ++i) ThinLine(points[i], points[i + 1], dash);
  if (closed && points.size() > 1) ThinLine(points.back(), points.front(), dash);
}

// ---- Lines ----

void Canvas::MoveTo(int x, int y) {
  position_ = {x, y};
  // The position is kept even while recording, so that a later LineTo or PolyBezierTo can start a
  // figure from it.
  if (recording_) path_.MoveTo({double(x), double(y)});
}

void Canvas::LineTo(int x, int y) {
  const IPoint from = position_;
  // The position moves even when a null pen draws nothing.
  position_ = {x, y};
  if (recording_) {
    // A figure may not be open yet, for example right after BeginPath or CloseFigure. It then
    // starts at the previous position.
    if (!path_.HasOpenFigure()) path_.MoveTo({double(from.x), double(from.y)});
    path_.LineTo({double(x), double(y)});
    return;
  }
  if (pen_.IsNull()) return;
  if (pen_.IsThin()) {
    DashState dash(ThinDashes(pen_));
    ThinLine(from, position_, dash);
    return;
  }
  Path line;
  line.MoveTo({double(from.x), double(from.y)});
  line.LineTo({double(x), double(y)});
  StrokeWide(line);
}

// Starts at its own first point and neither reads nor moves the current position.
void Canvas::Polyline(const IPoint* points, size_t count) {
  if (!points || count == 0) return;
  if (recording_) {
    path_.MoveTo({double(points[0].x), double(points[0].y)});
    for (size_t i = 1; i < count; ++i) path_.LineTo({double(points[i].x), double(points[i].y)});
    return;
  }
  if (pen_.IsNull() || count < 2) return;
  if (pen_.IsThin()) {
    ThinPolyline(std::vector<IPoint>(points, points + count), false);
    return;
  }
  Path line;
  line.MoveTo({double(points[0].x), double(points[0].y)});
  for (size_t i = 1; i < count; ++i) line.LineTo({double(points[i].x), double(points[i].y)});
  StrokeWide(line);
}

void Canvas::PolyPolyline(const IPoint* points, const int* counts, size_t lines) {
  if (!points || !counts) return;
  size_t at = 0;
  for (size_t i = 0; i < lines; ++i) {
    // A line without points is skipped and takes nothing from the point array, so the following
    // lines stay aligned.
    if (counts[i] <= 0) continue;
    Polyline(points + at, size_t(counts[i]));
    at += size_t(counts[i]);
  }
}

void Canvas::PolyBezierTo(const IPoint* points, size_t count) {
  if (!points || count < 3) return;
  Path curves;
  Path& target = recording_ ? path_ : curves;
  if (!target.HasOpenFigure()) target.MoveTo({double(position_.x), double(position_.y)});
  // Each curve takes two control points and an end point, and starts where the last one ended.
  // Points left over are ignored: 7 points make two curves.
  for (size_t i = 0; i + 2 < count; i += 3) {
    target.BezierTo({double(points[i].x), double(points[i].y)}, {double(points[i + 1].x), double(points[i + 1].y)},
                    {double(points[i + 2].x), double(points[i + 2].y)});
    position_ = points[i + 2];
  }
  if (!recording_) StrokeFigures(curves);
}

// Flattened figures go through the one-pixel line code (points rounded to
// pixels) or, for wide pens, through the stroker.
void Canvas::StrokeFigures(const Path& path) {
  if (pen_.IsNull() || path.IsEmpty()) return;
  if (!pen_.IsThin()) {
    StrokeWide(path);
    return;
  }
  for (const Path::Figure& figure : path.Flatten()) {
    std::vector<IPoint> pts;
    pts.reserve(figure.points.size());
    for (const PointD& p : figure.points) {
      // Halves round up, so 2.5 becomes 3 and -0.5 becomes 0. The clamp comes before the
      // conversion because a double outside the range of int has no defined result.
      const IPoint q{int(std::clamp(std::floor(p.x + 0.5), -2.0e9, 2.0e9)),
                     int(std::clamp(std::floor(p.y + 0.5), -2.0e9, 2.0e9))};
      // Flattening puts many points within one pixel, and repeats would only add segments of no
      // length.
      if (pts.empty() || !(pts.back() == q)) pts.push_back(q);
    }
    ThinPolyline(pts, figure.closed);
  }
}

// ---- Shapes ----

void Canvas::FillContours(const std::vector<Contour>& contours, FillMode mode) {
  if (brush_.IsNull()) return;
  spans_.clear();
  // Scanning is limited to the clip's bounds, so a huge polygon costs no spans outside them;
  // PaintSpans then cuts to the exact clip.
  ScanPolygon(contours, mode, clipBox_, spans_);
  PaintSpans(spans_, BrushSource(brush_));
  // The span storage is reused from shape to shape, but one very large shape does not keep its
  // memory for good.
  if (spans_.capacity() > kKeptSpans) spans_ = {};
}

// The right and bottom edges lie outside the box. A box of 0, 0, 10, 5 has its frame on columns 0
// to 9 and rows 0 to 4.
void Canvas::Rectangle(IRect box) {
  box = Ordered(box);
  if (recording_) {
    const double right = double(box.right) - 1, bottom = double(box.bottom) - 1;
    path_.MoveTo({double(box.left), double(box.top)});
    path_.LineTo({right, double(box.top)});
    path_.LineTo({right, bottom});
    path_.LineTo({double(box.left), bottom});
    path_.Close();
    return;
  }
  if (box.IsEmpty()) return;
  if (pen_.IsNull()) {
    // Without a pen the fill stops one pixel short on the right and below: the same box fills 9 by
    // 4.
    if (!brush_.IsNull()) PaintRect({box.left, box.top, box.right - 1, box.bottom - 1}, BrushSource(brush_));
    return;
  }
  // The fill stays inside the one-pixel frame, here columns 1 to 8 and rows 1 to 3, so frame
  // pixels do not go through the raster operation twice.
  if (!brush_.IsNull()) PaintRect({box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, BrushSource(brush_));
  const IPoint corners[4] = {{box.left, box.top}, {box.right - 1, box.top}, {box.right - 1, box.bottom - 1},
                             {box.left, box.bottom - 1}};
  if (!pen_.IsThin()) {
    Path frame;
    frame.MoveTo({double(corners[0].x), double(corners[0].y)});
    for (int i = 1; i < 4; ++i) frame.LineTo({double(corners[i].x), double(corners[i].y)});
    frame.Close();
    StrokeWide(frame);
    return;
  }
  if (!DashState(ThinDashes(pen_)).Solid()) {
    // Dashes have to run round the frame in order, so they take the line code rather than the four
    // rectangles below.
    ThinPolyline({corners[0], corners[1], corners[2], corners[3]}, true);
    return;
  }
  // A solid one-pixel frame: the top and bottom rows, then the two columns
  // between them, so that no pixel is painted twice.
  const PaintSource pen = PenSource();
  PaintRect({box.left, box.top, box.right, box.top + 1}, pen);
  // A box one row high has its top and bottom on the same row; painting it twice would undo an
  // inverting operation. The right column is guarded likewise for a box one pixel wide.
  if (box.bottom - 1 > box.top) PaintRect({box.left, box.bottom - 1, box.right, box.bottom}, pen);
  PaintRect({box.left, box.top + 1, box.left + 1, box.bottom - 1}, pen);
  if (box.right - 1 > box.left) PaintRect({box.right - 1, box.top + 1, box.right, box.bottom - 1}, pen);
}

void Canvas::Polygon(const IPoint* points, size_t count) {
  if (!points || count == 0) return;
  if (recording_) {
    path_.MoveTo({double(points[0].x), double(points[0].y)});
    for (size_t i = 1; i < count; ++i) path_.LineTo({double(points[i].x), double(points[i].y)});
    path_.Close();
    return;
  }
  polygon_.resize(1);
  Contour& contour = polygon_[0];
  contour.clear();
  for (size_t i = 0; i < count; ++i) contour.push_back({double(points[i].x), double(points[i].y)});
  // The inside is filled first so that the outline lies on top. A null brush is dealt with in
  // there.
  FillContours(polygon_, fillMode_);
  // The contour is a reference into polygon_, so its storage is let go only after the fill has
  // used it.
  if (contour.capacity() > kKeptSpans) contour = {};
  if (pen_.IsNull() || count < 2) return;
  if (pen_.IsThin()) {
    ThinPolyline(std::vector<IPoint>(points, points + count), true);
    return;
  }
  Path outline;
  outline.MoveTo({double(points[0].x), double(points[0].y)});
  for (size_t i = 1; i < count; ++i) outline.LineTo({double(points[i].x), double(points[i].y)});
  outline.Close();
  StrokeWide(outline);
}

// ---- Pixels ----

void Canvas::SetPixel(int x, int y, Color32 c) {
  // Writes the colour directly, so the clip applies but the raster operation does not.
  if (PointVisible(x, y)) surface_->Row(y)[x] = Opaque(c);
}

Color32 Canvas::GetPixel(int x, int y) const { return surface_->GetPixel(x, y); }

// ---- Regions ----

void Canvas::FillRegion(const Region& region, const Brush& brush) {
  if (brush.IsNull()) return;
  // Starting from the clip's bounds throws away far-off parts cheaply; PaintRect still cuts each
  // rectangle to the exact clip.
  Region visible(clipBox_);
  visible.Combine(visible, region, RegionOp::And);
  const PaintSource source = BrushSource(brush);
  for (const IRect& r : visible.Rects()) PaintRect(r, source);
}

// The frame is the part of the region that the region moved by the frame's
// width or height in any of the four directions does not cover.
void Canvas::FrameRegion(const Region& region, const Brush& brush, int width, int height) {
  // A negative size counts as 0. Moving by 0 removes nothing, so with both sizes 0 the frame is
  // empty.
  width = std::clamp(width, 0, 1 << 20);
  height = std::clamp(height, 0, 1 << 20);
  Region inner = region;
  const int moves[4][2] = {{width, 0}, {-width, 0}, {0, height}, {0, -height}};
  for (const auto& m : moves) {
    Region moved = region;
    moved.Offset(m[0], m[1]);
    // A pixel stays in the inner part only if all four moved copies cover it. For a 10 by 10
    // square with width 2 and height 1, that leaves columns 2 to 7 and rows 1 to 8.
    inner.Combine(inner, moved, RegionOp::And);
  }
  Region frame;
  frame.Combine(region, inner, RegionOp::Diff);
  FillRegion(frame, brush);
}

void Canvas::InvertRegion(const Region& region) {
  const Rop2 saved = rop2_;
  rop2_ = Rop2::Not;
  // The operation inverts what is on the surface whatever the source colour, so any brush that is
  // not null will do.
  FillRegion(region, Brush::Solid(Color32{}));
  rop2_ = saved;
}

// ---- Paths ----

void Canvas::BeginPath() {
  // Starting again throws away a path that was recorded or finished but not used.
  path_.Clear();
  recording_ = true;
  pathReady_ = false;
}

void Canvas::EndPath() {
  if (!recording_) return;
  recording_ = false;
  // Only a path ended this way can be filled, stroked or made a region; those calls return false
  // before that.
  pathReady_ = true;
}

void Canvas::AbortPath() {
  path_.Clear();
  recording_ = false;
  pathReady_ = false;
}

void Canvas::CloseFigure() {
  if (recording_) path_.Close();
}

bool Canvas::FillPath() {
  if (!pathReady_) return false;
  FillContours(path_.Contours(), fillMode_);
  // The path is used up even when the brush is null and nothing was painted.
  AbortPath();
  return true;
}

bool Canvas::StrokePath() {
  if (!pathReady_) return false;
  StrokeFigures(path_);
  AbortPath();
  return true;
}

bool Canvas::StrokeAndFillPath() {
  if (!pathReady_) return false;
  // Open figures are closed first, so the outline also runs along the closing edge that the fill
  // implies.
  path_.CloseFigures();
  FillContours(path_.Contours(), fillMode_);
  StrokeFigures(path_);
  AbortPath();
  return true;
}

std::optional<Region> Canvas::PathToRegion() {
  if (!pathReady_) return std::nullopt;
  // The spans of one path at a time, their storage kept for the next path
  // unless it grew large.
  thread_local std::vector<Span> spans;
  spans.clear();
  // Scanned within fixed bounds rather than the clip's, so the region does not depend on the clip
  // in force.
  ScanPolygon(path_.Contours(), fillMode_, kPolygonRegionBounds, spans);
  AbortPath();
  Region region = Region::FromSpans(spans);
  constexpr size_t kKeptSpans = size_t(1) << 16;
  if (spans.capacity() > kKeptSpans) spans = {};
  return region;
}

bool Canvas::ClipToPath(RegionOp op) {
  std::optional<Region> region = PathToRegion();
  if (!region) return false;
  // A clip that comes out empty still counts as success; false means only that no finished path
  // was there.
  CombineClip(*region, op);
  return true;
}

}  // namespace os
