/*
 * Measures paths stored as flat runs of 2 or 3 floats per point: their lengths, the points and
 * directions at given lengths, the place on the path near a given point, and the turning sense of
 * an outline. PathPoint reads both layouts as XYZ, so the length code is shared by 2D and 3D.
 * Lookups by length walk the path with a SegmentCursor, which cannot go back, so a batch of
 * lengths has to be in ascending order. Resampling feeds a temporary 3D stream through that batch
 * lookup, and the turning test is built on the inside test.
 */
#include "engine/geometry/path_measure.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/memory.h"
#include "engine/geometry/hit_test.h"
#include "engine/geometry/rectangle.h"
#include "engine/geometry/vector_geometry.h"

namespace {

XYZ Displacement(const XYZ& a, const XYZ& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

XYZ PointAlong(const XYZ& a, const XYZ& b, float f) {
  return {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z)};
}

bool PointsDiffer(const XYZ& a, const XYZ& b) { return a.x != b.x || a.y != b.y || a.z != b.z; }

bool IsPathDimension(int dimension) { return dimension == 2 || dimension == 3; }

// The segment walk shared by the single and the many lengths: the current
// segment and the length before it only move forward.
class SegmentCursor {
 public:
  SegmentCursor(const GeoStream* points, int dimension)
      : points_(points), dimension_(dimension), n_(PointCount(points, dimension)) {}

  // Moves to the segment that reaches `length`; false past the last one.
  bool Reach(float length) {
    // before_ is the summed length of the segments before segment_. With segments of 3 and 4,
    // length 3 stops at segment 0, since a joint belongs to the segment ending there, and length 5
    // moves to segment 1 with before_ 3. Once this returns false, segment_ is the last point and
    // End() must not be called.
    while (segment_ + 1 < n_) {
      const float s = Distance(Start(), End());
      if (before_ + s >= length) return true;
      before_ += s;
      ++segment_;
    }
    return false;
  }
  XYZ Start() const { return PathPoint(points_, dimension_, segment_); }
  XYZ End() const { return PathPoint(points_, dimension_, segment_ + 1); }
  int Segment() const { return segment_; }
  float Before() const { return before_; }

 private:
  const GeoStream* points_;
  int dimension_;
  int n_;
  int segment_ = 0;
  float before_ = 0.0f;
};

}  // namespace

// Reads without any check: points must be non-null and i must lie within the point count. The
// index is widened before the multiplication so that a large stream does not overflow int.
XYZ PathPoint(const GeoStream* points, int dimension, int i) {
  const float* f = points->Elements() + std::ptrdiff_t{i} * dimension;
  return {f[0], f[1], dimension == 3 ? f[2] : 0.0f};
}

float PolylineLength(const GeoStream* points, int dimension) {
  if (!IsPathDimension(dimension)) return 0.0f;
  const int n = PointCount(points, dimension);
  float length = 0.0f;
  for (int i = 1; i < n; ++i) length += Distance(PathPoint(points, dimension, i - 1), PathPoint(points, dimension, i));
  return length;
}

std::vector<float> SegmentLengths(const GeoStream* points, int dimension) {
  const int n = IsPathDimension(dimension) ? PointCount(points, dimension) : 0;
  std::vector<float> out;
  if (n < 2) return out;
  out.reserve(size_t(n - 1));
  XYZ from = PathPoint(points, dimension, 0);
  for (int i = 1; i < n; ++i) {
    const XYZ to = PathPoint(points, dimension, i);
    out.push_back(float(Distance(from, to)));
    from = to;
  }
  return out;
}

float CalcCurveLength(const GeoStream* points, const XYZ& point, int floatIndex, int dimension) {
  const int n = IsPathDimension(dimension) ? PointCount(points, dimension) : 0;
  if (n == 0) return 0.0f;
  // floatIndex counts floats, not points: 5 in a 2D stream means point 2. The division is reached
  // only with dimension 2 or 3, because any other value gives n = 0 and has returned above.
  const int last = std::clamp(floatIndex / dimension, 0, n - 1);
  float length = 0.0f;
  for (int i = 1; i <= last; ++i) length += Distance(PathPoint(points, dimension, i - 1), PathPoint(points, dimension, i));
  XYZ there = PathPoint(points, dimension, last);
  XYZ to = point;
  // A 2D path has no z, so the z of the given point must not add to the distance.
  if (dimension == 2) there.z = to.z = 0.0f;
  return length + Distance(there, to);
}

XYZ PathDirection(const GeoStream* points, int dimension, int index) {
  const int n = PointCount(points, dimension);
  if (n == 0) return {0.0f, 0.0f, 0.0f};
  // A negative index stands for the last point.
  if (index < 0) index = n - 1;
  return dimension == 3 ? Get3DDirection(index, points) : Get2DDirection(index, points);
}

// Returns the index of the point at or before the place found, with special values at the ends: -1
// without points, 0 for a length of zero or less, and n (not n - 1) at the end of the path. For
// segments of 3 and 4 and a total of 7, length 5 gives the middle of the second segment and
// returns 1.
int PointAtLengthOnStream(const GeoStream* points, int dimension, float total, float length, XYZ& point,
                          XYZ& direction) {
  const int n = IsPathDimension(dimension) ? PointCount(points, dimension) : 0;
  if (n == 0) return -1;
  const XYZ first = PathPoint(points, dimension, 0);
  const XYZ last = PathPoint(points, dimension, n - 1);
  // The end is tested before the start, so a path of total 0 asked for length 0 reports its end
  // and returns n. The search back for a point that differs from the last keeps repeated end
  // points from giving a zero direction.
  if (length >= total - 0.0001f) {
    XYZ from = first;
    for (int i = n - 2; i >= 0; --i) {
      const XYZ q = PathPoint(points, dimension, i);
      if (PointsDiffer(q, last)) {
        from = q;
        break;
      }
    }
    point = last;
    direction = Displacement(last, from);
    return n;
  }
  if (length <= 0.0f) {
    // Points that all coincide give the zero direction.
    XYZ to = first;
    for (int i = 1; i < n; ++i) {
      const XYZ q = PathPoint(points, dimension, i);
      if (PointsDiffer(q, first)) {
        to = q;
        break;
      }
    }
    point = first;
    direction = Displacement(to, first);
    return 0;
  }
  SegmentCursor cursor(points, dimension);
  if (!cursor.Reach(length)) {
    point = last;
    direction = Displacement(last, PathPoint(points, dimension, n - 2));
    return n - 1;
  }
  const int i = cursor.Segment() + 1;
  const float s = Distance(cursor.Start(), cursor.End());
  if (cursor.Before() + s == length) {
    point = cursor.End();
    direction = PathDirection(points, dimension, i);
    return i;
  }
  // Here Before() < length < Before() + s, so s is above zero and the fraction lies between 0 and
  // 1: (5 - 3) / 4 = 0.5 for length 5 on segments of 3 and 4.
  point = PointAlong(cursor.Start(), cursor.End(), (length - cursor.Before()) / s);
  direction = PathDirection(points, dimension, i - 1);
  return i - 1;
}

// Returns first on success, 1 for a path of a single point and -1 on failure. Output entries below
// first are left untouched, and results found before a failing length stay in place.
int PointsAtLengthsOnStream(const GeoStream* points, float total, int dimension, int count, int first,
                            const float* lengths, XYZ* outPoints, XYZ* outDirections, bool lastAtEnd) {
  const int n = IsPathDimension(dimension) ? PointCount(points, dimension) : 0;
  if (n == 0 || count < 1) return -1;
  if (n == 1) {
    for (int k = 0; k < count; ++k) {
      outPoints[k] = PathPoint(points, dimension, 0);
      outDirections[k] = {0.0f, 0.0f, 0.0f};
    }
    return 1;
  }
  std::vector<float> even;
  if (!lengths) {
    even.resize(size_t(count));
    // Without given lengths the samples are spread evenly from 0 to total: count 3 and total 10
    // give 0, 5 and 10. A single sample sits at 0, which also avoids dividing by count - 1 = 0.
    for (int i = 0; i < count; ++i) even[size_t(i)] = count > 1 ? float(i) * total / float(count - 1) : 0.0f;
    lengths = even.data();
  }
  if (first >= count) return first;
  SegmentCursor cursor(points, dimension);
  const XYZ last = PathPoint(points, dimension, n - 1);
  const XYZ lastDirection = Displacement(last, PathPoint(points, dimension, n - 2));
  for (int k = std::max(first, 0); k < count; ++k) {
    const float l = lengths[k];
    // With ascending lengths everything after this one is too long as well, so all the remaining
    // points are marked unset. A negative length below marks just its own point. Directions are
    // not written in either case.
    if (l > total) {
      for (int j = k; j < count; ++j) outPoints[j] = kUnsetPoint;
      return -1;
    }
    if (l < 0.0f) {
      outPoints[k] = kUnsetPoint;
      return -1;
    }
    if ((lastAtEnd && k == count - 1) || !cursor.Reach(l)) {
      outPoints[k] = last;
      outDirections[k] = lastDirection;
      continue;
    }
    const float s = Distance(cursor.Start(), cursor.End());
    // With ascending lengths a segment of length zero is reached only at length 0, where the
    // equality picks its end point and the division by s = 0 is not evaluated.
    outPoints[k] = cursor.Before() + s == l ? cursor.End() : PointAlong(cursor.Start(), cursor.End(), (l - cursor.Before()) / s);
    outDirections[k] = Displacement(cursor.End(), cursor.Start());
  }
  return first;
}

// Overwrites the n points in place with n samples, so the stream keeps its count. When the
// temporary stream cannot be allocated, the points stay as they were.
void ResampleStreamFromPoint(GeoStream* points, int dimension, float length, const XYZ& head) {
  const int n = IsPathDimension(dimension) ? PointCount(points, dimension) : 0;
  if (n == 0) return;
  std::vector<float> track;
  track.reserve(size_t(n + 1) * 3);
  const auto put = [&](const XYZ& p) { track.insert(track.end(), {p.x, p.y, p.z}); };
  put(head);
  for (int i = 0; i < n; ++i) put(Displacement(PathPoint(points, dimension, i), head));
  GeoStream* walked = NewGeoStream(int(track.size()));
  if (!walked) return;
  std::copy(track.begin(), track.end(), walked->Elements());
  std::vector<float> lengths(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) lengths[size_t(k)] = float(k) * length / float(n);
  std::vector<XYZ> found(size_t(n), kUnsetPoint);
  std::vector<XYZ> directions(static_cast<size_t>(n));
  // The total passed is computed by the same expression as the last sample, so that sample is not
  // rejected as too long. With n = 4 and length 8 the samples are 0, 2, 4 and 6, and the total is
  // 6. The directions are scratch space, needed because the callee writes them without a null
  // test.
  PointsAtLengthsOnStream(walked, float(n - 1) * length / float(n), 3, n, 0, lengths.data(), found.data(),
                          directions.data(), false);
  MemFree(walked);
  float* f = points->Elements();
  for (int k = 0; k < n; ++k) {
    f[k * dimension] = found[size_t(k)].x;
    f[k * dimension + 1] = found[size_t(k)].y;
    if (dimension == 3) f[k * dimension + 2] = found[size_t(k)].z;
  }
}

namespace {

// Edge hits are worked out in x and y alone: the z of a 3D path is dropped, so LengthUpTo gives
// the length of the flat projection.
XY Flat(const XYZ& p) { return XY{p.x, p.y}; }
XY Toward(const XY& from, const XY& to) { return XY{to.x - from.x, to.y - from.y}; }

// The length along the path up to point i.
float LengthUpTo(const GeoStream* points, int dimension, int i) {
  float length = 0.0f;
  for (int k = 1; k <= i; ++k)
    length += Distance(Flat(PathPoint(points, dimension, k - 1)), Flat(PathPoint(points, dimension, k)));
  return length;
}

// The foot of p on the segment a → b when the segment's line passes within
// the tolerance; `onSegment` tells whether the foot lies on the segment.
bool NearLine(const XY& p, const XY& a, const XY& b, float tolerance, XY& foot, bool& onSegment, float& distance) {
  distance = DistanceToLine(p, a, b);
  // foot and onSegment are not set on this return, so callers initialise them and test the result
  // first.
  if (distance > tolerance) return false;
  onSegment = CalculateFoot(a, b, p, foot) != 0;
  return true;
}

}  // namespace

bool PathEdgeHit(const GeoStream* points, int dimension, float total, float x, float y, float tolerance,
                 float& length, XY& hit, XY& direction) {
  const int n = IsPathDimension(dimension) ? PointCount(points, dimension) : 0;
  if (n < 2) return false;
  const XY p{x, y};
  int t = -1;
  // Squared distances are compared, so a vertex counts only when it is nearer than 1000 units.
  // Just the segments meeting at the nearest vertex are tested afterwards.
  float best = 1000000.0f;
  for (int i = 0; i < n; ++i) {
    const XY q = Flat(PathPoint(points, dimension, i));
    const float squared = (q.x - x) * (q.x - x) + (q.y - y) * (q.y - y);
    if (squared < best) {
      best = squared;
      t = i;
    }
  }
  if (t < 0) return false;
  auto at = [&](int i) { return Flat(PathPoint(points, dimension, i)); };
  if (t == 0 || t == n - 1) {
    const XY a = t == 0 ? at(0) : at(n - 2);
    const XY b = t == 0 ? at(1) : at(n - 1);
    const XY end = at(t);
    XY foot{};
    bool onSegment = false;
    float distance = 0.0f;
    if (!NearLine(p, a, b, tolerance, foot, onSegment, distance)) return false;
    hit = foot;
    direction = Toward(a, b);
    if (onSegment) {
      length = t == 0 ? Distance(foot, end) : total - Distance(foot, end);
      return true;
    }
    if (Distance(p, end) > tolerance) return false;
    length = t == 0 ? 0.0f : total;
    return true;
  }
  const XY before = at(t - 1), here = at(t), after = at(t + 1);
  XY foot1{}, foot2{};
  bool on1 = false, on2 = false;
  float d1 = 0.0f, d2 = 0.0f;
  const bool near1 = NearLine(p, before, here, tolerance, foot1, on1, d1);
  const bool near2 = NearLine(p, here, after, tolerance, foot2, on2, d2);
  if (!near1 && !near2) return false;
  const float d = Distance(p, here);
  // Each side competes with the distance to its segment, or with the distance to the vertex when
  // its foot falls outside. For (0,0), (10,0), (10,10), point (8,1) and tolerance 2, the sides
  // score 1 and 2, so the hit is (8,0) at length 8. Equal scores, as when both feet fall outside,
  // choose the vertex and the direction from its previous to its next neighbour.
  const float c1 = near1 && on1 ? d1 : d;
  const float c2 = near2 && on2 ? d2 : d;
  if (c1 < c2) {
    hit = foot1;
    direction = Toward(before, here);
    length = LengthUpTo(points, dimension, t - 1) + Distance(foot1, before);
  } else if (c2 < c1) {
    hit = foot2;
    direction = Toward(here, after);
    length = LengthUpTo(points, dimension, t) + Distance(foot2, here);
  } else {
    hit = here;
    direction = Toward(before, after);
    length = LengthUpTo(points, dimension, t);
  }
  return true;
}

// Snaps to the nearest vertex and returns the path length up to it, not to a place inside a
// segment. The earlier vertex wins a tie, and -1 means there are no points.
float LengthAtPoint(const GeoStream* points, int dimension, const XYZ& point) {
  const int n = IsPathDimension(dimension) ? PointCount(points, dimension) : 0;
  if (n == 0) return -1.0f;
  int nearest = 0;
  float best = Distance(PathPoint(points, dimension, 0), point);
  for (int i = 1; i < n; ++i) {
    const float d = Distance(PathPoint(points, dimension, i), point);
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  float length = 0.0f;
  for (int i = 1; i <= nearest; ++i) length += Distance(PathPoint(points, dimension, i - 1), PathPoint(points, dimension, i));
  return length;
}

int PathIsInside(const GeoStream* points, XY point) {
  uint32_t hit = 0;
  int index = 0;
  CommonHitTest(points, point.x, point.y, hit, 1, 0.0f, index);
  // The vertex flag is tested before the edge flag, so a point on a vertex counts as outside (-1)
  // and not as on the edge (0).
  if (hit & kHitVertex) return -1;
  if (hit & kHitEdge) return 0;
  return (hit & kHitInside) ? 1 : -1;
}

int PathIsClockwise(const GeoStream* points, float tolerance) {
  const int n = PointCount(points, 2);
  if (n < 3) return 0;
  const float* f = points->Elements();
  for (int i = 0; i + 1 < n; ++i) {
    const float dx = f[2 * i + 2] - f[2 * i];
    const float dy = f[2 * i + 3] - f[2 * i + 1];
    if (std::fabs(dx) < tolerance && std::fabs(dy) < tolerance) continue;
    // The probe lies beside the segment's midpoint, offset by tolerance times the segment's length
    // along (-dy, dx). For the square (0,0), (10,0), (10,10), (0,10) and tolerance 0.01 it is (5,
    // 0.1), which is inside and gives 1: clockwise when y grows downward.
    const XY probe{f[2 * i] + dx / 2 - tolerance * dy, f[2 * i + 1] + dy / 2 + tolerance * dx};
    const int inside = PathIsInside(points, probe);
    // A probe that lands on an edge decides nothing, so the next segment is tried. If that happens
    // on the last segment the answer is -1; the 0 after the loop is reached when the last segment
    // was too short to test.
    if (inside != 0) return inside;
    if (i + 2 == n) return -1;
  }
  return 0;
}

// The most entries a run of equal directions turns over.
constexpr size_t kMaxSpreadRamp = 6;

// Replaces the tail of each run of three or more equal points with even steps toward the next
// different point: x values 0, 0, 0, 0, 4 become 0, 1, 2, 3, 4. At most kMaxSpreadRamp entries
// move, so a run of ten keeps its first four.
void SpreadRepeatedPoints(std::vector<XYZ>& points, bool closed) {
  auto same = [](const XYZ& a, const XYZ& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
  auto ramp = [&points](size_t runEnd, size_t length, const XYZ& toward) {
    const size_t m = std::min<size_t>(length - 1, kMaxSpreadRamp);
    const XYZ run = points[runEnd - 1];
    for (size_t k = 1; k <= m; ++k) {
      const float t = float(k) / float(m + 1);
      points[runEnd - 1 - m + k] =
          XYZ{run.x + (toward.x - run.x) * t, run.y + (toward.y - run.y) * t, run.z + (toward.z - run.z) * t};
    }
  };
  size_t start = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    if (same(points[i], points[start])) continue;
    if (i - start > 2) ramp(i, i - start, points[i]);
    start = i;
  }
  // The last run has no following point, so it is spread only on a closed path, toward points[0].
  // That entry still has its original value, because a ramp does not touch the first entry of its
  // run.
  if (closed && points.size() - start > 2) ramp(points.size(), points.size() - start, points[0]);
}
