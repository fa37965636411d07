/*
 * Checks the native calls that change a drawable's colour, transform, stacking order and position,
 * and the one that reports its bounds. Where the effect is a virtual call, a probe object
 * overrides that call and stores what arrives; where it is a change in the tree, a small program
 * is compiled and its children are read back. Several natives either redraw at once or, with
 * "update" false, only set the changed bit in `state`, so the tests look at both the redraw count
 * and that bit.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/platform/drawable_script_fixture.h"

namespace {

using namespace testing_support;
using ::testing::ElementsAre;

// A drawable that records its colour intensities, centre and redraws.
class ProbeDrawable : public NamedDrawingObject {
 public:
  // Takes the class id of the kernel's Drawable type, so the host must have set up those types
  // before a probe is built.
  ProbeDrawable(const char* name, NamedObject* parentObject)
      : NamedDrawingObject(KernelType(kKernelDrawable)->ClassID(), name, parentObject) {}
  RGBA GetRGBAIntensity() override { return intensity; }
  // Copies the four floats, so the test can read them after the call has returned.
  void SetRGBAIntensity(float* rgba) override { set.assign(rgba, rgba + 4); }
  void SetCenterPosition(const XYZ& c) override { centre = c; }
  void UpdateSelf(unsigned char) override { ++redraws; }

  // Byte values that divide into easy fractions: 51 / 255 is 0.2, 102 / 255 is 0.4 and 255 / 255
  // is 1.
  RGBA intensity{51, 102, 255, 255};
  std::vector<float> set;
  XYZ centre{0, 0, 0};
  int redraws = 0;
};

class DrawableGeometryTest : public ::testing::Test {
 protected:
  void Call(NamedObject* object, const char* method, Arguments& args) {
    TaggedValue result;
    EXPECT_TRUE(CallNative(object, method, args.Get(), result)) << method;
    result.Clearance();
  }
  DrawableScriptHost host;
};

TEST_F(DrawableGeometryTest, SetTransparencyKeepsTheIntensitiesAndTurnsTransparencyIntoAlpha) {
  // The probe has no parent that would free it, so the NodeFree deleter does. It is declared after
  // the fixture's host and goes before it.
  std::unique_ptr<ProbeDrawable, NodeFree> owner(new ProbeDrawable("probe", nullptr));
  ProbeDrawable& probe = *owner;
  struct Case {
    float trans;
    float alpha;
  };
  // Alpha is one minus the transparency, held within 0 to 1: 0.25 gives 0.75, 1.5 would give -0.5
  // and becomes 0, and -1 would give 2 and becomes 1.
  for (const Case c : {Case{0.25f, 0.75f}, Case{1.5f, 0.0f}, Case{1.0f, 0.0f}, Case{-1.0f, 1.0f}}) {
    Arguments args;
    args.Number("trans", c.trans);
    Call(&probe, "SetTransparency", args);
    EXPECT_THAT(probe.set, ElementsAre(0.2f, 0.4f, 1.0f, c.alpha)) << c.trans;
  }
  // Only alpha given: the colours are full.
  Arguments alpha;
  alpha.Number("alpha", 0.5f);
  Call(&probe, "SetRGBAIntensity", alpha);
  EXPECT_THAT(probe.set, ElementsAre(1.0f, 1.0f, 1.0f, 0.5f));
  // Nothing given, nothing set.
  probe.set.clear();
  // The record was emptied just before, so values left from the earlier calls cannot hide a setter
  // that runs without arguments.
  Arguments none;
  Call(&probe, "SetRGBAIntensity", none);
  Call(&probe, "SetTransparency", none);
  EXPECT_TRUE(probe.set.empty());
}

TEST_F(DrawableGeometryTest, TransformWithOnlyACentreNeitherRedrawsNorMarks) {
  std::unique_ptr<ProbeDrawable, NodeFree> owner(new ProbeDrawable("probe", nullptr));
  ProbeDrawable& probe = *owner;
  Arguments centre;
  centre.Floats("center", kKernelXYScale, {0.25f, 0.75f});
  Call(&probe, "Transform", centre);
  EXPECT_EQ(probe.centre, (XYZ{0.25f, 0.75f, 0}));
  EXPECT_EQ(probe.redraws, 0);
  EXPECT_FALSE(probe.state & kDrawStateChanged);

  // With a change, "update" false marks the object instead of redrawing it.
  Arguments shear;
  // Shear counts as a change where the centre did not. The changed bit was seen clear above, so
  // this call must be what sets it.
  shear.Floats("shear", kKernelXYScale, {0.1f, 0}).Int("update", 0);
  Call(&probe, "Transform", shear);
  EXPECT_EQ(probe.redraws, 0);
  EXPECT_TRUE(probe.state & kDrawStateChanged);
  Arguments translate;
  // "update" is left out here, and the object is redrawn at once; the position moves from (0, 0)
  // by the given (1, 2).
  translate.Floats("translate", kKernelXY, {1, 2});
  Call(&probe, "Transform", translate);
  EXPECT_EQ(probe.redraws, 1);
  EXPECT_EQ((XY{probe.x, probe.y}), (XY{1, 2}));
}

TEST_F(DrawableGeometryTest, LowerOneStepsBackOnceAndTheFirstChildOnlyGetsMarked) {
  // Lowering c moves it one place, from a, b, c to a, c, b. Lowering a finds no sibling before it,
  // so the order stays and only its changed bit shows the call.
  ASSERT_EQ(host.Compile("object p: Drawable { object a: Drawable {} object b: Drawable {} object c: Drawable {} }"
                         " func run(): Int { p.c.LowerOne(False); p.a.LowerOne(False); return 1; }"),
            0);
  ASSERT_EQ(host.RunInt(), 1);
  NamedObject* p = NamedObjectOf(host.Root()->MyChild("p"));
  std::vector<std::string> order;
  for (TreeNode* node : ChildrenOf(p)) order.push_back(NamedObjectOf(node)->Name());
  EXPECT_THAT(order, ElementsAre("a", "c", "b"));
  EXPECT_TRUE(static_cast<NamedDrawingObject*>(NamedObjectOf(p->MyChild("a")))->state & kDrawStateChanged);
}

TEST_F(DrawableGeometryTest, LowerOneKeepsATopLevelObjectInFrontOfOrdinarySiblings) {
  ASSERT_EQ(host.Compile("object p: Drawable { object a: Drawable {} object t: Drawable {} }"), 0);
  NamedDrawingObject* top =
      static_cast<NamedDrawingObject*>(NamedObjectOf(NamedObjectOf(host.Root()->MyChild("p"))->MyChild("t")));
  // The bit is set by hand on t, the second child. A plain object would now swap with a, as c and
  // b do above; with the bit, a must stay first.
  top->draw_style |= kDrawStyleTopLevel;
  Arguments quiet;
  quiet.Int("update", 0);
  Call(top, "LowerOne", quiet);
  EXPECT_STREQ(NamedObjectOf(top->parent->firstChild)->Name(), "a");
}

TEST_F(DrawableGeometryTest, MoveTakesPixelCountsInScaleUnitsAndIgnoresOtherCodes) {
  ASSERT_EQ(host.Compile("object p: Drawable { object d: Drawable { x = 0; y = 0; } }"), 0);
  auto* d = static_cast<NamedDrawingObject*>(NamedObjectOf(NamedObjectOf(host.Root()->MyChild("p"))->MyChild("d")));
  // With a unit of 0.01, the x value 120010 puts the object at 0.1, that is ten units, while the y
  // value 100000 leaves y at 0.
  host.Context().displayMetrics.unit = 0.01f;
  Arguments pixels;
  pixels.Number("x", 120010.0f).Number("y", 100000.0f).Int("update", 0);
  Call(d, "Move", pixels);
  EXPECT_FLOAT_EQ(d->x, 0.1f);
  EXPECT_FLOAT_EQ(d->y, 0);
  EXPECT_TRUE(d->state & kDrawStateChanged);
  // Without x and y nothing moves.
  Arguments none;
  // The empty call must leave x at the 0.1 reached before.
  Call(d, "Move", none);
  EXPECT_FLOAT_EQ(d->x, 0.1f);
}

TEST_F(DrawableGeometryTest, GetBoundRectAnswersTheRectangleAsXYWH) {
  std::unique_ptr<ProbeDrawable, NodeFree> owner(new ProbeDrawable("probe", nullptr));
  ProbeDrawable& probe = *owner;
  probe.x = 2;
  probe.y = 3;
  TaggedValue result;
  Arguments none;
  ASSERT_TRUE(CallNative(&probe, "GetBoundRect", none.Get(), result));
  ASSERT_EQ(result.Type(), KernelType(kKernelXYWH));
  const auto* rect = static_cast<const float*>(result.value.p);
  // The value holds four floats in the order x, y, width, height. The probe was given a position
  // but no size, hence the two zeros.
  EXPECT_THAT(std::vector<float>(rect, rect + 4), ElementsAre(2, 3, 0, 0));
  result.Clearance();
}

}  // namespace
