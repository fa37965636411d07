// Cubic curves evaluated section by section: the four geometry rows G of a
// section (points, or points and tangents) and the basis B of the curve kind
// give the coefficient rows M = B · G, and the point at t is
// [t³, t², t, 1] · M. Bezier, B-spline, Catmull-Rom and Hermite curves
// differ only in B and in how a section's rows are chosen.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/geo_types.h"

// Rows multiply [t³, t², t, 1]; columns weigh the four geometry rows.
using CubicBasis = float[4][4];
extern const CubicBasis kBezierBasis;
extern const CubicBasis kBSplineBasis;
extern const CubicBasis kCatmullRomBasis;
extern const CubicBasis kHermiteBasis;

// Samples per section when none are given.
constexpr int kDefaultCurveSteps = 10;
// The most points a generated curve may have: a larger request (a step or
// a point count read from a script or a file) generates nothing.
constexpr int64_t kMaxCurveSamples = int64_t(1) << 22;

// The coefficient rows of a section for t³, t², t and 1.
struct CubicSection {
  XYZ rows[4];
};

// The state of walking a curve section by section and sample by sample.
struct InterplateStruct {
  explicit InterplateStruct(int total) : sampleTotal(total) {}
  int32_t sampleTotal;     // samples spread over the whole curve
  int32_t pointCount = 0;  // the curve's usable control points
  int32_t section = -1;    // the first control point of the section; −1 before the start
  int32_t stepIndex = 0;   // the sample within the section
  int32_t steps = 0;       // samples of the section
  CubicSection matrix{};
};

CubicSection MakeCubicSection(const CubicBasis& basis, const XYZ (&g)[4]);
XYZ CubicPoint(const CubicSection& m, float t);
// The direction of the section at t: P(t + 0.05) − P(t − 0.05), each end
// held inside [0, 1] (t + 0.05 becomes 1 from t = 0.95 on).
XYZ CubicDirection(const CubicSection& m, float t);
// The parameter at which the section passes exactly through the 2D point,
// found among `steps` even samples and narrowed by bisection to 0.00001;
// −1 when no pair of samples brackets the point or steps is below 2.
float CubicParameterAt(const CubicSection& m, XY point, int steps);

// Appends the section sampled at t = i / steps, i = 0 … steps − 1, and at
// t = 1 when `withEnd` is set.
void AppendSectionSamples(const CubicSection& m, int steps, bool withEnd, std::vector<XYZ>& out);

// The geometry rows of section s of a spline through `points` (B-spline and
// Catmull-Rom): P(s − 1), P(s), P(s + 1), P(s + 2), with `before` standing
// for P(−1) and `after` for P(n), each the end point again when null.
void SplineSectionRows(std::span<const XYZ> points, size_t s, const XYZ* before, const XYZ* after, XYZ (&g)[4]);

// The spline of two points or more sampled `steps` (at least 1) times a
// section: (points − 1) · steps + 1 samples. Nothing for fewer than two
// points or more samples than kMaxCurveSamples.
std::vector<XYZ> SampleSpline(const CubicBasis& basis, std::span<const XYZ> points, int steps, const XYZ* before,
                              const XYZ* after);

// The Catmull-Rom spline through 2D points, sampled `steps` times a section
// (kDefaultCurveSteps for 0 or less): a smooth curve through every point,
// (points − 1) · steps + 1 points from the first point to the last. One
// point gives itself, none gives none.
std::vector<XY> CatmullRomDrawPoints(std::span<const XY> points, int steps = kDefaultCurveSteps);
