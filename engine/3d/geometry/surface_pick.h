// The records of the spatial questions a surface answers about its draw
// grid: a screen pick's result and the edit state that picks the control
// grid instead. The questions themselves (normals, ray hits, heights,
// picks and paths) are Surface operations.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"

// Kinds of a grid hit, as the pick record notes them.
enum SurfaceHitKind : unsigned long { kSurfaceHitPoint = 1, kSurfaceHitEdge = 2, kSurfaceHitCell = 4 };

// The editing state a pick runs under.
struct EditState {
  // Pick the control grid rather than the draw grid.
  static constexpr uint32_t kControlGrid = 32;
  uint32_t flags = 0;
};

// What a screen pick found.
struct SurfacePickInfo {
  float depth = 0;       // world z of the accepted hit
  XYZ position{0, 0, 0};  // world position of an edge or cell hit, the grid point of a point hit
  XYZ normal{0, 0, 1};   // unit normal at the hit
  XY texCoord{0, 0};     // with a texture-coordinate grid
  int row = 0;           // the cell (row, column): between rows row-1 and row
  int column = 0;
};

// The y of the edge from a to b at the (z, x) of `at`: interpolated along z,
// else along x, else the higher end.
float EdgeHeight(XYZ a, XYZ b, XYZ at);

// Where a window point lies in a projected quad q0..q3: u along q0-q1, u2
// along q2-q3 and v between those two points; Blend spreads values given
// at the four corners by those shares.
struct QuadShares {
  float u, u2, v;
  QuadShares(XY point, const XYZ (&q)[4]);
  XYZ Blend(const XYZ (&w)[4]) const;
  XY Blend(const XY (&w)[4]) const;
};

// The texture coordinate at a window point on the projected edge qa-qb whose
// ends carry ta and tb: u along x, v along y (the end's own where the edge
// has no extent).
XY EdgeTexCoord(XY point, XYZ qa, XYZ qb, XY ta, XY tb);
