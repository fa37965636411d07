// Outlines combined: the scan form (OutlineOP and its three operations),
// the older vertex-ring form (OrOutline, AndOutline and MinusOutline of two
// outlines) and the OutlineBool that keeps a combination up to date.
#include "engine/vector/outline_boolean.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/app_context.h"
#include "engine/geometry/path_measure.h"
#include "engine/geometry/polygon_tessellation.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/outline_group.h"
#include "engine/vector/derived_outlines.h"
#include "engine/vector/vector_module.h"

namespace {

// Checks what overlapping, nested and disjoint squares give under and, or and difference, by
// counting points, curves and lengths. Operands are built without a parent and noted in owned_,
// and new results join them through Own, so the fixture's destructor frees both. A result that may
// be one of the operands is compared but not handed to Own, since it is in the list already. The
// last test keeps one combined outline alive and edits its operands and operation, reading the
// result again after each change.
constexpr EngineModule kOutlineBooleanModules[] = {kDrawingModule, kVectorModule};

class OutlineBooleans : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kOutlineBooleanModules); }
  ~OutlineBooleans() override {
    // The destructor body runs before the members are destroyed, so the outlines go while context_
    // still exists.
    for (Outline* o : owned_) Free(o);
  }

  // A closed square Line without parent, freed with the test.
  OutlineCurveLine* Square(float x, float y, float side) {
    auto* line = new OutlineCurveLine(nullptr, nullptr);
    // Five points for four corners: the first is repeated to close the square, so Points gives 5
    // for it.
    line->SetControlPoints(std::vector<XYZ>{{x, y, 0}, {x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0},
                                            {x, y, 0}});
    line->Initialize();
    owned_.push_back(line);
    return line;
  }
  // Takes a result the caller owns.
  Outline* Own(Outline* o) {
    // A null result is passed through unrecorded, so the caller can still assert on it.
    if (o) owned_.push_back(o);
    return o;
  }
  static void Free(Outline* o) {
    o->RemoveForDelete();
    TreeNode::Free(o);
  }
  static int Points(Outline* o) { return PointCount(o->GetInterPoints(), o->Dimension()); }

  AppContext context_;
  std::vector<Outline*> owned_;
};

TEST_F(OutlineBooleans, OverlappingSquaresGiveTheirOverlapAnLAndTheirUnion) {
  struct Case {
    int operation;
    int points;  // the first point repeated at the end
    float length;
  };
  // The overlap is a 5 by 5 square: 4 corners and 1 repeat, length 20. The difference is an L with
  // 6 corners: 7 points, length 40. The union has 8 corners: 9 points, and its length equals that
  // of its 15 by 15 box, 60.
  const Case cases[] = {{kBoolAnd, 5, 20}, {kBoolDiff, 7, 40}, {kBoolOr, 9, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    Outline* result = Own(OutlineOP(Square(0, 0, 10), Square(5, 5, 10), c.operation, nullptr));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->style & kOutlineXorRegion);
    const std::vector<Outline*> curves = OutlineChildren(result);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0]->CurveType(), kOutlineKindLine);
    EXPECT_EQ(Points(curves[0]), c.points);
    EXPECT_NEAR(result->CurveLength(), c.length, 1e-4);
  }
  const XYWH overlap = OutlineChildren(Own(OutlineOP(Square(0, 0, 10), Square(5, 5, 10), kBoolAnd, nullptr)))[0]
                           ->BoundRect();
  EXPECT_NEAR(overlap.x, 5, 1e-4);
  EXPECT_NEAR(overlap.w, 5, 1e-4);
}

TEST_F(OutlineBooleans, DisjointSquaresUnderAndGiveNothing) {
  EXPECT_EQ(OutlineOP(Square(0, 0, 10), Square(20, 0, 10), kBoolAnd, nullptr), nullptr);
  // The form that fills a group reports no overlap by leaving the group empty, where OutlineOP
  // returns null.
  auto* group = static_cast<OutlineGroup*>(Own(new OutlineGroup(nullptr, nullptr)));
  AndOutline(Square(0, 0, 10), Square(20, 0, 10), group);
  EXPECT_TRUE(OutlineChildren(group).empty());
  // These two squares do overlap, from x 5 to 10, so the null comes from the operation number 7
  // and not from the shapes.
  EXPECT_EQ(OutlineOP(Square(0, 0, 10), Square(5, 0, 10), 7, nullptr), nullptr);
}

TEST_F(OutlineBooleans, GroupsCountEveryMemberAndNestedSquaresMakeAFrame) {
  auto* frame = static_cast<OutlineGroup*>(Own(new OutlineGroup(nullptr, nullptr)));
  // The small square lies wholly inside the big one, so the difference has two separate
  // boundaries, the outer and the inner.
  DiffOutline(Square(0, 0, 10), Square(2, 2, 4), frame);
  EXPECT_EQ(OutlineChildren(frame).size(), 2u);
  auto* pair = Own(new OutlineGroup(nullptr, nullptr));
  for (float x : {0.0f, 20.0f}) Square(x, 0, 10)->Reparent(pair);
  // The two squares now belong to pair, which is in owned_ itself. They leave the list so that
  // they are not freed once more on their own.
  std::erase_if(owned_, [&](Outline* o) { return o->ParentObject() == pair; });
  auto* both = static_cast<OutlineGroup*>(Own(new OutlineGroup(nullptr, nullptr)));
  // The operand spans x 5 to 25, so it meets the member at 0 to 10 and the one at 20 to 30. It
  // joins them into a single contour.
  OrOutline(pair, Square(5, 5, 20), both);
  EXPECT_EQ(OutlineChildren(both).size(), 1u);
}

TEST_F(OutlineBooleans, TheRingFormReturnsCurvesGroupsOrItsArguments) {
  Outline* crossing = Own(OrOutline(Square(0, 0, 10), Square(5, 5, 10)));
  ASSERT_NE(crossing, nullptr);
  EXPECT_EQ(crossing->CurveType(), kOutlineKindLine);
  EXPECT_TRUE(crossing->style & kOutlineSingleStroke);
  EXPECT_EQ(crossing->ParentObject(), nullptr);

  Outline* apart = Own(OrOutline(Square(0, 0, 10), Square(20, 0, 10)));
  ASSERT_NE(apart, nullptr);
  EXPECT_EQ(apart->CurveType(), kOutlineKindGroup);
  EXPECT_FALSE(apart->style & kOutlineXorRegion);
  EXPECT_EQ(OutlineChildren(apart).size(), 2u);

  OutlineCurveLine* big = Square(0, 0, 10);
  OutlineCurveLine* small = Square(2, 2, 4);
  // From here some results are the operands themselves. They are compared by address and not given
  // to Own, which would list them twice.
  EXPECT_EQ(OrOutline(small, big), big);
  EXPECT_EQ(AndOutline(small, big), small);
  EXPECT_EQ(AndOutline(big, small), small);
  EXPECT_EQ(AndOutline(big, Square(20, 0, 1)), nullptr);
  EXPECT_EQ(MinusOutline(small, big), nullptr);
  Outline* frame = Own(MinusOutline(big, small));
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->style & kOutlineXorRegion);
  EXPECT_EQ(OutlineChildren(frame).size(), 2u);
  // The corner from (5, 5) to (10, 10) is cut away, leaving 6 corners and the repeated first
  // point.
  Outline* notch = Own(MinusOutline(big, Square(5, 5, 10)));
  ASSERT_NE(notch, nullptr);
  EXPECT_EQ(Points(notch), 7);
}

TEST_F(OutlineBooleans, AnOutlineBoolFollowsItsOperandsAndOperation) {
  auto* combined = new OutlineBool(nullptr, nullptr);
  owned_.push_back(combined);
  OutlineCurveLine* a = Square(0, 0, 10);
  OutlineCurveLine* b = Square(5, 5, 10);
  // With outline2 still unset, the combination takes the points of its one operand.
  combined->outline1 = a;
  combined->operation = kBoolOr;
  combined->Initialize();
  EXPECT_EQ(combined->style, uint32_t(kOutlineXorRegion));
  EXPECT_EQ(Points(combined), Points(a));
  combined->outline2 = b;
  // Writing the field alone tells the object nothing; the call with the field's address makes it
  // combine anew.
  combined->WhenAttributeChanged(&combined->outline2);
  EXPECT_NEAR(combined->CurveLength(), 60, 1e-4);
  combined->operation = kBoolDiff;
  combined->WhenAttributeChanged(&combined->operation);
  EXPECT_NEAR(combined->CurveLength(), 40, 1e-4);
  const std::vector<float> strips = combined->GetTriangleStrips();
  // The last float of the list is left out before the area is measured. The expected area is 100 -
  // 25 = 75.
  EXPECT_NEAR(StripListArea(std::span(strips).first(strips.size() - 1)), 75, 1e-3);
  combined->operation = kBoolAnd;
  combined->WhenAttributeChanged(&combined->operation);
  EXPECT_NEAR(combined->CurveLength(), 20, 1e-4);
  // This moves b to x 105, clear of a. No call is made on combined, so it has to notice the move
  // of its operand by itself.
  b->Translate(100, 0);
  EXPECT_EQ(combined->GetInterPoints(), nullptr);
  combined->outline1 = nullptr;
  combined->outline2 = nullptr;
}

}  // namespace
