// The curve kinds: how many points each generates, where they lie, the
// default and limits of the step, and the edges the kinds leave open.
#include "engine/platform/outline_curves.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/hit_test.h"

#include "tests/platform/outline_fixture.h"

namespace {

using testing_support::OutlineTest;
using OutlineCurvesTest = OutlineTest;

// For points that are calculated and may be off by rounding. Points that are only copied are
// compared exactly instead.
void ExpectNear(const XYZ& got, const XYZ& expected) {
  EXPECT_NEAR(got.x, expected.x, 1e-4);
  EXPECT_NEAR(got.y, expected.y, 1e-4);
  EXPECT_NEAR(got.z, expected.z, 1e-4);
}

TEST_F(OutlineCurvesTest, ALineSplitsEachSegmentIntoStepPieces) {
  auto* line = Make<OutlineCurveLine>({{0, 0, 0}, {3, 0, 0}});
  EXPECT_EQ(line->step, 1);
  EXPECT_EQ(InterPoints(line), (std::vector<XYZ>{{0, 0, 0}, {3, 0, 0}})) << "step 1 copies the control points";
  line->step = 3;
  // Assigning to step does not drop the points generated by the first call, so they have to be
  // cleared by hand before the new step can show.
  line->ClearInternalPoints();
  // Each segment gives step points, and the last end point is added once: 1 · 3 + 1 = 4.
  EXPECT_EQ(InterPoints(line), (std::vector<XYZ>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
  EXPECT_EQ(line->CurveType(), kOutlineKindLine);
}

TEST_F(OutlineCurvesTest, ABezierUsesWholeSectionsOnly) {
  struct Case {
    int controls;
    int sections;
  };
  // Each section needs three points beyond its starting anchor, so the number of sections is
  // (controls - 1) / 3 in whole numbers: 1 for 4, 5 and 6 control points, 2 for 7. Points left
  // over are ignored. Seven points at step 5 give 2 · 5 + 1 = 11 points, ending on control point
  // 6.
  for (const Case& c : {Case{4, 1}, Case{5, 1}, Case{6, 1}, Case{7, 2}}) {
    std::vector<XYZ> points;
    for (int i = 0; i < c.controls; ++i) points.push_back({float(i), float(i % 2), 0});
    auto* bezier = Make<OutlineCurveBezier>(points);
    bezier->step = 5;
    EXPECT_EQ(bezier->InternalPointNumber(), c.sections * 5 + 1) << c.controls << " control points";
    EXPECT_EQ(InterPoints(bezier).back(), points[size_t(3 * c.sections)]) << "ends on the last anchor";
  }
}

TEST_F(OutlineCurvesTest, ABezierOfStepZeroGeneratesWithTenAndKeepsIt) {
  auto* bezier = Make<OutlineCurveBezier>({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}});
  bezier->step = 0;
  // Asking for the number is enough to replace the step of 0, so this call changes the curve: one
  // section of 10 steps plus the end point makes 11.
  EXPECT_EQ(bezier->InternalPointNumber(), 11);
  EXPECT_EQ(bezier->step, 10);
}

TEST_F(OutlineCurvesTest, ABezierWithOneUsablePointIsThatPoint) {
  auto* bezier = Make<OutlineCurveBezier>({{4, 5, 0}, {6, 7, 0}});
  // Two control points do not make a section, so only the starting anchor counts and (6, 7) is
  // left out.
  EXPECT_EQ(bezier->PointNumber(), 1);
  EXPECT_EQ(InterPoints(bezier), (std::vector<XYZ>{{4, 5, 0}}));
}

TEST_F(OutlineCurvesTest, ACatmullRomCurveThroughTwoPointsIsStraight) {
  auto* curve = Make<OutlineCurveCatmull>({{0, 0, 0}, {2, 4, 0}});
  curve->step = 4;
  const std::vector<XYZ> points = InterPoints(curve);
  ASSERT_EQ(points.size(), 5u);
  // Both control points lie on y = 2x, and so must the points generated between them.
  for (const XYZ& p : points) EXPECT_NEAR(p.y, 2 * p.x, 1e-5);
  EXPECT_EQ(points.front(), (XYZ{0, 0, 0}));
  ExpectNear(points.back(), {2, 4, 0});
  // ClosePath is not the Catmull-Rom curve's.
  curve->style |= kOutlineClosePath;
  curve->ClearInternalPoints();
  // If the style were honoured, the last point would be back at (0, 0).
  ExpectNear(InterPoints(curve).back(), {2, 4, 0});
}

TEST_F(OutlineCurvesTest, ABSplineOfTwoPointsStartsAFifthOfTheWayInAndClosesOnItsStart) {
  auto* spline = Make<OutlineCurveBSpline>({{0, 0, 0}, {6, 12, 0}, {12, 0, 0}});
  spline->step = 0;
  const std::vector<XYZ> open = InterPoints(spline);
  // Three control points make two sections, and the step of 0 is replaced by 10: 2 · 10 + 1 = 21.
  ASSERT_EQ(open.size(), 21u);
  EXPECT_EQ(spline->step, 10);
  EXPECT_EQ(spline->stepLastUsed, 10);
  // A uniform B-spline does not pass through its control points but weights three neighbours by
  // 1/6, 4/6 and 1/6. Here the neighbour before the first point counts as (0, 0), like the first
  // point itself, which leaves 6 / 6 = 1 and 12 / 6 = 2.
  ExpectNear(open.front(), {1, 2, 0});
  spline->style |= kOutlineClosePath;
  spline->ClearInternalPoints();
  const std::vector<XYZ> closed = InterPoints(spline);
  // Compared exactly: the closed curve must end on the very same values, not merely near them.
  EXPECT_EQ(closed.back(), closed.front());
  auto* single = Make<OutlineCurveBSpline>({{1, 1, 0}});
  // A single point gives a B-spline no section and hence no points at all, whereas the Bezier and
  // Hermite curves return that one point.
  EXPECT_EQ(single->GetInterPoints(), nullptr);
}

TEST_F(OutlineCurvesTest, APendingVFlipMirrorsTheStartPointAboutTheControlPoints) {
  auto* spline = Make<OutlineCurveBSpline>({{0, 0, 0}, {10, 10, 0}});
  spline->startPoint = {-5, 2, 0};
  spline->style |= kOutlineVFlip;
  // The style bit only marks the flip as pending. This call carries it out on the stored points
  // and then clears the bit, so that the next call does not flip them back.
  spline->GetInterPoints();
  // The control points span y from 0 to 10, so y becomes 10 - y: the start point goes from 2 to 8,
  // and x stays.
  EXPECT_EQ(spline->startPoint, (XYZ{-5, 8, 0}));
  EXPECT_EQ(spline->ControlPoints(), (std::vector<XYZ>{{0, 10, 0}, {10, 0, 0}}));
  EXPECT_FALSE(spline->style & kOutlineVFlip);
}

TEST_F(OutlineCurvesTest, AHermiteCurveMakesChordTangentsAndKeepsThem) {
  auto* hermite = Make<OutlineCurveHermite>({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  hermite->step = 4;
  const std::vector<XYZ> points = InterPoints(hermite);
  // Two sections of 4 steps plus the end point make 9 points, so index 4 is the joint at the
  // middle control point.
  ASSERT_EQ(points.size(), 9u);
  EXPECT_EQ(points.front(), (XYZ{0, 0, 0}));
  ExpectNear(points[4], {10, 0, 0});
  ExpectNear(points.back(), {10, 10, 0});
  // No tangents were given, so these were made while generating. There are two floats per point:
  // index 0 belongs to the first point, whose chord runs along x, and 4 and 5 to the last, whose
  // chord runs along y.
  const std::span<float> tangents = FloatsOfBlock(hermite->tangents);
  ASSERT_EQ(tangents.size(), 6u);
  EXPECT_FLOAT_EQ(tangents[0], 0.1f);
  EXPECT_FLOAT_EQ(tangents[4], 0.0f);
  EXPECT_FLOAT_EQ(tangents[5], 0.1f);
}

TEST_F(OutlineCurvesTest, AHermiteCurveOfOnePointOrANegativeStepIsOnePoint) {
  auto* single = Make<OutlineCurveHermite>({{3, 4, 0}});
  EXPECT_EQ(InterPoints(single), (std::vector<XYZ>{{3, 4, 0}}));
  auto* negative = Make<OutlineCurveHermite>({{0, 0, 0}, {5, 5, 0}});
  negative->step = -7;
  // With no steps, a single point remains, and it is the end of the curve rather than its start. A
  // step of 0 is not raised to 10 here as it is for a Bezier.
  EXPECT_EQ(InterPoints(negative), (std::vector<XYZ>{{5, 5, 0}})) << "a negative step counts as 0";
}

TEST_F(OutlineCurvesTest, AStepTooLargeForMemoryGeneratesNothing) {
  for (Outline* curve : std::initializer_list<Outline*>{
           Make<OutlineCurveLine>({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), Make<OutlineCurveBezier>({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}}),
           Make<OutlineCurveBSpline>({{0, 0, 0}, {1, 0, 0}}), Make<OutlineCurveCatmull>({{0, 0, 0}, {1, 0, 0}}),
           Make<OutlineCurveHermite>({{0, 0, 0}, {1, 0, 0}})}) {
    // The step itself fits into 32 bits, but the line has two segments and would need
    // 4,000,000,001 points, which does not. The answer must be null for both kinds of excess, a
    // count too large and a block too large.
    curve->step = 2000000000;
    EXPECT_EQ(curve->GetInterPoints(), nullptr) << curve->CurveType();
  }
}

TEST_F(OutlineCurvesTest, A3DCurveKeepsItsDepth) {
  auto* line = new OutlineCurveLine(nullptr, holder);
  // The style is set before the points go in, so that they are stored with their z. This is why
  // the line is not built with Make, which takes the points at once.
  line->style |= kOutline3D;
  line->SetControlPoints(std::vector<XYZ>{{0, 0, 0}, {0, 0, 4}});
  line->step = 2;
  EXPECT_EQ(InterPoints(line), (std::vector<XYZ>{{0, 0, 0}, {0, 0, 2}, {0, 0, 4}}));
  // The whole length lies in z; measured flat, it would be 0.
  EXPECT_FLOAT_EQ(line->CurveLength(), 4);
}

TEST_F(OutlineCurvesTest, EditingMovesTheControlPointsAndDropsThePoints) {
  auto* line = Make<OutlineCurveLine>({{0, 0, 0}, {4, 2, 0}});
  EXPECT_FLOAT_EQ(line->CurveLength(), std::sqrt(20.0f));
  line->Translate(1, 1);
  EXPECT_EQ(InterPoints(line), (std::vector<XYZ>{{1, 1, 0}, {5, 3, 0}}));
  // Without a given axis the curve is mirrored about its own middle. Its x runs from 1 to 5, so
  // the axis is 3 and x becomes 6 - x, which swaps the two ends.
  line->HFlip(kUnsetCoordinate);
  EXPECT_EQ(line->ControlPoints(), (std::vector<XYZ>{{5, 1, 0}, {1, 3, 0}}));
  line->DirectionReverse();
  EXPECT_EQ(line->ControlPoints(), (std::vector<XYZ>{{1, 3, 0}, {5, 1, 0}}));
  // An index outside the points yields a zero point instead of failing.
  EXPECT_EQ(line->GetPoint(-1), (XYZ{0, 0, 0}));
  EXPECT_EQ(line->BoundRect(0), (XYWH{1, 1, 4, 2}));
}

// The starting values, such as node 99 and length -1, differ from the results the tests expect, so
// an output that was never written stands out.
struct NodeHit {
  bool hit = false;
  int node = 99;
  unsigned long status = 0;
  float length = -1;
};

// Gathers the output arguments of NodeHitStatus into one value. The position and direction are
// required by the call but not passed on.
NodeHit HitNode(Outline* curve, float x, float y, float tolerance = 0.2f) {
  NodeHit result;
  XY at{};
  XY direction{};
  result.hit = curve->NodeHitStatus(x, y, tolerance, result.node, result.length, at, direction, result.status, nullptr);
  return result;
}

TEST_F(OutlineCurvesTest, NodeHitsReportControlPointsAndSections) {
  auto* bezier = Make<OutlineCurveBezier>({{0, 0, 0}, {0.1f, 0, 0}, {2, 2, 0}, {3, 0, 0}, {4, -2, 0}, {5, -2, 0}, {6, 0, 0}});
  // The anchor lies at distance 0 and the handle at 0.1, both within the tolerance of 0.2. The
  // handle is preferred although it is farther away, since otherwise it could not be picked where
  // it nearly covers its anchor.
  NodeHit handle = HitNode(bezier, 0, 0);
  EXPECT_TRUE(handle.hit);
  EXPECT_EQ(handle.node, 1) << "the handle beside the anchor wins";
  EXPECT_EQ(handle.status, kHitVertex);
  // The last control point is reported by its own constant and not by its index, 6.
  EXPECT_EQ(HitNode(bezier, 6, 0).node, kHitLastPoint);
  // The second section runs from (3, 0) over (4, -2) and (5, -2) to (6, 0), and its middle is
  // exactly (4.5, -1.5). The node reported is 3, the index of the control point where the section
  // starts, not the section's number.
  const NodeHit second = HitNode(bezier, 4.5f, -1.5f, 0.3f);
  EXPECT_TRUE(second.hit);
  EXPECT_EQ(second.status, kHitEdge);
  EXPECT_EQ(second.node, 3);
  EXPECT_FALSE(HitNode(bezier, 3, 5).hit);

  auto* spline = Make<OutlineCurveBSpline>({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  spline->startPoint = {-5, 5, 0};
  spline->endPoint = {25, 5, 0};
  // The start and end points are not control points, so they are reported by the negative numbers
  // -1 and -2, which no index can take.
  EXPECT_EQ(HitNode(spline, -5, 5).node, -1);
  EXPECT_EQ(HitNode(spline, 25, 5).node, -2);
  EXPECT_EQ(HitNode(spline, 20, 0).node, kHitLastPoint);
  auto* line = Make<OutlineCurveLine>({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  const NodeHit edge = HitNode(line, 10.1f, 5);
  EXPECT_EQ(edge.status, kHitEdge);
  // On a line a section starts at each control point, so the segment from point 1 to point 2 is
  // node 1.
  EXPECT_EQ(edge.node, 1);
  auto* hermite = Make<OutlineCurveHermite>({{0, 0, 0}, {10, 0, 0}});
  EXPECT_EQ(HitNode(hermite, 10, 0).node, kHitLastPoint);
  EXPECT_FALSE(HitNode(Make<OutlineCurveHermite>({}), 0, 0).hit);
}

TEST_F(OutlineCurvesTest, ABezierChainSplitsIntoSmoothlyJoinedPieces) {
  auto* bezier = Make<OutlineCurveBezier>({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {5, 0, 0}, {6, 0, 0}});
  auto* group = dynamic_cast<OutlineGroup*>(bezier->ToBezier(holder, true));
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->IsSingleStroke());
  const std::vector<Outline*> pieces = OutlineChildren(group);
  ASSERT_EQ(pieces.size(), 2u);
  // Styles are compared as a whole: each piece is marked smooth only at the joint, and the outer
  // ends carry no mark.
  EXPECT_EQ(pieces[0]->style, uint32_t(kOutlineEndSmooth));
  EXPECT_EQ(pieces[1]->style, uint32_t(kOutlineStartSmooth));
  // The joint belongs to both pieces: control point 3 ends the first and starts the second.
  EXPECT_EQ(dynamic_cast<OutlineCurveBezier*>(pieces[1])->ControlPoints().front(), (XYZ{3, 1, 0}));
  auto* copy = dynamic_cast<OutlineCurveBezier*>(bezier->ToBezier(holder, false));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->ControlPoints(), bezier->ControlPoints());
}

TEST_F(OutlineCurvesTest, CopiesKeepTheKindAndTheDimension) {
  auto* spline = new OutlineCurveBSpline(nullptr, holder);
  spline->style |= kOutline3D;
  spline->SetControlPoints(std::vector<XYZ>{{0, 0, 1}, {1, 0, 2}});
  auto* copy = dynamic_cast<OutlineCurveBSpline*>(spline->MakeCopyInCurve(holder));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->Is3D());
  EXPECT_EQ(copy->ControlPoints(), spline->ControlPoints());
  auto* line = dynamic_cast<OutlineCurveLine*>(spline->ToLine(holder));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->Is3D());
  // The line takes the generated points of the spline as its control points, so it follows the
  // curve and not the spline's control polygon.
  EXPECT_EQ(line->PointNumber(), spline->InternalPointNumber());
  EXPECT_EQ(Make<OutlineCurveBSpline>({{1, 1, 0}})->ToLine(holder), nullptr);
}

TEST_F(OutlineCurvesTest, SectionRecordsGivePointsAndDirectionsOfEachKind) {
  auto* bezier = Make<OutlineCurveBezier>({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, 0, 0}});
  InterplateStruct rec(20);
  rec.section = 0;
  rec.steps = 5;
  // The section must be chosen before this call, which fills the record's matrix from it.
  // CalculatePoint then works from the record.
  bezier->InitializeMatrix(rec);
  XYZ point{};
  XYZ direction{};
  // Step indices run from 0 to steps - 1, so index 4 of 5 is the end of the section.
  rec.stepIndex = 4;
  bezier->CalculatePoint(point, direction, rec);
  ExpectNear(point, XYZ{3, 0, 0});
  EXPECT_GT(direction.x, 0);
  EXPECT_LT(direction.y, 0) << "coming down onto the last anchor";
  // A section without four usable points leaves the matrix alone.
  const CubicSection before = rec.matrix;
  // Five control points are enough for section 0 only, so the matrix of that section has to remain
  // in the record.
  rec.section = 3;
  bezier->InitializeMatrix(rec);
  ExpectNear(rec.matrix.rows[3], before.rows[3]);

  auto* line = Make<OutlineCurveLine>({{0, 0, 0}, {4, 2, 0}, {4, 6, 0}});
  InterplateStruct walk(10);
  walk.section = 1;
  walk.steps = 3;
  walk.stepIndex = 1;
  line->InitializeMatrix(walk);
  // Index 1 of 3 steps is 1 / (3 - 1), half of the way from (4, 2) to (4, 6). The direction is the
  // whole segment, not a vector of length 1.
  line->CalculatePoint(point, direction, walk);
  ExpectNear(point, XYZ{4, 4, 0});
  ExpectNear(direction, XYZ{0, 4, 0});
  // With one step, steps - 1 is 0 and no fraction can be formed from it.
  walk.steps = 1;
  line->CalculatePoint(point, direction, walk);
  // One step: the section's start.
  ExpectNear(point, XYZ{4, 2, 0});

  auto* spline = Make<OutlineCurveBSpline>({{0, 0, 0}, {6, 0, 0}});
  InterplateStruct first(0);
  first.section = 0;
  spline->InitializeMatrix(first);
  ExpectNear(CubicPoint(first.matrix, 0), XYZ{1, 0, 0});

  auto* hermite = Make<OutlineCurveHermite>({{0, 0, 0}, {1, 0, 0}});
  InterplateStruct past(0);
  // Two points make one section only. The matrix for a section past it stands still, so that the
  // parameter 0.5 gives the last point too.
  past.section = 5;
  hermite->InitializeMatrix(past);
  // Past the end: the last point.
  ExpectNear(CubicPoint(past.matrix, 0.5f), XYZ{1, 0, 0});
}

TEST_F(OutlineCurvesTest, SectionDrawPointsAndTheParameterOfAPoint) {
  auto* bezier = Make<OutlineCurveBezier>({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  bezier->step = 3;
  XYZ rows[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  OwnedGeoStream out(NewGeoStream(4 * 2));
  // The call works in the array it is given, so rows no longer holds control points afterwards.
  // The row for t becomes 3 · (1 - 0) = 3. This is why the second call below gets a fresh array.
  bezier->GetSectionDrawPoints(rows, out.get());
  for (int i = 0; i < 4; ++i) ExpectNear(PathPoint(out.get(), 2, i), XYZ{float(i), 0, 0});
  // The rows became the coefficients of t.
  ExpectNear(rows[2], XYZ{3, 0, 0});
  // A stream too small gets what fits.
  XYZ again[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  // Room for a single 2D point, while step 3 produces four.
  OwnedGeoStream small(NewGeoStream(2));
  bezier->GetSectionDrawPoints(again, small.get());
  ExpectNear(PathPoint(small.get(), 2, 0), XYZ{0, 0, 0});
  const XYZ control[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  ExpectNear(bezier->GetValue(control, 0.5f), XYZ{1.5f, 0, 0});
  EXPECT_EQ(bezier->calculate_t(control, XY{0, 0}), 0.0f);
  // The control points are evenly spaced on a straight line, so x = 3t, and x = 2 is reached at t
  // = 2/3.
  EXPECT_NEAR(bezier->calculate_t(control, XY{2, 0}), 2.0f / 3, 1e-4);
}

TEST_F(OutlineCurvesTest, DirectionsDistancesAndSectionsOfControlPoints) {
  auto* curve = Make<OutlineCurveCatmull>({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
  XYZ direction{9, 9, 9};
  // At the ends the direction is the difference to the only neighbour; in between it is the
  // difference of the two neighbours, here (2, 2) - (0, 0).
  curve->GetDirection(0, direction);
  ExpectNear(direction, XYZ{2, 0, 0});
  curve->GetDirection(1, direction);
  ExpectNear(direction, XYZ{2, 2, 0});
  curve->GetDirection(2, direction);
  ExpectNear(direction, XYZ{0, 2, 0});
  direction = XYZ{9, 9, 9};
  curve->GetDirection(3, direction);
  curve->GetDirection(-1, direction);
  // No direction outside the points.
  ExpectNear(direction, XYZ{9, 9, 9});
  EXPECT_FLOAT_EQ(curve->PointDistance(0), 2);
  EXPECT_FLOAT_EQ(curve->PointDistance(2), 0) << "no point after the last";
  curve->step = 4;
  // Whole sections are counted: 9 / 4 gives 2.
  EXPECT_EQ(curve->GetControlNum(9), 2);
  curve->step = 0;
  EXPECT_EQ(curve->GetControlNum(9), 9) << "a step of 0 counts as 1";
  auto* line = Make<OutlineCurveLine>({{0, 0, 0}, {3, 0, 0}, {3, 5, 0}});
  line->GetDirection(1, direction);
  EXPECT_GT(direction.y, 0);
}

TEST_F(OutlineCurvesTest, ACurveTakesOverTheControlPointsOfOneOfItsKindOnly) {
  auto* line = Make<OutlineCurveLine>({{0, 0, 0}, {3, 0, 0}});
  auto* other = Make<OutlineCurveLine>({{1, 1, 0}, {5, 1, 0}, {5, 4, 0}});
  // Generates the points before the takeover, so that a cache left standing would show up as two
  // points instead of three.
  ASSERT_EQ(InterPoints(line).size(), 2u);
  ASSERT_TRUE(line->TakeOverShape(*other));
  EXPECT_EQ(line->ControlPoints(), (std::vector<XYZ>{{1, 1, 0}, {5, 1, 0}, {5, 4, 0}}));
  EXPECT_EQ(InterPoints(line).size(), 3u) << "the cached points were dropped";
  EXPECT_EQ(other->PointNumber(), 0) << "the giver is left without points";
  // A curve must refuse itself, because the giver ends up empty and the shape would be lost.
  EXPECT_FALSE(line->TakeOverShape(*line));

  auto* bezier = Make<OutlineCurveBezier>({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}});
  // The kinds differ, and a refusal leaves both curves with the points they had, as the next two
  // checks show.
  EXPECT_FALSE(line->TakeOverShape(*bezier));
  EXPECT_EQ(line->PointNumber(), 3);
  EXPECT_EQ(bezier->PointNumber(), 4);

  auto* spline = Make<OutlineCurveCatmull>({{0, 0, 0}, {2, 0, 0}});
  auto* bent = Make<OutlineCurveCatmull>({{0, 1, 0}, {2, 1, 0}});
  // The start point belongs to a spline's shape and has to come along with the control points.
  bent->startPoint = XYZ{-1, 1, 0};
  ASSERT_TRUE(spline->TakeOverShape(*bent));
  EXPECT_EQ(spline->startPoint.x, -1.0f);
  EXPECT_EQ(spline->ControlPoints().front().y, 1.0f);
}

}  // namespace
