/*
 * Computes viewer-facing placements in two separate ways. Geometry queries build a rotation from
 * the world's eye and look-at centre, while drawing reads the current OpenGL matrix and keeps only
 * its translation. Both call GetSelfMatrix first, because they then read the scale and turn
 * matrices stored in the object. Products apply the right-hand factor to a point first.
 */
#include "engine/3d/objects/decor/facing_matrix.h"

#include <GL/gl.h>

#include <cstring>

#include "engine/3d/scene/camera.h"
#include "engine/3d/scene/group_3d.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/v3d_primitives.h"

namespace {

// The turn of the local z axis onto the direction from the look-at centre
// to the eye.
void TurnTowardEye(Model3D* model, Matrix4& f) {
  XYZ eye = model->eye;
  XYZ centre = model->centre;
  XYZ up = model->up;
  if (Camera* camera = AsCamera(model->camera)) {
    eye = camera->eye_position;
    centre = camera->look_center;
    up = camera->up_vector;
  }
  // The cross product d x z is the axis that carries d onto z, so the negative angle carries z
  // onto d. For d = (1, 0, 0) the axis is (0, -1, 0) and the angle a quarter turn. Opposite
  // vectors give no such axis, hence the half turn about up.
  const XYZ d{eye.x - centre.x, eye.y - centre.y, eye.z - centre.z};
  const XYZ z{0, 0, 1};
  const float a = VectorAngle(d, z);
  if (a > kFacingHalfTurnLow && a < kFacingHalfTurnHigh) {
    rotation_arbitrary(-kFacingHalfTurn, up, f);
  } else if (a == 0) {
    InitialMatrix(f);
  } else {
    XYZ about{};
    CrossProduct(d, z, about);
    rotation_arbitrary(-a, about, f);
  }
}

}  // namespace

void GetBillBoardMatrix(Object3D* object, Matrix4& out) {
  InitialMatrix(out);
  if (Model3D* model = object->GetOutmostModel()) TurnTowardEye(model, out);
  // Called for its effect on scaleMatrix and selfRotateMatrix; the returned matrix is not used.
  object->GetSelfMatrix();
  if (object->scaleMatrix) array_multiplication_444(*object->scaleMatrix, out, out);
  if (object->selfRotateMatrix) array_multiplication_444(*object->selfRotateMatrix, out, out);
  const XYZ c = object->center;
  if (c.x != 0 || c.y != 0 || c.z != 0) {
    Matrix4 move;
    translation_3d(c.x, c.y, c.z, move);
    array_multiplication_444(move, out, out);
  }
}

float AlignUpVector(Object3D* object, XYZ eyeUp, Matrix4& n) {
  Group3D* group = AsGroup3D(object);
  if (!group) return 0;
  const XYZ up = group->up_vector;
  const float b = VectorAngle(up, eyeUp);
  Matrix4 turn;
  if (b > kFacingHalfTurnLow && b < kFacingHalfTurnHigh) {
    rotation_x(kFacingHalfTurn, turn);
  } else if (b != 0) {
    XYZ about{};
    CrossProduct(up, eyeUp, about);
    rotation_arbitrary(b, about, turn);
  } else {
    return 0;
  }
  array_multiplication_444(n, turn, n);
  return b;
}

float PushFacingMatrix(Model3D* /*model*/, Object3D* object, bool keepUp) {
  glPushMatrix();
  Matrix4 view;
  V3dGetModelViewMatrix(view);
  XYZ origin{0, 0, 0};
  XYZ eyeUp{0, 1, 0};
  // Afterwards origin is the object's origin in eye space and eyeUp the image of the y direction.
  TransformVector(view, origin, eyeUp);
  object->GetSelfMatrix();
  Matrix4 n;
  InitialMatrix(n);
  if (object->scaleMatrix) std::memcpy(n, *object->scaleMatrix, sizeof(Matrix4));
  if (object->selfRotateMatrix) array_multiplication_444(*object->selfRotateMatrix, n, n);
  Matrix4 move;
  translation_3d(origin.x, origin.y, origin.z, move);
  array_multiplication_444(move, n, n);
  float b = 0;
  // AlignUpVector multiplies on the right, so its turn acts before scale, own turn and move.
  if (keepUp && (object->ObjTag() & kTag3DObject) && (object->ObjTag3D() & kTag3DGroup))
    b = AlignUpVector(object, eyeUp, n);
  V3dLoadMatrix(n);
  return b;
}
