// Pointer navigation of a world's viewer and of its nodes.
#include <cmath>

#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/object_3d.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"

namespace {

XYZ Between(XYZ from, XYZ to) { return XYZ{to.x - from.x, to.y - from.y, to.z - from.z}; }

}  // namespace

void Model3D::RotateWorld(float angle, unsigned short axisKind) {
  if (angle == 0 || axisKind > 2) return;
  const XYZ sight = Between(centre, eye);
  XYZ axis = up;
  if (axisKind == 0) CrossProduct(up, sight, axis);
  if (axisKind == 2) axis = sight;
  Matrix4 turn;
  rotation_arbitrary(angle, axis, centre, turn);
  Transform(turn, eye);
  TransformVector(turn, up);
}

void Model3D::RotateWorld(XY& from, XY& to, unsigned short kind) {
  switch (kind) {
    case 4:
      RotateWorld(2 * (from.y - to.y), 0);
      break;
    case 5:
      RotateWorld(2 * (from.x - to.x), 1);
      break;
    case 6: {
      const WH size = Size();
      const XYZ a{to.x - size.w / 2, to.y - size.h / 2, 0};
      const XYZ b{from.x - size.w / 2, from.y - size.h / 2, 0};
      XYZ normal{0, 0, 0};
      CrossProduct(a, b, normal);
      const float angle = VectorAngle(a, b);
      RotateWorld(normal.z > 0 ? angle : -angle, 2);
      break;
    }
    default:
      RotateWorld(2 * (from.x - to.x), 1);
      RotateWorld(2 * (from.y - to.y), 0);
      break;
  }
}

void Model3D::MoveWorld(XY& from, XY& to, unsigned short kind) {
  const float h = Size().h;
  XYZ a{from.x, h - from.y, 0};
  XYZ b{to.x, h - to.y, 0};
  Matrix4 m;
  GetModel3DMatrix(m);
  if (GetInverseMatrix(m)) {
    Transform(m, a);
    Transform(m, b);
  }
  XYZ d = Between(b, a);
  if (kind == 4) d = XYZ{d.x, 0, 0};
  if (kind == 5) d = XYZ{0, d.y, 0};
  if (kind == 6) d = XYZ{0, 0, d.z};
  for (XYZ* p : {&centre, &eye}) *p = XYZ{p->x + d.x, p->y + d.y, p->z + d.z};
}

void Model3D::DragRotateObject(Object3D* node, float x0, float y0, float x1, float y1, unsigned short kind) {
  if (!node) return;
  const XYZ p0 = Get3DPos(x0, y0, 20);
  const XYZ p1 = Get3DPos(x1, y1, 20);
  XYZ c{0, 0, 0};
  node->GetCenter(c);
  XYZ axis{0, 0, 0};
  double angle = 0;
  if (kind >= 4 && kind <= 6) {
    axis = XYZ{kind == 4 ? 1.0f : 0.0f, kind == 5 ? 1.0f : 0.0f, kind == 6 ? 1.0f : 0.0f};
    Matrix4 parent;
    if (node->GetParentMatrix(parent) && GetInverseMatrix(parent)) TransformVector(parent, axis);
    angle = ::GetAngle(p0, p1, c, axis);
  } else {
    CrossProduct(Between(c, p0), Between(c, p1), axis);
    angle = VectorAngle(Between(c, p0), Between(c, p1));
  }
  if (angle != 0 && std::isfinite(angle)) node->Rotate(angle, axis, c);
}
