// Vector objects in their graph: graph sizes, pen widths, the graph's
// size rules and transform cache, picking and tweening.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/app_context.h"
#include "engine/geometry/hit_settings.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/objects/dictionary.h"
#include "engine/vector/modifiers/modifier.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/vector/fills/v_fill_texture.h"
#include "engine/vector/strokes/v_stroke_bend.h"
#include "engine/vector/strokes/v_stroke_repeat.h"
#include "engine/vector/v_fill.h"
#include "engine/vector/v_graph.h"
#include "engine/vector/v_shape.h"
#include "engine/vector/vector_module.h"
#include "tests/vector/vector_kinds_test_support.h"

namespace {

// Moves the outlines it is given right by 0.25 and notes how it was asked.
class OutlineShifter : public Modifier {
 public:
  OutlineShifter() : Modifier(0, nullptr, nullptr) {}
  // The outline is shifted in place and the caller's pointer is left alone. One flag is noted per
  // call, so the length of flags_ also tells how often the modifier ran.
  void Modify(Outline*& outline, unsigned char onGroup) override {
    flags_.push_back(onGroup);
    outline->Translate(0.25f, 0);
  }
  using Modifier::Modify;
  std::vector<int> flags_;
};

class VectorObjects : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kVectorKindsModules); }

  VectorObjects() : root_(new NamedDrawingObject(0, "root", nullptr)) {}
  // Objects parented below the root are freed here, so tests free by hand just what they make
  // without a parent.
  ~VectorObjects() override { TreeNode::Free(root_); }

  VGraph* Graph(float w, float h) { return MakeGraph(root_, w, h); }
  // A shape under `parent` with a square outline from (x, y) of side `side`.
  VShape* Square(NamedObject* parent, float x, float y, float side, uint32_t style = 0) {
    // The first corner is repeated as the fifth point, which closes the square. Coordinates are
    // fractions of the graph's size, so a side of 0.5 in a 100 by 100 graph is 50 pixels. The
    // style is set before Initialize.
    auto* shape = new VShape(nullptr, parent);
    shape->style = style;
    auto* line = new OutlineCurveLine(nullptr, shape);
    line->SetControlPoints(
        std::vector<XYZ>{{x, y, 0}, {x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0}, {x, y, 0}});
    line->Initialize();
    shape->SetOutline(line);
    shape->Initialize();
    return shape;
  }

  // Declared before root_, so the context exists before the first object is made and is destroyed
  // after the root has been freed.
  AppContext context_;
  NamedDrawingObject* root_;
};

TEST_F(VectorObjects, AShapeTakesTheSmallerGraphSideUnlessItKeepsNoRatio) {
  VGraph* graph = Graph(200, 100);
  struct Case {
    uint32_t style;
    WH size;
  };
  // In a 200 by 100 graph a plain shape measures both axes by 100, a shape keeping no ratio uses
  // 200 and 100, and an absolute one has a unit of 1, so its coordinates are not scaled by the
  // graph.
  for (const Case& c :
       {Case{0, {100, 100}}, Case{kVShapeDontKeepRatio, {200, 100}}, Case{kVShapeAbsoluteScale, {1, 1}}}) {
    VShape* shape = Square(graph, 0, 0, 0.5f, c.style);
    const WH size = shape->OutlineBoundSize(nullptr);
    EXPECT_FLOAT_EQ(size.w, c.size.w) << c.style;
    EXPECT_FLOAT_EQ(size.h, c.size.h) << c.style;
    EXPECT_EQ(shape->EnclosedGraph(), graph);
    EXPECT_EQ(shape->GetGraph(), graph);
  }
}

TEST_F(VectorObjects, PenWidthsByTheirCoding) {
  VGraph* graph = Graph(200, 100);
  VShape* shape = Square(graph, 0, 0, 0.5f, kVShapeDontKeepRatio);
  struct Case {
    float thick;
    float pixels;
  };
  // The stored width is not always a pixel count: 4 is taken as it stands, a negative width gives
  // 0, and 600100 is a coded value that reads as 1.5.
  for (const Case& c : {Case{600100, 1.5f}, Case{-3, 0}, Case{4, 4}}) {
    shape->pen.penWidth = c.thick;
    EXPECT_FLOAT_EQ(shape->PenThickness(), c.pixels) << c.thick;
  }
  shape->pen.penWidth = 2;
  // With this style the width is a factor on the mean side of the drawn bounds, here 75 pixels,
  // and no longer a number of pixels. The style is added with an or so that the shape goes on
  // measuring by 200 and 100.
  shape->style |= kVShapePenScale;
  // The outline's bounds are 0.5 × 0.5 of 200 × 100: (100 + 50) × 2 / 2.
  EXPECT_NEAR(shape->PenThickness(), 150, 0.1);
}

TEST_F(VectorObjects, MovingToAnotherGraphKeepsTheDrawnSize) {
  struct Case {
    WH from, to;
    float factor;
  };
  // From 200 x 100 the factors are (2, 1): one above 1, so both become 2.
  for (const Case& c :
       {Case{{200, 200}, {100, 100}, 2}, Case{{200, 100}, {100, 100}, 2}, Case{{100, 100}, {200, 400}, 0.25f}}) {
    VGraph* before = Graph(c.from.w, c.from.h);
    VGraph* after = Graph(c.to.w, c.to.h);
    VShape* shape = Square(before, 0.1f, 0.1f, 0.2f);
    // The pen is made invisible so that the bounds come from the outline without a pen line around
    // it.
    shape->pen.penColor.alpha = 0;
    shape->Reparent(after);
    const XYWH box = shape->BoundRect(0);
    EXPECT_NEAR(box.w, 0.2f * c.factor, 1e-5) << c.from.w << " x " << c.from.h;
    EXPECT_NEAR(box.x, 0.1f, 1e-5) << "about its top left";
  }
}

TEST_F(VectorObjects, SizingAndPlacingAShapeInPixels) {
  VGraph* graph = Graph(200, 100);
  VShape* shape = Square(graph, 0.1f, 0.1f, 0.2f, kVShapeDontKeepRatio);
  shape->pen.penColor.alpha = 0;
  // The shape starts at 40 by 20 pixels, 0.2 of each side. Since it keeps no ratio, the two axes
  // can be given separate sizes: 60 of 200 and 30 of 100 are both 0.3.
  EXPECT_TRUE(shape->SizeConfigure(60, 30, 0));
  EXPECT_NEAR(shape->MySize().w, 60, 1e-3);
  EXPECT_NEAR(shape->MySize().h, 30, 1e-3);
  EXPECT_TRUE(shape->PositionConfigure(50, 40, 1));
  EXPECT_NEAR(shape->PositionBeforeTransform().x, 50, 1e-3);
  EXPECT_NEAR(shape->PositionBeforeTransform().y, 40, 1e-3);
  // The result tells whether the call moved the shape. Neither this repeat with a last argument of
  // 0 nor the far too large coordinate below does.
  EXPECT_FALSE(shape->PositionConfigure(50, 40, 0));
  EXPECT_FALSE(shape->PositionConfigure(250000, 40, 1));
  // Without a graph there is no size to turn fractions into pixels, so placing fails and the size
  // reads as zero. The shape has no parent either, so the root will not free it.
  auto* loose = new VShape(nullptr, nullptr);
  EXPECT_FALSE(loose->PositionConfigure(1, 1, 1)) << "no graph";
  EXPECT_EQ(loose->MySize(), (WH{0, 0}));
  TreeNode::Free(loose);
}

TEST_F(VectorObjects, AGroupTurnsItsShapesAboutItsCentre) {
  VGraph* graph = Graph(100, 100);
  auto* group = new VObject(nullptr, graph);
  VShape* bar = Square(group, 0.1f, 0.4f, 0.2f);
  bar->outline->ScaleAtOrigin(2, 1, 1);  // 0.4 wide, 0.2 high from (0.2, 0.4)
  // The outline was scaled behind the shape's back, so the points the shape holds for it have to
  // be dropped before bounds are asked for.
  bar->ClearInternalPoints();
  bar->pen.penColor.alpha = 0;
  group->Initialize();
  // The pivot is given as a fraction of the group's own box, not of the graph. The bar spans (0.2,
  // 0.4) to (0.6, 0.6), so (0.5, 0.5) means the point (0.4, 0.5). A quarter turn swaps width and
  // height and leaves that point where it was.
  group->SetRotation(XYZ{0.5f, 0.5f, 0}, 1.5707963);
  EXPECT_NEAR(group->GetAngle(), 1.5707963, 1e-9);
  const XYWH box = bar->BoundRect(0);
  EXPECT_NEAR(box.w, 0.2f, 1e-4);
  EXPECT_NEAR(box.h, 0.4f, 1e-4);
  EXPECT_NEAR(box.x + box.w / 2, 0.4f, 1e-4) << "about the group's centre";
  EXPECT_NEAR(box.y + box.h / 2, 0.5f, 1e-4);
  XYZ centre{};
  group->GetCenterPosition(centre);
  // The centre is reported in the same fractions of the box that SetRotation takes, so it is not
  // the (0.4, 0.5) checked above.
  EXPECT_EQ(centre, (XYZ{0.5f, 0.5f, 0}));
}

TEST_F(VectorObjects, GraphSizesThatCannotBeAreRefused) {
  struct Case {
    float width;
    float kept;
  };
  // A refused width becomes 2 and is not clamped to the nearest valid one. Plain widths pass at
  // 110000 and fail at 115000 and 300000, yet 600010 is accepted, so the valid values do not form
  // one continuous range.
  for (const Case& c : {Case{-5, 2}, Case{600010, 600010}, Case{115000, 2}, Case{110000, 110000}, Case{300000, 2}}) {
    EXPECT_FLOAT_EQ(Graph(c.width, 10)->width, c.kept) << c.width;
  }
}

TEST_F(VectorObjects, AnIdentityTransformAllocatesNoMatrix) {
  VGraph* graph = Graph(200, 100);
  // The position is cleared first, because an offset would keep the transform from being the
  // identity.
  graph->x = 0;
  graph->y = 0;
  // Null stands for the identity here, so callers must be ready for a null matrix.
  // HasTransformMatrix just reports whether one is held at the moment.
  EXPECT_EQ(graph->GetSelfTransformMatrix(), nullptr);
  EXPECT_FALSE(graph->HasTransformMatrix());
  graph->SetRotation(XYZ{0.5f, 0.5f, 0}, 1.0);
  EXPECT_NE(graph->GetSelfTransformMatrix(), nullptr);
  // Setting a shear of zero still discards the held matrix, although the rotation remains; the
  // next request has to build it again.
  graph->SetShear(XY{0, 0});
  EXPECT_FALSE(graph->HasTransformMatrix()) << "a change drops the matrix";
}

TEST_F(VectorObjects, AnglesAreBroughtIntoOneTurnByOneStep) {
  VGraph* graph = Graph(10, 10);
  struct Case {
    double set;
    double stored;
  };
  // One turn is added or taken away once, not repeatedly: 7.0 becomes about 0.717, but 13.0
  // becomes about 6.717, which is still more than a turn. -1.0 is raised to about 5.283.
  for (const Case& c : {Case{7.0, 7.0 - 6.2831852}, Case{13.0, 13.0 - 6.2831852}, Case{-1.0, 5.2831852}}) {
    graph->SetAngle(c.set);
    EXPECT_NEAR(graph->GetAngle(), c.stored, 1e-9) << c.set;
  }
}

TEST_F(VectorObjects, ASecondEqualSizeChangesNothing) {
  VGraph* graph = Graph(200, 100);
  // The wanted width is reached through the scale, 400 / 200 = 2. The second call finds that size
  // already there and returns false, which lets a caller tell a real change from none.
  EXPECT_TRUE(graph->SizeConfigure(400, 100, 0));
  EXPECT_FLOAT_EQ(graph->GetScale().x, 2);
  EXPECT_FALSE(graph->SizeConfigure(400, 100, 0));
}

TEST_F(VectorObjects, PickingFindsTheFrontShape) {
  VGraph* graph = Graph(100, 100);
  VShape* back = Square(graph, 0, 0, 0.6f);
  VShape* front = Square(graph, 0.4f, 0.4f, 0.6f);
  // Both squares need a fill, since the points tried below lie inside them and an unfilled shape
  // is hit near its edge alone.
  back->pen.fillColor = front->pen.fillColor = RGBA{255, 0, 0, 255};
  unsigned long code = 0;
  VObject* shape = nullptr;
  Outline* outline = nullptr;
  // The squares overlap from 0.4 to 0.6, so (50, 50) lies in both and the later child wins. (10,
  // 10) lies in the back one alone and (95, 5) in neither.
  EXPECT_EQ(graph->CheckHitShape(50, 50, code, shape, outline), 0.0f);
  EXPECT_EQ(shape, front);
  EXPECT_EQ(outline, front->outline);
  EXPECT_EQ(graph->CheckHitShape(10, 10, code, shape, outline), 0.0f);
  EXPECT_EQ(shape, back);
  // 100000 is the distance that means nothing was hit. The shape pointer is then reset to null, so
  // a result from an earlier call does not linger.
  EXPECT_EQ(graph->CheckHitShape(95, 5, code, shape, outline), 100000.0f);
  EXPECT_EQ(shape, nullptr);
}

TEST_F(VectorObjects, AnUnfilledShapeIsPickedOnItsEdgeWithinThePickDistanceInPixels) {
  VGraph* graph = Graph(100, 100);
  VShape* ring = Square(graph, 0.2f, 0.2f, 0.6f);
  // The distance of 3 holds while this object lives, so it has to stay in scope for the checks
  // below. The left edge is at 0.2 of 100, or x = 20: 22 is within reach and 25 is not.
  HitToleranceScope pick(3);
  unsigned long code = 0;
  VObject* shape = nullptr;
  Outline* outline = nullptr;
  EXPECT_EQ(graph->CheckHitShape(22, 50, code, shape, outline), 0.0f) << "2 pixels off the left edge";
  EXPECT_EQ(graph->CheckHitShape(25, 50, code, shape, outline), 100000.0f) << "5 pixels off it";
  EXPECT_EQ(graph->CheckHitShape(50, 50, code, shape, outline), 100000.0f) << "inside, no fill";
  // This style makes the inside count as a hit although the shape has no fill, so the same point
  // that missed above now finds the ring.
  ring->style |= kVShapeSolidPick;
  EXPECT_EQ(graph->CheckHitShape(50, 50, code, shape, outline), 0.0f);
  EXPECT_EQ(shape, ring);
}

TEST_F(VectorObjects, AnEvolvingPenMakesItsSidesOnceForEachWidth) {
  VGraph* graph = Graph(100, 100);
  VShape* shape = Square(graph, 0.2f, 0.2f, 0.6f);
  shape->pen.penWidth = 4;
  const float curve[] = {0, 0.5f, 1, 0};
  // The curve makes the pen's width vary along the line, and such a line is drawn from side points
  // kept on the outline.
  shape->thickEvolve.base.SetEvolvePoints(curve, 1, 100, 200, 0);
  XY origin{0, 0};
  WH size{100, 100};
  shape->DrawSelf(origin, size);
  const GeoStream* sides = shape->outline->LeftSidePoints();
  ASSERT_NE(sides, nullptr);
  // The value is copied now because the next width may replace or overwrite the points. Comparing
  // values also holds if the new points land at the old address.
  const float first = (*sides)[1];
  shape->DrawSelf(origin, size);
  EXPECT_EQ(shape->outline->LeftSidePoints(), sides) << "kept while nothing changed";
  shape->pen.penWidth = 12;
  // Writing the field does not tell the shape anything. It learns of the change from this call,
  // which names the attribute by its address.
  shape->WhenAttributeChanged(&shape->pen.penWidth);
  shape->DrawSelf(origin, size);
  ASSERT_NE(shape->outline->LeftSidePoints(), nullptr);
  EXPECT_NE((*shape->outline->LeftSidePoints())[1], first) << "made again for the new width";
  // Starts at 1 so that the 0 checked below must have been written by the call. The return value
  // says that the question was answered; the answer itself is in the flag.
  unsigned char isDefault = 1;
  EXPECT_TRUE(shape->IsDefaultAttrValue(&shape->thickEvolve.base.style, nullptr, isDefault));
  EXPECT_FALSE(isDefault) << "a drawn curve is no default";
}

TEST_F(VectorObjects, ATranslucentFillIsPaintedThroughARainbowMadeForTheDraw) {
  VGraph* graph = Graph(100, 100);
  VShape* shape = Square(graph, 0.1f, 0.1f, 0.5f);
  struct Case {
    uint8_t alpha;
    long rainbows;
  };
  // Alpha 128 needs the rainbow; 255 is opaque and 0 shows nothing, so both do without it.
  for (const Case& c : {Case{128, 1}, Case{255, 0}, Case{0, 0}}) {
    shape->pen.fillColor = RGBA{10, 20, 30, c.alpha};
    // The counter runs on across draws and tests, so the difference is what is checked.
    const long before = VFillRainbow::FillsDrawn();
    XY origin{0, 0};
    WH size{100, 100};
    shape->DrawSelf(origin, size);
    EXPECT_EQ(VFillRainbow::FillsDrawn() - before, c.rainbows) << int(c.alpha);
    EXPECT_EQ(shape->fill, nullptr) << "gone after the draw";
    // The rainbow must also be gone from the control nodes, or one would be left behind by each
    // translucent draw. The shape may have no control nodes at all, which counts as empty.
    EXPECT_EQ(shape->controlNodes ? shape->controlNodes->firstChild : nullptr, nullptr);
  }
}

TEST_F(VectorObjects, ARainbowWithoutColoursEndsTheDrawingAndOneColourFillsUniformly) {
  VGraph* graph = Graph(100, 100);
  VShape* shape = Square(graph, 0.1f, 0.1f, 0.5f);
  auto* rainbow = new VFillRainbow(nullptr, shape);
  shape->TakeFill(rainbow);
  XY origin{0, 0};
  WH size{100, 100};
  const long before = VFillRainbow::FillsDrawn();
  shape->DrawSelf(origin, size);
  EXPECT_EQ(VFillRainbow::FillsDrawn(), before) << "no colours: nothing is drawn";
  const RGBA only[1] = {RGBA{1, 2, 3, 200}};
  rainbow->colours.SetValue(only, {});
  shape->DrawSelf(origin, size);
  // The draw itself writes the pen's fill colour, so drawing changes the shape here and the colour
  // stays afterwards.
  EXPECT_EQ(shape->pen.fillColor, (RGBA{1, 2, 3, 200})) << "one colour becomes the fill colour";
  EXPECT_TRUE(shape->IsFilled());
  EXPECT_EQ(shape->MakeRainbowFill(7), nullptr) << "no such style";
  // When the shape already has a rainbow, asking for a known style changes the style of that one
  // and does not replace it, so pointers to it and its colours stay good.
  EXPECT_EQ(shape->MakeRainbowFill(4), rainbow) << "the rainbow there is kept";
  EXPECT_EQ(rainbow->style, kVFillConical);
  // A uniform colour takes the place of the fill object, and with alpha 0 the shape then counts as
  // unfilled.
  shape->SetUniformColor(RGBA{9, 9, 9, 0});
  EXPECT_EQ(shape->fill, nullptr);
  EXPECT_FALSE(shape->IsFilled());
}

TEST_F(VectorObjects, ChangingTheRatioStyleKeepsTheDrawnSize) {
  VGraph* graph = Graph(200, 100);
  VShape* shape = Square(graph, 0, 0, 0.5f);
  shape->pen.penColor.alpha = 0;
  shape->style = kVShapeDontKeepRatio;
  // The outline is rescaled in this call. With the new style and the old fractions it would be
  // drawn 100 by 50.
  shape->WhenAttributeChanged(&shape->style);
  // Drawn 50 x 50 at (100, 100); now of (200, 100): 0.25 x 0.5.
  const XYWH box = shape->BoundRect(0);
  EXPECT_NEAR(box.w, 0.25f, 1e-5);
  EXPECT_NEAR(box.h, 0.5f, 1e-5);
  EXPECT_NEAR(shape->MySize().w, 50, 1e-3);
}

TEST_F(VectorObjects, TheArrowDictionaryIsKeptOutOfTheChildren) {
  // Built by hand because the dictionary must already be among the children when Initialize runs,
  // and MakeGraph would have initialised the graph before that.
  auto* graph = new VGraph(nullptr, root_);
  auto* arrows = new Dictionary("__arrows", graph);
  Square(graph, 0, 0, 0.5f);
  graph->Initialize();
  EXPECT_EQ(graph->arrows, arrows);
  EXPECT_EQ(graph->ChildNumber(), 1u) << "only the shape";
}

TEST_F(VectorObjects, TweenedGraphsPairTheirShapesInOrder) {
  VGraph* three = Graph(100, 100);
  VGraph* five = Graph(100, 100);
  for (int i = 0; i < 3; ++i) Square(three, 0, 0, 0.1f);
  for (int i = 0; i < 5; ++i) Square(five, 0, 0, 0.1f);
  // At 0 and 1 the graphs themselves come back, not copies, so a caller must not treat the result
  // as a new object in those cases. Between them a new graph is made with min(3, 5) = 3 shapes;
  // the two left over have no partner.
  EXPECT_EQ(three->MakeInBetween(five, 0, root_), three);
  EXPECT_EQ(three->MakeInBetween(five, 1, root_), five);
  VGraph* between = three->MakeInBetween(five, 0.5f, root_);
  ASSERT_NE(between, nullptr);
  EXPECT_EQ(between->ChildNumber(), 3u);
}

TEST_F(VectorObjects, ModifiedCopiesOfAGraphsShapes) {
  VGraph* graph = Graph(100, 100);
  VShape* shape = Square(graph, 0, 0, 0.5f);
  shape->pen.fillColor = RGBA{1, 2, 3, 255};
  VGraph* target = Graph(100, 100);
  // These modifiers have no parent to free them, so the pointers do it. The array below borrows
  // the first one and must not outlive it.
  std::unique_ptr<OutlineShifter, NodeFree> group(new OutlineShifter), own(new OutlineShifter);
  Modifier* before[] = {group.get()};
  graph->CopyShapes(target, before, own.get(), {});
  ASSERT_EQ(target->ChildNumber(), 1u);
  auto* copy = dynamic_cast<VShape*>(NamedObjectOf(target->firstChild));
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->outline, nullptr);
  EXPECT_NE(copy->outline, shape->outline);
  // Both modifiers act on the same copied outline, one after the other: 0.25 + 0.25 = 0.5.
  EXPECT_NEAR(copy->outline->BoundRect(0).x, 0.5f, 1e-5) << "moved by both";
  EXPECT_NEAR(shape->outline->BoundRect(0).x, 0, 1e-5) << "the source stays";
  // A modifier from the list is called with 1 and the shape's own with 0, once each. This is
  // checked before own is used again below, which would add to its flags.
  EXPECT_EQ(group->flags_, (std::vector<int>{1}));
  EXPECT_EQ(own->flags_, (std::vector<int>{0}));
  EXPECT_EQ(copy->pen.fillColor, shape->pen.fillColor);

  // A group of two shapes stands for its children with one new outline group.
  auto* holder = new VObject(nullptr, graph);
  Square(holder, 0, 0, 0.2f);
  Square(holder, 0.5f, 0.5f, 0.2f);
  // With no parent given, the result belongs to the test and is freed at the end. Without a
  // modifier there is nothing to apply, and null comes back.
  VObject* modified = holder->CreateModified(own.get(), nullptr);
  auto* made = dynamic_cast<VShape*>(modified);
  ASSERT_NE(made, nullptr);
  ASSERT_NE(made->outline, nullptr);
  EXPECT_EQ(made->outline->CurveType(), kOutlineKindGroup);
  EXPECT_EQ(OutlineChildren(made->outline).size(), 2u);
  EXPECT_EQ(holder->CreateModified(nullptr, nullptr), nullptr);
  TreeNode::Free(modified);
}

TEST_F(VectorObjects, AShapeMovedEveryFrameRebuildsItsPointsInTheSameBlock) {
  VGraph* graph = Graph(100, 100);
  VShape* shape = Square(graph, 0, 0, 0.5f);
  ASSERT_NE(shape->outline->GetDrawPoints(), nullptr);
  // Read after the first request for points, so the block made for that one is not counted.
  const long blocks = PointStreamBlocksMade();
  for (int frame = 0; frame < 20; ++frame) {
    shape->TranslateOutline(0.01f, 0);
    // Points are made on request, so they are asked for in each frame; moving the outline alone
    // would not show whether a rebuild takes a new block. Twenty moves of 0.01 add up to 0.2.
    ASSERT_NE(shape->outline->GetDrawPoints(), nullptr);
    EXPECT_GT(shape->BoundRect(0).w, 0);
  }
  EXPECT_EQ(PointStreamBlocksMade(), blocks);
  EXPECT_NEAR(shape->outline->BoundRect(0).x, 0.2f, 1e-4);
}

TEST_F(VectorObjects, AnObjectGivenAsAFillBecomesATextureFill) {
  ObjType* fillClass = RegisteredType("VFill");
  ASSERT_NE(fillClass, nullptr);
  VGraph* graph = Graph(100, 100);
  VShape* sheet = Square(graph, 0, 0, 1);
  VShape* pattern = Square(graph, 0.2f, 0.2f, 0.5f);
  // An unusual width that marks the copy, so that the shape found in the texture graph can be
  // recognised as made from this one.
  pattern->pen.penWidth = 5;

  // A vector object: a new graph "texture" holds a copy; the object stays.
  bool reused = true;
  // The flag reports whether the given object itself was used (true) or a copy stands in for it
  // (false). It starts out true so that the false below must come from the conversion.
  auto* texture = dynamic_cast<VFillTexture*>(fillClass->ConvertObject("fill", sheet, pattern, reused, 0));
  ASSERT_NE(texture, nullptr);
  EXPECT_FALSE(reused);
  auto* holder = dynamic_cast<VGraph*>(texture->texture);
  ASSERT_NE(holder, nullptr);
  EXPECT_STREQ(holder->Name(), "texture");
  EXPECT_EQ(holder->ParentObject(), texture);
  auto* copy = dynamic_cast<VShape*>(holder->FirstOffspringInType(ClassIdByName("VShape"), 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, pattern);
  EXPECT_EQ(copy->pen.penWidth, 5);
  EXPECT_EQ(pattern->ParentObject(), graph);

  // Another drawable moves under the new fill and becomes its texture.
  auto* picture = new NamedDrawingObject(0, "picture", root_);
  // The picture changes owner here: it leaves the root and will be freed with the fill.
  auto* taken = dynamic_cast<VFillTexture*>(fillClass->ConvertObject(nullptr, sheet, picture, reused, 0));
  ASSERT_NE(taken, nullptr);
  EXPECT_TRUE(reused);
  EXPECT_EQ(taken->texture, picture);
  EXPECT_EQ(picture->ParentObject(), taken);

  // A fill is used as it is; an object that is no drawable is refused.
  auto* rainbow = new VFillRainbow(nullptr, sheet);
  EXPECT_EQ(fillClass->ConvertObject("fill", sheet, rainbow, reused, 0), rainbow);
  EXPECT_TRUE(reused);
  auto* plain = new NamedObject(0, "plain", root_);
  EXPECT_EQ(fillClass->ConvertObject("fill", sheet, plain, reused, 0), nullptr);
}

TEST_F(VectorObjects, AnObjectGivenAsAStrokeBecomesItsInk) {
  ObjType* strokeClass = RegisteredType("VStroke");
  ObjType* bendClass = RegisteredType("VStrokeBend");
  ObjType* repeatClass = RegisteredType("VStrokeRepeat");
  ASSERT_TRUE(strokeClass && bendClass && repeatClass);
  VGraph* graph = Graph(100, 100);
  VShape* rim = Square(graph, 0, 0, 1);
  VShape* pattern = Square(graph, 0.2f, 0.2f, 0.5f);
  pattern->pen.penWidth = 5;

  // A vector object: a bend stroke whose ink is a new graph "ink" holding a
  // copy; the object stays.
  bool reused = true;
  // The general stroke class chooses the kind from what it is given: a vector object or a graph
  // leads to a bend stroke, another drawable to a repeat stroke. In these cases the ink is a copy
  // and the source keeps its parent.
  auto* bend = dynamic_cast<VStrokeBend*>(strokeClass->ConvertObject("stroke", rim, pattern, reused, 0));
  ASSERT_NE(bend, nullptr);
  EXPECT_FALSE(reused);
  auto* ink = dynamic_cast<VGraph*>(bend->ink);
  ASSERT_NE(ink, nullptr);
  EXPECT_STREQ(ink->Name(), "ink");
  auto* copy = dynamic_cast<VShape*>(ink->FirstOffspringInType(ClassIdByName("VShape"), 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->pen.penWidth, 5);
  EXPECT_EQ(pattern->ParentObject(), graph);

  // A graph: a bend stroke with a copy of it; any other drawable: a repeat
  // stroke with a copy named "ink".
  VGraph* arrow = Graph(10, 10);
  auto* bentCopy = dynamic_cast<VStrokeBend*>(strokeClass->ConvertObject("stroke", rim, arrow, reused, 0));
  ASSERT_NE(bentCopy, nullptr);
  ASSERT_NE(bentCopy->ink, nullptr);
  EXPECT_NE(bentCopy->ink, arrow);
  EXPECT_STREQ(bentCopy->ink->Name(), "ink");
  // The picture has a registered class id here, where it is to be copied; the picture in the fill
  // test has 0 and is moved.
  auto* picture = new NamedDrawingObject(ClassIdByName("Drawable"), "picture", root_);
  auto* beads = dynamic_cast<VStrokeRepeat*>(strokeClass->ConvertObject("stroke", rim, picture, reused, 0));
  ASSERT_NE(beads, nullptr);
  ASSERT_NE(beads->ink, nullptr);
  EXPECT_NE(beads->ink, picture);
  EXPECT_EQ(picture->ParentObject(), root_);

  // The kinds take their ink itself: the bend kind only a graph.
  EXPECT_EQ(bendClass->ConvertObject("stroke", rim, picture, reused, 0), nullptr);
  auto* taken = dynamic_cast<VStrokeRepeat*>(repeatClass->ConvertObject("stroke", rim, picture, reused, 0));
  ASSERT_NE(taken, nullptr);
  EXPECT_TRUE(reused);
  EXPECT_EQ(taken->ink, picture);
  EXPECT_EQ(picture->ParentObject(), taken);

  // A stroke of the class is used as it is; no drawable, no stroke.
  EXPECT_EQ(strokeClass->ConvertObject("stroke", rim, taken, reused, 0), taken);
  auto* plain = new NamedObject(0, "plain", root_);
  EXPECT_EQ(strokeClass->ConvertObject("stroke", rim, plain, reused, 0), nullptr);
}

}  // namespace
