// The polygon arithmetic of face-set picking and heights: the height of a
// face below a point, the plane of a polygon, and the texture coordinate of
// a point in a triangle. The face set's own questions (PickSelf, PickFace,
// PickPoint, GetFaceDepth, GetHeight, GetRayHitPosition) are FaceSet
// operations, defined in face_set_pick.cpp.
#pragma once

#include <span>

#include "engine/core/geo_types.h"

// The y of the polygon at (x, z): the polygon's (z, x) pairs are hit-tested
// at (z, x); a corner gives its y, an edge its interpolated y, the inside
// the polygon's plane. False when (x, z) lies outside.
bool GetHeightInPolygon(float x, float z, std::span<const XYZ> corners, float& height);
// The y of the polygon's plane at (x, z); the first corner's y for an upright
// or degenerate polygon, kNoPick for none.
float GetPolygonPlaneHeight(float x, float z, std::span<const XYZ> corners);
// The polygon's normal, not normalised, from its first corner towards the
// first two distinct directions (corners through the matrix when given);
// zero for an empty list.
XYZ GetPolygonNormal(const Matrix4* matrix, std::span<const XYZ> corners);
// The texture coordinate of `position` in a triangle whose corners carry
// `coords`, spread linearly over the corners' x and y extents.
XY GetTriangleTexCoord(const XY (&coords)[3], const XYZ (&corners)[3], XYZ position);
