/*
 * Computes one matrix for a modifier and applies it to whichever form of points it is handed. Each
 * Modify asks GetMatrix, whose answer tells which of the two matrices was filled; only that one
 * may be read. The parameter kinds multiply their steps from the right, so the scale reaches a
 * point first and the translation last, with each step weighted by Growth. The matrix kinds hand
 * out a stored matrix. Nothing is cached, so a changed parameter or frame shows at the next call.
 */
#include "engine/vector/modifiers/transform_modifier.h"

#include "engine/geometry/matrix.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_curves.h"

namespace {

// The 3D form of a 2D matrix that moves x and y and keeps z.
void Planar3D(const Matrix3& m, Matrix4& out) {
  InitialMatrix(out);
  // The 2D translation moves from column 2 to column 3, because column 2 belongs to z in the
  // larger matrix. The remaining rows stay those of the identity and pass z through.
  for (int row = 0; row < 2; ++row) {
    out[row][0] = m[row][0];
    out[row][1] = m[row][1];
    out[row][3] = m[row][2];
  }
}

// Right-multiplies: m := m · f, so that f acts on a point before m.
void Then(Matrix3& m, const Matrix3& f) { array_multiplication_333(m, f, m); }
// Here m is both operand and result, so the multiplication has to allow its output to be one of
// its inputs.
void Then(Matrix4& m, const Matrix4& f) { array_multiplication_444(m, f, m); }

float Blend(float a, float b, float t) { return a + t * (b - a); }
XY Blend(XY a, XY b, float t) { return XY{Blend(a.x, b.x, t), Blend(a.y, b.y, t)}; }
XYZ Blend(XYZ a, XYZ b, float t) { return XYZ{Blend(a.x, b.x, t), Blend(a.y, b.y, t), Blend(a.z, b.z, t)}; }

}  // namespace

// ---- The shared point forms -------------------------------------------------------------------

float TransformModifier::Growth() const { return (aniStyle & kAnimateEvolving) ? EvolutionFraction() : 1.0f; }

void TransformModifier::Modify(XY& point) {
  Matrix3 m2d;
  Matrix4 m3d;
  if (GetMatrix(m2d, m3d)) {
    ::Transform(m2d, point);
    return;
  }
  // A 3D matrix sees the point in the plane z = 0, and the z it may gain is dropped.
  XYZ p{point.x, point.y, 0};
  ::Transform(m3d, p);
  point = XY{p.x, p.y};
}

void TransformModifier::Modify(XYZ& point) {
  Matrix3 m2d;
  Matrix4 m3d;
  if (GetMatrix(m2d, m3d))
    ::Transform(m2d, point);
  else
    ::Transform(m3d, point);
}

void TransformModifier::Modify(XYZStream* points) {
  if (!points) return;
  Matrix3 m2d;
  Matrix4 m3d;
  if (GetMatrix(m2d, m3d))
    ::Transform(m2d, points);
  else
    ::Transform(m3d, points);
}

void TransformModifier::Modify(XYZMatrix* grid) {
  if (!grid) return;
  Matrix3 m2d;
  Matrix4 m3d;
  if (GetMatrix(m2d, m3d))
    ::Transform(m2d, grid);
  else
    ::Transform(m3d, grid);
}

void TransformModifier::Modify(Outline*& outline, unsigned char /*onGroup*/) {
  if (!outline) return;
  outline->GetDrawPoints();
  Matrix3 m2d;
  Matrix4 m3d;
  // Taken once for the whole outline, so all its points move by the same matrix.
  const bool planar = GetMatrix(m2d, m3d);
  auto* curve = dynamic_cast<OutlineCurve*>(outline);
  if (curve && (style & kModifierControlPoint) && curve->PointNumber() > 0) {
    std::vector<XYZ> controls = curve->ControlPoints();
    for (XYZ& p : controls) {
      if (planar)
        ::Transform(m2d, p);
      else
        ::Transform(m3d, p);
    }
    curve->SetControlPoints(controls);
    return;
  }
  if (planar && !outline->Is3D()) {
    outline->TransformDrawPoints(m2d);
    return;
  }
  // A planar kind on a 3D outline: the 2D matrix is lifted to 3D so that the points keep their z.
  if (planar) Planar3D(m2d, m3d);
  outline->TransformDrawPoints(m3d);
}

// ---- VTransform -------------------------------------------------------------------------------

void VTransform::InitialTransformation(Matrix3& m) {
  // Angle, shear and translation grow from 0, but the scale grows from 1: scale.x = 3 at t = 0.5
  // gives 1 + 0.5 * 2 = 2. At t = 0 the result is therefore the identity. The order of the steps
  // is part of the result, since these matrices do not commute; a neutral step is skipped and
  // leaves f unused.
  const float t = Growth();
  translation_2d(t * translation.x, t * translation.y, m);
  Matrix3 f;
  if (angle != 0) {
    rotation_2d(float(t * angle), center, f);
    Then(m, f);
  }
  if (shear.y != 0) {
    shear_y(t * shear.y, center.x, f);
    Then(m, f);
  }
  if (shear.x != 0) {
    shear_x(t * shear.x, center.y, f);
    Then(m, f);
  }
  if (scale.x != 1 || scale.y != 1) {
    scale_2d(1 + t * (scale.x - 1), 1 + t * (scale.y - 1), center, f);
    Then(m, f);
  }
}

bool VTransform::GetMatrix(Matrix3& m2d, Matrix4& /*m3d*/) {
  InitialTransformation(m2d);
  return true;
}

Modifier* VTransform::MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) {
  Modifier* side = nullptr;
  VTransform* blend = NewModifierInBetween(this, t, other, made, parent, side);
  if (!blend) return side;
  auto* b = static_cast<VTransform*>(other);
  // The parameters are blended rather than the matrices: halfway between no turn and a half turn
  // comes a quarter turn, whereas averaging the elements of those two matrices would collapse the
  // shape onto the centre.
  blend->angle = angle + t * (b->angle - angle);
  blend->translation = Blend(translation, b->translation, t);
  blend->center = Blend(center, b->center, t);
  blend->scale = Blend(scale, b->scale, t);
  blend->shear = Blend(shear, b->shear, t);
  return blend;
}

// ---- Transform3D ------------------------------------------------------------------------------

void Transform3D::InitialTransformation(Matrix4& m) {
  const float t = Growth();
  translation_3d(t * translation.x, t * translation.y, t * translation.z, m);
  Matrix4 f;
  if (angle != 0) {
    rotation_arbitrary(float(t * angle), axis, center, f);
    Then(m, f);
  }
  // The scale needs no test for being neutral: with scale 1 each factor is 1 + t * 0 = 1, and the
  // product leaves m as it was.
  scale_3d(1 + t * (scale.x - 1), 1 + t * (scale.y - 1), 1 + t * (scale.z - 1), center, f);
  Then(m, f);
}

bool Transform3D::GetMatrix(Matrix3& /*m2d*/, Matrix4& m3d) {
  InitialTransformation(m3d);
  return false;
}

Modifier* Transform3D::MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) {
  Modifier* side = nullptr;
  Transform3D* blend = NewModifierInBetween(this, t, other, made, parent, side);
  if (!blend) return side;
  auto* b = static_cast<Transform3D*>(other);
  blend->angle = angle + t * (b->angle - angle);
  blend->translation = Blend(translation, b->translation, t);
  blend->center = Blend(center, b->center, t);
  blend->scale = Blend(scale, b->scale, t);
  return blend;
}

// ---- Matrix kinds -----------------------------------------------------------------------------

MTransform::MTransform(unsigned long classID, const char* name, NamedObject* parent)
    : TransformModifier(classID, name, parent) {
  InitialMatrix(matrix);
}

bool MTransform::GetMatrix(Matrix3& m2d, Matrix4& /*m3d*/) {
  // Callers get a copy, so nothing they do to it reaches the stored matrix. Growth has no part
  // here: the matrix applies in full at every frame.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) m2d[row][column] = matrix[row][column];
  return true;
}

MTransform3D::MTransform3D(unsigned long classID, const char* name, NamedObject* parent)
    : TransformModifier(classID, name, parent) {
  // Starting from the identity, the modifier moves nothing until another matrix is set.
  InitialMatrix(matrix);
}

// The answer false sends every form of points down its 3D branch, even when the stored matrix
// leaves z alone.
bool MTransform3D::GetMatrix(Matrix3& /*m2d*/, Matrix4& m3d) {
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) m3d[row][column] = matrix[row][column];
  return false;
}
