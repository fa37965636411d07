/*
 * Works out lengths, angles, perpendicular feet, crossings, tangents and mirror images of float
 * points, with products carried in double and rounded on return. The public functions lean on a
 * few shared helpers: both polyline queries run through FirstCrossing, the three tangent functions
 * through Scan, the axis measurements through TurnAxisOntoZ and the flips through FlipComponent.
 * Parallel, vertical and zero-length input is branched off before a division could meet a zero.
 * Nothing is kept between calls; only the flips write into a stream.
 */
#include "engine/geometry/vector_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/geometry/matrix.h"
#include "engine/geometry/screen_metrics.h"

namespace {

// Far below the spacing of floats of ordinary size (about 1e-7 near 1), so Near amounts to
// equality except for coordinates close to zero.
constexpr double kIntersectionEpsilon = 1e-8;
constexpr double kDirectionThreshold = 0.0001;
constexpr XYZ kZAxis{0.0f, 0.0f, 1.0f};

double Dot(XY a, XY b) { return double(a.x) * b.x + double(a.y) * b.y; }
double Dot(XYZ a, XYZ b) { return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z; }
XY Minus(XY a, XY b) { return XY{a.x - b.x, a.y - b.y}; }
XYZ Minus(XYZ a, XYZ b) { return XYZ{a.x - b.x, a.y - b.y, a.z - b.z}; }
XYZ Plus(XYZ a, XYZ b) { return XYZ{a.x + b.x, a.y + b.y, a.z + b.z}; }
bool IsZero(XY q) { return q.x == 0 && q.y == 0; }
bool IsZero(XYZ q) { return q.x == 0 && q.y == 0 && q.z == 0; }

// The unsigned angle from a dot product and the squared lengths.
float AngleFromDot(double dot, double lengthSquaredA, double lengthSquaredB) {
  // One root of the product gives |a||b|. Rounding can push the quotient slightly past 1 or -1,
  // where acos would return NaN, so both ends are cut off first.
  double l = std::sqrt(lengthSquaredA * lengthSquaredB);
  if (l == 0) return 0;
  double c = dot / l;
  if (c >= 1) return 0;
  if (c <= -1) return float(kEnginePi);
  return float(std::acos(c));
}

bool InRange(double t) { return t >= 0 && t <= 1; }

bool Near(XY p, XY q) {
  return std::fabs(double(p.x) - q.x) < kIntersectionEpsilon && std::fabs(double(p.y) - q.y) < kIntersectionEpsilon;
}

// Turns a tiny difference into an exact zero, because GetIntersection picks its branch with == 0.
float Snapped(float v) { return std::fabs(v) < kIntersectionEpsilon ? 0.0f : v; }

enum class CollinearEnd { None, A, B, C };

// Two segments on one horizontal (or vertical) line, given by their
// coordinates along it: the first end of a-b that lies on c-d, or c when c-d
// is a single point lying on a-b.
CollinearEnd CollinearHit(float a, float b, float c, float d1, float d2, bool unbounded) {
  // d1 and d2 are signed extents, not end coordinates. With a = 0, b = 10, c = 4 and d2 = 10, a
  // gives -0.4 and misses, b gives 0.6 and is the hit.
  if (d2 != 0) {
    if (unbounded || InRange((double(a) - c) / d2)) return CollinearEnd::A;
    if (InRange((double(b) - c) / d2)) return CollinearEnd::B;
    return CollinearEnd::None;
  }
  // d1 cannot be zero here: GetIntersection has already turned away a zero-length a-b, and the
  // other component is zero on this path.
  if (unbounded || InRange((double(c) - a) / d1)) return CollinearEnd::C;
  return CollinearEnd::None;
}

unsigned char PickCollinear(CollinearEnd end, XY a, XY b, XY c, XY& out) {
  switch (end) {
    case CollinearEnd::A: out = a; return 1;
    case CollinearEnd::B: out = b; return 1;
    case CollinearEnd::C: out = c; return 1;
    case CollinearEnd::None: break;
  }
  return 0;
}

// One segment of a polyline against the query p-q: the parameter t along the
// segment and u along the query, false when they cannot meet.
bool SegmentAgainstQuery(XY start, XY e, XY p, XY q, double& t, double& u) {
  // e is the segment's direction, not its end point. Only t is range-checked here; the caller
  // judges u, since a ray and a segment differ in its upper limit.
  XY f = Minus(q, p);
  if (f.y == 0 && e.y != 0) {
    t = (double(q.y) - start.y) / e.y;
    if (!InRange(t) || f.x == 0) return false;
    u = (start.x + t * e.x - p.x) / f.x;
    return true;
  }
  if (f.x == 0 && e.x != 0) {
    t = (double(q.x) - start.x) / e.x;
    if (!InRange(t) || f.y == 0) return false;
    u = (start.y + t * e.y - p.y) / f.y;
    return true;
  }
  // Collinear pieces and a zero-length query never meet.
  if (f.x == 0 || f.y == 0) return false;
  double alpha = double(e.x) / f.x;
  double beta = double(e.y) / f.y;
  // Equal ratios mean parallel. A zero-length piece also ends here, with both ratios 0.
  if (alpha == beta) return false;
  // Both coordinates of start + t·e = p + u·f are solved for u and equated; measuring from q
  // instead of p shifts both sides by 1 and cancels. For the piece (0,0) to (4,4) and the query
  // (0,4) to (4,0), alpha is 1, beta is -1 and t = -1 / -2 = 0.5, which is the point (2,2).
  t = ((double(start.x) - q.x) / f.x - (double(start.y) - q.y) / f.y) / (beta - alpha);
  if (!InRange(t)) return false;
  u = (start.x + t * e.x - p.x) / f.x;
  return true;
}

XY FirstCrossing(const GeoStream* s, XY p, XY q, XY& dir, int* index, bool ray) {
  int n = PointCount(s, 2);
  const float* f = n ? s->Elements() : nullptr;
  for (int k = 1; k < n; ++k) {
    const float* end = f + std::ptrdiff_t{2} * k;
    XY start{end[-2], end[-1]};
    XY e = Minus(XY{end[0], end[1]}, start);
    double t, u;
    if (!SegmentAgainstQuery(start, e, p, q, t, u)) continue;
    // A negative u lies behind p. A ray accepts everything beyond q, a segment stops at u = 1.
    if (u < 0 || (!ray && u > 1)) continue;
    dir = e;
    if (index) *index = k;
    return XY{float(start.x + t * e.x), float(start.y + t * e.y)};
  }
  dir = unsetPoint;
  return unsetPoint;
}

bool WithinThreshold(XYZ v, double threshold) {
  // A test per component, not of the length. The zero vector passes it, which is what starts the
  // loop in Scan.
  return std::fabs(v.x) <= threshold && std::fabs(v.y) <= threshold && std::fabs(v.z) <= threshold;
}

// The step vector from point i toward the next (step +1) or previous (step
// -1) point that differs by more than the threshold. At the end of the points
// the scan turns back, and the vector still points in the step's direction.
// n is at least 2.
template <class PointAt>
XYZ Scan(PointAt at, int n, int i, int step, double threshold) {
  const XYZ c = at(i);
  // With a single point the first move would turn back at once and read index -1, so callers
  // answer that case themselves.
  const int end = step > 0 ? n - 1 : 0;
  XYZ v = zeroVector3;
  int j = i;
  bool turned = false;
  while (WithinThreshold(v, threshold)) {
    turned = turned || j == end;
    j += turned ? -step : step;
    // The difference is taken so that v runs in stream order, from lower to higher index, for
    // either step; GetDirection relies on this when it adds two scans. After turning, the points
    // between i and the end are passed again, but they were already within the threshold and
    // cannot stop the loop.
    const bool ahead = (step > 0) != turned;  // point j lies where the vector points
    v = ahead ? Minus(at(j), c) : Minus(c, at(j));
    // The opposite end is the last candidate. If even that point is too close, its small or zero
    // difference is returned as it is.
    if (turned && j == n - 1 - end) break;
  }
  return v;
}

// The rotation that turns the axis onto +z, or false when the axis already
// lies along z (either way) and nothing needs turning.
bool TurnAxisOntoZ(XYZ axis, const XYZ* centre, Matrix4& m, float& angle) {
  // The angle is set even when the result is false, and LengthOnAxis reads it to tell +z from -z.
  // A zero axis also gives 0. In the false case m is not written, so it must not be used.
  angle = VectorAngle(axis, kZAxis);
  if (angle == 0 || (angle > 3.141f && angle < 3.142f)) return false;
  XYZ turnAxis;
  CrossProduct(axis, kZAxis, turnAxis);
  if (centre) rotation_arbitrary(angle, turnAxis, *centre, m);
  else rotation_arbitrary(angle, turnAxis, m);
  return true;
}

void FlipComponent(GeoStream* s, int step, int component, float axis) {
  int n = PointCount(s, step);
  if (n == 0 || component >= step) return;
  float* f = s->Elements();
  // The unset value is a request for the middle of the range. For coordinates 2 and 10 the axis
  // becomes 6 and the two values swap, so the extent stays where it was.
  if (axis == kUnsetValue) {
    float low = f[component], high = f[component];
    for (int k = 1; k < n; ++k) {
      low = std::min(low, f[k * step + component]);
      high = std::max(high, f[k * step + component]);
    }
    axis = (low + high) / 2;
  }
  for (int k = 0; k < n; ++k) {
    float& v = f[k * step + component];
    v = v + 2 * (axis - v);
  }
}

}  // namespace

double Distance(XY q) { return std::sqrt(Dot(q, q)); }

double Distance(XYZ q) { return std::sqrt(Dot(q, q)); }

float Distance(const XY& a, const XY& b) { return float(Distance(Minus(b, a))); }

float Distance(const XYZ& a, const XYZ& b) { return float(Distance(Minus(b, a))); }

void CrossProduct(XYZ a, XYZ b, XYZ& out) {
  // Both inputs are copies, so out may be one of the caller's operands.
  out = XYZ{float(double(a.y) * b.z - double(a.z) * b.y), float(double(a.z) * b.x - double(a.x) * b.z),
            float(double(a.x) * b.y - double(a.y) * b.x)};
}

void Normalization(XYZ& q) {
  double l = Distance(q);
  if (l == 0 || l == 1) return;
  q = XYZ{float(q.x / l), float(q.y / l), float(q.z / l)};
}

void Normalization(XY& q) {
  double l = Distance(q);
  if (l == 0 || l == 1) return;
  q = XY{float(q.x / l), float(q.y / l)};
}

float VectorAngle(XYZ a, XYZ b) { return AngleFromDot(Dot(a, b), Dot(a, a), Dot(b, b)); }

float VectorAngle(XY a, XY b) { return AngleFromDot(Dot(a, b), Dot(a, a), Dot(b, b)); }

float AngleWithX(XY q) {
  if (IsZero(q)) return 0;
  double c = q.x / Distance(q);
  double a = c >= 1 ? 0 : c <= -1 ? kEnginePi : std::acos(c);
  // acos covers only the upper half turn; below the x axis the angle is counted back from a full
  // turn, so (0,-1) gives about 4.712.
  double angle = q.y < 0 ? kEngineTwoPi - a : a;
  // Just short of a full turn snaps to 0: (1, -0.00005) would give 6.28314 and returns 0, while
  // (1, -0.001) keeps 6.28219.
  if (angle > 6.2831 && angle < 6.2832) return 0;
  return float(angle);
}

float DistanceToLine(const XY& p, const XY& a, const XY& b) {
  double A, B, C;
  if (a.x == b.x) {
    A = 1, B = 0, C = -b.x;
  } else if (a.y == b.y) {
    A = 0, B = 1, C = -b.y;
  } else {
    // Two-point form of the line, (x - a.x)/(b.x - a.x) - (y - a.y)/(b.y - a.y) = 0, which is why
    // equal coordinates need their own branches. For a = (0,0), b = (3,4) and p = (3,0) the value
    // is 1, the norm 5/12 and the distance 2.4.
    A = 1 / (double(b.x) - a.x);
    B = -1 / (double(b.y) - a.y);
    C = -A * a.x - B * a.y;
  }
  double norm = std::sqrt(A * A + B * B);
  if (norm == 0) return 0;
  return float(std::fabs(A * p.x + B * p.y + C) / norm);
}

float DistanceToLine(const float* p, int i, const GeoStream* s) {
  // Each index owns four floats, so pairs do not share points: i = 1 needs floats 4 to 7. The
  // product is widened to 64 bits so that a large i cannot overflow.
  if (!p || i < 0 || int64_t(i) * 4 + 3 >= ElementCount(s)) return kUnsetValue;
  const float* f = s->Elements() + std::ptrdiff_t{4} * i;
  double x1 = f[0], y1 = f[1], x2 = f[2], y2 = f[3];
  double A, B, C;
  if (x1 == x2) {
    A = 1, B = 0, C = -x1;
  } else if (y1 == y2) {
    A = 0, B = 1, C = -y1;
  } else {
    A = 1 / (x2 - x1);
    B = -1 / (y2 - y1);
    C = -A * x1 - B * y1;
  }
  double v = A * p[0] + B * p[1] + C;
  // No root is taken, so callers must compare with a squared tolerance.
  return float(v * v / (A * A + B * B));
}

unsigned char DistanceToLine(XY p, XY a, XY b, XY& foot, float& dist) {
  if (std::fabs(a.x - b.x) < 0.001f && std::fabs(a.y - b.y) < 0.001f) {
    foot = a;
    dist = Distance(p, a);
    return 0;
  }
  XY d = Minus(b, a);
  // t is the foot's position as a fraction of a-b. For a = (0,0), b = (10,0) and p = (12,4) it is
  // 1.2: the foot (12,0) is still reported, unclamped, with result 0.
  double t = Dot(Minus(p, a), d) / Dot(d, d);
  foot = XY{float(a.x + t * d.x), float(a.y + t * d.y)};
  dist = Distance(p, foot);
  return InRange(t);
}

unsigned char DistanceToLine(XYZ p, XYZ a, XYZ b, XYZ& foot, float& dist) {
  if (std::fabs(a.x - b.x) < 0.0001f && std::fabs(a.y - b.y) < 0.0001f && std::fabs(a.z - b.z) < 0.0001f) {
    dist = Distance(p, a);
    if (dist < 0.0001f) {
      foot = a;
      return 1;
    }
    dist = Distance(p, b);
    if (dist < 0.0001f) {
      foot = b;
      return 1;
    }
    foot = a;
    return 0;
  }
  XYZ d = Minus(b, a);
  double t = Dot(Minus(p, a), d) / Dot(d, d);
  foot = XYZ{float(a.x + t * d.x), float(a.y + t * d.y), float(a.z + t * d.z)};
  dist = Distance(p, foot);
  return InRange(t);
}

unsigned char CalculateFoot(XY a, XY b, XY p, XY& foot) {
  // The exact branches keep the shared coordinate free of rounding. Coinciding a and b also land
  // here, so the division by Dot(d, d) below never sees equal points.
  if (a.x == b.x) {
    foot = XY{a.x, p.y};
    return p.y >= std::min(a.y, b.y) && p.y <= std::max(a.y, b.y);
  }
  if (a.y == b.y) {
    foot = XY{p.x, a.y};
    return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x);
  }
  XY d = Minus(b, a);
  double t = Dot(Minus(p, a), d) / Dot(d, d);
  foot = XY{float(a.x + t * d.x), float(a.y + t * d.y)};
  return InRange(t);
}

XYZ GetFoot(XYZ p, XYZ o, XYZ d) {
  double l = Dot(d, d);
  if (l == 0) return o;
  // Dividing by the squared length lets d have any length.
  double t = Dot(Minus(p, o), d) / l;
  return XYZ{float(o.x + t * d.x), float(o.y + t * d.y), float(o.z + t * d.z)};
}

XY GetFoot(XY p, XY o, XY d) {
  double l = Dot(d, d);
  if (l == 0) return o;
  double t = Dot(Minus(p, o), d) / l;
  return XY{float(o.x + t * d.x), float(o.y + t * d.y)};
}

unsigned char GetIntersection(XY a, XY b, XY c, XY d, XY& out, unsigned char unbounded) {
  auto inRange = [unbounded](double t) { return unbounded || InRange(t); };
  // Shared end points are answered first, so segments that touch at an end count as meeting even
  // when they are parallel.
  if (Near(c, a) || Near(c, b)) {
    out = c;
    return 1;
  }
  if (Near(d, a) || Near(d, b)) {
    out = d;
    return 1;
  }
  XY d1{Snapped(b.x - a.x), Snapped(b.y - a.y)};
  XY d2{Snapped(d.x - c.x), Snapped(d.y - c.y)};
  // The steps below divide by components of d1, so an a-b without length ends here.
  if (IsZero(d1)) return 0;

  // s runs along a-b, and x is then checked against c-d. From here on the order of the branches
  // matters: past the horizontal and vertical cases both components of d2 are nonzero.
  if (d2.y == 0 && d1.y != 0) {  // the second segment horizontal
    double s = (double(d.y) - a.y) / d1.y;
    if (!inRange(s)) return 0;
    double x = a.x + s * d1.x;
    if (d2.x == 0 || !inRange((x - c.x) / d2.x)) return 0;
    out = XY{float(x), float(a.y + s * d1.y)};
    return 1;
  }
  if (d2.y == 0) {  // both horizontal
    if (c.y != a.y) return 0;
    return PickCollinear(CollinearHit(a.x, b.x, c.x, d1.x, d2.x, unbounded), a, b, c, out);
  }
  if (d2.x == 0) {  // the second segment vertical
    if (d1.x != 0) {
      double s = (double(d.x) - a.x) / d1.x;
      if (!inRange(s)) return 0;
      double y = a.y + s * d1.y;
      if (!inRange((y - c.y) / d2.y)) return 0;
      out = XY{float(a.x + s * d1.x), float(y)};
      return 1;
    }
    if (c.x != a.x) return 0;  // both vertical
    return PickCollinear(CollinearHit(a.y, b.y, c.y, d1.y, d2.y, unbounded), a, b, c, out);
  }
  double p = double(d1.x) / d2.x;
  double r = double(d1.y) / d2.y;
  if (p == r) return 0;  // parallel
  // The same elimination as in SegmentAgainstQuery, with s along a-b and c-d as the reference.
  double s = ((double(a.x) - d.x) / d2.x - (double(a.y) - d.y) / d2.y) / (r - p);
  if (!inRange(s)) return 0;
  double x = a.x + s * d1.x;
  if (!inRange((x - c.x) / d2.x)) return 0;
  out = XY{float(x), float(a.y + s * d1.y)};
  return 1;
}

XY IntersectionPoint(const GeoStream* s, XY p, XY q, XY& dir, int& index) {
  return FirstCrossing(s, p, q, dir, &index, false);
}

XY IntersectionPointEx(const GeoStream* s, XY p, XY q, XY& dir) { return FirstCrossing(s, p, q, dir, nullptr, true); }

void CalcSymPoint(XY& out, XY a, XY b, XY c, float k1, float k2) {
  XY m{b.x + c.x, b.y + c.y};
  XY reflected = Minus(m, a);
  if (k1 == 0) {
    out = XY{reflected.x, a.y};
  } else if (k2 == 0) {
    out = XY{a.x, reflected.y};
  } else if (double(k1) + k2 == 0) {
    out = unsetPoint;  // parallel lines never meet
  } else {
    // Solves a.y + k1(x - a.x) = reflected.y - k2(x - reflected.x), with m - a put in for the
    // reflected point. For a = (0,0), b = (4,0), c = (0,0), k1 = 1 and k2 = 3, x = 12 / 4 = 3 and
    // y = 3.
    double x = (double(m.y) - 2.0 * a.y + double(k2) * m.x + (double(k1) - k2) * a.x) / (double(k1) + k2);
    out = XY{float(x), float(a.y + k1 * (x - a.x))};
  }
}

unsigned char ParallelTest(XY a, XY b, unsigned char ifZero) {
  if (IsZero(a) || IsZero(b)) return ifZero;
  if (b.x == 0) return a.x == 0;
  if (b.y == 0) return a.y == 0;
  return a.x / b.x == a.y / b.y;
}

unsigned char ParallelTest(XYZ a, XYZ b, unsigned char ifZero) {
  if (IsZero(a) || IsZero(b)) return ifZero;
  // Where b has a zero component, a must have one too. After that, two zeros in b leave both
  // vectors on one axis, and a single zero reduces the test to the other two components.
  if ((b.x == 0 && a.x != 0) || (b.y == 0 && a.y != 0) || (b.z == 0 && a.z != 0)) return 0;
  int zeros = (b.x == 0) + (b.y == 0) + (b.z == 0);
  if (zeros == 2) return 1;
  if (b.x == 0) return ParallelTest(XY{a.y, a.z}, XY{b.y, b.z}, ifZero);
  if (b.y == 0) return ParallelTest(XY{a.x, a.z}, XY{b.x, b.z}, ifZero);
  if (b.z == 0) return ParallelTest(XY{a.x, a.y}, XY{b.x, b.y}, ifZero);
  return a.x / b.x == a.y / b.y && a.y / b.y == a.z / b.z;
}

unsigned char DirectionTest(XY a, XY b) {
  float d = std::fabs(AngleWithX(b) - AngleWithX(a));
  // The raw difference can run to a full turn: 10 and 350 degrees differ by 340 yet point nearly
  // the same way, hence the second test.
  return d < kEngineHalfPi || d > kEngineThreeHalfPi;
}

unsigned char DirectionTest(XYZ a, XYZ b) {
  return double(a.x) * b.x >= 0 && double(a.y) * b.y >= 0 && double(a.z) * b.z >= 0;
}

XYZ GetDirection(int i, const XYZStream* s) {
  int n = ElementCount(s);
  if (i < 0 || i >= n) return unsetPoint3;
  if (n == 1) return zeroVector3;
  auto at = [s](int j) { return (*s)[j]; };
  double threshold = GetScreenMetrics().pixelUnit[0];
  XYZ ahead = Scan(at, n, i, +1, threshold);
  XYZ behind = Scan(at, n, i, -1, threshold);
  Normalization(ahead);
  Normalization(behind);
  // Each side is brought to length 1 first, so a long neighbour does not outweigh a short one. At
  // the corner (0,0,0), (4,0,0), (4,2,0) the sum (1,1,0) gives the bisector; where the line
  // doubles back on itself the sum is zero and stays zero.
  XYZ direction = Plus(ahead, behind);
  Normalization(direction);
  return direction;
}

XYZ Get3DDirection(int i, const GeoStream* s) {
  int n = PointCount(s, 3);
  if (n == 0) return unsetPoint3;
  if (n == 1) return zeroVector3;
  const float* f = s->Elements();
  auto at = [f](int j) {
    const float* p = f + std::ptrdiff_t{3} * j;
    return XYZ{p[0], p[1], p[2]};
  };
  // The clamp needs n of at least 1, so the empty stream has to be answered before it.
  XYZ direction = Scan(at, n, std::clamp(i, 0, n - 1), +1, kDirectionThreshold);
  Normalization(direction);
  return direction;
}

XYZ Get2DDirection(int i, const GeoStream* s) {
  int n = PointCount(s, 2);
  if (i < 0 || i >= n) return unsetPoint3;
  if (n == 1) return zeroVector3;
  const float* f = s->Elements();
  auto at = [f](int j) {
    const float* p = f + std::ptrdiff_t{2} * j;
    return XYZ{p[0], p[1], 0.0f};
  };
  XYZ direction = Scan(at, n, i, +1, kDirectionThreshold);
  Normalization(direction);
  return direction;
}

double GetAngle(XYZ a, XYZ b, XYZ centre, XYZ axis) {
  Matrix4 m;
  float theta;
  // Turning about the centre leaves the centre in place, so afterwards the angle can be read in
  // the xy plane alone.
  if (TurnAxisOntoZ(axis, &centre, m, theta)) {
    Transform(m, a);
    Transform(m, b);
  }
  XYZ v{a.x - centre.x, a.y - centre.y, 0.0f};
  XYZ w{b.x - centre.x, b.y - centre.y, 0.0f};
  // A point practically on the axis has no usable direction, so the angle is 0.
  auto tiny = [](XYZ q) { return std::fabs(q.x) < 0.004f && std::fabs(q.y) < 0.004f; };
  if (tiny(v) || tiny(w)) return 0;
  double phi = VectorAngle(v, w);
  XYZ normal;
  CrossProduct(v, w, normal);
  // The z of the cross product tells the sense of the turn: from (1,0) to (0,-1) it is -1, which
  // makes the angle -pi/2.
  return normal.z < 0 ? -phi : phi;
}

float LengthOnAxis(XYZ a, XYZ b, XYZ axis) {
  Matrix4 m;
  float theta;
  // No centre is passed, since only the difference of two z values counts and any shift would
  // cancel. An axis along -z just swaps the operands.
  if (!TurnAxisOntoZ(axis, nullptr, m, theta)) return theta == 0 ? b.z - a.z : a.z - b.z;
  Transform(m, a);
  Transform(m, b);
  return b.z - a.z;
}

void HFlipPoints(int step, GeoStream* s, float axisX) { FlipComponent(s, step, 0, axisX); }

void VFlipPoints(int step, GeoStream* s, float axisY) { FlipComponent(s, step, 1, axisY); }

void ZFlipPoints(GeoStream* s, float axisZ) { FlipComponent(s, 3, 2, axisZ); }

void AdjustRect(XYWH& r, float d) {
  // The rectangle's centre stays put; a negative d shrinks it.
  r.w = r.w + d;
  r.x = r.x - d / 2;
  r.h = r.h + d;
  r.y = r.y - d / 2;
}
