// Modified vector objects: the result is the source as the modifier changes
// it, moved by the object's own transform, with the source's pen, fill,
// stroke and arrows; it is kept until an input changes. A group modified
// combines two sources into one outline.
#include "engine/vector/v_object_modified.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/outline_group.h"
#include "engine/vector/modifiers/in_between.h"
#include "engine/vector/modifiers/transform_modifier.h"
#include "engine/vector/outline_conversion.h"
#include "engine/vector/strokes/v_stroke_bend.h"
#include "engine/vector/v_fill.h"
#include "engine/vector/v_graph.h"
#include "engine/vector/v_group.h"
#include "engine/vector/v_shape.h"
#include "engine/vector/vector_module.h"

namespace {

// The suite registers these modules once, then each test builds its objects under one root: plain
// shapes as sources, modifiers beside them, and a modified object tied to both. Tests write fields
// directly and report the write through Change, then read the result back through GetModified or
// BoundRect.
constexpr EngineModule kModifiedModules[] = {kDrawingModule, kVectorModule};

// A move that also joins two outlines into a group of their copies.
class JoiningMove : public VTransform {
 public:
  using VTransform::VTransform;
  using VTransform::Modify;
  // The group starts without a parent, so the caller receives an outline that hangs on nothing.
  // The copies are made under the group before Initialize, so that it is set up with both members,
  // and a and b themselves stay with their shapes.
  Outline* Modify(Outline* a, Outline* b) override {
    auto* joined = new OutlineGroup(nullptr, nullptr);
    a->Copy(joined, nullptr, 0, 1);
    b->Copy(joined, nullptr, 0, 1);
    joined->Initialize();
    return joined;
  }
};

// Everything a test makes hangs below root_, directly or through the graph, so the destructor's
// one Free ends it all. context_ is declared first, so it exists before root_ is made and outlasts
// the Free in the destructor body.
class VObjectModifiedTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kModifiedModules); }

  VObjectModifiedTest() : root_(new NamedDrawingObject(0, "root", nullptr)) {
    graph_ = new VGraph(nullptr, root_);
    // With 100 by 100, a pixel position divided by 100 gives the graph share used by outlines:
    // pixel 50 is 0.5.
    graph_->width = 100;
    graph_->height = 100;
    graph_->Initialize();
  }
  ~VObjectModifiedTest() override { TreeNode::Free(root_); }

  // The fifth point repeats the first to close the outline. Points are set before the line is
  // initialized, and the shape takes the outline before its own Initialize.
  static VShape* Square(NamedObject* parent, float x, float side) {
    auto* shape = new VShape(nullptr, parent);
    auto* line = new OutlineCurveLine(nullptr, shape);
    line->SetControlPoints(
        std::vector<XYZ>{{x, 0, 0}, {x + side, 0, 0}, {x + side, side, 0}, {x, side, 0}, {x, 0, 0}});
    line->Initialize();
    shape->SetOutline(line);
    shape->Initialize();
    return shape;
  }
  // dx is a share of the graph, so 0.5 moves by 50 pixels. The modifier hangs on the graph and
  // needs no freeing by the test.
  JoiningMove* Move(float dx) {
    auto* move = new JoiningMove(0, nullptr, graph_);
    move->translation = XY{dx, 0};
    return move;
  }
  // Each link is made in two halves: the pointer in the modified object, and the reference
  // registered with the input. A test that sets only the pointer would leave the input without a
  // record of its user. Both links stand before Initialize.
  template <class Modified>
  Modified* Made(VObject* source, Modifier* modifier) {
    auto* made = new Modified(nullptr, graph_);
    made->source = source;
    source->AddRefObject(made);
    made->modifier = modifier;
    modifier->AddRefObject(made);
    made->Initialize();
    return made;
  }
  // Assigning a field tells the object nothing, so a test passes the field's own address here
  // after writing it; the object tells by that address which attribute changed.
  static void Change(NamedObject* object, void* field) { object->WhenAttributeChanged(field); }

  AppContext context_;
  NamedDrawingObject* root_;
  VGraph* graph_;
};

TEST_F(VObjectModifiedTest, TheResultIsTheModifiedSourceWithItsLooksAndIsKeptUntilAnInputChanges) {
  VShape* source = Square(graph_, 0, 0.2f);
  source->pen.penWidth = 3;
  source->pen.fillColor = RGBA{10, 20, 30, 255};
  source->MakeRainbowFill(kVFillLinear);
  // The stroke is linked like the inputs in Made: pointer in the shape, reference to the shape in
  // the stroke, and only then Initialize.
  auto* ink = new VStrokeBend(nullptr, source);
  source->stroke = ink;
  ink->AddRefObject(source);
  ink->Initialize();
  source->arrow2 = NewString("#3");
  auto* modified = Made<VObjectModified>(source, Move(0.5f));

  auto* result = dynamic_cast<VShape*>(modified->GetModified());
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->ParentObject(), modified);
  // The second call has to hand back the same pointer, since no input changed between the two.
  EXPECT_EQ(modified->GetModified(), result) << "kept";
  EXPECT_NEAR(result->BoundRect(1).x, 0.5f, 1e-5);
  EXPECT_NEAR(source->BoundRect(1).x, 0, 1e-6) << "the source stays";
  EXPECT_EQ(result->pen.penWidth, 3);
  EXPECT_NE(dynamic_cast<VFillRainbow*>(result->fill), nullptr);
  // The looks are copied, not shared: fill and stroke have the source's kind but are separate
  // objects, so the result can go without taking the source's own along.
  EXPECT_NE(result->fill, source->fill);
  ASSERT_NE(dynamic_cast<VStrokeBend*>(result->stroke), nullptr);
  EXPECT_NE(result->stroke, source->stroke);
  EXPECT_STREQ(result->arrow2, "#3");
  EXPECT_TRUE(modified->IsFilled());

  // The own transform follows the modifier; a change makes the result anew.
  // A new result may take the freed one's address: the old one is told
  // apart by a pen width the source does not have.
  result->pen.penWidth = 7;
  modified->translation = XY{0.25f, 0};
  Change(modified, &modified->translation);
  auto* remade = dynamic_cast<VShape*>(modified->GetModified());
  ASSERT_NE(remade, nullptr);
  // The mark 7 was written to the old result only. Reading the source's 3 proves a new copy, which
  // comparing pointers could not.
  EXPECT_EQ(remade->pen.penWidth, 3) << "made anew from the source";
  // The source's left edge 0 plus 0.5 from the modifier plus 0.25 from the own translation gives
  // 0.75.
  EXPECT_NEAR(modified->BoundRect(1).x, 0.75f, 1e-5);
  modified->scaling = XY{2, 2};
  Change(modified, &modified->scaling);
  // The side of 0.2 scaled by 2 gives 0.4. Only the width is checked here, as the left edge would
  // also depend on the scaling centre.
  EXPECT_NEAR(modified->BoundRect(1).w, 0.4f, 1e-5) << "the matrix is made anew";

  // A source below the modified object is hidden, and its changes reach
  // the modified object.
  auto* holder = new VObjectModified(nullptr, graph_);
  // The square's parent is the holder itself, unlike in Made, where source and modified object are
  // siblings under the graph.
  VShape* below = Square(holder, 0, 0.2f);
  holder->source = below;
  below->AddRefObject(holder);
  holder->modifier = Move(0.5f);
  holder->modifier->AddRefObject(holder);
  holder->Initialize();
  // Reporting the source is the step after which the hidden flag is checked.
  Change(holder, &holder->source);
  EXPECT_TRUE(below->draw_style & kDrawStyleHidden);
  ASSERT_NE(holder->GetModified(), nullptr);
  below->TranslateOutline(0.1f, 0);
  // The field is read directly because GetModified would build a new result and hide that the old
  // one was dropped.
  EXPECT_EQ(holder->result, nullptr);
  // BoundRect builds the result again on demand: 0 moved by 0.1 in the source and by 0.5 in the
  // modifier is 0.6.
  EXPECT_NEAR(holder->BoundRect(1).x, 0.6f, 1e-5);
}

// With no inputs every call must still return: null, the miss distance, false or a colour of
// zeros. HFlip returns nothing to compare, so it passes by coming back at all.
TEST_F(VObjectModifiedTest, WithoutSourceOrModifierThereIsNothing) {
  auto* bare = new VObjectModified(nullptr, graph_);
  bare->Initialize();
  EXPECT_EQ(bare->GetModified(), nullptr);
  Outline* hit = nullptr;
  unsigned long code = 0;
  WH size{100, 100};
  EXPECT_EQ(bare->HitTest(0.1f, 0.1f, code, hit, size), kHitMissDistance);
  EXPECT_FALSE(bare->SizeConfigure(10, 10, 1));
  bare->HFlip(50, false);
  EXPECT_EQ(bare->GetRGBA(), (RGBA{0, 0, 0, 0}));
}

TEST_F(VObjectModifiedTest, TheStyleGoesToTheSourceAndPicksReportTheModifiedObject) {
  VShape* source = Square(graph_, 0, 0.2f);
  source->pen.fillColor = RGBA{0, 0, 255, 255};
  auto* modified = Made<VObjectModified>(source, Move(0.5f));
  // A style written to the modified object is handed on when reported: the source ends up with the
  // flag and the object's own field goes back to 0.
  modified->style = kVShapeSolidPick;
  Change(modified, &modified->style);
  EXPECT_EQ(modified->style, 0u);
  EXPECT_EQ(source->style, kVShapeSolidPick);

  unsigned long code = 0;
  // The square covers pixels 0 to 20 and is shown moved by 50, from 50 to 70 across, so (60, 10)
  // is its middle.
  EXPECT_EQ(graph_->HitTest(60, 10, code, 0), modified) << "the modified object, not its result";
  source->draw_style |= kDrawStyleHidden;
  // Pixel (10, 10) is the middle of the source's own square. With the source hidden, the pick
  // falls through to the graph.
  EXPECT_EQ(graph_->HitTest(10, 10, code, 0), graph_) << "nothing is shown at the source's place";
}

TEST_F(VObjectModifiedTest, ModificationsNestAndGroupsKeepTheirMembersLooks) {
  auto* group = new VGroup(nullptr, graph_);
  VShape* a = Square(group, 0, 0.1f);
  VShape* b = Square(group, 0.2f, 0.1f);
  a->pen.penWidth = 4;
  b->pen.penWidth = 6;
  group->Initialize();
  auto* inner = Made<VObjectModified>(group, Move(0.1f));
  auto* made = dynamic_cast<VGroup*>(inner->GetModified());
  ASSERT_NE(made, nullptr);
  std::vector<float> widths;
  // The cast skips children that are not shapes. The widths are gathered in child order, so the
  // comparison also checks that the copies keep the members' order.
  for (TreeNode* node : ChildrenOf(made))
    if (auto* shape = dynamic_cast<VShape*>(NamedObjectOf(node))) widths.push_back(shape->pen.penWidth);
  EXPECT_EQ(widths, (std::vector<float>{4, 6}));
  EXPECT_NEAR(inner->BoundRect(1).x, 0.1f, 1e-5);

  // A modified object as the source of another: moved twice.
  VShape* single = Square(graph_, 0, 0.1f);
  single->pen.penWidth = 5;
  auto* first = Made<VObjectModified>(single, Move(0.2f));
  // The source here is itself a modified object, so its result has to be made first: 0 + 0.2 + 0.3
  // gives 0.5.
  auto* second = Made<VObjectModified>(first, Move(0.3f));
  auto* twice = dynamic_cast<VShape*>(second->GetModified());
  ASSERT_NE(twice, nullptr);
  EXPECT_NEAR(twice->BoundRect(1).x, 0.5f, 1e-5);
  EXPECT_EQ(twice->pen.penWidth, 5) << "the looks come from the first plain source";
}

TEST_F(VObjectModifiedTest, AFlipMirrorsTheSourceAndTheSizeGoesIntoTheOwnTransform) {
  VShape* source = Square(graph_, 0.1f, 0.2f);
  auto* modified = Made<VObjectModified>(source, Move(0));
  modified->GetModified();
  // Pixel 50 is 0.5, so the source from 0.1 to 0.3 becomes 0.7 to 0.9. The flip changes the source
  // itself, and the kept result is dropped with it.
  modified->HFlip(50, false);
  EXPECT_EQ(modified->result, nullptr);
  EXPECT_NEAR(source->BoundRect(1).x, 0.7f, 1e-5);
  EXPECT_NEAR(modified->BoundRect(1).x, 0.7f, 1e-5);

  // The box is 0.2 by 0.2, or 20 by 20 pixels. Asking for 40 by 10 gives the scaling 40 / 20 = 2
  // and 10 / 20 = 0.5, and the centre 0.7 + 0.1 = 0.8 stays.
  ASSERT_TRUE(modified->SizeConfigure(40, 10, 1));
  const XYWH box = modified->BoundRect(1);
  EXPECT_NEAR(box.w, 0.4f, 1e-4);
  EXPECT_NEAR(box.h, 0.1f, 1e-4);
  EXPECT_NEAR(box.x + box.w / 2, 0.8f, 1e-4) << "about the box centre";
  EXPECT_NEAR(modified->scaling.x, 2, 1e-4);
  EXPECT_NEAR(modified->scaling.y, 0.5f, 1e-4);
}

TEST_F(VObjectModifiedTest, AGroupModifiedCombinesBothSourcesIntoOneShape) {
  VShape* a = Square(graph_, 0, 0.1f);
  VShape* b = Square(graph_, 0.5f, 0.1f);
  a->pen.penWidth = 7;
  auto* joined = Made<VGroupModified>(a, Move(0));
  EXPECT_EQ(joined->GetModified(), nullptr) << "without source1";
  joined->source1 = b;
  b->AddRefObject(joined);
  Change(joined, &joined->source1);
  auto* result = dynamic_cast<VShape*>(joined->GetModified());
  ASSERT_NE(result, nullptr);
  ASSERT_NE(dynamic_cast<OutlineGroup*>(result->outline), nullptr);
  // The squares span 0 to 0.1 and 0.5 to 0.6, so the joined box runs from 0 to 0.6.
  EXPECT_NEAR(result->BoundRect(1).w, 0.6f, 1e-5);
  EXPECT_EQ(result->pen.penWidth, 7) << "the first source's pen";

  // Both sources mirror about one line.
  joined->HFlip(30, false);
  // About 0.3, a goes from 0 to 0.1 over to 0.5 to 0.6 and b takes a's old place. Mirroring each
  // about its own middle would have left both where they were.
  EXPECT_NEAR(a->BoundRect(1).x, 0.5f, 1e-5);
  EXPECT_NEAR(b->BoundRect(1).x, 0.0f, 1e-5);
  EXPECT_NEAR(joined->BoundRect(1).x, 0.0f, 1e-5);

  // Taking sources moves them below and hides them.
  VShape* c = Square(graph_, 0.3f, 0.1f);
  VShape* d = Square(graph_, 0.6f, 0.1f);
  // The new pair replaces a and b, so the left edge becomes that of c, 0.3. The later call with
  // one shape is refused, as a pair is needed.
  ASSERT_TRUE(joined->TakeSources({c, d}));
  EXPECT_EQ(c->ParentObject(), joined);
  EXPECT_TRUE(d->draw_style & kDrawStyleHidden);
  EXPECT_NEAR(joined->BoundRect(1).x, 0.3f, 1e-5);
  EXPECT_FALSE(joined->TakeSources({c}));
}

TEST_F(VObjectModifiedTest, AnInBetweenOfTwoShapesDrawsWithThePenBetweenTheirs) {
  VShape* a = Square(graph_, 0, 0.2f);
  VShape* b = Square(graph_, 0.4f, 0.2f);
  a->pen.penWidth = 2;
  b->pen.penWidth = 10;
  a->pen.penColor = RGBA{0, 0, 0, 255};
  b->pen.penColor = RGBA{200, 100, 0, 255};
  a->pen.lineStyle = 1;
  b->pen.lineStyle = 3;
  a->arrow1 = NewString("#8");
  b->arrow1 = NewString("#8");
  a->arrow2 = NewString("#3");
  b->arrow2 = NewString("#4");
  auto* between = new InBetween(0, nullptr, graph_);
  // A quarter of the way from a to b gives left edge 0.4 * 0.25 = 0.1, pen width 2 + 8 * 0.25 = 4,
  // red 200 * 0.25 = 50 and green 100 * 0.25 = 25. Line styles and arrows cannot be mixed, so they
  // are chosen whole or dropped.
  between->delta = 0.25f;
  auto* joined = Made<VGroupModified>(a, between);
  joined->source1 = b;
  b->AddRefObject(joined);
  Change(joined, &joined->source1);

  auto* result = dynamic_cast<VShape*>(joined->GetModified());
  ASSERT_NE(result, nullptr);
  EXPECT_NEAR(result->BoundRect(1).x, 0.1f, 1e-5) << "the outline a quarter of the way";
  EXPECT_NEAR(result->pen.penWidth, 4, 1e-4);
  EXPECT_EQ(result->pen.penColor.red, 50);
  EXPECT_EQ(result->pen.penColor.green, 25);
  EXPECT_EQ(result->pen.lineStyle, 1) << "the nearer shape's line style";
  EXPECT_STREQ(result->arrow1, "#8");
  EXPECT_EQ(result->arrow2, nullptr) << "the ends name different heads";

  // Called directly with one outline missing, the modifier returns null instead of a copy of the
  // other.
  EXPECT_EQ(between->Modify(a->outline, nullptr), nullptr);
}

}  // namespace
