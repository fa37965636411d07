// What a surface answers about its draw grid: the ray hits of the +z axis
// on a plane, a sphere and a ridged grid (point, normal, miss), the height
// below a point over a folded grid, the pick under a window point, and
// paths along the surface with the walks that leave the grid or circle.
#include "engine/3d/geometry/surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/outline_curves.h"
#include "tests/3d/geometry/surface_test_support.h"

namespace surface_test {
namespace {

class SurfaceQueries : public SurfaceFixture {
 protected:
  // A surface whose control (and draw) grid is `grid`.
  Surface* With(Owned<XYZMatrix> grid, NamedObject* parent = nullptr) {
    auto* s = new Surface("s", parent ? parent : root_);
    s->points = grid.release();
    s->WhenAttributeChanged(&s->points);
    return s;
  }
};

// A flat square from -1 to 1 in x and y at height z, 3 x 3 points.
Owned<XYZMatrix> Square(float z) {
  return Grid(3, 3, [z](int i, int j) { return XYZ{float(j) - 1, float(i) - 1, z}; });
}

// A sphere of radius 1 about the origin, its poles on the x axis.
Owned<XYZMatrix> Sphere(int rows, int columns) {
  return Grid(rows, columns, [&](int i, int j) {
    const double theta = 3.14159265 * i / (rows - 1), phi = 2 * 3.14159265 * j / (columns - 1);
    return XYZ{float(std::cos(theta)), float(std::sin(theta) * std::cos(phi)), float(std::sin(theta) * std::sin(phi))};
  });
}

// A 4 x 4 matrix as a value.
struct Move {
  Matrix4 m;
  Move(float x, float y, float z) { translation_3d(x, y, z, m); }
};

struct LineFree {
  void operator()(OutlineCurveLine* line) const { TreeNode::Free(line); }
};
using OwnedLine = std::unique_ptr<OutlineCurveLine, LineFree>;

TEST_F(SurfaceQueries, RayHitsGiveTheNearestPointAndItsNormal) {
  struct Case {
    const char* what;
    Owned<XYZMatrix> grid;
    XYZ move;  // the ray's matrix: a translation
    XYZ hit, normal;
    float distance;
  };
  Case cases[] = {
      {"plane at z = 5", Square(5), {0, 0, 0}, {0, 0, 5}, {0, 0, 1}, 5},
      {"plane moved towards the ray by 2", Square(5), {0, 0, -2}, {0, 0, 5}, {0, 0, 1}, 3},
      // Columns at x = -2 .. 2, the ridge z = 5 - |x|; the ray meets it at
      // x = 0.5 on the slope facing +x.
      {"ridged grid",
       Grid(3, 5, [](int i, int j) { return XYZ{float(j) - 2, float(i) - 1, 5 - std::fabs(float(j) - 2)}; }),
       {-0.5f, -0.5f, 0},
       {0.5f, 0.5f, 4.5f},
       {0.70710678f, 0, 0.70710678f},
       4.5f},
      {"sphere seen from z = -5", Sphere(33, 33), {0, 0, 5}, {0, 0, -1}, {0, 0, -1}, 4},
  };
  for (Case& c : cases) {
    Surface* s = With(std::move(c.grid));
    Move move(c.move.x, c.move.y, c.move.z);
    Matrix4& m = move.m;
    XYZ hit{}, normal{};
    XY unused{};
    float distance = 0;
    ASSERT_TRUE(s->GetRayHitPosition(nullptr, &m, hit, normal, unused, distance)) << c.what;
    ExpectNear(hit, c.hit, c.what);
    EXPECT_NEAR(std::fabs(normal.x), std::fabs(c.normal.x), 1e-4) << c.what;
    EXPECT_NEAR(std::fabs(normal.z), std::fabs(c.normal.z), 1e-4) << c.what;
    EXPECT_NEAR(std::hypot(normal.x, normal.y, normal.z), 1, 1e-5) << c.what;
    EXPECT_NEAR(distance, c.distance, 1e-4) << c.what;
    float z = -1;
    ASSERT_TRUE(s->GetMinPlusZ(&m, z)) << c.what;
    EXPECT_NEAR(z, c.distance, 1e-4) << c.what;
  }
}

TEST_F(SurfaceQueries, AGridBesideTheRayOrBehindItIsMissed) {
  Surface* beside = With(Grid(2, 2, [](int i, int j) { return XYZ{1.0f + j, float(i), 3}; }));
  XYZ hit{}, normal{};
  XY unused{};
  float distance = 0, z = 7;
  EXPECT_FALSE(beside->GetRayHitPosition(nullptr, nullptr, hit, normal, unused, distance));
  EXPECT_FALSE(beside->GetMinPlusZ(nullptr, z));
  EXPECT_EQ(z, 7) << "a miss leaves z alone";
  Surface* behind = With(Square(-4));
  EXPECT_FALSE(behind->GetRayHitPosition(nullptr, nullptr, hit, normal, unused, distance));
  EXPECT_FALSE(behind->GetMinPlusZ(nullptr, z));
}

TEST_F(SurfaceQueries, ARayFromInsideTheBoxTurnsTheNormalTowardsItsOrigin) {
  Surface* ball = With(Sphere(33, 33));
  XYZ hit{}, inside{}, outside{};
  XY unused{};
  float distance = 0;
  ASSERT_TRUE(ball->GetRayHitPosition(nullptr, nullptr, hit, inside, unused, distance));
  ExpectNear(hit, {0, 0, 1}, "the ray from the centre meets the top");
  // The same point seen from outside: turned over, then moved up the ray.
  Move from(0, 0, 5);
  Matrix4 turn;
  rotation_x(3.14159265f, turn);
  array_multiplication_444(from.m, turn, from.m);
  ASSERT_TRUE(ball->GetRayHitPosition(nullptr, &from.m, hit, outside, unused, distance));
  ExpectNear(hit, {0, 0, 1}, "the ray from outside meets the same point");
  EXPECT_NEAR(inside.z, -outside.z, 1e-4);
  EXPECT_NEAR(std::fabs(inside.z), 1, 1e-4);
}

TEST_F(SurfaceQueries, TheHeightIsTheHighestSheetBelowThePoint) {
  // Folded in z: a floor at y = 0 (rows 0-1), a wall, a floor at y = 3
  // (rows 2-3) over the same ground, and a ramp beside them.
  const float y[] = {0, 0, 3, 3};
  const float z[] = {-1, 1, 1, -1};
  Surface* folded = With(Grid(4, 2, [&](int i, int j) { return XYZ{float(j), y[i], z[i]}; }));
  Surface* ramp = With(Grid(2, 2, [](int i, int j) { return XYZ{float(j), float(i) * 2 - 1, float(i) * 2 - 1}; }));
  struct Case {
    Surface* s;
    XYZ at;
    bool found;
    float height;
    bool moved;
  };
  const Case cases[] = {
      {folded, {0.5f, 5, 0}, true, 3, false},   {folded, {0.5f, 2, 0}, true, 0, false},
      {folded, {0.5f, -1, 0}, false, 0, false}, {folded, {0.5f, 5, 0}, true, 4, true},
      {folded, {0, 5, -1}, true, 3, false},     {folded, {0.5f, 1, 3}, false, 0, false},
      {ramp, {0.5f, 9, 0.5f}, true, 0.5f, false},
  };
  for (const Case& c : cases) {
    float height = -7;
    Move up(0, 1, 0);
    const bool found = c.s->GetHeight(c.at, c.moved ? &up.m : nullptr, height);
    EXPECT_EQ(found, c.found) << c.at.x << ", " << c.at.y << ", " << c.at.z;
    if (c.found) {
      EXPECT_NEAR(height, c.height, 1e-4) << c.at.x << ", " << c.at.y << ", " << c.at.z;
    }
  }
}

TEST_F(SurfaceQueries, APickNeedsAShapeInAWorldAndTheNearerSheetWins) {
  Surface* loose = With(Square(0));
  SurfacePickInfo info;
  EXPECT_FALSE(loose->Pick(XY{0.5f, 0.5f}, nullptr, nullptr, EditState{}, info, 1));

  auto* world = MakeAs<Model3D>("world", "World3D { }");
  world->eye = {0, 0, 10};
  world->centre = {0, 0, 0};
  auto* shape = new Shape3D("sheet", world);
  // Two sheets over the same square: z = 0 in rows 0-1, z = 2 in rows 1-2
  // folded back over it.
  const float zs[] = {0, 0, 2};
  const float ys[] = {-1, 1, -1};
  shape->SetSurface(With(Grid(3, 3, [&](int i, int j) { return XYZ{float(j) - 1, ys[i], zs[i]}; }), nullptr));
  shape->Initialize();
  context_.pickInfo.ClearPickInfo();
  ASSERT_TRUE(shape->surface->Pick(XY{0.5f, -0.5f}, nullptr, nullptr, EditState{}, info, 1));
  EXPECT_EQ(info.row, 2) << "the folded-back sheet lies nearer";
  EXPECT_EQ(info.column, 2);
  EXPECT_NEAR(info.depth, info.position.z, 1e-5);
  EXPECT_GT(info.position.z, 1);
  EXPECT_EQ(context_.pickInfo.hitKind, 4u);
  EXPECT_EQ(context_.pickInfo.hitIndices.size(), 4u);

  // On a grid point: the point, its index and its own normal.
  ASSERT_TRUE(shape->surface->Pick(XY{1, 1}, nullptr, nullptr, EditState{}, info, 1));
  EXPECT_EQ(context_.pickInfo.hitKind, 1u);
  ASSERT_EQ(context_.pickInfo.hitIndices.size(), 1u);
  EXPECT_EQ(context_.pickInfo.hitIndices[0], 1 * 3 + 2);
  ExpectNear(info.position, {1, 1, 0}, "the picked point");
  EXPECT_FALSE(shape->surface->Pick(XY{5, 5}, nullptr, nullptr, EditState{}, info, 1)) << "outside the box";
}

// A grid across z = 0 between rows 1 and 2: the section is the x axis.
Owned<XYZMatrix> Strip() { return Grid(4, 5, [](int i, int j) { return XYZ{float(j), 0, float(i) - 1.5f}; }); }

TEST_F(SurfaceQueries, APathFollowsTheSectionThroughBothPoints) {
  Surface* s = With(Strip());
  OwnedLine path(s->FindPath({0.5f, 0, 0}, {3.5f, 0, 0}, {}));
  ASSERT_NE(path, nullptr);
  const std::vector<XYZ> points = path->ControlPoints();
  const XYZ want[] = {{0.5f, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3.5f, 0, 0}};
  ASSERT_EQ(points.size(), std::size(want));
  for (size_t k = 0; k < points.size(); ++k) ExpectNear(points[k], want[k], "path point " + std::to_string(k));
}

TEST_F(SurfaceQueries, WalksThatLeaveTheGridFindNoSectionOrCircleEndWithoutAPath) {
  // Backwards along the strip: opposite the x axis no turn is made, and the
  // walk heads off the grid's far side.
  Surface* strip = With(Strip());
  EXPECT_EQ(OwnedLine(strip->FindPath({3.5f, 0, 0}, {0.5f, 0, 0}, {})), nullptr);
  // A grid wholly above the section.
  Surface* above = With(Grid(3, 3, [](int i, int j) { return XYZ{float(j), float(i), 1}; }));
  EXPECT_EQ(OwnedLine(above->FindPath({0.5f, 0.5f, 0}, {1.5f, 0.5f, 0}, {})), nullptr);
  // A wave whose section turns back between two cells for ever, never
  // meeting the start or the goal cell again.
  const float z[3][4] = {{1, 1, 1, 1}, {-1, -1, 1, 1}, {1, 1, -1, -1}};
  Surface* wave = With(Grid(3, 4, [&](int i, int j) { return XYZ{float(j), float(i), z[i][j]}; }));
  EXPECT_EQ(OwnedLine(wave->FindPath({0.5f, 1.5f, 0}, {2.5f, 1.5f, 0}, {})), nullptr);
}

}  // namespace
}  // namespace surface_test
