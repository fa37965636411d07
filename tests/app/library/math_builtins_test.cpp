// The math and matrix built-ins called from script text.
#include "engine/app/library/math_builtins.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/app/library/builtin_value_fixture.h"

namespace {

using MathBuiltInsTest = BuiltInValueTest;

// The answer's kind tells which member of its value holds the number, so the kind is checked
// before value.i is read for an Int or value.d for a Double.
TEST_F(MathBuiltInsTest, MinMaxAndAbsAnswerInTheKindOfTheirArgument) {
  TaggedValue integer = Value("Any", "Min(2, 3)");
  EXPECT_EQ(integer.Kind(), kValueInt);
  EXPECT_EQ(integer.value.i, 2);
  TaggedValue real = Value("Any", "Min(2.0d, 3.0d)");
  EXPECT_EQ(real.Kind(), kValueDouble);
  EXPECT_EQ(real.value.d, 2.0);
  // A plain fraction is a Float literal.
  EXPECT_EQ(Value("Any", "Min(2.0, 3.0)").Kind(), kValueFloat);
  EXPECT_EQ(IntOf("Max(2, 7)"), 7);
  EXPECT_EQ(IntOf("Min(3, 3)"), 3);
  EXPECT_EQ(IntOf("Abs(-5)"), 5);
  EXPECT_EQ(DoubleOf("Abs(-2.5d)"), 2.5);
  // With a second argument of 0 the answer is exactly the first one, which lets a random function
  // be tested by equality.
  EXPECT_EQ(IntOf("RandNormal(10, 0)"), 10);
}

TEST_F(MathBuiltInsTest, RoundingGoesToTheNearerIntegerAndHalfwayUp) {
  // The expected numbers are those of the floor of x + 0.5: -2.5 gives floor(-2.0) = -2 and -2.6
  // gives floor(-2.1) = -3. A result beyond the Int range stops at the largest Int, as 1e12 shows.
  struct Case {
    const char* x;
    int rounded;
  } cases[] = {{"2.5", 3}, {"-2.5", -2}, {"2.4", 2}, {"-2.6", -3}, {"1e12", 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(IntOf(std::string("Round(") + c.x + ")"), c.rounded) << c.x;
  EXPECT_EQ(IntOf("Ceil(1.2)"), 2);
  // Floor goes down and not towards zero, where -1.2 would become -1.
  EXPECT_EQ(IntOf("Floor(-1.2)"), -2);
}

TEST_F(MathBuiltInsTest, ArcCosineIsClampedAndTheLibraryFunctionsAnswer) {
  // Arguments outside -1 to 1 are clamped for Acos, so 1.5 counts as 1 and -7 as -1, which is the
  // angle pi. Asin doesn't clamp and answers NaN, which needs isnan because NaN compares unequal
  // even to itself.
  EXPECT_EQ(Value("Angle", "Acos(1.5)").value.d, 0.0);
  EXPECT_EQ(Value("Angle", "Acos(-7)").value.d, 3.141592653589793);
  EXPECT_TRUE(std::isnan(Value("Angle", "Asin(1.5)").value.d));
  EXPECT_DOUBLE_EQ(DoubleOf("Pow(2, 10)"), 1024.0);
  EXPECT_DOUBLE_EQ(DoubleOf("Sqrt(9)"), 3.0);
  // A random number has no fixed value to expect, so just its range is checked, with both ends
  // allowed.
  const double r = DoubleOf("Rand()");
  EXPECT_GE(r, 0.0);
  EXPECT_LE(r, 1.0);
}

// In "back" the matrix moves by (3, 4), so its inverse takes the point (3, 4) to (0, 0). In
// "moved" the shift (1, 2) times the identity takes it to (4, 6). A cross product without its
// second vector is the zero vector.
TEST_F(MathBuiltInsTest, MatricesComposeInvertAndTransformPoints) {
  // A matrix that is missing transforms as the identity: so a singular
  // matrix, whose inverse is null, leaves the point where it was.
  ASSERT_EQ(
      Compile("s: XYScale = (3, 4); s3: XYZScale = (3, 4, 5);\n"
              "func singular(): Int { p: XYScale = Transform2D(Inverse2D(GetTM2D(null, null, (0, 0))), s); "
              "if (p.x == 3 && p.y == 4) return 1; return 0; }\n"
              "func back(): Int { p: XY = Transform2D(Inverse2D(GetTM2D(s)), s); "
              "if (p.x == 0 && p.y == 0) return 1; return 0; }\n"
              "func moved(): Int { p: XYScale = Transform2D(Multiply2D(GetTM2D((1, 2)), TM2DIdentity()), s); "
              "if (p.x == 4 && p.y == 6) return 1; return 0; }\n"
              "func none(): Int { p: XYZScale = Transform3D(Inverse3D(), s3); "
              "if (p.x == 3 && p.z == 5) return 1; return 0; }\n"
              "func cross(): Int { v: XYZScale = CrossProduct((1, 0, 0), (0, 1, 0)); "
              "w: XYZScale = CrossProduct((1, 0, 0)); if (v.z == 1 && w.x == 0 && w.z == 0) return 1; return 0; }"),
      0);
  // Each method answers 1 when its own checks hold; 0 and the -999999 of a failed call both fail
  // here.
  for (const char* name : {"singular", "back", "moved", "none", "cross"}) EXPECT_EQ(RunInt(name), 1) << name;
}

TEST_F(MathBuiltInsTest, ListsOfPointsComeBackAsNewListsOfTransformedPoints) {
  ASSERT_EQ(Compile("flat: XYScaleStream = ((0, 0), (1, 0), (2, 2));\n"
                    "deep: XYZScaleStream = ((0, 0, 0), (1, 1, 1));\n"
                    "floats: Floats = (0, 0, 1, 0, 5);\n"
                    "func moved(): Int { m: XYStream = Transform2D(GetTM2D((1, 0)), flat); "
                    "if (m.Length() == 3 && m[0].x == 1 && m[0].y == 0 && m[2].x == 3 && m[2].y == 2) return 1; "
                    "return 0; }\n"
                    "func moved3d(): Int { m: XYZScaleStream = Transform3D(GetTM3D((1, 2, 3)), deep); "
                    "if (m.Length() == 2 && m[0].x == 1 && m[0].z == 3 && m[1].x == 2 && m[1].y == 3 && m[1].z == 4) "
                    "return 1; return 0; }\n"
                    // Pairs of floats; the odd last one stays as it was.
                    "func pairs(): Int { g: Floats = Transform2D(GetTM2D((1, 0)), floats); "
                    "if (g.Length() == 5 && g[0] == 1 && g[1] == 0 && g[2] == 2 && g[4] == 5) return 1; return 0; }"),
            0);
  for (const char* name : {"moved", "moved3d", "pairs"}) EXPECT_EQ(RunInt(name), 1) << name;
  // This runs after "moved" has transformed the same list: had that written into its argument, the
  // text would be ((1,0),(2,0),(3,2)).
  EXPECT_EQ(TextOf("StrValueOf(flat)"), "((0,0),(1,0),(2,2))") << "the argument stays as it was";
}

}  // namespace
