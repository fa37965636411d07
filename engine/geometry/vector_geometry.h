// Vector and line geometry on 2D and 3D points: lengths, angles, feet of
// perpendiculars, intersections, directions along polylines, angles about an
// axis and mirroring of point streams. No function allocates or keeps state;
// degenerate input gives the fixed fall-backs told with each function.
//
// Angles are radians with the engine's own value of pi, 3.1415926 (drawn
// results, stored files and scripts were made with it). An unsigned angle
// between vectors lies in [0, pi]; the angle of a 2D vector with the x axis
// lies in [0, 2pi) and grows from +x toward +y.
#pragma once

#include "engine/geometry/geo_stream.h"
#include "engine/core/geo_types.h"

constexpr double kEnginePi = 3.1415926;
constexpr double kEngineHalfPi = 1.5707963;
constexpr double kEngineThreeHalfPi = 4.7123889;
constexpr double kEngineTwoPi = 6.2831852;

// A turn brought into [0, 2π) by one full turn at most: a negative angle
// gains one, an angle of 2π or more loses one.
constexpr double TurnWrappedOnce(double turn) {
  return turn >= kEngineTwoPi ? turn - kEngineTwoPi : turn < 0 ? turn + kEngineTwoPi : turn;
}

double Distance(XY q);   // length of q
double Distance(XYZ q);
float Distance(const XY& a, const XY& b);  // length of b - a
float Distance(const XYZ& a, const XYZ& b);
void CrossProduct(XYZ a, XYZ b, XYZ& out);
// Scales q to length 1; a vector of length exactly 0 or 1 is left alone.
void Normalization(XYZ& q);
void Normalization(XY& q);
float VectorAngle(XYZ a, XYZ b);
float VectorAngle(XY a, XY b);
// A vector just below the x axis gives 0, never a value near 2pi.
float AngleWithX(XY q);

// Distance of p from the infinite line through a and b (a = b: the vertical
// line through b).
float DistanceToLine(const XY& p, const XY& a, const XY& b);
// Squared distance of (p[0], p[1]) from the line through the i-th pair of
// points of s (floats 4i to 4i + 3); 100000 when the pair is not in s.
float DistanceToLine(const float* p, int i, const GeoStream* s);
// Foot of the perpendicular from p on the line a-b and its distance; 1 when
// the foot lies on the segment. A 2D segment shorter than 0.001 counts as the
// point a and gives 0; a 3D one counts as a hit when p lies on it.
unsigned char DistanceToLine(XY p, XY a, XY b, XY& foot, float& dist);
unsigned char DistanceToLine(XYZ p, XYZ a, XYZ b, XYZ& foot, float& dist);
// Foot of the perpendicular from p on the line a-b; 1 when on the segment.
unsigned char CalculateFoot(XY a, XY b, XY p, XY& foot);
// Foot of the perpendicular from p on the line through o with direction d
// (o itself for a zero direction).
XYZ GetFoot(XYZ p, XYZ o, XYZ d);
XY GetFoot(XY p, XY o, XY d);

// Intersection of the segments a-b and c-d, or of the two lines when
// unbounded is set; out is meaningful only after a result of 1.
unsigned char GetIntersection(XY a, XY b, XY c, XY d, XY& out, unsigned char unbounded);
// The first intersection, in stream order, of the polyline s (2D points)
// with the segment p-q (or, for the Ex form, the ray from p through q). dir
// receives the hit segment's direction and index the index of its end point;
// a miss gives the unset point for both results and leaves index alone.
XY IntersectionPoint(const GeoStream* s, XY p, XY q, XY& dir, int& index);
XY IntersectionPointEx(const GeoStream* s, XY p, XY q, XY& dir);
// Where the line through a of slope k1 meets the line of slope -k2 through
// the reflection of a through the midpoint of b and c; the unset point when
// the two lines are parallel.
void CalcSymPoint(XY& out, XY a, XY b, XY c, float k1, float k2);

// Parallel or antiparallel (exact comparisons); ifZero when either is zero.
unsigned char ParallelTest(XY a, XY b, unsigned char ifZero);
unsigned char ParallelTest(XYZ a, XYZ b, unsigned char ifZero);
// 2D: the directions differ by less than a right angle. 3D: no component has
// opposite signs.
unsigned char DirectionTest(XY a, XY b);
unsigned char DirectionTest(XYZ a, XYZ b);

// Unit tangent at point i of a polyline. GetDirection is two-sided (3D
// points, passing over points within the scale unit); the others look ahead
// to the next point that differs by more than 0.0001. An empty stream or an
// index outside it gives the unset 3D point, a single point the zero vector.
XYZ GetDirection(int i, const XYZStream* s);
XYZ Get3DDirection(int i, const GeoStream* s);  // i is clamped into the stream
XYZ Get2DDirection(int i, const GeoStream* s);  // z of the result is 0

// Signed angle from a to b about the axis through centre, in [-pi, pi].
double GetAngle(XYZ a, XYZ b, XYZ centre, XYZ axis);
// Signed length of b - a along the axis.
float LengthOnAxis(XYZ a, XYZ b, XYZ axis);

// Mirror the points (step floats each) about x = axisX, y = axisY or
// z = axisZ; an axis of exactly 100000 is the middle of the points' range.
void HFlipPoints(int step, GeoStream* s, float axisX);
void VFlipPoints(int step, GeoStream* s, float axisY);
void ZFlipPoints(GeoStream* s, float axisZ);
// Width and height grow by d, x and y move back by d / 2.
void AdjustRect(XYWH& r, float d);
