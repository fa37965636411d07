// Ellipses, arcs, pies and chords. The ellipse of a box (right and bottom
// excluded) takes the pixels whose centres lie inside it; a one-pixel pen
// draws the pixels of that shape that touch its outside, so outline and
// filling never overlap.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/os/canvas.h"
#include "engine/os/canvas_paint.h"

namespace os {
namespace {

// Fills and outlines ellipses and their cut versions, all through one routine. The filling is
// gathered as row spans and painted first. The outline then takes one of two routes: a solid
// one-pixel pen picks pixels row by row and adds straight edges with ThinLine, while wide or
// dashed pens get a Bezier path for StrokeFigures. Angles are in radians and grow counterclockwise
// on screen. EllipseGeometry works in continuous coordinates, but outline points and paths are
// pixel indices, which are 0.5 less.
enum ShapeKind { kEllipse, kArc, kPie, kChord };

constexpr double kTwoPi = 2 * std::numbers::pi;

struct EllipseGeometry {
  double cx, cy, rx, ry;  // continuous: pixel x covers [x, x + 1)
  IRect box;

  explicit EllipseGeometry(const IRect& b)
      : cx((double(b.left) + b.right) / 2),
        cy((double(b.top) + b.bottom) / 2),
        rx((double(b.right) - b.left) / 2),
        ry((double(b.bottom) - b.top) / 2),
        box(b) {}

  // First and last pixel of row y (lo > hi outside the box).
  void Row(int y, int& lo, int& hi) const {
    if (y < box.top || y >= box.bottom) {
      lo = 1;
      hi = 0;
      return;
    }
    // Solves the ellipse equation at the row's pixel centres. For a 4 x 4 box at the origin, row 0
    // has dy = -0.75 and h = 1.32, giving pixels 1 to 2; row 1 gives 0 to 3.
    const double dy = (y + 0.5 - cy) / ry;
    const double h = rx * std::sqrt(std::max(0.0, 1 - dy * dy));
    lo = int(std::clamp(std::ceil(cx - h - 0.5), double(box.left), double(box.right - 1)));
    hi = int(std::clamp(std::floor(cx + h - 0.5), double(box.left), double(box.right - 1)));
    // Near the tip of a narrow ellipse no pixel centre may lie inside. In a box 2 wide and 10
    // high, row 0 computes lo = 1 and hi = 0, so the middle pixel 1 is taken instead.
    if (lo > hi) lo = hi = int(std::clamp(std::floor(cx), double(box.left), double(box.right - 1)));  // stay connected
  }
  // The inner part of row y: pixels whose four neighbours are all inside.
  void Inner(int y, int& a, int& b) const {
    int lo, hi;
    Row(y, lo, hi);
    a = lo + 1;
    b = hi - 1;
    // In the 4 x 4 case, row 1 shrinks from 0..3 to 1..2, and row 0 (1..2) leaves that unchanged.
    // The first and last rows have a neighbour outside the box, so their inner part is empty.
    for (int n : {y - 1, y + 1}) {
      Row(n, lo, hi);
      if (lo > hi) {
        a = 1;
        b = 0;
        return;
      }
      a = std::max(a, lo);
      b = std::min(b, hi);
    }
  }
  // Screen y grows downwards, so it is negated to make angles counterclockwise.
  double Angle(double x, double y) const { return std::atan2(-(y - cy), x - cx); }
};

struct Sector {
  double start = 0;
  double sweep = kTwoPi;
  bool Contains(double angle) const {
    // Both angles come from atan2, so their difference may be negative; the two added turns keep
    // fmod's result from being so. With start 170 and angle -170 degrees, -340 + 720 = 380 leaves
    // 20.
    const double d = std::fmod(angle - start + 2 * kTwoPi, kTwoPi);
    return d <= sweep;
  }
};

Sector MakeSector(const EllipseGeometry& g, IPoint from, IPoint to) {
  Sector s;
  s.start = g.Angle(from.x, from.y);
  const double end = g.Angle(to.x, to.y);
  s.sweep = std::fmod(end - s.start + 2 * kTwoPi, kTwoPi);
  // Two points in the same direction mean the whole ellipse, not an empty arc.
  if (s.sweep == 0) s.sweep = kTwoPi;
  return s;
}

// Where the ray at `angle` meets the ellipse through the pixel centres of the
// outline, in pixel indices.
PointD PointOnOutline(const EllipseGeometry& g, double angle) {
  const double a = std::max(g.rx - 0.5, 0.0), b = std::max(g.ry - 0.5, 0.0);
  const double c = std::cos(angle), s = std::sin(angle);
  // The ray's distance t to the outline satisfies t * t * q = 1. A zero radius makes its term
  // infinite when the ray has a component along it, so t becomes 0 and the point falls on the
  // centre without a division by zero.
  const double q = (a > 0 ? c * c / (a * a) : (c != 0 ? INFINITY : 0)) + (b > 0 ? s * s / (b * b) : (s != 0 ? INFINITY : 0));
  const double t = q > 0 && std::isfinite(q) ? 1 / std::sqrt(q) : 0;
  return {g.cx - 0.5 + t * c, g.cy - 0.5 - t * s};
}

IPoint ToPixel(PointD p) { return {int(std::floor(p.x + 0.5)), int(std::floor(p.y + 0.5))}; }

// The elliptical arc in pixel indices as Bezier curves of at most 90 degrees.
void AddArc(Path& path, const EllipseGeometry& g, double start, double sweep, bool move) {
  const double a = std::max(g.rx - 0.5, 0.0), b = std::max(g.ry - 0.5, 0.0);
  const double ox = g.cx - 0.5, oy = g.cy - 0.5;
  auto at = [&](double t) { return PointD{ox + a * std::cos(t), oy - b * std::sin(t)}; };
  auto tangent = [&](double t) { return PointD{-a * std::sin(t), -b * std::cos(t)}; };
  // The small subtraction stops rounding from adding a needless piece; the minimum of 1 keeps the
  // division below valid for a tiny sweep.
  const int pieces = std::max(1, int(std::ceil(sweep / (std::numbers::pi / 2) - 1e-9)));
  const double step = sweep / pieces;
  // Control point distance, as a fraction of the tangent, that fits a cubic to the arc; for a
  // quarter turn it is about 0.5523.
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  if (move) {
    path.MoveTo(at(start));
  } else {
    path.LineTo(at(start));
  }
  for (int i = 0; i < pieces; ++i) {
    const double t0 = start + step * i, t1 = t0 + step;
    const PointD p0 = at(t0), p3 = at(t1), d0 = tangent(t0), d1 = tangent(t1);
    path.BezierTo({p0.x + k * d0.x, p0.y + k * d0.y}, {p3.x - k * d1.x, p3.y - k * d1.y}, p3);
  }
}

}  // namespace

void Canvas::Ellipse(IRect box) { EllipseShape(box, kEllipse, {}, {}); }
void Canvas::Arc(IRect box, IPoint start, IPoint end) { EllipseShape(box, kArc, start, end); }
void Canvas::Pie(IRect box, IPoint start, IPoint end) { EllipseShape(box, kPie, start, end); }
void Canvas::Chord(IRect box, IPoint start, IPoint end) { EllipseShape(box, kChord, start, end); }

void Canvas::EllipseShape(IRect box, int kind, IPoint start, IPoint end) {
  if (box.left > box.right) std::swap(box.left, box.right);
  if (box.top > box.bottom) std::swap(box.top, box.bottom);
  const bool outlined = !pen_.IsNull();
  if (kind == kArc && !outlined) return;
  if (box.IsEmpty()) return;
  // Without a pen the shape loses its last column and row: a box from 0 to 10 fills 0 to 8. A box
  // one pixel wide or high paints nothing.
  if (!outlined) {
    --box.right;
    --box.bottom;
    if (box.IsEmpty()) return;
  }
  const EllipseGeometry g(box);
  const Sector sector = kind == kEllipse ? Sector{} : MakeSector(g, start, end);
  const PointD startPoint = PointOnOutline(g, sector.start);
  const PointD endPoint = PointOnOutline(g, sector.start + sector.sweep);
  // Chords keep the side of the line from start to end that holds the arc.
  auto onChordSide = [&](double x, double y) {
    // After a full turn the two ends coincide and give no line to test against.
    if (sector.sweep >= kTwoPi) return true;
    const double ax = startPoint.x + 0.5, ay = startPoint.y + 0.5, bx = endPoint.x + 0.5, by = endPoint.y + 0.5;
    // The sign of the cross product tells the side. With y downwards, a start at the right and an
    // end at the left keep the points above the line, where the counterclockwise arc runs.
    return (bx - ax) * (y - ay) - (by - ay) * (x - ax) >= 0;
  };
  auto keep = [&](int x, int y) {
    const double px = x + 0.5, py = y + 0.5;
    // Pixels around the centre are kept whatever their angle, so a narrow pie does not lose its
    // tip.
    if (kind == kPie) return sector.Contains(g.Angle(px, py)) || (std::fabs(px - g.cx) < 1 && std::fabs(py - g.cy) < 1);
    if (kind == kChord) return onChordSide(px, py);
    return true;
  };
  const bool thin = outlined && pen_.IsThin();
  const bool dashed = thin && !ThinDashes(pen_).empty();
  // Only rows and columns near the clip box are visited, however large the box.
  const int firstRow = std::max(box.top, clipBox_.top), endRow = std::min(box.bottom, clipBox_.bottom);
  const int firstCol = clipBox_.left - 1, lastCol = clipBox_.right;

  if (kind != kArc && !brush_.IsNull()) {
    std::vector<Span> fill;
    for (int y = firstRow; y < endRow; ++y) {
      int a, b;
      if (thin) {
        g.Inner(y, a, b);
      } else {
        g.Row(y, a, b);
      }
      a = std::max(a, firstCol);
      b = std::min(b, lastCol);
      // Whole rows need no test per pixel. Here b is the last pixel, while a span's end is
      // excluded, hence b + 1.
      if (kind == kEllipse) {
        if (a <= b) fill.push_back({y, a, b + 1});
        continue;
      }
      for (int x = a; x <= b;) {
        if (!keep(x, y)) {
          ++x;
          continue;
        }
        int run = x;
        while (run <= b && keep(run, y)) ++run;
        fill.push_back({y, x, run});
        x = run;
      }
    }
    PaintSpans(fill, BrushSource(brush_));
  }
  if (!outlined) return;

  if (!thin || dashed) {
    Path outline;
    const double sweep = kind == kEllipse ? kTwoPi : sector.sweep;
    if (kind == kPie) {
      outline.MoveTo({g.cx - 0.5, g.cy - 0.5});
      AddArc(outline, g, sector.start, sweep, false);
      outline.Close();
    } else {
      AddArc(outline, g, sector.start, sweep, true);
      if (kind != kArc) outline.Close();
    }
    StrokeFigures(outline);
    return;
  }
  const uint32_t color = PenSource().color;
  for (int y = firstRow; y < endRow; ++y) {
    int a, b, lo, hi;
    g.Inner(y, a, b);
    g.Row(y, lo, hi);
    for (int x = std::max(lo, firstCol); x <= std::min(hi, lastCol); ++x) {
      // Jumps over the inner part, which belongs to the filling. When that part is empty (1..0)
      // the test fails throughout and the entire row is outline.
      if (x >= a && x <= b) {
        x = b;
        continue;
      }
      if (kind == kEllipse || sector.Contains(g.Angle(x + 0.5, y + 0.5))) PaintPixel(x, y, color);
    }
  }
  if (kind == kEllipse) return;
  // An empty pattern never leaves its dash, so the straight edges are drawn unbroken.
  DashState solid({});
  const IPoint s = ToPixel(startPoint), e = ToPixel(endPoint);
  if (kind == kPie) {
    const IPoint c = ToPixel({g.cx - 0.5, g.cy - 0.5});
    ThinLine(s, c, solid);
    ThinLine(c, e, solid);
  } else if (kind == kChord) {
    ThinLine(e, s, solid);
  }
}

}  // namespace os
