// Pointer navigation of the world's viewer: turning eye and up vector about
// the centre, zooming, moving along the drag, and turning a node by a drag.
#include <algorithm>
#include <cmath>

#include "engine/3d/scene/model_3d.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"

namespace {

// The most an orthogonal world zooms out in one step, and the nearest a
// perspective eye comes to the centre.
constexpr float kMostOrthogonalZoomOut = -6;
constexpr float kNearestEye = 0.1f;
// The depth at which a drag over the world meets a node it turns.
constexpr float kDragDepth = 20;

XYZ Difference3(const XYZ& a, const XYZ& b) { return XYZ{a.x - b.x, a.y - b.y, a.z - b.z}; }

}  // namespace

void Model3D::RotateWorld(float angle, unsigned short axisKind) {
  if (angle == 0 || axisKind > 2) return;
  const XYZ back = Difference3(eye, centre);
  XYZ axis = up;
  if (axisKind == 0)
    CrossProduct(up, back, axis);
  else if (axisKind == 2)
    axis = back;
  Matrix4 turn;
  rotation_arbitrary(angle, axis, centre, turn);
  TransformVector(turn, up);
  Transform(turn, eye);
}

void Model3D::RotateWorld(XY& from, XY& to, unsigned short kind) {
  switch (kind) {
    case 4:
      RotateWorld(2 * (from.y - to.y), 0);
      return;
    case 5:
      RotateWorld(2 * (from.x - to.x), 1);
      return;
    case 6: {
      const WH size = Size();
      const XYZ a{to.x - size.w / 2, to.y - size.h / 2, 0};
      const XYZ b{from.x - size.w / 2, from.y - size.h / 2, 0};
      XYZ normal{};
      CrossProduct(a, b, normal);
      const float angle = VectorAngle(a, b);
      RotateWorld(normal.z > 0 ? angle : -angle, 2);
      return;
    }
    default:
      RotateWorld(2 * (from.x - to.x), 1);
      RotateWorld(2 * (from.y - to.y), 0);
  }
}

void Model3D::ZoomWorld(float amount) {
  if (amount == 0) return;
  if (orthogonal) {
    const float factor = std::exp(-std::max(amount, kMostOrthogonalZoomOut));
    for (float* side : {&viewLeft, &viewRight, &viewTop, &viewBottom}) *side *= factor;
    return;
  }
  XYZ back = Difference3(eye, centre);
  const float distance = Distance(centre, eye);
  // An eye on the centre has no direction to move along.
  if (distance == 0) return;
  const float now = std::max(distance / std::exp(amount), kNearestEye);
  Normalization(back);
  eye = XYZ{centre.x + back.x * now, centre.y + back.y * now, centre.z + back.z * now};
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
  XYZ d = Difference3(a, b);
  if (kind == 4)
    d = XYZ{d.x, 0, 0};
  else if (kind == 5)
    d = XYZ{0, d.y, 0};
  else if (kind == 6)
    d = XYZ{0, 0, d.z};
  for (XYZ* point : {&centre, &eye}) *point = XYZ{point->x + d.x, point->y + d.y, point->z + d.z};
}

void Model3D::DragRotateObject(Object3D* node, float x0, float y0, float x1, float y1, unsigned short kind) {
  if (!node) return;
  const XYZ p0 = Get3DPos(x0, y0, kDragDepth);
  const XYZ p1 = Get3DPos(x1, y1, kDragDepth);
  XYZ c{};
  node->GetCenter(c);
  if (kind < 4 || kind > 6) {
    node->Rotate(p0, p1, 0, c, true);
    return;
  }
  XYZ axis{kind == 4 ? 1.0f : 0.0f, kind == 5 ? 1.0f : 0.0f, kind == 6 ? 1.0f : 0.0f};
  Matrix4 parent;
  if (node->GetParentMatrix(parent) && GetInverseMatrix(parent)) TransformVector(parent, axis);
  node->RotateSimple(::GetAngle(p0, p1, c, axis), axis, c, true);
}
