/*
 * Works out which part of a scenery grid surrounds a given view, as index arithmetic without any
 * stored state. The tiled functions turn a position into cell indices by way of CellSizeOf and
 * TruncIndex and fold them into one tile; the others turn a view angle or a place on a track into
 * a middle index and spread the window around it. A first index that is negative or above the last
 * one means that the window crosses the grid's edge.
 */
#include "engine/3d/objects/walkthrough/scenery_window.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry/vector_geometry.h"

namespace {

// Indices stay within this bound, so that sums of a few of them (and of
// script counts held the same way) never overflow 64 bits or lose the
// int32 result's meaning.
constexpr int64_t kWindowIndexBound = int64_t(1) << 30;
constexpr double kWindowFullTurn = 6.2831852;
constexpr double kWindowQuarterTurn = 1.5707963;
constexpr double kWindowHalfTurn = 3.1415926;
constexpr double kWindowThreeQuarters = 4.7123889;

int64_t BoundedIndex(int64_t value) { return std::clamp(value, -kWindowIndexBound, kWindowIndexBound); }
int32_t WindowIndex(int64_t value) { return int32_t(BoundedIndex(value)); }

// The remainder made non-negative by one addition of the count.
int64_t RemAtLeastZero(int64_t value, int64_t count) {
  // The remainder takes the sign of the dividend: -7 % 5 is -2, and adding 5 gives 3. `count` must
  // be above 0, which the callers ensure by turning away empty grids.
  const int64_t r = value % count;
  return r < 0 ? r + count : r;
}

// Points are stored row by row. The indices are not checked here, so they must already be folded
// into the grid.
const XYZ& TiledGridPoint(const XYZMatrix& grid, int32_t row, int32_t column) {
  return grid.Points()[int64_t(row) * grid.columns + column];
}

// The window of one axis of a tiled grid: `at` is the cell index of the
// point looked at, `count` the points along the axis.
struct TiledAxis {
  int64_t h;
  int64_t e;
  int64_t t;
};
// Finds `t`, the offset that decides at which cell the quotient (t + at) / count steps to the next
// tile. With 10 points and 3 visible, t is 1 from cell 0 upward, so the quotient turns from 0 to 1
// at cell 9. Below 0 the quotient rounds toward 0 from the other side, so t is mirrored to -1 and
// the step to -1 comes at cell -9.
TiledAxis TiledAxisParts(int64_t count, int64_t visible, int64_t at) {
  const int64_t h = count / 2;
  const int64_t e = count % 2 == 0 ? 1 : 0;
  const int64_t t = at < 0 ? visible - h + e : h - visible - e;
  return {h, e, t};
}

// A window reaches at most `visible` cells either side of the point looked
// at; wider than one tile it would wrap onto itself and come out empty or
// as a sliver, so it is held at the widest one tile shows.
int64_t VisibleWithinTile(int64_t count, int32_t visible) { return std::min<int64_t>(visible, (count - 1) / 2); }

}  // namespace

int32_t TruncIndex(double value) {
  // NaN has to be caught first: std::clamp would let it through, and converting it to an integer
  // is undefined. Infinity, as from a division by a cell size of 0, is held at the bound.
  if (std::isnan(value)) return 0;
  return WindowIndex(int64_t(std::clamp(value, -double(kWindowIndexBound), double(kWindowIndexBound))));
}

// The extent is divided by the number of points, not of gaps: ten columns from x = 0 to 90 give a
// cell of 9.
GridCellSize CellSizeOf(const XYZMatrix& grid) {
  if (grid.PointCount() == 0) return {};
  const double x = std::fabs(double(TiledGridPoint(grid, 0, 0).x) - TiledGridPoint(grid, 0, grid.columns - 1).x) / grid.columns;
  const double z = std::fabs(double(TiledGridPoint(grid, 0, 0).z) - TiledGridPoint(grid, grid.rows - 1, 0).z) / grid.rows;
  return {x, z};
}

bool TiledGridCell(const XYZMatrix& grid, double x, double z, int32_t& row, int32_t& column) {
  if (grid.PointCount() == 0) return false;
  const GridCellSize cell = CellSizeOf(grid);
  const int64_t rows = grid.rows, columns = grid.columns;
  // Rows run against z, hence rows - r below. With 10 rows, z cell 2 gives r = 7 and row 3; z cell
  // -7 gives r = -2, so i is 12 and is folded back to 2.
  const int64_t r = (TruncIndex(z / cell.z) + rows / 2) % rows;
  int64_t i = rows - r;
  if (i >= rows) i -= rows;
  if (i < 0) i += rows;
  row = int32_t(i);
  column = int32_t(RemAtLeastZero(TruncIndex(x / cell.x) + columns / 2, columns));
  return true;
}

// Takes the height of a single grid point without interpolating, so the result steps from cell to
// cell.
float TiledGridHeight(const XYZMatrix& grid, const XYZ& point) {
  int32_t row = 0, column = 0;
  if (!TiledGridCell(grid, point.x, point.z, row, column)) return 0;
  return TiledGridPoint(grid, row, column).y;
}

TiledWindow TiledGridWindow(const XYZMatrix& grid, const XYZ& centre, int32_t xVisible, int32_t zVisible) {
  TiledWindow window;
  if (grid.PointCount() == 0) return window;
  const GridCellSize cell = CellSizeOf(grid);
  const int64_t rows = grid.rows, columns = grid.columns;
  if (zVisible > 0 && rows > 4) {
    const int64_t visible = VisibleWithinTile(rows, zVisible);
    const int64_t zi = TruncIndex(centre.z / cell.z);
    const TiledAxis a = TiledAxisParts(rows, visible, zi);
    window.rows = true;
    // The inner division is between integers, so the shift is a whole number of tiles.
    window.shiftZ = double((a.t + zi) / rows) * double(rows) * cell.z;
    // The edge at lower z gives the last row, the one at higher z the first. With 10 rows and 3
    // visible, zi = 0 gives rows 1 to 7; zi = 2 gives first 9 and last 5, a window that wraps.
    window.lastRow = WindowIndex(rows - RemAtLeastZero(a.h - visible + zi, rows) - 1);
    window.firstRow = WindowIndex(rows - RemAtLeastZero(visible + a.h + zi, rows) - 1);
  }
  if (xVisible > 0 && columns > 4) {
    const int64_t visible = VisibleWithinTile(columns, xVisible);
    const int64_t xi = TruncIndex(centre.x / cell.x);
    const TiledAxis a = TiledAxisParts(columns, visible, xi);
    int64_t c1 = (a.h - visible + xi) % columns;
    int64_t c2 = (visible + a.h + xi) % columns;
    // With 10 columns and 3 visible, xi = -9 gives -7 and -1, both raised to 3 and 9. For xi = -4
    // the pair is -2 and 4 and the first column stays negative, so the span still covers 7
    // columns.
    if (c2 < 0 && c1 != 0 && c1 < c2) {
      c1 += columns;
      c2 += columns;
    }
    if (c2 < 0) c2 += columns;
    window.columns = true;
    window.firstColumn = WindowIndex(c1);
    window.lastColumn = WindowIndex(c2);
    window.shiftX = double((a.t + xi) / columns) * double(columns) * cell.x;
  }
  return window;
}

AngularColumns FacingColumns(int32_t columns, const XYZ& eye, const XYZ& centre, double shapeAngle, int32_t visible) {
  double b = kWindowFullTurn - AngleWithX(XY{centre.x - eye.x, centre.z - eye.z}) - shapeAngle;
  if (b < 0 || b > kWindowFullTurn) {
    b = std::fmod(b, kWindowFullTurn);
    if (b < 0) b += kWindowFullTurn;
  }
  // b is not negative here, so adding 0.5 before truncation rounds to the nearest column. A
  // quarter turn on 37 columns gives column 9, and with 4 visible the window 5 to 13. The window
  // is not folded at the seam.
  const int64_t column = TruncIndex(b * 0.15915494580678602 * (columns - 1) + 0.5);
  return {WindowIndex(column - visible), WindowIndex(column + visible)};
}

SphereWindow FacingRows(int32_t rows, const XYZ& eye, const XYZ& centre, int32_t visible) {
  const float d = std::hypot(centre.x - eye.x, centre.z - eye.z);
  const double e = AngleWithX(XY{d, centre.y - eye.y});
  constexpr double k = 0.31830989161357204;
  double t;
  // t is the pitch as a fraction of the rows, 0.5 for a level view. With 19 rows, an angle of 0
  // gives row 9, and an angle of 5.76 (about 30 degrees down) takes the last branch and gives row
  // 6.
  if (e < kWindowQuarterTurn)
    t = e * k + 0.5;
  else if (e < kWindowHalfTurn)
    t = (e - kWindowQuarterTurn) * k + 0.5;
  else if (e < kWindowThreeQuarters)
    t = (e - kWindowHalfTurn) * k;
  else
    t = (e - kWindowHalfTurn - kWindowQuarterTurn) * k;
  const int64_t row = TruncIndex(t * (rows - 1) + 0.5);
  SphereWindow window{WindowIndex(row - visible), WindowIndex(row + visible), false};
  if (window.firstRow < 0) {
    window.firstRow = 0;
    window.allColumns = true;
  }
  if (window.lastRow >= rows) {
    window.lastRow = rows - 1;
    window.allColumns = true;
  }
  return window;
}

TunnelRows TunnelWindow(int32_t rows, bool closedRows, int32_t index, int32_t count, int32_t visible,
                        bool cubeMapPass) {
  const double place = count > 0 ? double(index) / count * rows : 0;
  // With no rows the upper bound is held at 0, since std::clamp needs it to be no lower than the
  // lower bound.
  const double b = std::clamp<int64_t>(TruncIndex(place), 0, std::max(rows - 1, 0));
  const double behind = cubeMapPass ? 1.5 : 0.5;
  const double ahead = cubeMapPass ? 0.5 : 1.5;
  // With b = 50 and 10 visible this gives rows 45 to 65, or 35 to 55 in the cube-map pass.
  TunnelRows window{TruncIndex(b - behind * visible), TruncIndex(b + ahead * visible)};
  if (!closedRows) {
    window.first = std::clamp(window.first, 0, std::max(rows - 1, 0));
    window.last = std::clamp(window.last, 0, std::max(rows - 1, 0));
  }
  return window;
}
