// Outline primitives: the placement by centre, scale, shear and angle, the
// regeneration when a parameter or the step changes, the transforms and
// flips, the classes the script sees, and parameters that make no shape.
#include "engine/vector/primitives/primitive_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/app/app_context.h"
#include "engine/geometry/path_measure.h"
#include "engine/geometry/transform_2d.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/vector/vector_module.h"

namespace {

// Exercises the flat primitives as a script would use them: objects are made by class name, fields
// are set one at a time with a notification, and the points, matrix, box and length are read back.
// Both modules are registered before the first object is made, because Make finds classes by name
// in the context. Most tests follow one shape through several changes, so later numbers build on
// earlier ones. Tables of cases make a new object for each row instead, to keep the rows apart.
constexpr EngineModule kPrimitiveTestModules[] = {kDrawingModule, kVectorModule};

class OutlinePrimitives : public testing::Test {
 protected:
  // Runs once, before the first fixture object exists, so each test's context_ is built with the
  // modules already registered.
  static void SetUpTestSuite() { RegisterModules(kPrimitiveTestModules); }

  template <class T>
  T* Make(const char* className) {
    // The class named must make objects of type T, as the result of the cast is used at once. The
    // object gets no parent, so the caller has to free it.
    auto* made = dynamic_cast<T*>(context_.GetObjectClass(className)->NewObject(nullptr, nullptr));
    made->Initialize();
    return made;
  }

  // Sets a field as a script would and tells the object.
  template <class T, class V>
  static void Set(OutlinePrimitive* p, T& field, V value) {
    // The value is stored before the object hears of it, and the field's address tells which
    // attribute changed. The field must therefore belong to p itself, not to a copy.
    field = value;
    p->WhenAttributeChanged(&field);
  }

  // A shape that makes no points counts as 0, which the tests of failing parameters rely on.
  static int Points(Outline* o) { return PointCount(o->GetInterPoints(), o->Dimension()); }

  AppContext context_;
};

TEST_F(OutlinePrimitives, DefaultPlacementIsAMoveToTheUnitSquareCentre) {
  auto* circle = Make<OutlineCircle>("Circle");
  const Matrix3* m = circle->GetMatrix();
  ASSERT_NE(m, nullptr);
  // Three different points are tried because the origin alone would not show a scale or a turn in
  // the matrix.
  for (XY p : {XY{0, 0}, XY{1, 0}, XY{-2, 3}}) {
    XY moved = p;
    ::Transform(*m, moved);
    EXPECT_FLOAT_EQ(moved.x, p.x + 0.5f);
    EXPECT_FLOAT_EQ(moved.y, p.y + 0.5f);
  }
  Set(circle, circle->center, XY{0, 0});
  // A placement that changes nothing is given as null, not as an identity matrix.
  EXPECT_EQ(circle->GetMatrix(), nullptr);
  Set(circle, circle->step, 4);
  // Unplaced, the basic points are the points: a ring of radius 0.5 from (0.5, 0).
  const GeoStream* points = circle->GetInterPoints();
  ASSERT_EQ(PointCount(points, 2), 4);
  EXPECT_FLOAT_EQ((*points)[0], 0.5f);
  EXPECT_FLOAT_EQ((*points)[1], 0.0f);
  TreeNode::Free(circle);
}

TEST_F(OutlinePrimitives, PlacementScalesShearsTurnsThenMoves) {
  auto* circle = Make<OutlineCircle>("Circle");
  Set(circle, circle->step, 5);
  Set(circle, circle->scale, XY{2, 1});
  Set(circle, circle->angle, 1.5707963);
  Set(circle, circle->center, XY{1, 1});
  // (0.5, 0) scaled to (1, 0), turned a quarter to (0, 1), moved to (1, 2).
  const GeoStream* points = circle->GetInterPoints();
  ASSERT_EQ(PointCount(points, 2), 5);
  EXPECT_NEAR((*points)[0], 1.0f, 1e-5);
  EXPECT_NEAR((*points)[1], 2.0f, 1e-5);
  TreeNode::Free(circle);
}

TEST_F(OutlinePrimitives, ANewStepRegeneratesEvenBehindTheAttributesBack) {
  auto* circle = Make<OutlineCircle>("Circle");
  // A step of 0 lets the shape choose its number of points, which lies between 13 and 181.
  Set(circle, circle->step, 0);
  const int automatic = Points(circle);
  EXPECT_GE(automatic, 13);
  EXPECT_LE(automatic, 181);
  // Written without a notification. The next request for points still makes them again, because
  // the circle compares the step with the one its points were made with.
  circle->step = 12;
  EXPECT_EQ(Points(circle), 12);
  Set(circle, circle->r, 0.25f);
  // Eleven steps of the ring: from cos 0 to cos(5 × 2π / 11), a radius of 0.25.
  const XYWH box = circle->BoundRect(0);
  EXPECT_NEAR(box.w, 0.25f * (1 + std::cos(3.1415927f / 11)), 1e-4);
  TreeNode::Free(circle);
}

TEST_F(OutlinePrimitives, TransformsAndFlipsRewriteThePlacement) {
  auto* circle = Make<OutlineCircle>("Circle");
  Set(circle, circle->angle, 0.3);
  Set(circle, circle->shear, XY{0.2f, 0});
  Set(circle, circle->center, XY{0.3f, 0.4f});
  Matrix3 move;
  translation_2d(1, 2, move);
  circle->Transform(move);
  EXPECT_NEAR(circle->center.x, 1.3f, 1e-5);
  EXPECT_NEAR(circle->center.y, 2.4f, 1e-5);
  // The moved matrix is taken apart into centre, scale, shear and angle again, so the parts a move
  // leaves alone must come back as they were, within rounding.
  EXPECT_NEAR(circle->angle, 0.3, 1e-5);
  EXPECT_NEAR(circle->shear.x, 0.2f, 1e-5);
  EXPECT_NEAR(circle->scale.x, 1.0f, 1e-5);

  // Without a position a circle mirrors in place, a mesh about 0.
  circle->HFlip(OutlinePrimitive::kUnsetAxis);
  // Mirroring in place keeps the centre and negates the angle and the x shear.
  EXPECT_NEAR(circle->center.x, 1.3f, 1e-5);
  EXPECT_NEAR(circle->angle, -0.3, 1e-5);
  EXPECT_NEAR(circle->shear.x, -0.2f, 1e-5);
  auto* mesh = Make<OutlineMesh>("Mesh");
  Set(mesh, mesh->center, XY{0.3f, 0.4f});
  mesh->HFlip(OutlinePrimitive::kUnsetAxis);
  EXPECT_FLOAT_EQ(mesh->center.x, -0.3f);
  mesh->VFlip(1);
  // Mirrored about y = 1, a centre at 0.4 goes to 2 × 1 − 0.4 = 1.6.
  EXPECT_FLOAT_EQ(mesh->center.y, 1.6f);

  circle->Translate(1, 0);
  EXPECT_NEAR(circle->center.x, 2.3f, 1e-5);
  circle->ScaleAtOrigon(2, 3);
  // The centre scales with the shape: 2.4 × 3 = 7.2. The y scale becomes the factor 3 itself,
  // although the circle is turned.
  EXPECT_NEAR(circle->center.y, 7.2f, 1e-4);
  EXPECT_NEAR(circle->scale.y, 3.0f, 1e-5);
  TreeNode::Free(circle);
  TreeNode::Free(mesh);
}

TEST_F(OutlinePrimitives, FlatShapesAreNeverThinnerThanTheLeastExtent) {
  auto* circle = Make<OutlineCircle>("Circle");
  Set(circle, circle->scale, XY{1, 0});
  const XYWH box = circle->BoundRect(0);
  EXPECT_NEAR(box.w, 1.0f, 1e-4);
  // A height of 0 is raised to 0.0001. This holds for shapes that have points; one without points
  // keeps an empty box.
  EXPECT_FLOAT_EQ(box.h, 0.0001f);
  TreeNode::Free(circle);
}

TEST_F(OutlinePrimitives, EveryAttributeChangeLeavesTheShapeFlat) {
  auto* circle = Make<OutlineCircle>("Circle");
  Set(circle, circle->style, uint32_t(kOutline3D | kOutlineClosePath));
  EXPECT_FALSE(circle->Is3D());
  EXPECT_EQ(circle->Dimension(), 2);
  // The bit is set without a notification, and changing an unrelated field must still remove it.
  // Left in place, it would have the two-float points read three floats at a time.
  circle->style |= kOutline3D;
  Set(circle, circle->r, 0.4f);
  EXPECT_FALSE(circle->Is3D());
  TreeNode::Free(circle);
}

TEST_F(OutlinePrimitives, ParametersThatMakeNoShapeGiveNoPoints) {
  struct Case {
    const char* what;
    float r;
    int step;
    int points;  // −1: none
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The first three rows use a usable step of 8, so the radius alone prevents the shape. A
  // negative step is taken as automatic, and a huge one is cut to 65536 points.
  const Case cases[] = {
      {"zero radius", 0, 8, -1},
      {"radius not a number", nan, 8, -1},
      {"unresolvable code", 150000000, 8, -1},
      {"negative step", 0.5f, -7, 0},
      {"huge step", 0.5f, 2000000000, 65536},
  };
  for (const Case& c : cases) {
    auto* circle = Make<OutlineCircle>("Circle");
    Set(circle, circle->r, c.r);
    Set(circle, circle->step, c.step);
    const int n = Points(circle);
    // The expected count has three meanings: below zero no points at all, zero an automatic
    // number, and above zero exactly that many.
    if (c.points < 0) {
      EXPECT_EQ(n, 0) << c.what;
      EXPECT_EQ(circle->CurveLength(), 0) << c.what;
      const XYWH box = circle->BoundRect(0);
      EXPECT_EQ(box.w, 0) << c.what;
    } else if (c.points == 0) {
      EXPECT_GE(n, 13) << c.what;
      EXPECT_LE(n, 181) << c.what;
    } else {
      EXPECT_EQ(n, c.points) << c.what;
    }
    TreeNode::Free(circle);
  }
}

TEST_F(OutlinePrimitives, ArcsClosePieOrStayOpenAndRunBackwardsOnRequest) {
  struct Case {
    uint32_t style;
    int16_t reverse;
    int points;
    XY last;
  };
  // A quarter arc of radius 0.5 about the origin from (0.5, 0) to (0, 0.5).
  const Case cases[] = {
      {0, 0, 5, {0, 0.5f}},
      {kOutlineClosePath, 0, 6, {0.5f, 0}},
      {kOutlinePie, 0, 7, {0.5f, 0}},
      {0, 1, 5, {0.5f, 0}},
  };
  // A step of 5 gives the open arc 5 points. Closing it adds the start again, 6, and a pie goes
  // through the centre first, 7. Reversed, the arc keeps its 5 points and ends where it began, at
  // (0.5, 0).
  for (const Case& c : cases) {
    auto* arc = Make<OutlineCircle>("Circle");
    Set(arc, arc->center, XY{0, 0});
    Set(arc, arc->sweepAngle, 1.5707963);
    Set(arc, arc->step, 5);
    Set(arc, arc->style, c.style);
    Set(arc, arc->reverse, c.reverse);
    const GeoStream* points = arc->GetInterPoints();
    ASSERT_EQ(PointCount(points, 2), c.points);
    const XYZ last = PathPoint(points, 2, c.points - 1);
    EXPECT_NEAR(last.x, c.last.x, 1e-5) << c.style << " " << c.reverse;
    EXPECT_NEAR(last.y, c.last.y, 1e-5) << c.style << " " << c.reverse;
    TreeNode::Free(arc);
  }
}

TEST_F(OutlinePrimitives, TheScriptSeesEveryKindButTheBaseMakesNone) {
  struct Case {
    const char* name;
    int kind;
  };
  const Case cases[] = {{"Rect", 32}, {"Circle", 33}, {"Ellipse", 34}, {"Polygon", 35}, {"Spiral", 36}, {"Mesh", 37}};
  for (const Case& c : cases) {
    ObjType* cls = context_.GetObjectClass(c.name);
    // The lookup is checked against the void type, not against null, before the class is used.
    ASSERT_NE(cls, KernelType(kKernelVoid)) << c.name;
    ASSERT_TRUE(cls->IsSubtypeOf(context_.GetObjectClass("OutlinePrimitive"))) << c.name;
    auto* made = dynamic_cast<OutlinePrimitive*>(cls->NewObject(nullptr, nullptr));
    ASSERT_NE(made, nullptr) << c.name;
    EXPECT_EQ(made->CurveType(), c.kind) << c.name;
    EXPECT_EQ(made->step, -1) << c.name;
    EXPECT_FLOAT_EQ(made->center.x, 0.5f) << c.name;
    TreeNode::Free(made);
  }
  EXPECT_EQ(context_.GetObjectClass("OutlinePrimitive")->NewObject(nullptr, nullptr), nullptr);
}

}  // namespace
