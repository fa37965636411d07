// How the body of a box passes through a plane during one step, for a box
// that meets the plane with one corner or one edge: which corners change
// side, where the box's edges pierce the plane inside the rectangle, which
// face meets the plane most squarely against the motion, and how deep the box
// reaches below the plane along the rectangle's border.
//
// Everything works in the plane's frame: the plane is z = 0 and the rectangle
// [min.x, max.x] × [min.y, max.y] (the z of min and max is not read). S holds
// the box's corners at the start of the step and E at its end, in the corner
// order of box_contact.h. A height of 100000 means "none".
#pragma once

#include <array>

#include "engine/core/geo_types.h"

using BoxCorners = std::array<XYZ, 8>;
// A face as four corner indices; its edges run a->b, b->c, c->d, d->a.
using BoxFaceIndices = std::array<int, 4>;

// 0 when the box does not cross the plane over the rectangle; 1 or 2 for one
// or two corners that change side; 3 when the corners that change side pierce
// the rectangle (faceNormal then (0, 0, 1)); otherwise the number of box edges
// that pierce the plane inside the rectangle. faceNormal receives the normal
// of the face that meets the motion most squarely, borderHeight the highest of
// the faces' lowest heights over the rectangle's border, oppositeHeight the
// lowest height of an opposite face at that border.
int BoxPlaneCrossings(const BoxCorners& S, const BoxCorners& E, XYZ min, XYZ max, XYZ& faceNormal, float& borderHeight,
                      float& oppositeHeight);

// Where the segment a-b meets z = 0; false when it does not change side or
// is (almost) level in z.
bool CrossZeroPlane(XYZ a, XYZ b, XY& out);
// The lowest height at which the segment P-Q passes over a border line of the
// rectangle (100000 for none); xLine, yLine receive the last x and y border
// lines passed.
float EdgeBorderCrossing(XYZ P, XYZ Q, XYZ min, XYZ max, float& xLine, float& yLine);
// Whether a box with end corners E touches the rectangle: a face crosses the
// plane along a line that meets the rectangle, or the box encloses it.
bool BoxTouchesRect(const BoxCorners& E, XYZ min, XYZ max);
// Whether the segment P-Q of the plane meets the rectangle.
bool SegmentTouchesRect(XYZ min, XYZ max, XY P, XY Q);
