// The cubic surfaces: the draw grid's size per kind and control count, the
// Bezier patch corners, a step change, the per-corner Bezier colours and the
// classes a script sees.
#include "engine/3d/geometry/cubic_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/3d/scene/shape_3d.h"
#include "tests/3d/geometry/surface_test_support.h"

namespace surface_test {
namespace {

// Makes B-spline, Catmull-Rom and Bezier surfaces from script text, gives them a control grid and
// compares the sampled draw grid with sizes and points worked out by hand. Grids are stored row by
// row, so At and the colour checks find a cell at row * columns + column. The tests write fields
// directly, and where a draw grid has already been made they must tell the surface so before
// asking for a new one.
const XYZ& At(const XYZMatrix* grid, int row, int column) { return grid->Points()[row * grid->columns + column]; }

// A wavy control grid, so that every sample differs.
Owned<XYZMatrix> Wavy(int rows, int columns) {
  // The height cycles through 0 to 4, so neighbouring points do not lie in one plane: row 1,
  // column 2 gives (7 + 6) % 5 = 3.
  return Grid(rows, columns, [](int i, int j) { return XYZ{float(j), float(i), float((i * 7 + j * 3) % 5)}; });
}

class CubicSurfaces : public SurfaceFixture {
 protected:
  // Makes a surface from its script text and hands it a wavy control grid; with rows 0 the surface
  // keeps no control grid. Returns null when the object could not be made as a Kind.
  template <class Kind>
  Kind* Make(const std::string& text, int rows, int columns) {
    // The counter gives each surface of a test its own name, since a test may make many under one
    // root.
    const std::string name = "c" + std::to_string(made_++);
    Kind* made = MakeAs<Kind>(name.c_str(), text);
    // release() passes the grid to the surface, which owns it from here on.
    if (made && rows > 0) made->points = Wavy(rows, columns).release();
    return made;
  }
  int made_ = 0;
};

TEST_F(CubicSurfaces, TheDrawGridFollowsTheControlCountsAndTheStep) {
  struct Case {
    const char* kind;
    int rows, columns, step;
    int drawRows, drawColumns;  // 0: no draw grid
  };
  // The spline kinds have count - 3 spans a direction, so 6 x 5 at step 10 gives 3 * 10 + 1 = 31
  // rows and 2 * 10 + 1 = 21 columns. Bezier patches share their edge points, giving (count - 1) /
  // 3 whole patches: 10 x 4 at step 2 gives 3 * 2 + 1 = 7 and 1 * 2 + 1 = 3. Fewer than four
  // points either way, or step 0, gives no grid.
  const Case cases[] = {
      {"SurfaceBSpline", 4, 4, 10, 11, 11}, {"SurfaceBSpline", 6, 5, 10, 31, 21}, {"SurfaceCR", 6, 5, 10, 31, 21},
      {"SurfaceBSpline", 3, 8, 10, 0, 0},   {"SurfaceCR", 8, 3, 10, 0, 0},        {"SurfaceBSpline", 5, 5, 0, 0, 0},
      {"SurfaceBezier", 7, 7, 10, 21, 21},  {"SurfaceBezier", 9, 8, 10, 21, 21},  {"SurfaceBezier", 4, 4, 5, 6, 6},
      {"SurfaceBezier", 10, 4, 2, 7, 3},    {"SurfaceBezier", 3, 7, 10, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.kind) + " " + std::to_string(c.rows) + " x " + std::to_string(c.columns);
    // The text chooses the class; SurfaceCubic is only the common base through which all kinds are
    // read.
    auto* s = Make<SurfaceCubic>(std::string(c.kind) + " { step = " + std::to_string(c.step) + "; }", c.rows, c.columns);
    ASSERT_NE(s, nullptr) << what;
    const XYZMatrix* grid = s->GetDrawPoints();
    if (c.drawRows == 0) {
      EXPECT_EQ(grid, nullptr) << what;
      continue;
    }
    ASSERT_NE(grid, nullptr) << what;
    EXPECT_EQ(grid->rows, c.drawRows) << what;
    EXPECT_EQ(grid->columns, c.drawColumns) << what;
  }
}

TEST_F(CubicSurfaces, ABezierSurfaceUsesWholePatchesOnly) {
  auto* bezier = Make<SurfaceBezier>("SurfaceBezier { }", 9, 8);
  int rows = 0, columns = 0;
  // Nine rows and eight columns each hold two whole patches, 2 * 3 + 1 = 7 points, so the last two
  // rows and the last column are left out.
  bezier->GetPatchGridSize(rows, columns);
  EXPECT_EQ(rows, 7);
  EXPECT_EQ(columns, 7);
  EXPECT_EQ(bezier->SurfaceType(), kSurfaceCubic | kSurfacePatchColors);
  EXPECT_EQ(bezier->i_num, 7);
}

TEST_F(CubicSurfaces, EveryBezierPatchPassesThroughItsCornerPoints) {
  auto* bezier = Make<SurfaceBezier>("SurfaceBezier { step = 4; }", 7, 7);
  const XYZMatrix* grid = bezier->GetDrawPoints();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->rows, 9);
  // Neighbouring corners lie 4 samples apart in the draw grid but 3 points apart in the control
  // grid: corner 2 is draw row 8 and control row 6.
  for (int pi = 0; pi <= 2; ++pi)
    for (int pj = 0; pj <= 2; ++pj)
      ExpectNear(At(grid, pi * 4, pj * 4), At(bezier->points, pi * 3, pj * 3),
                 "patch corner " + std::to_string(pi) + "," + std::to_string(pj));
}

TEST_F(CubicSurfaces, AStepChangeRebuildsTheDrawGrid) {
  auto* spline = Make<SurfaceBSpline>("SurfaceBSpline { }", 4, 4);
  // With no step in the text, the one span of four control points is sampled in 10 steps, giving
  // 11 rows.
  ASSERT_EQ(spline->GetDrawPoints()->rows, 11);
  spline->step = 4;
  // The attribute is named by its address; this call makes the surface drop the grid sampled at
  // the old step.
  spline->WhenAttributeChanged(&spline->step);
  ASSERT_NE(spline->GetDrawPoints(), nullptr);
  EXPECT_EQ(spline->GetDrawPoints()->rows, 5);
}

TEST_F(CubicSurfaces, ACubicSurfaceWithoutControlGridDrawsNothing) {
  auto* spline = Make<SurfaceBSpline>("SurfaceBSpline { }", 0, 0);
  EXPECT_EQ(spline->GetDrawPoints(), nullptr);
  EXPECT_EQ(spline->GetControlPoints(), nullptr) << "no default grid is made";
  EXPECT_EQ(spline->i_num, 5);
}

TEST_F(CubicSurfaces, TheCubicBaseCannotBeMadeByName) {
  // The base class has no sampling of its own to offer a script, so asking for it by name yields
  // no object, while a concrete kind reads the inherited step.
  EXPECT_EQ(CreateObjectFromDynamicSpec("SurfaceCubic { }", root_, "base", 3), nullptr);
  auto* cr = Make<SurfaceCR>("SurfaceCR { step = 3; }", 0, 0);
  EXPECT_EQ(cr->step, 3);
}

TEST_F(CubicSurfaces, SharpMarksReachTheCatmullRomSampling) {
  auto* cr = Make<SurfaceCR>("SurfaceCR { step = 2; }", 4, 4);
  // Copied by value, because a reference into this grid could not be relied on once the grid is
  // rebuilt below. Step 2 gives a 3 x 3 grid, so 1, 1 is the middle sample.
  const XYZ smooth = At(cr->GetDrawPoints(), 1, 1);
  ExpectNear(At(cr->GetDrawPoints(), 0, 0), At(cr->points, 1, 1), "the surface passes through its inner points");
  cr->sharp = NewIntMatrix(4, 4);
  // The marks have one value for each control point, and this one marks the point at row 1, column
  // 1.
  cr->sharp->Values()[1 * 4 + 1] = 1;
  // The mark was written straight into the matrix, so the sampled points must be cleared for it to
  // take effect.
  cr->ClearInternalPoints();
  const XYZ cornered = At(cr->GetDrawPoints(), 1, 1);
  EXPECT_GT(std::abs(smooth.z - cornered.z) + std::abs(smooth.x - cornered.x), 1e-3);
}

TEST_F(CubicSurfaces, BezierColoursGivenPerPatchCornerSpreadOverTheGrid) {
  auto* bezier = Make<SurfaceBezier>("SurfaceBezier { step = 4; }", 7, 7);
  // Three corner colours a row for a 2 x 2 patch grid (3 x 3 corners); the
  // missing third row repeats the second.
  Owned<ColorMatrix> given(NewColorMatrix(2, 3));
  // The reds are 0, 40, 80 in the first row and 120, 160, 200 in the second, all within a byte.
  for (int k = 0; k < 6; ++k) given->Colors()[k] = RGBA{uint8_t(40 * k), 0, 0, 255};
  Owned<ColorMatrix> spread(bezier->GetInternalColorMatrix(given.get()));
  ASSERT_NE(spread, nullptr);
  ASSERT_EQ(spread->rows, 9);
  ASSERT_EQ(spread->columns, 9);
  // Corner colours land every 4 samples, so column 8 shows the third corner's 80 and row 4 the
  // second row's 120.
  auto red = [&](int i, int j) { return int(spread->Colors()[i * 9 + j].red); };
  EXPECT_EQ(red(0, 0), 0);
  EXPECT_EQ(red(0, 8), 80);
  EXPECT_EQ(red(4, 0), 120);
  EXPECT_EQ(red(8, 8), 200) << "the last row repeats the given last";
  EXPECT_EQ(bezier->GetInternalColorMatrix(nullptr), nullptr);

  auto* shape = new Shape3D("shape", root_);
  shape->SetSurface(bezier);
  // The shape takes over the colours; given is empty from here on.
  shape->colors = given.release();
  shape->Initialize();
  const ColorMatrix* shown = shape->GetInternalColors();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(int(const_cast<ColorMatrix*>(shown)->Colors()[8 * 9 + 8].red), 200) << "the shape shows the spread colours";
}

}  // namespace
}  // namespace surface_test
