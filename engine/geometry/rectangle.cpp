#include "engine/geometry/rectangle.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/memory.h"
#include "engine/geometry/hit_test.h"
#include "engine/geometry/screen_metrics.h"

namespace {

int32_t LastPixel(int32_t edge) { return edge == INT32_MIN ? INT32_MIN : edge - 1; }

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Overlap(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

// The window system's union: empty rectangles are left out.
RECT Union(const RECT& a, const RECT& b) {
  if (IsEmpty(a)) return IsEmpty(b) ? RECT{0, 0, 0, 0} : b;
  if (IsEmpty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// Stores the rectangle between the edges when it is kept, else the zero rectangle.
unsigned char KeepEdges(XYWH& out, bool kept, float x, float y, float right, float bottom) {
  out = kept ? XYWH{x, y, right - x, bottom - y} : zeroRect;
  return kept ? 1 : 0;
}

// The coordinate along one axis nearer to v of the ends e1 and e2 (e2 on a
// tie), or v itself when it lies between them.
float ClampToEnds(float v, float e1, float e2) {
  if (v >= std::min(e1, e2) && v <= std::max(e1, e2)) return v;
  return std::fabs(v - e1) < std::fabs(v - e2) ? e1 : e2;
}

XY PolygonPoint(const float* f, int k) { return XY{f[2 * k], f[2 * k + 1]}; }

// Where q lies against the line of the inside test's ray from p. The ray runs
// toward +x with a slope of 0.2 (direction (5, 1)), slanted so that it does
// not run along horizontal edges. The value is positive below the line (y
// grows downward) and 0 on it. For coordinates of like magnitude the
// differences of floats and their small multiples are exact in double, so
// the sign is exact; and a vertex's side depends on the vertex alone, so the
// two edges that meet there always agree on it.
double SideOfRay(XY q, XY p) { return 5 * (double(q.y) - p.y) - (double(q.x) - p.x); }

// Twice the signed area of the triangle p, a, b; products of two float
// differences are exact in double, so its sign is exact as above.
double Turn(XY p, XY a, XY b) {
  return (double(a.x) - p.x) * (double(b.y) - p.y) - (double(a.y) - p.y) * (double(b.x) - p.x);
}

// The even-odd count of the polygon's edges that cross the ray from p; the
// edge from the last point to the first closes it (an edge of no length when
// the polygon is already closed). Half-open rule: a vertex on the ray's line
// counts as lying below it, so the two edges that meet at a vertex the ray
// passes through count it once where the outline crosses the ray and not at
// all where it only touches it.
bool InsideByRay(const float* f, int n, XY p) {
  bool inside = false;
  XY a = PolygonPoint(f, n - 1);
  bool aAbove = SideOfRay(a, p) < 0;
  for (int k = 0; k < n; ++k) {
    XY b = PolygonPoint(f, k);
    bool bAbove = SideOfRay(b, p) < 0;
    // An edge that crosses the line crosses the ray when the crossing lies
    // ahead of p: the turn p, a, b then has the sign that goes with the
    // edge's direction across the line (an edge through p counts as neither).
    if (aAbove != bAbove) {
      double turn = Turn(p, a, b);
      if (turn != 0 && (turn > 0) == aAbove) inside = !inside;
    }
    a = b;
    aAbove = bAbove;
  }
  return inside;
}

}  // namespace

unsigned char PointInRect(float px, float py, float x, float y, float w, float h) {
  return x <= px && px < x + w && y <= py && py < y + h;
}

void MakeXYWH(XYWH& out, float x1, float y1, float x2, float y2) {
  float pixel = GetScreenMetrics().pixelUnit[0];
  out = XYWH{std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1) + pixel, std::fabs(y2 - y1) + pixel};
}

void MakeRECT(const XY& position, const WH& size, XYWH& out) { out = XYWH{position.x, position.y, size.w, size.h}; }

RECT MakeRECT(float x, float y, float w, float h) {
  const ScreenMetrics& m = GetScreenMetrics();
  return RECT{m.PixelX(x), m.PixelY(y), LastPixel(m.PixelX(x + w)), LastPixel(m.PixelY(y + h))};
}

RECT MakeRECTFromPoints(float x1, float y1, float x2, float y2) {
  const ScreenMetrics& m = GetScreenMetrics();
  int32_t px1 = m.PixelX(x1), px2 = m.PixelX(x2), py1 = m.PixelY(y1), py2 = m.PixelY(y2);
  return RECT{std::min(px1, px2), std::min(py1, py2), std::max(px1, px2), std::max(py1, py2)};
}

unsigned char IntersectRect(XYWH& out, const XYWH& a, const XYWH& b) {
  float x = std::max(a.x, b.x);
  float y = std::max(a.y, b.y);
  float right = std::min(a.x + a.w, b.x + b.w);
  float bottom = std::min(a.y + a.h, b.y + b.h);
  return KeepEdges(out, x <= right && y <= bottom, x, y, right, bottom);
}

unsigned char RectIntersect(const XYWH& a, const XYWH& b) {
  XYWH scratch;
  return IntersectRect(scratch, a, b);
}

unsigned char RectContain(const XYWH& a, const XYWH& b) {
  return a.x <= b.x && a.y <= b.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
}

unsigned char UnionRect(XYWH& out, const XYWH& a, const XYWH& b) {
  float x = std::min(a.x, b.x);
  float y = std::min(a.y, b.y);
  float right = std::max(a.x + a.w, b.x + b.w);
  float bottom = std::max(a.y + a.h, b.y + b.h);
  return KeepEdges(out, x < right && y < bottom, x, y, right, bottom);
}

unsigned char RectUnion(const XYWH& a, const XYWH& b) {
  XYWH scratch;
  return UnionRect(scratch, a, b);
}

unsigned char IntersectRect(RECT& out, const RECT& a, const RECT& b) {
  RECT r = Overlap(a, b);
  if (r.left <= r.right && r.top <= r.bottom) {
    out = r;
    return 1;
  }
  out = RECT{0, 0, 0, 0};
  return 0;
}

unsigned char RectContain(const RECT& a, const RECT& b) {
  return a.left <= b.left && a.top <= b.top && b.bottom <= a.bottom && b.right <= a.right;
}

unsigned char RectIntersect(const RECT& a, const RECT& b) { return !IsEmpty(Overlap(a, b)); }

unsigned char UnionRect(RECT& out, const RECT& a, const RECT& b) {
  out = Union(a, b);
  return !IsEmpty(out);
}

unsigned char RectUnion(const RECT& a, const RECT& b) { return !IsEmpty(Union(a, b)); }

float DistanceFromLine(float px, float py, float x1, float y1, float x2, float y2) {
  float dx, dy;
  GetSegmentOffset(&dx, &dy, px, py, x1, y1, x2, y2);
  return dx * dx + dy * dy;
}

void GetSegmentFoot(float* fx, float* fy, float px, float py, float x1, float y1, float x2, float y2) {
  if (!fx || !fy) return;
  // Axis-parallel segments have no finite slope or inverse slope: their foot
  // is the nearer point of the segment along its own axis.
  if (x1 == x2) {
    *fx = x1;
    *fy = ClampToEnds(py, y1, y2);
    return;
  }
  if (y1 == y2) {
    *fx = ClampToEnds(px, x1, x2);
    *fy = y1;
    return;
  }
  double m = (double(y2) - y1) / (double(x2) - x1);
  double b = y2 - m * x2;
  double x = (px / m + py - b) / (m + 1 / m);
  if (x < std::min(x1, x2) || x > std::max(x1, x2)) {
    bool first = std::fabs(x - x1) < std::fabs(x - x2);
    *fx = first ? x1 : x2;
    *fy = first ? y1 : y2;
    return;
  }
  *fx = float(x);
  *fy = float(m * x + b);
}

void GetSegmentOffset(float* dx, float* dy, float px, float py, float x1, float y1, float x2, float y2) {
  if (!dx || !dy) return;
  float fx, fy;
  GetSegmentFoot(&fx, &fy, px, py, x1, y1, x2, y2);
  *dx = px - fx;
  *dy = py - fy;
}

float GetHitRayLength(const GeoStream* polygon, float px) {
  XY low, high;
  GetMax(2, polygon, low, high);
  return 2 * std::max(std::fabs(px - low.x), std::fabs(px - high.x));
}

void PolygonInsideTest(const GeoStream* polygon, float px, float py, uint32_t& hit, float /*tolerance*/) {
  int n = PointCount(polygon, 2);
  if (n >= 2 && InsideByRay(polygon->Elements(), n, XY{px, py})) hit = kHitInside;
}

void CommonHitTest(const GeoStream* polygon, float px, float py, uint32_t& hit, uint32_t insideTest,
                   float tolerance, int& index) {
  hit = 0;
  int n = PointCount(polygon, 2);
  if (n == 0) return;
  XY low, high;
  GetMax(2, polygon, low, high);
  if (px < low.x || px > high.x || py < low.y || py > high.y) return;

  const float* f = polygon->Elements();
  GeoStream* closedCopy = nullptr;
  if (!(PolygonPoint(f, 0) == PolygonPoint(f, n - 1))) {
    if (int64_t(n) * 2 + 2 > INT_MAX) return;
    closedCopy = NewGeoStream(2 * n + 2);
    if (!closedCopy) return;
    std::copy(f, f + 2 * n, closedCopy->Elements());
    closedCopy->Elements()[2 * n] = f[0];
    closedCopy->Elements()[2 * n + 1] = f[1];
  }
  const GeoStream* closed = closedCopy ? closedCopy : polygon;
  XY scratch;
  EdgeHitTest(closed, px, py, tolerance, hit, index, scratch);
  if (hit == 0 && insideTest) PolygonInsideTest(closed, px, py, hit, tolerance);
  MemFree(closedCopy);
}

unsigned char Contain(const DynamicStream<int>& list, int key) {
  for (int i = 0; i < list.count; ++i)
    if (list.data[i] == key) return 1;
  return 0;
}
