// Double-precision vectors, 4 × 4 and 3 × 3 matrices, transforms, segment
// intersections, feet of perpendiculars and polygon hit tests, for the
// solid-geometry operations, whose intersections of nearly coplanar faces
// need the precision. 1e-13 decides zero and equality here; the unset value
// is 100000.
//
// Matrices hold their elements row by row (element [r][c] at 4r + c, or
// 3r + c) and act on column vectors, the translation in the last column.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/geometry/geo_stream.h"

struct Double2 {
  double x;
  double y;
};

struct Double3 {
  double x;
  double y;
  double z;
};

using Double4 = std::array<double, 4>;
using DoubleMatrix44 = std::array<double, 16>;
using DoubleMatrix33 = std::array<double, 9>;

constexpr double kDoubleTolerance = 1e-13;
constexpr double kDoubleUnset = 100000.0;

// A count-prefixed block of doubles: a 32-bit count, then the doubles right
// after it (4 bytes in, so they are read and written through copies). A 2D
// point takes two entries. Freed with MemFree.
struct DoubleStream {
  int32_t count;

  double Get(int i) const;
  void Set(int i, double value);
  Double2 Point(int k) const { return Double2{Get(2 * k), Get(2 * k + 1)}; }
};

// A stream of n doubles, not initialised; null for a negative n or when
// memory runs out.
DoubleStream* NewDoubleStream(int n);

double DoubleLength2D(Double2 q);
double DoubleLength3D(Double3 q);
double DoubleDistance2D(Double2 a, Double2 b);

// out = a · b; out may be a or b.
void MultiplyDoubleMatrix44(const DoubleMatrix44& a, const DoubleMatrix44& b, DoubleMatrix44& out);
// out = m · q; out may be q.
void TransformDoubleVector4(const DoubleMatrix44& m, const Double4& q, Double4& out);
void TransformDoubleVector3(const DoubleMatrix33& m, const Double3& q, Double3& out);
// out = the inverse of a: a closed form where the determinant stands clear
// of its rounding error, else Gauss-Jordan elimination with full pivoting.
// False when a is singular or its inverse is not finite, which leaves out
// undefined. out may be a.
bool InvertDoubleMatrix44(const DoubleMatrix44& a, DoubleMatrix44& out);
// In place.
bool InvertDoubleMatrix44(DoubleMatrix44& m);

// (x, y) becomes the first two components of m · (x, y, 1).
void TransformDoublePoint2D(const DoubleMatrix33& m, Double2& p);
// Every point becomes the first three components of m · (x, y, z, 1).
void TransformDoublePoints3D(const DoubleMatrix44& m, XYZAngleStream* points);
// p becomes m · (x, y, z, 1), divided by its w unless w is exactly 0 or 1.
void TransformDoublePoint3D(const DoubleMatrix44& m, Double3& p);
// The vector q at point p through m: p is transformed in place, q becomes
// the transformed p + q minus the transformed p.
void TransformDoubleVector3D(const DoubleMatrix44& m, Double3& p, Double3& q);
// Scales q to length 1; a vector no longer than 1e-13 becomes zero.
void NormalizeDoubleVector3D(Double3& q);

void MakeDoubleTranslation(double x, double y, double z, DoubleMatrix44& out);
// Rotation by angle (radians, right-hand rule) about the axis through the
// origin; an axis of length 1e-13 or less gives the rotation of a zero axis.
void MakeDoubleAxisRotation(double angle, Double3 axis, DoubleMatrix44& out);
void MakeDoubleRotation2D(double angle, DoubleMatrix33& out);

// The angle between a and b in [0, pi]; 0 when either is zero.
double DoubleVectorAngle(Double3 a, Double3 b);
void DoubleCrossProduct(Double3 a, Double3 b, Double3& out);
// a + (b - a) · t, stored into out and returned.
Double3 DoubleInBetween(Double3& out, Double3 a, Double3 b, double t);
// The angle of q with the x axis in [0, 2pi), growing toward +y; the unset
// value for a zero vector.
double DoubleAngleWithX(Double2 q);

// Where the segments a-b and c-d meet; out is meaningful only after true.
bool IntersectDoubleSegments(Double2 a, Double2 b, Double2 c, Double2 d, Double2& out);
// Foot of the perpendicular from p on the line a-b; true when it lies on the
// segment.
bool CalculateDoubleFoot(Double2 a, Double2 b, Double2 p, Double2& foot);

// Hit words.
constexpr int kDoubleHitInside = 1;
constexpr int kDoubleHitEdge = 2;
constexpr int kDoubleHitVertex = 512;

// The first segment of the polyline whose start vertex, end vertex or edge
// lies within the tolerance of (px, py) (0 means 1e-12): flags becomes 512
// with the vertex's index or 2 with the segment's start.
bool EdgeHitTestDouble(const DoubleStream* polyline, double px, double py, double tolerance, int& flags, int& index);
// A length that surely carries a ray from p to the right out of the polygon.
double RayReachOfDoublePolygon(const DoubleStream* polygon, Double2 p);
// How many entries of the list equal key.
int CountIndexInList(std::span<const int> list, int key);
// flags: 512 on a vertex, 2 on an edge (index: the vertex or the edge's
// start), else with testInside 1 inside the polygon (closed with its first
// point when open), else 0. Polygons of fewer than two points hit nothing.
void HitTestDoublePolygon(const DoubleStream* polygon, double px, double py, int& flags, int testInside,
                          double tolerance, int& index);
