// The windows of a walk-through world's scenery shapes, as plain
// arithmetic on a point grid: the height under a point of a grid that tiles
// the x-z plane without end, the tiled window of rows and columns around
// the point looked at (with the whole-tile shift that keeps it under the
// viewer), the angular window of a cylinder or a sphere that faces the
// view, and the rows of a tunnel around the camera's place on its track.
//
// Integer steps follow the platform's integer arithmetic: quotients round
// toward 0, remainders take the sign of the dividend, and a float becomes
// an int by truncation (a value outside the int range, or not a number, is
// held at the range's edge, or 0).
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/geometry/geo_stream.h"

// A float truncated toward 0 into the range the window arithmetic works in.
int32_t TruncIndex(double value);

// The size of one grid cell along x (the first row's x extent over the
// column count) and along z (the first column's z extent over the row
// count).
struct GridCellSize {
  double x = 0;
  double z = 0;
};
GridCellSize CellSizeOf(const XYZMatrix& grid);

// The row and column of the grid under (x, z) when the grid is a tile
// centred on the origin, repeated without end, rows counted from the far
// side. False for an empty grid.
bool TiledGridCell(const XYZMatrix& grid, double x, double z, int32_t& row, int32_t& column);
// The y of that grid point; 0 for an empty grid.
float TiledGridHeight(const XYZMatrix& grid, const XYZ& point);

// The window of a tiled grid around the point looked at: for each axis
// whether it was worked out (the visible half size above 0 and more than 4
// points along it), the window and the whole-tile shift of the shape. A
// visible half size wider than one tile shows is held at (points - 1)
// quotient 2 along that axis.
struct TiledWindow {
  bool rows = false;
  int32_t firstRow = 0;
  int32_t lastRow = 0;
  double shiftZ = 0;
  bool columns = false;
  int32_t firstColumn = 0;
  int32_t lastColumn = 0;
  double shiftX = 0;
};
TiledWindow TiledGridWindow(const XYZMatrix& grid, const XYZ& centre, int32_t xVisible, int32_t zVisible);

// The columns of a cylinder or sphere that face the view from eye to
// centre: the column of the view's angle (less the shape's own turn) and
// `visible` columns on either side.
struct AngularColumns {
  int32_t first = 0;
  int32_t last = 0;
};
AngularColumns FacingColumns(int32_t columns, const XYZ& eye, const XYZ& centre, double shapeAngle, int32_t visible);

// The rows of a sphere around the view's pitch. A window that runs past the
// first or the last row is cut there and takes every column, the whole cap
// about the pole (first column 0, last column -1).
struct SphereWindow {
  int32_t firstRow = 0;
  int32_t lastRow = 0;
  bool allColumns = false;
};
SphereWindow FacingRows(int32_t rows, const XYZ& eye, const XYZ& centre, int32_t visible);

// The rows of a tunnel around the camera's place on its track (`index` of
// `count` points): mostly ahead of it, mostly behind it while the world
// renders its cube-map pass. A grid closed along its rows keeps the window
// as it is (it wraps); any other is held within its rows.
struct TunnelRows {
  int32_t first = 0;
  int32_t last = 0;
};
TunnelRows TunnelWindow(int32_t rows, bool closedRows, int32_t index, int32_t count, int32_t visible,
                        bool cubeMapPass);
