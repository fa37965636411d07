/*
 * Checks normals computed for point grids whose shape makes the answer known: a plane, a cylinder,
 * a folded roof and a line. Grid builds the input block, and CalculateNormals hands a new block
 * back through its pointer argument, so tests that expect a result wrap that pointer in Owned only
 * after the call. Grids that are missing, too small or too large must leave the pointer null.
 */
#include "engine/geometry/grid_normals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "engine/core/memory.h"
#include "tests/geometry/geometry_test_support.h"

using namespace geometry_test_support;

namespace {

Owned<XYZMatrix> Grid(int rows, int columns, bool closedRows, bool closedColumns,
                      const std::function<XYZ(int, int)>& point) {
  // One block holds the header and then the points row by row, point (i, j) at i * columns + j.
  // The memset clears the header alone because the loop writes the points.
  auto* grid = static_cast<XYZMatrix*>(MemAlloc(sizeof(XYZMatrix) + sizeof(XYZ) * size_t(rows * columns)));
  std::memset(grid, 0, sizeof(XYZMatrix));
  grid->rows = rows;
  grid->columns = columns;
  grid->closedRows = closedRows;
  grid->closedColumns = closedColumns;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) grid->Points()[i * columns + j] = point(i, j);
  return Owned<XYZMatrix>(grid);
}

}  // namespace

TEST(GridNormals, FlatGridFacesPlusZ) {
  auto grid = Grid(2, 2, false, false, [](int i, int j) { return XYZ{float(j), float(i), 0}; });
  XYZMatrix* normals = nullptr;
  CalculateNormals(grid.get(), normals);
  Owned<XYZMatrix> owned(normals);
  ASSERT_NE(normals, nullptr);
  EXPECT_EQ(normals->rows, 2);
  EXPECT_EQ(normals->closedColumns, 0);
  for (int k = 0; k < 4; ++k) ExpectNear(normals->Points()[k], XYZ{0, 0, 1});
}

TEST(GridNormals, ClosedCylinderNormalsPointAwayFromTheAxisOnTheSeamToo) {
  const int columns = 9;
  auto grid = Grid(3, columns, false, true, [](int i, int j) {
    // With 9 columns, j % 8 gives column 8 the angle of column 0, so the seam points match
    // exactly. The radius is 1, so a point's own x and y are its expected normal. A seam normal
    // taken from one adjoining face alone would be turned by 22.5 degrees, with x = 0.924 instead
    // of 1 at column 0.
    double angle = 2 * 3.14159265358979 * (j % (columns - 1)) / (columns - 1);
    return XYZ{float(std::cos(angle)), float(std::sin(angle)), float(i)};
  });
  XYZMatrix* normals = nullptr;
  CalculateNormals(grid.get(), normals);
  Owned<XYZMatrix> owned(normals);
  ASSERT_NE(normals, nullptr);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < columns; ++j) {
      XYZ p = grid->Points()[i * columns + j];
      XYZ n = normals->Points()[i * columns + j];
      EXPECT_NEAR(n.x, p.x, 1e-4) << i << "," << j;
      EXPECT_NEAR(n.y, p.y, 1e-4) << i << "," << j;
      EXPECT_NEAR(n.z, 0, 1e-4);
    }
  }
  ExpectNear(normals->Points()[0], normals->Points()[columns - 1]);
}

TEST(GridNormals, FoldAndDegenerateNeighbourhoods) {
  // A roof folded along row 1: z rises to the fold.
  auto roof = Grid(3, 2, false, false, [](int i, int j) { return XYZ{float(j), float(i), i == 1 ? 1.0f : 0.0f}; });
  XYZMatrix* normals = nullptr;
  CalculateNormals(roof.get(), normals);
  Owned<XYZMatrix> owned(normals);
  ASSERT_NE(normals, nullptr);
  ExpectNear(normals->Points()[2], XYZ{0, 0, 1});
  const float s = float(1 / std::sqrt(2.0));
  // Row 0 touches only the rising side. Its directions are (1, 0, 0) along the columns and (0, 1,
  // 1) along the rows, and their cross product (0, -1, 1) has length sqrt(2).
  ExpectNear(normals->Points()[0], XYZ{0, -s, s});
  ExpectNear(normals->Points()[4], XYZ{0, s, s});
  auto line = Grid(2, 2, false, false, [](int i, int j) { return XYZ{float(i + j), 0, 0}; });
  XYZMatrix* flatNormals = nullptr;
  CalculateNormals(line.get(), flatNormals);
  Owned<XYZMatrix> flatOwned(flatNormals);
  // Both grid directions are (1, 0, 0), so their cross product is zero and cannot be normalised.
  // The result must be zero too, since a NaN would fail the comparison.
  for (int k = 0; k < 4; ++k) ExpectNear(flatNormals->Points()[k], XYZ{0, 0, 0});
}

TEST(GridNormals, TooSmallGridsLeaveThePointerAlone) {
  XYZMatrix* normals = nullptr;
  CalculateNormals(nullptr, normals);
  auto row = Grid(1, 3, false, false, [](int, int j) { return XYZ{float(j), 0, 0}; });
  CalculateNormals(row.get(), normals);
  // Closed columns count the last one as a repeat of the first, so 2 columns leave a single
  // distinct one.
  auto closed = Grid(2, 2, false, true, [](int i, int j) { return XYZ{float(j), float(i), 0}; });
  CalculateNormals(closed.get(), normals);
  EXPECT_EQ(normals, nullptr);
}

// Only the header is allocated: a grid of 2^27 points is refused before
// any of its points is read or its normals allocated.
TEST(GridNormals, OversizedGridsAreRefused) {
  auto* header = static_cast<XYZMatrix*>(MemAlloc(sizeof(XYZMatrix)));
  Owned<XYZMatrix> owned(header);
  std::memset(header, 0, sizeof(XYZMatrix));
  header->rows = 1 << 14;
  header->columns = 1 << 13;
  XYZMatrix* normals = nullptr;
  CalculateNormals(header, normals);
  EXPECT_EQ(normals, nullptr);
}
