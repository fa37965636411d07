// The facing placements of objects that always turn toward the viewer:
// billboards, posters, lens-flare groups, the leaves of plants and
// particles. Drawing replaces the rotation of the current OpenGL model-view
// matrix by the object's own scale and turn (PushFacingMatrix); geometry
// queries (picking, bounds, placing descendants) turn the object's local z
// axis toward the eye of its world (GetBillBoardMatrix).
//
// Main thread only; PushFacingMatrix needs the world's rendering context.
#pragma once

#include "engine/core/geo_types.h"

class Model3D;
class Object3D;

// The turn near half a turn that is taken about the up vector instead of
// an axis that would be undefined.
constexpr float kFacingHalfTurnLow = 3.141f;
constexpr float kFacingHalfTurnHigh = 3.142f;
constexpr float kFacingHalfTurn = 3.1415925f;

// The facing placement of `object` for geometry queries: the turn of the
// local z axis onto the line from the world's look-at centre to its eye
// (from the world's camera when it has one), then the object's scale, its
// turn and the move to its centre. Without a world only scale, turn and
// move.
void GetBillBoardMatrix(Object3D* object, Matrix4& out);

// Pushes the OpenGL matrix stack and loads a model-view matrix that keeps
// the object's origin where the current one puts it but replaces its
// rotation by the object's scale and turn. With `keepUp` a group's
// up_vector is turned onto the eye-space image of the parent's y axis.
// Answers that turn (0 when none was made). The caller pops the matrix.
// The world is not read.
float PushFacingMatrix(Model3D* model, Object3D* object, bool keepUp);

// The turn that carries the group's up_vector onto `eyeUp`, put before the
// facing matrix `n` (n = n · turn); answers its angle, 0 for none.
float AlignUpVector(Object3D* object, XYZ eyeUp, Matrix4& n);
