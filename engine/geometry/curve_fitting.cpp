#include "engine/geometry/curve_fitting.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/geometry/screen_metrics.h"

namespace {

// The splits and refinements of one fit, all nestings together.
constexpr int kMaxFitLevels = 32001;
// How deep the fits of left ranges may nest; a deeper range keeps its
// current curve, so that no point list can exhaust the stack.
constexpr int kMaxLeftNesting = 64;
// How many points all the fitting attempts of one list may visit together:
// at least this many, or this many per point of a long list. Once they
// have, every range keeps its current curve, so that a list made to split
// one point at a time cannot keep the fit busy for minutes, while the
// halving splits of an ordinary long list stay well inside.
constexpr int64_t kMinFitPointVisits = int64_t{1} << 22;
constexpr int64_t kFitVisitsPerPoint = 64;
// Inner control points stay inside this box in each coordinate.
constexpr double kHandleLimit = 50.0;

struct FitPoint {
  double x;
  double y;
};

FitPoint Plus(FitPoint a, FitPoint b) { return {a.x + b.x, a.y + b.y}; }
FitPoint Minus(FitPoint a, FitPoint b) { return {a.x - b.x, a.y - b.y}; }
FitPoint Times(FitPoint a, double s) { return {a.x * s, a.y * s}; }
double Dot(FitPoint a, FitPoint b) { return a.x * b.x + a.y * b.y; }
double Length(FitPoint a) { return std::sqrt(Dot(a, a)); }
FitPoint FromXY(XY p) { return {p.x, p.y}; }
XY ToXY(FitPoint p) { return XY{float(p.x), float(p.y)}; }

FitPoint PointOf(const GeoStream* d, int k) {
  const float* f = d->Elements() + std::ptrdiff_t{k} * 2;
  return {f[0], f[1]};
}

FitPoint Normalized(FitPoint q) {
  double length = Length(q);
  return length == 0 ? q : Times(q, 1 / length);
}

FitPoint ScaledTo(FitPoint q, double length) {
  double current = Length(q);
  return current == 0 ? q : Times(q, length / current);
}

// a + b with each coordinate clamped into the handle box.
FitPoint ClampedSum(FitPoint a, FitPoint b) {
  FitPoint sum = Plus(a, b);
  return {std::clamp(sum.x, -kHandleLimit, kHandleLimit), std::clamp(sum.y, -kHandleLimit, kHandleLimit)};
}

double B0(double u) { return (1 - u) * (1 - u) * (1 - u); }
double B1(double u) { return 3 * u * (1 - u) * (1 - u); }
double B2(double u) { return 3 * u * u * (1 - u); }
double B3(double u) { return u * u * u; }

// A point of the Bezier curve of the given degree (1 to 3) at t, by de
// Casteljau's construction.
FitPoint EvaluateBezier(int degree, const FitPoint* controls, double t) {
  std::array<FitPoint, 4> v{};
  std::copy(controls, controls + degree + 1, v.begin());
  for (int i = 1; i <= degree; ++i) {
    for (int j = 0; j <= degree - i; ++j) v[size_t(j)] = Plus(Times(v[size_t(j)], 1 - t), Times(v[size_t(j) + 1], t));
  }
  return v[0];
}

std::array<FitPoint, 4> FitControls(const BezierControls& curve) {
  return {FromXY(curve[0]), FromXY(curve[1]), FromXY(curve[2]), FromXY(curve[3])};
}

// One Newton-Raphson step of the parameter u of point p toward the curve.
double RefineParameter(const std::array<FitPoint, 4>& q, FitPoint p, double u) {
  std::array<FitPoint, 3> q1{};
  std::array<FitPoint, 2> q2{};
  for (size_t i = 0; i < 3; ++i) q1[i] = Times(Minus(q[i + 1], q[i]), 3);
  for (size_t i = 0; i < 2; ++i) q2[i] = Times(Minus(q1[i + 1], q1[i]), 2);
  FitPoint onCurve = EvaluateBezier(3, q.data(), u);
  FitPoint firstDerivative = EvaluateBezier(2, q1.data(), u);
  FitPoint secondDerivative = EvaluateBezier(1, q2.data(), u);
  FitPoint offset = Minus(onCurve, p);
  double numerator = Dot(offset, firstDerivative);
  double denominator = Dot(firstDerivative, firstDerivative) + Dot(offset, secondDerivative);
  if (denominator == 0) return u;
  double refined = u - numerator / denominator;
  return std::isfinite(refined) ? refined : u;
}

void AppendSegment(const BezierControls& curve, List<GeoStream*>& out) {
  GeoStream* segment = NewGeoStream(8);
  if (!segment) return;
  for (int k = 0; k < 4; ++k) {
    (*segment)[2 * k] = curve[size_t(k)].x;
    (*segment)[2 * k + 1] = curve[size_t(k)].y;
  }
  out.Append(segment);
}

struct FitRange {
  const GeoStream* d;
  double error;
  List<GeoStream*>& out;
  int64_t visitsLeft;

  // Charges one fitting attempt over the range.
  void Visit(int first, int last) { visitsLeft -= last - first + 1; }
};

// The fit of the first-to-last range: the right part of every split is
// continued in the loop, the left part fitted by a nested call.
void FitBezierRange(FitRange& fit, int first, int last, XY tHat1, XY tHat2, int counter, int leftNesting) {
  const double errSquared = fit.error * fit.error;
  fit.Visit(first, last);
  std::vector<double> u = ChordLengthParameterize(fit.d, first, last);
  BezierControls curve = GenerateBezier(fit.d, first, last, u, tHat1, tHat2);
  int split = 0;
  double maxError = ComputeMaxError(fit.d, first, last, curve, u, split);
  auto fitted = [&] { return maxError <= fit.error || split <= first || split >= last; };
  if (fitted()) return AppendSegment(curve, fit.out);
  ++counter;
  for (;;) {
    if (counter > kMaxFitLevels || leftNesting >= kMaxLeftNesting || fit.visitsLeft <= 0)
      return AppendSegment(curve, fit.out);
    if (maxError <= errSquared) {
      for (int attempt = 0; attempt < 4; ++attempt) {
        fit.Visit(first, last);
        std::vector<double> refined = Reparameterize(fit.d, first, last, u, curve);
        curve = GenerateBezier(fit.d, first, last, refined, tHat1, tHat2);
        maxError = ComputeMaxError(fit.d, first, last, curve, refined, split);
        if (fitted()) return AppendSegment(curve, fit.out);
        u = std::move(refined);
      }
    }
    XY centre = ComputeCenterTangent(fit.d, split);
    FitBezierRange(fit, first, split, tHat1, centre, counter, leftNesting + 1);
    first = split;
    tHat1 = XY{-centre.x, -centre.y};
    ++counter;
    fit.Visit(first, last);
    u = ChordLengthParameterize(fit.d, first, last);
    curve = GenerateBezier(fit.d, first, last, u, tHat1, tHat2);
    maxError = ComputeMaxError(fit.d, first, last, curve, u, split);
    if (fitted()) return AppendSegment(curve, fit.out);
  }
}

struct LineFit {
  double squaredDeviations = 0;
  double sxx = 0;
  double syy = 0;
};

// The deviations of the points from the chord of their end points and the
// spreads of their coordinates.
LineFit MeasureLineFit(const GeoStream* s, int n) {
  FitPoint start = PointOf(s, 0), end = PointOf(s, n - 1);
  double dx = end.x - start.x;
  double slope = dx != 0 ? (end.y - start.y) / dx : 0;
  double intercept = start.y - slope * start.x;
  LineFit fit;
  FitPoint mean{0, 0};
  for (int k = 0; k < n; ++k) {
    FitPoint p = PointOf(s, k);
    double e = dx != 0 ? p.y - slope * p.x - intercept : p.y - start.y;
    fit.squaredDeviations += e * e;
    mean = Plus(mean, p);
  }
  mean = Times(mean, 1.0 / n);
  for (int k = 0; k < n; ++k) {
    FitPoint p = PointOf(s, k);
    fit.sxx += (p.x - mean.x) * (p.x - mean.x);
    fit.syy += (p.y - mean.y) * (p.y - mean.y);
  }
  return fit;
}

}  // namespace

std::vector<double> ChordLengthParameterize(const GeoStream* d, int first, int last) {
  std::vector<double> u(size_t(last - first + 1), 0.0);
  for (int i = first + 1; i <= last; ++i) {
    float step = float(Length(Minus(PointOf(d, i), PointOf(d, i - 1))));
    u[size_t(i - first)] = u[size_t(i - first - 1)] + step;
  }
  const double total = u.back();
  for (size_t k = 1; k < u.size(); ++k) u[k] = total != 0 ? u[k] / total : double(k) / double(u.size() - 1);
  return u;
}

BezierControls GenerateBezier(const GeoStream* d, int first, int last, const std::vector<double>& u, XY tHat1,
                              XY tHat2) {
  const FitPoint start = PointOf(d, first), end = PointOf(d, last);
  const FitPoint t1 = FromXY(tHat1), t2 = FromXY(tHat2);
  double c00 = 0, c01 = 0, c11 = 0, x0 = 0, x1 = 0;
  for (int i = 0; i <= last - first; ++i) {
    const double ui = u[size_t(i)];
    FitPoint a0 = ScaledTo(t1, B1(ui)), a1 = ScaledTo(t2, B2(ui));
    c00 += Dot(a0, a0);
    c01 += Dot(a0, a1);
    c11 += Dot(a1, a1);
    FitPoint base = Plus(Times(start, B0(ui) + B1(ui)), Times(end, B2(ui) + B3(ui)));
    FitPoint tmp = Minus(PointOf(d, first + i), base);
    x0 += Dot(a0, tmp);
    x1 += Dot(a1, tmp);
  }
  double det = c00 * c11 - c01 * c01;
  if (det == 0) det = c00 * c11 * 1e-11;
  if (det != 0) {
    double alphaLeft = (x0 * c11 - x1 * c01) / det;
    double alphaRight = (c00 * x1 - c01 * x0) / det;
    if (alphaLeft > 0 && alphaRight > 0) {
      return {ToXY(start), ToXY(ClampedSum(start, ScaledTo(t1, alphaLeft))),
              ToXY(ClampedSum(end, ScaledTo(t2, alphaRight))), ToXY(end)};
    }
  }
  const double third = Length(Minus(end, start)) / 3;
  return {ToXY(start), ToXY(ClampedSum(start, ScaledTo(t1, third))), ToXY(ClampedSum(end, ScaledTo(t2, third))),
          ToXY(end)};
}

double ComputeMaxError(const GeoStream* d, int first, int last, const BezierControls& curve,
                       const std::vector<double>& u, int& splitPoint) {
  splitPoint = (last - first + 1) / 2;
  const std::array<FitPoint, 4> q = FitControls(curve);
  double largest = 0;
  for (int i = first + 1; i < last; ++i) {
    FitPoint offset = Minus(EvaluateBezier(3, q.data(), u[size_t(i - first)]), PointOf(d, i));
    double dist = Dot(offset, offset);
    if (dist >= largest) {
      largest = dist;
      splitPoint = i;
    }
  }
  return largest;
}

std::vector<double> Reparameterize(const GeoStream* d, int first, int last, const std::vector<double>& u,
                                   const BezierControls& curve) {
  const std::array<FitPoint, 4> q = FitControls(curve);
  std::vector<double> refined(size_t(last - first + 1));
  for (int i = first; i <= last; ++i)
    refined[size_t(i - first)] = RefineParameter(q, PointOf(d, i), u[size_t(i - first)]);
  return refined;
}

XY ComputeLeftTangent(const GeoStream* d, int end) {
  return ToXY(Normalized(Minus(PointOf(d, end + 1), PointOf(d, end))));
}

XY ComputeRightTangent(const GeoStream* d, int end) {
  return ToXY(Normalized(Minus(PointOf(d, end - 1), PointOf(d, end))));
}

XY ComputeCenterTangent(const GeoStream* d, int center) {
  FitPoint back = Minus(PointOf(d, center - 1), PointOf(d, center));
  FitPoint ahead = Minus(PointOf(d, center), PointOf(d, center + 1));
  return ToXY(Normalized(Times(Plus(back, ahead), 0.5)));
}

void ConvertToBezier(const GeoStream* points, float error, List<GeoStream*>& out) {
  const int n = PointCount(points, 2);
  if (n < 2) return;
  if (error <= 0.0001f) error = GetScreenMetrics().pixelUnit[0];
  FitRange fit{points, error, out, std::max(kMinFitPointVisits, n * kFitVisitsPerPoint)};
  FitBezierRange(fit, 0, n - 1, ComputeLeftTangent(points, 0), ComputeRightTangent(points, n - 1), 0, 0);
}

void ConvertToLine(GeoStream*& points, float tolerance) {
  const int n = PointCount(points, 2);
  if (n < 3) return;
  const FitPoint start = PointOf(points, 0), end = PointOf(points, n - 1);
  if (start.x == end.x && start.y == end.y) return;
  const LineFit fit = MeasureLineFit(points, n);
  const double ratio = fit.sxx == 0 || fit.syy == 0 ? 0 : fit.squaredDeviations / std::sqrt(fit.sxx * fit.syy);
  const bool straight = fit.sxx < 0.2 * tolerance || fit.syy < 0.2 * tolerance || std::fabs(ratio) <= tolerance;
  if (!straight) return;
  GeoStream* resized = ReNewGeoStream(4, points);
  if (!resized) return;
  (*resized)[2] = float(end.x);
  (*resized)[3] = float(end.y);
  points = resized;
}
