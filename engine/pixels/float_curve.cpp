/*
 * Fills a table with a curve's heights at evenly spaced x. SampleFloatCurve turns the flat float
 * list into points, Flatten joins them by spline sections cut into short straight pieces, and a
 * single walk along those pieces reads off the values. Lists of fewer than two points are answered
 * before the spline is built.
 */
#include "engine/pixels/float_curve.h"

#include <algorithm>
#include <vector>

namespace {

struct CurvePoint {
  double x;
  double y;
};

// Straight pieces a section between two points is flattened into.
constexpr int kSectionSteps = 16;

// The uniform Catmull-Rom section from b to c, with neighbours a and d.
CurvePoint CatmullRom(const CurvePoint& a, const CurvePoint& b, const CurvePoint& c, const CurvePoint& d, double t) {
  const double t2 = t * t, t3 = t2 * t;
  const auto blend = [&](double p0, double p1, double p2, double p3) {
    return 0.5 * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 + (3 * p1 - p0 - 3 * p2 + p3) * t3);
  };
  return CurvePoint{blend(a.x, b.x, c.x, d.x), blend(a.y, b.y, c.y, d.y)};
}

// Needs at least one point. An end point stands in for its own missing outer neighbour. Three
// points give 2 * 16 + 1 = 33 line points.
std::vector<CurvePoint> Flatten(const std::vector<CurvePoint>& points) {
  std::vector<CurvePoint> line{points.front()};
  const int last = int(points.size()) - 1;
  for (int i = 0; i < last; ++i) {
    const CurvePoint& a = points[size_t(std::max(i - 1, 0))];
    const CurvePoint& d = points[size_t(std::min(i + 2, last))];
    for (int s = 1; s <= kSectionSteps; ++s)
      line.push_back(CatmullRom(a, points[size_t(i)], points[size_t(i + 1)], d, double(s) / kSectionSteps));
  }
  return line;
}

}  // namespace

void SampleFloatCurve(const float* points, int count, float* values) {
  if (!values || count <= 0) return;
  const int floats = points ? int(points[0]) : 0;
  if (floats < 2) {
    std::fill(values, values + count, 0.0f);
    return;
  }
  if (floats < 4) {
    std::fill(values, values + count, points[2]);
    return;
  }
  std::vector<CurvePoint> controls;
  // An odd float at the end is dropped: a count of 5 gives two points.
  for (int i = 0; i + 1 < floats; i += 2) controls.push_back(CurvePoint{points[1 + i], points[2 + i]});
  const std::vector<CurvePoint> line = Flatten(controls);
  const float step = count > 1 ? 1.0f / float(count - 1) : 0.0f;
  double t = 0;
  // x is splined too, so pieces differ in width and must be searched by x. t never falls, so `at`
  // need not go back.
  size_t at = 0;
  for (int i = 0; i < count; ++i, t += step) {
    while (at + 2 < line.size() && t > line[at + 1].x) ++at;
    const CurvePoint& here = line[at];
    const CurvePoint& next = line[at + 1];
    double y = here.y;
    if (t >= next.x)
      y = next.y;
    else if (t > here.x && next.x > here.x)
      y = here.y + (next.y - here.y) * (t - here.x) / (next.x - here.x);
    values[i] = float(std::clamp(y, 0.0, 1.0));
  }
}
