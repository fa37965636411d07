// Sweep surfaces: the closed or open turn, the pole rows an open contour
// gets and the holding shape's style takes away, evolving radius and
// height, and a contour point off the contour's plane.
#include "engine/3d/geometry/sweep_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/platform/draw/render_list.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_curves.h"
#include "engine/vector/vector_module.h"
#include "tests/3d/geometry/surface_test_support.h"

namespace surface_test {
namespace {

// Adds the vector module to the modules the other surface tests use, because the contours here are
// outlines made from script text.
constexpr EngineModule kSweepTestModules[] = {kDrawingModule, kVectorModule, kFilesModule, k3DModule};

// A row is one contour point carried round the axis and a column is one step of the turn. The
// reference points into the grid, so it ends when the surface drops that grid.
const XYZ& SweptAt(const XYZMatrix* grid, int row, int column) { return grid->Points()[row * grid->columns + column]; }

float SweptDistance(XYZ a, XYZ b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z)); }

// Each sweep gets its own contour object, and tests that depend on pole rows also place it in a
// shape, whose style decides which poles are kept.
class SweepSurfaces : public SurfaceFixture {
 protected:
  // Hides the base fixture's function of the same name, so the list with the vector module is the
  // one registered.
  static void SetUpTestSuite() { RegisterModules(kSweepTestModules); }

  SweepSurface* Sweep(const std::string& contour, const std::string& more) {
    // One number serves both names, which ties the sweep to its own contour.
    const std::string n = std::to_string(made_++);
    // Made before the sweep, whose script text refers to the contour by name.
    MakeAs<Outline>(("contour" + n).c_str(), contour);
    return MakeAs<SweepSurface>(("sweep" + n).c_str(), "SweepSurface { contour = contour" + n + "; " + more + " }");
  }
  Shape3D* HoldIn(Surface* surface, unsigned long style) {
    auto* shape = new Shape3D("shape", root_);
    // Style and surface are in place before Initialize, so the shape never starts with a style
    // other than the one asked for.
    shape->style = style;
    shape->SetSurface(surface);
    shape->Initialize();
    return shape;
  }
  int made_ = 0;
};

TEST_F(SweepSurfaces, AWholeTurnClosesItsColumnsAndAHalfTurnEndsOpposite) {
  const char kContour[] = "Line { points = (2, 0, 2, 4); style = ClosePath; }";
  SweepSurface* whole = Sweep(kContour, "division = 64; sweep_angle = 360 deg;");
  const XYZMatrix* grid = whole->GetDrawPoints();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->columns, 64);
  EXPECT_EQ(grid->closedColumns, 1);
  EXPECT_EQ(whole->grid_flags & kGridColumnsClosed, uint32_t(kGridColumnsClosed));
  // Compared exactly, not within a tolerance: the last column must repeat the first to the bit, or
  // the seam could show a gap.
  for (int i = 0; i < grid->rows; ++i) EXPECT_EQ(SweptAt(grid, i, 63), SweptAt(grid, i, 0)) << i;
  // The 64 columns make 63 steps because the last repeats the first, so column 16 is at 16/63 of a
  // turn, about 91 degrees. The turn starts on +z and moves towards +x, hence sine for x and
  // cosine for z.
  ExpectNear(SweptAt(grid, 0, 16), XYZ{2 * std::sin(16 * 6.2831852f / 63), 0, 2 * std::cos(16 * 6.2831852f / 63)},
             "a quarter of the way round");
  EXPECT_EQ(whole->SurfaceType(), kSurfaceSweep);

  SweepSurface* half = Sweep(kContour, "division = 64; sweep_angle = 180 deg;");
  grid = half->GetDrawPoints();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->closedColumns, 0);
  EXPECT_EQ(half->grid_flags & kGridColumnsClosed, 0u);
  for (int i = 0; i < grid->rows; ++i) {
    const XYZ first = SweptAt(grid, i, 0), last = SweptAt(grid, i, 63);
    // Half a turn about y changes the sign of x and z and leaves y alone, so the ends do not meet
    // and no column is marked closed.
    ExpectNear(last, XYZ{-first.x, first.y, -first.z}, "half a turn on, row " + std::to_string(i));
  }
}

TEST_F(SweepSurfaces, AnOpenContourGetsThePoleRowsTheShapeKeeps) {
  struct Case {
    unsigned long style;
    int rows;
    uint32_t poles;
  };
  // The contour's two points give two rings, and each pole kept adds one row: 2 + 2 = 4 with style
  // 0, 3 with one side taken away, 2 with both.
  const Case cases[] = {{0, 4, kGridTopPole | kGridBottomPole},
                        {kFaceNoTop, 3, kGridBottomPole},
                        {kFaceNoBottom, 3, kGridTopPole},
                        {kFaceNoTop | kFaceNoBottom, 2, 0}};
  for (const Case& c : cases) {
    SweepSurface* s = Sweep("Line { points = (2, 0, 1, 4); }", "division = 9;");
    HoldIn(s, c.style);
    const XYZMatrix* grid = s->GetDrawPoints();
    ASSERT_NE(grid, nullptr) << c.style;
    EXPECT_EQ(grid->rows, c.rows) << c.style;
    EXPECT_EQ(s->grid_flags & (kGridTopPole | kGridBottomPole), c.poles) << c.style;
    // A pole row is the centre of the ring it caps, on the axis.
    if (c.poles & kGridTopPole)
      for (int j = 0; j < 9; ++j) ExpectNear(SweptAt(grid, 0, j), XYZ{0, 0, 0}, "top pole");
    // The contour ends at (1, 4), so the bottom cap has its centre at y = 4; the top one belongs
    // to the first point, at y = 0.
    if (c.poles & kGridBottomPole) ExpectNear(SweptAt(grid, c.rows - 1, 4), XYZ{0, 4, 0}, "bottom pole");
  }
  // A shape whose style changes asks again, and gets the poles it keeps now.
  SweepSurface* s = Sweep("Line { points = (2, 0, 1, 4); }", "division = 9;");
  Shape3D* shape = HoldIn(s, 0);
  ASSERT_EQ(s->GetDrawPoints()->rows, 4);
  shape->style = kFaceNoTop;
  // The style was written straight into the field, so the shape has to be told to drop its points;
  // the next request then sweeps with the new style and loses the top row.
  shape->ClearInternalPoints();
  ASSERT_NE(s->GetDrawPoints(), nullptr);
  EXPECT_EQ(s->GetDrawPoints()->rows, 3);
}

TEST_F(SweepSurfaces, RadiusAndHeightEvolveAroundTheTurn) {
  SweepSurface* s = Sweep("Line { points = (2, 0, 2, 4); }", "division = 5; sweep_angle = 180 deg;");
  HoldIn(s, kFaceNoTop | kFaceNoBottom);
  // Pairs of a position in the turn, from 0 to 1, and a percentage: the radius goes from 100 to 50
  // per cent, the height from 100 to 200.
  const float radius[] = {0, 100, 1, 50};
  const float height[] = {0, 100, 1, 200};
  s->radius.base.curvePoints = NewFloatsBlock(radius);
  // The curve's change is reported through the address of the style field beside it, once the new
  // points are in place.
  s->WhenAttributeChanged(&s->radius.base.style);
  s->height.base.curvePoints = NewFloatsBlock(height);
  s->WhenAttributeChanged(&s->height.base.style);
  const XYZMatrix* grid = s->GetDrawPoints();
  ASSERT_NE(grid, nullptr);
  // The height's steps need as many contour points as columns.
  EXPECT_EQ(grid->rows, 5);
  // Row 4 is the far end of the contour, at y = 4. Column 0 starts the turn and column 4 ends it.
  const XYZ top0 = SweptAt(grid, 4, 0), top4 = SweptAt(grid, 4, 4);
  ExpectNear(top0, XYZ{0, 4, 2}, "start: full radius and height");
  // The radius is 2 * 50 / 100 = 1 and the height 4 * 200 / 100 = 8; half a turn has carried the
  // point from +z to -z, hence z = -1.
  ExpectNear(top4, XYZ{0, 8, -1}, "end: half the radius, twice the height");
}

TEST_F(SweepSurfaces, AContourPointOffItsPlaneKeepsItsDistancesToTheOthers) {
  SweepSurface* s = Sweep("Line3D { points = (1, 0, 0, -1, 0, 1); }", "division = 8;");
  HoldIn(s, kFaceNoTop | kFaceNoBottom);
  const XYZMatrix* grid = s->GetDrawPoints();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->rows, 2);
  // The points (1, 0, 0) and (-1, 0, 1) differ by 2 in x and 1 in z, so they are sqrt(4 + 1)
  // apart. A turn about the axis must keep that distance in every column.
  for (int j = 0; j < 8; ++j) EXPECT_NEAR(SweptDistance(SweptAt(grid, 0, j), SweptAt(grid, 1, j)), std::sqrt(5.0f), 1e-4) << j;
}

TEST_F(SweepSurfaces, AnAxisOtherThanYTurnsTheSweepWithIt) {
  // The contour runs along x from 0 to 4 at y = 2, parallel to the axis, so the sweep is a tube of
  // radius 2.
  SweepSurface* s = Sweep("Line { points = (0, 2, 4, 2); }", "division = 5; axis = (1, 0, 0);");
  HoldIn(s, kFaceNoTop | kFaceNoBottom);
  const XYZMatrix* grid = s->GetDrawPoints();
  ASSERT_NE(grid, nullptr);
  // Every ring keeps its place along the axis and its radius about it.
  for (int i = 0; i < grid->rows; ++i)
    for (int j = 0; j < grid->columns; ++j) {
      const XYZ p = SweptAt(grid, i, j);
      EXPECT_NEAR(std::hypot(p.y, p.z), 2, 1e-4) << i << "," << j;
      EXPECT_NEAR(p.x, SweptAt(grid, i, 0).x, 1e-4) << i << "," << j;
    }
  // The absolute value leaves open which way the rings run along the axis; what counts is the
  // contour's length of 4 between them.
  EXPECT_NEAR(std::fabs(SweptAt(grid, 1, 0).x - SweptAt(grid, 0, 0).x), 4, 1e-4);
}

// The sweep holds its contour by reference: a change of the contour drops
// the swept grid and the drawing of the shape that shows it, so the next
// drawing sweeps the new contour.
TEST_F(SweepSurfaces, AChangedContourIsSweptAgainAndTheShapeDrawnAgain) {
  SweepSurface* s = Sweep("Line { points = (2, 0, 2, 4); }", "division = 8;");
  Shape3D* shape = HoldIn(s, kFaceNoTop | kFaceNoBottom);
  ASSERT_NE(s->GetDrawPoints(), nullptr);
  // Nothing is drawn in this test, so an empty list is put in by hand; its loss shows that the
  // contour's change went through the sweep to the shape.
  shape->renderList = std::make_unique<VDrawList>();
  auto* contour = dynamic_cast<OutlineCurve*>(s->Contour());
  ASSERT_NE(contour, nullptr);
  const XYZ wider[] = {{3, 0, 0}, {3, 4, 0}};
  // The sweep itself is not told of anything here: the contour has to pass the change on.
  contour->SetControlPoints(wider);
  EXPECT_EQ(shape->renderList, nullptr) << "the shape's drawing shows the old contour";
  // Fetched anew, because the grid from the first request was dropped with the old contour.
  const XYZMatrix* grid = s->GetDrawPoints();
  ASSERT_NE(grid, nullptr);
  // Distance from the y axis, which is the same at whatever column is read: 3 now, where the old
  // contour gave 2.
  EXPECT_NEAR(std::hypot(SweptAt(grid, 0, 2).x, SweptAt(grid, 0, 2).z), 3, 1e-4);
}

}  // namespace
}  // namespace surface_test
