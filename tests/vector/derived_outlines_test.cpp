// Outlines made from other outlines: in-betweens of key outlines picked by
// a delta, and contours offset from a base outline.
#include "engine/vector/derived_outlines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/geometry/path_measure.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/outline_group.h"
#include "engine/script/types/obj_type.h"
#include "engine/vector/vector_module.h"

namespace {

// These tests build small outlines by hand and check the points, length and box that in-betweens
// and contours derive from them. Sources come first: key lines are made as children of an
// in-between, while a contour gets its base through a field and a matching reference. Initialize()
// then readies the derived outline, and each check reads the result through GetInterPoints(),
// CurveLength() or BoundRect(). Later edits to a delta, a displacement or a source must show up in
// the next read.
constexpr EngineModule kDerivedOutlineModules[] = {kDrawingModule, kVectorModule};

class DerivedOutlines : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kDerivedOutlineModules); }

  // The new line hangs under the given parent, and the tests free that parent rather than each
  // line.
  static OutlineCurveLine* Line(NamedObject* parent, std::initializer_list<XYZ> points) {
    auto* line = new OutlineCurveLine(nullptr, parent);
    line->SetControlPoints(std::vector<XYZ>(points));
    line->Initialize();
    return line;
  }

  static XYZ Point(Outline& o, int i) { return PathPoint(o.GetInterPoints(), o.Dimension(), i); }

  AppContext context_;
};

TEST_F(DerivedOutlines, DeltaPicksTheKeysAndTheWayBetween) {
  struct Case {
    float delta;
    float y;
  };
  // Deltas outside 0 to 1 are held to the nearer end: -3 gives the first key at y 0, and 7 gives
  // the last at y 1.
  const Case cases[] = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0.25f, 0.25f}, {-3, 0}, {7, 1}};
  for (const Case& c : cases) {
    auto* between = new OutlineBetween(nullptr, nullptr);
    Line(between, {{0, 0, 0}, {1, 0, 0}});
    Line(between, {{0, 1, 0}, {1, 1, 0}});
    between->delta = c.delta;
    between->Initialize();
    ASSERT_EQ(PointCount(between->GetInterPoints(), 2), 2) << c.delta;
    EXPECT_NEAR(Point(*between, 0).y, c.y, 1e-5) << c.delta;
    EXPECT_NEAR(between->CurveLength(), 1.0f, 1e-5) << c.delta;
    EXPECT_EQ(between->Dimension(), 2);
    TreeNode::Free(between);
  }
}

TEST_F(DerivedOutlines, ANewDeltaMakesANewInBetween) {
  auto* between = new OutlineBetween(nullptr, nullptr);
  Line(between, {{0, 0, 0}, {2, 0, 0}});
  Line(between, {{0, 2, 0}, {2, 2, 0}});
  // The delta keeps its default here. A y of 1 between keys at 0 and 2 shows that this default is
  // halfway.
  between->Initialize();
  EXPECT_NEAR(Point(*between, 1).y, 1.0f, 1e-5);
  between->delta = 1;
  // The field was written directly, so the outline is told which one changed, by its address,
  // before its points are read again.
  between->WhenAttributeChanged(&between->delta);
  EXPECT_NEAR(Point(*between, 1).y, 2.0f, 1e-5);
  const XYWH box = between->BoundRect(0);
  EXPECT_NEAR(box.y, 2.0f, 1e-5);
  EXPECT_NEAR(box.w, 2.0f, 1e-5);
  TreeNode::Free(between);
}

TEST_F(DerivedOutlines, ChangedSourcesAreFollowed) {
  auto* between = new OutlineBetween(nullptr, nullptr);
  Line(between, {{0, 0, 0}, {2, 0, 0}});
  OutlineCurveLine* high = Line(between, {{0, 2, 0}, {2, 2, 0}});
  between->Initialize();
  EXPECT_NEAR(Point(*between, 1).y, 1.0f, 1e-5);
  const XYZ higher[] = {{0, 4, 0}, {2, 4, 0}};
  high->SetControlPoints(higher);
  // Nothing is called on the in-between after its key moves from y 2 to y 4. The read alone has to
  // give the new halfway value, (0 + 4) / 2 = 2.
  EXPECT_NEAR(Point(*between, 1).y, 2.0f, 1e-5);
  EXPECT_NEAR(between->BoundRect(0).y, 2.0f, 1e-5);

  auto* holder = new OutlineGroup(nullptr, nullptr);
  OutlineCurveLine* base = Line(holder, {{0, 0, 0}, {1, 0, 0}});
  auto* contour = new Contour(nullptr, holder);
  contour->base = base;
  // Setting the base and registering the contour with it go together; the contour depends on both
  // to follow its base.
  base->AddRefObject(contour);
  contour->displacement = 0.25f;
  contour->Initialize();
  EXPECT_NEAR(contour->CurveLength(), 1.0f, 1e-4);
  const XYZ longer[] = {{0, 0, 0}, {3, 0, 0}};
  base->SetControlPoints(longer);
  EXPECT_NEAR(contour->CurveLength(), 3.0f, 1e-4);
  TreeNode::Free(between);
  TreeNode::Free(holder);
}

TEST_F(DerivedOutlines, OneKeyIsCopiedAndNoKeysGiveNothing) {
  auto* between = new OutlineBetween(nullptr, nullptr);
  between->Initialize();
  EXPECT_EQ(between->GetInterPoints(), nullptr);
  EXPECT_EQ(between->CurveLength(), 0);
  // An in-between without keys still reports a tiny box width rather than zero.
  EXPECT_FLOAT_EQ(between->BoundRect(0).w, 0.0001f);
  EXPECT_TRUE(between->IsSingleStroke());
  // The key arrives after Initialize() and is still picked up: a lone key gives its own length of
  // 3.
  Line(between, {{0, 0, 0}, {0, 3, 0}});
  EXPECT_NEAR(between->CurveLength(), 3.0f, 1e-5);
  TreeNode::Free(between);
}

TEST_F(DerivedOutlines, AContourRunsBesideItsBase) {
  auto* holder = new OutlineGroup(nullptr, nullptr);
  OutlineCurveLine* base = Line(holder, {{0, 0, 0}, {1, 0, 0}});
  auto* contour = new Contour(nullptr, holder);
  contour->base = base;
  base->AddRefObject(contour);
  contour->displacement = 0.25f;
  contour->Initialize();
  ASSERT_EQ(PointCount(contour->GetInterPoints(), 2), 2);
  // Only the distance from the base is checked, so the contour may lie on either side.
  EXPECT_NEAR(std::fabs(Point(*contour, 0).y), 0.25f, 1e-5);
  EXPECT_NEAR(contour->CurveLength(), 1.0f, 1e-4);

  contour->displacement = 0.5f;
  contour->WhenAttributeChanged(&contour->displacement);
  EXPECT_NEAR(std::fabs(Point(*contour, 1).y), 0.5f, 1e-5);

  // Deleting the base leaves the contour empty.
  base->RemoveForDelete();
  // Freeing the base must also clear the contour's pointer to it, or the reads below would follow
  // a dead object.
  TreeNode::Free(base);
  EXPECT_EQ(contour->base, nullptr);
  EXPECT_EQ(contour->GetInterPoints(), nullptr);
  EXPECT_EQ(contour->CurveLength(), 0);
  TreeNode::Free(holder);
}

TEST_F(DerivedOutlines, ContoursOfEachOtherEndTheirLoop) {
  auto* a = new Contour(nullptr, nullptr);
  auto* b = new Contour(nullptr, nullptr);
  a->base = b;
  b->AddRefObject(a);
  b->base = a;
  a->AddRefObject(b);
  a->displacement = b->displacement = 0.1f;
  // Working out a's points needs b's, which need a's again. The loop has to end with no points and
  // zero length instead of recursing without end.
  a->Initialize();
  b->Initialize();
  EXPECT_EQ(a->GetInterPoints(), nullptr);
  EXPECT_EQ(a->CurveLength(), 0);
  TreeNode::Free(a);
  TreeNode::Free(b);
}

}  // namespace
