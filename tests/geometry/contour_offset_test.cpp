// Paths moved sideways: straight runs, corners of closed paths, points where
// the path turns back, 3D paths and the loops of inner corners.
#include "engine/geometry/contour_offset.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/pen_outline.h"
#include "geometry_test_support.h"

namespace {


// A direction (dx, dy) moves the points towards (dy, -dx), so a run along +x goes to -y. A null
// path gives an empty list.
TEST(ContourOffset, AStraightPathMovesAlongItsLeftNormal) {
  const auto path = geometry_test_support::Stream({0, 0, 10, 0});
  const std::vector<XYZ> moved = ContourOffsetPoints(path.get(), 2, 2, true);
  ASSERT_EQ(moved.size(), 2u);
  geometry_test_support::ExpectNear(moved[0], XYZ{0, -2, 0});
  geometry_test_support::ExpectNear(moved[1], XYZ{10, -2, 0});
  EXPECT_TRUE(ContourOffsetPoints(nullptr, 2, 2, true).empty());
}

TEST(ContourOffset, TheEndsOfAClosedSquareTakeTheCornersMeanDirection) {
  const auto square = geometry_test_support::Stream({0, 0, 10, 0, 10, 10, 0, 10, 0, 0});
  const std::vector<XYZ> moved = ContourOffsetPoints(square.get(), 2, 2, true);
  ASSERT_EQ(moved.size(), 5u);
  // Corners move by the offset itself along the mean direction, not out to where the moved sides
  // would meet: 2 / sqrt(2) = 1.414 on each axis, not 2.
  const float diagonal = 2 / std::sqrt(2.0f);
  geometry_test_support::ExpectNear(moved[0], XYZ{-diagonal, -diagonal, 0});
  geometry_test_support::ExpectNear(moved[4], moved[0]);
  geometry_test_support::ExpectNear(moved[1], XYZ{10 + diagonal, -diagonal, 0});
  geometry_test_support::ExpectNear(moved[2], XYZ{10 + diagonal, 10 + diagonal, 0});
}

TEST(ContourOffset, APointWhereThePathTurnsBackMovesAcrossTheWayOn) {
  const auto back = geometry_test_support::Stream({0, 0, 10, 0, 0, 0});
  const std::vector<XYZ> moved = ContourOffsetPoints(back.get(), 2, 2, false);
  ASSERT_EQ(moved.size(), 3u);
  // The normals before and after this point, (0, -1) and (0, 1), cancel out, so their mean has no
  // direction. The one of the segment that follows is used.
  geometry_test_support::ExpectNear(moved[1], XYZ{10, 2, 0});
}

TEST(ContourOffset, A3DPathKeepsItsDepthAndItsLoops) {
  const auto path = geometry_test_support::Stream({0, 0, 5, 10, 0, 5});
  const std::vector<XYZ> moved = ContourOffsetPoints(path.get(), 3, 1, false);
  ASSERT_EQ(moved.size(), 2u);
  geometry_test_support::ExpectNear(moved[0], XYZ{0, -1, 5});
  geometry_test_support::ExpectNear(moved[1], XYZ{10, -1, 5});
}

TEST(ContourOffset, TheLoopOfAZigzagCollapsesOntoItsCrossing) {
  // Moved by 2, the third and fourth points swap sides and their segments
  // cross the second one.
  const auto zigzag = geometry_test_support::Stream({0, 0, 1, -6, 4, -2, 1, -7, 1, -6});
  const std::vector<XYZ> raw = ContourOffsetPoints(zigzag.get(), 2, 2, false);
  const std::vector<XYZ> cut = ContourOffsetPoints(zigzag.get(), 2, 2, true);
  // The loop's points are overwritten and not removed, so each index still matches its point in
  // the path.
  ASSERT_EQ(cut.size(), 5u);
  // The second moved segment runs from about (0.526, -7.943) to (2.884, -3.660), and the fourth
  // one crosses it 0.355 of the way along.
  geometry_test_support::ExpectNear(cut[2], XYZ{1.3634f, -6.42215f, 0}, 1e-3f);
  EXPECT_EQ(cut[3], cut[2]) << "the loop's points meet at the crossing";
  // Points outside the loop must come out exactly as without the cut.
  for (const size_t kept : {0u, 1u, 4u}) EXPECT_EQ(cut[kept], raw[kept]) << kept;
  EXPECT_NE(raw[2], cut[2]);
}

}  // namespace
