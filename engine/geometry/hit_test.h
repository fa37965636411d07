// Where a point touches a polyline (a vertex or an edge, in 2D and on a 3D
// polyline seen from above), whether it lies on a straight piece, the bounds
// of point sets, and the in-between of two point streams for tweening.
#pragma once

#include <cstdint>

#include "engine/geometry/geo_stream.h"
#include "engine/core/geo_types.h"

// Bits of the hit word.
constexpr uint32_t kHitInside = 1;    // inside a polygon
constexpr uint32_t kHitEdge = 2;      // on an edge
constexpr uint32_t kHitVertex = 0x200;  // on a vertex

// Index reported for a hit on the last point of a polyline.
constexpr int kHitLastPoint = -3;

// The first segment of the open 2D polyline that p lies on, vertices tried
// before the edge: 1 on a hit, with flags, index (the vertex, or the
// segment's start) and foot (the last foot of a perpendicular computed). A
// tolerance of 0 means 1e-6.
unsigned char EdgeHitTest(const GeoStream* polyline, float px, float py, float tolerance, uint32_t& flags,
                          int& index, XY& foot);
// The same on 3D points tested in x and y; the topmost hit (largest z) wins.
// Once anything is hit no further edges are examined, but vertices are. z is
// 100000 and flags 0 when nothing is hit.
unsigned char EdgeHitTest3D(const GeoStream* polyline, float px, float py, float edgeTolerance,
                            float startTolerance, float endTolerance, uint32_t& flags, float& z, int& index,
                            XYZ& hit);
// 0 off the line a-b, 2 on it within the tolerance, 3 on it well inside the
// segment.
void PointHitLine(const XY& a, const XY& b, const XY& p, float tolerance, uint32_t& result);

// Component-wise bounds of the points; a null or empty input gives zeros.
void GetMax(int step, const GeoStream* s, XY& min, XY& max);
void GetMax(int step, const GeoStream* s, XYZ& min, XYZ& max);
void GetMax(const XYStream* s, XY& min, XY& max);
void GetMax(const XYZStream* s, XYZ& min, XYZ& max);
void GetMax(const XYMatrix* grid, XY& min, XY& max);
void GetMax(const XYZMatrix* grid, XYZ& min, XYZ& max);
// The bounding rectangle; the zero rectangle when there are no points.
XYWH GetRect(const XY* points, int n);
XYWH GetRect(int step, const GeoStream* s);

// The in-between of two point streams at t (0 gives a, 1 gives b), as a new
// stream of outStep floats a point, outStep being the larger step. When the
// point counts differ the shorter stream is resampled evenly over its point
// indices. A null a gives b itself and a null b gives a itself (not copies).
// Steps below 2 give null.
GeoStream* MakeInBetweenGeoStream(GeoStream* a, GeoStream* b, float t, int stepA, int stepB, int& outStep);
