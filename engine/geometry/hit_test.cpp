/*
 * Answers geometric queries on point sets, mostly packed float streams where point k begins k ·
 * step floats in. The two polyline tests walk the segments in order: the 2D one returns at the
 * first hit, while the 3D one goes on to the last segment and keeps the highest candidate offered.
 * The bounds functions hand a point accessor to one template, and the rectangles are built from
 * those bounds. The blend brings both streams to the same number of three-float points before
 * mixing them. Nothing is kept between calls.
 */
#include "engine/geometry/hit_test.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/core/memory.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/vector_geometry.h"

namespace {

XY Point2(const float* f, int step, int k) {
  const float* p = f + std::ptrdiff_t{k} * step;
  return XY{p[0], p[1]};
}

XYZ Point3(const float* f, int step, int k) {
  const float* p = f + std::ptrdiff_t{k} * step;
  return XYZ{p[0], p[1], p[2]};
}

void Widen(XY& low, XY& high, XY p) {
  low = XY{std::min(low.x, p.x), std::min(low.y, p.y)};
  high = XY{std::max(high.x, p.x), std::max(high.y, p.y)};
}

void Widen(XYZ& low, XYZ& high, XYZ p) {
  low = XYZ{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
  high = XYZ{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
}

// The bounds start from the first point, not from zero, so the origin is not drawn into them. The
// accessor is not called when n is 0 or less, which lets callers pass one that captures a null
// pointer.
template <class Point, class PointAt>
void Bounds(int64_t n, PointAt at, const Point& zero, Point& low, Point& high) {
  if (n <= 0) {
    low = high = zero;
    return;
  }
  low = high = at(0);
  for (int64_t k = 1; k < n; ++k) Widen(low, high, at(k));
}

float Distance2D(XY a, float px, float py) { return Distance(a, XY{px, py}); }

// True when both ends lie farther than the tolerance from p along x or along
// y, so that neither end nor any foot on the segment can be within it. The
// slack covers the rounding of a foot computed from the segment's direction.
bool FarFromSegment(XY a, XY b, XY p, float tolerance) {
  // With both x at 1000 and a tolerance of 0.5 the slack is 0.502. It may only widen the
  // tolerance: a segment rejected here is never measured.
  float slackX = tolerance + 1e-6f * (std::fabs(a.x) + std::fabs(b.x));
  float slackY = tolerance + 1e-6f * (std::fabs(a.y) + std::fabs(b.y));
  float ax = a.x - p.x, bx = b.x - p.x, ay = a.y - p.y, by = b.y - p.y;
  return (ax > slackX && bx > slackX) || (ax < -slackX && bx < -slackX) || (ay > slackY && by > slackY) ||
         (ay < -slackY && by < -slackY);
}

// z along the segment A-B at the foot (interpolated by x, else by y).
float HeightAt(XYZ a, XYZ b, XY foot) {
  if (a.x != b.x) return a.z + (b.z - a.z) * (foot.x - a.x) / (b.x - a.x);
  if (a.y != b.y) return a.z + (b.z - a.z) * (foot.y - a.y) / (b.y - a.y);
  // Both ends share x and y, so seen from above the segment is a point and its upper end counts.
  return std::max(a.z, b.z);
}

// A point of a stream resampled to three floats (z = 0 for 2D points).
XYZ Sample(const float* f, int step, int k) {
  const float* p = f + std::ptrdiff_t{k} * step;
  return XYZ{p[0], p[1], step == 3 ? p[2] : 0};
}

// The points of a stream evenly resampled to n points of three floats.
std::vector<XYZ> Resample(const GeoStream* s, int step, int n) {
  int shortCount = PointCount(s, step);
  std::vector<XYZ> samples(static_cast<size_t>(n), zeroVector3);
  if (shortCount == 0) return samples;
  const float* f = s->Elements();
  for (int l = 0; l < n; ++l) {
    // A single point has no successor to interpolate towards, so it is repeated n times.
    if (shortCount == 1) {
      samples[size_t(l)] = Sample(f, step, 0);
      continue;
    }
    int k;
    float fraction;
    // Point k + 1 is read below, so k must come back as at most shortCount - 2.
    DistributionDelta(l, n, shortCount, k, fraction);
    XYZ p = Sample(f, step, k);
    XYZ q = Sample(f, step, k + 1);
    samples[size_t(l)] = XYZ{p.x + (q.x - p.x) * fraction, p.y + (q.y - p.y) * fraction, p.z + (q.z - p.z) * fraction};
  }
  return samples;
}

std::vector<XYZ> AllPoints(const GeoStream* s, int step) {
  int n = PointCount(s, step);
  std::vector<XYZ> points(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) points[size_t(k)] = Sample(s->Elements(), step, k);
  return points;
}

}  // namespace

unsigned char EdgeHitTest(const GeoStream* polyline, float px, float py, float tolerance, uint32_t& flags,
                          int& index, XY& foot) {
  flags = 0;
  if (tolerance == 0) tolerance = 1e-6f;
  int n = PointCount(polyline, 2);
  const float* f = n ? polyline->Elements() : nullptr;
  XY p{px, py};
  // Every segment's foot calculation writes foot; a segment passed over
  // without one gets it when the result needs it.
  auto footOf = [&](int i) {
    // Takes the segment that ends at point i. For i below 1 there is none, and foot keeps its
    // value; this also covers an empty polyline, where f is null.
    if (i >= 1) CalculateFoot(Point2(f, 2, i - 1), Point2(f, 2, i), p, foot);
  };
  for (int i = 1; i < n; ++i) {
    XY a = Point2(f, 2, i - 1);
    XY b = Point2(f, 2, i);
    if (FarFromSegment(a, b, p, tolerance)) continue;
    // The ends are tried before the edge, so a point near a corner reports the corner although it
    // is also close to the edge.
    if (Distance2D(a, px, py) <= tolerance) {
      footOf(i - 1);
      flags |= kHitVertex;
      index = i - 1;
      return 1;
    }
    if (Distance2D(b, px, py) <= tolerance) {
      footOf(i - 1);
      flags |= kHitVertex;
      // With four points a hit on the third gives index 2, but one on the fourth gives
      // kHitLastPoint instead of 3.
      index = i == n - 1 ? kHitLastPoint : i;
      return 1;
    }
    if (CalculateFoot(a, b, p, foot) && Distance(p, foot) <= tolerance) {
      flags |= kHitEdge;
      index = i - 1;
      return 1;
    }
  }
  // On a miss foot belongs to the last segment, not to the nearest one, and index is left as the
  // caller passed it.
  footOf(n - 1);
  return 0;
}

unsigned char EdgeHitTest3D(const GeoStream* polyline, float px, float py, float edgeTolerance,
                            float startTolerance, float endTolerance, uint32_t& flags, float& z, int& index,
                            XYZ& hit) {
  flags = 0;
  z = kUnsetValue;
  int n = PointCount(polyline, 3);
  const float* f = n ? polyline->Elements() : nullptr;
  XY p{px, py};
  // Keeps the candidate only if nothing was taken yet or it lies strictly higher, so at equal z
  // the earlier one stays. index and hit are written nowhere else and keep the caller's values on
  // a miss.
  auto offer = [&](float candidateZ, uint32_t candidateFlags, int candidateIndex, XYZ candidateHit) {
    if (z != kUnsetValue && !(candidateZ > z)) return;
    flags = candidateFlags;
    z = candidateZ;
    index = candidateIndex;
    hit = candidateHit;
  };
  for (int i = 1; i < n; ++i) {
    XYZ a = Point3(f, 3, i - 1);
    XYZ b = Point3(f, 3, i);
    XY a2{a.x, a.y}, b2{b.x, b.y};
    // The two tolerances belong to the ends of each segment, not of the polyline: an inner vertex
    // is tried with endTolerance as the end of one segment and with startTolerance as the start of
    // the next.
    if (Distance(a2, p) <= startTolerance) offer(a.z, kHitVertex, i - 1, a);
    if (Distance(b2, p) <= endTolerance) offer(b.z, kHitVertex, i, b);
    XY foot;
    // An edge counts only while nothing has been hit. After an edge hit at z = 5, a later vertex
    // at z = 7 replaces it and one at z = 3 does not.
    if (flags == 0 && CalculateFoot(a2, b2, p, foot) && Distance(p, foot) <= edgeTolerance) {
      float height = HeightAt(a, b, foot);
      offer(height, kHitEdge, i - 1, XYZ{foot.x, foot.y, height});
    }
  }
  return flags != 0;
}

void PointHitLine(const XY& a, const XY& b, const XY& p, float tolerance, uint32_t& result) {
  result = 0;
  float low = std::min(a.x, b.x), high = std::max(a.x, b.x);
  // Level segments are handled apart because the slopes below divide by the difference in y. From
  // (0, 0) to (10, 0) with tolerance 1, x = 5 gives 3, x = 0.5 gives 2 and x = -2 gives 0.
  if (a.y == b.y) {
    if (std::fabs(p.y - a.y) > tolerance || p.x < low - tolerance || p.x > high + tolerance) return;
    result = 2;
    if (p.x > low + tolerance && p.x < high - tolerance) result = 3;
    return;
  }
  // A point level with b has no inverse slope toward b.
  if (p.y == b.y) return;
  // Compares the inverse slopes dx / dy from b to a and from b to p, so here the tolerance limits
  // a slope, not a distance. For a = (0, 0), b = (10, 10) and p = (4, 5) they are 1 and 1.2: a
  // tolerance of 0.5 accepts p, 0.1 does not.
  double k1 = (double(b.x) - a.x) / (double(b.y) - a.y);
  double k2 = (double(b.x) - p.x) / (double(b.y) - p.y);
  if (k1 < k2 - tolerance || k1 > k2 + tolerance) return;
  float top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
  // Matching slopes also hold for points beyond the ends, so p must lie in the segment's box
  // widened by the tolerance.
  if (p.x < low - tolerance || p.x > high + tolerance || p.y < top - tolerance || p.y > bottom + tolerance) return;
  result = 2;
  if (p.x > low + tolerance && p.x < high - tolerance && p.y > top + tolerance && p.y < bottom - tolerance)
    result = 3;
}

void GetMax(int step, const GeoStream* s, XY& min, XY& max) {
  // A step below 2 has no y to read and is treated as an empty stream.
  int n = step >= 2 ? PointCount(s, step) : 0;
  const float* f = n ? s->Elements() : nullptr;
  Bounds(n, [f, step](int64_t k) { return Point2(f, step, int(k)); }, zeroPoint, min, max);
}

void GetMax(int step, const GeoStream* s, XYZ& min, XYZ& max) {
  if (step == 2) {
    XY low, high;
    GetMax(step, s, low, high);
    min = XYZ{low.x, low.y, 0};
    max = XYZ{high.x, high.y, 0};
    return;
  }
  int n = step >= 3 ? PointCount(s, step) : 0;
  const float* f = n ? s->Elements() : nullptr;
  Bounds(n, [f, step](int64_t k) { return Point3(f, step, int(k)); }, zeroVector3, min, max);
}

void GetMax(const XYStream* s, XY& min, XY& max) {
  Bounds(ElementCount(s), [s](int64_t k) { return (*s)[int(k)]; }, zeroPoint, min, max);
}

void GetMax(const XYZStream* s, XYZ& min, XYZ& max) {
  Bounds(ElementCount(s), [s](int64_t k) { return (*s)[int(k)]; }, zeroVector3, min, max);
}

void GetMax(const XYMatrix* grid, XY& min, XY& max) {
  Bounds(grid ? grid->PointCount() : 0, [grid](int64_t k) { return grid->Points()[k]; }, zeroPoint, min, max);
}

void GetMax(const XYZMatrix* grid, XYZ& min, XYZ& max) {
  Bounds(grid ? grid->PointCount() : 0, [grid](int64_t k) { return grid->Points()[k]; }, zeroVector3, min, max);
}

XYWH GetRect(const XY* points, int n) {
  if (!points || n <= 0) return zeroRect;
  XY low, high;
  Bounds(n, [points](int64_t k) { return points[k]; }, zeroPoint, low, high);
  // Points (2, 3) and (5, 7) give x 2, y 3, width 3 and height 4.
  return XYWH{low.x, low.y, high.x - low.x, high.y - low.y};
}

XYWH GetRect(int step, const GeoStream* s) {
  if (!s) return zeroRect;
  XY low, high;
  GetMax(step, s, low, high);
  return XYWH{low.x, low.y, high.x - low.x, high.y - low.y};
}

// The result can be a or b itself, so a caller that frees it must first compare it with both.
GeoStream* MakeInBetweenGeoStream(GeoStream* a, GeoStream* b, float t, int stepA, int stepB, int& outStep) {
  outStep = std::max(stepA, stepB);
  if (!a) return b;
  if (!b) return a;
  if (stepA < 2 || stepB < 2) return nullptr;
  int countA = PointCount(a, stepA);
  int countB = PointCount(b, stepB);
  int n = std::max(countA, countB);
  // Multiplied in 64 bits so that a size beyond int is refused instead of wrapping round.
  int64_t floats = int64_t(outStep) * n;
  if (floats > INT_MAX) return nullptr;
  GeoStream* result = NewGeoStream(int(floats));
  if (!result) return nullptr;
  // Floats that the loop below does not write, those from the third on when outStep is above 3,
  // stay 0.
  std::memset(result->Elements(), 0, size_t(floats) * sizeof(float));

  // Both ends as n points of three floats; an empty end stands still at the
  // other end's points.
  std::vector<XYZ> from = countA == n ? AllPoints(a, stepA) : Resample(countA ? a : b, countA ? stepA : stepB, n);
  std::vector<XYZ> to = countB == n ? AllPoints(b, stepB) : Resample(countB ? b : a, countB ? stepB : stepA, n);
  float* out = result->Elements();
  for (int j = 0; j < n; ++j) {
    const XYZ& p = from[size_t(j)];
    const XYZ& q = to[size_t(j)];
    float* o = out + int64_t(j) * outStep;
    // t is not clamped: from 10 to 20, t = 0.25 gives 12.5 and t = 1.5 gives 25.
    o[0] = p.x + t * (q.x - p.x);
    o[1] = p.y + t * (q.y - p.y);
    if (outStep == 3) o[2] = p.z + t * (q.z - p.z);
  }
  return result;
}
