/*
 * Checks how stored coordinates and sizes become positions, sizes, draw positions and bounds. A
 * stored value is either a plain length or a code for an offset, an alignment or a share of a
 * reference, and the tests work out the results by hand from one parent box with a margin. Later
 * tests add what changes the result on the way: rotation, captures, modifiers on the ancestors,
 * device pitch and windows. The fixture builds the parent first, and each test hangs its own boxes
 * below it.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/draw/modifier.h"
#include "engine/platform/win_object.h"
#include "tests/platform/geometry_drawables.h"

namespace {

using namespace testing_support;

// The tolerance absorbs float rounding, for example from a turn by pi / 2, whose cosine is not
// exactly zero. Failures are reported at these two lines, so a caller that loops needs a
// SCOPED_TRACE to tell its cases apart.
void ExpectNear(XY actual, XY expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

// A parent 320 × 220 with margins of 10: its client area is 300 × 200.
class PositionTest : public GeometryTest {
 protected:
  // The margin also puts the client origin at (10, 10). Draw positions add that origin, while
  // positions within the parent leave it out.
  PositionTest() { parentBox->margin = 10; }
  Box* parentBox = MakeBoxAt("parent", nullptr, XY{5, 7}, WH{320, 220});
};

TEST_F(PositionTest, StoredCodesResolveAgainstTheParentClientAndTheOwnSize) {
  struct Case {
    float x, y;
    XY expected;
  };
  // For the 40 × 20 child in the 300 × 200 client area, right and bottom give 300 - 40 and 200 -
  // 20, and the centre gives half of those. The "at" codes place the child just outside an edge:
  // -40 ends at the left edge, 300 begins at the right one. 605000 is half of 300 and 602500 a
  // quarter of 200; the child's own size is not taken off for these shares.
  const Case cases[] = {
      {kGeoUnset, 50, {0, 50}},
      {120010, 119990, {10 * kUnit, -10 * kUnit}},
      {kGeoRight, kGeoBottom, {260, 180}},
      {kGeoCenter, kGeoCenter, {130, 90}},
      {kGeoAtLeft, kGeoAtTop, {-40, -20}},
      {kGeoAtRight, kGeoAtBottom, {300, 200}},
      {605000, 602500, {150, 50}},
      {kGeoScreenWidth, 3, {DisplayWidth(), 3}},
  };
  Box* child = MakeBox("child", parentBox, WH{40, 20});
  for (const Case& c : cases) {
    child->x = c.x;
    child->y = c.y;
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    ExpectNear(child->PositionBeforeTransform(), c.expected);
    // The base class has no matrix of its own.
    ExpectNear(child->Position(), c.expected);
  }
}

// A frame that takes the widest extent its parent offers: 300.
class WidestFrame : public Box {
 public:
  using Box::Box;
  unsigned long GetLayout() override { return kLayoutUseMaxW; }
  float AskParentMaxWidth(float) override { return 300; }
};

TEST_F(PositionTest, AFrameTakingTheMostItCanRefersToWhatItsParentOffers) {
  Box* flat = MakeBox("flat", nullptr, WH{0, 50});
  // Both objects below have the same C++ type and the same layout answer, so only the runtime
  // class can make them differ. The parent is 0 wide: the frame resolves against the offered 300
  // and gets 300 - 40, the plain one gets 0 - 40.
  auto* frameClass = new ObjClass("Frame", drawableClass);
  auto* frame = new WidestFrame(frameClass->ClassID(), "frame", flat, WH{40, 20});
  frame->x = kGeoRight;
  EXPECT_NEAR(frame->PositionBeforeTransform().x, 260, 1e-4f);
  auto* plain = new WidestFrame(drawableClass->ClassID(), "plain", flat, WH{40, 20});
  plain->x = kGeoRight;
  EXPECT_NEAR(plain->PositionBeforeTransform().x, -40, 1e-4f) << "only frames ask";
}

TEST_F(PositionTest, RelativeSizesReferToTheClientAreaOrTheWholeParentOrTheDisplay) {
  Box* child = MakeBox("child", parentBox, WH{605000, 610000});
  EXPECT_EQ(child->SizeBeforeTransform(), (WH{150, 200}));
  EXPECT_EQ(child->SizeHint(), 3ul);
  // Half of the full 320 is 160, where half of the client's 300 was 150; the height grows from 200
  // to 220.
  child->draw_style |= kDrawStyleNonClient;
  EXPECT_EQ(child->SizeBeforeTransform(), (WH{160, 220})) << "NonClient: the whole parent";
  // Without a parent the share refers to the display, while 120010 is an offset of ten units and
  // needs no reference.
  Box* alone = MakeBox("alone", nullptr, WH{605000, 120010});
  EXPECT_NEAR(alone->SizeBeforeTransform().w, DisplayWidth() / 2, 1e-4f);
  EXPECT_NEAR(alone->SizeBeforeTransform().h, 10 * kUnit, 1e-6f);
  EXPECT_EQ(MakeBox("plain", nullptr, WH{3, 4})->SizeHint(), 0ul);
  // The raw size keeps unset sides and leaves a fraction where there is no
  // reference.
  Box* raw = MakeBox("raw", nullptr, WH{605000, kGeoUnset});
  EXPECT_NEAR(raw->RawSize().w, 0.5f, 1e-6f);
  EXPECT_EQ(raw->RawSize().h, kGeoUnset);
  EXPECT_EQ(MakeBox("rawChild", parentBox, WH{605000, 1})->RawSize(), (WH{150, 1}));
  EXPECT_EQ(parentBox->ClientSize(), (WH{300, 200}));
}

TEST_F(PositionTest, ChildrenExtentCountsOnlyVisibleClientChildren) {
  EXPECT_EQ(parentBox->ChildrenSize(false), zeroSize);
  XYWH rect{};
  parentBox->GetChildrenRect(rect);
  // Unset left and top edges tell an empty parent from one whose children start at the origin.
  EXPECT_EQ(rect, (XYWH{kGeoUnset, kGeoUnset, 0, 0}));

  MakeBoxAt("a", parentBox, XY{kGeoUnset, 5}, WH{10, 10});
  MakeBoxAt("b", parentBox, XY{20, 30}, WH{15, 5});
  MakeBoxAt("hidden", parentBox, XY{500, 500}, WH{10, 10})->draw_style |= kDrawStyleHidden;
  MakeBoxAt("outside", parentBox, XY{600, 600}, WH{10, 10})->draw_style |= kDrawStyleNonClient;
  MakeBoxAt("window", parentBox, XY{700, 700}, WH{10, 10})->draw_style |= kDrawStyleNotCounted;
  MakeBoxAt("unsized", parentBox, XY{2, 6}, WH{kGeoUnset, kGeoUnset});  // no extent
  // Box b alone sets both sides: 20 + 15 and 30 + 5. Box a reaches only 10 and 15, its unset x
  // counting as 0.
  EXPECT_EQ(parentBox->ChildrenSize(false), (WH{35, 35}));
  // The rectangle ignores the not-counted bit; w and h are its right and
  // bottom edges.
  parentBox->GetChildrenRect(rect);
  // Left 0 and top 5 come from a, and 700 + 10 from the box that ChildrenSize left out.
  EXPECT_EQ(rect, (XYWH{0, 5, 710, 710}));
}

TEST_F(PositionTest, DrawPositionsAddTheAncestorsAndTheirClientOrigins) {
  Box* child = MakeBoxAt("child", parentBox, XY{20, 30}, WH{100, 50});
  Box* grandchild = MakeBoxAt("grandchild", child, XY{1, 2}, WH{10, 10});
  child->margin = 3;
  // The root draws at its stored position; every level adds its position
  // and its client origin.
  ExpectNear(parentBox->DrawPositionBeforeTransform(nullptr), XY{5, 7});
  // Parent position, client origin and own position add up: 5 + 10 + 20 and 7 + 10 + 30. The
  // grandchild goes on from there with the child's margin of 3: 35 + 3 + 1 and 47 + 3 + 2.
  ExpectNear(child->DrawPositionBeforeTransform(nullptr), XY{35, 47});
  ExpectNear(grandchild->DrawPositionBeforeTransform(nullptr), XY{39, 52});
  ExpectNear(grandchild->DrawPosition(), XY{39, 52});
  const XY base{100, 100};
  // A given base takes the place of the parent's draw position, but the parent's client origin
  // still counts: 100 + 3 + 1.
  ExpectNear(grandchild->DrawPositionBeforeTransform(&base), XY{104, 105});
  grandchild->draw_style |= kDrawStyleNonClient;
  // No client origin of its parent.
  ExpectNear(grandchild->DrawPositionBeforeTransform(nullptr), XY{36, 49});

  grandchild->draw_style &= ~kDrawStyleNonClient;
  child->state |= kDrawStateCapturing;  // the root of its own surface: no ancestor counts
  ExpectNear(child->DrawPositionBeforeTransform(nullptr), XY{20, 30});
  // The capturing child's own (20, 30) does not reach its children; they start from its client
  // origin, 3 + 1 and 3 + 2.
  ExpectNear(grandchild->DrawPositionBeforeTransform(nullptr), XY{4, 5});
  child->state |= kDrawStateCapturingChildren;  // drawn at the surface's origin
  ExpectNear(child->DrawPositionBeforeTransform(nullptr), zeroPoint);
  // With the children captured, the client origin drops out as well.
  ExpectNear(grandchild->DrawPositionBeforeTransform(nullptr), XY{1, 2});
}

TEST_F(PositionTest, PositionOfATurnedObjectIsTheCornerOfItsBounds) {
  Box* turned = MakeBoxAt("turned", parentBox, XY{0, 0}, WH{100, 20});
  turned->angle = std::numbers::pi / 2;
  // The box turns about its centre (50, 10). The turned bounds are 20 × 100, so their corner lies
  // at 50 - 10 and 10 - 50.
  ExpectNear(turned->Position(), XY{40, -40});
  EXPECT_FALSE(turned->matrixValid) << "the matrix built about the stored position is not kept";
  EXPECT_EQ(turned->Size(), (WH{20, 100}));
  // Without a parent nothing turns the position.
  Box* lonely = MakeBoxAt("lonely", nullptr, XY{0, 0}, WH{100, 20});
  lonely->angle = std::numbers::pi / 2;
  ExpectNear(lonely->Position(), zeroPoint);
  // Draw positions are turned about where the box is drawn.
  ExpectNear(turned->DrawPosition(), XY{55, 7 - 40 + 10});
}

TEST_F(PositionTest, ScaleGeoScalarKeepsCodes) {
  // Only the distance from 120000 is scaled: 10 becomes 20, and -10 becomes -20 in the next line.
  // Alignments and shares stay as they are, since multiplying such a code would give a different
  // code or none.
  EXPECT_EQ(ScaleGeoScalar(120010, 2), 120020);
  EXPECT_EQ(ScaleGeoScalar(119990, 2), 119980);
  EXPECT_EQ(ScaleGeoScalar(kGeoCenter, 2), kGeoCenter);
  EXPECT_EQ(ScaleGeoScalar(605000, 2), 605000);
  EXPECT_EQ(ScaleGeoScalar(1.5f, 2), 3);
  XYZ centre{};
  parentBox->GetCenterPosition(centre);
  // The centre comes as fractions of the box, not as a point in it.
  EXPECT_EQ(centre, (XYZ{0.5f, 0.5f, 0}));
}

TEST_F(PositionTest, LogicalPointsConvertBothWaysUnderATransform) {
  Box* turned = MakeBoxAt("turned", parentBox, XY{20, 30}, WH{100, 20});
  turned->angle = std::numbers::pi / 2;
  XY p{3, 4};
  ConvertLog2AbsPos(turned, p);
  // The round trip checks that the two conversions undo each other, whatever the point in between.
  ConvertAbs2LogPos(turned, p);
  ExpectNear(p, XY{3, 4});
  XY q{50, 60};
  GetRelativePosition(parentBox, MakeBoxAt("inner", turned, XY{1, 1}, WH{1, 1}), q);
  // Less the turned box's position and the parent's client origin.
  ExpectNear(q, XY{20, 20});
}

// A modifier among the control nodes that moves points right by one unit,
// doubles widths and lowers rectangles.
class ShiftModifier : public NamedObject, public ModifierBase {
 public:
  // Keeps a reference to the log, which must therefore outlive each call of Modify.
  ShiftModifier(const char* name, std::vector<std::string>& log)
      : NamedObject(KernelType(kKernelObject)->ClassID(), name), log_(log) {}
  unsigned long ObjTag() override { return kTagModifier; }
  using ModifierBase::Modify;
  // Only this method writes to the log, so size and bounds calls leave no trace in it. The using
  // line keeps the base's other Modify overloads visible, which this override would otherwise
  // hide.
  void Modify(XY& p) override {
    log_.push_back(Name());
    p.x += 1;
  }
  void ModifySize(WH& s) override { s.w *= 2; }
  void ModifyBoundRect(XY& p, WH& s) override {
    p.y += 1;
    s.h += 1;
  }

 private:
  std::vector<std::string>& log_;
};

TEST_F(PositionTest, ModifiersOfTheAncestorsBendDrawPositionsSizesAndBounds) {
  std::vector<std::string> log;
  Box* child = MakeBoxAt("child", parentBox, XY{10, 10}, WH{20, 20});
  // With margin and position at zero, the differences checked below come from the modifiers alone.
  parentBox->margin = 0;
  parentBox->x = parentBox->y = 0;
  parentBox->AddControlNode(new ShiftModifier("first", log));
  parentBox->AddControlNode(new ShiftModifier("second", log));
  ExpectNear(child->DrawPosition(), XY{12, 10});
  // Checked before any further draw position is asked for, since each request would add to the
  // log.
  EXPECT_EQ(log, (std::vector<std::string>{"second", "first"})) << "from the last node back";
  ExpectNear(child->Position(), XY{10, 10});
  // Both modifiers double the width: 20, 40, 80.
  EXPECT_EQ(child->Size(), (WH{80, 20}));
  XY p;
  WH s;
  child->BoundRect(p, s, nullptr, nullptr);
  ExpectNear(p, XY{10, 12});
  // The bounds pass through ModifyBoundRect alone: the height grows by 1 for each modifier and the
  // width stays 20, not 80.
  EXPECT_EQ(s, (WH{20, 22}));
  // A non-client child is not bent by its parent's modifiers.
  child->draw_style |= kDrawStyleNonClient;
  ExpectNear(child->DrawPosition(), XY{10, 10});
}

TEST_F(PositionTest, DevicePositionsSumTheAncestorsWithoutClientOrigins) {
  DrawGC gc;
  gc.logicalPitchX = gc.logicalPitchY = 96;
  SetCurrentDrawGC(&gc);
  parentBox->x = parentBox->y = 1;
  Box* child = MakeBoxAt("child", parentBox, XY{0.5f, 0.25f}, WH{1, 1});
  // (1 + 0.5) * 96 and (1 + 0.25) * 96; the parent's margin of 10 is left out.
  EXPECT_EQ(child->AbsPosition(), (os::IPoint{144, 120}));
  // The context is a local variable, so it must be detached before the test returns and destroys
  // it.
  SetCurrentDrawGC(nullptr);
}

TEST_F(PositionTest, TheViewPortIsTheNearestWindow) {
  auto* window = new WinObject(winObjectClass->ClassID(), "window", parentBox);
  window->width = 50;
  window->height = 40;
  Box* inWindow = MakeBox("inWindow", window, WH{1, 1});
  Box* deeper = MakeBox("deeper", inWindow, WH{1, 1});
  EXPECT_EQ(inWindow->GetViewPort(), window);
  EXPECT_EQ(deeper->GetViewPort(), window);
  EXPECT_EQ(deeper->ViewSize(), (WH{50, 40}));
  // The search goes upwards only, so a window among the box's children does not count.
  EXPECT_EQ(parentBox->GetViewPort(), nullptr) << "no window of its own";
  EXPECT_EQ(MakeBox("under", parentBox, WH{1, 1})->GetViewPort(), nullptr);
}

}  // namespace
