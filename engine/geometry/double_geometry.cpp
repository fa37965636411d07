#include "engine/geometry/double_geometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/memory.h"

namespace {

constexpr double kDoublePi = 3.1415926;
constexpr double kDoubleTwoPi = 6.2831852;
// How far a vertex that the inside ray meets exactly is moved up.
constexpr double kRayNudge = 1e-6;

Double2 DSub(Double2 a, Double2 b) { return Double2{a.x - b.x, a.y - b.y}; }
Double3 DSub(Double3 a, Double3 b) { return Double3{a.x - b.x, a.y - b.y, a.z - b.z}; }
Double3 DAdd(Double3 a, Double3 b) { return Double3{a.x + b.x, a.y + b.y, a.z + b.z}; }
double DDot(Double3 a, Double3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Double2 Swapped(Double2 p) { return Double2{p.y, p.x}; }
bool InUnitRange(double t) { return t >= 0 && t <= 1; }
bool NearPoint(Double2 a, Double2 b) {
  return std::fabs(a.x - b.x) < kDoubleTolerance && std::fabs(a.y - b.y) < kDoubleTolerance;
}

double& Elem(DoubleMatrix44& m, int r, int c) { return m[size_t(4 * r + c)]; }

// The intersection when the second segment is horizontal (|d2.y| below the
// tolerance). The vertical case calls it with x and y exchanged.
bool HitHorizontalSecond(Double2 a, Double2 b, Double2 c, Double2 d, Double2& out) {
  const Double2 d1 = DSub(b, a), d2 = DSub(d, c);
  if (std::fabs(d1.y) > kDoubleTolerance) {
    const double s = (d.y - a.y) / d1.y;
    const double x = a.x + s * d1.x;
    if (d2.x == 0) return false;
    const double u = (x - c.x) / d2.x;
    if (!InUnitRange(s) || !InUnitRange(u)) return false;
    out = Double2{x, a.y + s * d1.y};
    return true;
  }
  if (std::fabs(c.y - a.y) >= kDoubleTolerance) return false;
  if (std::fabs(d2.x) > kDoubleTolerance) {
    if (InUnitRange((a.x - c.x) / d2.x)) return out = a, true;
    if (InUnitRange((b.x - c.x) / d2.x)) return out = b, true;
    return false;
  }
  const bool onFirst =
      std::fabs(d1.x) > kDoubleTolerance ? InUnitRange((c.x - a.x) / d1.x) : std::fabs(c.x - a.x) < kDoubleTolerance;
  if (onFirst) out = c;
  return onFirst;
}

// The polygon closed with its first point: the stream itself when it is
// closed already, else a closed copy kept in `copy`.
const DoubleStream* ClosedPolygon(const DoubleStream* polygon, int n, DoubleStream*& copy) {
  const Double2 first = polygon->Point(0), last = polygon->Point(n - 1);
  if (first.x == last.x && first.y == last.y) return polygon;
  copy = NewDoubleStream(2 * n + 2);
  if (!copy) return nullptr;
  for (int i = 0; i < 2 * n; ++i) copy->Set(i, polygon->Get(i));
  copy->Set(2 * n, first.x);
  copy->Set(2 * n + 1, first.y);
  return copy;
}

// Casts a ray from p to the right and counts the edges it crosses; a vertex
// the ray meets exactly is nudged up and the count starts over, so that it
// counts once. The nudges are bounded: once every vertex was nudged a few
// times, exact meetings count as crossings.
bool InsideByRay(const DoubleStream* polygon, int n, Double2 p) {
  const Double2 rayEnd{p.x + RayReachOfDoublePolygon(polygon, p), p.y};
  std::vector<int> nudged;
  const size_t maxNudges = size_t(n) * 4;
  auto pointAt = [&](int m) {
    Double2 q = polygon->Point(m);
    q.y += kRayNudge * CountIndexInList(nudged, m);
    return q;
  };
  auto nudge = [&](int m) {
    nudged.push_back(m);
    if (m == 0) nudged.push_back(n - 1);
    if (m == n - 1) nudged.push_back(0);
  };
  int crossings = 0;
  for (int m = 1; m < n; ++m) {
    const Double2 start = pointAt(m - 1), end = pointAt(m);
    Double2 hit;
    if (!IntersectDoubleSegments(start, end, p, rayEnd, hit)) continue;
    const bool mayNudge = nudged.size() < maxNudges;
    if (mayNudge && (NearPoint(hit, start) || NearPoint(hit, end))) {
      nudge(NearPoint(hit, start) ? m - 1 : m);
      crossings = 0;
      m = 0;
      continue;
    }
    ++crossings;
  }
  return crossings % 2 == 1;
}

}  // namespace

double DoubleStream::Get(int i) const {
  double value;
  std::memcpy(&value, reinterpret_cast<const unsigned char*>(this) + sizeof(int32_t) + size_t(i) * sizeof(double),
              sizeof(double));
  return value;
}

void DoubleStream::Set(int i, double value) {
  std::memcpy(reinterpret_cast<unsigned char*>(this) + sizeof(int32_t) + size_t(i) * sizeof(double), &value,
              sizeof(double));
}

DoubleStream* NewDoubleStream(int n) {
  if (n < 0) return nullptr;
  auto* stream = static_cast<DoubleStream*>(MemAlloc(sizeof(int32_t) + size_t(n) * sizeof(double)));
  if (stream) stream->count = n;
  return stream;
}

double DoubleLength2D(Double2 q) { return std::sqrt(q.x * q.x + q.y * q.y); }
double DoubleLength3D(Double3 q) { return std::sqrt(DDot(q, q)); }
double DoubleDistance2D(Double2 a, Double2 b) { return DoubleLength2D(DSub(b, a)); }

void MultiplyDoubleMatrix44(const DoubleMatrix44& a, const DoubleMatrix44& b, DoubleMatrix44& out) {
  DoubleMatrix44 product{};
  for (size_t r = 0; r < 4; ++r) {
    for (size_t c = 0; c < 4; ++c) {
      double sum = 0;
      for (size_t k = 0; k < 4; ++k) sum += a[4 * r + k] * b[4 * k + c];
      product[4 * r + c] = sum;
    }
  }
  out = product;
}

void TransformDoubleVector4(const DoubleMatrix44& m, const Double4& q, Double4& out) {
  Double4 result{};
  for (size_t r = 0; r < 4; ++r)
    result[r] = m[4 * r] * q[0] + m[4 * r + 1] * q[1] + m[4 * r + 2] * q[2] + m[4 * r + 3] * q[3];
  out = result;
}

void TransformDoubleVector3(const DoubleMatrix33& m, const Double3& q, Double3& out) {
  out = Double3{m[0] * q.x + m[1] * q.y + m[2] * q.z, m[3] * q.x + m[4] * q.y + m[5] * q.z,
                m[6] * q.x + m[7] * q.y + m[8] * q.z};
}

namespace {

// Gauss-Jordan elimination in place with full pivoting (the first largest
// element wins), then the rows and columns swapped back. Kept out of line,
// so that the closed form, the usual path, needs no stack frame.
[[gnu::noinline]] bool EliminateDoubleMatrix44(DoubleMatrix44& m) {
  std::array<int, 4> pivotRow{}, pivotColumn{};
  for (int k = 0; k < 4; ++k) {
    double largest = 0;
    int rk = k, ck = k;
    for (int r = k; r < 4; ++r) {
      for (int c = k; c < 4; ++c) {
        if (std::fabs(Elem(m, r, c)) > largest) {
          largest = std::fabs(Elem(m, r, c));
          rk = r;
          ck = c;
        }
      }
    }
    if (largest == 0) return false;
    pivotRow[size_t(k)] = rk;
    pivotColumn[size_t(k)] = ck;
    if (rk != k) {
      for (int c = 0; c < 4; ++c) std::swap(Elem(m, k, c), Elem(m, rk, c));
    }
    if (ck != k) {
      for (int r = 0; r < 4; ++r) std::swap(Elem(m, r, k), Elem(m, r, ck));
    }
    const double p = 1 / Elem(m, k, k);
    Elem(m, k, k) = p;
    for (int c = 0; c < 4; ++c) {
      if (c != k) Elem(m, k, c) *= p;
    }
    for (int r = 0; r < 4; ++r) {
      if (r == k) continue;
      const double factor = Elem(m, r, k);
      for (int c = 0; c < 4; ++c) {
        if (c != k) Elem(m, r, c) -= Elem(m, k, c) * factor;
      }
      Elem(m, r, k) = -factor * p;
    }
  }
  for (int k = 3; k >= 0; --k) {
    const int ck = pivotColumn[size_t(k)], rk = pivotRow[size_t(k)];
    if (ck != k) {
      for (int c = 0; c < 4; ++c) std::swap(Elem(m, k, c), Elem(m, ck, c));
    }
    if (rk != k) {
      for (int r = 0; r < 4; ++r) std::swap(Elem(m, r, k), Elem(m, r, rk));
    }
  }
  return true;
}

// The closed form below is taken only when the determinant stands clear of
// its rounding error: |det| must exceed this fraction of the same sum taken
// over absolute values. Other matrices (near or at singular, or holding
// infinities or NaNs) go through the elimination, so a singular matrix is
// reported as the elimination reports it; inverses of the others differ
// from the elimination's only by rounding.
constexpr double kDoubleClosedFormMargin = 1e-3;

// Two doubles in one register: the closed form works on pairs of elements.
using DoublePair = double __attribute__((vector_size(16)));

DoublePair PairAt(const double* p) {
  DoublePair v;
  std::memcpy(&v, p, sizeof(v));
  return v;
}
// {x[0], y[0]} and {x[1], y[1]}.
DoublePair FirstLanes(DoublePair x, DoublePair y) { return __builtin_shufflevector(x, y, 0, 2); }
DoublePair SecondLanes(DoublePair x, DoublePair y) { return __builtin_shufflevector(x, y, 1, 3); }
DoublePair LanesSwapped(DoublePair x) { return __builtin_shufflevector(x, x, 1, 0); }
DoublePair FirstLaneTwice(DoublePair x) { return __builtin_shufflevector(x, x, 0, 0); }
DoublePair SecondLaneTwice(DoublePair x) { return __builtin_shufflevector(x, x, 1, 1); }
DoublePair AbsolutePair(DoublePair v) { return DoublePair{std::fabs(v[0]), std::fabs(v[1])}; }

// A sum of elements times 0 is 0 while every element is finite: an
// infinity or NaN times 0 is NaN, and NaN stays in every sum it enters.
bool FiniteSum(DoublePair zeroes) { return zeroes[0] + zeroes[1] == 0; }

bool AllFinite(const DoubleMatrix44& m) {
  DoublePair zeroes{0, 0};
  for (size_t i = 0; i < m.size(); i += 2) zeroes += PairAt(&m[i]) * 0.0;
  return FiniteSum(zeroes);
}

}  // namespace

bool InvertDoubleMatrix44(DoubleMatrix44& m) { return InvertDoubleMatrix44(m, m); }

bool InvertDoubleMatrix44(const DoubleMatrix44& a, DoubleMatrix44& out) {
  // The rows in halves, columns 0 and 1 (left) and 2 and 3 (right); every
  // element is read before out is written.
  const double* e = a.data();
  const DoublePair left0 = PairAt(e), right0 = PairAt(e + 2), left1 = PairAt(e + 4), right1 = PairAt(e + 6);
  const DoublePair left2 = PairAt(e + 8), right2 = PairAt(e + 10), left3 = PairAt(e + 12), right3 = PairAt(e + 14);
  // Rows 0 and 2 (u) and rows 1 and 3 (v) of each column; the 2 × 2 minor
  // of rows 0 and 1 on the columns j and l in lane 0, that of rows 2 and 3
  // in lane 1, for the column pairs (0, 1), (0, 2), (0, 3), (1, 2), (1, 3),
  // (2, 3).
  const DoublePair u[4] = {FirstLanes(left0, left2), SecondLanes(left0, left2), FirstLanes(right0, right2),
                           SecondLanes(right0, right2)};
  const DoublePair v[4] = {FirstLanes(left1, left3), SecondLanes(left1, left3), FirstLanes(right1, right3),
                           SecondLanes(right1, right3)};
  DoublePair minor[6], absolute[6];
  auto pairMinor = [&](int k, int j, int l) {
    const DoublePair p = u[j] * v[l], q = u[l] * v[j];
    minor[k] = p - q;
    absolute[k] = AbsolutePair(p) + AbsolutePair(q);
  };
  pairMinor(0, 0, 1);
  pairMinor(1, 0, 2);
  pairMinor(2, 0, 3);
  pairMinor(3, 1, 2);
  pairMinor(4, 1, 3);
  pairMinor(5, 2, 3);
  // Each minor of two rows times the minor of the other two on the other
  // two columns: the determinant is the sum of the lanes.
  const DoublePair terms = minor[0] * LanesSwapped(minor[5]) - minor[1] * LanesSwapped(minor[4]) +
                           minor[2] * LanesSwapped(minor[3]);
  const DoublePair absoluteTerms = absolute[0] * LanesSwapped(absolute[5]) +
                                   absolute[1] * LanesSwapped(absolute[4]) + absolute[2] * LanesSwapped(absolute[3]);
  const double det = terms[0] + terms[1];
  const double absoluteDet = absoluteTerms[0] + absoluteTerms[1];
  if (!(std::fabs(det) > std::max(kDoubleClosedFormMargin * absoluteDet, DBL_MIN))) {
    out = a;
    return EliminateDoubleMatrix44(out) && AllFinite(out);
  }
  const double r = 1 / det;
  const DoublePair plusMinus{r, -r}, minusPlus{-r, r};
  // Column j with its rows in the order 1, 0 (low) and 3, 2 (high).
  const DoublePair low[4] = {FirstLanes(left1, left0), SecondLanes(left1, left0), FirstLanes(right1, right0),
                             SecondLanes(right1, right0)};
  const DoublePair high[4] = {FirstLanes(left3, left2), SecondLanes(left3, left2), FirstLanes(right3, right2),
                              SecondLanes(right3, right2)};
  // The minors of rows 2 and 3 (c) and of rows 0 and 1 (s) by column pair.
  auto c = [&](int k) { return SecondLaneTwice(minor[k]); };
  auto s = [&](int k) { return FirstLaneTwice(minor[k]); };
  // Row i of the inverse in two halves: the cofactors of the other columns
  // times the minors on the columns left out, with alternating signs. A
  // matrix this far from singular can still have an inverse beyond the
  // doubles' range: each half also enters the finiteness sum.
  DoublePair zeroes{0, 0};
  auto store = [&](int row, DoublePair left, DoublePair right) {
    std::memcpy(&out[size_t(4 * row)], &left, sizeof(left));
    std::memcpy(&out[size_t(4 * row + 2)], &right, sizeof(right));
    zeroes += left * 0.0 + right * 0.0;
  };
  store(0, (low[1] * c(5) - low[2] * c(4) + low[3] * c(3)) * plusMinus,
        (high[1] * s(5) - high[2] * s(4) + high[3] * s(3)) * plusMinus);
  store(1, (low[0] * c(5) - low[2] * c(2) + low[3] * c(1)) * minusPlus,
        (high[0] * s(5) - high[2] * s(2) + high[3] * s(1)) * minusPlus);
  store(2, (low[0] * c(4) - low[1] * c(2) + low[3] * c(0)) * plusMinus,
        (high[0] * s(4) - high[1] * s(2) + high[3] * s(0)) * plusMinus);
  store(3, (low[0] * c(3) - low[1] * c(1) + low[2] * c(0)) * minusPlus,
        (high[0] * s(3) - high[1] * s(1) + high[2] * s(0)) * minusPlus);
  return FiniteSum(zeroes);
}

void TransformDoublePoint2D(const DoubleMatrix33& m, Double2& p) {
  p = Double2{m[0] * p.x + m[1] * p.y + m[2], m[3] * p.x + m[4] * p.y + m[5]};
}

void TransformDoublePoints3D(const DoubleMatrix44& m, XYZAngleStream* points) {
  const int n = ElementCount(points);
  for (int i = 0; i < n; ++i) {
    XYZAngle& p = (*points)[i];
    Double4 q{p.x, p.y, p.z, 1};
    TransformDoubleVector4(m, q, q);
    p = XYZAngle{q[0], q[1], q[2]};
  }
}

void TransformDoublePoint3D(const DoubleMatrix44& m, Double3& p) {
  Double4 q{p.x, p.y, p.z, 1};
  TransformDoubleVector4(m, q, q);
  const double w = q[3];
  if (w == 1 || w == 0) {
    p = Double3{q[0], q[1], q[2]};
  } else {
    p = Double3{q[0] / w, q[1] / w, q[2] / w};
  }
}

void TransformDoubleVector3D(const DoubleMatrix44& m, Double3& p, Double3& q) {
  Double3 end = DAdd(p, q);
  TransformDoublePoint3D(m, p);
  TransformDoublePoint3D(m, end);
  q = DSub(end, p);
}

void NormalizeDoubleVector3D(Double3& q) {
  const double length = DoubleLength3D(q);
  if (length > kDoubleTolerance) {
    q = Double3{q.x / length, q.y / length, q.z / length};
  } else {
    q = Double3{0, 0, 0};
  }
}

void MakeDoubleTranslation(double x, double y, double z, DoubleMatrix44& out) {
  out = DoubleMatrix44{1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1};
}

void MakeDoubleAxisRotation(double angle, Double3 axis, DoubleMatrix44& out) {
  NormalizeDoubleVector3D(axis);
  const double x = axis.x, y = axis.y, z = axis.z, c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  out = DoubleMatrix44{x * x + (1 - x * x) * c,
                       t * x * y - z * s,
                       t * x * z + y * s,
                       0,
                       t * x * y + z * s,
                       y * y + (1 - y * y) * c,
                       t * y * z - x * s,
                       0,
                       t * x * z - y * s,
                       t * y * z + x * s,
                       z * z + (1 - z * z) * c,
                       0,
                       0,
                       0,
                       0,
                       1};
}

void MakeDoubleRotation2D(double angle, DoubleMatrix33& out) {
  const double c = std::cos(angle), s = std::sin(angle);
  out = DoubleMatrix33{c, -s, 0, s, c, 0, 0, 0, 1};
}

double DoubleVectorAngle(Double3 a, Double3 b) {
  const double lengths = std::sqrt(DDot(a, a) * DDot(b, b));
  if (std::fabs(lengths) < kDoubleTolerance) return 0;
  const double c = DDot(a, b) / lengths;
  if (c >= 1) return 0;
  if (c <= -1) return kDoublePi;
  return std::acos(c);
}

void DoubleCrossProduct(Double3 a, Double3 b, Double3& out) {
  out = Double3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Double3 DoubleInBetween(Double3& out, Double3 a, Double3 b, double t) {
  out = Double3{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  return out;
}

double DoubleAngleWithX(Double2 q) {
  if (std::fabs(q.x) < kDoubleTolerance && std::fabs(q.y) < kDoubleTolerance) return kDoubleUnset;
  const double c = q.x / DoubleLength2D(q);
  const double upper = c >= 1 ? 0 : c <= -1 ? kDoublePi : std::acos(c);
  return q.y >= 0 ? upper : kDoubleTwoPi - upper;
}

bool IntersectDoubleSegments(Double2 a, Double2 b, Double2 c, Double2 d, Double2& out) {
  const Double2 d1 = DSub(b, a), d2 = DSub(d, c);
  if (d1.x == 0 && d1.y == 0) return false;
  if (std::fabs(d2.y) < kDoubleTolerance) return HitHorizontalSecond(a, b, c, d, out);
  if (std::fabs(d2.x) < kDoubleTolerance) {
    Double2 swappedHit;
    if (!HitHorizontalSecond(Swapped(a), Swapped(b), Swapped(c), Swapped(d), swappedHit)) return false;
    out = Swapped(swappedHit);
    return true;
  }
  const double p = d1.x / d2.x, r = d1.y / d2.y;
  if (p == r) return false;
  const double s = ((a.x - d.x) / d2.x - (a.y - d.y) / d2.y) / (r - p);
  const double x = a.x + s * d1.x;
  const double u = (x - c.x) / d2.x;
  if (!InUnitRange(s) || !InUnitRange(u)) return false;
  out = Double2{x, a.y + s * d1.y};
  return true;
}

bool CalculateDoubleFoot(Double2 a, Double2 b, Double2 p, Double2& foot) {
  if (std::fabs(a.x - b.x) < kDoubleTolerance) {
    foot = Double2{a.x, p.y};
    return p.y >= std::min(a.y, b.y) && p.y <= std::max(a.y, b.y);
  }
  if (std::fabs(a.y - b.y) < kDoubleTolerance) {
    foot = Double2{p.x, a.y};
    return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x);
  }
  const Double2 d = DSub(b, a), ap = DSub(p, a);
  const double t = (ap.x * d.x + ap.y * d.y) / (d.x * d.x + d.y * d.y);
  foot = Double2{a.x + t * d.x, a.y + t * d.y};
  return InUnitRange(t);
}

bool EdgeHitTestDouble(const DoubleStream* polyline, double px, double py, double tolerance, int& flags, int& index) {
  if (tolerance == 0) tolerance = 1e-12;
  const int n = polyline && polyline->count > 0 ? polyline->count / 2 : 0;
  const Double2 p{px, py};
  for (int i = 1; i < n; ++i) {
    const Double2 a = polyline->Point(i - 1), b = polyline->Point(i);
    if (DoubleDistance2D(a, p) <= tolerance) return flags = kDoubleHitVertex, index = i - 1, true;
    if (DoubleDistance2D(b, p) <= tolerance) return flags = kDoubleHitVertex, index = i, true;
    Double2 foot;
    if (CalculateDoubleFoot(a, b, p, foot) && DoubleDistance2D(p, foot) <= tolerance) {
      return flags = kDoubleHitEdge, index = i - 1, true;
    }
  }
  return false;
}

double RayReachOfDoublePolygon(const DoubleStream* polygon, Double2 p) {
  const int n = polygon && polygon->count > 0 ? polygon->count / 2 : 0;
  if (n == 0) return 0;
  double low = std::numeric_limits<double>::infinity(), high = -low;
  for (int k = 0; k < n; ++k) {
    low = std::min(low, polygon->Get(2 * k));
    high = std::max(high, polygon->Get(2 * k));
  }
  return 2 * std::max(std::fabs(p.x - low), std::fabs(p.x - high));
}

int CountIndexInList(std::span<const int> list, int key) { return int(std::count(list.begin(), list.end(), key)); }

void HitTestDoublePolygon(const DoubleStream* polygon, double px, double py, int& flags, int testInside,
                          double tolerance, int& index) {
  if (!polygon) return;
  flags = 0;
  const int given = polygon->count > 0 ? polygon->count / 2 : 0;
  if (given < 2) return;
  DoubleStream* copy = nullptr;
  const DoubleStream* closed = ClosedPolygon(polygon, given, copy);
  if (closed && !EdgeHitTestDouble(closed, px, py, tolerance, flags, index) && testInside &&
      InsideByRay(closed, closed->count / 2, Double2{px, py})) {
    flags = kDoubleHitInside;
  }
  MemFree(copy);
}
