// The geometry of a shape: interactive rotation snaps in whole steps,
// angle, shear and size go into a primitive's parameters and into a free
// outline's points, flips take pixel axes, resizing measures a free outline
// again, picking goes through the graph's box, and the in-between and the
// modified copies take what they should from each side.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/os/region.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/win_draw_device.h"
#include "engine/platform/key_point_animation.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/outline_curves.h"
#include "engine/vector/modifiers/transform_modifier.h"
#include "engine/vector/primitives/primitive_kinds.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/vector/fills/v_fill_mesh.h"
#include "engine/vector/strokes/v_stroke_bend.h"
#include "engine/vector/v_fill.h"
#include "engine/vector/v_graph.h"
#include "engine/vector/v_shape.h"
#include "engine/vector/vector_module.h"
#include "tests/vector/vector_kinds_test_support.h"

namespace {

// The shapes, fills, strokes and modifiers built below depend on these two modules, registered
// once for the suite. Each test makes a graph of its own size, puts shapes in it through the
// fixture's helpers, changes them and measures the outline's points or its box.
constexpr EngineModule kShapeGeometryModules[] = {kDrawingModule, kVectorModule};
// Radians in one degree: the tests speak in degrees, while angles passed to and returned by the
// shapes are in radians.
constexpr double kDegree = 3.14159265358979 / 180;

// A top-level window: the view holder of what it holds.
class ViewHolder : public NamedDrawingObject {
 public:
  explicit ViewHolder(NamedObject* parent) : NamedDrawingObject(0, "holder", parent) {}
  // The window bit is added to the base class's tag bits, so the object still answers as the
  // drawing object it is.
  unsigned long ObjTag() override { return NamedDrawingObject::ObjTag() | kTagTopLevelWindow; }
};

// root_ owns the tree that a test builds, and the destructor frees it while context_, declared
// first, still exists.
class VShapeGeometry : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kShapeGeometryModules); }

  VShapeGeometry() : root_(new NamedDrawingObject(0, "root", nullptr)) {}
  ~VShapeGeometry() override { TreeNode::Free(root_); }

  VGraph* Graph(float w, float h) { return MakeGraph(root_, w, h); }
  // The shape takes the outline (made under it) and draws no pen.
  static VShape* Shape(VShape* shape, Outline* outline, uint32_t style = 0) {
    // The style goes in before the outline and Initialize, so the shape is set up under the flags
    // the test asked for.
    shape->style = style;
    // An invisible pen adds no margin to the bounds, so tests can compare boxes with the bare
    // outline. Tests about the pen give it an opaque colour again.
    shape->pen.penColor.alpha = 0;
    shape->SetOutline(outline);
    shape->Initialize();
    return shape;
  }
  // A shape under `parent` with a square outline from (x, y) of side `side`.
  VShape* Square(NamedObject* parent, float x, float y, float side, uint32_t style = 0) {
    // Corners 0 to 3 are (x, y), (x + side, y), (x + side, y + side) and (x, y + side); point 4
    // repeats corner 0 to close the outline. Corner reads them by these indices.
    auto* shape = new VShape(nullptr, parent);
    auto* line = new OutlineCurveLine(nullptr, shape);
    line->SetControlPoints(
        std::vector<XYZ>{{x, y, 0}, {x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0}, {x, y, 0}});
    line->Initialize();
    return Shape(shape, line, style);
  }
  // The circle is the primitive among the outlines here: it keeps centre, radius, angle, shear and
  // scale as parameters, where the square has only points to change. Its box runs from 0.25 to
  // 0.75.
  VShape* Circle(NamedObject* parent) {
    auto* shape = new VShape(nullptr, parent);
    auto* circle = new OutlineCircle(nullptr, shape);
    circle->center = XY{0.5f, 0.5f};
    circle->r = 0.25f;
    circle->Initialize();
    return Shape(shape, circle);
  }
  // The cast is unchecked, so this may be called only on shapes made by Square, not on a Circle.
  static XYZ Corner(VShape* shape, int i) {
    return static_cast<OutlineCurveLine*>(shape->outline)->ControlPoints()[size_t(i)];
  }

  AppContext context_;
  NamedDrawingObject* root_;
};

TEST_F(VShapeGeometry, InteractiveRotationTurnsInWholeSteps) {
  VGraph* graph = Graph(100, 100);
  VShape* shape = Square(graph, 0.25f, 0.25f, 0.5f);
  const XY centre{0.5f, 0.5f};
  // The drag points lie at distance 1 from the centre; the angle between the two is what the tests
  // set out to control.
  auto at = [&](double degrees) {
    return XY{centre.x + float(std::cos(degrees * kDegree)), centre.y + float(std::sin(degrees * kDegree))};
  };
  // The caller holds both values across calls. turned is the angle applied by the last call, and
  // gathered carries the part of the drag not yet turned, in radians.
  double turned = 0, gathered = 0;
  shape->RotateOutline(at(0), at(10), &centre, 15, turned, gathered);
  EXPECT_NEAR(gathered, 10 * kDegree, 1e-5);
  EXPECT_NEAR(Corner(shape, 0).x, 0.25f, 1e-6) << "a 10 degree drag turns nothing";
  // The second 10 degrees bring the sum to 20: one step of 15 is turned and 5 stay gathered.
  // Without the carried 10, slow drags would never reach a step.
  shape->RotateOutline(at(10), at(20), &centre, 15, turned, gathered);
  EXPECT_NEAR(turned, 15 * kDegree, 1e-7);
  EXPECT_NEAR(gathered, 5 * kDegree, 1e-5);
  const XYZ corner = Corner(shape, 1);  // (0.75, 0.25) turned by 15 degrees about the centre
  // The corner lies (0.25, -0.25) from the centre, so its new x offset is 0.25 * cos + 0.25 * sin
  // of 15 degrees, which puts it near 0.806.
  EXPECT_NEAR(corner.x, 0.5f + 0.25f * (std::cos(15 * kDegree) + std::sin(15 * kDegree)), 1e-5);

  // A step below one whole degree does not snap.
  VShape* free = Square(graph, 0.25f, 0.25f, 0.5f);
  // The 5 degrees left over from the first shape are cleared, or they would be counted into this
  // drag.
  gathered = 0;
  free->RotateOutline(at(0), at(10), &centre, 0.5, turned, gathered);
  EXPECT_NEAR(turned, 10 * kDegree, 1e-5);
  EXPECT_EQ(gathered, 0);
  // Turned by 10 degrees, the corner goes from x 0.25 to about 0.297, well past the margin of
  // 0.01.
  EXPECT_GT(std::fabs(Corner(free, 0).x - 0.25f), 0.01f);

  // No drag, no turn.
  free->RotateOutline(at(30), at(30), &centre, 15, turned, gathered);
  // turned held 10 degrees from the call before, so the zero shows that it is written even when
  // nothing turns.
  EXPECT_EQ(turned, 0);
}

TEST_F(VShapeGeometry, AngleAndShearGoIntoParametersOrPoints) {
  VGraph* graph = Graph(100, 100);
  VShape* free = Square(graph, 0.25f, 0.25f, 0.5f);
  // On free points each call turns what the last one left, so two calls of 0.5 add up to 1 radian.
  // The circle below stores the angle, and its second call just sets 0.5 again.
  free->SetAngle(0.5);
  free->SetAngle(0.5);
  // Turned by 1 radian in all: the edge from corner 0 to corner 1 points so.
  const XYZ a = Corner(free, 0), b = Corner(free, 1);
  EXPECT_NEAR(std::atan2(b.y - a.y, b.x - a.x), 1.0, 1e-4);
  // A free outline has no shear parameter to report, so the answer is zero.
  EXPECT_EQ(free->GetShear(), (XY{0, 0}));

  VShape* round = Circle(graph);
  auto* circle = static_cast<OutlineCircle*>(round->outline);
  round->SetAngle(0.5);
  round->SetAngle(0.5);
  EXPECT_DOUBLE_EQ(circle->angle, 0.5);
  EXPECT_DOUBLE_EQ(round->GetAngle(), 0.5);
  round->SetShear(XY{0.2f, 0});
  EXPECT_EQ(round->GetShear(), (XY{0.2f, 0}));
  EXPECT_EQ(round->GetOriginalCenter(), (XY{0.5f, 0.5f}));

  // An x shear alone leaves the left edge upright and leans the rest.
  VShape* leaning = Square(graph, 0.25f, 0.25f, 0.5f);
  leaning->SetShear(XY{0.2f, 0});
  EXPECT_NEAR(Corner(leaning, 0).y, 0.25f, 1e-6);
  EXPECT_NEAR(Corner(leaning, 3).y, 0.75f, 1e-6);
  EXPECT_NE(Corner(leaning, 0).x, Corner(leaning, 3).x);
  // Both upright edges lean by the same x difference while the checked y values stay, so the
  // square becomes a parallelogram.
  EXPECT_NEAR(Corner(leaning, 0).x - Corner(leaning, 3).x, Corner(leaning, 1).x - Corner(leaning, 2).x, 1e-6);
}

TEST_F(VShapeGeometry, FlipsTakePixelAxesAndMirrorARainbow) {
  VGraph* graph = Graph(200, 100);
  VShape* shape = Square(graph, 0.1f, 0.1f, 0.2f, kVShapeDontKeepRatio);
  auto* rainbow = static_cast<VFillRainbow*>(shape->MakeRainbowFill(kVFillLinear));
  rainbow->startPos = XY{0.2f, 0.3f};
  rainbow->endPos = XY{1, 0.3f};
  // 100 / 200 = 0.5, so the square from 0.1 to 0.3 goes to 0.7 to 0.9. The rainbow's ends are
  // mirrored as 1 - x: 0.2 becomes 0.8 and 1 becomes 0.
  shape->HFlip(100, false);  // the pixel line x = 100 is 0.5 of the width
  EXPECT_NEAR(shape->BoundRect(1).x, 0.7f, 1e-5);
  EXPECT_NEAR(rainbow->startPos.x, 0.8f, 1e-6);
  EXPECT_NEAR(rainbow->endPos.x, 0.0f, 1e-6);
  // The height is 100, so this axis is 50 / 100; dividing by the width of 200 would give 0.25 and
  // a wrong place.
  shape->VFlip(50, false);  // 0.5 of the height
  EXPECT_NEAR(shape->BoundRect(1).y, 0.7f, 1e-5);
  EXPECT_NEAR(rainbow->startPos.y, 0.7f, 1e-6);
  // The unset axis reaches the outline as it is: a line mirrors about its
  // own middle.
  shape->HFlip(100000.0f, false);
  // The middle of 0.7 to 0.9 is 0.8, and a mirror about it leaves the left edge at 0.7.
  EXPECT_NEAR(shape->BoundRect(1).x, 0.7f, 1e-5);
}

TEST_F(VShapeGeometry, ResizingMeasuresAFreeOutlineAgainAndSetsAPrimitivesScale) {
  VGraph* graph = Graph(200, 100);
  VShape* shape = Square(graph, 0.1f, 0.1f, 0.2f, kVShapeDontKeepRatio);
  // A side of 0.2 is 40 pixels of the 200 wide graph but 20 of the 100 high one.
  EXPECT_NEAR(shape->RawSize().w, 40, 1e-4);
  EXPECT_NEAR(shape->RawSize().h, 20, 1e-4);
  // The same size is asked for twice on purpose. The first pass scales the points by 80 / 40 = 2;
  // if the second still divided by the old 40, it would double them again to 160.
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(shape->SizeConfigure(80, 30, 0));
    EXPECT_NEAR(shape->MySize().w, 80, 1e-3) << "resize " << i;
    EXPECT_NEAR(shape->MySize().h, 30, 1e-3) << "resize " << i;
  }
  EXPECT_NEAR(shape->BoundRect(1).x, 0.1f, 1e-6) << "about its top left";

  VShape* round = Circle(graph);
  auto* circle = static_cast<OutlineCircle*>(round->outline);
  const WH raw = round->RawSize();
  EXPECT_TRUE(round->SizeConfigure(raw.w * 2, raw.h * 3, 0));
  // The circle's resize shows up as factors against the raw size, 2 across and 3 down.
  EXPECT_EQ(circle->scale, (XY{2, 3}));

  // A size of zero keeps the points apart, so the shape can grow again.
  EXPECT_TRUE(shape->SizeConfigure(0, 30, 0));
  EXPECT_GT(shape->MySize().w, 0);
  EXPECT_TRUE(shape->SizeConfigure(80, 30, 0)) << "and is not refused later";
  EXPECT_GT(shape->MySize().w, 1);

  auto* flat = new VShape(nullptr, graph);
  EXPECT_FALSE(flat->SizeConfigure(10, 10, 1)) << "no outline";
}

TEST_F(VShapeGeometry, PickingGoesThroughTheGraphsBox) {
  VGraph* graph = Graph(100, 100);
  VShape* shape = Square(graph, 0.2f, 0.2f, 0.4f);
  shape->pen.fillColor = RGBA{0, 0, 255, 255};
  unsigned long code = 0;
  // The square covers pixels 20 to 60 both ways, so 40 is inside and 90 is outside.
  EXPECT_EQ(graph->HitTest(40, 40, code, 0), shape);
  EXPECT_EQ(graph->HitTest(90, 90, code, 0), graph) << "outside the shape, inside the graph";
  // The flag takes the shape out of picking only, and the pick falls to the graph behind it. It is
  // cleared before the hidden flag is tried, so that each is tested alone.
  shape->draw_style |= kDrawStylePickDisable;
  EXPECT_EQ(graph->HitTest(40, 40, code, 0), graph);
  shape->draw_style &= ~kDrawStylePickDisable;
  shape->draw_style |= kDrawStyleHidden;
  NamedDrawingObject* child = nullptr;
  // The position is passed by address with its x unset, and is filled in the same way before each
  // later call so that no call starts from values left by another.
  XY local{kUnsetValue, 0};
  EXPECT_EQ(shape->CheckHitState(40, 40, code, child, &local, 1), 100000.0f) << "hidden, no holder shows it";

  // Under a window that shows hidden objects the hidden shape is picked.
  auto* window = new ViewHolder(root_);
  VGraph* inner = new VGraph(nullptr, window);
  inner->width = inner->height = 100;
  inner->Initialize();
  VShape* hidden = Square(inner, 0.2f, 0.2f, 0.4f);
  hidden->pen.fillColor = RGBA{0, 0, 255, 255};
  hidden->draw_style |= kDrawStyleHidden;
  local = XY{kUnsetValue, 0};
  // The window alone changes nothing: as long as it does not show hidden objects, the pick misses
  // at distance 100000. A hit is distance 0.
  EXPECT_EQ(hidden->CheckHitState(40, 40, code, child, &local, 1), 100000.0f);
  // The flag is set on the window, two levels above the shape, so the shape has to find its view
  // holder through its parents.
  window->draw_style |= kDrawStyleShowHidden;
  local = XY{kUnsetValue, 0};
  EXPECT_EQ(hidden->CheckHitState(40, 40, code, child, &local, 1), 0.0f);
  EXPECT_NE(code, 0u);
}

TEST_F(VShapeGeometry, TheDisplayBoxIsTheShapesOwnPartOfItsGraph) {
  VShape* shape = Square(Graph(100, 100), 0.2f, 0.2f, 0.4f);
  // The expected box is worked out from the graph's measured size and not from 100, so the test
  // holds whatever unit that size is given in.
  const WH bound = shape->OutlineBoundSize(nullptr);
  XY position{};
  WH size{};
  GetObjectDisplayBox(shape, position, size, 0);
  EXPECT_FLOAT_EQ(position.x, bound.w * 0.2f);
  EXPECT_FLOAT_EQ(position.y, bound.h * 0.2f);
  EXPECT_FLOAT_EQ(size.w, bound.w * 0.4f);
  EXPECT_FLOAT_EQ(size.h, bound.h * 0.4f);
}

TEST_F(VShapeGeometry, APensBandIsHitOnEveryEdgeAndOnePixelOutside) {
  // A square from 10 to 40 units of a graph of 100, drawn with a pen of
  // 2 pixels and no fill: the pick reaches half the pen and one pixel more.
  VGraph* graph = Graph(100, 100);
  VShape* shape = Square(graph, 0.1f, 0.1f, 0.3f);
  shape->pen.penColor = RGBA{0, 0, 0, 255};
  shape->pen.penWidth = PixelCode(2);
  // The pen was changed by direct writes after Shape had set everything up with an invisible pen,
  // so the box is emptied before any pick is measured.
  shape->EmptyBox();
  // The graph counts in units, so steps of a whole pixel are converted by this factor.
  const float pixel = VectorScaleUnit();
  struct Case {
    const char* where;
    float x, y;
    bool hit;
  } cases[] = {{"left", 10, 25, true},
               {"right", 40, 25, true},
               {"top", 25, 10, true},
               {"bottom", 25, 40, true},
               {"left-1", 10 - pixel, 25, true},
               {"right+1", 40 + pixel, 25, true},
               {"top-1", 25, 10 - pixel, true},
               {"bottom+1", 25, 40 + pixel, true},
               {"inside", 25, 25, false},
               {"left-4", 10 - 4 * pixel, 25, false},
               {"bottom+4", 25, 40 + 4 * pixel, false}};
  // Half the pen is 1 pixel and the extra one makes 2, so points 1 pixel outside are hit and
  // points 4 pixels outside are missed. The middle is missed because there is no fill.
  for (const Case& c : cases) {
    unsigned long code = 0;
    NamedDrawingObject* child = nullptr;
    XY local{kUnsetValue, kUnsetValue};
    const float result = shape->CheckHitState(c.x, c.y, code, child, &local, 1);
    // A hit needs both a distance of zero and a code that was set; either one alone counts as a
    // miss.
    EXPECT_EQ(result == 0.0f && code != 0, c.hit) << c.where;
  }
}

// A graphics context at 96 pixels per inch on a bitmap of its own.
class BitmapContext : public DrawGC {
 public:
  // The bitmap of 120 is larger than the 100 pixels drawn, so its edge does not cut the regions
  // tested. The context makes itself the current one as its last step, when pitch and bitmap are
  // ready.
  BitmapContext() {
    logicalPitchX = 96;
    logicalPitchY = 96;
    device.CreateDeviceBitmap(120, 120);
    SetCurrentDrawGC(this);
  }
  // The current context is a plain pointer to this object, so it is cleared here or it would
  // dangle after the test.
  ~BitmapContext() override { SetCurrentDrawGC(nullptr); }
  DrawDeviceInterface* GetDrawDevice() override { return &device; }

  WinDrawDevice device;
};

TEST_F(VShapeGeometry, AShapeClipsToItsAreaWithinThePresentClip) {
  BitmapContext gc;
  VShape* shape = Square(Graph(100, 100), 0.2f, 0.2f, 0.4f);
  XY origin{0, 0};
  // 100 / 96 inches at 96 pixels per inch is 100 pixels, so the shape's area runs from pixel 20 to
  // 60.
  WH size{100 / 96.0f, 100 / 96.0f};
  const std::optional<os::Region> area = shape->GetClipRegion(origin, size);
  ASSERT_TRUE(area);
  EXPECT_TRUE(area->Contains(40, 40));
  EXPECT_FALSE(area->Contains(80, 80));

  const os::Region corner(os::IRect{0, 0, 30, 30});
  gc.device.SetClipRegion(&corner);
  // The new clip is the overlap of 20 to 60 with the present 0 to 30, which leaves 20 to 30. Hence
  // 25 is inside, 40 is only in the shape and 10 only in the corner.
  const std::optional<os::Region> previous = shape->SetClip(origin, size);
  ASSERT_TRUE(previous);
  EXPECT_EQ(*previous, corner) << "handed back to be restored";
  const std::optional<os::Region> now = gc.device.GetClipRegion();
  ASSERT_TRUE(now);
  EXPECT_TRUE(now->Contains(25, 25));
  EXPECT_FALSE(now->Contains(40, 40)) << "within the present clip only";
  EXPECT_FALSE(now->Contains(10, 10)) << "within the shape only";
}

TEST_F(VShapeGeometry, SwitchingPenScaleKeepsTheDrawnPenWidth) {
  VShape* shape = Square(Graph(100, 100), 0, 0, 0.5f);
  shape->pen.penWidth = 2;
  // The flag is set first and reported after, as the width is converted when the change is
  // reported. The side is 50 units, so 2 becomes 2 / 50 = 0.04, and 0.04 * 50 is drawn as 2 again.
  shape->style |= kVShapePenScale;
  shape->WhenAttributeChanged(&shape->style);
  EXPECT_NEAR(shape->pen.penWidth, 2 / 50.0f, 1e-6) << "a share of the drawn size";
  EXPECT_NEAR(shape->PenThickness(), 2, 1e-5);
  shape->style &= ~kVShapePenScale;
  shape->WhenAttributeChanged(&shape->style);
  EXPECT_NEAR(shape->pen.penWidth, 2, 1e-5);
}

// A keyframe step that hands the shape one point of one kind.
class OnePointStep : public KPSectionInterface, public InterpolatorInterface {
 public:
  OnePointStep(unsigned kind, XYZ point) : kind_(kind), point_(point) {}
  NamedObject* SectionObject() override { return nullptr; }
  KPAnimationInterface* Animation() override { return nullptr; }
  unsigned long Style() override { return 0; }
  std::vector<InterpolatorInterface*> Interpolators() override { return {this}; }
  InterpolatorInterface* FinalInterpolator() override { return this; }
  void ClearStepFlags() override {}
  bool FirstStepFlag() override { return false; }
  double RotationAngle() override { return 0; }
  void MarkOriented() override {}
  NamedObject* InterpolatorObject() override { return nullptr; }
  unsigned ValueKind() override { return kind_; }
  unsigned short TargetMode() override { return 0; }
  void SetTargetMode(unsigned short) override {}
  bool ToGroup() override { return false; }
  void SetToGroup(bool) override {}
  bool Steps() override { return true; }
  // The point is the same at every step, and the second argument is left as it came in.
  XYZ PointAt(KPSectionInterface*, XYZ&) override { return point_; }
  double AngleAt(KPSectionInterface*) override { return 0; }
  NamedObject* MakeValueObject(KPSectionInterface*) override { return nullptr; }
  bool TakeOver(NamedObject*, NamedObject*) override { return false; }
  bool ValueAt(KPSectionInterface*, TaggedValue&) override { return false; }
  std::vector<NamedDrawingObject*> ControlledChildren(NamedDrawingObject*) override { return {}; }

 private:
  unsigned kind_;
  XYZ point_;
};

TEST_F(VShapeGeometry, KeyframeStepsMoveAFreeOutlineAndAPrimitive) {
  VGraph* graph = Graph(100, 100);
  VShape* shape = Square(graph, 0.1f, 0.1f, 0.2f);
  OnePointStep moveTo(kInterpolatePosition, XYZ{0.5f, 0.25f, 0});
  // The point is a target and not an offset: the left edge goes from 0.1 to 0.5, where an offset
  // would give 0.6.
  shape->StepKPAnimation(&moveTo, &moveTo);
  EXPECT_NEAR(shape->BoundRect(1).x, 0.5f, 1e-5) << "the outline's origin goes to the point";
  EXPECT_NEAR(shape->BoundRect(1).y, 0.25f, 1e-5);
  EXPECT_TRUE(shape->state & kDrawStateChanged);

  // Only x is unset while y holds a plain 0, and still neither axis may move.
  OnePointStep unset(kInterpolatePosition, XYZ{kUnsetValue, 0, 0});
  shape->StepKPAnimation(&unset, &unset);
  EXPECT_NEAR(shape->BoundRect(1).x, 0.5f, 1e-5) << "an unset point moves nothing";

  VShape* round = Circle(graph);
  auto* circle = static_cast<OutlineCircle*>(round->outline);
  const XYWH before = circle->BoundRect(1);
  OnePointStep place(kInterpolatePosition, XYZ{0.1f, 0.1f, 0});
  round->StepKPAnimation(&place, &place);
  // The sum reduces to 0.1 plus half the box width: the left edge goes to the point and the centre
  // follows. With r 0.25 that is 0.1 + 0.25 = 0.35.
  EXPECT_NEAR(circle->center.x, 0.5f + before.w * 0.5f + 0.1f - 0.5f, 1e-4);
}

TEST_F(VShapeGeometry, TheIntensityFromTheScriptReachesTheFill) {
  VShape* shape = Square(Graph(100, 100), 0, 0, 0.5f);
  auto* rainbow = static_cast<VFillRainbow*>(shape->MakeRainbowFill(kVFillLinear));
  shape->intensity = RGBA{255, 0, 255, 255};
  // Reporting the field passes the colour on, scaled from 0 to 255 down to 0 to 1, so 255 arrives
  // as 1.
  shape->WhenAttributeChanged(&shape->intensity);
  EXPECT_EQ(rainbow->greenIntense, 0);
  EXPECT_EQ(rainbow->redIntense, 1);
}

TEST_F(VShapeGeometry, AnInBetweenTakesTheNearerStyleAndBlendsThePen) {
  VGraph* graph = Graph(100, 100);
  VShape* a = Square(graph, 0, 0, 0.2f, kVShapeSolidPick);
  VShape* b = Square(graph, 0.4f, 0, 0.2f, kVShapePenBehind);
  a->pen.penColor = RGBA{0, 0, 0, 255};
  b->pen.penColor = RGBA{200, 100, 0, 255};
  a->pen.penWidth = 2;
  b->pen.penWidth = 6;
  a->pen.lineStyle = 1;
  b->pen.lineStyle = 2;
  struct Case {
    float t;
    uint32_t style;
    int16_t lineStyle;
  };
  // The tie at 0.5 is split: the style flags still come from a, while the line style already comes
  // from b. The cases 0.4 and 0.6 pin down both sides. At 0.6 the pen is 2 + 4 * 0.6 = 4.4 and the
  // left edge 0.24.
  for (const Case& c : {Case{0.5f, kVShapeSolidPick, 2}, Case{0.6f, kVShapePenBehind, 2}, Case{0.4f, kVShapeSolidPick, 1}}) {
    auto* mid = dynamic_cast<VShape*>(a->MakeInBetween(b, c.t, graph));
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(mid->style, c.style) << c.t;
    EXPECT_EQ(mid->pen.lineStyle, c.lineStyle) << c.t;
    EXPECT_NEAR(mid->pen.penWidth, 2 + 4 * c.t, 1e-5) << c.t;
    ASSERT_NE(mid->outline, nullptr);
    EXPECT_NEAR(mid->BoundRect(1).x, 0.4f * c.t, 1e-5) << c.t;
  }
  EXPECT_EQ(b->pen.penWidth, 6) << "the other side is left alone";
  // A plain object is no shape to blend with, so the result is null.
  EXPECT_EQ(a->MakeInBetween(new VObject(nullptr, graph), 0.5f, graph), nullptr);
}

TEST_F(VShapeGeometry, AModifiedCopyIsChangedAndKeepsTheSourceAlone) {
  VGraph* graph = Graph(100, 100);
  VShape* shape = Square(graph, 0, 0, 0.2f);
  shape->pen.penWidth = 3;
  auto* move = new VTransform(0, nullptr, graph);
  move->translation = XY{0.5f, 0};
  auto* holder = new VObject(nullptr, graph);
  // The copy is made for the holder and moved there from 0 to 0.5, while the source keeps its
  // points. Without a modifier there is no copy at all.
  auto* copy = dynamic_cast<VShape*>(shape->CreateModified(move, holder));
  ASSERT_NE(copy, nullptr);
  EXPECT_NEAR(copy->BoundRect(1).x, 0.5f, 1e-5);
  EXPECT_NEAR(shape->BoundRect(1).x, 0, 1e-6);
  EXPECT_EQ(shape->CreateModified(nullptr, holder), nullptr);

  auto* rainbow = static_cast<VFillRainbow*>(shape->MakeRainbowFill(kVFillLinear));
  rainbow->startPos = XY{0, 0};
  rainbow->endPos = XY{1, 0};
  auto* turn = new VTransform(0, nullptr, graph);
  turn->scale = XY{-1, 1};
  // The centre is the middle of the square from 0 to 0.2, so the mirror maps the box onto itself
  // and only its direction changes: the rainbow's start goes from 0 to 1 and its end from 1 to 0.
  turn->center = XY{0.1f, 0.1f};
  shape->CopyModifiedFill(copy, turn);
  EXPECT_EQ(copy->pen.penWidth, 3);
  auto* copied = dynamic_cast<VFillRainbow*>(copy->fill);
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, rainbow);
  EXPECT_NEAR(copied->startPos.x, 1, 1e-3) << "the ends follow the mirrored box";
  EXPECT_NEAR(copied->endPos.x, 0, 1e-3);
}

TEST_F(VShapeGeometry, AFlipMirrorsAMeshAndAVisiblePenNeedsItsSidesAnew) {
  VGraph* graph = Graph(100, 100);
  VShape* shape = Square(graph, 0.1f, 0.2f, 0.2f);
  auto* mesh = new VFillMesh(nullptr, shape);
  shape->TakeFill(mesh);
  // The mesh gets its points from the shape's box, so it has to be built before the flip has
  // anything to mirror.
  mesh->BuildMesh(shape->BoundRect(1));
  shape->HFlip(50, false);
  // The pointer is read again after the VFlip below, so it holds only as long as the flip changes
  // the points in place.
  const XY* points = mesh->mesh->Points();
  EXPECT_NEAR(points[0].x, 0.9f, 1e-5) << "the first column goes to the far side";
  // Point 3 starts the next column: it lay at x 0.2 and goes to 0.8, as point 0 goes from 0.1 to
  // 0.9.
  EXPECT_NEAR(points[3].x, 0.8f, 1e-5);
  shape->VFlip(100000.0f, false);  // about the outline's own middle
  // The shape spans y from 0.2 to 0.4, so its middle is 0.3 and the point at 0.2 goes to 0.4.
  EXPECT_NEAR(points[0].y, 0.4f, 1e-5);

  // A pen turning visible through line_color widens the bounds by its
  // margin.
  shape->pen.penWidth = 4;
  // Measured while the pen is still invisible, so the width of 4 adds nothing yet.
  const float bare = shape->BoundRect(0).w;
  TaggedValue value;
  const RGBA red{255, 0, 0, 255};
  // The tagged value holds the colour as raw bytes in its integer member, and copying them avoids
  // reading one type through another's pointer.
  std::memcpy(&value.value.u, &red, sizeof red);
  // The question is put while the old colour is still in the field; the write and the report
  // follow in that order.
  EXPECT_TRUE(shape->AllowAttrChange(&shape->pen.penColor, value));
  shape->pen.penColor = red;
  shape->WhenAttributeChanged(&shape->pen.penColor);
  // A pen of 4 on a graph 100 wide, reaching half its width past each side, would add 0.04, so
  // 0.03 leaves room for rounding.
  EXPECT_GT(shape->BoundRect(0).w, bare + 0.03f);
}

TEST_F(VShapeGeometry, AnInBetweenBlendsFillsAndStrokesAndKeepsSharedArrows) {
  VGraph* graph = Graph(100, 100);
  VShape* a = Square(graph, 0, 0, 0.2f);
  VShape* b = Square(graph, 0.4f, 0, 0.2f);
  a->arrow1 = NewString("#2");
  b->arrow1 = NewString("#2");
  a->arrow2 = NewString("#3");
  b->arrow2 = NewString("#4");
  // Only b has a fill and only a has a stroke, so the shape between them shows that a look found
  // on one side alone is still taken.
  b->MakeRainbowFill(kVFillLinear);
  auto* ink = new VStrokeBend(nullptr, a);
  a->stroke = ink;
  ink->AddRefObject(a);
  ink->Initialize();
  auto* mid = dynamic_cast<VShape*>(a->MakeInBetween(b, 0.5f, graph));
  ASSERT_NE(mid, nullptr);
  EXPECT_STREQ(mid->arrow1, "#2");
  EXPECT_EQ(mid->arrow2, nullptr) << "the ends name different heads";
  EXPECT_NE(dynamic_cast<VFillRainbow*>(mid->fill), nullptr) << "the other side's fill";
  EXPECT_NE(dynamic_cast<VStrokeBend*>(mid->stroke), nullptr);

  // A modified copy takes the stroke and the arrows as well.
  auto* copy = new VShape(nullptr, graph);
  copy->Initialize();
  a->CopyModifiedStroke(copy);
  // A null modifier is allowed here, unlike in CreateModified, and the source has no fill to copy.
  // The stroke arrives as a separate object of the same kind.
  a->CopyModifiedFill(copy, nullptr);
  ASSERT_NE(dynamic_cast<VStrokeBend*>(copy->stroke), nullptr);
  EXPECT_NE(copy->stroke, a->stroke);
  EXPECT_STREQ(copy->arrow2, "#3");
}

}  // namespace
