// Edge-collapse ordering of a face set's triangles: the cheapest edge
// (its length plus half the area of each triangle around it) is collapsed
// onto its first end again and again until no triangle is left; a
// triangle's place in the order is the reverse of its removal, so that the
// triangles that survive longest come first.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/geometry/geo_stream.h"

// The index's triangles (faces of three corners, longer faces as fans from
// their first corner; triangles with a repeated corner or seen before in any
// turn or winding left out), three point numbers each, in collapse order.
std::vector<int32_t> CollapseOrder(const IntegerStream* index, const XYZStream* points);
