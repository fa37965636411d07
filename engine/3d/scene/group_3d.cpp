/*
 * Keeps a group's placement, boxes, drawing and picking in step with its 3D children, mostly by
 * collecting them with Children3D and passing the call on. Two caches carry the state: selfMatrix,
 * valid while kDrawStateMatrixValid is set, and the world box, valid while its width is above 0.
 * Code that moves something clears the flag or writes a width of -1, and the next GetSelfMatrix or
 * BoundBox rebuilds. SetOrientation must store the current direction and up before it asks for the
 * matrix, because TurnToOrientation reads both during the rebuild.
 */
#include "engine/3d/scene/group_3d.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/pick_3d.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/path_measure.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/point_stream_spare.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr XYZ kYAxis{0, 1, 0};
constexpr XYZWHD kEmptyBox{0, 0, 0, 0, 0, 0};

// Opposite directions: an angle strictly inside this range.
bool IsHalfTurn(float angle) { return angle > 3.141f && angle < 3.142f; }

XYZ TrackStep(const XYZ& a, const XYZ& b) { return XYZ{a.x - b.x, a.y - b.y, a.z - b.z}; }

// A width of -1 fails the `box.w > 0` test in BoundBox, which forces a fresh union. The node's own
// box is left alone; DropWorldBoxes covers that one.
void DropBoxesBelow(Object3D* node) {
  for (Object3D* child : Children3D(node)) {
    child->box.w = -1;
    DropBoxesBelow(child);
  }
}

// acc := step × acc, or a copy of step when there is none.
void PutTurnBefore(const Matrix4& step, OwnedMatrix4& acc) {
  if (acc)
    Multiply4(step, *acc, *acc);
  else
    acc = NewOwnedMatrix(step);
}

float LargestSide(const XYZWHD& box) { return std::max({box.w, box.h, box.d}); }

}  // namespace

// The answer is a snapshot of borrowed pointers; children that are not 3D nodes are skipped, so
// indices here need not match the child list.
std::vector<Object3D*> Children3D(Object3D* node) {
  std::vector<Object3D*> children;
  for (TreeNode* child : ChildrenOf(node))
    if (Object3D* child3D = AsObject3D(child)) children.push_back(child3D);
  return children;
}

Group3D* AsGroup3D(TreeNode* node) { return dynamic_cast<Group3D*>(AsObject3D(node)); }

Group3D::Group3D(unsigned long classId, const char* name, NamedObject* parent) : Geometry3D(classId, name, parent) {}

// Without a registered class the group is still made, with a class id of 0.
Group3D::Group3D(const char* name, NamedObject* parent)
    : Group3D(RegisteredType("Group3D") ? RegisteredType("Group3D")->ClassID() : 0, name, parent) {}

// ---- Object model

void* Group3D::RefObjectDeleted(NamedObject* gone) {
  // The reference is cleared without SubRefObject, since the node itself is going. The caller
  // receives the address of the field that held it.
  if (gone && pickedChild == gone) {
    pickedChild = nullptr;
    return &pickedChild;
  }
  return Geometry3D::RefObjectDeleted(gone);
}

void Group3D::RefObjectChanged(NamedObject* old, NamedObject* now) {
  // A replacement that is no drawing object turns the field into null through the cast.
  if (old && pickedChild == old) pickedChild = dynamic_cast<NamedDrawingObject*>(now);
  Geometry3D::RefObjectChanged(old, now);
}

void Group3D::BeforeChildClearance() {
  // The reference on the picked node is given back before the base class starts clearing.
  SetPickedChild(nullptr);
  Geometry3D::BeforeChildClearance();
}

void Group3D::WhenAttributeChanged(void* member) {
  // Compares addresses, not field identity, so a change to one component such as up_vector.y
  // counts as a change of the whole triple.
  auto within = [member](const void* field, size_t size) {
    const char* at = static_cast<const char*>(member);
    const char* start = static_cast<const char*>(field);
    return at >= start && at < start + size;
  };
  if (within(&orientation, sizeof orientation)) {
    // A new reference direction also becomes the current one. TurnToOrientation then finds both
    // equal and makes no turn for it.
    currentOrientation = orientation;
    state &= ~kDrawStateMatrixValid;
  } else if (within(&up_vector, sizeof up_vector)) {
    currentUp = up_vector;
    state &= ~kDrawStateMatrixValid;
  } else if (within(&center, sizeof center) || within(&scale, sizeof scale) || within(&axis, sizeof axis) ||
             within(&offset, sizeof offset) || member == &angle) {
    DropWorldBoxes();
    for (Object3D* child : Children3D(this)) child->state &= ~kDrawStateMatrixValid;
  }
  Geometry3D::WhenAttributeChanged(member);
}

void Group3D::SetPickedChild(NamedDrawingObject* child) {
  // Picking the same node again returns here, so the group holds one reference on it however often
  // it is hit.
  if (child == pickedChild) return;
  if (pickedChild) pickedChild->SubRefObject(this);
  pickedChild = child;
  if (pickedChild) pickedChild->AddRefObject(this);
}

// ---- Orientation

void Group3D::SetOrientation(const XYZ& direction) {
  // The angle has to be taken before currentOrientation is overwritten below.
  const float turn = VectorAngle(currentOrientation, direction);
  currentUp = up_vector;
  XYZ about;
  // The up vector turns with the direction: about the axis from the old
  // direction to the new one.
  CrossProduct(currentOrientation, direction, about);
  about.y = std::fabs(about.y);
  // Parallel and opposite directions have a zero cross product and so give no axis to turn about;
  // currentUp then stays equal to up_vector.
  if (turn != 0 && !IsHalfTurn(turn) && !SamePoint(about, XYZ{0, 0, 0})) {
    Matrix4 r;
    rotation_arbitrary(turn, about, center, r);
    XYZ at = center;
    TransformVector(r, at, currentUp);
  }
  // The placement is rebuilt for the new direction, a half turn included.
  const bool turned = !SamePoint(direction, currentOrientation);
  currentOrientation = direction;
  // The rebuild happens at once, and after the assignment above, so that the matrix is made for
  // the new direction.
  if (turned) {
    state &= ~kDrawStateMatrixValid;
    GetSelfMatrix();
  }
}

void Group3D::SetOrientation(KPSectionInterface* /*section*/, const XYZ& direction) { SetOrientation(direction); }

void Group3D::TurnToOrientation() {
  // An up vector that coincides with the orientation fixes no roll, so the z axis takes its place.
  // This changes the script field itself.
  if (SamePoint(orientation, kYAxis) && SamePoint(up_vector, kYAxis)) up_vector = XYZ{0, 0, 1};
  const float turn = SamePoint(orientation, currentOrientation) ? 0 : VectorAngle(orientation, currentOrientation);
  const float roll = SamePoint(currentUp, kYAxis) ? 0 : VectorAngle(kYAxis, currentUp);
  // For opposite directions, such as (0, 0, 1) and (0, 0, -1), the cross product is zero, so a
  // half turn about the y axis is used instead. Turns below 0.01 radians, about half a degree, are
  // left out altogether.
  if (IsHalfTurn(turn)) {
    Matrix4 r1;
    rotation_arbitrary(3.1415925f, kYAxis, r1);
    PutTurnBefore(r1, selfRotateMatrix);
    PutTurnBefore(r1, selfMatrix);
  } else if (std::fabs(turn) >= 0.01f) {
    XYZ about;
    CrossProduct(orientation, currentOrientation, about);
    // With an up vector the turn is made about currentUp or its opposite, whichever lies within 90
    // degrees of the cross product, which keeps the sense of the turn. From (0, 0, 1) to (1, 0, 0)
    // the cross product is (0, 1, 0), so an up of (0, 1, 0) is used as it is; toward (-1, 0, 0) it
    // is negated.
    if (!SamePoint(up_vector, XYZ{0, 0, 0}))
      about = VectorAngle(about, currentUp) <= 1.5707963f ? currentUp
                                                          : XYZ{-currentUp.x, -currentUp.y, -currentUp.z};
    Matrix4 r1;
    rotation_arbitrary(turn, about, r1);
    PutTurnBefore(r1, selfRotateMatrix);
    PutTurnBefore(r1, selfMatrix);
  }
  // The roll is about currentOrientation, a turn that leaves that direction fixed, so it does not
  // undo the turn before it.
  if (roll != 0) {
    Matrix4 r2;
    rotation_arbitrary(roll, currentOrientation, r2);
    PutTurnBefore(r2, selfRotateMatrix);
    PutTurnBefore(r2, selfMatrix);
  }
}

Matrix4* Group3D::GetSelfMatrix() {
  if (selfMatrix && (state & kDrawStateMatrixValid)) return selfMatrix.get();
  // The order matters: the reset removes the turns of the last build, which PutTurnBefore would
  // otherwise multiply onto, and the ordinary placement is appended after the new turns.
  ResetSelfMatrix();
  TurnToOrientation();
  AppendPlacement();
  return selfMatrix.get();
}

// ---- Boxes and heights

void Group3D::DropWorldBoxes() {
  box.w = -1;
  DropBoxesBelow(this);
}

void Group3D::BoundBoxBeforeTransform(XYZWHD& out, int flag) {
  out = kEmptyBox;
  bool first = true;
  for (Object3D* child : Children3D(this)) {
    XYZWHD part;
    child->BoundBoxBeforeTransform(part, flag);
    // The first child's box starts the union. Starting from kEmptyBox could pull the origin into
    // the box of a group that lies far from it.
    out = first ? part : CombineBox(out, part);
    first = false;
  }
  boxBeforeTransform = out;
}

void Group3D::BoundBox(XYZWHD& out, int flag) {
  if (box.w > 0) {
    out = box;
    return;
  }
  // The children's cached boxes are stale whenever the group's is.
  DropBoxesBelow(this);
  XYZWHD united = kEmptyBox;
  bool first = true;
  for (Object3D* child : Children3D(this)) {
    XYZWHD part;
    child->BoundBox(part, flag);
    united = first ? part : CombineBox(united, part);
    first = false;
  }
  // A union without width is answered as the empty box and not stored, so the next call asks the
  // children again.
  if (first || united.w <= 0) {
    out = kEmptyBox;
    return;
  }
  box = united;
  out = united;
}

bool Group3D::GetHeight(XYZ point, float& height) {
  height = kNoPick;
  bool found = false;
  for (Object3D* child : Children3D(this)) {
    float below = kNoPick;
    // Answers at or above the point are dropped, and the negated test drops a NaN as well. With
    // point.y at 7 and answers of 2, 5 and 9, the result is 5.
    if (!child->GetHeight(point, below) || !(below < point.y)) continue;
    if (!found || below > height) height = below;
    found = true;
  }
  return found;
}

// ---- Drawing

void Group3D::DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) {
  for (Object3D* child : Children3D(this))
    if (!(child->draw_style & kDrawStyleHidden)) child->Draw(0, world, style, stack, 0);
}

bool Group3D::HasTransparentMaterial() {
  if (Geometry3D::HasTransparentMaterial()) return true;
  for (Object3D* child : Children3D(this))
    if (child->HasTransparentMaterial()) return true;
  return false;
}

void Group3D::ClearTexCoord() {
  for (TreeNode* child : ChildrenOf(this))
    if (Geometry3D* geometry = AsGeometry3D(child)) geometry->ClearTexCoord();
}

// ---- Picking

NamedDrawingObject* Group3D::Pick(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit,
                                  XYZ& normal, XY& texcoord, bool flag) {
  if (draw_style & kDrawStylePickDisable) return nullptr;
  // The lowest mode bit limits the pick to cursor-sensitive nodes. It is removed once the group
  // passes, so the search below runs without that limit.
  if (mode & 1) {
    if (!(draw_style & kDrawStyleCursorSensitive)) return nullptr;
    mode &= ~1ul;
  }
  NamedDrawingObject* found = Object3D::Pick(point, matrix, mode, value, hit, normal, texcoord, flag);
  if (!found) return nullptr;
  // The node really hit is remembered even when the group answers with itself, so it can still be
  // read from pickedChild.
  SetPickedChild(found);
  const bool catches = (draw_style & kDrawStyleGrabMouse) ||
                       ((draw_style & kDrawStyleGroup) && !(CurrentV3dState().flags & kV3dPickInsideGroups));
  return catches ? this : found;
}

// ---- Mirroring and tracks

void Group3D::Flip(unsigned short axis, float position) {
  DropWorldBoxes();
  // Here kNoPick means that no mirror plane is given: the group keeps its centre and its children
  // are mirrored about 0 in the group's own coordinates.
  if (position == kNoPick) {
    for (Object3D* child : Children3D(this)) child->Flip(axis, 0);
    return;
  }
  // Axis 4, 5 or 6 selects x, y or z; another value moves no centre. With position 3, a centre at
  // 1 goes to 2 * 3 - 1 = 5.
  float* coordinate = axis == 4 ? &center.x : axis == 5 ? &center.y : axis == 6 ? &center.z : nullptr;
  if (coordinate) {
    *coordinate = 2 * position - *coordinate;
    state &= ~kDrawStateMatrixValid;
  }
  // The group's centre has taken up the plane's position, so the children get kNoPick and nested
  // groups stay where they are within this one.
  for (Object3D* child : Children3D(this)) child->Flip(axis, kNoPick);
}

// The children's centres are spread evenly over the sum of their sizes
// (the largest side of each world box) and the spacing after each, along
// the path from the track step through their old centres.
void Group3D::SetTrack(XYZ& track) {
  const std::vector<Object3D*> children = Children3D(this);
  if (children.empty()) return;
  float length = 0;
  for (Object3D* child : children) {
    XYZWHD part;
    child->BoundBox(part, 0);
    // Two children with largest sides 4 and 6 and a spacing of 1 give 5 + 7 = 12. The boxes are
    // read here, before a centre moves.
    length += LargestSide(part) + spacing;
  }
  // A spacing from a script may make the length unusable.
  if (!std::isfinite(length) || length <= 0) return;
  OwnedGeoStream points(NewGeoStream(int(children.size()) * 3));
  if (!points) return;
  float* f = points->Elements();
  for (size_t k = 0; k < children.size(); ++k) {
    f[3 * k] = children[k]->center.x;
    f[3 * k + 1] = children[k]->center.y;
    f[3 * k + 2] = children[k]->center.z;
  }
  const XYZ head = (style & kFaceReverseTrack) ? XYZ{-track.x, -track.y, -track.z} : track;
  // The stream is resampled in place: `f` was taken before this call and is read for the new
  // centres after it.
  ResampleStreamFromPoint(points.get(), 3, length, head);
  for (size_t k = 0; k < children.size(); ++k) {
    Object3D* child = children[k];
    const XYZ now{f[3 * k], f[3 * k + 1], f[3 * k + 2]};
    // A point the walk did not reach leaves its child where it is.
    if (now.x == kNoPick || !std::isfinite(now.x) || !std::isfinite(now.y) || !std::isfinite(now.z)) continue;
    // The step needs the old centre, so it is worked out before the centre is replaced.
    const XYZ step = TrackStep(now, child->center);
    child->center = now;
    if (Geometry3D* geometry = AsGeometry3D(child)) FollowTrack(geometry, step);
    child->PlacementChanged();
  }
  DropWorldBoxes();
}
