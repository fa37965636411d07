// Float rectangles (XYWH, inches) and device rectangles (RECT, pixels): make,
// intersect, unite, contain and convert; the distance of a point to a
// segment; and the polygon hit test of vector shapes, surfaces and collision.
#pragma once

#include <cstdint>

#include "engine/core/list.h"
#include "engine/geometry/geo_stream.h"
#include "engine/core/geo_types.h"

// 1 when x <= px < x + w and y <= py < y + h.
unsigned char PointInRect(float px, float py, float x, float y, float w, float h);
// The rectangle spanned by two corner points, both corner pixels inside.
void MakeXYWH(XYWH& out, float x1, float y1, float x2, float y2);
void MakeRECT(const XY& position, const WH& size, XYWH& out);
// Inches to device pixels, right and bottom inclusive.
RECT MakeRECT(float x, float y, float w, float h);
// The pixels of two corners, ordered.
RECT MakeRECTFromPoints(float x1, float y1, float x2, float y2);

// Touching rectangles meet (with zero width or height); out is the zero
// rectangle when they do not.
unsigned char IntersectRect(XYWH& out, const XYWH& a, const XYWH& b);
unsigned char RectIntersect(const XYWH& a, const XYWH& b);
unsigned char RectContain(const XYWH& a, const XYWH& b);
// The bounds of both, empty inputs included; 0 and the zero rectangle when
// the bounds have no area.
unsigned char UnionRect(XYWH& out, const XYWH& a, const XYWH& b);
unsigned char RectUnion(const XYWH& a, const XYWH& b);

// Inclusive pixel rectangles: (0, 0, 9, 9) and (9, 9, 20, 20) meet in the
// single pixel (9, 9, 9, 9).
unsigned char IntersectRect(RECT& out, const RECT& a, const RECT& b);
unsigned char RectContain(const RECT& a, const RECT& b);
// These follow the window system's rules, right and bottom exclusive: an
// empty rectangle (right <= left or bottom <= top) meets nothing and adds
// nothing to a union.
unsigned char RectIntersect(const RECT& a, const RECT& b);
unsigned char UnionRect(RECT& out, const RECT& a, const RECT& b);
unsigned char RectUnion(const RECT& a, const RECT& b);

// The squared distance from a point to the segment (x1, y1)-(x2, y2).
float DistanceFromLine(float px, float py, float x1, float y1, float x2, float y2);
// The point of the segment nearest to the point.
void GetSegmentFoot(float* fx, float* fy, float px, float py, float x1, float y1, float x2, float y2);
// The offset from the nearest point of the segment to the point.
void GetSegmentOffset(float* dx, float* dy, float px, float py, float x1, float y1, float x2, float y2);

// The hit word (vertex, edge, or with insideTest set, inside) and index of a
// point against a polygon of 2D points, closed if its last point differs
// from its first. A point outside the polygon's bounds is never hit.
void CommonHitTest(const GeoStream* polygon, float px, float py, uint32_t& hit, uint32_t insideTest,
                   float tolerance, int& index);
// Sets hit to 1 when the point lies inside the polygon (even-odd), closed
// by its first point. Crossings are counted exactly along a slanted ray, a
// vertex on the ray once or not at all. A point on an edge may come out
// either way: CommonHitTest decides those first, within the tolerance, which
// the count itself does not need.
void PolygonInsideTest(const GeoStream* polygon, float px, float py, uint32_t& hit, float tolerance);
// Twice the larger horizontal distance from px to the polygon's bounds.
float GetHitRayLength(const GeoStream* polygon, float px);
// 1 when the key is among the list's elements.
unsigned char Contain(const DynamicStream<int>& list, int key);
