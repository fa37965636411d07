/*
 * Records a path as a list of moves, lines, curves and closes, and turns it into polylines. The
 * drawing calls append elements while tracking the current point and whether a figure is open; a
 * line or curve outside an open figure first adds a Move, so Flatten has a figure to append to.
 * Flatten replays the list, and Contours keeps just the points.
 */
#include "engine/os/path.h"

#include <cmath>

namespace os {
namespace {

constexpr double kTolerance = 0.1;
// Bounds one curve to 2^16 = 65536 segments.
constexpr int kMaxDepth = 16;

PointD Mid(PointD a, PointD b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

double DistanceToLine(PointD p, PointD a, PointD b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double len = std::hypot(dx, dy);
  // With both ends in one place there is no line to measure from, and the division below would be
  // by zero.
  if (len == 0) return std::hypot(p.x - a.x, p.y - a.y);
  return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
}

// Appends the end of each flat piece but not p0, which the caller has already stored.
void FlattenBezier(PointD p0, PointD p1, PointD p2, PointD p3, int depth, std::vector<PointD>& out) {
  const bool flat = DistanceToLine(p1, p0, p3) <= kTolerance && DistanceToLine(p2, p0, p3) <= kTolerance;
  // NaN fails every comparison, so without the finite test such a curve would be split down to the
  // full depth.
  if (flat || depth >= kMaxDepth || !std::isfinite(p0.x + p1.x + p2.x + p3.x + p0.y + p1.y + p2.y + p3.y)) {
    out.push_back(p3);
    return;
  }
  // Halves the curve by repeated midpoints: (0,0) (0,4) (4,4) (4,0) gives ab (1,3), bc (3,3) and m
  // (2,3), the point where both halves meet.
  const PointD a = Mid(p0, p1), b = Mid(p1, p2), c = Mid(p2, p3);
  const PointD ab = Mid(a, b), bc = Mid(b, c);
  const PointD m = Mid(ab, bc);
  FlattenBezier(p0, a, ab, m, depth + 1, out);
  FlattenBezier(m, bc, c, p3, depth + 1, out);
}

}  // namespace

void Path::MoveTo(PointD p) {
  elements_.push_back({Op::Move, {p, {}, {}}});
  last_ = p;
  figureStart_ = p;
  open_ = true;
}

void Path::LineTo(PointD p) {
  if (!open_) MoveTo(last_);
  elements_.push_back({Op::Line, {p, {}, {}}});
  last_ = p;
}

void Path::BezierTo(PointD c1, PointD c2, PointD end) {
  if (!open_) MoveTo(last_);
  elements_.push_back({Op::Bezier, {c1, c2, end}});
  last_ = end;
}

void Path::Close() {
  if (!open_) return;
  elements_.push_back({Op::Close, {}});
  // A line drawn next starts from the closed figure's first point.
  last_ = figureStart_;
  open_ = false;
}

// Move Line Move Line becomes Move Line Close Move Line Close; figures already closed get no
// second Close.
void Path::CloseFigures() {
  std::vector<Element> closed;
  closed.reserve(elements_.size() + 8);
  bool open = false;
  for (const Element& e : elements_) {
    if (e.op == Op::Move && open) closed.push_back({Op::Close, {}});
    closed.push_back(e);
    open = e.op == Op::Move ? true : e.op == Op::Close ? false : open;
  }
  if (open) closed.push_back({Op::Close, {}});
  elements_ = std::move(closed);
  if (open_) last_ = figureStart_;
  open_ = false;
}

void Path::Clear() {
  elements_.clear();
  open_ = false;
}

std::vector<Path::Figure> Path::Flatten() const {
  std::vector<Figure> figures;
  PointD at{};
  for (const Element& e : elements_) {
    switch (e.op) {
      case Op::Move:
        figures.push_back({{e.p[0]}, false});
        at = e.p[0];
        break;
      case Op::Line:
        figures.back().points.push_back(e.p[0]);
        at = e.p[0];
        break;
      case Op::Bezier:
        FlattenBezier(at, e.p[0], e.p[1], e.p[2], 0, figures.back().points);
        at = e.p[2];
        break;
      case Op::Close:
        figures.back().closed = true;
        at = figures.back().points.front();
        break;
    }
  }
  return figures;
}

std::vector<Contour> Path::Contours() const {
  std::vector<Contour> contours;
  // The closed flag is dropped, so open and closed figures look alike to the caller.
  for (Figure& f : Flatten()) contours.push_back(std::move(f.points));
  return contours;
}

}  // namespace os
