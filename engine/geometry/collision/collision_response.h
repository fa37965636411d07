// Answers to a contact: where the mover goes and in which direction. The
// "Stick" answer (the record's `contact`, no direction) is the caller's own;
// "Back" is GetNewBouncePos and "Slide" GetNewSlidePos.
#pragma once

#include "engine/geometry/collision/collision.h"

// new_pos becomes `to`, moved back towards `from` by `back_off` (at most 99 %
// of the way) unless the motion runs along the surface. With `bounce` set,
// new_dir becomes the motion mirrored about the contact surface, with the
// length of `normal`. With `matrix_valid` set, the record's matrix is
// inverted in place and new_pos, new_dir, `from` and `to` are mapped back
// into the mover's own frame.
void GetNewBouncePos(CollisionStruct& record, XYZ& new_pos, XYZ& new_dir);
// new_dir becomes the unit motion turned into the contact plane; `normal`
// is negated when it faced away from the motion's side.
void GetNewSlidePos(CollisionStruct& record, XYZ& new_dir);
// a + (b - a) · t per component; t is not clamped.
XYZ MakeInBetween(XYZ a, XYZ b, float t);
