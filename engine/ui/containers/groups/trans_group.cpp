/*
 * Applies one rotation, scale and shear to a group by building a matrix on demand and keeping it
 * until something it depends on changes. The setters and the change hooks only drop the matrix;
 * GetSelfTransformMatrix builds it again at the next request. An identity transform has no matrix,
 * and callers then get null.
 */
#include "engine/ui/containers/groups/trans_group.h"

#include <algorithm>

#include "engine/geometry/matrix.h"
#include "engine/geometry/transform_2d.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/win_object.h"

namespace {

// What the corners of a transformed group may change.
constexpr unsigned long kTransGroupRenderCap =
    kRenderCapDraw | kRenderCapWidth | kRenderCapSize | kRenderCapRotate | kRenderCapShear | kRenderCapFlip;

}  // namespace

TransGroup::TransGroup(unsigned long classId, const char* name, NamedObject* parent)
    : ObjectGroup(classId, name, parent) {}

unsigned long TransGroup::GetRenderCap() { return kTransGroupRenderCap; }

void TransGroup::Clearance() {
  matrix.reset();
  ObjectGroup::Clearance();
}

bool TransGroup::IsIdentityTransform() { return angle == 0 && scale == unitPoint && shear == zeroPoint; }

void TransGroup::SetRotation(const XYZ& centre, double turn) {
  center = XY{centre.x, centre.y};
  SetAngle(turn);
}

void TransGroup::SetAngle(double turn) {
  angle = TurnWrappedOnce(turn);
  matrix.reset();
}

void TransGroup::SetShear(const XY& value) {
  shear = value;
  matrix.reset();
}

void TransGroup::SetScale(XY factors) {
  scale = factors;
  matrix.reset();
}

void TransGroup::SetTransformMatrix(const XY& origin) {
  // A matrix that exists is kept, even for another origin; whoever changes its inputs must reset
  // it first.
  if (matrix || origin.x == kUnsetValue || origin.y == kUnsetValue) return;
  const WH size = SizeBeforeTransform();
  if (IsIdentityTransform()) {
    matrix.reset();
    return;
  }
  // The centre is a fraction of the size: (0.5, 0.5) on 200 by 100 gives the pivot (100, 50).
  const XY pivot{size.w * center.x, size.h * center.y};
  matrix = std::make_unique<MatrixBox>();
  transform_2d(origin, pivot, float(angle), scale, shear, matrix->m);
}

Matrix3* TransGroup::GetSelfTransformMatrix() {
  if (!matrix) {
    // While capturing, or without a drawable parent, the group's own position serves as origin;
    // otherwise its place in the drawing does.
    const bool ownPlace = (state & (kDrawStateCapturing | kDrawStateCapturingChildren)) || !DrawableOf(parent);
    SetTransformMatrix(ownPlace ? PositionBeforeTransform() : DrawPositionBeforeTransform(nullptr));
  }
  return matrix ? &matrix->m : nullptr;
}

// Undoes the transform on the displacement, since the children's positions are transformed later:
// with scale 2, a move by 10 shifts them by 5. A transform without an inverse, such as scale 0,
// leaves the displacement as it is.
bool TransGroup::PositionConfigure(float dx, float dy, unsigned char flag) {
  if (!IsIdentityTransform()) {
    Matrix3 m;
    transform_2d(zeroPoint, zeroPoint, float(angle), scale, shear, m);
    if (GetInverseMatrix(m)) {
      // Only the linear part: a displacement has no origin.
      const float mx = m[0][0] * dx + m[0][1] * dy;
      const float my = m[1][0] * dx + m[1][1] * dy;
      dx = mx;
      dy = my;
    }
  }
  return ObjectGroup::PositionConfigure(dx, dy, flag);
}

void TransGroup::SelfBoundRect(XYWH& rect) {
  ObjectGroup::SelfBoundRect(rect);
  if (IsIdentityTransform()) return;
  const WH size = SizeBeforeTransform();
  Matrix3 m;
  // Built afresh with a zero origin, so the cached matrix, which contains the drawing position, is
  // neither used nor disturbed.
  transform_2d(zeroPoint, XY{size.w * center.x, size.h * center.y}, float(angle), scale, shear, m);
  TransformRect(m, rect);
}

bool TransGroup::Reconfigure(NamedDrawingObject* changed, NamedDrawingObject* shown, XYWH* old) {
  const bool did = ObjectGroup::Reconfigure(changed, shown, old);
  // The pivot depends on the size and the origin on the place, and both may just have changed.
  if (did) matrix.reset();
  return did;
}

void TransGroup::WhenAttributeChanged(void* member) {
  if (member == &center || member == &angle || member == &scale || member == &shear || member == &x || member == &y)
    matrix.reset();
  ObjectGroup::WhenAttributeChanged(member);
}
