// LiquidMotion on the vertex grid of a flat pool: the shading table, a
// still pool keeping its points and shading them flat, a ruffle's impulse
// spreading and dying away (or not, without damping), the water outside the
// disc never moving, the underwater shape lit the other way, the seams of a
// closed grid, the pointer's grid cell, and refusals that leave the grid as
// it was.
#include "engine/animation/deformers/liquid_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/memory.h"
#include "engine/platform/named_drawing_object.h"
#include "tests/animation/animation_script_test.h"
#include "tests/animation/animators/animator_test_modules.h"

namespace liquid_motion_tests {

// Runs LiquidMotion over small square grids held in memory and compares heights, velocities,
// points and colours with values worked out by hand. A Pool owns the matrices and lends them
// through its grids member, which a test passes to ModifyGeometry, one call per step. The first
// accepted step creates the height field, so a ruffle counts only after it. FlatBrightness
// supplies the expected shading by reading the same table as the water. Tests that replace the
// shared pick source rely on the fixture to put it back.
struct BlockFree {
  void operator()(void* block) const { MemFree(block); }
};
// The matrices come as single blocks from the New…Matrix functions and go back through MemFree, so
// a plain delete must not be used on them.
template <typename Grid>
using Owned = std::unique_ptr<Grid, BlockFree>;

// A flat pool of n × n points one unit apart about the origin, white, with
// upward normals.
struct Pool {
  // Only the points matrix takes the closed flag. The grids member holds bare pointers into this
  // pool, so the pool must outlive each step that uses them.
  explicit Pool(int n, int closed = 0)
      : points(NewXYZMatrix(n, n, 0, uint8_t(closed))),
        normals(NewXYZMatrix(n, n, 0, 0)),
        colours(NewColorMatrix(n, n)),
        texture(NewXYMatrix(n, n)) {
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        const size_t i = size_t(r * n + c);
        // Integer halving puts the origin on a vertex: with n = 16, x and z run from -8 to 7 and
        // vertex (8, 8) is the centre, one row and column past the true middle.
        points->Points()[i] = XYZ{float(c - n / 2), 0, float(r - n / 2)};
        normals->Points()[i] = XYZ{0, 1, 0};
        colours->Colors()[i] = RGBA{200, 100, 50, 255};
        // The value (-1, -1) is a marker: a vertex that still has it after a step was given no
        // texture coordinates.
        texture->Points()[i] = XY{-1, -1};
      }
    grids.points = points.get();
    grids.normals = normals.get();
    grids.colours = colours.get();
    grids.texCoords = texture.get();
    grids.eye = XYZ{0, 100, 0};
  }
  XYZ Point(int r, int c) const { return points->Points()[r * points->columns + c]; }
  RGBA Colour(int r, int c) const { return colours->Colors()[r * points->columns + c]; }

  Owned<XYZMatrix> points;
  Owned<XYZMatrix> normals;
  Owned<ColorMatrix> colours;
  Owned<XYMatrix> texture;
  LiquidGrids grids;
};

// The brightness a flat cell gets from the viewer at `eye`.
float FlatBrightness(const XYZ& eye, int r, int c, int n) {
  const float x = float(c - n / 2);
  const float y = float(r - n / 2);
  // The normal points straight up, so the cosine towards the viewer is eye.y / length. With the
  // eye 100 above the centre of 16 × 16 points, vertex (0, 0) gives 100 / 100.64 = 0.9937, and 255
  // times that is cut to entry 253.
  const float length = std::sqrt((eye.x - x) * (eye.x - x) + eye.y * eye.y + (eye.z - y) * (eye.z - y));
  return LiquidMotion::ShadingTable()[size_t(255 * (eye.y / length))];
}

class LiquidMotionTest : public AnimationScriptTest {
 protected:
  static void SetUpTestSuite() { RegisterModules(kAnimatorTestModules); }
  // The pick source is static and outlives a test. Restoring it in the destructor also covers a
  // test that stops early at a failed ASSERT.
  ~LiquidMotionTest() override { Deformation::pickSource = RecordedPick; }
  LiquidMotion* Water(const std::string& text) {
    // The running number gives each water in a test its own object name. On a failed cast this
    // only records a failure and returns null, so callers assert on the result before using it.
    auto* made = dynamic_cast<LiquidMotion*>(Make(("water" + std::to_string(++made_)).c_str(), text));
    EXPECT_NE(made, nullptr) << text;
    return made;
  }
  // The sum of |height| over the grid.
  static float Stir(const LiquidMotion& water, int n) {
    // Absolute values keep crests and troughs from cancelling, so a sum of 0 means that the whole
    // grid is level.
    float sum = 0;
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) sum += std::fabs(water.HeightAt(r, c));
    return sum;
  }
  int made_ = 0;
};

TEST_F(LiquidMotionTest, TheShadingTableFallsFromNearlyOneToZero) {
  struct Entry {
    int index;
    int level;  // ((255 − i)³ div 65536) mod 256
  };
  // The level is brought to 0 … 1 and squared. Entry 1 has 254³ = 16387064, div 65536 = 250, so
  // its brightness is (250 / 255)², about 0.96.
  for (const Entry& e : {Entry{0, 253}, Entry{1, 250}, Entry{64, 106}, Entry{128, 31}, Entry{200, 2}, Entry{255, 0}})
    EXPECT_FLOAT_EQ(LiquidMotion::ShadingTable()[size_t(e.index)], (e.level / 255.0f) * (e.level / 255.0f))
        << "entry " << e.index;
}

TEST_F(LiquidMotionTest, AScriptSeesItsDefaultsAndTheInBetweenBlendsThem) {
  LiquidMotion* water = Water("LiquidMotion { }");
  ASSERT_NE(water, nullptr);
  EXPECT_FLOAT_EQ(water->depth, 0.25f);
  EXPECT_FLOAT_EQ(water->radius, 35.0f);
  EXPECT_FLOAT_EQ(water->attenuation, 0.1f);
  EXPECT_EQ(water->lightPos, (XYZ{10, 10, -10}));
  EXPECT_EQ(water->ModifierType(), static_cast<unsigned long>(kModifierDeformsVertexGrid));
  LiquidMotion* other = Water("LiquidMotion { depth = 1.25; radius = 5; attenuation = 0.3; light_pos = (0, 0, 0); }");
  ASSERT_NE(other, nullptr);
  unsigned char made = 0;
  // Halfway lies the mean of both ends: depth (0.25 + 1.25) / 2 = 0.75 and radius (35 + 5) / 2 =
  // 20. The two waters differ in all four attributes, so one that was merely copied would show.
  auto* half = dynamic_cast<LiquidMotion*>(water->MakeInBetween(0.5f, other, made, nullptr));
  ASSERT_NE(half, nullptr);
  EXPECT_TRUE(made);
  EXPECT_FLOAT_EQ(half->depth, 0.75f);
  EXPECT_FLOAT_EQ(half->radius, 20.0f);
  EXPECT_FLOAT_EQ(half->attenuation, 0.2f);
  EXPECT_EQ(half->lightPos, (XYZ{5, 5, -5}));
}

TEST_F(LiquidMotionTest, AStillPoolKeepsItsPointsAndIsShadedFlat) {
  LiquidMotion* water = Water("LiquidMotion { }");
  ASSERT_NE(water, nullptr);
  Pool pool(16);
  // Several steps are taken because a still pool must not build up any height of its own over
  // time.
  for (int step = 0; step < 3; ++step) water->ModifyGeometry(pool.grids);
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) {
      EXPECT_EQ(pool.Point(r, c), (XYZ{float(c - 8), 0, float(r - 8)}));
      const float b = FlatBrightness(pool.grids.eye, r, c, 16);
      // Brightness scales red, green and blue, and the cast drops the fraction; alpha is left at
      // 255.
      EXPECT_EQ(pool.Colour(r, c), (RGBA{uint8_t(200 * b), uint8_t(100 * b), uint8_t(50 * b), 255}));
      EXPECT_EQ(pool.normals->Points()[r * 16 + c], (XYZ{0, 1, 0}));
    }
}

TEST_F(LiquidMotionTest, ARuffleSpreadsAndDiesAwayOnlyWithDamping) {
  LiquidMotion* damped = Water("LiquidMotion { depth = 1; }");
  LiquidMotion* free = Water("LiquidMotion { depth = 1; attenuation = 0; }");
  ASSERT_TRUE(damped && free);
  damped->Ruffle(0.5f, 0.5f, 1);
  EXPECT_EQ(damped->VelocityAt(8, 8), 0.0f) << "no height field before the first step";
  Pool a(16);
  Pool b(16);
  damped->ModifyGeometry(a.grids);
  free->ModifyGeometry(b.grids);
  damped->Ruffle(0.5f, 0.5f, 1);
  free->Ruffle(0.5f, 0.5f, 1);
  // An impulse covers nine cells: -2 × depth in the middle, -1 × depth on the four sides and -0.5
  // × depth on the corners. Two cells away, at (8, 10), nothing is pushed yet.
  EXPECT_FLOAT_EQ(damped->VelocityAt(8, 8), -2);
  EXPECT_FLOAT_EQ(damped->VelocityAt(7, 8), -1);
  EXPECT_FLOAT_EQ(damped->VelocityAt(8, 9), -1);
  EXPECT_FLOAT_EQ(damped->VelocityAt(9, 9), -0.5f);
  EXPECT_FLOAT_EQ(damped->VelocityAt(7, 7), -0.5f);
  EXPECT_EQ(damped->VelocityAt(8, 10), 0.0f);
  for (int step = 0; step < 4; ++step) damped->ModifyGeometry(a.grids);
  // The impulse itself reached only column 9, so any height in column 11 must have travelled there
  // through the steps.
  EXPECT_NE(damped->HeightAt(8, 11), 0.0f) << "the ring has spread three cells";
  EXPECT_EQ(a.Point(8, 8).y, damped->HeightAt(8, 8)) << "the vertex rises by the height";
  // This one reading of the damped pool, four steps after its ruffle, is the yardstick for both
  // pools below.
  const float early = Stir(*damped, 16);
  for (int step = 0; step < 300; ++step) {
    damped->ModifyGeometry(a.grids);
    free->ModifyGeometry(b.grids);
  }
  EXPECT_LT(Stir(*damped, 16), early * 0.01f) << "damped water comes to rest";
  EXPECT_GT(Stir(*free, 16), early * 0.2f) << "undamped water keeps moving";
  // Another surface starts a still pool.
  NamedObject* other = Make("other_surface", "Object { }");
  // The matrices stay the same, so it is the change of surface alone that makes the water start
  // again.
  b.grids.surface = other;
  free->ModifyGeometry(b.grids);
  EXPECT_EQ(Stir(*free, 16), 0.0f);
}

TEST_F(LiquidMotionTest, WaterOutsideTheDiscNeverMoves) {
  // The limit of 36 used below fits a sphere of radius 10 whose centre is 0.8 × 10 = 8 from the
  // water level: 10² - 8² = 36, a disc of radius 6. The closed grid test has the same proportion,
  // 2.4 to 3.
  LiquidMotion* water = Water("LiquidMotion { radius = 10; depth = 2; attenuation = 0; }");
  ASSERT_NE(water, nullptr);
  Pool pool(16);
  water->ModifyGeometry(pool.grids);
  water->Ruffle(0.5f, 0.5f, 2);
  // Without damping the waves keep their strength and go on meeting the rim, which makes a leak
  // across it more likely to show.
  for (int step = 0; step < 40; ++step) {
    water->ModifyGeometry(pool.grids);
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c)
        if ((r - 8) * (r - 8) + (c - 8) * (c - 8) >= 36) {
          ASSERT_EQ(water->HeightAt(r, c), 0.0f) << r << ", " << c << " at step " << step;
          ASSERT_EQ(pool.Point(r, c).y, 0.0f);
        }
  }
  // Guards against an empty success: the water inside the disc did move.
  EXPECT_NE(water->HeightAt(8, 9), 0.0f);
}

TEST_F(LiquidMotionTest, TheUnderwaterShapeIsLitTheOtherWay) {
  LiquidMotion* water = Water("LiquidMotion { }");
  ASSERT_NE(water, nullptr);
  Pool pool(8);
  // With half as many cells each way, water cell (r, c) falls on underwater cell (r div 2, c div
  // 2), for example (7, 7) on (3, 3).
  Owned<ColorMatrix> below(NewColorMatrix(4, 4));
  for (int i = 0; i < 16; ++i) below->Colors()[i] = RGBA{100, 200, 40, 255};
  pool.grids.underwater = below.get();
  water->ModifyGeometry(pool.grids);
  // Water cells (4 … 5, 6 … 7) fall on underwater cell (2, 3): the last,
  // (5, 7), sets it.
  const float b = FlatBrightness(pool.grids.eye, 7, 7, 8);
  EXPECT_EQ(below->Colors()[2 * 4 + 3].red, uint8_t(100 * (1 - FlatBrightness(pool.grids.eye, 5, 7, 8))));
  EXPECT_EQ(below->Colors()[3 * 4 + 3], (RGBA{uint8_t(100 * (1 - b)), uint8_t(200 * (1 - b)), uint8_t(40 * (1 - b)), 255}));
  water->ModifyGeometry(pool.grids);
  EXPECT_EQ(below->Colors()[3 * 4 + 3].green, uint8_t(200 * (1 - b))) << "shaded from the snapshot, not again";
}

TEST_F(LiquidMotionTest, AClosedGridKeepsItsSeamsAndFarPointsTakePlanarTextureCoordinates) {
  LiquidMotion* water = Water("LiquidMotion { radius = 3; depth = 0.1; }");
  ASSERT_NE(water, nullptr);
  Pool pool(8, 1);
  water->ModifyGeometry(pool.grids);
  water->Ruffle(0.5f, 0.5f, 0.1f);
  water->ModifyGeometry(pool.grids);
  // The pool starts with column 0 at x = -4 and column 7 at x = 3, so the two agree only if the
  // step writes the seam.
  for (int r = 0; r < 8; ++r) EXPECT_EQ(pool.Point(r, 7), pool.Point(r, 0)) << "row " << r;
  // (h − 2.4)² + x² + y² ≥ 9: the corner (0, 0) lies out, the centre in.
  EXPECT_EQ(pool.texture->Points()[0], (XY{-4 / 8.0f + 0.5f, -4 / 8.0f + 0.5f}));
  // At the centre, 2.4² = 5.76 is below 9, so the vertex is inside and keeps its marker.
  EXPECT_EQ(pool.texture->Points()[4 * 8 + 4], (XY{-1, -1}));
}

TEST_F(LiquidMotionTest, ThePointersGridCellRufflesUnlessItStartsByItself) {
  LiquidMotion* water = Water("LiquidMotion { depth = 1; }");
  LiquidMotion* autoStart = Water("LiquidMotion { depth = 1; ani_style = (AutoStart); }");
  ASSERT_TRUE(water && autoStart);
  Pool a(16);
  Pool b(16);
  water->ModifyGeometry(a.grids);
  autoStart->ModifyGeometry(b.grids);
  EXPECT_NE(autoStart->HeightAt(8, 8), 0.0f) << "AutoStart ruffles at once";
  auto& box = *new NamedDrawingObject(0, "box", root_);  // freed with the root
  Deformation::pickSource = [](NamedDrawingObject*, int, WinEventStruct*) -> std::optional<DeformationPick> {
    DeformationPick pick{XYZ{0, 0, 0}, XYZ{0, 1, 0}, std::nullopt};
    // The stub names this cell whatever the object or event, which is why the presses can pass a
    // null event. It lies well away from the centre, where AutoStart has already made waves.
    pick.row = 4;
    pick.column = 12;
    return pick;
  };
  // This water is already moving, so the cell is compared with its own earlier value and not with
  // 0.
  const float before = autoStart->VelocityAt(4, 12);
  EXPECT_EQ(autoStart->WhenEvent(&box, kDeformerPress, nullptr), 1);
  EXPECT_EQ(autoStart->VelocityAt(4, 12), before) << "only acknowledged";
  // Both waters return 1 for a press, so only the velocity tells a ruffle from a mere
  // acknowledgement.
  EXPECT_EQ(water->WhenEvent(&box, kDeformerPress, nullptr), 1);
  EXPECT_FLOAT_EQ(water->VelocityAt(4, 12), -2);
  water->ExecuteAnimation(kAnimateStop);
  autoStart->ExecuteAnimation(kAnimateStop);
}

TEST_F(LiquidMotionTest, RefusedWaterLeavesTheGridAsItWas) {
  LiquidMotion* water = Water("LiquidMotion { depth = 1; }");
  ASSERT_NE(water, nullptr);
  Pool small(3);
  // Index 4 is the middle of the 3 × 3 grid. Raising it to 7 makes a refused grid distinguishable
  // from one that was flattened.
  small.points->Points()[4].y = 7;
  water->ModifyGeometry(small.grids);
  EXPECT_EQ(small.Point(1, 1).y, 7.0f) << "a grid under 4 × 4";
  EXPECT_EQ(small.Colour(1, 1), (RGBA{200, 100, 50, 255}));
  Pool pool(8);
  Owned<ColorMatrix> wrongSize(NewColorMatrix(2, 2));
  pool.grids.colours = wrongSize.get();
  water->ModifyGeometry(pool.grids);
  EXPECT_EQ(water->VelocityAt(4, 4), 0.0f);
  // The right colours go back first, so that the depth is the only reason left for refusing.
  pool.grids.colours = pool.colours.get();
  water->depth = std::numeric_limits<float>::quiet_NaN();
  water->ModifyGeometry(pool.grids);
  EXPECT_EQ(pool.Colour(4, 4), (RGBA{200, 100, 50, 255})) << "a depth that is no number";
  EXPECT_NE(Reports().find("LiquidMotion"), std::string::npos) << Reports();
}

TEST_F(LiquidMotionTest, AScriptRufflesTheWater) {
  NamedObject* holder = Make("pond", "Object { object water : LiquidMotion { depth = 0.5; }; "
                                     "func Stir() { water.Ruffle(0.25, 0.5); water.Ruffle(0.5, 0.5, 2.0); } }");
  ASSERT_NE(holder, nullptr);
  auto* water = dynamic_cast<LiquidMotion*>(NamedObjectOf(holder->MyChild("water")));
  ASSERT_NE(water, nullptr);
  Pool pool(16);
  // The script's ruffles need the height field that this step creates.
  water->ModifyGeometry(pool.grids);
  ASSERT_TRUE(Run(holder, "Stir")) << Reports();
  // The first argument runs along the columns: (0.25, 0.5) lands on row 8, column 4, with -2 × 0.5
  // = -1. The second call gives its own depth, so -2 × 2 = -4; four columns apart, the two
  // impulses do not overlap.
  EXPECT_FLOAT_EQ(water->VelocityAt(8, 4), -1) << "the modifier's depth when none is given";
  EXPECT_FLOAT_EQ(water->VelocityAt(8, 8), -4);
}

}  // namespace liquid_motion_tests
