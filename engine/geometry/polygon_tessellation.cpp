#include "engine/geometry/polygon_tessellation.h"

#include <cmath>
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

}  // namespace

TessellationResult TessellateEvenOdd(std::span<const std::vector<XY>> contours) {
  TessellationResult result;
  std::vector<SweepSegment> segments = ContourSegments(contours);
  if (SweepBands(segments, true, result.strips)) return result;
  // Crossing or touching contours: their edges cut wherever they meet.
  result.strips.clear();
  bool touching = false;
  if (!CutIntoPieces(contours, {}, segments, touching, result.fault)) return result;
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
