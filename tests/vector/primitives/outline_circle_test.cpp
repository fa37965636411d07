// Circles, ellipses and spirals as objects: their point counts, their
// ends as nodes and directions, their mirrored arcs and their Bezier forms.
#include "engine/vector/primitives/outline_circle.h"

#include <cmath>
#include <set>

#include "engine/platform/outline_group.h"
#include "primitive_test_support.h"

namespace {

// Sets attributes on circles, ellipses and spirals and compares the points, nodes, angles and
// Bezier forms that follow with values worked out by hand. The helpers of the base fixture create
// a shape by its class name and change one attribute at a time, and the shape is read again after
// the changes. Local values such as radius and angle give the arc, and the centre and scale then
// place it. Each test frees its shapes.
class CirclePrimitives : public PrimitiveKindTest {};

TEST_F(CirclePrimitives, SpiralsCountThirtyPointsATurnAndTheStepOtherwise) {
  auto* spiral = Make<OutlineSpiral>("Spiral");
  EXPECT_EQ(Points(spiral), 87);
  Set(spiral, spiral->sweepAngle, 6.2831852);
  // With step 0 the spiral picks its own count, 58 for a sweep of one turn; any other step tried
  // here is the count itself.
  Set(spiral, spiral->step, 0);
  EXPECT_EQ(Points(spiral), 58);
  Set(spiral, spiral->step, 12);
  EXPECT_EQ(Points(spiral), 12);
  // Its nodes are its placed ends.
  const GeoStream* ends = spiral->GetControlPoints();
  // Only the two ends are nodes, however many points are drawn. The stream holds x and y in turn,
  // so index 2 is the x of the second end, which is drawn point 11 of 0 to 11.
  ASSERT_EQ(PointCount(ends, 2), 2);
  EXPECT_FLOAT_EQ((*ends)[2], At(spiral, 11).x);
  int node = -1;
  unsigned long status = 0;
  float length = 0;
  XY hit{}, direction{};
  EXPECT_TRUE(
      spiral->NodeHitStatus(At(spiral, 11).x, At(spiral, 11).y, 0.001f, node, length, hit, direction, status, nullptr));
  EXPECT_EQ(node, 1);
  EXPECT_EQ(status, 512u);
  TreeNode::Free(spiral);
}

TEST_F(CirclePrimitives, ArcsOfBothKindsGetOneExtraPointWhenClosedAndPie) {
  for (const char* kind : {"Circle", "Ellipse"}) {
    auto* arc = Make<ArcPrimitive>(kind);
    Set(arc, arc->step, 8);
    Set(arc, arc->sweepAngle, 1.0);
    Set(arc, arc->style, uint32_t(kOutlineClosePath | kOutlinePie));
    // Eight points from the step and one more for the closed pie make 9.
    EXPECT_EQ(Points(arc), 9) << kind;
    TreeNode::Free(arc);
  }
  // A whole ellipse takes n steps and closes with its first point.
  auto* ellipse = Make<OutlineEllipse>("Ellipse");
  Set(ellipse, ellipse->step, 8);
  // A sweep of 0 stands for the whole ellipse. Its 9 points are 8 steps and the first point again,
  // not the extra point of a pie.
  Set(ellipse, ellipse->sweepAngle, 0.0);
  EXPECT_EQ(Points(ellipse), 9);
  TreeNode::Free(ellipse);
}

TEST_F(CirclePrimitives, MirroredArcsKeepTheirEndsInPlace) {
  // A quarter arc from 0.3 rad, mirrored about its centre each way: the
  // new ends are the old ones mirrored.
  struct Case {
    bool horizontal;
  };
  for (const Case c : {Case{true}, Case{false}}) {
    auto* arc = Make<OutlineCircle>("Circle");
    // With the centre at the origin, mirroring about it is a mere change of sign in x or y.
    Set(arc, arc->center, XY{0, 0});
    Set(arc, arc->startAngle, 0.3);
    Set(arc, arc->sweepAngle, 1.5707963);
    XY before[2];
    // The array has room for just the two ends, which is what BuildPoints writes for this arc.
    arc->BuildPoints(before);
    if (c.horizontal)
      arc->HFlip(OutlinePrimitive::kUnsetAxis);
    else
      arc->VFlip(OutlinePrimitive::kUnsetAxis);
    XY after[2];
    arc->BuildPoints(after);
    // Mirroring turns the direction round, so the ends also change places: the new start is the
    // old end mirrored. The arc runs from 0.3 to about 1.871 rad; mirrored left to right it starts
    // at π - 1.871 = 1.271 and ends at π - 0.3 = 2.842.
    const XY mirrored[2] = {c.horizontal ? XY{-before[1].x, before[1].y} : XY{before[1].x, -before[1].y},
                            c.horizontal ? XY{-before[0].x, before[0].y} : XY{before[0].x, -before[0].y}};
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(after[i].x, mirrored[i].x, 1e-5) << c.horizontal << i;
      EXPECT_NEAR(after[i].y, mirrored[i].y, 1e-5) << c.horizontal << i;
    }
    TreeNode::Free(arc);
  }
}

TEST_F(CirclePrimitives, EndsAreNodesThroughThePlacementAndGiveTheDirection) {
  auto* circle = Make<OutlineCircle>("Circle");
  XYZ direction{0, 0, 0};
  circle->GetInternalDirection(-1, direction);
  EXPECT_NEAR(direction.x, 1, 1e-6);
  EXPECT_NEAR(direction.y, 0, 1e-6);
  // A quarter arc scaled by 2 about (1, 1): its end (0, 0.5) lies at (1, 2).
  Set(circle, circle->sweepAngle, 1.5707963);
  Set(circle, circle->scale, XY{2, 2});
  Set(circle, circle->center, XY{1, 1});
  int node = -1;
  unsigned long status = 0;
  float length = 0;
  XY hit{}, along{};
  // The point is 0.01 from the end at (1, 2), within the reach of 0.05.
  EXPECT_TRUE(circle->NodeHitStatus(1.01f, 2.0f, 0.05f, node, length, hit, along, status, nullptr));
  EXPECT_EQ(node, 1);
  // The start (0.5, 0) is placed at 2 × 0.5 + 1 = 2 and 1, so it is hit at (2, 1) as node 0.
  EXPECT_TRUE(circle->NodeHitStatus(2.0f, 1.0f, 0.05f, node, length, hit, along, status, nullptr));
  EXPECT_EQ(node, 0);
  // About 0.71 away from either end, far beyond the reach.
  EXPECT_FALSE(circle->NodeHitStatus(1.5f, 1.5f, 0.05f, node, length, hit, along, status, nullptr));
  const GeoStream* ends = circle->GetControlPoints();
  ASSERT_EQ(PointCount(ends, 2), 2);
  EXPECT_NEAR((*ends)[2], 1.0f, 1e-5);
  EXPECT_NEAR((*ends)[3], 2.0f, 1e-5);
  TreeNode::Free(circle);
}

TEST_F(CirclePrimitives, WholeTurnsBecomeClosedBezierFormsAndArcsOpenOnes) {
  struct Case {
    const char* kind;
    double sweep;
    bool closed;
  };
  // Closing depends on the sweep given: a circle of 2π is marked closed, while an ellipse with
  // sweep 0 is not, although it too goes all the way round.
  const Case cases[] = {{"Circle", 6.2831852, true}, {"Circle", 2.0, false}, {"Ellipse", 0.0, false}};
  for (const Case& c : cases) {
    auto* arc = Make<ArcPrimitive>(c.kind);
    Set(arc, arc->sweepAngle, c.sweep);
    Outline* bezier = ToBezier(*arc, nullptr, false);
    ASSERT_NE(bezier, nullptr) << c.kind << c.sweep;
    EXPECT_EQ(bezier->CurveType(), 6);
    EXPECT_TRUE(bezier->style & kOutlineSingleStroke);
    EXPECT_EQ(bool(bezier->style & kOutlineClosePath), c.closed) << c.kind << c.sweep;
    TreeNode::Free(bezier);
    TreeNode::Free(arc);
  }
}

TEST_F(CirclePrimitives, EllipseAnglesFallInTheirQuadrantAndLengthsFollowTheAxes) {
  auto* ellipse = Make<OutlineEllipse>("Ellipse");
  EXPECT_NEAR(ellipse->GetAngle(XY{0, 1}), 1.5707963, 1e-7);
  EXPECT_NEAR(ellipse->GetAngle(XY{-1, 0}), 3.1415925, 1e-7);
  // One angle for each quadrant. The result is the parameter t of the point and not its direction
  // from the centre: for t = 0.4 that direction would be about 0.25 rad.
  for (double t : {0.4, 2.0, 3.6, 5.5}) {
    const XY p{0.5f * float(std::cos(t)), 0.3f * float(std::sin(t))};
    EXPECT_NEAR(ellipse->GetAngle(p), t, 1e-5) << t;
  }
  // 40 chords of a circle of radius 0.5: 40 · sin(π / 40), whatever the sweep.
  Set(ellipse, ellipse->b, 0.5f);
  Set(ellipse, ellipse->sweepAngle, 1.0);
  EXPECT_NEAR(ellipse->BasicCurveLength(), 40 * std::sin(3.1415927f / 40), 1e-4);
  TreeNode::Free(ellipse);
}

TEST_F(CirclePrimitives, SetValuePlacesTheShapeAnewEvenBeforeItsPoints) {
  auto* circle = Make<OutlineCircle>("Circle");
  // Asking for the matrix first gives the circle a placement from its old values, which SetValue
  // then has to replace.
  ASSERT_NE(circle->GetMatrix(), nullptr);
  circle->SetValue(XY{3, 3}, 1.0f, 0, 6.2831852);
  const XYWH box = circle->BoundRect(0);
  // The box is centred on the new centre at x = 3, and its width is twice the new radius of 1.
  EXPECT_NEAR(box.x + box.w / 2, 3, 1e-3);
  EXPECT_NEAR(box.w, 2, 1e-3);
  TreeNode::Free(circle);
}

}  // namespace
