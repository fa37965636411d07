/*
 * Moves boxes through a rectangle in the plane z = 0 and checks how many crossings are counted and
 * which normal is chosen, then checks the smaller overlap and border tests by themselves. A step
 * is given as two corner sets, S at its start and E at its end, which must list their corners in
 * the same order.
 */
#include "engine/geometry/collision/box_crossing.h"

#include <gtest/gtest.h>

#include "collision_stand_ins.h"
#include "engine/geometry/collision/collision_frame.h"

namespace {

using namespace collision_test;
using geometry_test_support::ExpectNear;

constexpr XYZ kMin{-10, -10, 0};
constexpr XYZ kMax{10, 10, 0};

// The corners of a cube of half size 1 in the corner order of box_contact.h,
// turned by angle about axis and centred at c.
BoxCorners Cube(XYZ c, XYZ axis = {0, 0, 1}, float angle = 0, float half = 1) {
  // Before the turn corners 0 to 3 form the top and 4 to 7 the bottom, with corner i + 4 straight
  // below corner i.
  BoxCorners corners = {XYZ{-half, half, half}, {-half, -half, half},  {half, -half, half},  {half, half, half},
                        {-half, half, -half},   {-half, -half, -half}, {half, -half, -half}, {half, half, -half}};
  Matrix4 m, turn;
  translation_3d(c.x, c.y, c.z, m);
  rotation_arbitrary(angle, axis, turn);
  // The translation stands left of the turn, so the cube turns about its own centre before it
  // moves to c.
  array_multiplication_444(m, turn, m);
  for (XYZ& p : corners) Transform(m, p);
  return corners;
}

// Drops the two border results, which these tests don't read.
int Crossings(const BoxCorners& S, const BoxCorners& E, XYZ& normal, XYZ min = kMin, XYZ max = kMax) {
  float border, opposite;
  return BoxPlaneCrossings(S, E, min, max, normal, border, opposite);
}

TEST(BoxPlaneCrossings, BoxAboveThePlaneHasNone) {
  XYZ normal = zeroVector3;
  EXPECT_EQ(Crossings(Cube({0, 0, 5}), Cube({3, 0, 5}), normal), 0);
}

TEST(BoxPlaneCrossings, LowestCornerThroughThePlaneChoosesTheMostLevelFaceAtIt) {
  XYZ axis{1, 1, 0};
  // Corner 6 lies about 1.62 below the centre, so it goes from z = 0.38 to -0.62, while the next
  // lowest, 5 and 7, end at about 0.17.
  BoxCorners S = Cube({0, 0, 2}, axis, 0.6f), E = Cube({0, 0, 1}, axis, 0.6f);
  // Corner 6 alone goes below the plane.
  XYZ normal = zeroVector3;
  ASSERT_EQ(Crossings(S, E, normal), 1);
  // Of the faces at corner 6 (F2, F4, F5), F2, the bottom, lies closest to level.
  XYZ bottom = collision_detail::GetNormal(E[7], E[6], E[5], E[4]);
  // Comparing the angle leaves the length of the returned normal open.
  EXPECT_NEAR(VectorAngle(normal, bottom), 0, 1e-5);
}

TEST(BoxPlaneCrossings, BottomFaceStraightDownCountsAsCornersInside) {
  XYZ normal = zeroVector3;
  // The bottom face goes from z = 0.5 to -0.5.
  EXPECT_EQ(Crossings(Cube({0, 0, 1.5f}), Cube({0, 0, 0.5f}), normal), 3);
  EXPECT_EQ(normal, (XYZ{0, 0, 1}));
  // Moving away from the nearer border the piercing edges are counted: the
  // four upright edges, each by its two faces.
  normal = zeroVector3;
  EXPECT_EQ(Crossings(Cube({0, 6, 1.5f}), Cube({0, 5, 0.5f}), normal), 4);
}

TEST(BoxPlaneCrossings, CornerBelowThroughoutCountsItsThreeEdges) {
  XYZ axis{1, 1, 0};
  // Both centres are at z = 1, so corner 6 stays at -0.62 and the step only moves sideways.
  BoxCorners S = Cube({0, 0, 1}, axis, 0.6f), E = Cube({0.5f, 0, 1}, axis, 0.6f);
  XYZ normal = zeroVector3;
  EXPECT_EQ(Crossings(S, E, normal), 3);
}

TEST(BoxPlaneCrossings, CrossingOutsideTheRectangleIsNone) {
  XYZ normal = zeroVector3;
  // The same fall as above the middle, but at x 29 to 31, beyond the border at 10.
  EXPECT_EQ(Crossings(Cube({30, 0, 1.5f}), Cube({30, 0, 0.5f}), normal), 0);
}

TEST(BoxTouchesRect, BoxEnclosingASmallRectangle) {
  // The box encloses the rectangle without any side crossing it, so looking at the sides alone
  // would miss the overlap.
  EXPECT_TRUE(BoxTouchesRect(Cube({0, 0, 0}, {0, 0, 1}, 0.3f, 10), {-1, -1, 0}, {1, 1, 0}));
  EXPECT_FALSE(BoxTouchesRect(Cube({0, 0, 20}, {0, 0, 1}, 0.3f, 10), {-1, -1, 0}, {1, 1, 0}));
  EXPECT_TRUE(BoxTouchesRect(Cube({1.5f, 0, 0}), {-1, -1, 0}, {1, 1, 0}));  // a side crosses it
}

TEST(SegmentTouchesRect, CrossesOrLiesInside) {
  struct Case {
    XY p, q;
    bool touches;
  };
  // The touching diagonal y = x + 1 cuts the corner from (-1, 0) to (0, 1); the other, y = x - 3,
  // is still at y = -2 where x = 1.
  const Case cases[] = {
      {{-5, 0}, {5, 0}, true},  {{-5, 5}, {5, 5}, false},  {{0, -5}, {0, 5}, true},
      {{-5, -4}, {4, 5}, true}, {{-5, -8}, {6, 3}, false}, {{2, -5}, {3, 5}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SegmentTouchesRect({-1, -1, 0}, {1, 1, 0}, c.p, c.q), c.touches) << c.p.x << "," << c.p.y;
}

TEST(CrossZeroPlane, WhereASegmentChangesSide) {
  XY out;
  ASSERT_TRUE(CrossZeroPlane({0, 0, 1}, {4, 2, -1}, out));
  ExpectNear(out, {2, 1});
  EXPECT_FALSE(CrossZeroPlane({0, 0, 1}, {4, 2, 0.5f}, out));
  EXPECT_FALSE(CrossZeroPlane({0, 0, 0.0005f}, {4, 2, -0.0004f}, out));  // level within 0.001
}

TEST(EdgeBorderCrossing, LowestHeightOverTheBorderAndTheLinesPassed) {
  // 100000 stands for no border passed, both in the two lines and in the returned height.
  float xLine = 100000, yLine = 100000;
  // The edge meets x = 10 halfway, where its height has fallen from 2 to 0; it passes no y border,
  // so yLine keeps its start value.
  EXPECT_FLOAT_EQ(EdgeBorderCrossing({5, 0, 2}, {15, 0, -2}, kMin, kMax, xLine, yLine), 0);
  EXPECT_EQ(xLine, 10);
  EXPECT_EQ(yLine, 100000);
  EXPECT_EQ(EdgeBorderCrossing({0, 0, 2}, {5, 5, 2}, kMin, kMax, xLine, yLine), 100000);
}

}  // namespace
