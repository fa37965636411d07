/*
 * Turns a node's centre, scale, axis, angle, pivot and offset into matrices on demand and answers
 * box, depth, ray and pick queries with them. A field change goes through WhenAttributeChanged to
 * PlacementChanged, which only marks the caches stale; the next GetSelfMatrix rebuilds them
 * through AppendPlacement. World queries then climb the 3D parents in PlaceUnderParents. The valid
 * bit in state covers selfMatrix and selfRotateMatrix, while a box.w of -1 marks the world box as
 * dropped. Code that needs the rotation matrix must call GetSelfMatrix first, since that call is
 * what refreshes it.
 */
#include "engine/3d/scene/object_3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "engine/3d/scene/model_3d.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

SceneTexture* AsSceneTexture(NamedObject* texture) { return dynamic_cast<SceneTexture*>(texture); }

SceneMaterial* AsSceneMaterial(NamedObject* material) { return dynamic_cast<SceneMaterial*>(material); }

Object3D* AsObject3D(TreeNode* node) {
  NamedObject* object = NamedObjectOf(node);
  if (!object || object->IsType() || !(object->ObjTag() & kTag3DObject)) return nullptr;
  return dynamic_cast<Object3D*>(object);
}

// Copies m into a block of its own, so later products can overwrite it without touching the
// source. A failed allocation yields an empty pointer.
OwnedMatrix4 NewOwnedMatrix(const Matrix4& m) {
  auto* block = static_cast<Matrix4*>(MemAlloc(sizeof(Matrix4)));
  if (block) std::memcpy(block, m, sizeof(Matrix4));
  return OwnedMatrix4(block);
}

void Multiply4(const Matrix4& a, const Matrix4& b, Matrix4& out) { array_multiplication_444(a, b, out); }

bool SamePoint(const XYZ& a, const XYZ& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

XYZ Mapped(const Matrix4& m, XYZ p) {
  Transform(m, p);
  return p;
}

// R · p = Rot · (p − q) + q.
void TurnAbout(double turn, XYZ about, XYZ q, Matrix4& out) {
  // Works on the by-value copy, so the caller's axis keeps its length.
  Normalization(about);
  rotation_arbitrary(float(turn), about, q, out);
}

void PutBefore(const Matrix4& step, OwnedMatrix4& acc) {
  if (acc)
    Multiply4(step, *acc, *acc);
  else
    acc = NewOwnedMatrix(step);
}

Object3D::Object3D(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent) {}

void Object3D::Initialize() {
  // Later pivot edits are measured from lastPivot, so it must start out equal to the pivot the
  // node was loaded with.
  lastPivot = pivot;
  if (draw_style & kDrawStyleLuminous) draw3d_style |= kDraw3DLuminous;
  NamedDrawingObject::Initialize();
}

void Object3D::Clearance() {
  renderList.reset();
  selfMatrix.reset();
  selfRotateMatrix.reset();
  scaleMatrix.reset();
  NamedDrawingObject::Clearance();
}

// Frees nothing: the matrices stay until the next GetSelfMatrix. The scale matrix in particular
// must survive until then, because AppendPlacement reads the previously built scale from it.
void Object3D::PlacementChanged() {
  state &= ~kDrawStateMatrixValid;
  box.w = -1;
}

void Object3D::WhenAttributeChanged(void* member) {
  // The caller may pass the address of a single component, such as center.y, so a field matches on
  // its whole byte range, end excluded.
  auto within = [member](const void* field, size_t size) {
    const char* at = static_cast<const char*>(member);
    const char* start = static_cast<const char*>(field);
    return at >= start && at < start + size;
  };
  if (within(&center, sizeof center) || within(&scale, sizeof scale) || within(&axis, sizeof axis) ||
      within(&offset, sizeof offset) || member == &angle) {
    PlacementChanged();
    if (flags & kObjInitialized) ClearParModified();
  } else if (within(&pivot, sizeof pivot)) {
    // The pivot field already holds the new value here, and lastPivot is the sole record of the
    // old one SetPivot needs. Before initialization the pivot is just noted, so setting it then
    // does not shift the centre.
    if (flags & kObjInitialized) {
      SetPivot(lastPivot, pivot);
      ClearParModified();
    }
    lastPivot = pivot;
  }
  NamedDrawingObject::WhenAttributeChanged(member);
}

void* Object3D::RefObjectDeleted(NamedObject* gone) {
  if (gone && proxy == gone) {
    proxy = nullptr;
    // Answers the address of the reference just cleared; the base class is asked only when the
    // proxy was not the object deleted.
    return &proxy;
  }
  return NamedDrawingObject::RefObjectDeleted(gone);
}

void Object3D::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && proxy == old) proxy = now;
  NamedDrawingObject::RefObjectChanged(old, now);
}

void Object3D::BeforeChildClearance() {
  if (proxy) proxy->SubRefObject(this);
  NamedDrawingObject::BeforeChildClearance();
}

XY Object3D::PositionBeforeTransform() { return zeroPoint; }

NamedObject* Object3D::GetGraphicEncloser() { return GetOutmostModel(); }

NamedDrawingObject* Object3D::KeyTarget() { return GetOutmostModel(); }

// ---- Colours

void Object3D::SetFillColor(const RGBA& colour, bool changeAlpha) {
  for (TreeNode* node : ChildrenOf(this))
    if (Object3D* child = AsObject3D(node); child && !(child->draw_style & kDrawStyleHidden))
      child->SetFillColor(colour, changeAlpha);
}

void Object3D::SetRGBAIntensity(float* rgba) {
  for (TreeNode* node : ChildrenOf(this))
    if (Object3D* child = AsObject3D(node); child && !(child->draw_style & kDrawStyleHidden))
      child->SetRGBAIntensity(rgba);
}

RGBA Object3D::GetRGBA() {
  SceneMaterial* material = AsSceneMaterial(GetMaterial());
  return material ? material->MaterialRGBA() : RGBA{255, 255, 255, 255};
}

RGBA Object3D::GetRGBAIntensity() {
  SceneMaterial* material = AsSceneMaterial(GetMaterial());
  return material ? material->MaterialRGBAIntensity() : RGBA{255, 255, 255, 255};
}

// ---- Tree

Object3D* Object3D::Parent3D() { return AsObject3D(parent); }

// Siblings form a ring, so arriving back at firstChild ends the walk. A null argument starts at
// the first child, and a node that belongs to another parent ends the walk at once.
Object3DInterface* Object3D::NextChild3D(Object3DInterface* after) {
  TreeNode* node = firstChild;
  if (after) {
    auto* previous = dynamic_cast<Object3D*>(after);
    if (!previous || previous->parent != this) return nullptr;
    node = previous->Next();
    if (node == firstChild) return nullptr;
  }
  while (node) {
    if (Object3D* child = AsObject3D(node)) return child;
    node = node->Next();
    if (node == firstChild) return nullptr;
  }
  return nullptr;
}

// A node that names itself as proxy counts as having none; otherwise Pick and GetMinPlusZ would
// call themselves without end.
Object3D* Object3D::ProxyNode() {
  Object3D* node = AsObject3D(proxy);
  return node == this ? nullptr : node;
}

bool Object3D::AcceptParent(ObjType* parentType) {
  if (!parentType) return false;
  for (const char* name : {"World3D", "Object3D"}) {
    ObjType* holder = RegisteredType(name);
    if (holder && parentType->IsSubtypeOf(holder)) return true;
  }
  return false;
}

// Starts at the parent, so a node is not its own answer, and stops at the first world met on the
// way up. GetEnclosingGroup starts at the node itself instead.
Model3D* Object3D::GetOutmostModel() {
  for (TreeNode* node = parent; node; node = node->parent) {
    NamedObject* object = NamedObjectOf(node);
    if (object && object->ObjTag2() == kKindWorldView) return dynamic_cast<Model3D*>(object);
  }
  return nullptr;
}

NamedDrawingObject* Object3D::GetEnclosingGroup() {
  for (TreeNode* node = this; node; node = node->parent) {
    NamedObject* object = NamedObjectOf(node);
    if (object && object->ObjTag2() == kKindWorldView) return dynamic_cast<Model3D*>(object);
    if (Object3D* node3D = AsObject3D(node); node3D && (node3D->ObjTag3D() & kTag3DGroup)) return node3D;
  }
  return nullptr;
}

// ---- Matrices

Matrix4* Object3D::GetScaleMatrix() {
  // A matrix already kept is returned without comparing it with the current scale; calling
  // GetSelfMatrix after a change brings it up to date.
  if (!scaleMatrix && !IsUnitScale()) {
    Matrix4 s;
    scale_3d(scale.x, scale.y, scale.z, s);
    scaleMatrix = NewOwnedMatrix(s);
  }
  return scaleMatrix.get();
}

Matrix4* Object3D::GetSelfRotateMatrix() {
  if (!selfRotateMatrix && angle != 0) {
    Matrix4 r;
    TurnAbout(angle, axis, pivot, r);
    selfRotateMatrix = NewOwnedMatrix(r);
  }
  return selfRotateMatrix.get();
}

Matrix4* Object3D::GetSelfMatrix() {
  // An identity placement leaves selfMatrix null, so such a node takes the rebuild path on each
  // call and still answers null.
  if (selfMatrix && (state & kDrawStateMatrixValid)) return selfMatrix.get();
  ResetSelfMatrix();
  AppendPlacement();
  return selfMatrix.get();
}

void Object3D::ResetSelfMatrix() {
  selfMatrix.reset();
  selfRotateMatrix.reset();
  state |= kDrawStateMatrixValid;
}

void Object3D::AppendPlacement() {
  // Must be read before the reset below: the diagonal of the old matrix tells which scale was last
  // built, with 1, 1, 1 standing for no matrix.
  const XYZ builtScale = scaleMatrix ? XYZ{(*scaleMatrix)[0][0], (*scaleMatrix)[1][1], (*scaleMatrix)[2][2]}
                                     : XYZ{1, 1, 1};
  scaleMatrix.reset();
  XYZ q = pivot;
  if (!IsUnitScale()) {
    Matrix4 s;
    scale_3d(scale.x, scale.y, scale.z, s);
    PutBefore(s, selfMatrix);
    scaleMatrix = NewOwnedMatrix(s);
    // The turn comes after the scale, so it must go through the scaled pivot. With scale (2, 1, 1)
    // and pivot (1, 0, 0) the fixed point of the turn is (2, 0, 0).
    q = Mapped(s, pivot);
  }
  if (!SamePoint(scale, builtScale)) DropScaledNormals();
  if (angle != 0) {
    Matrix4 r;
    TurnAbout(angle, axis, q, r);
    PutBefore(r, selfRotateMatrix);
    PutBefore(r, selfMatrix);
  }
  const XYZ t{offset.x + center.x, offset.y + center.y, offset.z + center.z};
  if (t.x != 0 || t.y != 0 || t.z != 0) {
    Matrix4 move;
    translation_3d(t.x, t.y, t.z, move);
    PutBefore(move, selfMatrix);
  }
}

bool Object3D::GetGeometryMatrix(Matrix4& out) {
  OwnedMatrix4 acc;
  // Takes a copy because PlaceUnderParents multiplies into acc; working on the cached matrix would
  // add the parents to the node's own placement.
  if (Matrix4* own = GetSelfMatrix()) acc = NewOwnedMatrix(*own);
  return PlaceUnderParents(acc, out);
}

// Follows the steps of AppendPlacement with the given centre, axis and turn, but builds in a local
// matrix, so the node's fields and caches stay as they are. The scale, pivot and offset are still
// the node's own.
bool Object3D::GetPlacementAt(XYZ centre, XYZ turnAxis, double turn, Matrix4& out) {
  OwnedMatrix4 acc;
  XYZ q = pivot;
  if (!IsUnitScale()) {
    Matrix4 s;
    scale_3d(scale.x, scale.y, scale.z, s);
    PutBefore(s, acc);
    q = Mapped(s, pivot);
  }
  if (turn != 0) {
    Matrix4 r;
    TurnAbout(turn, turnAxis, q, r);
    PutBefore(r, acc);
  }
  Matrix4 move;
  translation_3d(centre.x + offset.x, centre.y + offset.y, centre.z + offset.z, move);
  PutBefore(move, acc);
  return PlaceUnderParents(acc, out);
}

// Each step multiplies on the left, so for a parent P and grandparent G the result is G × P × acc:
// a point passes through the nearest parent first.
bool Object3D::PlaceUnderParents(OwnedMatrix4& acc, Matrix4& out) {
  for (Object3D* up = Parent3D(); up; up = up->Parent3D()) {
    Matrix4 facing;
    if ((up->ObjTag3D() & kTag3DBillboard) && up->GetFacingPlacement(facing))
      PutBefore(facing, acc);
    else if (Matrix4* m = up->GetSelfMatrix())
      PutBefore(*m, acc);
  }
  if (!acc) return false;
  std::memcpy(out, *acc, sizeof(Matrix4));
  return true;
}

bool Object3D::GetParentMatrix(Matrix4& out) {
  // Unlike GetGeometryMatrix, out is always written: it holds the identity when the answer is
  // false.
  InitialMatrix(out);
  bool any = false;
  for (Object3D* up = Parent3D(); up; up = up->Parent3D())
    if (Matrix4* m = up->GetSelfMatrix()) {
      // Multiplies on the right, so the product runs from the nearest parent to the topmost one,
      // the reverse of PlaceUnderParents.
      Multiply4(out, *m, out);
      any = true;
    }
  return any;
}

bool Object3D::GetParentRMatrix(Matrix4& out) {
  InitialMatrix(out);
  bool any = false;
  for (Object3D* up = Parent3D(); up; up = up->Parent3D()) {
    // Called for its effect: a stale placement is rebuilt, and its rotation matrix with it, before
    // the rotation is read.
    up->GetSelfMatrix();
    if (Matrix4* r = up->GetSelfRotateMatrix()) {
      Multiply4(out, *r, out);
      any = true;
    }
  }
  return any;
}

bool Object3D::GetRotateMatrix(Matrix4& out) {
  GetSelfMatrix();
  Matrix4* own = GetSelfRotateMatrix();
  if (own)
    std::memcpy(out, *own, sizeof(Matrix4));
  else
    InitialMatrix(out);
  Matrix4 parents;
  const bool any = GetParentRMatrix(parents);
  if (any) Multiply4(out, parents, out);
  return own || any;
}

// The centre takes up the difference between the old pivot and where the turn about the new pivot
// would carry it. With unit scale, a half turn about z and a pivot going from (0, 0, 0) to (1, 0,
// 0), the old pivot would land on (2, 0, 0), so center.x drops by 2. Without an angle nothing
// shifts.
void Object3D::SetPivot(XYZ old, XYZ now) {
  pivot = now;
  if (!IsUnitScale()) {
    Matrix4 s;
    scale_3d(scale.x, scale.y, scale.z, s);
    old = Mapped(s, old);
    now = Mapped(s, now);
  }
  XYZ c = old;
  if (angle != 0) {
    Matrix4 r;
    TurnAbout(angle, axis, now, r);
    c = Mapped(r, old);
  }
  center.x += old.x - c.x;
  center.y += old.y - c.y;
  center.z += old.z - c.z;
  PlacementChanged();
}

// Goes through a quaternion and writes axis and angle directly, leaving the caches alone. A
// quarter turn about z has trace 1, so s is √2, w is about 0.707 and the angle 2·acos(w) is π/2.
void Object3D::MatToQuat(const Matrix4& m) {
  double q[3];
  double w;
  const double trace = double(m[0][0]) + m[1][1] + m[2][2];
  if (trace > 0) {
    const double s = std::sqrt(trace + 1);
    w = s / 2;
    q[0] = (m[1][2] - m[2][1]) * 0.5 / s;
    q[1] = (m[2][0] - m[0][2]) * 0.5 / s;
    q[2] = (m[0][1] - m[1][0]) * 0.5 / s;
  } else {
    // With a trace of 0 or less w may be close to 0, so the largest diagonal element leads
    // instead; for a rotation matrix that keeps the divisor s at 1 or more. A half turn about y
    // has the diagonal (-1, 1, -1), which gives i = 1, s = 2 and w = 0.
    int i = 0;
    if (m[1][1] > m[0][0]) i = 1;
    if (m[2][2] > m[i][i]) i = 2;
    const int j = (i + 1) % 3;
    const int k = (j + 1) % 3;
    const double s = std::sqrt(double(m[i][i]) - (double(m[j][j]) + m[k][k]) + 1);
    q[i] = s / 2;
    w = (m[j][k] - m[k][j]) * 0.5 / s;
    q[j] = (m[j][i] + m[i][j]) * 0.5 / s;
    q[k] = (m[k][i] + m[i][k]) * 0.5 / s;
  }
  // Rounding can push w slightly past 1, where acos has no result.
  angle = w >= 1 ? 0 : w <= -1 ? std::numbers::pi : 2 * std::acos(w);
  // The differences above yield the negated vector part, so the sign is turned back here.
  XYZ turned{float(-q[0]), float(-q[1]), float(-q[2])};
  Normalization(turned);
  axis = turned;
}

void Object3D::Rotate(double turn, XYZ about, XYZ point) {
  if (turn == 0) return;
  // Brings both matrices up to date first, since the turn is multiplied straight onto them. They
  // keep their valid bit afterwards, so only the box is dropped.
  GetSelfMatrix();
  Matrix4 r;
  TurnAbout(turn, about, point, r);
  PutBefore(r, selfMatrix);
  PutBefore(r, selfRotateMatrix);
  MatToQuat(*selfRotateMatrix);
  box.w = -1;
}

// ---- Boxes, centre and depth

void Object3D::BoundBoxBeforeTransform(XYZWHD& out, int /*flag*/) { out = XYZWHD{0, 0, 0, 0, 0, 0}; }

void Object3D::BoundBox(XYZWHD& out, int flag) {
  // A cached box is returned whatever the flag says.
  if (box.w > 0) {
    out = box;
    return;
  }
  BoundBoxBeforeTransform(out, flag);
  // A box without width is handed back untransformed and is not cached.
  if (out.w <= 0) return;
  Matrix4 placement;
  if (GetGeometryMatrix(placement)) Transform(&placement, out);
  box = out;
}

XYZWHD Object3D::BoundBox() {
  Object3D* node = this;
  // Remembers the nodes visited so that a ring of proxies ends: A → B → C → A stops at C, whose
  // box is answered.
  std::vector<Object3D*> passed{this};
  for (Object3D* stand = ProxyNode(); stand && std::ranges::find(passed, stand) == passed.end();
       stand = stand->ProxyNode()) {
    passed.push_back(stand);
    node = stand;
  }
  XYZWHD out;
  node->BoundBox(out, 0);
  return out;
}

void Object3D::GetCenter(XYZ& centre) {
  centre = XYZ{0, 0, 0};
  Matrix4 placement;
  if (GetGeometryMatrix(placement)) centre = Mapped(placement, centre);
}

bool Object3D::GetMinPlusZ(Matrix4* matrix, float& depth) {
  if (Object3D* stand = ProxyNode()) return stand->GetMinPlusZ(matrix, depth);
  XYZWHD b;
  BoundBox(b, 0);
  if (matrix) Transform(matrix, b);
  // The view axis is the line x = 0, y = 0, so the box must span 0 in both directions; touching it
  // with an edge counts.
  if (b.x > 0 || b.y > 0 || b.x + b.w < 0 || b.y + b.h < 0) return false;
  if (b.z > 0) {
    depth = b.z;
    return true;
  }
  // The box starts at or behind the viewer, so its far face gives the depth: z = -2 with d = 5
  // answers 3.
  if (b.z + b.d > 0) {
    depth = b.z + b.d;
    return true;
  }
  return false;
}

bool Object3D::GetRayHitPosition(Matrix4* matrix, XYZ& hit, XYZ& normal, XY& texcoord, float& distance) {
  Matrix4 placement;
  Matrix4 combined;
  Matrix4* handed = matrix;
  if (GetGeometryMatrix(placement)) {
    if (matrix)
      Multiply4(*matrix, placement, combined);
    else
      std::memcpy(combined, placement, sizeof(Matrix4));
    handed = &combined;
  }
  distance = kNoPick;
  for (TreeNode* node : ChildrenOf(this)) {
    Object3D* child = AsObject3D(node);
    if (!child) continue;
    XYZ childHit{};
    XYZ childNormal{};
    float childDistance = kNoPick;
    if (!child->GetRayHitPosition(handed, childHit, childNormal, texcoord, childDistance)) continue;
    // The smallest distance wins here, whereas Pick keeps the greatest value.
    if (distance == kNoPick || childDistance < distance) {
      hit = childHit;
      normal = childNormal;
      distance = childDistance;
    }
  }
  return distance != kNoPick;
}

// ---- Picking

NamedDrawingObject* Object3D::Pick(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit,
                                   XYZ& normal, XY& texcoord, bool flag) {
  if (draw_style & kDrawStylePickDisable) return nullptr;
  if (mode & 1) {
    if (!(draw_style & kDrawStyleCursorSensitive)) return nullptr;
    // The bit is cleared before the children are asked, so only the node where the pick starts has
    // to be cursor sensitive.
    mode &= ~1ul;
  }
  NamedDrawingObject* found = nullptr;
  if (!(draw_style & kDrawStyleSelfPickDisable)) {
    if (Object3D* stand = ProxyNode())
      found = stand->PickSelf(point, matrix, mode, value, hit, normal, texcoord, flag) ? this : nullptr;
    else
      found = PickSelf(point, matrix, mode, value, hit, normal, texcoord, flag);
  }
  for (TreeNode* node : ChildrenOf(this)) {
    Object3D* child = AsObject3D(node);
    // The proxy may itself be a child; it has already been tested on the node's behalf and must
    // not be reported under its own name.
    if (!child || (child->flags & kObjInternal) || child == proxy) continue;
    float childValue = kNoPick;
    XYZ childHit{};
    XYZ childNormal{};
    XY childTexcoord{};
    NamedDrawingObject* picked =
        child->Pick(point, matrix, mode, childValue, childHit, childNormal, childTexcoord, flag);
    if (!picked) continue;
    // The caller must pass value in as kNoPick. That mark is a large number, so a comparison alone
    // would reject ordinary child values while nothing has been found yet.
    if (value == kNoPick || childValue > value) {
      found = picked;
      value = childValue;
      hit = childHit;
      normal = childNormal;
      texcoord = childTexcoord;
    }
  }
  return found;
}
