/*
 * Supplies the frames, path steps and mesh normals the contact tests work with. A frame is built
 * up in `in` (shift to the origin, turn of the normal onto +z, half turn when the start lies
 * below), and only then does Complete derive `out`, so a later change to `in` needs Complete
 * again. Tests map points with In, compute around z = 0 and return with Out.
 */
#include "engine/geometry/collision/collision_frame.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"

namespace collision_detail {

XYZ MovedAlong(XYZ a, XYZ towards, float distance) {
  Normalization(towards);
  return Plus(a, Times(towards, distance));
}

bool IsHalfTurn(double angle) { return angle > 3.141 && angle < 3.142; }

// Parallel and opposite vectors have no usable cross product as an axis, so both cases are settled
// before it is formed. A half turn about x would leave +x where it is, hence the z axis for that
// target.
bool RotationOnto(XYZ v, XYZ target, Matrix4& m) {
  float angle = VectorAngle(v, target);
  if (IsHalfTurn(angle)) {
    if (target.x != 0)
      rotation_z(float(kEnginePi), m);
    else
      rotation_x(float(kEnginePi), m);
    return true;
  }
  if (angle == 0) {
    InitialMatrix(m);
    return false;
  }
  XYZ axis;
  CrossProduct(v, target, axis);
  rotation_arbitrary(angle, axis, m);
  return true;
}

bool CollisionFrame::Complete() {
  std::copy(&in[0][0], &in[0][0] + 16, &out[0][0]);
  return GetInverseMatrix(out) != 0;
}

XYZ CollisionFrame::In(XYZ p) const {
  Transform(in, p);
  return p;
}

XYZ CollisionFrame::Out(XYZ p) const {
  Transform(out, p);
  return p;
}

XYZ CollisionFrame::OutVector(XYZ v) const {
  TransformVector(out, v);
  return v;
}

void CollisionFrame::TurnOver() {
  Matrix4 half;
  rotation_x(float(kEnginePi), half);
  array_multiplication_444(half, in, in);
}

bool MakePlaneFrame(XYZ origin, XYZ normal, XYZ from, CollisionFrame& frame, bool& turned) {
  translation_3d(-origin.x, -origin.y, -origin.z, frame.in);
  Matrix4 turn;
  if (RotationOnto(normal, XYZ{0, 0, 1}, turn)) array_multiplication_444(turn, frame.in, frame.in);
  turned = frame.In(from).z < 0;
  if (turned) frame.TurnOver();
  return frame.Complete();
}

}  // namespace collision_detail

XYZ PathAtHeight(XYZ to, XYZ from, float R) {
  float c = to.z - from.z;
  if (std::fabs(c) < 0.00001f) return to;
  if (std::fabs(c) == 0.00001f) return unsetPoint3;
  float height = from.z <= 0 ? -R : R;
  // With from.z = 5, to.z = 1 and R = 2, t = (2 - 5) / -4 = 0.75, so x and y are taken three
  // quarters along. t is not clamped, so the point can lie outside the step.
  float t = (R - from.z) / c;
  return XYZ{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y), height};
}

XYZ TranslateToHeight(float dz, XYZ motion) {
  if (std::fabs(motion.z) <= 0.0001f) return XYZ{0, 0, dz};
  return XYZ{motion.x * dz / motion.z, motion.y * dz / motion.z, dz};
}

bool IsBetween(XYZ from, XYZ to, XYZ p) {
  const float f[3] = {from.x, from.y, from.z};
  const float t[3] = {to.x, to.y, to.z};
  const float q[3] = {p.x, p.y, p.z};
  // The ratio is non-negative when both differences share a sign: from 0 to 10, p = 4 gives 4 / 6,
  // but p = 12 gives 12 / -2. Later axes are not looked at, so p is expected on the line.
  for (int axis = 0; axis < 3; ++axis)
    if (std::fabs(t[axis] - q[axis]) > 0.00001f) return (q[axis] - f[axis]) / (t[axis] - q[axis]) >= 0;
  return true;
}

namespace collision_detail {

XYZ GetNormal(XYZ a, XYZ b, XYZ c, XYZ d) {
  if (b == a) b = c;
  if (d == a) d = c;
  XYZ n;
  CrossProduct(Minus(b, a), Minus(d, a), n);
  return n;
}

namespace {

// The index of a neighbour along one grid direction, wrapping across a
// closed border (whose last line repeats the first); -1 beyond an open one.
int Neighbour(int index, int step, int count, bool closed) {
  int next = index + step;
  if (next >= 0 && next < count) return next;
  if (!closed || count < 3) return -1;
  return next < 0 ? count - 2 : 1;
}

}  // namespace

XYZ PointNormal(int row, int column, const XYZMatrix* grid) {
  if (!grid || row < 0 || column < 0 || row >= grid->rows || column >= grid->columns) return zeroVector3;
  const XYZ* points = grid->Points();
  int columns = grid->columns;
  XYZ p = points[row * columns + column];
  auto vectorTo = [&](int r, int c, bool& exists) {
    exists = r >= 0 && c >= 0;
    return exists ? Minus(points[r * columns + c], p) : zeroVector3;
  };
  bool hasR, hasU, hasL, hasD;
  XYZ r = vectorTo(row, Neighbour(column, 1, columns, grid->closedColumns), hasR);
  XYZ u = vectorTo(Neighbour(row, -1, grid->rows, grid->closedRows), column, hasU);
  XYZ l = vectorTo(row, Neighbour(column, -1, columns, grid->closedColumns), hasL);
  XYZ d = vectorTo(Neighbour(row, 1, grid->rows, grid->closedRows), column, hasD);
  XYZ sum = zeroVector3;
  int count = 0;
  // The four pairs are ordered so that on a flat grid their products point to the same side. They
  // are summed unnormalised, so larger cells weigh more; a corner of an open grid has one pair, an
  // inner point four.
  auto add = [&](XYZ a, bool hasA, XYZ b, bool hasB) {
    if (!hasA || !hasB) return;
    XYZ c;
    CrossProduct(a, b, c);
    sum = Plus(sum, c);
    ++count;
  };
  add(u, hasU, r, hasR);
  add(l, hasL, u, hasU);
  add(d, hasD, l, hasL);
  add(r, hasR, d, hasD);
  if (count > 0) sum = Times(sum, 1.0f / float(count));
  Normalization(sum);
  return sum;
}

}  // namespace collision_detail
