// Vector arithmetic, local frames, small path steps and owned engine blocks
// shared by the collision tests. The quadrilateral and grid normals are this
// library's own copies of what the 3D layer computes for its meshes, kept in
// the collision namespace.
#pragma once

#include <cmath>
#include <memory>

#include "engine/core/memory.h"
#include "engine/geometry/geo_stream.h"
#include "engine/core/geo_types.h"

namespace collision_detail {

inline XYZ Plus(XYZ a, XYZ b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline XYZ Minus(XYZ a, XYZ b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline XYZ Times(XYZ a, float k) { return {a.x * k, a.y * k, a.z * k}; }
inline XYZ Negated(XYZ a) { return {-a.x, -a.y, -a.z}; }
inline double Dot(XYZ a, XYZ b) { return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z; }
inline float Length(XYZ a) { return float(std::sqrt(Dot(a, a))); }
inline bool IsZero(XYZ a) { return a.x == 0 && a.y == 0 && a.z == 0; }
// a moved by `distance` along the unit direction of `towards` (a zero
// direction moves nothing).
XYZ MovedAlong(XYZ a, XYZ towards, float distance);

// An engine block (MemAlloc) owned for the length of a test.
struct BlockFree {
  void operator()(void* block) const { MemFree(block); }
};
template <class T>
using OwnedBlock = std::unique_ptr<T, BlockFree>;

// An angle strictly between 3.141 and 3.142 counts as a half turn.
bool IsHalfTurn(double angle);

// The rotation through the origin that turns v onto the unit axis target: a
// half turn about x (about z when target is +x) when v points the other
// way, else by their angle about v × target. False, with the identity, when
// v already points along target (or is zero).
bool RotationOnto(XYZ v, XYZ target, Matrix4& m);

// A rigid frame and its way back: points are mapped into it with In and
// back with Out; vectors likewise.
struct CollisionFrame {
  Matrix4 in;
  Matrix4 out;
  // Sets `out` to the inverse of `in`; false when `in` is singular.
  bool Complete();
  XYZ In(XYZ p) const;
  XYZ Out(XYZ p) const;
  XYZ OutVector(XYZ v) const;
  // Follows the frame by a half turn about x.
  void TurnOver();
};

// The frame of a plane through origin with the given normal: the plane is
// z = 0 and the normal +z; when `from` then lies below, the frame is turned
// over so that it starts on the +z side (turned is set).
bool MakePlaneFrame(XYZ origin, XYZ normal, XYZ from, CollisionFrame& frame, bool& turned);

// The (unnormalised) normal (b - a) × (d - a) of a quadrilateral; c stands
// in for b or d when that corner repeats a.
XYZ GetNormal(XYZ a, XYZ b, XYZ c, XYZ d);
// The unit normal of a grid mesh at one grid point, from the cross products
// of the vectors to its neighbours (wrapping across closed borders).
XYZ PointNormal(int row, int column, const XYZMatrix* grid);

}  // namespace collision_detail

// The point of the line from `from` to `to` at height z = R (z = -R when
// from.z <= 0); `to` itself for a line (almost) parallel to the plane.
XYZ PathAtHeight(XYZ to, XYZ from, float R);
// The shift along the motion's line that changes z by dz (only the z change
// when the motion is almost horizontal).
XYZ TranslateToHeight(float dz, XYZ motion);
// Whether p lies between `from` and `to`, judged on the first axis on which
// p and `to` differ by more than 0.00001; true when p equals `to`.
bool IsBetween(XYZ from, XYZ to, XYZ p);
