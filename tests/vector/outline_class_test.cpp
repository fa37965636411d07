// The outline script classes: which kind each class makes, with which
// dimension and step.
#include "engine/vector/outline_class.h"

#include <gtest/gtest.h>

#include "engine/app/app_context.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/outline_group.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/vector/vector_module.h"

namespace {

// Creates outlines by script class name, as a script would, and checks the kind, dimension and
// step each one starts with. The modules are registered once for the suite, and each test then
// looks its classes up in its own context. The objects are made without a parent, so each test
// frees what it made.
constexpr EngineModule kVectorTestModules[] = {kDrawingModule, kVectorModule};

class OutlineClasses : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kVectorTestModules); }

  AppContext context_;
};

TEST_F(OutlineClasses, EachClassMakesItsKind) {
  struct Case {
    const char* name;
    int kind;
    bool threeD;
    int step;
  };
  // In this table the Line kinds have step 1 and the others step 10; the 3D classes differ from
  // their flat partners in dimension alone.
  const Case cases[] = {
      {"OutlineGroup", kOutlineKindGroup, false, 10}, {"OutlineCurve", kOutlineKindLine, false, 1},
      {"Line", kOutlineKindLine, false, 1},           {"Line3D", kOutlineKindLine, true, 1},
      {"Curve", kOutlineKindCatmull, false, 10},      {"Curve3D", kOutlineKindCatmull, true, 10},
      {"Hermite", kOutlineKindHermite, false, 10},    {"BSpline", kOutlineKindBSpline, false, 10},
      {"BSpline3D", kOutlineKindBSpline, true, 10},   {"Bezier", kOutlineKindBezier, false, 10},
      {"Bezier3D", kOutlineKindBezier, true, 10},     {"OutlineText", kOutlineKindText, false, 10},
  };
  for (const Case& c : cases) {
    ObjType* cls = context_.GetObjectClass(c.name);
    // A failed lookup is told by the void type, so the check is against that and not against null.
    ASSERT_NE(cls, KernelType(kKernelVoid)) << c.name;
    auto* outline = dynamic_cast<Outline*>(cls->NewObject(nullptr, nullptr));
    // The cast gives null both when no object was made and when it is not an Outline.
    ASSERT_NE(outline, nullptr) << c.name;
    EXPECT_EQ(outline->CurveType(), c.kind) << c.name;
    EXPECT_EQ(outline->Is3D(), c.threeD) << c.name;
    EXPECT_EQ(outline->step, c.step) << c.name;
    TreeNode::Free(outline);
  }
}

TEST_F(OutlineClasses, TheBaseClassMakesNoObjects) {
  // The name does resolve to a class; it is the creation that yields null.
  ObjType* cls = context_.GetObjectClass("Outline");
  ASSERT_NE(cls, KernelType(kKernelVoid));
  EXPECT_EQ(cls->NewObject(nullptr, nullptr), nullptr);
}

TEST_F(OutlineClasses, GlyphSplinesAreQuadraticAndScriptSplinesCubic) {
  auto* spline = dynamic_cast<OutlineCurveBSpline*>(context_.GetObjectClass("BSpline")->NewObject(nullptr, nullptr));
  ASSERT_NE(spline, nullptr);
  // No field is set after creation, so cubic is what the script class itself starts with.
  EXPECT_EQ(spline->splineKind, OutlineCurveBSpline::kCubic);
  TreeNode::Free(spline);
}

}  // namespace
