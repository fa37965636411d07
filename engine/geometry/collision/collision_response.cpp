/*
 * Turns a recorded contact into the mover's next direction, and for a bounce also its position, by
 * rotating about the cross product of normal and motion. Both answers write to the record: the
 * bounce may replace `matrix`, `from` and `to`, the slide may flip `normal`, so neither can simply
 * be repeated on the same record.
 */
#include "engine/geometry/collision/collision_response.h"

#include "engine/geometry/collision/collision_frame.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"

using namespace collision_detail;

namespace {

constexpr float kPi = float(kEnginePi);
constexpr float kHalfPi = float(kEngineHalfPi);

// v turned by angle about axis (right-handed), as a vector.
XYZ Turned(XYZ v, float angle, XYZ axis, XYZ through) {
  Matrix4 rotation;
  rotation_arbitrary(angle, axis, through, rotation);
  TransformVector(rotation, v);
  return v;
}

void MapBackToMover(CollisionStruct& record, XYZ& new_pos, XYZ& new_dir) {
  GetInverseMatrix(record.matrix);
  Transform(record.matrix, new_pos);
  Transform(record.matrix, record.from);
  Transform(record.matrix, record.to);
  TransformVector(record.matrix, new_dir);
}

}  // namespace

void GetNewBouncePos(CollisionStruct& record, XYZ& new_pos, XYZ& new_dir) {
  new_pos = record.to;
  if (!record.bounce) return;
  XYZ motion = Minus(record.to, record.from);
  float theta = VectorAngle(record.normal, motion);
  // For normal (0, 0, 1) and motion (1, 0, -1) the angle is 135°, folded to 45°; turning the
  // normal by that gives (0.71, 0, 0.71).
  if (theta > kHalfPi) theta = kPi - theta;
  // A motion along the surface (at a right angle to the normal) keeps its end.
  bool alongSurface = Dot(record.normal, motion) == 0 || theta == kHalfPi;
  if (!alongSurface && record.back_off != 0) {
    float d = Distance(new_pos, record.from);
    // A back_off of 2 on a step of 8 gives k = 0.25; one of 10 is held at 0.99, so new_pos stops
    // short of `from`.
    float k = d == 0 ? 0.99f : record.back_off / d;
    if (k >= 1) k = 0.99f;
    new_pos = Plus(new_pos, Times(Minus(record.from, new_pos), k));
  }
  if (theta == 0) {
    new_dir = Negated(motion);
  } else {
    XYZ axis;
    CrossProduct(record.normal, motion, axis);
    new_dir = Turned(record.normal, theta, axis, new_pos);
  }
  if (record.matrix_valid) MapBackToMover(record, new_pos, new_dir);
}

void GetNewSlidePos(CollisionStruct& record, XYZ& new_dir) {
  XYZ motion = Minus(record.to, record.from);
  float theta = VectorAngle(record.normal, motion);
  float phi;
  if (theta > kHalfPi) {
    // The flip must precede the cross product, which fixes the sense of the turn. Normal (0, 0, 1)
    // and motion (1, 0, -1) give phi = 45° and the direction (1, 0, 0).
    record.normal = Negated(record.normal);
    phi = theta - kHalfPi;
  } else {
    phi = kHalfPi - theta;
  }
  if (phi != 0) {
    XYZ axis;
    CrossProduct(record.normal, motion, axis);
    motion = Turned(motion, phi, axis, record.contact);
  }
  Normalization(motion);
  new_dir = motion;
}

XYZ MakeInBetween(XYZ a, XYZ b, float t) {
  return XYZ{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
