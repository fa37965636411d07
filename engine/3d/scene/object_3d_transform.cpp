// Moving a node.
#include "engine/3d/scene/object_3d.h"
#include "engine/geometry/matrix.h"

void Object3D::Translate(float dx, float dy, float dz) {
  if (dx == 0 && dy == 0 && dz == 0) return;
  XYZ d{dx, dy, dz};
  Matrix4 parent;
  // Takes the step into the parent's coordinates, where `center` is kept; without an invertible
  // parent matrix it is added unchanged.
  if (GetParentMatrix(parent) && GetInverseMatrix(parent)) TransformVector(parent, d);
  center = XYZ{center.x + d.x, center.y + d.y, center.z + d.z};
  PlacementChanged();
}
