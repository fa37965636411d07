/*
 * Draws a group of objects under a matrix that makes it face the viewer, and handles picking,
 * placement and turning to suit. Drawing wraps the ordinary group drawing in that matrix. A pick
 * tests the group itself and then its children, and keeps the hit with the greatest value. The
 * group's own matrices are built on demand and kept until their valid flag is cleared, while
 * rotations are handed on to the children.
 */
#include "engine/3d/objects/decor/billboard.h"

#include <GL/gl.h>

#include "engine/3d/objects/decor/facing_matrix.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/v3d_context.h"

BillBoard::BillBoard(unsigned long classId, const char* name, NamedObject* parent) : Group3D(classId, name, parent) {}

BillBoard* AsBillBoard(TreeNode* node) { return dynamic_cast<BillBoard*>(AsObject3D(node)); }

void BillBoard::DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) {
  PushFacingMatrix(world, this, KeepsUp());
  Group3D::DrawSelf(world, style, stack);
  // Takes off the matrix pushed above. The two must stay paired, or everything drawn later would
  // inherit the facing matrix.
  glPopMatrix();
}

bool PassesPickRefusals(const Object3D& node, unsigned long& mode) {
  if (node.draw_style & kDrawStylePickDisable) return false;
  if (mode & 1) {
    if (!(node.draw_style & kDrawStyleCursorSensitive)) return false;
    // Once this node has met the demand, the bit is cleared in the caller's mode, so the children
    // need not be cursor sensitive themselves: mode 5 goes on as 4.
    mode &= ~1ul;
  }
  return true;
}

void BillBoard::PickChild(Object3D* child, XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit,
                          XYZ& normal, XY& texcoord, bool flag, NamedDrawingObject*& found) {
  // The child writes to locals, so a hit that loses cannot spoil the best result so far.
  float childValue = kNoPick;
  XYZ childHit{};
  XYZ childNormal{};
  XY childTexcoord{};
  NamedDrawingObject* picked = child->Pick(point, matrix, mode, childValue, childHit, childNormal, childTexcoord, flag);
  // The first hit is taken whatever its value; later ones must be strictly greater, so a tie stays
  // with the earlier one.
  if (!picked || (found && !(childValue > value))) return;
  found = picked;
  value = childValue;
  hit = childHit;
  normal = childNormal;
  texcoord = childTexcoord;
}

NamedDrawingObject* BillBoard::PickAnswer(NamedDrawingObject* found) {
  if (!found) return nullptr;
  // Callers get the billboard as a whole unless the context asks for picks inside groups.
  return (CurrentV3dState().flags & kV3dPickInsideGroups) ? found : this;
}

NamedDrawingObject* BillBoard::Pick(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit,
                                    XYZ& normal, XY& texcoord, bool flag) {
  if (!PassesPickRefusals(*this, mode)) return nullptr;
  NamedDrawingObject* found = nullptr;
  // Turning off the self pick leaves the children pickable.
  if (!(draw_style & kDrawStyleSelfPickDisable))
    found = PickSelf(point, matrix, mode, value, hit, normal, texcoord, flag);
  for (Object3D* child : Children3D(this))
    if (!(child->flags & kObjInternal))
      PickChild(child, point, matrix, mode, value, hit, normal, texcoord, flag, found);
  return PickAnswer(found);
}

Matrix4* BillBoard::GetSelfMatrix() {
  // Null is a valid answer here: it means that the centre is at the origin and there is no move.
  if (state & kDrawStateMatrixValid) return selfMatrix.get();
  selfMatrix.reset();
  scaleMatrix.reset();
  selfRotateMatrix.reset();
  if (center.x != 0 || center.y != 0 || center.z != 0) {
    Matrix4 move;
    translation_3d(center.x, center.y, center.z, move);
    selfMatrix = NewOwnedMatrix(move);
  }
  XYZ q = pivot;
  if (scale.x != 1 || scale.y != 1) {
    Matrix4 s;
    scale_3d(scale.x, scale.y, 1, s);
    scaleMatrix = NewOwnedMatrix(s);
    // The pivot is scaled too, so that the turn goes about the point where the scaled pivot lies:
    // x = 2 with a scale of 3 turns about 6. The z scale is not used.
    q = Mapped(s, pivot);
  }
  if (angle != 0) {
    Matrix4 r;
    rotation_z(float(angle), q, r);
    selfRotateMatrix = NewOwnedMatrix(r);
  }
  state |= kDrawStateMatrixValid;
  return selfMatrix.get();
}

bool BillBoard::GetFacingPlacement(Matrix4& out) {
  GetBillBoardMatrix(this, out);
  return true;
}

// The billboard's own angle stays as it is; only the children turn.
void BillBoard::RotateSimple(double turn, XYZ about, XYZ point, bool keepPivot) {
  if (turn == 0) return;
  for (Object3D* child : Children3D(this)) child->RotateSimple(turn, about, point, keepPivot);
}

void BillBoard::Rotate(XYZ from, XYZ to, unsigned long mode, XYZ centre, bool keepPivot) {
  for (Object3D* child : Children3D(this)) child->Rotate(from, to, mode, centre, keepPivot);
}

bool BillBoard::ReparentList(List<NamedObject*>& objects) {
  // False means that there was nothing to move.
  if (objects.Empty() || !objects.First()) return false;
  for (NamedObject* object = objects.First(); object; object = objects.Next()) object->Reparent(this);
  return true;
}
