// Wide pens: Cairo strokes the path without anti-aliasing into an 8-bit
// mask, whose covered pixels then go through the raster operation.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/os/canvas.h"
#include "engine/os/canvas_paint.h"

namespace os {
namespace {

// Turns a wide pen's path into pixel spans. StrokeWide bounds the path, limits that box to the
// clip box, has Cairo stroke into a mask of that size and collects the covered runs for
// PaintSpans. A dashed pen on an opaque background needs a second, undashed mask to find its gaps.
// CairoMask owns its surface and releases it on every return path.
struct CairoMask {
  cairo_surface_t* surface = nullptr;
  ~CairoMask() {
    if (surface) cairo_surface_destroy(surface);
  }
};

// Dash lengths of a geometric pen in multiples of its width.
std::vector<double> GeometricDashes(const Pen& pen) {
  const double w = std::max(pen.width, 1);
  std::vector<double> units;
  switch (pen.style) {
    case PenStyle::Dash:
      units = {3, 1};
      break;
    case PenStyle::Dot:
      units = {1, 1};
      break;
    case PenStyle::DashDot:
      units = {3, 1, 1, 1};
      break;
    case PenStyle::DashDotDot:
      units = {3, 1, 1, 1, 1, 1};
      break;
    case PenStyle::User:
      // User lengths are in pixels, not widths. Dividing by w here cancels the multiplication
      // below: a length of 7 with width 3 comes out as 7 again.
      for (int d : pen.dashes) units.push_back(std::clamp(d, 1, 1 << 20) / w);
      break;
    default:
      break;
  }
  for (double& u : units) u *= w;
  return units;
}

void Replay(cairo_t* cr, const Path& path) {
  for (const Path::Element& e : path.Elements()) {
    switch (e.op) {
      case Path::Op::Move:
        cairo_move_to(cr, e.p[0].x, e.p[0].y);
        break;
      case Path::Op::Line:
        cairo_line_to(cr, e.p[0].x, e.p[0].y);
        break;
      case Path::Op::Bezier:
        cairo_curve_to(cr, e.p[0].x, e.p[0].y, e.p[1].x, e.p[1].y, e.p[2].x, e.p[2].y);
        break;
      case Path::Op::Close:
        cairo_close_path(cr);
        break;
    }
  }
}

// Strokes into a mask of `box`; false when Cairo could not make one.
bool RenderStroke(const Path& path, const Pen& pen, const IRect& box, const std::vector<double>& dashes,
                  CairoMask& out) {
  out.surface = cairo_image_surface_create(CAIRO_FORMAT_A8, box.Width(), box.Height());
  // Cairo reports failure through the surface's status, not a null pointer; the error surface is
  // still released by CairoMask.
  if (cairo_surface_status(out.surface) != CAIRO_STATUS_SUCCESS) return false;
  cairo_t* cr = cairo_create(out.surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  // Path coordinates are pixel indices: the pen is centred on pixel centres.
  cairo_translate(cr, 0.5 - box.left, 0.5 - box.top);
  cairo_set_line_width(cr, std::max(pen.width, 1));
  cairo_set_miter_limit(cr, 10);
  cairo_line_cap_t cap = CAIRO_LINE_CAP_ROUND;
  cairo_line_join_t join = CAIRO_LINE_JOIN_ROUND;
  // Pens that are not geometric keep round caps and joins whatever their cap and join fields say.
  if (pen.geometric) {
    cap = pen.cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
          : pen.cap == LineCap::Flat ? CAIRO_LINE_CAP_BUTT
                                     : CAIRO_LINE_CAP_ROUND;
    join = pen.join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
           : pen.join == LineJoin::Miter ? CAIRO_LINE_JOIN_MITER
                                         : CAIRO_LINE_JOIN_ROUND;
  }
  cairo_set_line_cap(cr, cap);
  cairo_set_line_join(cr, join);
  // Cairo rejects patterns that are negative or all zero; GeometricDashes yields positive lengths
  // only.
  if (!dashes.empty()) cairo_set_dash(cr, dashes.data(), int(dashes.size()), 0);
  Replay(cr, path);
  cairo_stroke(cr);
  cairo_destroy(cr);
  // Pending drawing must reach the memory before Covered reads the bytes directly.
  cairo_surface_flush(out.surface);
  return true;
}

// Cairo keeps coordinates in 24.8 fixed point. A path reaching farther than
// this is flattened and its segments cut to the area that can show.
constexpr double kCairoReach = double(1 << 22);

// Cuts a segment to a rectangle by narrowing the range t0..t1 of its parameter, one edge at a
// time. A level segment from x = -10 to 30, cut to 0..20, gets t0 = 0.25 and t1 = 0.75, so its
// ends become 0 and 20. Returns false, with a and b untouched, when nothing remains.
bool ClipSegment(PointD& a, PointD& b, double x0, double y0, double x1, double y1) {
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this edge: it is either wholly outside or not limited by it,
    // and dividing would fail.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, r);
    } else {
      t1 = std::min(t1, r);
    }
  }
  if (t0 > t1) return false;
  // The new start waits in a local because the new end is still computed from the old a.
  const PointD start{a.x + t0 * dx, a.y + t0 * dy};
  b = {a.x + t1 * dx, a.y + t1 * dy};
  a = start;
  return true;
}

Path CutToReach(const Path& path, const IRect& box) {
  // The cut lies 1024 pixels outside the mask, which keeps the new segment ends away from its
  // border.
  const double x0 = box.left - 1024.0, y0 = box.top - 1024.0, x1 = box.right + 1024.0, y1 = box.bottom + 1024.0;
  Path out;
  for (const Path::Figure& f : path.Flatten()) {
    std::vector<PointD> pts = f.points;
    // The loop joins neighbouring points only, so a closed figure needs its first point repeated
    // to get its last side.
    if (f.closed && !pts.empty()) pts.push_back(pts.front());
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      PointD a = pts[i], b = pts[i + 1];
      if (!ClipSegment(a, b, x0, y0, x1, y1)) continue;
      out.MoveTo(a);
      out.LineTo(b);
    }
  }
  return out;
}

bool Covered(const CairoMask& m, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(m.surface);
  // Rows are stride bytes apart, which may exceed the width. Without anti-aliasing a byte is 0 or
  // 255, so the threshold merely separates the two.
  return data[size_t(y) * size_t(cairo_image_surface_get_stride(m.surface)) + size_t(x)] >= 128;
}

}  // namespace

void Canvas::StrokeWide(const Path& path) {
  if (pen_.IsNull() || path.IsEmpty()) return;
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  double x0 = kInfinity, y0 = kInfinity, x1 = -kInfinity, y1 = -kInfinity;
  for (const Path::Element& e : path.Elements()) {
    // A curve stays within the hull of its start and control points, so counting all three points
    // may make the box too large but not too small. Close carries no point.
    const int n = e.op == Path::Op::Bezier ? 3 : e.op == Path::Op::Close ? 0 : 1;
    for (int i = 0; i < n; ++i) {
      x0 = std::min(x0, e.p[i].x);
      y0 = std::min(y0, e.p[i].y);
      x1 = std::max(x1, e.p[i].x);
      y1 = std::max(y1, e.p[i].y);
    }
  }
  // Bounds still infinite mean that no element supplied a point.
  if (!(x0 <= x1 && y0 <= y1)) return;
  // Room for round caps and miter joins (limit 10).
  const double margin = 6.0 * std::max(pen_.width, 1) + 2;
  IRect box{int(std::max(double(clipBox_.left), std::floor(x0 - margin))),
            int(std::max(double(clipBox_.top), std::floor(y0 - margin))),
            int(std::min(double(clipBox_.right), std::ceil(x1 + margin))),
            int(std::min(double(clipBox_.bottom), std::ceil(y1 + margin)))};
  if (box.IsEmpty()) return;

  // The limit of 4194304 is half of what 24.8 fixed point can hold, leaving room for the offset
  // and the pen's width.
  const bool farOut = std::max({std::fabs(x0), std::fabs(y0), std::fabs(x1), std::fabs(y1)}) > kCairoReach;
  const Path cut = farOut ? CutToReach(path, box) : Path();
  const Path& stroked = farOut ? cut : path;

  const bool dashed = pen_.geometric && pen_.style != PenStyle::Solid && !GeometricDashes(pen_).empty();
  CairoMask on, all;
  if (!RenderStroke(stroked, pen_, box, dashed ? GeometricDashes(pen_) : std::vector<double>{}, on)) return;
  const bool fillGaps = dashed && backgroundMode_ == BackgroundMode::Opaque;
  // Both masks are made before anything is painted, so a failure leaves the canvas unchanged.
  if (fillGaps && !RenderStroke(stroked, pen_, box, {}, all)) return;

  std::vector<Span> penSpans, gapSpans;
  // Gathers the longest covered runs of each row and moves them from mask to canvas coordinates.
  // With box.left = 100, covered pixels 3 to 5 become the span 103 to 106, end excluded.
  auto collect = [&](auto&& covered, std::vector<Span>& spans) {
    for (int y = 0; y < box.Height(); ++y) {
      for (int x = 0; x < box.Width();) {
        if (!covered(x, y)) {
          ++x;
          continue;
        }
        int end = x;
        while (end < box.Width() && covered(end, y)) ++end;
        spans.push_back({box.top + y, box.left + x, box.left + end});
        x = end;
      }
    }
  };
  collect([&](int x, int y) { return Covered(on, x, y); }, penSpans);
  if (fillGaps) {
    // Gaps are what the solid stroke covers and the dashes do not. The two sets share no pixel, so
    // the raster operation does not act on a gap and a dash at the same place.
    collect([&](int x, int y) { return Covered(all, x, y) && !Covered(on, x, y); }, gapSpans);
    PaintSource gap;
    gap.color = Opaque(backgroundColor_);
    PaintSpans(gapSpans, gap);
  }
  PaintSpans(penSpans, PenSource());
}

}  // namespace os
