// Rectangles as objects: corner styles through the placement, a corner
// style outside the enumeration, the roundness kept within 0 and 1, nodes
// and Bezier forms.
#include "engine/vector/primitives/outline_rect.h"

#include <cmath>

#include "primitive_test_support.h"

namespace {

// Checks flat rectangles through the fixture's Make, Set, Points and At. A field is written raw
// and then announced, so limits such as those on roundness show only after the notification.
// Points, nodes and Bezier forms are then read from the same object, each following from the
// fields set before it.
class RectPrimitives : public PrimitiveKindTest {};

TEST_F(RectPrimitives, FullyRoundCornersWithAStepOfTenMakeAnEllipseOfFortyFivePoints) {
  auto* rect = Make<OutlineRect>("Rect");
  Set(rect, rect->a, 0.8f);
  Set(rect, rect->roundness, 1.0f);
  Set(rect, rect->step, 10);
  ASSERT_EQ(Points(rect), 45);
  for (int i = 0; i < 45; ++i) {
    const XYZ p = At(rect, i);
    // The half extents are 0.8 / 2 and 0.25, half of the b left at its default. A point on the
    // ellipse gives 1: (0.9, 0.5) makes dx = 1 and dy = 0.
    const float dx = (p.x - 0.5f) / 0.4f, dy = (p.y - 0.5f) / 0.25f;
    EXPECT_NEAR(dx * dx + dy * dy, 1, 1e-4) << i;
  }
  TreeNode::Free(rect);
}

TEST_F(RectPrimitives, ACornerStyleOutsideTheEnumerationDrawsNothingUnlessSquare) {
  auto* rect = Make<OutlineRect>("Rect");
  Set(rect, rect->cornerStyle, int16_t(7));
  Set(rect, rect->roundness, 0.3f);
  EXPECT_EQ(rect->GetInterPoints(), nullptr);
  // Length and box have to cope with missing points and answer 0.
  EXPECT_EQ(rect->CurveLength(), 0);
  EXPECT_EQ(rect->BoundRect(0).w, 0);
  // Without roundness there are no corners to draw, so the style of 7, still set, no longer
  // matters: 8 points and the closing one.
  Set(rect, rect->roundness, 0.0f);
  EXPECT_EQ(Points(rect), 9);
  TreeNode::Free(rect);
}

TEST_F(RectPrimitives, RoundnessStaysBetweenZeroAndOne) {
  auto* rect = Make<OutlineRect>("Rect");
  Set(rect, rect->roundness, 3.0f);
  // Set stores 3 first; the notification brings it back to 1, and −0.5 to 0.
  EXPECT_EQ(rect->roundness, 1.0f);
  Set(rect, rect->roundness, -0.5f);
  EXPECT_EQ(rect->roundness, 0.0f);
  TreeNode::Free(rect);
}

TEST_F(RectPrimitives, NodesAreTheSideEndsThroughThePlacement) {
  auto* rect = Make<OutlineRect>("Rect");
  Set(rect, rect->a, 1.0f);
  Set(rect, rect->b, 0.5f);
  Set(rect, rect->roundness, 0.4f);
  Set(rect, rect->style, uint32_t(kOutlineSymmetry));
  // The top side's right end, (0.4, 0.25) about the origin, at (0.9, 0.75).
  const GeoStream* nodes = rect->GetControlPoints();
  // Two ends for each of the four sides. At two floats a node, indices 4 and 5 are node 2, the one
  // the hit below must report. Its x is 0.1 short of the half width 0.5, which is the roundness
  // 0.4 times half the short side, 0.25.
  ASSERT_EQ(PointCount(nodes, 2), 8);
  EXPECT_NEAR((*nodes)[4], 0.9f, 1e-6);
  EXPECT_NEAR((*nodes)[5], 0.75f, 1e-6);
  int node = -1;
  unsigned long status = 0;
  float length = 0;
  XY hit{}, direction{};
  EXPECT_TRUE(rect->NodeHitStatus(0.9f, 0.75f, 0.01f, node, length, hit, direction, status, nullptr));
  EXPECT_EQ(node, 2);
  TreeNode::Free(rect);
}

TEST_F(RectPrimitives, SquareRectanglesBecomeOneClosedStraightBezier) {
  auto* rect = Make<OutlineRect>("Rect");
  Outline* bezier = ToBezier(*rect, nullptr, false);
  ASSERT_NE(bezier, nullptr);
  EXPECT_TRUE(bezier->style & kOutlineClosePath);
  // Nine points make 8 segments of three Bezier points each, plus the start: 25.
  EXPECT_EQ(bezier->PointNumber(), 3 * 9 - 2);
  TreeNode::Free(bezier);
  // With corners the fitted form.
  Set(rect, rect->roundness, 0.5f);
  bezier = ToBezier(*rect, nullptr, false);
  ASSERT_NE(bezier, nullptr);
  // A straight form of 53 points would take 157, so fewer shows that curves were fitted.
  EXPECT_LT(bezier->PointNumber(), 3 * 53 - 2);
  TreeNode::Free(bezier);
  TreeNode::Free(rect);
}

}  // namespace
