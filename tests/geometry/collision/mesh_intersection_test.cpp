#include "engine/geometry/collision/mesh_intersection.h"

#include <gtest/gtest.h>

#include "collision_stand_ins.h"

namespace {

using namespace collision_test;
using geometry_test_support::ExpectNear;

TEST(CollisionEdge, AlongTheEdgeOrAtItsEnds) {
  XYZ out;
  ASSERT_TRUE(CollisionEdge(1, {-5, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 0, -5}, out));
  ExpectNear(out, {0, 0, 1}, 1e-5f);
  // Beyond the end b = (0, 2, 0): the point of the step nearest to it.
  ASSERT_TRUE(CollisionEdge(1.5f, {0, 0, 0}, {0, 2, 0}, {0, 3, 5}, {0, 3, -5}, out));
  ExpectNear(out, {0, 3, 0}, 1e-5f);
  EXPECT_FALSE(CollisionEdge(0.5f, {0, 0, 0}, {0, 2, 0}, {0, 3, 5}, {0, 3, -5}, out));
}

TEST(CollisionGrid, FlatGridStopsTheMoverAboveTheCellHit) {
  auto grid = Grid(3, 3, [](int r, int c) { return XYZ{c * 2.0f - 2, r * 2.0f - 2, 0}; });
  CollisionStruct r = Step({0.5f, 0.5f, 5}, {0.5f, 0.5f, -5}, 1);
  ASSERT_EQ(CollisionGrid(r, grid.get(), nullptr), 1);
  ExpectNear(r.to, {0.5f, 0.5f, 1}, 1e-4f);
  ExpectNear(r.normal, {0, 0, 1}, 1e-5f);
  ExpectNear(r.contact, {0.5f, 0.5f, 1}, 1e-4f);
  CollisionStruct miss = Step({0.5f, 0.5f, 5}, {0.5f, 0.5f, 2}, 1);
  EXPECT_EQ(CollisionGrid(miss, grid.get(), nullptr), 0);
}

TEST(CollisionGrid, OfTwoCellsTheContactFarthestFromTheEndWins) {
  // A ridge along y at x = 0; the mover runs along x through both slopes.
  auto ridge = Grid(2, 3, [](int r, int c) { return XYZ{c * 2.0f - 2, r * 4.0f - 2, c == 1 ? 2.0f : 0}; });
  CollisionStruct r = Step({-5, 0, 1}, {5, 0, 1}, 0.5f);
  ASSERT_EQ(CollisionGrid(r, ridge.get(), nullptr), 1);
  ExpectNear(r.to, {-1.7071068f, 0, 1}, 1e-4f);
  ExpectNear(r.normal, {-0.7071068f, 0, 0.7071068f}, 1e-5f);
}

TEST(CollisionGrid, EdgeContactCountsOneAndAHalfTimesItsDistance) {
  auto grid = Grid(2, 2, [](int r, int c) { return XYZ{c * 2.0f, r * 2.0f, 0}; });
  // Level at half the radius, towards the edge x = 0: the edge is met at
  // x = -0.866, 1.366 back from the end, and the step goes back 1.5 times that.
  CollisionStruct r = Step({-5, 1, 0.5f}, {0.5f, 1, 0.5f}, 1);
  ASSERT_EQ(CollisionGrid(r, grid.get(), nullptr), 1);
  ExpectNear(r.contact, {-0.8660254f, 1, 0.5f}, 1e-4f);
  ExpectNear(r.to, {0.5f - 1.5f * 1.3660254f, 1, 0.5f}, 1e-4f);
}

TEST(CollisionGrid, CollapsedCellAnswersAtOnceWithABackOff) {
  auto point = Grid(2, 2, [](int, int) { return XYZ{0, 0, 0}; });
  CollisionStruct r = Step({0, 0, 5}, {0, 0, 0.25f}, 1);
  ASSERT_EQ(CollisionGrid(r, point.get(), nullptr), 1);
  EXPECT_EQ(r.contact, zeroPoint3);
  EXPECT_FLOAT_EQ(r.back_off, 0.75f);
  EXPECT_EQ(r.to, (XYZ{0, 0, 0.25f}));  // the bounce backs off instead
}

TEST(GetGridTexturePoint, VertexEdgeOrCellMean) {
  auto* texture = static_cast<XYMatrix*>(MemAlloc(sizeof(XYMatrix) + 4 * sizeof(XY)));
  Owned<XYMatrix> owned(texture);
  *texture = XYMatrix{2, 2};
  const XY corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  std::copy(corners, corners + 4, texture->Points());
  ExpectNear(GetGridTexturePoint(kHitVertex, 2, 0, 0, texture), {1, 1});
  ExpectNear(GetGridTexturePoint(kHitEdge, 1, 0, 0, texture), {1, 0.5f});
  ExpectNear(GetGridTexturePoint(kHitInside, 0, 0, 0, texture), {0.5f, 0.5f});
  ExpectNear(GetGridTexturePoint(kHitInside, 0, 0, 0, nullptr), {0, 0});
}

}  // namespace
