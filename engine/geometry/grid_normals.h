// Unit normals of the vertices of a grid-shaped surface, from the grid's
// own points: each vertex's normal averages the cross products of the
// vectors to its grid neighbours. A grid closed across its rows or columns
// (a cylinder, a torus) has its last row or column repeat the first and
// wraps around there.
#pragma once

#include "engine/geometry/geo_stream.h"

// Stores into normals a new grid (both closed flags 0) of the same size
// holding the unit normal of every point; whatever normals held is not
// freed. The caller frees the result with MemFree. Nothing happens for a
// null grid, an open direction of fewer than 2 points or a closed direction
// of fewer than 3.
void CalculateNormals(const XYZMatrix* grid, XYZMatrix*& normals);
