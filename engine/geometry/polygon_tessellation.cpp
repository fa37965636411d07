#include "engine/geometry/polygon_tessellation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "engine/geometry/polygon_boolean.h"
#include "engine/geometry/segment_sweep.h"

namespace {

constexpr float kSingleTriangle = 1.0f;
constexpr float kStrip = 3.0f;

// The segments of the contours, each from its sweep-first end.
std::vector<SweepSegment> ContourSegments(std::span<const std::vector<XY>> contours) {
  std::vector<SweepSegment> segments;
  size_t total = 0;
  for (const auto& contour : contours) total += contour.size();
  segments.reserve(total);
  for (const auto& contour : contours) {
    const size_t n = contour.size();
    if (n < 3) continue;
    for (size_t i = 0; i < n; ++i) {
      const XY& a = contour[i];
      const XY& b = contour[(i + 1) % n];
      SweepPoint p{a.x, a.y};
      SweepPoint q{b.x, b.y};
      if (p == q || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) || !std::isfinite(q.y))
        continue;
      if (SweepBefore(q, p)) std::swap(p, q);
      segments.push_back({p, q, 1u, 0, 0});
    }
  }
  return segments;
}

double YAt(const SweepSegment& s, double x) {
  if (x <= s.left.x) return s.left.y;
  if (x >= s.right.x) return s.right.y;
  return s.left.y + (x - s.left.x) * (s.right.y - s.left.y) / (s.right.x - s.left.x);
}

// Writes the band between two segments from x0 to x1.
void WriteTrapezoid(const SweepSegment& lower, const SweepSegment& upper, double x0, double x1,
                    std::vector<float>& out) {
  if (!(x1 > x0)) return;
  const float xa = float(x0);
  const float xb = float(x1);
  const float l0 = float(YAt(lower, x0));
  const float u0 = float(YAt(upper, x0));
  const float l1 = float(YAt(lower, x1));
  const float u1 = float(YAt(upper, x1));
  if (u0 <= l0 && u1 <= l1) return;
  if (u0 <= l0) {
    out.insert(out.end(), {kSingleTriangle, xa, l0, xb, l1, xb, u1});
  } else if (u1 <= l1) {
    out.insert(out.end(), {kSingleTriangle, xa, l0, xa, u0, xb, l1});
  } else {
    out.insert(out.end(), {kStrip, 8.0f, xa, l0, xa, u0, xb, l1, xb, u1});
  }
}

// Cuts the area into the bands between neighbouring boundaries; false at
// a crossing when `stopAtCrossing`.
bool SweepBands(std::vector<SweepSegment>& segments, bool stopAtCrossing, std::vector<float>& out) {
  SegmentSweep sweep(segments);
  sweep.stopAtCrossing = stopAtCrossing;
  std::vector<double> bandStart(segments.size(), 0);
  std::vector<char> open(segments.size(), 0);
  const auto close = [&](SweepPoint at, int s) {
    if (s < 0 || !open[size_t(s)]) return;
    open[size_t(s)] = 0;
    const int upper = sweep.Above(s);
    if (upper >= 0) WriteTrapezoid(segments[size_t(s)], segments[size_t(upper)], bandStart[size_t(s)], at.x, out);
  };
  const auto start = [&](SweepPoint at, int s) {
    if (s < 0 || !(segments[size_t(s)].above & 1u)) return;
    open[size_t(s)] = 1;
    bandStart[size_t(s)] = at.x;
  };
  sweep.beforeChange = [&](SweepPoint at, int lower, std::span<const int> ending) {
    close(at, lower);
    for (int s : ending) close(at, s);
  };
  sweep.afterChange = [&](SweepPoint at, int lower, std::span<const int> starting) {
    start(at, lower);
    for (int s : starting) start(at, s);
  };
  return sweep.Run();
}

// Simple contours (no crossing, no touching, few points) are cut by ear
// clipping: each outer contour with its holes bridged in, n + 2·holes − 2
// triangles and no extra vertices. Anything else goes to the band sweep.
constexpr size_t kEarClippingMaxPoints = 512;
constexpr size_t kEarClippingMaxContours = 64;

struct EarPoint {
  double x;
  double y;
  bool operator==(const EarPoint&) const = default;
};

double Cross(EarPoint a, EarPoint b, EarPoint c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// The contour without points on a straight line or where it folds back
// (neither changes the area).
void DropStraightPoints(std::vector<EarPoint>& contour) {
  std::vector<EarPoint> kept;
  kept.reserve(contour.size());
  for (const EarPoint& p : contour) {
    while (kept.size() >= 2 && Cross(kept[kept.size() - 2], kept.back(), p) == 0) kept.pop_back();
    if (kept.empty() || !(kept.back() == p)) kept.push_back(p);
  }
  size_t first = 0;
  bool changed = true;
  while (changed && kept.size() - first >= 3) {
    changed = false;
    const size_t n = kept.size();
    if (Cross(kept[n - 2], kept[n - 1], kept[first]) == 0) {
      kept.pop_back();
      changed = true;
    } else if (Cross(kept[n - 1], kept[first], kept[first + 1]) == 0) {
      ++first;
      changed = true;
    }
  }
  contour.assign(kept.begin() + std::ptrdiff_t(first), kept.end());
}

// The loops of one contour: a contour that comes back to where its loop
// began starts a new loop with its next point. The edges between the loops
// and the end make one more loop; the even-odd area is that of all loops.
void SplitLoops(const std::vector<EarPoint>& points, std::vector<std::vector<EarPoint>>& out) {
  std::vector<EarPoint> joins;
  std::vector<EarPoint> loop;
  for (const EarPoint& p : points) {
    if (loop.empty()) {
      joins.push_back(p);
      loop.push_back(p);
    } else if (p == loop.front()) {
      out.push_back(std::move(loop));
      loop.clear();
    } else {
      loop.push_back(p);
    }
  }
  // The unclosed rest follows the last join.
  if (!loop.empty()) joins.insert(joins.end(), loop.begin() + 1, loop.end());
  out.push_back(std::move(joins));
}

// The loops of the contours, simplified; false when a point is not finite.
bool SimpleContours(std::span<const std::vector<XY>> contours, std::vector<std::vector<EarPoint>>& out) {
  std::vector<std::vector<EarPoint>> loops;
  for (const auto& contour : contours) {
    std::vector<EarPoint> points;
    points.reserve(contour.size());
    for (const XY& p : contour) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
      points.push_back({p.x, p.y});
    }
    if (points.size() >= 3) SplitLoops(points, loops);
  }
  for (auto& loop : loops) {
    DropStraightPoints(loop);
    if (loop.size() >= 3) out.push_back(std::move(loop));
  }
  return true;
}

enum class Meeting { kNone, kTouch, kCross };

// Whether two segments cross, touch or neither.
Meeting SegmentsMeet(EarPoint a, EarPoint b, EarPoint c, EarPoint d) {
  const double d1 = Cross(a, b, c);
  const double d2 = Cross(a, b, d);
  const double d3 = Cross(c, d, a);
  const double d4 = Cross(c, d, b);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return Meeting::kCross;
  const auto onSegment = [](EarPoint p, EarPoint q, EarPoint r) {
    return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
           r.y <= std::max(p.y, q.y);
  };
  const bool touch = (d1 == 0 && onSegment(a, b, c)) || (d2 == 0 && onSegment(a, b, d)) ||
                     (d3 == 0 && onSegment(c, d, a)) || (d4 == 0 && onSegment(c, d, b));
  return touch ? Meeting::kTouch : Meeting::kNone;
}

// Whether two edges of the contours cross or touch (neighbouring edges
// only by folding back onto each other); the first meeting found.
Meeting ContoursMeet(const std::vector<std::vector<EarPoint>>& contours) {
  struct Edge {
    double minX;
    double maxX;
    size_t contour;
    size_t index;
  };
  std::vector<Edge> edges;
  for (size_t c = 0; c < contours.size(); ++c)
    for (size_t i = 0; i < contours[c].size(); ++i) {
      const EarPoint a = contours[c][i];
      const EarPoint b = contours[c][(i + 1) % contours[c].size()];
      edges.push_back({std::min(a.x, b.x), std::max(a.x, b.x), c, i});
    }
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.minX < b.minX; });
  const auto ends = [&](const Edge& e) {
    const auto& contour = contours[e.contour];
    return std::pair{contour[e.index], contour[(e.index + 1) % contour.size()]};
  };
  for (size_t i = 0; i < edges.size(); ++i) {
    const auto [a, b] = ends(edges[i]);
    for (size_t j = i + 1; j < edges.size() && edges[j].minX <= edges[i].maxX; ++j) {
      const auto [c, d] = ends(edges[j]);
      if (std::max(c.y, d.y) < std::min(a.y, b.y) || std::max(a.y, b.y) < std::min(c.y, d.y)) continue;
      const size_t n = contours[edges[i].contour].size();
      const bool sameContour = edges[i].contour == edges[j].contour;
      const bool iBeforeJ = sameContour && (edges[i].index + 1) % n == edges[j].index;
      const bool jBeforeI = sameContour && (edges[j].index + 1) % n == edges[i].index;
      if (iBeforeJ || jBeforeI) {
        // Neighbours share one end; they meet elsewhere only when they fold back.
        const EarPoint p = iBeforeJ ? a : c;
        const EarPoint q = iBeforeJ ? b : d;
        const EarPoint r = iBeforeJ ? d : b;
        if (Cross(p, q, r) == 0 && (r.x - q.x) * (p.x - q.x) + (r.y - q.y) * (p.y - q.y) > 0) return Meeting::kTouch;
        continue;
      }
      const Meeting meeting = SegmentsMeet(a, b, c, d);
      if (meeting != Meeting::kNone) return meeting;
    }
  }
  return Meeting::kNone;
}

double SignedArea(const std::vector<EarPoint>& contour) {
  double area = 0;
  for (size_t i = 0, j = contour.size() - 1; i < contour.size(); j = i++)
    area += (contour[j].x - contour[i].x) * (contour[j].y + contour[i].y);
  return area / 2;
}

// Even-odd point test; the point lies on no edge here.
bool Inside(const std::vector<EarPoint>& contour, EarPoint p) {
  bool inside = false;
  for (size_t i = 0, j = contour.size() - 1; i < contour.size(); j = i++) {
    const EarPoint a = contour[i];
    const EarPoint b = contour[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// A closed ring of points as a linked list in arrays.
struct Ring {
  std::vector<EarPoint> points;
  std::vector<int> next;
  std::vector<int> prev;

  void Reserve(size_t n) {
    points.reserve(n);
    next.reserve(n);
    prev.reserve(n);
  }
  int Add(EarPoint p, int after) {
    const int index = int(points.size());
    points.push_back(p);
    if (after < 0) {
      next.push_back(index);
      prev.push_back(index);
    } else {
      next.push_back(next[size_t(after)]);
      prev.push_back(after);
      prev[size_t(next[size_t(after)])] = index;
      next[size_t(after)] = index;
    }
    return index;
  }
  int Push(EarPoint p) {
    points.push_back(p);
    next.push_back(-1);
    prev.push_back(-1);
    return int(points.size()) - 1;
  }
  void Link(int from, int to) {
    next[size_t(from)] = to;
    prev[size_t(to)] = from;
  }
  EarPoint At(int i) const { return points[size_t(i)]; }
  void Remove(int i) {
    next[size_t(prev[size_t(i)])] = next[size_t(i)];
    prev[size_t(next[size_t(i)])] = prev[size_t(i)];
  }
};

// Appends a contour counter-clockwise (or clockwise) after `after`; the
// index of its last point.
int AddContour(Ring& ring, const std::vector<EarPoint>& contour, bool counterClockwise, int after) {
  const bool reverse = (SignedArea(contour) > 0) != counterClockwise;
  for (size_t k = 0; k < contour.size(); ++k) after = ring.Add(contour[reverse ? contour.size() - 1 - k : k], after);
  return after;
}

bool InTriangle(EarPoint a, EarPoint b, EarPoint c, EarPoint p) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Whether `p` lies in the inner angle of the ring at `v`.
bool LocallyInside(const Ring& ring, int v, EarPoint p) {
  const EarPoint a = ring.At(ring.prev[size_t(v)]);
  const EarPoint o = ring.At(v);
  const EarPoint b = ring.At(ring.next[size_t(v)]);
  if (Cross(a, o, b) >= 0) return Cross(a, o, p) >= 0 && Cross(o, b, p) >= 0;
  return Cross(a, o, p) >= 0 || Cross(o, b, p) >= 0;
}

// Links the hole starting at `hole` (clockwise, its rightmost point
// `right`) to the outer ring through a point the rightward ray from
// `right` sees; false when none is found.
bool BridgeHole(Ring& ring, int outerStart, int right) {
  const EarPoint m = ring.At(right);
  double bestX = std::numeric_limits<double>::infinity();
  int candidate = -1;
  int v = outerStart;
  do {
    const int w = ring.next[size_t(v)];
    const EarPoint a = ring.At(v);
    const EarPoint b = ring.At(w);
    if ((a.y <= m.y && m.y <= b.y) || (b.y <= m.y && m.y <= a.y)) {
      const double x = a.y == b.y ? std::min(a.x, b.x) : a.x + (m.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (x > m.x && x < bestX) {
        bestX = x;
        if (a.y == b.y)
          candidate = a.x < b.x ? v : w;
        else if (a.y == m.y)
          candidate = v;
        else if (b.y == m.y)
          candidate = w;
        else
          candidate = a.x > b.x ? v : w;
      }
    }
    v = w;
  } while (v != outerStart);
  if (candidate < 0) return false;
  // A point inside the triangle from the hole to the hit that hides the
  // candidate: the one nearest the ray in angle sees the hole.
  const EarPoint hit{bestX, m.y};
  const EarPoint c = ring.At(candidate);
  double bestTan = std::numeric_limits<double>::infinity();
  v = outerStart;
  do {
    const EarPoint p = ring.At(v);
    if (!(p == c) && p.x >= m.x && p.x <= c.x &&
        InTriangle(m.y < c.y ? m : hit, m.y < c.y ? hit : m, c, p)) {
      const double tan = std::fabs(m.y - p.y) / (p.x - m.x);
      if (LocallyInside(ring, v, m) && (tan < bestTan || (tan == bestTan && p.x > ring.At(candidate).x))) {
        candidate = v;
        bestTan = tan;
      }
    }
    v = ring.next[size_t(v)];
  } while (v != outerStart);
  // Of several copies of the chosen point (earlier bridges), the one whose
  // inner angle faces the hole.
  const EarPoint chosen = ring.At(candidate);
  v = outerStart;
  do {
    if (ring.At(v) == chosen && LocallyInside(ring, v, m)) {
      candidate = v;
      break;
    }
    v = ring.next[size_t(v)];
  } while (v != outerStart);
  // candidate -> hole from its rightmost point round to it again -> a copy
  // of candidate -> candidate's old next.
  const int holeLast = ring.prev[size_t(right)];
  const int candidateNext = ring.next[size_t(candidate)];
  const int holeCopy = ring.Push(m);
  const int candidateCopy = ring.Push(chosen);
  ring.Link(candidate, right);
  ring.Link(holeLast, holeCopy);
  ring.Link(holeCopy, candidateCopy);
  ring.Link(candidateCopy, candidateNext);
  return true;
}

// Whether the corner at `v` can be cut off: it turns left and no other
// point of the ring lies in the triangle.
bool IsEar(const Ring& ring, int v) {
  const int p = ring.prev[size_t(v)];
  const int n = ring.next[size_t(v)];
  const EarPoint a = ring.At(p);
  const EarPoint b = ring.At(v);
  const EarPoint c = ring.At(n);
  if (Cross(a, b, c) <= 0) return false;
  const double minX = std::min({a.x, b.x, c.x});
  const double maxX = std::max({a.x, b.x, c.x});
  const double minY = std::min({a.y, b.y, c.y});
  const double maxY = std::max({a.y, b.y, c.y});
  for (int k = ring.next[size_t(n)]; k != p; k = ring.next[size_t(k)]) {
    const EarPoint q = ring.At(k);
    if (q.x < minX || q.x > maxX || q.y < minY || q.y > maxY || q == a || q == b || q == c) continue;
    if (InTriangle(a, b, c, q)) return false;
  }
  return true;
}

// Writes the triangle p, v, n; when the triangle before it was cut at p's
// neighbour it turns into a strip with this one.
void WriteEar(const Ring& ring, int p, int v, int n, size_t& pending, int& pendingFirst, int& pendingLast,
              std::vector<float>& out) {
  const EarPoint a = ring.At(p);
  const EarPoint b = ring.At(v);
  const EarPoint c = ring.At(n);
  if (pending != SIZE_MAX && pendingFirst == p && pendingLast == v) {
    // The strip x, p, v, n: triangles (x, p, v) and (p, v, n).
    out[pending] = kStrip;
    out.insert(out.begin() + std::ptrdiff_t(pending) + 1, 8.0f);
    out.insert(out.end(), {float(c.x), float(c.y)});
    pending = SIZE_MAX;
    return;
  }
  pending = out.size();
  // Written so that the edge p -> n ends the record.
  out.insert(out.end(), {kSingleTriangle, float(b.x), float(b.y), float(a.x), float(a.y), float(c.x), float(c.y)});
  pendingFirst = p;
  pendingLast = n;
}

// Cuts the ring into triangles; two cut one after the other that share
// an edge go out as a strip of four points. False when no corner can be
// cut (nothing of this ring is written then).
bool ClipEars(Ring& ring, int start, size_t count, std::vector<float>& out) {
  const size_t mark = out.size();
  int v = start;
  size_t tried = 0;
  // The last triangle written alone (its first point, then the shared
  // edge's two ends) when the next one could join it.
  size_t pending = SIZE_MAX;
  int pendingFirst = -1;
  int pendingLast = -1;
  while (count >= 3) {
    if (tried > count) {
      out.resize(mark);
      return false;
    }
    const int p = ring.prev[size_t(v)];
    const int n = ring.next[size_t(v)];
    const double turn = Cross(ring.At(p), ring.At(v), ring.At(n));
    if (count == 3) {
      if (turn > 0) WriteEar(ring, p, v, n, pending, pendingFirst, pendingLast, out);
      break;
    }
    if (turn == 0) {
      // A straight corner or a spike holds no area.
      ring.Remove(v);
      --count;
      v = n;
      tried = 0;
      continue;
    }
    if (!IsEar(ring, v)) {
      v = n;
      ++tried;
      continue;
    }
    WriteEar(ring, p, v, n, pending, pendingFirst, pendingLast, out);
    ring.Remove(v);
    --count;
    v = n;
    tried = 0;
  }
  return true;
}

enum class EarClipping { kDone, kCrossing, kNotSimple };

// The even-odd area of simple contours by ear clipping; nothing is written
// when they meet, are too many or clipping gets stuck.
EarClipping TessellateByEars(std::span<const std::vector<XY>> input, std::vector<float>& out) {
  size_t total = 0;
  for (const auto& contour : input) total += contour.size();
  if (total > kEarClippingMaxPoints || input.size() > kEarClippingMaxContours) return EarClipping::kNotSimple;
  std::vector<std::vector<EarPoint>> contours;
  if (!SimpleContours(input, contours)) return EarClipping::kNotSimple;
  const Meeting meeting = ContoursMeet(contours);
  if (meeting == Meeting::kCross) return EarClipping::kCrossing;
  if (meeting == Meeting::kTouch) return EarClipping::kNotSimple;
  // Depth: how many other contours enclose one; even depths are outer
  // contours, odd ones holes of the deepest contour enclosing them.
  const size_t count = contours.size();
  std::vector<int> depth(count, 0);
  std::vector<int> parent(count, -1);
  for (size_t i = 0; i < count; ++i)
    for (size_t j = 0; j < count; ++j)
      if (i != j && Inside(contours[j], contours[i].front())) ++depth[i];
  for (size_t i = 0; i < count; ++i)
    for (size_t j = 0; j < count; ++j)
      if (depth[j] == depth[i] - 1 && Inside(contours[j], contours[i].front())) parent[i] = int(j);
  const size_t mark = out.size();
  for (size_t outer = 0; outer < count; ++outer) {
    if (depth[outer] % 2) continue;
    // The outer contour, its holes and two bridge points for each hole.
    size_t points = contours[outer].size();
    for (size_t h = 0; h < count; ++h)
      if (parent[h] == int(outer)) points += contours[h].size() + 2;
    Ring ring;
    ring.Reserve(points);
    const int start = AddContour(ring, contours[outer], true, -1);
    std::vector<std::pair<double, int>> holes;  // rightmost x, rightmost point
    for (size_t h = 0; h < count; ++h) {
      if (parent[h] != int(outer)) continue;
      const int first = int(ring.points.size());
      AddContour(ring, contours[h], false, -1);
      int right = first;
      for (int k = first; k < int(ring.points.size()); ++k)
        if (ring.At(k).x > ring.At(right).x || (ring.At(k).x == ring.At(right).x && ring.At(k).y < ring.At(right).y))
          right = k;
      holes.push_back({ring.At(right).x, right});
    }
    std::sort(holes.begin(), holes.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (const auto& hole : holes)
      if (!BridgeHole(ring, start, hole.second)) {
        out.resize(mark);
        return EarClipping::kNotSimple;
      }
    if (!ClipEars(ring, start, points, out)) {
      out.resize(mark);
      return EarClipping::kNotSimple;
    }
  }
  return EarClipping::kDone;
}

}  // namespace

TessellationResult TessellateEvenOdd(std::span<const std::vector<XY>> contours) {
  TessellationResult result;
  const EarClipping ears = TessellateByEars(contours, result.strips);
  if (ears == EarClipping::kDone) return result;
  std::vector<SweepSegment> segments = ContourSegments(contours);
  if (ears != EarClipping::kCrossing && SweepBands(segments, true, result.strips)) return result;
  // Crossing or touching contours: their edges cut wherever they meet.
  result.strips.clear();
  bool touching = false;
  bool swept = false;
  if (!CutIntoPieces(contours, {}, segments, touching, result.fault, swept)) return result;
  SweepBands(segments, false, result.strips);
  return result;
}

std::vector<XY> CleanTessellationContour(std::span<const XY> points, float distance, float angle) {
  if (points.size() <= 3) return {points.begin(), points.end()};
  std::vector<XY> kept{points.front()};
  float lastDirection = 0;
  bool haveDirection = false;
  for (size_t i = 1; i < points.size(); ++i) {
    const XY p = points[i];
    const XY& from = kept.back();
    const bool last = i + 1 == points.size();
    if (!last && std::fabs(p.x - from.x) < distance && std::fabs(p.y - from.y) < distance) continue;
    const float direction = std::atan2(p.y - from.y, p.x - from.x);
    if (haveDirection && !last && kept.size() > 1) {
      float turn = std::remainder(direction - lastDirection, 2 * std::numbers::pi_v<float>);
      if (std::fabs(turn) < angle) {
        kept.back() = p;
        const XY& before = kept[kept.size() - 2];
        lastDirection = std::atan2(p.y - before.y, p.x - before.x);
        continue;
      }
      if (std::fabs(std::fabs(turn) - std::numbers::pi_v<float>) < angle) continue;
    }
    kept.push_back(p);
    lastDirection = direction;
    haveDirection = true;
  }
  return kept;
}

double StripListArea(std::span<const float> strips) {
  const auto triangle = [](const float* v) {
    return std::fabs(double(v[2] - v[0]) * double(v[5] - v[1]) - double(v[3] - v[1]) * double(v[4] - v[0])) / 2;
  };
  double area = 0;
  size_t i = 0;
  while (i < strips.size()) {
    const float kind = strips[i];
    if (kind == kSingleTriangle) {
      if (i + 7 > strips.size()) return -1;
      area += triangle(&strips[i + 1]);
      i += 7;
    } else if (kind == kStrip) {
      if (i + 2 > strips.size()) return -1;
      const size_t n = size_t(strips[i + 1]);
      if (n < 6 || n % 2 || i + 2 + n > strips.size()) return -1;
      for (size_t k = 0; k + 6 <= n; k += 2) area += triangle(&strips[i + 2 + k]);
      i += 2 + n;
    } else if (kind == 0.0f && i + 1 == strips.size()) {
      break;
    } else {
      return -1;
    }
  }
  return area;
}
