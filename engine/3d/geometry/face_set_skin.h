// Posing a skeleton's joints at a frame of their motion: the skin points
// the joints list are carried along, and the bones between joints can be
// drawn as glyphs. Used by the skinned face sets (face_set_skin.cpp).
//
// Main thread; the bones draw inside a World3D drawing pass.
#pragma once

#include <span>

#include "engine/core/geo_types.h"

class Joint3D;
class NamedObject;
struct PointExtent;

// Poses the child joints of `joint`, whose posed position is `base`, at
// `frame`: the joint's position at the frame moves the base, its rotation
// at the frame (degrees about x, y and z, turned z · x · y) follows
// `parent` (none: no parent rotation). Each child stands at the base plus
// its turned offset; with `bones` the bone to it is drawn; the skin points
// the child lists are turned and moved to the base. Numbers outside the
// skin are skipped.
void PoseJoints(XYZ base, Joint3D& joint, int frame, const Matrix4* parent, bool bones, std::span<XYZ> skin);
// Grows the extent by the posed positions of `joint` and the joints below
// it at `frame`: `point` moved by the joint's position at the frame, then
// each child at that point plus its offset turned by the joint's rotation
// at the frame after `matrix` (none: no parent rotation).
void AddPointToBoundBox(XYZ point, Joint3D& joint, int frame, const Matrix4* matrix, PointExtent& extent);
// Grows the extent by every joint of the motion's skeleton posed at the
// motion's current frame; nothing without a Motion3D with a skeleton.
void AddSkeletonToExtent(NamedObject* motion, PointExtent& extent);
// Draws the bone glyph from a to b in the colour; nothing when the ends lie
// within 0.01 of each other on every axis.
void DrawBone(XYZ a, XYZ b, RGBA colour);
// The bone glyph (origin to tip (0, 1, 0) over four side points) under the
// matrix, unlit, in the colour.
void DrawBoneGlyph(const Matrix4& matrix, RGBA colour);
