/*
 * Evaluates cubic curves in matrix form. MakeCubicSection multiplies a basis by four control rows
 * once, and CubicPoint then only weights the result by powers of t. SampleSpline builds one such
 * section for each pair of neighbouring points, while CubicParameterAt goes the other way and
 * searches for the t of a given point.
 */
#include "engine/geometry/cubic_curve.h"

#include <cstddef>

// Rows belong to t cubed, t squared, t and 1, columns to the control rows. The last row is the
// curve at t = 0, here g[0]; the column sums give t = 1, here g[3].
const CubicBasis kBezierBasis = {
    {-1.0f, 3.0f, -3.0f, 1.0f},
    {3.0f, -6.0f, 3.0f, 0.0f},
    {-3.0f, 3.0f, 0.0f, 0.0f},
    {1.0f, 0.0f, 0.0f, 0.0f},
};

// At t = 0 the point is (g[0] + 4 g[1] + g[2]) / 6, so the curve in general passes near its
// control points, not through them.
const CubicBasis kBSplineBasis = {
    {-1.0f / 6, 3.0f / 6, -3.0f / 6, 1.0f / 6},
    {3.0f / 6, -6.0f / 6, 3.0f / 6, 0.0f},
    {-3.0f / 6, 0.0f, 3.0f / 6, 0.0f},
    {1.0f / 6, 4.0f / 6, 1.0f / 6, 0.0f},
};

// Runs from g[1] to g[2]; the outer two points only shape the tangents.
const CubicBasis kCatmullRomBasis = {
    {-0.5f, 1.5f, -1.5f, 0.5f},
    {1.0f, -2.5f, 2.0f, -0.5f},
    {-0.5f, 0.0f, 0.5f, 0.0f},
    {0.0f, 1.0f, 0.0f, 0.0f},
};

// Expects start point, end point, start tangent and end tangent, in that order.
const CubicBasis kHermiteBasis = {
    {2.0f, -2.0f, 1.0f, 1.0f},
    {-3.0f, 3.0f, -2.0f, -1.0f},
    {0.0f, 0.0f, 1.0f, 0.0f},
    {1.0f, 0.0f, 0.0f, 0.0f},
};

CubicSection MakeCubicSection(const CubicBasis& basis, const XYZ (&g)[4]) {
  CubicSection m{};
  for (int r = 0; r < 4; ++r) {
    XYZ& row = m.rows[r];
    row = {0.0f, 0.0f, 0.0f};
    for (int j = 0; j < 4; ++j) {
      row.x += basis[r][j] * g[j].x;
      row.y += basis[r][j] * g[j].y;
      row.z += basis[r][j] * g[j].z;
    }
  }
  return m;
}

XYZ CubicPoint(const CubicSection& m, float t) {
  const float powers[4] = {t * t * t, t * t, t, 1.0f};
  XYZ p{0.0f, 0.0f, 0.0f};
  for (int r = 0; r < 4; ++r) {
    p.x += powers[r] * m.rows[r].x;
    p.y += powers[r] * m.rows[r].y;
    p.z += powers[r] * m.rows[r].z;
  }
  return p;
}

XYZ CubicDirection(const CubicSection& m, float t) {
  // The difference spans 0.1 in t, less near the ends: t = 0 uses 0.05 and 0. The result is not
  // scaled to length 1.
  const float ahead = t < 0.95f ? t + 0.05f : 1.0f;
  const float behind = t > 0.05f ? t - 0.05f : 0.0f;
  const XYZ a = CubicPoint(m, ahead);
  const XYZ b = CubicPoint(m, behind);
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

namespace {

bool PassesThrough(const CubicSection& m, float t, XY p) {
  const XYZ q = CubicPoint(m, t);
  return q.x == p.x && q.y == p.y;
}

// Whether p lies between the curve points at t0 and t1 in x and in y.
bool Brackets(const CubicSection& m, float t0, float t1, XY p) {
  const XYZ a = CubicPoint(m, t0);
  const XYZ b = CubicPoint(m, t1);
  return (a.x - p.x) * (b.x - p.x) <= 0 && (a.y - p.y) * (b.y - p.y) <= 0;
}

}  // namespace

float CubicParameterAt(const CubicSection& m, XY point, int steps) {
  // `steps` counts sample points, so 5 gives intervals of 0.25 and fewer than 2 leave none to
  // search. -1 means not found.
  if (steps < 2) return -1.0f;
  float t0 = 0.0f;
  float t1 = 0.0f;
  bool bracketed = false;
  for (int i = 1; i < steps && !bracketed; ++i) {
    t0 = float(i - 1) / float(steps - 1);
    t1 = float(i) / float(steps - 1);
    if (PassesThrough(m, t0, point)) return t0;
    if (PassesThrough(m, t1, point)) return t1;
    bracketed = Brackets(m, t0, t1, point);
  }
  if (!bracketed) return -1.0f;
  while (t1 - t0 > 0.00001f) {
    const float middle = (t0 + t1) / 2;
    if (PassesThrough(m, t0, point)) return t0;
    if (PassesThrough(m, middle, point)) return middle;
    const XYZ a = CubicPoint(m, t0);
    const XYZ b = CubicPoint(m, middle);
    // Strict, so a coordinate level with the point (product 0) leaves the choice to the other one.
    if ((a.x - point.x) * (b.x - point.x) < 0 || (a.y - point.y) * (b.y - point.y) < 0)
      t1 = middle;
    else
      t0 = middle;
  }
  return t0;
}

void AppendSectionSamples(const CubicSection& m, int steps, bool withEnd, std::vector<XYZ>& out) {
  // The end is left to the next section, which starts there: steps = 4 samples 0, 0.25, 0.5 and
  // 0.75.
  for (int i = 0; i < steps; ++i) out.push_back(CubicPoint(m, float(i) / float(steps)));
  if (withEnd) out.push_back(CubicPoint(m, 1.0f));
}

void SplineSectionRows(std::span<const XYZ> points, size_t s, const XYZ* before, const XYZ* after, XYZ (&g)[4]) {
  const size_t n = points.size();
  // Needs s + 1 < n. Without `before` or `after` the end point is repeated: for three points, s =
  // 0 gives p0, p0, p1, p2.
  g[0] = s > 0 ? points[s - 1] : (before ? *before : points[0]);
  g[1] = points[s];
  g[2] = points[s + 1];
  g[3] = s + 2 < n ? points[s + 2] : (after ? *after : points[n - 1]);
}

std::vector<XYZ> SampleSpline(const CubicBasis& basis, std::span<const XYZ> points, int steps, const XYZ* before,
                              const XYZ* after) {
  const size_t n = points.size();
  // n is checked first, since n - 1 would wrap for an empty list. Four points with 10 steps give
  // 31 samples.
  if (n < 2 || steps < 1 || int64_t(n - 1) * steps + 1 > kMaxCurveSamples) return {};
  std::vector<XYZ> out;
  out.reserve((n - 1) * size_t(steps) + 1);
  for (size_t s = 0; s + 1 < n; ++s) {
    XYZ g[4];
    SplineSectionRows(points, s, before, after, g);
    AppendSectionSamples(MakeCubicSection(basis, g), steps, s + 2 == n, out);
  }
  return out;
}

std::vector<XY> CatmullRomDrawPoints(std::span<const XY> points, int steps) {
  // SampleSpline returns nothing for a single point, so such a list is handed back as it is.
  if (points.size() <= 1) return {points.begin(), points.end()};
  std::vector<XYZ> spatial;
  spatial.reserve(points.size());
  for (const XY& p : points) spatial.push_back({p.x, p.y, 0.0f});
  const std::vector<XYZ> drawn =
      SampleSpline(kCatmullRomBasis, spatial, steps > 0 ? steps : kDefaultCurveSteps, nullptr, nullptr);
  std::vector<XY> out;
  out.reserve(drawn.size());
  for (const XYZ& p : drawn) out.push_back({p.x, p.y});
  return out;
}
