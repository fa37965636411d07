#include "engine/os/scan_convert.h"

#include <algorithm>
#include <cmath>

namespace os {
namespace {

struct Edge {
  double x0;    // x at y0
  double y0;    // upper end
  double y1;    // lower end
  double dxdy;  // x change per unit of y
  int dir;      // +1 when the contour runs downwards here, -1 upwards
  int firstRow;
  int endRow;
};

// An edge that crosses the current row, and where.
struct Crossing {
  double x;
  int dir;
  const Edge* edge;
};

// First pixel whose centre is at or right of x, clamped into [lo, hi].
inline int PixelAtOrAfter(double x, int lo, int hi) {
  const double v = x - 0.5;
  if (!(v > lo)) return lo;  // also catches NaN
  if (v > hi) return hi;
  const int whole = int(v);  // in range now; truncation is the ceiling except for positive fractions
  return whole < v ? whole + 1 : whole;
}

void CollectEdges(const std::vector<Contour>& contours, const IRect& limit, std::vector<Edge>& edges) {
  edges.clear();
  for (const Contour& c : contours) {
    const size_t n = c.size();
    if (n < 2) continue;
    for (size_t i = 0; i < n; ++i) {
      PointD a = c[i];
      PointD b = c[(i + 1) % n];
      if (a.y == b.y || !std::isfinite(a.y) || !std::isfinite(b.y) || !std::isfinite(a.x) || !std::isfinite(b.x))
        continue;
      int dir = 1;
      if (a.y > b.y) {
        std::swap(a, b);
        dir = -1;
      }
      Edge e;
      e.x0 = a.x;
      e.y0 = a.y;
      e.y1 = b.y;
      e.dxdy = (b.x - a.x) / (b.y - a.y);
      e.dir = dir;
      // Rows whose centre y + 0.5 lies in [y0, y1).
      e.firstRow = PixelAtOrAfter(a.y, limit.top, limit.bottom);
      e.endRow = PixelAtOrAfter(b.y, limit.top, limit.bottom);
      if (e.firstRow < e.endRow) edges.push_back(e);
    }
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.firstRow < r.firstRow; });
}

// Most rows cross a handful of edges in nearly the order of the row above:
// insertion sort beats the general sort there.
void SortCrossings(std::vector<Crossing>& crossings) {
  if (crossings.size() > 16) {
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    return;
  }
  for (size_t i = 1; i < crossings.size(); ++i) {
    const Crossing c = crossings[i];
    size_t j = i;
    for (; j > 0 && c.x < crossings[j - 1].x; --j) crossings[j] = crossings[j - 1];
    crossings[j] = c;
  }
}

inline void EmitSpan(int y, double xa, double xb, const IRect& limit, std::vector<Span>& out) {
  const int x0 = PixelAtOrAfter(xa, limit.left, limit.right);
  const int x1 = PixelAtOrAfter(xb, limit.left, limit.right);
  if (x0 < x1) out.push_back(Span{y, x0, x1});
}

}  // namespace

void ScanPolygon(const std::vector<Contour>& contours, FillMode mode, const IRect& limit, std::vector<Span>& out) {
  if (limit.IsEmpty()) return;
  // Working storage kept between calls: a canvas fills many small polygons.
  thread_local std::vector<Edge> edges;
  // The edges crossing the current row, kept sorted by x from row to row.
  thread_local std::vector<Crossing> crossings;
  CollectEdges(contours, limit, edges);
  if (edges.empty()) return;
  int lastRow = limit.top;
  for (const Edge& e : edges) lastRow = std::max(lastRow, e.endRow);

  crossings.clear();
  size_t next = 0;
  for (int y = edges.front().firstRow; y < lastRow; ++y) {
    for (; next < edges.size() && edges[next].firstRow <= y; ++next) {
      crossings.push_back({0, edges[next].dir, &edges[next]});
    }
    const auto ended = [y](const Crossing& c) { return c.edge->endRow <= y; };
    crossings.erase(std::remove_if(crossings.begin(), crossings.end(), ended), crossings.end());
    if (crossings.empty()) {
      if (next < edges.size()) y = edges[next].firstRow - 1;
      continue;
    }
    const double yc = y + 0.5;
    for (Crossing& c : crossings) c.x = c.edge->x0 + (yc - c.edge->y0) * c.edge->dxdy;
    SortCrossings(crossings);
    if (mode == FillMode::Alternate) {
      for (size_t i = 0; i + 1 < crossings.size(); i += 2) EmitSpan(y, crossings[i].x, crossings[i + 1].x, limit, out);
    } else {
      int winding = 0;
      double start = 0;
      for (const Crossing& c : crossings) {
        const int before = winding;
        winding += c.dir;
        if (before == 0 && winding != 0) start = c.x;
        if (before != 0 && winding == 0) EmitSpan(y, start, c.x, limit, out);
      }
    }
  }
  // Keep the storage of small polygons only.
  constexpr size_t kKeptEdges = 1024;
  if (edges.capacity() > kKeptEdges) edges = {};
  if (crossings.capacity() > kKeptEdges) crossings = {};
}

}  // namespace os
