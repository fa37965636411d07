// The 3D primitives: placement by centre, scale, turn and axis, the flat
// twin that lends its points and leaves, nodes, and the 3D Bezier forms.
#include "engine/vector/primitives/outline_primitive_3d.h"

#include <cmath>

#include "engine/geometry/matrix.h"
#include "engine/platform/outline_group.h"
#include "primitive_test_support.h"

namespace {

// Makes each 3D shape by its script class name, changes fields through Set, which also notifies
// the shape, and reads the outcome back from the points with Points and At. Points come out at
// three floats each, as Is3D decides the dimension these helpers read with. Reading points is what
// makes them, so a test that needs the old ones copies them before its next change. Shapes are
// made without a parent, so the test that makes one frees it.
class Primitives3D : public PrimitiveKindTest {};

// A null matrix means there is nothing to place: the centre is the origin and the axis points
// along z. The flat circle starts at (0.5, 0.5) instead, so its centre is set to the origin before
// the two are compared.
TEST_F(Primitives3D, ADefaultCircleLiesUnplacedInTheFloor) {
  auto* circle = Make<OutlineCircle3D>("Circle3D");
  EXPECT_EQ(circle->GetMatrix(), nullptr);
  EXPECT_TRUE(circle->Is3D());
  auto* flat = Make<OutlineCircle>("Circle");
  Set(flat, flat->center, XY{0, 0});
  ASSERT_EQ(Points(circle), Points(flat));
  for (int i = 0; i < Points(circle); ++i) {
    EXPECT_FLOAT_EQ(At(circle, i).x, At(flat, i).x) << i;
    EXPECT_FLOAT_EQ(At(circle, i).y, At(flat, i).y) << i;
    EXPECT_EQ(At(circle, i).z, 0) << i;
  }
  TreeNode::Free(flat);
  TreeNode::Free(circle);
}

TEST_F(Primitives3D, TheAxisTurnsTheShapeOntoItsPlane) {
  auto* circle = Make<OutlineCircle3D>("Circle3D");
  // A start angle gives point 0 a y other than zero. With y = 0, a half turn within the plane,
  // which negates x and y, would pass the checks below as well.
  Set(circle, circle->startAngle, 0.5);
  const XYZ before = At(circle, 0);
  // Down: half a turn about y, x mirrored.
  Set(circle, circle->axis, XYZ{0, 0, -1});
  // The centre is still the origin here, so the turned axis alone is enough to need a matrix.
  ASSERT_NE(circle->GetMatrix(), nullptr);
  EXPECT_NEAR(At(circle, 0).x, -before.x, 1e-6);
  EXPECT_NEAR(At(circle, 0).y, before.y, 1e-6);
  EXPECT_NEAR(At(circle, 0).z, 0, 1e-6);
  // Along x: the shape stands in the plane x = 0, moved by the centre.
  Set(circle, circle->axis, XYZ{1, 0, 0});
  Set(circle, circle->center, XYZ{2, 0, 0});
  for (int i = 0; i < Points(circle); ++i) EXPECT_NEAR(At(circle, i).x, 2, 1e-5) << i;
  TreeNode::Free(circle);
}

TEST_F(Primitives3D, TheTwinLendsItsPointsOnceAndLeaves) {
  struct Case {
    const char* kind;
    int points;  // −1: none
  };
  // The counts of the closed rings include the point that repeats the first: the pentagon has 5
  // outer and 5 inner vertices and one more, 11. The ellipse's −1 only skips the count; the checks
  // after it still run.
  const Case cases[] = {{"Rect3D", 9}, {"Polygon3D", 11}, {"Mesh3D", 37}, {"Spiral3D", 87}, {"Ellipse3D", -1}};
  for (const Case& c : cases) {
    auto* shape = Make<OutlinePrimitive3D>(c.kind);
    const GeoStream* first = shape->GetInterPoints();
    if (c.points > 0) {
      EXPECT_EQ(PointCount(first, 3), c.points) << c.kind;
    }
    // The same address on the second call shows that the points were kept and no second twin was
    // needed.
    EXPECT_EQ(shape->GetInterPoints(), first) << c.kind;
    EXPECT_EQ(shape->FirstChild(), nullptr) << c.kind;
    TreeNode::Free(shape);
  }
  auto* odd = Make<OutlineRect3D>("Rect3D");
  // With some roundness a corner style of 7 makes no points. The twin must be gone after such a
  // failure too, or it would stay behind as a child of the shape.
  Set(odd, odd->cornerStyle, int16_t(7));
  Set(odd, odd->roundness, 0.5f);
  EXPECT_EQ(odd->GetInterPoints(), nullptr);
  EXPECT_EQ(odd->FirstChild(), nullptr);
  TreeNode::Free(odd);
}

TEST_F(Primitives3D, APolygonKeepsItsPlacedRingAsNodes) {
  auto* polygon = Make<OutlinePolygon3D>("Polygon3D");
  // The ring is a by-product of making the points: it is null until GetInterPoints has run, so
  // that call has to come before the nodes are read.
  EXPECT_EQ(polygon->GetControlPoints(), nullptr);
  Set(polygon, polygon->center, XYZ{0, 0, 3});
  polygon->GetInterPoints();
  const GeoStream* ring = polygon->GetControlPoints();
  ASSERT_EQ(PointCount(ring, 3), 11);
  EXPECT_FLOAT_EQ((*ring)[0], 0.5f);
  // Three floats a point put the z of the first node at index 2, and the centre's 3 shows there
  // because the ring is stored placed.
  EXPECT_FLOAT_EQ((*ring)[2], 3.0f);
  TreeNode::Free(polygon);
}

TEST_F(Primitives3D, WholeCirclesBecomeClosedGroupsOf3DBeziers) {
  auto* circle = Make<OutlineCircle3D>("Circle3D");
  Set(circle, circle->center, XYZ{0, 0, 2});
  Outline* made = ToBezier(*circle, nullptr, true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->CurveType(), 8);
  const uint32_t wanted = kOutlineSingleStroke | kOutlineClosePath | kOutline3D;
  // The masked value is compared with the whole mask, since a plain truth test would pass with
  // just one of the three bits set.
  EXPECT_EQ(made->style & wanted, wanted);
  const std::vector<Outline*> children = OutlineChildren(made);
  ASSERT_FALSE(children.empty());
  for (Outline* child : children) {
    EXPECT_EQ(child->CurveType(), 6);
    EXPECT_TRUE(child->Is3D());
    // The centre's z of 2 is in the points of each child, so the Beziers need no placement from
    // the circle they came from.
    EXPECT_NEAR(PathPoint(child->GetInterPoints(), 3, 0).z, 2, 1e-6);
  }
  EXPECT_EQ(circle->FirstChild(), nullptr);
  TreeNode::Free(made);
  // An arc becomes one closed 3D Bezier.
  Set(circle, circle->sweepAngle, 2.0);
  made = ToBezier(*circle, nullptr, false);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->CurveType(), 6);
  EXPECT_TRUE(made->Is3D());
  EXPECT_TRUE(made->style & kOutlineClosePath);
  TreeNode::Free(made);
  TreeNode::Free(circle);
}

TEST_F(Primitives3D, FlipsAndScalesMoveThePlacement) {
  auto* rect = Make<OutlineRect3D>("Rect3D");
  Set(rect, rect->center, XYZ{1, 2, 3});
  rect->HFlip(0);
  // Mirrored about x = 0, the centre goes from 1 to −1. The axis has no x part, so it stays as it
  // is.
  EXPECT_FLOAT_EQ(rect->center.x, -1);
  EXPECT_FLOAT_EQ(rect->axis.x, 0);
  // Without a position the shape mirrors in place: the centre keeps its z of 3 and the axis turns
  // over.
  rect->ZFlip(OutlinePrimitive3D::kUnsetAxis);
  EXPECT_FLOAT_EQ(rect->center.z, 3);
  EXPECT_FLOAT_EQ(rect->axis.z, -1);
  // The factors apply to the centre as well as the scale, so (−1, 2, 3) becomes (−2, 4, 6).
  rect->ScaleAtOrigin(2, 2, 2);
  EXPECT_FLOAT_EQ(rect->center.y, 4);
  // The new scale shows in the points: the right side's middle at x = −2 ∓ 0.5.
  EXPECT_NEAR(std::fabs(At(rect, 0).x + 2), 0.5f, 1e-5);
  TreeNode::Free(rect);
}

TEST_F(Primitives3D, APendingFlipMirrorsOnceAndTheShapeStays3D) {
  auto* arc = Make<OutlineCircle3D>("Circle3D");
  Set(arc, arc->startAngle, 0.3);
  Set(arc, arc->sweepAngle, 1.0);
  Set(arc, arc->step, 6);
  std::vector<XYZ> before;
  for (int i = 0; i < Points(arc); ++i) before.push_back(At(arc, i));
  // The flip mirrors about the middle of the points' own extent, so y becomes low + high − y. If
  // the points span 0.15 to 0.48, one at 0.15 lands on 0.48; a second flip by the twin would bring
  // it back to 0.15.
  float low = before[0].y, high = before[0].y;
  for (const XYZ& p : before) low = std::min(low, p.y), high = std::max(high, p.y);
  // The style is written with a pending flip: the twin does not flip too.
  Set(arc, arc->style, uint32_t(kOutlineVFlip | kOutlineClosePath));
  // The style just written has no 3D bit, yet the shape has to stay 3D, or its points would be
  // read two floats at a time.
  EXPECT_TRUE(arc->Is3D());
  // Six points from the step and one that closes the path. The loop compares the six alone.
  ASSERT_EQ(Points(arc), 7);
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(At(arc, i).x, before[size_t(i)].x, 1e-5) << i;
    EXPECT_NEAR(At(arc, i).y, low + high - before[size_t(i)].y, 1e-5) << i;
  }
  // The flag is cleared once it has been carried out; left set, it would ask for the same flip
  // again.
  EXPECT_FALSE(arc->style & kOutlineVFlip);
  TreeNode::Free(arc);
}

TEST_F(Primitives3D, TheScriptSeesEveryKindButTheBaseMakesNone) {
  struct Case {
    const char* name;
    int kind;
  };
  const Case cases[] = {{"Rect3D", 64},    {"Circle3D", 65}, {"Ellipse3D", 66},
                        {"Polygon3D", 67}, {"Spiral3D", 68}, {"Mesh3D", 69}};
  for (const Case& c : cases) {
    ObjType* cls = context_.GetObjectClass(c.name);
    ASSERT_TRUE(cls->IsSubtypeOf(context_.GetObjectClass("OutlinePrimitive3D"))) << c.name;
    // Initialize is not called here, so the values checked below are those the new object starts
    // with.
    auto* made = dynamic_cast<OutlinePrimitive3D*>(cls->NewObject(nullptr, nullptr));
    ASSERT_NE(made, nullptr) << c.name;
    EXPECT_EQ(made->CurveType(), c.kind) << c.name;
    EXPECT_EQ(made->step, -1) << c.name;
    EXPECT_FLOAT_EQ(made->axis.z, 1) << c.name;
    TreeNode::Free(made);
  }
  // The base class can be looked up and serves as a supertype, but it gives null instead of an
  // object.
  EXPECT_EQ(context_.GetObjectClass("OutlinePrimitive3D")->NewObject(nullptr, nullptr), nullptr);
}

TEST_F(Primitives3D, ATransformMovesThePointsAndStaysWithThePlacement) {
  auto* ellipse = Make<OutlineEllipse3D>("Ellipse3D");
  Set(ellipse, ellipse->step, 16);
  const XYZ first = At(ellipse, 0);
  Matrix4 lift;
  translation_3d(0, 0, 5, lift);
  ellipse->Transform(lift);
  // Unlike the flat kinds, which write a move into their centre, the 3D shape keeps the transform
  // beside its parameters. That is why the centre's z is still 0 at the end.
  EXPECT_NEAR(At(ellipse, 0).z, first.z + 5, 1e-6);
  // Made again, the points keep the move; the parameters do not change.
  ellipse->ClearPoints();
  EXPECT_NEAR(At(ellipse, 0).z, first.z + 5, 1e-6);
  EXPECT_FLOAT_EQ(ellipse->center.z, 0);
  // A tilted shape's box holds its points seen from above.
  Set(ellipse, ellipse->axis, XYZ{0, 1, 1});
  const XYWH box = ellipse->BoundRect(0);
  EXPECT_GT(box.w, 0.9f);
  EXPECT_GT(box.h, 0.5f);
  TreeNode::Free(ellipse);
}

}  // namespace

