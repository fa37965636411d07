// Tweens draw their two shapes and the in-betweens made for the drawing;
// groups take vector objects as their members.
#include "engine/vector/v_tween.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/app_context.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/outline_group.h"
#include "engine/vector/v_graph.h"
#include "engine/vector/v_group.h"
#include "engine/vector/v_shape.h"
#include "engine/vector/vector_module.h"

namespace {

// Checks which shapes a tween draws and in what order, how they are gathered into an outline
// group, what losing an end shape does, and which members a group accepts. The fixture hangs one
// 100 by 100 graph from a root, and its helpers build upright line segments and tie a tween to two
// of them. Tests then change the tween's fields directly and read the result through
// ForEachDrawnShape or GetOutline. Objects made under the graph go when the destructor frees the
// root.
constexpr EngineModule kTweenModules[] = {kDrawingModule, kVectorModule};

class VectorTweens : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kTweenModules); }

  VectorTweens() : root_(new NamedDrawingObject(0, "root", nullptr)) {
    graph_ = new VGraph(nullptr, root_);
    graph_->width = 100;
    graph_->height = 100;
    graph_->Initialize();
  }
  ~VectorTweens() override { TreeNode::Free(root_); }

  // The line stands at x from y 0 to 1, so the left bound of an outline tells which segment it
  // came from. The outline gets its points before it is initialised and is set before the shape is
  // initialised.
  VShape* Segment(const char* name, NamedObject* parent, float x) {
    auto* shape = new VShape(name, parent);
    auto* line = new OutlineCurveLine(nullptr, shape);
    line->SetControlPoints(std::vector<XYZ>{{x, 0, 0}, {x, 1, 0}});
    line->Initialize();
    shape->SetOutline(line);
    shape->Initialize();
    return shape;
  }
  // The tween is registered with both ends as well as pointing at them; the deletion test expects
  // its pointer to become null.
  VTween* Tween(VShape* start, VShape* end) {
    auto* tween = new VTween(nullptr, graph_);
    tween->start_shape = start;
    start->AddRefObject(tween);
    tween->end_shape = end;
    end->AddRefObject(tween);
    tween->Initialize();
    return tween;
  }
  // The shapes a drawing draws, as the shape itself for the two ends and
  // null for an in-between.
  static std::vector<VShape*> Drawn(VTween* tween, VShape* start, VShape* end) {
    std::vector<VShape*> drawn;
    tween->ForEachDrawnShape([&](VShape& shape) {
      // When a test passes null for a missing end, no drawn shape can match it.
      drawn.push_back(&shape == start || &shape == end ? &shape : nullptr);
      EXPECT_EQ(shape.EnclosedGraph(), tween->EnclosedGraph());
    });
    return drawn;
  }

  AppContext context_;
  NamedDrawingObject* root_;
  VGraph* graph_;
};

TEST_F(VectorTweens, StepFourDrawsSixShapesFromTheEndShapeToTheStartShape) {
  VShape* start = Segment("start", graph_, 0.1f);
  VShape* end = Segment("end", graph_, 0.9f);
  VTween* tween = Tween(start, end);
  const unsigned children = graph_->ChildNumber();
  // The step is left at its default here: end, four in-betweens, start. What is visited last lies
  // in front.
  EXPECT_EQ(Drawn(tween, start, end), (std::vector<VShape*>{end, nullptr, nullptr, nullptr, nullptr, start}));
  EXPECT_EQ(graph_->ChildNumber(), children) << "no in-between is kept";
  tween->reverse = 1;
  EXPECT_EQ(Drawn(tween, start, end), (std::vector<VShape*>{start, nullptr, nullptr, nullptr, nullptr, end}));
  // A negative step gives no in-betweens, which leaves the two ends.
  tween->step = -3;
  EXPECT_EQ(Drawn(tween, start, end).size(), 2u);
  tween->draw_style |= kDrawStyleHidden;
  EXPECT_TRUE(Drawn(tween, start, end).empty());
}

TEST_F(VectorTweens, OutlineGroupHoldsTheStepsWithTheLastInFront) {
  VShape* start = Segment("start", graph_, 0.1f);
  VShape* end = Segment("end", graph_, 0.9f);
  VTween* tween = Tween(start, end);
  tween->step = 3;
  bool owned = false;
  Outline* group = tween->GetOutline(root_, owned);
  ASSERT_TRUE(group);
  EXPECT_TRUE(owned);
  // Three steps and the two ends.
  ASSERT_EQ(group->ChildNumber(), 5u);
  auto* front = dynamic_cast<Outline*>(NamedObjectOf(group->LastChild()));
  ASSERT_TRUE(front);
  EXPECT_NEAR(front->BoundRect(0).x, 0.1f, 1e-5) << "the start shape is drawn last";
  // The owned flag came back true, so the test has to dispose of the group.
  group->RemoveForDelete();
  TreeNode::Free(group);
}

TEST_F(VectorTweens, ADeletedShapeLeavesTheTweenAndNothingIsDrawnWithoutOne) {
  VShape* start = Segment("start", graph_, 0.1f);
  VShape* end = Segment("end", graph_, 0.9f);
  VTween* tween = Tween(start, end);
  graph_->DeleteChild(end, 0, 1);
  EXPECT_EQ(tween->end_shape, nullptr);
  // The walk stops at a missing end: unreversed it would begin there, reversed it still reaches
  // the start shape first.
  EXPECT_TRUE(Drawn(tween, start, nullptr).empty()) << "the first shape is the end shape";
  tween->reverse = 1;
  EXPECT_EQ(Drawn(tween, start, nullptr), (std::vector<VShape*>{start}));
}

TEST_F(VectorTweens, AGroupTakesOnlyVectorObjects) {
  auto* group = new VGroup(nullptr, graph_);
  group->Initialize();
  VShape* loose = Segment("loose", graph_, 0.2f);
  List<NamedObject*> none;
  // The check answers 0 for a usable list, 2 for an empty one and 3 when a member is no vector
  // object.
  EXPECT_EQ(group->CheckModifyList(none), 2);
  EXPECT_EQ(group->WhenCreatedAsModifier(none), 0);
  List<NamedObject*> mixed;
  mixed.Append(loose);
  mixed.Append(root_);
  EXPECT_EQ(group->CheckModifyList(mixed), 3);
  List<NamedObject*> shapes;
  shapes.Append(loose);
  EXPECT_EQ(group->CheckModifyList(shapes), 0);
  EXPECT_EQ(group->WhenCreatedAsModifier(shapes), 1);
  EXPECT_EQ(loose->ParentObject(), group);
  EXPECT_TRUE(group->draw_style & kDrawStyleGroup);
}

}  // namespace
