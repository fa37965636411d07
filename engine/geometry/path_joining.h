// Paths made of several point lists, and the length of a polyline.
#pragma once

#include <span>

#include "engine/geometry/geo_stream.h"

// One path (a new stream of 2D points) from the point lists in order: a
// list whose first point equals the path's end so far joins without
// repeating it, and a path that does not end where it began is closed with
// its first point. Null lists are passed over; null when no list has a
// point.
GeoStream* CombinePath(std::span<const GeoStream* const> pointLists);

// Length of the polyline of points of step floats (3: x, y and z; any other
// step: x and y of each point); 0 below two points. The second form also
// writes the length of segment i into element i - 1 of lengths, as far as
// its count reaches.
float GeoStreamLineLength(int step, const GeoStream* points);
float GeoStreamLineLength(int step, const GeoStream* points, GeoStream* lengths);
