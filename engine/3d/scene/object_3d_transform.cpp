// The moving operations of a scene node: translation in world units,
// scaling by factors or by a pointer drag, turns about a point or by a
// drag, orientation toward a direction, and the reset of the scale.
#include <cmath>

#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/geometry_3d.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/object_3d.h"
#include "engine/3d/scene/object_modified.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"

namespace {

constexpr float kSmallestScale = 0.01f;
constexpr float kRightAngle = 1.5707963f;
constexpr float kHalfTurn = 3.1415926f;

XYZ Plus(XYZ a, XYZ b) { return XYZ{a.x + b.x, a.y + b.y, a.z + b.z}; }
XYZ Minus(XYZ a, XYZ b) { return XYZ{a.x - b.x, a.y - b.y, a.z - b.z}; }

bool IsDragonMover(TreeNode* object) {
  Geometry3D* geometry = AsGeometry3D(object);
  return geometry && (geometry->style & kFaceDragonMove);
}

// The drag direction with the axes that `mode` leaves out set to 0.
XYZ KeepDragAxes(XYZ v, unsigned short mode) {
  switch (mode) {
    case 1: return XYZ{v.x, v.y, 0};
    case 2: return XYZ{0, v.y, v.z};
    case 3: return XYZ{v.x, 0, v.z};
    case 4: return XYZ{v.x, 0, 0};
    case 5: return XYZ{0, v.y, 0};
    case 6: return XYZ{0, 0, v.z};
    default: return v;
  }
}

// A side longer than 1 grows by the drag length over the side along the
// drag; a smaller one by a tenth, whatever the drag.
float DragFactor(float length, float side, float along) { return side > 1 ? length / side * along + 1 : 1.1f; }

// A scale component raised to the smallest scale (not-a-number included).
float AtLeastSmallest(float s) { return s >= kSmallestScale ? s : kSmallestScale; }

}  // namespace

ObjectModified* Object3D::ClearParModified() {
  ObjectModified* nearest = nullptr;
  for (NamedObject* up = ParentObject(); up; up = up->ParentObject()) {
    auto* holder = dynamic_cast<ObjectModified*>(up);
    if (!holder) break;
    holder->ClearModified();
    if (!nearest) nearest = holder;
  }
  return nearest;
}

// ---- Translation

void Object3D::Translate(float dx, float dy, float dz) {
  if (dx == 0 && dy == 0 && dz == 0) return;
  if (IsDragonMover(parent)) AsGeometry3D(parent)->Translate(dx, dy, dz);
  XYZ d{dx, dy, dz};
  Matrix4 p;
  if (GetParentMatrix(p) && GetInverseMatrix(p)) d = Minus(Mapped(p, d), Mapped(p, XYZ{0, 0, 0}));
  Matrix4 t;
  translation_3d(d.x, d.y, d.z, t);
  XYZ c;
  GetCenter(c);
  SetCenter(Mapped(t, c));
  // A matrix waiting for a rebuild takes the new centre from the field.
  if (state & kDrawStateMatrixValid) PutBefore(t, selfMatrix);
  center = Plus(center, d);
  if (Geometry3D* geometry = AsGeometry3D(this)) FollowTrack(geometry, d);
  box.w = -1;
  ClearParModified();
}

// ---- Scaling

void Object3D::Scale(float sx, float sy, float sz, XYZ* centre) {
  if (sx == 1 && sy == 1 && sz == 1) return;
  XYZ about;
  if (centre)
    about = *centre;
  else
    GetCenter(about);
  Matrix4 s;
  scale_3d(sx, sy, sz, about, s);
  if (state & kDrawStateMatrixValid) PutBefore(s, selfMatrix);
  PutBefore(s, scaleMatrix);
  box.w = -1;
  const XYZ wanted{scale.x * sx, scale.y * sy, scale.z * sz};
  scale = XYZ{AtLeastSmallest(wanted.x), AtLeastSmallest(wanted.y), AtLeastSmallest(wanted.z)};
  // A raised component no longer matches the matrices: they are rebuilt.
  if (!SamePoint(scale, wanted)) state &= ~kDrawStateMatrixValid;
  DropScaledNormals();
}

void Object3D::Scale(XYZ from, XYZ to, XYZ centre, unsigned short mode, XYZ /*spare*/, bool uniform,
                     bool ownSpace) {
  Matrix4 m;
  const bool placed = ownSpace ? GetGeometryMatrix(m) : GetParentMatrix(m);
  if (placed && GetInverseMatrix(m)) {
    from = Mapped(m, from);
    to = Mapped(m, to);
    centre = Mapped(m, centre);
  }
  XYZ v = Minus(to, from);
  if (!uniform) v = KeepDragAxes(v, mode);
  Normalization(v);
  const float length = 2 * std::fabs(LengthOnAxis(from, to, v));
  XYZWHD b;
  BoundBox(b, 0);
  XYZ factor{DragFactor(length, b.w, v.x), DragFactor(length, b.h, v.y), DragFactor(length, b.d, v.z)};
  if (uniform) {
    const float mean = (factor.x + factor.y + factor.z) * 0.333333f;
    factor = XYZ{mean, mean, mean};
  }
  const XYZ old = scale;
  scale = XYZ{AtLeastSmallest(scale.x * factor.x), AtLeastSmallest(scale.y * factor.y),
              AtLeastSmallest(scale.z * factor.z)};
  box.w = -1;
  if (!ownSpace) {
    // The given centre stays where it is: the node's centre moves by what
    // the effective factors make of it.
    const XYZ effective{old.x > 0.001f ? scale.x / old.x : factor.x, old.y > 0.001f ? scale.y / old.y : factor.y,
                        old.z > 0.001f ? scale.z / old.z : factor.z};
    Matrix4 s;
    scale_3d(effective.x, effective.y, effective.z, centre, s);
    XYZ c0;
    GetCenter(c0);
    const XYZ c1 = Mapped(s, c0);
    SetCenter(c1);
    center = Plus(center, Minus(c1, c0));
  }
  state &= ~kDrawStateMatrixValid;
  DropScaledNormals();
}

void Object3D::ResetScale() {
  scaleMatrix.reset();
  selfMatrix.reset();
  scale = XYZ{1, 1, 1};
  box.w = -1;
}

// ---- Turns

void Object3D::RotateSimple(double turn, XYZ about, XYZ point, bool keepPivot) {
  if (turn == 0) return;
  Matrix4 r;
  TurnAbout(turn, about, point, r);
  GetSelfMatrix();
  GetSelfRotateMatrix();
  const XYZ formerPivot = pivot;
  const XYZ origin{0, 0, 0};
  if (!keepPivot) {
    XYZ c;
    GetCenter(c);
    SetCenter(Mapped(r, c));
    SetPivot(pivot, origin);
    center = Mapped(r, center);
  }
  // Only the turn of the accumulated matrix is read back into the fields.
  PutBefore(r, selfRotateMatrix);
  MatToQuat(*selfRotateMatrix);
  if (!keepPivot) SetPivot(origin, formerPivot);
  box.w = -1;
  ClearParModified();
  state &= ~kDrawStateMatrixValid;
}

void Object3D::Rotate(XYZ from, XYZ to, unsigned long /*mode*/, XYZ centre, bool keepPivot) {
  Matrix4 p;
  const bool inverted = GetParentMatrix(p) && GetInverseMatrix(p);
  Model3D* world = GetOutmostModel();
  XYZ sight = world ? Minus(centre, world->eye) : XYZ{0, 0, 1};
  const XYZ a = Minus(from, centre);
  const XYZ b = Minus(to, centre);
  float turn = VectorAngle(a, b);
  XYZ normal;
  CrossProduct(a, b, normal);
  if (VectorAngle(normal, sight) > kRightAngle) turn = -turn;
  if (inverted) TransformVector(p, centre, sight);
  RotateSimple(turn, sight, centre, keepPivot);
}

void Object3D::SetRotation(const XYZ& turnAxis, double turn) {
  axis = turnAxis;
  angle = turn;
  PlacementChanged();
}

void Object3D::SetOrientation(const XYZ& direction) {
  const XYZ xAxis{1, 0, 0};
  float turn = VectorAngle(xAxis, direction);
  if (direction.x < 0) turn = kHalfTurn - turn;
  angle = turn;
  if (turn == 0) return;
  if (direction.x >= 0)
    CrossProduct(xAxis, direction, axis);
  else
    CrossProduct(direction, xAxis, axis);
  PlacementChanged();
}
