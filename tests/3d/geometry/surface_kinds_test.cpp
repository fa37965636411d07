// The ready-made surfaces: the grids each kind generates from its
// attributes, their exact normals, the caps a holding shape's style takes
// away, the plane's line operations, the height fields and the blend of key
// surfaces.
#include "engine/3d/geometry/surface_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/3d/scene/texture.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/v3d_textures.h"
#include "engine/platform/outline.h"
#include "tests/3d/geometry/surface_test_support.h"

namespace surface_test {
namespace {

// There is no range check, and the reference points into the grid, so it must not be used after
// the surface has made its points again.
const XYZ& At(const XYZMatrix* grid, int row, int column) { return grid->Points()[row * grid->columns + column]; }

class SurfaceKinds : public SurfaceFixture {
 protected:
  template <class Kind>
  Kind* Make(const std::string& text) {
    // Numbered names keep several surfaces of one test apart under the same parent.
    const std::string name = "k" + std::to_string(made_++);
    return MakeAs<Kind>(name.c_str(), text);
  }
  // A shape under the root that holds the surface, with a face style.
  Shape3D* HoldIn(Surface* surface, unsigned long style) {
    // The style is set before the surface is attached, so it is in place when the surface looks at
    // its holder. Callers hold a surface before they first ask for its points, because caps are
    // decided while the grid is made.
    auto* shape = new Shape3D("shape", root_);
    shape->style = style;
    shape->SetSurface(surface);
    shape->Initialize();
    return shape;
  }
  // Stores the value and then reports the change by the field's address, so the field must be a
  // member of s itself and not a copy. Both arguments have to agree in type: a float field takes
  // 8.0f, not 8. The surface may correct the value afterwards.
  template <class Field>
  static void Change(Surface* s, Field& field, Field value) {
    field = value;
    s->WhenAttributeChanged(&field);
  }
  int made_ = 0;
};

TEST_F(SurfaceKinds, ACountTooSmallForAConeIsRaisedInTheObject) {
  struct Case {
    int i, j;
    int rows, columns;
  };
  // Rows below four are raised to four. Columns are one more than j_num, since the last repeats
  // the first, and j_num = 0 is raised to 2, which gives three.
  const Case cases[] = {{3, 16, 4, 17}, {6, 0, 6, 3}, {1, 8, 4, 9}};
  for (const Case& c : cases) {
    Cone* cone = Make<Cone>("Cone { i_num = " + std::to_string(c.i) + "; j_num = " + std::to_string(c.j) + "; }");
    const XYZMatrix* grid = cone->GetDrawPoints();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rows, c.rows) << c.i;
    EXPECT_EQ(grid->columns, c.columns) << c.j;
    EXPECT_EQ(cone->i_num, c.rows) << "the raised count stays";
    EXPECT_EQ(cone->SurfaceType(), kSurfaceCone);
  }
}

TEST_F(SurfaceKinds, AConeNarrowsFromItsBasePoleToItsApex) {
  // The cone is centred on the origin and runs from y = -4 to 4. Row 0 is the pole in the middle
  // of the base, and rows 1 to 5 climb from the rim to the apex in steps of 2, so row 3 lies at y
  // = 0 with radius 2.
  Cone* cone = Make<Cone>("Cone { r = 4; h = 8; i_num = 6; j_num = 4; }");
  const XYZMatrix* grid = cone->GetDrawPoints();
  ASSERT_EQ(grid->rows, 6);
  ExpectNear(At(grid, 0, 2), XYZ{0, -4, 0}, "bottom pole");
  ExpectNear(At(grid, 5, 3), XYZ{0, 4, 0}, "apex");
  // Row 1 is the rim at the base, row 3 halfway up with half the radius.
  ExpectNear(At(grid, 1, 0), XYZ{0, -4, 4}, "rim, column 0");
  ExpectNear(At(grid, 1, 1), XYZ{4, -4, 0}, "rim, a quarter turn on");
  ExpectNear(At(grid, 3, 0), XYZ{0, 0, 2}, "halfway up");
  ExpectNear(At(grid, 2, 4), At(grid, 2, 0), "the last column closes the ring");
  // The apex is not flagged as a pole although its row is a single point; only the base has the
  // flag.
  EXPECT_EQ(cone->grid_flags & (kGridColumnsClosed | kGridTopPole | kGridBottomPole),
            uint32_t(kGridColumnsClosed | kGridBottomPole));

  // The side normals lean up by the cone's slope; the base faces down.
  const XYZMatrix* normals = cone->GetNormals();
  ASSERT_NE(normals, nullptr);
  // The length of the slanted side, about 8.94. The side normal is (h outwards, r upwards) divided
  // by it, so a flatter cone leans further up.
  const float length = std::sqrt(4.0f * 4 + 8 * 8);
  ExpectNear(At(normals, 0, 1), XYZ{0, -1, 0}, "base");
  ExpectNear(At(normals, 2, 0), XYZ{0, 4 / length, 8 / length}, "side");

  // Without a bottom the first row is the rim, and it leans as the side does.
  Cone* open = Make<Cone>("Cone { r = 4; h = 8; i_num = 6; j_num = 4; }");
  HoldIn(open, kFaceNoBottom);
  // One row fewer than before: the pole at the middle of the base is gone and the rim moves up to
  // row 0.
  ASSERT_EQ(open->GetDrawPoints()->rows, 5);
  EXPECT_EQ(open->grid_flags & kGridBottomPole, 0u);
  ExpectNear(At(open->GetNormals(), 0, 0), XYZ{0, 4 / length, 8 / length}, "open rim");
}

TEST_F(SurfaceKinds, ABoxWalksItsFourSidesWithAWholeNumberOfPointsEach) {
  struct Case {
    int j, columns;
  };
  // The count is cut to a whole multiple of four, one is added for the closing point, and five is
  // the least: 7 gives 4 + 1, 8 and 9 both give 8 + 1, and 0 gives 5.
  for (const Case& c : {Case{7, 5}, Case{9, 9}, Case{4, 5}, Case{8, 9}, Case{0, 5}}) {
    Box* box = Make<Box>("Box { j_num = " + std::to_string(c.j) + "; }");
    ASSERT_NE(box->GetDrawPoints(), nullptr);
    EXPECT_EQ(box->GetDrawPoints()->columns, c.columns) << "j_num " << c.j;
    EXPECT_EQ(box->GetDrawPoints()->rows, 4);
  }
  Box* box = Make<Box>("Box { size = (10, 6, 4); i_num = 2; j_num = 9; }");
  const XYZMatrix* grid = box->GetDrawPoints();
  // Four rows are the least for a closed box: the bottom pole, the bottom ring, the top ring and
  // the top pole. The count of 2 is raised in the object itself.
  EXPECT_EQ(box->i_num, 4);
  // Nine points leave two steps for each side, whatever its length: steps of 2 along z and of 5
  // along x. The walk starts at the corner (+x, +z), heads for -z, and ends where it began.
  const XYZ ring[] = {{5, -3, 2},  {5, -3, 0},  {5, -3, -2}, {0, -3, -2}, {-5, -3, -2},
                      {-5, -3, 0}, {-5, -3, 2}, {0, -3, 2},  {5, -3, 2}};
  for (int k = 0; k < 9; ++k) ExpectNear(At(grid, 1, k), ring[k], "bottom ring " + std::to_string(k));
  ExpectNear(At(grid, 2, 3), XYZ{0, 3, -2}, "top ring");
  // A pole fills its whole row with one point, so any column may be read.
  ExpectNear(At(grid, 3, 5), XYZ{0, 3, 0}, "top pole");
  EXPECT_EQ(box->grid_flags & 0x1c, 0x1cu);
  XYZ size = box->BoxSize();
  ExpectNear(size, XYZ{10, 6, 4}, "the size the collision code reads");
}

TEST_F(SurfaceKinds, TheShapesStyleTakesTheCapsOfBoxesAndCylinders) {
  struct Case {
    unsigned long style;
    int rows;
    uint32_t poles;
    float firstY;
  };
  // Each cap taken away costs one row, its pole, and the matching flag. The lowest y stays -5 in
  // each case, because the pole lies at the height of its rim and the rim becomes the first row.
  const Case cases[] = {{0, 5, kGridTopPole | kGridBottomPole, -5},
                        {kFaceNoTop, 4, kGridBottomPole, -5},
                        {kFaceNoBottom, 4, kGridTopPole, -5},
                        {kFaceNoTop | kFaceNoBottom, 3, 0, -5}};
  for (const Case& c : cases) {
    Box* box = Make<Box>("Box { i_num = 5; }");
    Cylinder* can = Make<Cylinder>("Cylinder { i_num = 5; }");
    HoldIn(box, c.style);
    HoldIn(can, c.style);
    // The casts give both pointers one type, without which the braced list would not compile.
    for (Surface* s : {static_cast<Surface*>(box), static_cast<Surface*>(can)}) {
      const XYZMatrix* grid = s->GetDrawPoints();
      ASSERT_NE(grid, nullptr);
      EXPECT_EQ(grid->rows, c.rows) << "style " << c.style << " type " << s->SurfaceType();
      EXPECT_EQ(s->grid_flags & (kGridTopPole | kGridBottomPole), c.poles) << "style " << c.style;
      EXPECT_FLOAT_EQ(At(grid, 0, 0).y, c.firstY);
    }
  }
}

TEST_F(SurfaceKinds, ACylinderNeedsFourRowsAndItsCapRimsFaceAlongTheAxis) {
  // Where cones and boxes raise a count that is too small, the cylinder makes no grid at all.
  EXPECT_EQ(Make<Cylinder>("Cylinder { i_num = 3; }")->GetDrawPoints(), nullptr) << "too few rows: empty";

  Cylinder* can = Make<Cylinder>("Cylinder { r = 2; h = 6; i_num = 5; j_num = 4; }");
  const XYZMatrix* grid = can->GetDrawPoints();
  ASSERT_EQ(grid->columns, 5);
  // Column 0 lies on +x here, while a cone starts on +z. Rows 1, 2 and 3 stand at y = -3, 0 and 3.
  ExpectNear(At(grid, 1, 0), XYZ{2, -3, 0}, "bottom rim starts a quarter turn on");
  ExpectNear(At(grid, 2, 0), XYZ{2, 0, 0}, "middle ring");
  const XYZMatrix* normals = can->GetNormals();
  // With caps on, the rims take the normals of the caps, and only the rings between them point
  // outwards.
  ExpectNear(At(normals, 1, 2), XYZ{0, -1, 0}, "bottom rim");
  ExpectNear(At(normals, 3, 1), XYZ{0, 1, 0}, "top rim");
  ExpectNear(At(normals, 2, 0), XYZ{1, 0, 0}, "side");
  ExpectNear(At(normals, 2, 1), XYZ{0, 0, -1}, "side, a quarter turn on");
}

TEST_F(SurfaceKinds, ASphereClosesItsRowsAndRepeatsItsPoles) {
  // For a sphere j_num is the column count itself, closing column included: seven columns make six
  // steps around. The five rows are two poles and three rings.
  Sphere* ball = Make<Sphere>("Sphere { r = 2; i_num = 5; j_num = 7; }");
  const XYZMatrix* grid = ball->GetDrawPoints();
  ASSERT_EQ(grid->rows, 5);
  ASSERT_EQ(grid->columns, 7);
  for (int j = 0; j < 7; ++j) {
    ExpectNear(At(grid, 0, j), XYZ{0, -2, 0}, "south pole");
    ExpectNear(At(grid, 4, j), XYZ{0, 2, 0}, "north pole");
  }
  // Compared exactly and not within a tolerance, so the two ends of a row meet without a gap.
  for (int i = 1; i < 4; ++i) EXPECT_EQ(At(grid, i, 6), At(grid, i, 0)) << "row " << i;
  ExpectNear(At(grid, 2, 0), XYZ{2, 0, 0}, "the equator starts on +x");
  EXPECT_EQ(ball->grid_flags & 0x1c, 0x1cu);
  const XYZMatrix* normals = ball->GetNormals();
  // On a sphere around the origin the normal is the point divided by the radius, here 2.
  ExpectNear(At(normals, 1, 2), XYZ{At(grid, 1, 2).x / 2, At(grid, 1, 2).y / 2, At(grid, 1, 2).z / 2}, "normal");
  EXPECT_EQ(ball->Radius(), 2.0f);

  // Counts that reach past the largest grid leave the sphere empty, with
  // one error however often it is asked.
  testing::internal::CaptureStderr();
  Sphere* huge = Make<Sphere>("Sphere { }");
  // Written straight into the object, with no report of a change. The counts are seen when the
  // points are first asked for, and would need 25 million of them.
  huge->i_num = 5000;
  huge->j_num = 5000;
  EXPECT_EQ(huge->GetDrawPoints(), nullptr);
  EXPECT_EQ(huge->GetDrawPoints(), nullptr);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("too large"), std::string::npos) << log;
  // The first and the last place of the message coincide, so it was logged exactly once for the
  // two calls.
  EXPECT_EQ(log.find("too large"), log.rfind("too large")) << log;

  Sphere* tiny = Make<Sphere>("Sphere { i_num = 1; j_num = 0; }");
  ASSERT_NE(tiny->GetDrawPoints(), nullptr);
  // Two rows and two columns are the least a sphere keeps, and the raised counts are written back.
  EXPECT_EQ(tiny->i_num, 2);
  EXPECT_EQ(tiny->j_num, 2);
}

TEST_F(SurfaceKinds, TheNearestDepthOfASphereOnTheViewAxis) {
  Sphere* ball = Make<Sphere>("Sphere { r = 2; }");
  struct Case {
    XYZ centre;
    bool found;
    float z;
  };
  // In front the near side answers, around the eye the far side; behind
  // the eye or beside the axis nothing does.
  const Case cases[] = {{{0, 0, 10}, true, 8},       {{0, 0, 1}, true, 3},   {{0, 0, 2.5f}, true, 0.5f},
                        {{0, 0, -1.5f}, true, 0.5f}, {{0, 0, -3}, false, 0}, {{3, 0, 10}, false, 0},
                        {{1.2f, 0, 10}, true, 8.4f}};
  // With radius 2, a centre at z = 10 answers 10 - 2 = 8. At z = 1 the near side is at -1, behind
  // the eye, so the far side answers with 3. At z = -3 both sides are behind. Moved aside by 1.2,
  // the sphere meets the axis with half a chord of sqrt(4 - 1.44) = 1.6, which gives 8.4; moved by
  // 3 it misses the axis.
  for (const Case& c : cases) {
    Matrix4 m;
    translation_3d(c.centre.x, c.centre.y, c.centre.z, m);
    float z = -1;
    ASSERT_EQ(ball->GetMinPlusZ(&m, z), c.found) << c.centre.x << " " << c.centre.z;
    // The depth is compared only when a side was found.
    if (c.found) {
      EXPECT_NEAR(z, c.z, 1e-4) << c.centre.z;
    }
  }
}

TEST_F(SurfaceKinds, APlaneTurnsOntoItsNormal) {
  Plane* flat = Make<Plane>("Plane { x_size = 4; y_size = 2; i_num = 3; j_num = 3; }");
  Plane* under = Make<Plane>("Plane { x_size = 4; y_size = 2; i_num = 3; j_num = 3; normal = (0, 0, -1); }");
  Plane* side = Make<Plane>("Plane { x_size = 4; y_size = 2; i_num = 3; j_num = 3; normal = (3, 0, 0); }");
  ExpectNear(At(flat->GetDrawPoints(), 0, 0), XYZ{-2, -1, 0}, "first corner");
  ExpectNear(At(flat->GetDrawPoints(), 2, 1), XYZ{0, 1, 0}, "top middle");
  // A normal opposite to +z could be reached by a half turn about any axis in the plane. The one
  // about x is used, which keeps x and turns y = -1 into 1.
  ExpectNear(At(under->GetDrawPoints(), 0, 0), XYZ{-2, 1, 0}, "half a turn about x");
  ExpectNear(side->normal, XYZ{1, 0, 0}, "the normal is kept at unit length");
  // A quarter turn about y takes +z to +x, and with it the corner (-2, -1, 0) to (0, -1, 2).
  ExpectNear(At(side->GetDrawPoints(), 0, 0), XYZ{0, -1, 2}, "turned onto +x");
  ExpectNear(At(side->GetNormals(), 1, 1), XYZ{1, 0, 0}, "every normal is the plane's");
  EXPECT_EQ(side->SurfaceType(), kSurfacePlane);

  // A zero normal reads as the plane's own.
  Plane* zero = Make<Plane>("Plane { normal = (0, 0, 0); }");
  ExpectNear(zero->normal, XYZ{0, 0, 1}, "zero normal");
  // A change of a generating attribute makes the grid again.
  Change(flat, flat->x_size, 8.0f);
  // The grid is centred, so a width of 8 starts at -4.
  ExpectNear(At(flat->GetDrawPoints(), 0, 0), XYZ{-4, -1, 0}, "wider");
}

TEST_F(SurfaceKinds, APlaneThatKeepsItsRatioFollowsTheShapesPicture) {
  Plane* plane = Make<Plane>("Plane { keep_ratio = True; i_num = 2; j_num = 2; }");
  Shape3D* shape = HoldIn(plane, 0);
  auto* material = MakeAs<Material>("m", "Material { }", shape);
  auto* texture = MakeAs<Texture>("t", "Texture { }", material);
  // A picture of 2 x 1 pixels with four bytes each, so its ratio of width to height is 2.
  ASSERT_TRUE(texture->SetTexture(std::vector<uint8_t>(2 * 1 * 4, 255), 2, 1, kV3dTextureRGBA, false));
  material->diffuse_map = texture;
  shape->material = material;
  // The material was attached after the shape had been set up. Dropping the points makes the plane
  // build its grid again, now with the picture in reach.
  plane->ClearPoints();
  const XYZMatrix* grid = plane->GetDrawPoints();
  // The width stays at 10 and the height follows from the ratio: 10 / 2 = 5, which puts the last
  // corner at (5, 2.5).
  ExpectNear(At(grid, 1, 1), XYZ{5, 2.5f, 0}, "10 wide and 5 high");
  EXPECT_EQ(plane->ratio, 2.0f);
  // Both links set by hand are taken back, so that neither the shape nor the material keeps
  // pointing at an object made only for this check.
  shape->material = nullptr;
  material->diffuse_map = nullptr;

  // A copy keeps the ratio, which is no attribute.
  auto* copy = dynamic_cast<Plane*>(plane->Copy(root_, "copy", 0, 0)->AsNamedObject());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->ratio, 2.0f);

  Plane* flat = Make<Plane>("Plane { keep_ratio = True; y_size = 0; }");
  EXPECT_EQ(flat->GetDrawPoints(), nullptr) << "no height to keep a ratio of";
}

TEST_F(SurfaceKinds, TheLineOperationsOfAPlane) {
  Plane* ground = Make<Plane>("Plane { }");
  // The distance has no sign: points above and below the plane both give a positive number.
  EXPECT_NEAR(ground->GetPointDistance(XYZ{1, 2, 7}), 7, 1e-5);
  EXPECT_NEAR(ground->GetPointDistance(XYZ{1, 2, -3}), 3, 1e-5);
  // The line falls from z = 4 to -4, so it crosses halfway, at the mean of its two ends.
  ExpectNear(ground->GetLineCrossing(XYZ{2, 3, 4}, XYZ{4, 5, -4}, 0), XYZ{3, 4, 0}, "crossing");
  // The last argument moves the result off the plane by that height: with 1 the point at z = 1 is
  // returned.
  ExpectNear(ground->GetLineCrossing(XYZ{2, 3, 4}, XYZ{2, 3, -4}, 1), XYZ{2, 3, 1}, "lifted along the line");
  // The two points differ by only about 0.00001 in height, too little to place a crossing, so all
  // three coordinates come back as kUnsetValue.
  ExpectNear(ground->GetLineCrossing(XYZ{2, 3, 4}, XYZ{2, 3, 4.00001f}, 0), XYZ{kUnsetValue, kUnsetValue, kUnsetValue},
             "along the plane");

  Plane* wall = Make<Plane>("Plane { normal = (1, 0, 0); }");
  ExpectNear(wall->GetLineCrossing(XYZ{4, 2, 3}, XYZ{-4, 2, 3}, 0), XYZ{0, 2, 3}, "the wall's crossing");
  EXPECT_NEAR(wall->GetPointDistance(XYZ{-6, 1, 1}), 6, 1e-4);
}

TEST_F(SurfaceKinds, AnElevationGridTakesItsHeightsRowByRow) {
  // i_num counts along a row and j_num counts the rows, so 3 and 2 make two rows of three. Only
  // three of the six heights are given, and the missing ones read as 0.
  ElevationGrid* field = Make<ElevationGrid>("ElevationGrid { i_num = 3; j_num = 2; height = (1, 2, 3); }");
  const XYZMatrix* grid = field->GetDrawPoints();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->rows, 2);
  ASSERT_EQ(grid->columns, 3);
  // x grows with the row and z with the column, both centred on the origin, and the height is y.
  const XYZ expected[] = {{-0.5f, 1, -1}, {-0.5f, 2, 0}, {-0.5f, 3, 1}, {0.5f, 0, -1}, {0.5f, 0, 0}, {0.5f, 0, 1}};
  for (int k = 0; k < 6; ++k) ExpectNear(grid->Points()[k], expected[k], "point " + std::to_string(k));
  // A height field that isn't smoothed draws its control points directly, the same grid and no
  // copy.
  EXPECT_EQ(field->GetControlPoints(), grid);
  EXPECT_EQ(field->SurfaceType(), kSurfaceElevationGrid);

  TaggedValue one(KernelType(kKernelInt), IntValue(1));
  // The request is refused before anything is written, so the count is still 3 afterwards.
  EXPECT_FALSE(field->AllowAttrChange(&field->i_num, one)) << "a height field keeps two rows";
  EXPECT_EQ(field->i_num, 3);

  // Without heights, a stream of zeros is made and kept.
  ElevationGrid* flat = Make<ElevationGrid>("ElevationGrid { i_num = 2; j_num = 4; x_spacing = 2; }");
  ASSERT_NE(flat->GetDrawPoints(), nullptr);
  EXPECT_EQ(flat->Heights().size(), 8u);
  // Four rows at a spacing of 2 are centred, so the last one lies at (3 - 1.5) * 2 = 3. The two
  // columns at spacing 1 end at 0.5.
  ExpectNear(At(flat->GetDrawPoints(), 3, 1), XYZ{3, 0, 0.5f}, "last point");
}

TEST_F(SurfaceKinds, ACountChangeOfAHeldHeightFieldKeepsItsPlace) {
  ElevationGrid* field = Make<ElevationGrid>("ElevationGrid { i_num = 2; j_num = 2; height = (0, 0, 2, 2); }");
  Shape3D* shape = HoldIn(field, 0);
  TaggedValue three(KernelType(kKernelInt), IntValue(3));
  ASSERT_TRUE(field->AllowAttrChange(&field->i_num, three));
  // The heights are taken again from the grid, centred on its box: the
  // shape moves up by as much.
  const std::span<float> heights = field->Heights();
  // Still four, because AllowAttrChange is asked before the new count is stored. The heights 0, 0,
  // 2, 2 have their middle at 1 and become -1, -1, 1, 1, and the shape's centre takes up that 1.
  ASSERT_EQ(heights.size(), 4u);
  EXPECT_FLOAT_EQ(heights[0], -1);
  EXPECT_FLOAT_EQ(heights[3], 1);
  ExpectNear(shape->center, XYZ{0, 1, 0}, "the shape keeps the surface in place");
  EXPECT_FLOAT_EQ(field->x_spacing, 1);
}

TEST_F(SurfaceKinds, SmoothedHeightFieldsDrawMorePointsThanTheyHold) {
  for (const char* kind : {"ElevationBSpline", "ElevationCR"}) {
    ElevationGrid* field = Make<ElevationGrid>(std::string(kind) + " { i_num = 4; j_num = 4; }");
    ASSERT_NE(field, nullptr) << kind;
    const XYZMatrix* control = field->GetControlPoints();
    const XYZMatrix* drawn = field->GetDrawPoints();
    ASSERT_NE(control, nullptr);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(control->rows, 4) << kind;
    // The heights stay the control points, 4 x 4 here, while the drawn grid is a separate and
    // finer one sampled from them.
    EXPECT_GT(drawn->rows, control->rows) << kind;
    EXPECT_TRUE(field->UseMesh());
  }
}

TEST_F(SurfaceKinds, ABlendLiesBetweenNeighbouringKeys) {
  auto* blend = Make<SurfaceBetween>("SurfaceBetween { }");
  EXPECT_EQ(blend->GetDrawPoints(), nullptr) << "no keys, no points";
  for (float z : {0.0f, 2.0f, 4.0f}) {
    // Keys are simply the children of the blend, in the order in which they are added.
    auto* key = new Surface(nullptr, blend);
    // release() gives the grid up to the key, so the test must not free it.
    key->points = Grid(2, 2, [z](int i, int j) { return XYZ{float(j), float(i), z}; }).release();
    key->Initialize();
  }
  struct Case {
    float delta, z;
  };
  // Three keys leave two intervals, so delta is doubled to find the place: 0.75 gives 1.5, halfway
  // between the keys at 2 and 4, that is 3. A delta of 1 lands on the last key itself, and 7 is
  // held to 1 and gives the same.
  for (const Case& c : {Case{0.75f, 3}, Case{1, 4}, Case{0, 0}, Case{0.25f, 1}, Case{7, 4}}) {
    Change(blend, blend->delta, c.delta);
    const XYZMatrix* grid = blend->GetDrawPoints();
    ASSERT_NE(grid, nullptr) << c.delta;
    EXPECT_FLOAT_EQ(At(grid, 1, 1).z, c.z) << "delta " << c.delta;
    EXPECT_FLOAT_EQ(At(grid, 1, 1).x, 1);
  }
  // The last case asked for 7, and the limited value is written back into the field.
  EXPECT_EQ(blend->delta, 1.0f) << "kept within 0 to 1";
  // Five changes of delta left a single extra child, so the blended surface is reused and not
  // added again each time.
  EXPECT_EQ(blend->ChildNumber(), 4u) << "the three keys and one blend";
}

}  // namespace
}  // namespace surface_test
