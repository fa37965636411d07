// The outline model: the point pipeline and its caches, laces, edit points,
// groups of outlines, attribute changes, and the measures and tests on the
// generated points.
#include "engine/platform/outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/geometry/hit_test.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/script/types/value.h"
#include "tests/platform/outline_device_fixture.h"
#include "tests/platform/outline_fixture.h"

namespace {

using testing_support::OutlineTest;
using OutlineModelTest = OutlineTest;

TEST_F(OutlineModelTest, APlainOutlineHasNoPointsAndOnePixelBounds) {
  auto* group = new OutlineGroup(nullptr, holder);
  EXPECT_EQ(group->GetDrawPoints(), nullptr);
  EXPECT_EQ(group->InternalPointNumber(), 0);
  const float pixel = GetScreenMetrics().pixelUnit[0];
  // The qualified call runs Outline's own version, whatever the group overrides. The box is one
  // pixel wide and high at the origin rather than of no size.
  EXPECT_EQ(group->Outline::BoundRect(0), (XYWH{0, 0, pixel, pixel}));
  EXPECT_FLOAT_EQ(group->CurveLength(), 0);
}

// The pattern replaces each segment, so two segments times three pattern points give six. Along
// the segment the pattern is stretched to the segment's length, but its height stays: on the first
// segment, 2 long, (0.5, 1) becomes (1, 1). On the second, 3 long and pointing along +y, the same
// point lies 1.5 along and 1 towards -x, at (1, 1.5).
TEST_F(OutlineModelTest, ALaceIsLaidAlongEverySegment) {
  auto* line = Make<OutlineCurveLine>({{0, 0, 0}, {2, 0, 0}, {2, 3, 0}});
  auto* pattern = Make<OutlineCurveLine>({{0, 0, 0}, {0.5f, 1, 0}, {1, 0, 0}});
  line->lace = pattern;
  const std::vector<XYZ> laced = DrawPoints(line);
  ASSERT_EQ(laced.size(), 6u);
  EXPECT_EQ(laced[1], (XYZ{1, 1, 0}));
  EXPECT_NEAR(laced[4].x, 1, 1e-5) << "turned a quarter onto the second segment";
  EXPECT_NEAR(laced[4].y, 1.5f, 1e-5);
  // The laced points stand for the inter points from now on.
  EXPECT_EQ(InterPoints(line).size(), 6u);
  line->lace = nullptr;
}

// The segment starts at x = 2 and is 2 long, so (0.5, 1) lies 1 along it, at x = 1. The half turn
// takes its height to the other side, y = -1.
TEST_F(OutlineModelTest, ALaceAlongMinusXTurnsByAHalfTurn) {
  auto* line = Make<OutlineCurveLine>({{2, 0, 0}, {0, 0, 0}});
  auto* pattern = Make<OutlineCurveLine>({{0, 0, 0}, {0.5f, 1, 0}, {1, 0, 0}});
  line->lace = pattern;
  const std::vector<XYZ> laced = DrawPoints(line);
  ASSERT_EQ(laced.size(), 3u);
  EXPECT_NEAR(laced[1].x, 1, 1e-5);
  EXPECT_NEAR(laced[1].y, -1, 1e-5);
  line->lace = nullptr;
}

TEST_F(OutlineModelTest, ALaceTooThinIsIgnored) {
  auto* line = Make<OutlineCurveLine>({{0, 0, 0}, {2, 0, 0}});
  // Stretching this pattern to the segment would take a factor of 2 / 0.00005 = 40000; the line
  // keeps its plain points instead.
  auto* pattern = Make<OutlineCurveLine>({{0, 0, 0}, {0.00005f, 1, 0}});
  line->lace = pattern;
  EXPECT_EQ(DrawPoints(line), (std::vector<XYZ>{{0, 0, 0}, {2, 0, 0}}));
  line->lace = nullptr;
}

// The pattern is a child of the group as well as its lace. Counted as a member it would bring the
// group to five points; the two are those of the line. The line itself sits one group further down
// and still takes the lace: one segment times three pattern points.
TEST_F(OutlineModelTest, ALaceOnAGroupAppliesToItsMembersButIsNoMember) {
  auto* group = new OutlineGroup(nullptr, holder);
  auto* inner = new OutlineGroup(nullptr, group);
  auto* line = Make<OutlineCurveLine>({{0, 0, 0}, {2, 0, 0}}, inner);
  auto* pattern = Make<OutlineCurveLine>({{0, 0, 0}, {0.5f, 1, 0}, {1, 0, 0}}, group);
  group->lace = pattern;
  EXPECT_EQ(group->InternalPointNumber(), 2) << "the group's own points leave its lace out";
  EXPECT_EQ(DrawPoints(line).size(), 3u);
  group->lace = nullptr;
}

TEST_F(OutlineModelTest, EditPointsAreResampledOnceAndAdded) {
  auto* curve = Make<OutlineCurveCatmull>({{0, 0, 0}, {4, 0, 0}});
  curve->step = 2;
  // One float is given for a curve of three points with two floats each. Building the points
  // stretches the block to six floats, the 7 first and nothing added to the rest, and stores it
  // back, so a later build finds a block of the right length.
  curve->editPoints = NewFloatsBlock(std::vector<float>{7});
  const std::vector<XYZ> moved = InterPoints(curve);
  ASSERT_EQ(moved.size(), 3u);
  EXPECT_FLOAT_EQ(moved[0].x, 7) << "a single edit value moves the first float only";
  EXPECT_FLOAT_EQ(moved[1].y, 0);
  EXPECT_EQ(FloatsOfBlock(curve->editPoints).size(), 6u) << "kept resampled";
}

// Two members of two points give four, and closing the single stroke adds the first point again as
// the fifth. The joint at (10, 0) is there twice and adds no length; the closing edge from (10,
// 10) to (0, 0) adds the square root of 200.
TEST_F(OutlineModelTest, ASingleStrokeClosedGroupGetsOneMorePoint) {
  auto* group = new OutlineGroup(nullptr, holder);
  group->style = kOutlineSingleStroke | kOutlineClosePath;
  Make<OutlineCurveLine>({{0, 0, 0}, {10, 0, 0}}, group);
  Make<OutlineCurveLine>({{10, 0, 0}, {10, 10, 0}}, group);
  const std::vector<XYZ> points = InterPoints(group);
  ASSERT_EQ(points.size(), 5u);
  EXPECT_EQ(points.back(), (XYZ{0, 0, 0}));
  EXPECT_FLOAT_EQ(group->CurveLength(), 10 + 10 + std::sqrt(200.0f));
  group->style = 0;
  // The style was written straight into the field without a notice, so the cached points must be
  // dropped by hand. Otherwise the count would still be that of the closed stroke.
  group->ClearInternalPoints();
  EXPECT_EQ(group->InternalPointNumber(), 4);
  EXPECT_FLOAT_EQ(group->CurveLength(), 20) << "separate strokes add up";
}

TEST_F(OutlineModelTest, AChangeOfAMemberDropsTheGroupsPoints) {
  auto* outer = new OutlineGroup(nullptr, holder);
  auto* inner = new OutlineGroup(nullptr, outer);
  auto* line = Make<OutlineCurveLine>({{0, 0, 0}, {1, 0, 0}}, inner);
  outer->Initialize();
  inner->Initialize();
  // Asking for the count first makes the outer group build and keep its points, so that the change
  // below has something to drop.
  EXPECT_EQ(outer->InternalPointNumber(), 2);
  line->step = 2;
  // The new value must be in the field before the notice goes out. The notice climbs two levels,
  // through the inner group to the outer one, and step 2 turns the one segment into three points.
  line->WhenAttributeChanged(&line->step);
  EXPECT_EQ(outer->InternalPointNumber(), 3);
}

TEST_F(OutlineModelTest, TheStyleRefusesItsOwnValueAndASwitchOfDimension) {
  auto* line = Make<OutlineCurveLine>({{0, 0, 0}, {1, 0, 0}});
  // AllowAttrChange is asked before a value is written: it gets the address of the field and the
  // value meant for it. A false answer refuses the change.
  TaggedValue value;
  value.value.u = 0;
  EXPECT_FALSE(line->AllowAttrChange(&line->style, value)) << "the current value";
  value.value.u = kOutline3D;
  EXPECT_FALSE(line->AllowAttrChange(&line->style, value));
  value.value.u = kOutlineClosePath;
  EXPECT_TRUE(line->AllowAttrChange(&line->style, value));
}

TEST_F(OutlineModelTest, PointsAtLengthsOnACurve) {
  auto* line = Make<OutlineCurveLine>({{0, 0, 0}, {50, 0, 0}});
  const float lengths[] = {1, 2, 99};
  XYZ points[3] = {};
  XYZ directions[3] = {};
  // The line is 50 long, so 99 lies beyond its end: the call answers -1 and marks that point as
  // unset, but the points for the other lengths are filled in all the same.
  EXPECT_EQ(line->CalculatePointsAtLength(3, 0, lengths, points, directions, false), -1);
  EXPECT_EQ(points[1], (XYZ{2, 0, 0}));
  EXPECT_EQ(points[2], kUnsetPoint);
  XYZ point{};
  XYZ direction{};
  EXPECT_EQ(line->CalculatePointAtLength(25, point, direction), 0);
  EXPECT_EQ(point, (XYZ{25, 0, 0}));
  // The foot of (49, 1) on the line lies at 49, yet the answer is 50, the length at the end point:
  // don't take the result for the length at the foot.
  EXPECT_FLOAT_EQ(line->CalculateLengthAtPoint(XYZ{49, 1, 0}), 50);
  // Both ends count among the points, so three points leave two gaps of 25.
  const std::vector<XYZ> even = line->GetEvenPoints(3);
  EXPECT_EQ(even, (std::vector<XYZ>{{0, 0, 0}, {25, 0, 0}, {50, 0, 0}}));
  EXPECT_TRUE(line->GetEvenPoints(0).empty());
}

TEST_F(OutlineModelTest, PointsAtLengthsOnSeparateStrokesGoToEachStroke) {
  auto* group = new OutlineGroup(nullptr, holder);
  Make<OutlineCurveLine>({{0, 0, 0}, {10, 0, 0}}, group);
  Make<OutlineCurveLine>({{0, 5, 0}, {10, 5, 0}}, group);
  const float lengths[] = {5, 15};
  XYZ points[2] = {};
  XYZ directions[2] = {};
  // Lengths run on from one stroke to the next in the order of the members: 15 is past the first
  // stroke's 10, so it lies 5 along the second, at (5, 5).
  group->CalculatePointsAtLength(2, 0, lengths, points, directions, false);
  EXPECT_EQ(points[0], (XYZ{5, 0, 0}));
  EXPECT_EQ(points[1], (XYZ{5, 5, 0}));
}

TEST_F(OutlineModelTest, OrientationInsideAndHitTests) {
  auto* square = Make<OutlineCurveLine>({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
  EXPECT_EQ(square->IsClockwise(0.1f), 1);
  // Reversing the order of the points changes the sign of the direction but not what is inside;
  // the tests below run on the reversed square.
  square->DirectionReverse();
  EXPECT_EQ(square->IsClockwise(0.1f), -1);
  // The answer has more than two values: 1 inside, 0 on an edge and -1 on a vertex. Used as a
  // plain truth value, -1 would count as inside and 0 as outside.
  EXPECT_EQ(Outline::IsInside(square->GetInterPoints(), XY{0, 0}), -1) << "on a vertex";
  EXPECT_EQ(Outline::IsInside(square->GetInterPoints(), XY{0, 5}), 0) << "on an edge";
  EXPECT_EQ(Outline::IsInside(square->GetInterPoints(), XY{5, 5}), 1);
  EXPECT_EQ(square->HitTest(5, 5, 1u), kHitInside);
  // The last argument selects what may be reported: with no bit set, a point in the middle of the
  // square gives 0 too.
  EXPECT_EQ(square->HitTest(5, 5, 0u), 0u);
  EXPECT_EQ(square->HitTest(20, 5, 1u), 0u);
}

TEST_F(OutlineModelTest, TransformsMoveTheCachedPoints) {
  auto* group = new OutlineGroup(nullptr, holder);
  group->style = kOutlineSingleStroke;
  Make<OutlineCurveLine>({{0, 0, 0}, {1, 0, 0}}, group);
  // The offsets stand in the last column: x becomes 2x + 1 and y becomes 2y, which takes (0, 0) to
  // (1, 0) and (1, 0) to (3, 0).
  Matrix3 m = {{2, 0, 1}, {0, 2, 0}, {0, 0, 1}};
  group->Transform(m);
  EXPECT_EQ(InterPoints(group), (std::vector<XYZ>{{1, 0, 0}, {3, 0, 0}}));
  // Both points have y = 0, so the scale by 3 leaves them and the move then sets y to 1. In the
  // other order y would end at 3.
  group->ScaleAtOrigon(1, 3);
  group->Translate(0, 1);
  EXPECT_EQ(InterPoints(group), (std::vector<XYZ>{{1, 1, 0}, {3, 1, 0}}));
}

TEST_F(OutlineModelTest, PenSidesFollowThePointsUntilTheyChange) {
  auto* line = Make<OutlineCurveLine>({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  PenShape pen;
  pen.halfWidth = 1;
  line->MakeUniformOutlines(pen, true);
  ASSERT_NE(line->LeftSidePoints(), nullptr);
  // The sides of the two segments are lengthened until they meet. On the left, y = -1 beside the
  // first and x = 11 beside the second cross at (11, -1); on the right the corner is (9, 1).
  EXPECT_EQ(PathPoint(line->LeftSidePoints(), 2, 1), (XYZ{11, -1, 0}));
  EXPECT_EQ(PathPoint(line->RightSidePoints(), 2, 1), (XYZ{9, 1, 0}));
  line->Translate(1, 0);
  // The sides belong to the points they were made from. A move drops them, and they stay null
  // until MakeUniformOutlines is called again.
  EXPECT_EQ(line->LeftSidePoints(), nullptr);
  auto* group = new OutlineGroup(nullptr, holder);
  auto* member = Make<OutlineCurveLine>({{0, 0, 0}, {10, 0, 0}}, group);
  group->MakeUniformOutlines(pen, true);
  EXPECT_NE(member->LeftSidePoints(), nullptr) << "separate strokes each get their sides";
}

TEST_F(OutlineModelTest, AGroupAnswersItsFirstHitMemberOrNone) {
  testing_support::UnitPixelDeviceGC areas;  // where the members' filled areas are made
  auto* group = new OutlineGroup(nullptr, holder);
  Make<OutlineCurveLine>({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}}, group);
  auto* second = Make<OutlineCurveLine>({{20, 0, 0}, {30, 0, 0}, {30, 10, 0}, {20, 10, 0}, {20, 0, 0}}, group);
  unsigned long status = 0;
  Outline* hit = nullptr;
  EXPECT_FLOAT_EQ(group->HitTest(25, 5, status, hit), 0);
  EXPECT_EQ(hit, second);
  EXPECT_EQ(status & kHitInside, kHitInside);
  // (15, 5) lies in the gap between the squares. A miss is told by the distance 100000 and by
  // resetting the member found before to null, so an old pointer doesn't linger.
  EXPECT_FLOAT_EQ(group->HitTest(15, 5, status, hit), 100000);
  EXPECT_EQ(hit, nullptr);
  float length = 0;
  XY foot{};
  XY direction{};
  EXPECT_TRUE(group->EdgeHitStatus(30.1f, 5, 0.5f, length, foot, direction));
  // The length is measured within the member that was hit: 10 along its first edge and 5 up the
  // second. The 40 around the first square are not added.
  EXPECT_FLOAT_EQ(length, 15);
  EXPECT_FALSE(group->EdgeHitStatus(100000, 5, 0.5f, length, foot, direction));
}

// At a shared corner two segments meet, and the count must still fit the passing: once where the
// line goes through to the other side, twice where it enters and leaves at the same point.
// Counting both segments in each case would give four crossings for the row through the side
// corners instead of two.
TEST_F(OutlineModelTest, ALineCrossesAnOutlineWherePassingThroughItsVertices) {
  // A diamond: a row through its side corners passes through them once
  // each; a row through its top corner only touches it.
  auto* diamond = Make<OutlineCurveLine>({{5, 0, 0}, {10, 5, 0}, {5, 10, 0}, {0, 5, 0}, {5, 0, 0}});
  const struct {
    XY from, to;
    std::vector<XY> expected;
  } cases[] = {
      {{-1, 5}, {11, 5}, {{0, 5}, {10, 5}}},           // through the side corners
      {{-1, 2.5f}, {11, 2.5f}, {{2.5f, 2.5f}, {7.5f, 2.5f}}},
      {{-1, 0}, {11, 0}, {{5, 0}, {5, 0}}},            // touching the top corner: twice
      {{5, -1}, {5, 11}, {{5, 0}, {5, 10}}},            // through both corners upright
      {{2.5f, -1}, {2.5f, 11}, {{2.5f, 2.5f}, {2.5f, 7.5f}}},
      {{-1, 2.5f}, {4, 2.5f}, {{2.5f, 2.5f}}},          // a line that ends inside
      {{-1, -1}, {11, 11}, {{2.5f, 2.5f}, {7.5f, 7.5f}}},  // slanting
  };
  for (const auto& c : cases) {
    std::vector<XY> hits;
    const int n = diamond->IntersectionWithLine(c.from, c.to, hits, true);
    EXPECT_EQ(n, int(c.expected.size())) << c.from.x << "," << c.from.y;
    // The crossings come sorted by x; those of an upright line in any order.
    std::sort(hits.begin(), hits.end(), [](const XY& l, const XY& r) { return l.x < r.x || (l.x == r.x && l.y < r.y); });
    // The sizes must agree before the loop uses one index for both lists.
    ASSERT_EQ(hits.size(), c.expected.size());
    for (size_t i = 0; i < hits.size(); ++i) {
      EXPECT_NEAR(hits[i].x, c.expected[i].x, 1e-4);
      EXPECT_NEAR(hits[i].y, c.expected[i].y, 1e-4);
    }
  }
  std::vector<XY> first;
  // With the last argument false the search ends at the first crossing. The list then holds two
  // entries for a result of 1, so its size can't serve as the count.
  EXPECT_EQ(diamond->IntersectionWithLine({-1, 2.5f}, {11, 2.5f}, first, false), 1);
  ASSERT_EQ(first.size(), 2u) << "the crossing and the crossed segment";
  auto* empty = new OutlineCurveLine("empty", holder);
  std::vector<XY> none;
  // An outline without points answers with kNoOutlinePoints instead of a count of crossings.
  EXPECT_EQ(empty->IntersectionWithLine({0, 0}, {1, 0}, none, true), Outline::kNoOutlinePoints);

  auto* group = new OutlineGroup(nullptr, holder);
  Make<OutlineCurveLine>({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}}, group);
  Make<OutlineCurveLine>({{20, 0, 0}, {30, 0, 0}, {30, 10, 0}, {20, 10, 0}, {20, 0, 0}}, group);
  std::vector<XY> both;
  // The row at y = 5 crosses the upright edges at x = 0, 10, 20 and 30.
  EXPECT_EQ(group->IntersectionWithLine({-1, 5}, {31, 5}, both, true), 4) << "separate strokes add up";
}

TEST_F(OutlineModelTest, SectionLengthsSumRunsOfSegments) {
  // Two sections of four segments each.
  auto* bezier = Make<OutlineCurveBezier>({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {3, 5, 0}});
  bezier->step = 4;
  // The step was written without a notice; points built with the old step have to go before the
  // measuring.
  bezier->ClearInternalPoints();
  // One element more than there are sections: three elements split the eight segments into two
  // runs of four. The -7 shows which elements were written.
  std::vector<float> sections(3, -7.0f);
  EXPECT_FLOAT_EQ(bezier->Outline::CurveLength(sections), 8);
  EXPECT_FLOAT_EQ(sections[0], 3);
  EXPECT_FLOAT_EQ(sections[1], 5);
  EXPECT_FLOAT_EQ(sections[2], -7) << "the last element is left alone";
  EXPECT_FLOAT_EQ(bezier->cachedLength, 8);
  // Two elements leave one run, so the whole length of 8 lands in the first.
  std::vector<float> whole(2, 0.0f);
  bezier->Outline::CurveLength(whole);
  EXPECT_FLOAT_EQ(whole[0], 8);
  // A Line gives every segment its own element.
  auto* line = Make<OutlineCurveLine>({{0, 0, 0}, {3, 4, 0}, {3, 0, 0}});
  // The Line's own version needs no spare element: two segments fill both, 5 for (0, 0) to (3, 4)
  // and 4 for the way back down.
  std::vector<float> segments(2);
  EXPECT_FLOAT_EQ(line->CurveLength(segments), 9);
  EXPECT_EQ(segments, (std::vector<float>{5, 4}));
  auto* group = new OutlineGroup(nullptr, holder);
  std::vector<float> none(3, 1.0f);
  EXPECT_FLOAT_EQ(group->CurveLength(none), 0);
  // Without points the list is emptied, so a caller can't go on using the size it passed in.
  EXPECT_TRUE(none.empty());
}

TEST_F(OutlineModelTest, PointsAtLengthsAcrossSiblings) {
  auto* first = Make<OutlineCurveLine>({{0, 0, 0}, {10, 0, 0}});
  auto* second = Make<OutlineCurveLine>({{0, 5, 0}, {4, 5, 0}});
  XYZ point{};
  XYZ direction{};
  // The siblings are walked in order and their lengths taken off: 12 - 10 leaves 2 on the second
  // line, at (2, 5). The return value names the sibling the point lies on.
  EXPECT_EQ(first->CalculateTotalPointAtLength(12, point, direction), second);
  EXPECT_EQ(point, (XYZ{2, 5, 0}));
  EXPECT_EQ(second->CalculateTotalPointAtLength(3, point, direction), first) << "measured from the first sibling";
  EXPECT_EQ(point, (XYZ{3, 0, 0}));
  // 14 is exactly 10 + 4, and the end is already outside: lengths must stay below the total, or
  // there is no sibling and the point is unset.
  EXPECT_EQ(first->CalculateTotalPointAtLength(14, point, direction), nullptr);
  EXPECT_EQ(point, kUnsetPoint);

  const float lengths[] = {5, 12, 20};
  XYZ points[3];
  XYZ directions[3];
  first->CalculateTotalPointsAtLength(3, lengths, points, directions);
  EXPECT_EQ(points[0], (XYZ{5, 0, 0}));
  EXPECT_EQ(points[1], (XYZ{2, 5, 0}));
  EXPECT_EQ(points[2], kUnsetPoint);

  // Without a parent there are no siblings to walk, so the outline is measured by itself. No tree
  // owns it either, which is why it is freed by hand.
  auto* alone = new OutlineCurveLine(nullptr, nullptr);
  alone->SetControlPoints(std::vector<XYZ>{{0, 0, 0}, {2, 0, 0}});
  EXPECT_EQ(alone->CalculateTotalPointAtLength(1, point, direction), alone);
  EXPECT_EQ(point, (XYZ{1, 0, 0}));
  TreeNode::Free(alone);
}

TEST_F(OutlineModelTest, PointsRebuiltAfterADropReuseTheBlocksOfTheOldOnes) {
  auto* group = new OutlineGroup(nullptr, holder);
  group->style |= kOutlineSingleStroke;
  group->Initialize();
  auto* bezier = Make<OutlineCurveBezier>({{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}}, group);
  Make<OutlineCurveLine>({{4, 0, 0}, {8, 0, 0}}, group);
  PenShape pen;
  pen.halfWidth = 0.5f;
  const std::vector<XYZ> first = InterPoints(group);
  bezier->MakeUniformOutlines(pen, false);
  const XYZ firstSide = PathPoint(bezier->LeftSidePoints(), 2, 3);
  // The count is taken after the first build of the points and the sides, so the blocks these
  // needed are not held against the redraws.
  const long made = PointStreamBlocksMade();
  for (int redraw = 0; redraw < 50; ++redraw) {
    group->ClearInternalPoints();
    // Comparing the points as well as the count shows that a reused block holds the full new
    // content.
    ASSERT_EQ(InterPoints(group), first);
    bezier->MakeUniformOutlines(pen, false);
    ASSERT_EQ(PathPoint(bezier->LeftSidePoints(), 2, 3), firstSide);
  }
  EXPECT_EQ(PointStreamBlocksMade(), made) << "each rebuild wrote into the block of the points it dropped";
  // More points than the kept block holds take a new block once; fewer fit
  // into the larger block kept.
  bezier->step = 20;
  bezier->WhenAttributeChanged(&bezier->step);
  EXPECT_EQ(InterPoints(bezier).size(), 21u);
  EXPECT_EQ(PointStreamBlocksMade(), made + 1);
  bezier->step = 10;
  bezier->WhenAttributeChanged(&bezier->step);
  EXPECT_EQ(InterPoints(bezier).size(), 11u);
  EXPECT_EQ(InterPoints(group), first);
  EXPECT_EQ(PointStreamBlocksMade(), made + 1);
}

}  // namespace
