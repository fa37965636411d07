// The sides of thick pens: straight runs, mitred and cut corners, closed
// paths, thinning and merging, calligraphy, and loops cut from offsets.
#include "engine/geometry/pen_outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/vector_geometry.h"

namespace {

// Compares each coordinate on its own, since the offsets come from roots and divisions that seldom
// give exact floats.
void ExpectNear(const XY& got, const XY& expected) {
  EXPECT_NEAR(got.x, expected.x, 1e-4);
  EXPECT_NEAR(got.y, expected.y, 1e-4);
}

PenShape Pen(float halfWidth) {
  PenShape pen;
  pen.halfWidth = halfWidth;
  return pen;
}

TEST(PenOutlineTest, AStraightPathIsWidenedAlongItsNormals) {
  const std::vector<XY> path = {{0, 0}, {10, 0}};
  const PenSides sides = BuildPenSides(path, Pen(2), false, true);
  ASSERT_EQ(sides.left.size(), 2u);
  // For a path along +x the right side lies towards +y and the left towards -y, each one half
  // width away.
  ExpectNear(sides.right[0], {0, 2});
  ExpectNear(sides.left[0], {0, -2});
  ExpectNear(sides.right[1], {10, 2});
  ExpectNear(sides.left[1], {10, -2});
  // One point has no direction to widen across, so there are no sides at all.
  EXPECT_TRUE(BuildPenSides(std::vector<XY>{{1, 1}}, Pen(2), false, true).left.empty());
}

TEST(PenOutlineTest, ARightAngleIsMitredAtRootTwoHalfWidths) {
  const std::vector<XY> path = {{0, 0}, {10, 0}, {10, 10}};
  const PenSides sides = BuildPenSides(path, Pen(1), false, true);
  ASSERT_EQ(sides.left.size(), 3u);
  // The offset lines y = -1 and x = 11 meet at (11, -1), so the corner needs just one point on
  // each side.
  ExpectNear(sides.left[1], {11, -1});
  EXPECT_NEAR(Distance(sides.left[1], XY{10, 0}), std::sqrt(2.0f), 1e-4);
  ExpectNear(sides.right[1], {9, 1});
}

TEST(PenOutlineTest, AVerySharpCornerIsCutAtFourHalfWidths) {
  const std::vector<XY> path = {{0, 0}, {100, 0}, {0, 2}};
  const PenSides sides = BuildPenSides(path, Pen(1), false, true);
  ASSERT_EQ(sides.left.size(), 3u);
  // The path turns back at an angle of about 0.02, so an uncut mitre would reach about 1 /
  // sin(0.01) = 100 half widths. Taking the larger distance keeps the check independent of which
  // side is the outer one.
  const float outer = std::max(Distance(sides.left[1], XY{100, 0}), Distance(sides.right[1], XY{100, 0}));
  EXPECT_NEAR(outer, 4, 1e-3);
}

TEST(PenOutlineTest, AClosedSquareEndsOnTheSidesOfItsStart) {
  const std::vector<XY> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  // The last point repeats the first, which makes the path closed. As an open path its left side
  // would start at (0, -1), not at the mitre (-1, -1).
  const PenSides sides = BuildPenSides(square, Pen(1), false, true);
  ASSERT_EQ(sides.left.size(), 5u);
  ExpectNear(sides.left[4], sides.left[0]);
  ExpectNear(sides.right[4], sides.right[0]);
  // The start is mitred with the last segment.
  ExpectNear(sides.left[0], {-1, -1});
}

TEST(PenOutlineTest, ThinningDropsNearPointsButKeepsTheEnd) {
  const std::vector<XY> path = {{0, 0}, {0.2f, 0.1f}, {10, 0}};
  // The middle point is about 0.22 from the start, near for a half width of 2. The last flag turns
  // this thinning on.
  EXPECT_EQ(BuildPenSides(path, Pen(2), false, true).left.size(), 2u);
  EXPECT_EQ(BuildPenSides(path, Pen(2), false, false).left.size(), 3u);
  const std::vector<XY> tiny = {{0, 0}, {0.1f, 0}};
  // Both points are near each other, yet the end must stay: a path thinned to one point would have
  // no sides.
  EXPECT_EQ(BuildPenSides(tiny, Pen(2), false, true).left.size(), 2u);
}

TEST(PenOutlineTest, MergingJoinsSegmentsThatHardlyTurn) {
  const std::vector<XY> path = {{0, 0}, {10, 0}, {20, 0.1f}, {30, 0}, {30, 10}};
  // Thinning is on in both calls, so the missing point comes from merging alone; the slight bends
  // are about 0.6 and 1.1 degrees.
  EXPECT_EQ(BuildPenSides(path, Pen(1), true, true).left.size(), 4u);
  EXPECT_EQ(BuildPenSides(path, Pen(1), false, true).left.size(), 5u);
}

TEST(PenOutlineTest, ACalligraphicPenIsTwiceAsThickAlongItsAngle) {
  PenShape pen = Pen(1);
  // A stretch of 100 adds 100 percent along the angle: the path along x grows from 2 to 4, the one
  // at a right angle to it keeps 2.
  pen.stretch = 100;
  pen.calligraphyAngle = 0;
  const PenSides along = BuildPenSides(std::vector<XY>{{0, 0}, {10, 0}}, pen, false, true);
  const PenSides across = BuildPenSides(std::vector<XY>{{0, 0}, {0, 10}}, pen, false, true);
  EXPECT_NEAR(Distance(along.left[0], along.right[0]), 4, 1e-4);
  EXPECT_NEAR(Distance(across.left[0], across.right[0]), 2, 1e-4);
}

TEST(PenOutlineTest, AThicknessAlongThePathScalesTheSides) {
  PenShape pen = Pen(1);
  // The answer is a percentage of the plain width: at 10 of 20 it is 150, so 2 becomes 3.
  pen.thickness = [](float distance, float total) { return 100 + 100 * distance / total; };
  const PenSides sides = BuildPenSides(std::vector<XY>{{0, 0}, {10, 0}, {20, 0}}, pen, false, true);
  EXPECT_NEAR(Distance(sides.left[0], sides.right[0]), 3, 1e-4) << "half way at the end of the first segment";
}

TEST(PenOutlineTest, ALoopCollapsesOntoItsCrossing) {
  std::vector<XY> path = {{0, 0}, {4, 4}, {6, 3}, {5, 1}, {3, 5}, {0, 8}};
  RemoveLoops(path);
  XY crossing;
  ASSERT_TRUE(GetIntersection(XY{0, 0}, XY{4, 4}, XY{5, 1}, XY{3, 5}, crossing, 0));
  // The points of the loop are moved onto the crossing, about (3.67, 3.67), and not erased, so (3,
  // 5) keeps its index.
  for (size_t q = 1; q <= 3; ++q) ExpectNear(path[q], crossing);
  ExpectNear(path[4], {3, 5});
}

}  // namespace
