// Measures of a path given as a point stream of `dimension` (2 or 3) floats
// a point: its length, the point and direction at a length or at many
// lengths, the length at a point, the orientation of a closed 2D path and
// whether a point lies inside it. A 2D point is read as a 3D one with z 0.
#pragma once

#include <vector>

#include "engine/core/geo_types.h"
#include "engine/geometry/geo_stream.h"

// A coordinate of this value, in all three places, stands for no point.
constexpr float kUnsetCoordinate = 100000.0f;
constexpr XYZ kUnsetPoint{kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate};

// Point i of the stream as a 3D point.
XYZ PathPoint(const GeoStream* points, int dimension, int i);

// The length of the polyline through the points (0 without two points).
float PolylineLength(const GeoStream* points, int dimension);

// The length of each of the path's segments (none without two points).
std::vector<float> SegmentLengths(const GeoStream* points, int dimension);

// The polyline length from the first point to the point starting at float
// index `floatIndex` (clamped into the stream), plus the distance from
// there to `point`. 0 without points or for a dimension other than 2 or 3.
float CalcCurveLength(const GeoStream* points, const XYZ& point, int floatIndex, int dimension);

// The direction of the path at point `index` (the last point for an index
// below 0).
XYZ PathDirection(const GeoStream* points, int dimension, int index);

// The point and direction at `length` along the path whose length is
// `total`. Answers the index of the point reached (the point count at the
// end), or −1 without points (outputs untouched).
int PointAtLengthOnStream(const GeoStream* points, int dimension, float total, float length, XYZ& point,
                          XYZ& direction);

// Points and directions at `count` lengths (ascending; evenly spread over
// `total` when `lengths` is null) from entry `first` on. A length outside
// [0, total] makes its entry, and for a length above the total every later
// entry, kUnsetPoint, and the answer −1; otherwise the answer is `first`
// (1 for a one-point path, whose point fills every entry). With
// `lastAtEnd` the last entry is the end of the path. −1 without a stream.
int PointsAtLengthsOnStream(const GeoStream* points, float total, int dimension, int count, int first,
                            const float* lengths, XYZ* outPoints, XYZ* outDirections, bool lastAtEnd);

// Resamples the n points in place: the path from `head` through the points,
// each taken relative to the head, is walked at the n lengths
// k · length / n (k = 0 … n − 1) and the points found replace the old ones
// (x and y only for a 2D stream). Nothing for no points or a dimension
// other than 2 or 3.
void ResampleStreamFromPoint(GeoStream* points, int dimension, float length, const XYZ& head);

// Where (x, y) touches the 2D path within `tolerance`, judged at the path
// point nearest to it and its one or two segments: the foot on the path
// (`hit`), the path's direction there and the length along the path to it
// (`total` being the path's length). False when nothing is that near.
bool PathEdgeHit(const GeoStream* points, int dimension, float total, float x, float y, float tolerance,
                 float& length, XY& hit, XY& direction);

// The path length up to the point nearest to `point`; −1 without points.
float LengthAtPoint(const GeoStream* points, int dimension, const XYZ& point);

// Where a 2D point lies against the closed 2D polygon: 1 inside, 0 on an
// edge, −1 outside or exactly on a vertex.
int PathIsInside(const GeoStream* points, XY point);

// The orientation of a closed 2D path: 1 clockwise with y pointing down
// (right, down, left, up), −1 the other way, 0 without three points or a
// segment longer than the tolerance.
int PathIsClockwise(const GeoStream* points, float tolerance);

// Smooths the directions before each change: a run of equal directions
// longer than 2 turns toward the next over its last (up to 6) entries; a
// closed path turns its final run toward the first entry.
void SpreadRepeatedPoints(std::vector<XYZ>& points, bool closed);
