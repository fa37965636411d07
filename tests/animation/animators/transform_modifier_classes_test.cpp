// The transform modifiers as scripts make them: parameters build one matrix
// (scaled first, translated last) that grows with "Evolving", the matrix
// kinds apply theirs whole, 2D points go through 3D matrices as (x, y, 0),
// outlines move their draw points or, with "ControlPoint", a curve's
// control points, and in-betweens blend the parameters.
#include "engine/vector/modifiers/transform_modifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/animation/animators/outline_modified.h"
#include "engine/app/app_context.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/outline_curves.h"
#include "tests/animation/animation_script_test.h"
#include "tests/animation/animators/animator_test_modules.h"

namespace {

// The modifier is the outline's own, not an enclosing group's.
constexpr unsigned char kOwnModifier = 0;

// Works on points through Moved and on outlines through Line, with the modifiers made from script
// text.
class TransformModifierClassesTest : public AnimationScriptTest {
 protected:
  static void SetUpTestSuite() { RegisterModules(kAnimatorTestModules); }

  template <typename Kind>
  Kind* MakeAs(const char* name, const std::string& text) {
    auto* made = dynamic_cast<Kind*>(Make(name, text));
    EXPECT_NE(made, nullptr) << text;
    return made;
  }
  // The point is taken by value, so the caller's stays unchanged while Modify alters this copy.
  static XY Moved(Modifier* m, XY p) {
    m->Modify(p);
    return p;
  }
  OutlineCurveLine* Line(const char* name, NamedObject* parent, std::vector<XYZ> points) {
    auto* line = new OutlineCurveLine(name, parent);
    line->SetControlPoints(points);
    line->Initialize();
    return line;
  }
};

void ExpectNear(XY got, XY want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4) << what;
}

TEST_F(TransformModifierClassesTest, ParametersMoveTurnShearAndScaleAboutTheCentre) {
  struct Case {
    const char* text;
    XY from;
    XY to;
  };
  // Turning (2, 0) by 90 degrees about (1, 0): the offset (1, 0) becomes (0, 1), which gives (1,
  // 1). Shear adds 0.5 * (4 - 2) = 1 to x. Scaling (2, 2) about (1, 1) gives (1 + 2, 1 + 3). In
  // the order row, 1 * 2 + 10 = 12; translating first would give 22. The plain matrix holds its
  // translation in the last column: 1 + 5 = 6.
  const Case cases[] = {
      {"Transform { angle = 90; center = (1, 0); }", {2, 0}, {1, 1}},
      {"Transform { shear = (0.5, 0); center = (0, 2); }", {0, 4}, {1, 4}},
      {"Transform { shear = (0, 0.5); center = (2, 0); }", {4, 0}, {4, 1}},
      {"Transform { scale = (2, 3); center = (1, 1); }", {2, 2}, {3, 4}},
      // Scaled first, translated last.
      {"Transform { scale = (2, 2); translation = (10, 0); }", {1, 1}, {12, 2}},
      {"Transform3D { angle = 90; center = (1, 0, 0); }", {2, 0}, {1, 1}},
      {"Transform3D { translation = (1, 2, 3); scale = (2, 2, 2); }", {1, 1}, {3, 4}},
      {"MTransform { matrix = ((1, 0, 5), (0, 2, 0), (0, 0, 1)); }", {1, 1}, {6, 2}},
  };
  int made = 0;
  for (const Case& c : cases) {
    const std::string name = "t" + std::to_string(++made);
    auto* m = MakeAs<TransformModifier>(name.c_str(), c.text);
    // MakeAs has already noted the failure, so the remaining cases still run.
    if (!m) continue;
    // The plain, 3D and matrix classes all report the same type.
    EXPECT_EQ(m->ModifierType(), 5ul) << c.text;
    ExpectNear(Moved(m, c.from), c.to, c.text);
  }
}

TEST_F(TransformModifierClassesTest, EvolvingGrowsIntoTheTransformOverTheFrames) {
  auto* m = MakeAs<VTransform>("t", "Transform { ani_style = Evolving; frames = 11; translation = (10, 0); }");
  ASSERT_NE(m, nullptr);
  // Frame 5 of 11 is 5 / 10 of the way, so x moves by half of 10: 1 + 5 = 6.
  m->frame = 5;
  ExpectNear(Moved(m, {1, 1}), {6, 1}, "half way");
  // The fields are set directly and nothing is announced; the next Modify must still build its
  // matrix from the new values.
  m->scale = XY{2, 2};
  m->translation = XY{0, 0};
  // Scale grows from 1, not from 0: half way to 2 is 1.5. Growing from 0 would shrink the shape to
  // a point at the first frame.
  ExpectNear(Moved(m, {1, 1}), {1.5f, 1.5f}, "half the scale about (0, 0)");
  // Reverse turns the share round: frame 10 of 11 gives 1 - 10 / 10 = 0, the identity.
  m->aniStyle |= kAnimateReverse;
  m->frame = 10;
  ExpectNear(Moved(m, {1, 1}), {1, 1}, "reversed, the last frame is the start");
  m->aniStyle = 0;
  ExpectNear(Moved(m, {1, 1}), {2, 2}, "without Evolving the whole transform");
}

TEST_F(TransformModifierClassesTest, ThreeDMatricesTakePlanarPointsAtZeroAndDivideByW) {
  // The last row gives w = 0.5 * x + 1, so w depends on x alone: 2 at x = 2, 1.5 at x = 1 and 1 at
  // x = 0.
  auto* m = MakeAs<MTransform3D>(
      "m", "MTransform3D { matrix = ((1, 0, 0, 0), (0, 1, 0, 0), (0, 0, 1, 0), (0.5, 0, 0, 1)); }");
  ASSERT_NE(m, nullptr);
  ExpectNear(Moved(m, {2, 4}), {1, 2}, "w = 2 divides");
  // A spatial point has its z divided by w as well: 7 / 1.5.
  XYZ p{1, 0, 7};
  m->Modify(p);
  EXPECT_NEAR(p.x, 1 / 1.5f, 1e-5);
  EXPECT_NEAR(p.z, 7 / 1.5f, 1e-5);
  // A point where w is exactly 1 is not divided; the matrix's z row is
  // never read for a planar point.
  ExpectNear(Moved(m, {0, 3}), {0, 3}, "w = 1");

  auto* turn = MakeAs<VTransform>("r", "Transform { angle = 90; }");
  ASSERT_NE(turn, nullptr);
  // The quarter turn takes (1, 0) to (0, 1), while the z of 5 has no part in a 2D matrix and
  // passes through.
  XYZ q{1, 0, 5};
  turn->Modify(q);
  EXPECT_NEAR(q.y, 1, 1e-5);
  EXPECT_EQ(q.z, 5) << "a 2D matrix keeps z";
}

TEST_F(TransformModifierClassesTest, OutlinesMoveTheirDrawPointsOrTheirControlPoints) {
  auto* shown = dynamic_cast<OutlineModified*>(Make("shown", "OutlineModified { }"));
  auto* move = MakeAs<VTransform>("move", "Transform { translation = (10, 0); }");
  ASSERT_TRUE(shown && move);
  OutlineCurveLine* source = Line("source", shown, {{0, 0, 0}, {2, 2, 0}});
  shown->modifier = move;
  move->AddRefObject(shown);
  // Comes after the source and the modifier are in place; the queries below then go through the
  // modified copy.
  shown->Initialize();
  const XYWH box = shown->BoundRect(0);
  EXPECT_NEAR(box.x, 10, 1e-4) << "the copy moved";
  EXPECT_NEAR(source->BoundRect(0).x, 0, 1e-4) << "the source did not";

  auto* m = MakeAs<VTransform>("c", "Transform { style = ControlPoint; scale = (2, 2); }");
  // No OutlineModified stands between here, so the modifier works on the curve itself and its own
  // control points change.
  ASSERT_NE(m, nullptr);
  OutlineCurveLine* curve = Line("curve", root_, {{1, 1, 0}, {2, 3, 0}});
  Outline* handed = curve;
  m->Modify(handed, kOwnModifier);
  const std::vector<XYZ> controls = curve->ControlPoints();
  ASSERT_EQ(controls.size(), 2u);
  // Scaled about the default centre (0, 0), the second control point (2, 3) becomes (4, 6).
  EXPECT_NEAR(controls[1].x, 4, 1e-5);
  EXPECT_NEAR(controls[1].y, 6, 1e-5);

  // A 3D outline under a 2D matrix keeps its z.
  auto* spatial = new OutlineCurveLine("spatial", root_);
  // The 3D style is set before the points are given and the outline is initialized, so its draw
  // points carry three floats each.
  spatial->style |= kOutline3D;
  spatial->SetControlPoints(std::vector<XYZ>{{0, 0, 5}, {1, 0, 5}});
  spatial->Initialize();
  auto* shift = MakeAs<VTransform>("s", "Transform { translation = (0, 3); }");
  ASSERT_NE(shift, nullptr);
  Outline* spatialHanded = spatial;
  shift->Modify(spatialHanded, kOwnModifier);
  const GeoStream* points = spatial->GetDrawPoints();
  ASSERT_NE(points, nullptr);
  // Elements 1 and 2 are y and z of the first point: y is 0 + 3, z is still 5.
  EXPECT_NEAR(points->Elements()[1], 3, 1e-5);
  EXPECT_NEAR(points->Elements()[2], 5, 1e-5);
}

TEST_F(TransformModifierClassesTest, InBetweensBlendTheParametersAndKeepTheDefaultAxis) {
  auto* a = MakeAs<VTransform>("a", "Transform { translation = (0, 0); scale = (1, 1); angle = 0; }");
  auto* b = MakeAs<VTransform>("b", "Transform { translation = (10, 4); scale = (3, 1); angle = 90; }");
  ASSERT_TRUE(a && b);
  // Starts at 9 so that the 0 after the first call proves it was written.
  unsigned char made = 9;
  // At either end the given object itself comes back and nothing new is made, so a caller must
  // look at `made` before treating the answer as its own.
  EXPECT_EQ(a->MakeInBetween(0, b, made, nullptr), a);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(a->MakeInBetween(1, b, made, nullptr), b);
  auto* half = dynamic_cast<VTransform*>(a->MakeInBetween(0.5f, b, made, nullptr));
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(made, 1);
  EXPECT_NEAR(half->translation.x, 5, 1e-5);
  EXPECT_NEAR(half->scale.x, 2, 1e-5);
  // The script gives degrees and the field holds radians: half of 90 degrees is pi / 4.
  EXPECT_NEAR(half->angle, std::numbers::pi / 4, 1e-5);
  EXPECT_TRUE(half->flags & kObjInternal) << "not written to files";

  auto* u = MakeAs<Transform3D>("u", "Transform3D { axis = (1, 0, 0); scale = (1, 1, 1); }");
  auto* v = MakeAs<Transform3D>("v", "Transform3D { axis = (0, 1, 0); scale = (3, 3, 3); }");
  ASSERT_TRUE(u && v);
  // The axes (1, 0, 0) and (0, 1, 0) are not blended: the new object has (0, 0, 1), while its
  // scale is blended to (1 + 3) / 2 = 2.
  auto* mid = dynamic_cast<Transform3D*>(u->MakeInBetween(0.5f, v, made, root_));
  ASSERT_NE(mid, nullptr);
  EXPECT_EQ(mid->axis.x, 0);
  EXPECT_EQ(mid->axis.z, 1);
  EXPECT_NEAR(mid->scale.y, 2, 1e-5);
  // A 2D and a 3D transform share no set of parameters to blend, so the first one is returned as
  // it is, with `made` at 0.
  EXPECT_EQ(a->MakeInBetween(0.5f, u, made, nullptr), a) << "another class";
  EXPECT_EQ(made, 0);
}

}  // namespace
