// Noise and Turbulence as scripts make them, and VBool combining two
// outlines: what moves, what stays, and what a script may not ask for.
#include "engine/animation/deformers/noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/animation/deformers/vbool.h"
#include "engine/core/memory.h"
#include "engine/platform/outline_curves.h"
#include "tests/animation/animation_script_test.h"
#include "tests/animation/animators/animator_test_modules.h"

namespace noise_tests {

// Makes Noise, Turbulence and VBool objects from script text and applies them to single points, to
// a tube-shaped grid and to circular outlines. Noise is random, so its tests check bounds,
// unchanged coordinates and whether anything moved over many tries. Turbulence draws on a table
// that it keeps between points, so its results for one frame can be compared exactly. The fixture
// builds the objects and outlines, while Moved and Grid provide fresh input for each try.
class NoiseTest : public AnimationScriptTest {
 protected:
  static void SetUpTestSuite() { RegisterModules(kAnimatorTestModules); }

  template <typename Kind>
  Kind* MakeAs(const std::string& text) {
    // Circle draws on the same counter, so no two objects made by one test share a number.
    const std::string name = "d" + std::to_string(++made_);
    auto* made = dynamic_cast<Kind*>(Make(name.c_str(), text));
    EXPECT_NE(made, nullptr) << text;
    return made;
  }
  OutlineCurveLine* Circle(XY c, float r, int n) {
    std::vector<XYZ> points;
    // The loop runs to n inclusive: the last point repeats the first, up to rounding, and closes
    // the outline. With n = 72 the points are 5 degrees apart.
    for (int i = 0; i <= n; ++i) {
      const double a = 2 * std::numbers::pi * i / n;
      points.push_back(XYZ{c.x + r * float(std::cos(a)), c.y + r * float(std::sin(a)), 0});
    }
    const std::string name = "circle" + std::to_string(++made_);
    auto* line = new OutlineCurveLine(name.c_str(), root_);
    line->SetControlPoints(points);
    line->Initialize();
    return line;
  }
  // The stream is a flat run of numbers, Dimension() of them per point. Only the first two of each
  // are read, so a z value is skipped.
  static std::vector<XY> Points(Outline* outline) {
    std::vector<XY> out;
    const GeoStream* s = outline->GetDrawPoints();
    const int d = outline->Dimension();
    for (int i = 0; i < PointCount(s, d); ++i) out.push_back(XY{(*s)[i * d], (*s)[i * d + 1]});
    return out;
  }

  int made_ = 0;
};

XY Moved(Modifier* m, XY p) {
  // Modify changes its argument in place. Here that is the by-value copy, so the caller's point
  // stays usable for the next try.
  m->Modify(p);
  return p;
}

struct MatrixFree {
  void operator()(XYZMatrix* m) const { MemFree(m); }
};

std::unique_ptr<XYZMatrix, MatrixFree> Grid(int rows, int columns, bool closedRows) {
  // Header and points share one block, with the points directly behind the header, so a single
  // MemFree releases both.
  auto* block = static_cast<XYZMatrix*>(MemAlloc(sizeof(XYZMatrix) + sizeof(XYZ) * size_t(rows * columns)));
  block->closedRows = closedRows ? 1 : 0;
  block->closedColumns = 0;
  block->rows = rows;
  block->columns = columns;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // Dividing by columns - 1 brings the last column round to the first, so the grid is a tube
      // whose seam meets up to rounding. It needs at least two columns; nine stand 45 degrees
      // apart.
      const double a = 2 * std::numbers::pi * c / (columns - 1);
      block->Points()[r * columns + c] = XYZ{float(std::cos(a)), float(r), float(std::sin(a))};
    }
  return std::unique_ptr<XYZMatrix, MatrixFree>(block);
}

// ---- Noise ------------------------------------------------------------------------------------

TEST_F(NoiseTest, TheDefaultStrengthMovesNothing) {
  auto* noise = MakeAs<Noise>("Noise { }");
  ASSERT_NE(noise, nullptr);
  EXPECT_FLOAT_EQ(noise->strength, 0.001f);
  // Noise is random, so a single unmoved point would prove little; fifty in a row are checked.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Moved(noise, {1, 2}).x, 1.0f);
  XYZ p{1, 2, 3};
  noise->Modify(p);
  EXPECT_EQ(p.z, 3.0f);
  auto grid = Grid(3, 5, false);
  // With five columns, index 7 is row 1, column 2, a vertex away from the seam.
  const XYZ before = grid->Points()[7];
  noise->Modify(grid.get());
  EXPECT_EQ(grid->Points()[7].x, before.x);
}

TEST_F(NoiseTest, ADirectionIsNormalisedAndOnlyItsCoordinateMoves) {
  auto* noise = MakeAs<Noise>("Noise { strength = 50; direction = (0, 2, 0); }");
  ASSERT_NE(noise, nullptr);
  bool moved = false;
  for (int i = 0; i < 20; ++i) {
    XYZ p{1, 2, 3};
    noise->Modify(p);
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.z, 3.0f);
    // A strength of 50 stands for a deviation of 0.5, so the bound is 3 × 0.5 = 1.5 with a little
    // room for rounding.
    EXPECT_LE(std::fabs(p.y - 2), 3 * 0.5f + 0.01f) << "within three deviations";
    moved = moved || p.y != 2;
  }
  // A random shift may happen to be zero, so one moved point out of twenty is enough.
  EXPECT_TRUE(moved);
  // The script gave a length of 2; the field itself now holds the unit vector.
  EXPECT_FLOAT_EQ(noise->direction.y, 1.0f);
  // Without a direction every coordinate moves on its own.
  noise->direction = XYZ{0, 0, 0};
  int xMoved = 0;
  for (int i = 0; i < 20; ++i) xMoved += Moved(noise, {0, 0}).x != 0;
  EXPECT_GT(xMoved, 10);
}

TEST_F(NoiseTest, AClosedGridKeepsItsSeamClosed) {
  auto* noise = MakeAs<Noise>("Noise { strength = 20; }");
  ASSERT_NE(noise, nullptr);
  for (int16_t style : {kNoiseRandom, kNoiseGaussian}) {
    noise->noiseStyle = style;
    auto grid = Grid(4, 9, true);
    // Column 1 is off the seam and shows that the noise was applied, without which the seam check
    // would mean little.
    const XYZ untouched = grid->Points()[1];
    noise->Modify(grid.get());
    EXPECT_NE(grid->Points()[1].x, untouched.x) << "style " << style;
    for (int r = 0; r < 4; ++r) {
      const XYZ* row = grid->Points() + r * 9;
      // Separate random shifts for columns 0 and 8 would tear the tube open. The comparison is
      // exact, although the two columns start out slightly apart through rounding, so the last
      // must end as a copy of the first.
      EXPECT_EQ(row[8].x, row[0].x) << "row " << r;
      EXPECT_EQ(row[8].y, row[0].y);
      EXPECT_EQ(row[8].z, row[0].z);
    }
  }
}

TEST_F(NoiseTest, NormalNoiseStyleBecomesGaussian) {
  auto* noise = MakeAs<Noise>("Noise { style = (NormalNoise); }");
  ASSERT_NE(noise, nullptr);
  EXPECT_EQ(noise->noiseStyle, kNoiseGaussian);
}

// ---- Turbulence -------------------------------------------------------------------------------

TEST_F(NoiseTest, TurbulenceRaisesASmallScatterAndKeepsItsTableInRange) {
  auto* turbulence = MakeAs<Turbulence>("Turbulence { scatter = 1; }");
  ASSERT_NE(turbulence, nullptr);
  Moved(turbulence, {0.3f, 0.4f});
  EXPECT_EQ(turbulence->scatter, 2.0f);
  // The table is square in the scatter: 2 × 2 = 4 entries here, and 20 × 20 = 400 below.
  EXPECT_EQ(turbulence->table.size(), 4u);
  // Values from the 0 … 32767 generator: rand()/32670 − 0.5 stays near ±0.5.
  turbulence->scatter = 20;
  // The field was written directly and not through a script, so the change is announced by hand
  // before the next point is moved.
  turbulence->WhenAttributeChanged(&turbulence->scatter);
  Moved(turbulence, {0.3f, 0.4f});
  ASSERT_EQ(turbulence->table.size(), 400u);
  for (float v : turbulence->table) {
    EXPECT_GE(v, -0.5f);
    // The largest draw gives 32767 / 32670 - 0.5 = 0.50297, just inside this limit; a draw of 0
    // gives -0.5 exactly.
    EXPECT_LE(v, 0.5031f);
  }
  EXPECT_FLOAT_EQ(turbulence->cutoff, 0.5f) << "an eighth of the intensity";
}

TEST_F(NoiseTest, TurbulenceGivesTheSameShapeForTheSameFrame) {
  auto* turbulence = MakeAs<Turbulence>("Turbulence { scatter = 8; intensity = 0.5; frames = 10; }");
  ASSERT_NE(turbulence, nullptr);
  turbulence->frame = 3;
  std::vector<XY> first;
  std::vector<XY> second;
  for (int i = 0; i < 20; ++i) first.push_back(Moved(turbulence, {0.05f * float(i), 0.3f}));
  // The second pass must match to the last bit, so neither the table nor the frame's offset may be
  // drawn afresh between points.
  for (int i = 0; i < 20; ++i) second.push_back(Moved(turbulence, {0.05f * float(i), 0.3f}));
  bool anyMoved = false;
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].x, second[i].x);
    EXPECT_EQ(first[i].y, second[i].y);
    anyMoved = anyMoved || first[i].y != 0.3f;
  }
  EXPECT_TRUE(anyMoved);
  turbulence->frame = 4;
  // Entry 10 of the first pass was taken at x = 0.05 × 10 = 0.5, the same place as this point, so
  // only the frame differs.
  EXPECT_NE(Moved(turbulence, {0.5f, 0.3f}).y, first[10].y) << "the next frame moves the field";
}

TEST_F(NoiseTest, AnOversizedTurbulenceTableIsRefused) {
  // A scatter of 1e9 would ask for 1e18 entries. The refusal leaves the point unmoved and the
  // table empty, and is reported.
  auto* turbulence = MakeAs<Turbulence>("Turbulence { scatter = 1e9; }");
  ASSERT_NE(turbulence, nullptr);
  const XY p = Moved(turbulence, {0.3f, 0.4f});
  EXPECT_EQ(p.x, 0.3f);
  EXPECT_EQ(p.y, 0.4f);
  EXPECT_TRUE(turbulence->table.empty());
  EXPECT_NE(Reports().find("Turbulence"), std::string::npos) << Reports();
}

// ---- VBool ------------------------------------------------------------------------------------

TEST_F(NoiseTest, VBoolDiffOfConcentricCirclesGivesARing) {
  auto* combine = MakeAs<VBool>("VBool { operation = BoolDiff; }");
  ASSERT_NE(combine, nullptr);
  EXPECT_EQ(combine->operation, kBoolDiff);
  Outline* ring = combine->Modify(Circle({0, 0}, 2, 72), Circle({0, 0}, 1, 72));
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->ParentObject(), nullptr) << "the caller owns the result";
  const std::vector<Outline*> contours = OutlineChildren(ring);
  ASSERT_EQ(contours.size(), 2u) << "an outer and an inner contour";
  std::vector<float> radii;
  for (Outline* contour : contours) {
    float widest = 0;
    // The greatest distance from the origin is the contour's radius, since the corners lie on the
    // circle and the straight pieces between them fall only slightly inside.
    for (const XY& p : Points(contour)) widest = std::max(widest, std::hypot(p.x, p.y));
    radii.push_back(widest);
  }
  // Sorting means the test does not depend on which contour comes first.
  std::sort(radii.begin(), radii.end());
  EXPECT_NEAR(radii[0], 1, 0.01f);
  EXPECT_NEAR(radii[1], 2, 0.01f);
  // The ring has no parent that would free it, so the test must do so itself.
  TreeNode::Free(ring);
  // A missing outline gives no result at all, not a copy of the other one.
  EXPECT_EQ(combine->Modify(nullptr, Circle({0, 0}, 1, 8)), nullptr);
}

}  // namespace noise_tests
