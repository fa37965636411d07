// Bezier patch surfaces: their control grids, the evaluated grid and the
// corner colours spread over it.
#include "engine/geometry/bezier_patch_grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A flat regular control grid of m × n patches over the unit square.
std::vector<XYZ> RegularGrid(int m, int n) {
  std::vector<XYZ> points;
  for (int i = 0; i <= 3 * m; ++i)
    for (int j = 0; j <= 3 * n; ++j) points.push_back(XYZ{float(j) / float(3 * n), float(i) / float(3 * m), 0});
  return points;
}

TEST(BezierPatchGrid, PatchesAreEvaluatedInSevenStepsEachWay) {
  BezierPatchGrid surface;
  ASSERT_TRUE(surface.SetControlPoints(7, 10, RegularGrid(2, 3)));
  EXPECT_EQ(surface.PatchRows(), 2);
  EXPECT_EQ(surface.PatchColumns(), 3);
  const std::vector<XYZ>& grid = surface.GetDrawPoints();
  ASSERT_EQ(grid.size(), size_t(15 * 22));
  EXPECT_EQ(grid.front(), (XYZ{0, 0, 0}));
  EXPECT_NEAR(grid.back().x, 1, 1e-6);
  EXPECT_NEAR(grid.back().y, 1, 1e-6);
  // A regular grid evaluates to even steps: column 7 ends the first patch.
  EXPECT_NEAR(grid[7].x, 1.0f / 3, 1e-6);
  EXPECT_NEAR(grid[22 * 7].y, 0.5f, 1e-6);
}

TEST(BezierPatchGrid, CornerColoursRunAcrossEachPatch) {
  BezierPatchGrid surface;
  ASSERT_TRUE(surface.SetControlPoints(4, 4, RegularGrid(1, 1)));
  const RGBA corners[4] = {{255, 0, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}, {0, 255, 0, 255}};
  const std::vector<RGBA> colours = surface.GetInternalColorMatrix(corners);
  ASSERT_EQ(colours.size(), size_t(64));
  EXPECT_EQ(colours[0], corners[0]);
  EXPECT_EQ(colours[7], corners[1]);
  EXPECT_EQ(colours[56], corners[2]);
  EXPECT_EQ(colours[63], corners[3]);
  EXPECT_TRUE(surface.GetInternalColorMatrix(std::span<const RGBA>(corners, 3)).empty()) << "a count that fits no grid";
}

TEST(BezierPatchGrid, GridsThatMakeNoWholePatchesAreRefused) {
  BezierPatchGrid surface;
  for (auto [rows, columns] : {std::pair{5, 4}, std::pair{1, 1}, std::pair{4, 0}, std::pair{-2, 4}}) {
    EXPECT_FALSE(surface.SetControlPoints(rows, columns, std::vector<XYZ>(16))) << rows << " x " << columns;
    EXPECT_TRUE(surface.GetDrawPoints().empty());
  }
  EXPECT_FALSE(surface.SetControlPoints(4, 4, std::vector<XYZ>(15))) << "fewer points than the grid";
  const int side = 3 * 65 + 1;  // 65 × 65 patches, more than a surface takes
  EXPECT_FALSE(surface.SetControlPoints(side, side, std::vector<XYZ>(size_t(side) * side)));
}

}  // namespace
