// Turning a node: about an axis through a point, and by a pointer drag.
#include "engine/3d/scene/object_3d.h"
#include "engine/geometry/vector_geometry.h"

void Object3D::RotateSimple(double angle, XYZ axis, XYZ point, bool) { Rotate(angle, axis, point); }

void Object3D::Rotate(XYZ from, XYZ to, unsigned long, XYZ centre, bool keepPivot) {
  const XYZ a{from.x - centre.x, from.y - centre.y, from.z - centre.z};
  const XYZ b{to.x - centre.x, to.y - centre.y, to.z - centre.z};
  XYZ axis{};
  CrossProduct(a, b, axis);
  const float angle = VectorAngle(a, b);
  if (angle == 0 || (axis.x == 0 && axis.y == 0 && axis.z == 0)) return;
  RotateSimple(angle, axis, centre, keepPivot);
}
