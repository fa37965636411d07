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
