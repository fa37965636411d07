// A path moved sideways: every point goes by a distance along the normal
// of the mean of the directions before and after it (the normal points to
// the left of a 2D path drawn with y down for positive distances). 2D
// results have the small loops that the move makes at inner corners cut
// away.
#pragma once

#include <vector>

#include "engine/core/geo_types.h"
#include "engine/geometry/geo_stream.h"

// The moved points of a path of `dimension` (2 or 3) floats a point; the
// first and the last point take the directions at the last and the first
// point, as on a closed path. With `cutLoops` the loops are cut in x and y.
// None without points.
std::vector<XYZ> ContourOffsetPoints(const GeoStream* points, int dimension, float distance, bool cutLoops);
