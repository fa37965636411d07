// The windows of the scenery shapes as plain arithmetic: heights on a grid
// tiled without end, the tiled window and its whole-tile shift, the columns
// and rows that face the view on a cylinder and a sphere, and the rows of a
// tunnel around the camera's place.
#include "engine/3d/objects/walkthrough/scenery_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/memory.h"
#include "engine/script/types/type_matrix.h"

namespace {

struct GridFree {
  void operator()(XYZMatrix* grid) const { MemFree(grid); }
};
using Grid = std::unique_ptr<XYZMatrix, GridFree>;

// rows x columns points whose x and z span `extent` each (so a cell is
// extent / count wide) and whose y tells the point: row x 100 + column.
Grid NumberedGrid(int rows, int columns, float extent) {
  Grid grid(NewXYZMatrix(rows, columns, 0, 0));
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j)
      grid->Points()[i * columns + j] =
          XYZ{extent * float(j) / float(columns - 1), float(i * 100 + j), extent * float(i) / float(rows - 1)};
  return grid;
}

TEST(SceneryWindow, HeightReadsTheTileCentredOnTheOrigin) {
  const Grid grid = NumberedGrid(10, 10, 10);
  struct Case {
    float x, z, height;
  };
  const Case cases[] = {
      {0.5f, 0.5f, 505},    // row 10 - 5
      {-0.5f, -0.5f, 505},  // truncation toward 0 reads the same cell
      {3.2f, -6.0f, 108},   // (-6 + 5) rem 10 = -1: row 11 - 10
      {-7.9f, 5.0f, 8},     // row 10 is row 0; column -2 wraps to 8
      {12.0f, 0.0f, 507},   // a tile further along x
      {-25.0f, 25.0f, 0},   // far tiles both ways
  };
  for (const Case& c : cases)
    EXPECT_EQ(TiledGridHeight(*grid, XYZ{c.x, 99, c.z}), c.height) << c.x << ", " << c.z;
}

TEST(SceneryWindow, DegenerateGridsAnswerWithoutFault) {
  Grid empty(NewXYZMatrix(0, 0, 0, 0));
  EXPECT_EQ(TiledGridHeight(*empty, XYZ{1, 2, 3}), 0);
  EXPECT_FALSE(TiledGridWindow(*empty, XYZ{1, 2, 3}, 5, 5).rows);
  // Every point in one place: the cells have no size, the middle is read.
  Grid flat(NewXYZMatrix(4, 4, 0, 0));
  for (int k = 0; k < 16; ++k) flat->Points()[k] = XYZ{0, float(k), 0};
  EXPECT_EQ(TiledGridHeight(*flat, XYZ{1e30f, 0, std::numeric_limits<float>::quiet_NaN()}), 10);
  EXPECT_EQ(TruncIndex(std::numeric_limits<double>::infinity()), 1 << 30);
  EXPECT_EQ(TruncIndex(-2.7), -2);
}

TEST(SceneryWindow, TiledWindowFollowsThePointLookedAtByWholeTiles) {
  const Grid grid = NumberedGrid(10, 10, 10);
  struct Case {
    float x, z;
    int firstRow, lastRow;
    double shiftZ;
    int firstColumn, lastColumn;
    double shiftX;
  };
  const Case cases[] = {
      {0, 0, 1, 7, 0, 2, 8, 0},
      {-7, 7.5f, 4, 0, 0, -5, 1, 0},
      {-12, 12, 9, 5, 10, 0, 6, -10},
      {-15, -12, 3, 9, -10, -3, 3, -10},
      {-29, 0, 1, 7, 0, 3, 9, -30},  // both ends before the tile: moved into it
  };
  for (const Case& c : cases) {
    const TiledWindow w = TiledGridWindow(*grid, XYZ{c.x, 0, c.z}, 3, 3);
    ASSERT_TRUE(w.rows && w.columns);
    EXPECT_EQ(w.firstRow, c.firstRow) << c.x << ", " << c.z;
    EXPECT_EQ(w.lastRow, c.lastRow) << c.x << ", " << c.z;
    EXPECT_DOUBLE_EQ(w.shiftZ, c.shiftZ) << c.x << ", " << c.z;
    EXPECT_EQ(w.firstColumn, c.firstColumn) << c.x << ", " << c.z;
    EXPECT_EQ(w.lastColumn, c.lastColumn) << c.x << ", " << c.z;
    EXPECT_DOUBLE_EQ(w.shiftX, c.shiftX) << c.x << ", " << c.z;
  }
  // Too few points along an axis, or nothing visible: that axis is left.
  const Grid small = NumberedGrid(4, 10, 10);
  const TiledWindow w = TiledGridWindow(*small, XYZ{0, 0, 0}, 0, 3);
  EXPECT_FALSE(w.rows);
  EXPECT_FALSE(w.columns);
  // Huge visible counts stay bounded.
  const TiledWindow wide = TiledGridWindow(*grid, XYZ{0, 0, 0}, std::numeric_limits<int32_t>::max(),
                                           std::numeric_limits<int32_t>::max());
  EXPECT_TRUE(wide.rows && wide.columns);
}

TEST(SceneryWindow, WindowWiderThanTheTileIsHeldToOneTile) {
  // The default half size of 20 on a plane of 10 x 10 points once wrapped
  // to a single row under a tile moved away: the ground vanished.
  struct Case {
    int points;
    int widest;
  };
  const Case grids[] = {{10, 4}, {11, 5}, {5, 2}};
  const float centres[][2] = {{0, 0}, {-7, 7.5f}, {-12, 12}, {31, -44}};
  for (const Case& g : grids) {
    const Grid grid = NumberedGrid(g.points, g.points, 10);
    for (const auto& c : centres) {
      const XYZ centre{c[0], 0, c[1]};
      const TiledWindow held = TiledGridWindow(*grid, centre, g.widest, g.widest);
      for (int32_t visible : {g.widest + 1, 20, std::numeric_limits<int32_t>::max()}) {
        const TiledWindow w = TiledGridWindow(*grid, centre, visible, visible);
        const auto where = ::testing::Message() << g.points << " points at " << c[0] << ", " << c[1] << " showing "
                                                << visible;
        EXPECT_EQ(w.firstRow, held.firstRow) << where;
        EXPECT_EQ(w.lastRow, held.lastRow) << where;
        EXPECT_DOUBLE_EQ(w.shiftZ, held.shiftZ) << where;
        EXPECT_EQ(w.firstColumn, held.firstColumn) << where;
        EXPECT_EQ(w.lastColumn, held.lastColumn) << where;
        EXPECT_DOUBLE_EQ(w.shiftX, held.shiftX) << where;
      }
    }
  }
  // Looking at the origin, the tile stays in place and the window spans all
  // but one cell of it.
  const Grid grid = NumberedGrid(10, 10, 10);
  const TiledWindow w = TiledGridWindow(*grid, XYZ{0, 0, 0}, 20, 20);
  EXPECT_EQ(w.firstRow, 0);
  EXPECT_EQ(w.lastRow, 8);
  EXPECT_EQ(w.shiftZ, 0);
  EXPECT_EQ(w.firstColumn, 1);
  EXPECT_EQ(w.lastColumn, 9);
  EXPECT_EQ(w.shiftX, 0);
}

TEST(SceneryWindow, CylinderAndSphereFaceTheView) {
  const XYZ eye{0, 0, 0};
  struct Case {
    XYZ centre;
    double angle;
    int first, last;
  };
  // 37 columns: ten degrees a column.
  const Case columns[] = {
      {{1, 0, 0}, 0, 34, 38},     // a full turn: the last column
      {{0, 0, 1}, 0, 25, 29},     // a quarter turn toward +z
      {{0, 0, 1}, 1.5707963, 16, 20},
      {{0, 0, 1}, 40.0, 12, 16},  // many turns of the shape
  };
  for (const Case& c : columns) {
    const AngularColumns w = FacingColumns(37, eye, c.centre, c.angle, 2);
    EXPECT_EQ(w.first, c.first) << c.centre.x << ", " << c.centre.z << " turned " << c.angle;
    EXPECT_EQ(w.last, c.last) << c.centre.x << ", " << c.centre.z << " turned " << c.angle;
  }
  struct RowCase {
    XYZ centre;
    int visible, first, last;
    bool allColumns;
  };
  const RowCase rows[] = {
      {{1, 0, 0}, 3, 6, 12, false},   // level
      {{0, 5, 0}, 3, 6, 12, false},   // straight up reads as level
      {{1, 1, 0}, 3, 11, 17, false},  // half way up
      {{1, -1, 0}, 3, 1, 7, false},   // half way down (4.99999 rounds down)
      {{1, 0, 0}, 10, 0, 18, true},   // past both ends: cut, every column
  };
  for (const RowCase& c : rows) {
    const SphereWindow w = FacingRows(19, eye, c.centre, c.visible);
    EXPECT_EQ(w.firstRow, c.first) << c.centre.y;
    EXPECT_EQ(w.lastRow, c.last) << c.centre.y;
    EXPECT_EQ(w.allColumns, c.allColumns) << c.centre.y;
  }
}

TEST(SceneryWindow, TunnelRowsLieAheadOfTheCamera) {
  struct Case {
    bool closed;
    int index, count;
    bool cube;
    int first, last;
  };
  const Case cases[] = {
      {false, 25, 50, false, 45, 65}, {false, 25, 50, true, 35, 55}, {false, 0, 50, false, 0, 15},
      {true, 0, 50, false, -5, 15},   {false, 60, 50, false, 94, 99}, {true, 60, 50, false, 94, 114},
  };
  for (const Case& c : cases) {
    const TunnelRows w = TunnelWindow(100, c.closed, c.index, c.count, 10, c.cube);
    EXPECT_EQ(w.first, c.first) << c.index << (c.closed ? " closed" : "") << (c.cube ? " cube" : "");
    EXPECT_EQ(w.last, c.last) << c.index << (c.closed ? " closed" : "") << (c.cube ? " cube" : "");
  }
}

}  // namespace
