// The deformers as scripts make them: the shared conventions (evolution,
// unset centres, in-betweens, the pointer), the waves, the twists, the
// warp and the bend, each on points, streams and outlines.
#include "engine/animation/deformers/deformer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/animation/deformers/bend.h"
#include "engine/animation/deformers/twist.h"
#include "engine/animation/deformers/warp.h"
#include "engine/animation/deformers/wave_deformer.h"
#include "engine/core/memory.h"
#include "engine/script/objects/object_writer.h"
#include "engine/platform/outline_curves.h"
#include "tests/animation/animation_script_test.h"
#include "tests/animation/animators/animator_test_modules.h"

namespace {

constexpr unsigned char kOwnModifier = 0;
constexpr double kPi = std::numbers::pi;

// Fixture that builds deformers from script text and outlines from point lists. Objects made in
// one test share the counter made_, so no two get the same name, and gtest builds a new fixture
// for each test, so the count starts again at 1.
class DeformerTest : public AnimationScriptTest {
 protected:
  static void SetUpTestSuite() { RegisterModules(kAnimatorTestModules); }
  // pickSource is static and outlives a test. Putting it back in the destructor covers a test that
  // leaves early through an ASSERT, so a replaced pick cannot leak into the next one.
  ~DeformerTest() override { Deformation::pickSource = RecordedPick; }

  template <typename Kind>
  Kind* MakeAs(const std::string& text) {
    const std::string name = "d" + std::to_string(++made_);
    auto* made = dynamic_cast<Kind*>(Make(name.c_str(), text));
    // A null Make result and an object of another class both end up as null here. ASSERT macros
    // cannot be used in a function that returns a value, so callers check the pointer themselves
    // before they use it.
    EXPECT_NE(made, nullptr) << text;
    return made;
  }
  OutlineCurveLine* Line(std::vector<XYZ> points, bool spatial = false) {
    const std::string name = "line" + std::to_string(++made_);
    auto* line = new OutlineCurveLine(name.c_str(), root_);
    if (spatial) line->style |= kOutline3D;
    line->SetControlPoints(points);
    line->Initialize();
    return line;
  }
  // A closed polygon of n points on the circle about c.
  OutlineCurveLine* Circle(XY c, float r, int n) {
    std::vector<XYZ> points;
    // Runs to n inclusive, so n + 1 points are made and the last falls on the first again, up to
    // rounding. That closes the polygon; a circle of 360 gives 361 control points.
    for (int i = 0; i <= n; ++i) {
      const double a = 2 * kPi * i / n;
      points.push_back(XYZ{c.x + r * float(std::cos(a)), c.y + r * float(std::sin(a)), 0});
    }
    return Line(points);
  }
  // The draw points are a flat run of coordinates, d to a point. Stepping by d and taking the
  // first two values reads plane and spatial outlines alike and drops any z.
  static std::vector<XY> Points(Outline* outline) {
    std::vector<XY> out;
    const GeoStream* s = outline->GetDrawPoints();
    const int d = outline->Dimension();
    for (int i = 0; i < PointCount(s, d); ++i) out.push_back(XY{(*s)[i * d], (*s)[i * d + 1]});
    return out;
  }
  static void Deform(Modifier* m, Outline* outline) {
    // The modifier gets a local copy of the pointer, so the caller's pointer stays as it was
    // whatever Modify does with its argument. The tests then read the same outline again, and so
    // rely on it being changed in place.
    Outline* handed = outline;
    m->Modify(handed, kOwnModifier);
  }

  int made_ = 0;
};

void ExpectNear(XY got, XY want, const std::string& what, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
}

// The point comes in by value and Modify changes that copy, so a test can pass a literal and
// compare the returned position with it.
XY Moved(Modifier* m, XY p) {
  m->Modify(p);
  return p;
}

// ---- The shared conventions -------------------------------------------------------------------

TEST_F(DeformerTest, EvolutionUsesTheFrameFractionAndTheOnlyFrameIsTheStart) {
  // "Evolving" with "Periodic": at t = 0 the wave front has not left the
  // line, so nothing moves; half way it has.
  auto* wave = MakeAs<VWave>("VWave { ani_style = (Evolving, Periodic); frames = 1; center = (0, 0); }");
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->EvolutionFraction(), 0.0f);
  ExpectNear(Moved(wave, {0, 0.025f}), {0, 0.025f}, "the only frame is t = 0");
  // With three frames the fraction is frame over frames - 1, so frame 1 gives 1 / 2 = 0.5. A
  // single frame would make that divisor 0, which is why the case above has to answer 0 on its
  // own.
  wave->frames = 3;
  wave->frame = 1;
  EXPECT_EQ(wave->EvolutionFraction(), 0.5f);
  EXPECT_NE(Moved(wave, {0, 0.025f}).x, 0.0f) << "half way the front has passed";
  // Reversing turns the fraction round: frame 2 of 3 would be 2 / 2 = 1 forwards and becomes 0.
  // The flag is added to the style, so Evolving stays on.
  wave->aniStyle |= kAnimateReverse;
  wave->frame = 2;
  EXPECT_EQ(wave->EvolutionFraction(), 0.0f) << "reversed, the last frame is the start";
}

TEST_F(DeformerTest, InBetweensAnswerEitherSideOrANewBlend) {
  auto* a = MakeAs<VRipple>("VRipple { amplitude = 0.2; center = (0, 0); }");
  auto* b = MakeAs<VRipple>("VRipple { amplitude = 0.6; center = (1, 2); }");
  auto* other = MakeAs<VWave>("VWave { }");
  ASSERT_TRUE(a && b && other);
  // Starts at a value that is neither 0 nor 1, so the check for 0 below also proves that
  // MakeInBetween wrote its answer.
  unsigned char made = 9;
  // The two ends need no new object: fraction 0 hands back the object itself and fraction 1 the
  // partner, with made at 0. A caller must look at made before it treats the result as a new
  // object.
  EXPECT_EQ(a->MakeInBetween(0, b, made, nullptr), a);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(a->MakeInBetween(1, b, made, nullptr), b);
  EXPECT_EQ(a->MakeInBetween(0.5f, other, made, nullptr), a) << "another class";
  EXPECT_EQ(a->MakeInBetween(0.5f, nullptr, made, nullptr), a);
  // Only a fraction between the ends with a partner of the same class makes a new deformer, here
  // under root_. The amplitude becomes 0.2 + 0.5 * (0.6 - 0.2) = 0.4, and the result is marked as
  // internal.
  auto* blend = dynamic_cast<VRipple*>(a->MakeInBetween(0.5f, b, made, root_));
  ASSERT_NE(blend, nullptr);
  EXPECT_NE(blend, a);
  EXPECT_NE(blend, static_cast<Modifier*>(b));
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(blend->flags & kObjInternal);
  EXPECT_NEAR(blend->wave.amplitude, 0.4f, 1e-6);
  ExpectNear(blend->center, {0.5f, 1}, "the centre blends");

  // A centre unset on one side stays unset.
  auto* unset = MakeAs<VRipple>("VRipple { }");
  ASSERT_NE(unset, nullptr);
  auto* half = dynamic_cast<VRipple*>(unset->MakeInBetween(0.5f, b, made, root_));
  ASSERT_NE(half, nullptr);
  // The unset mark is a special coordinate value. Averaging it with a real centre would give a
  // number that is neither unset nor a meaningful place, so the mark has to win over b's (1, 2).
  EXPECT_TRUE(HasUnset(half->center));
}

TEST_F(DeformerTest, AnUnsetCentreBecomesTheFirstOutlinesBoundsCentreAndStays) {
  // Amplitude 0 keeps the ripple from moving any point, so this part looks at the stored centre
  // alone.
  auto* ripple = MakeAs<VRipple>("VRipple { amplitude = 0; }");
  ASSERT_NE(ripple, nullptr);
  EXPECT_TRUE(HasUnset(ripple->center));
  Deform(ripple, Line({{0, 0, 0}, {4, 2, 0}}));
  ExpectNear(ripple->center, {2, 1}, "stored from the first outline");
  // This line's own bounds centre is (15, 15). Keeping (2, 1) means an unset centre is resolved
  // once, and later outlines are deformed about the place the first one gave.
  Deform(ripple, Line({{10, 10, 0}, {20, 20, 0}}));
  ExpectNear(ripple->center, {2, 1}, "kept for the second");
  // One point with an unset centre turns about (0.5, 0.5).
  auto* twist = MakeAs<VTwist>("VTwist { }");
  ASSERT_NE(twist, nullptr);
  twist->angleEvolve.constValue = kPi / 2;
  // The offset from the middle is (0.5, 0). A positive quarter turn takes +x to +y, giving (0,
  // 0.5) and so the point (0.5, 1).
  ExpectNear(Moved(twist, {1, 0.5f}), {0.5f, 1}, "a quarter turn about the middle");
}

// Replacement for the pick source that ignores its arguments and reports a hit at (3, 4, 0), so a
// press can be tested without a window or a pointer event.
std::optional<DeformationPick> PickAtThree(NamedDrawingObject*, int, WinEventStruct*) {
  return DeformationPick{XYZ{3, 4, 0}, XYZ{0, 0, 1}, std::nullopt};
}

TEST_F(DeformerTest, APressMovesTheCentreAndRestartsTheEvolution) {
  auto* wave = MakeAs<VWave>("VWave { ani_style = (Evolving); frames = 10; center = (1, 1); }");
  ASSERT_NE(wave, nullptr);
  wave->frame = 7;
  EXPECT_EQ(wave->WhenEvent(nullptr, kDeformerHover, nullptr), 0) << "not cursor-sensitive";
  // The return value does not tell whether the centre moved: a press answers 1 even when the pick
  // finds nothing, while a hover on this wave answers 0.
  EXPECT_EQ(wave->WhenEvent(nullptr, kDeformerPress, nullptr), 1) << "no pick: ignored";
  ExpectNear(wave->center, {1, 1}, "without a pick nothing moves");
  Deformation::pickSource = PickAtThree;
  EXPECT_EQ(wave->WhenEvent(nullptr, kDeformerPress, nullptr), 1);
  ExpectNear(wave->center, {3, 4}, "the pick");
  // Frame 7 goes back to 0 together with the new centre, so the wave starts out from the picked
  // place instead of carrying on half way through.
  EXPECT_EQ(wave->frame, 0);
  EXPECT_TRUE(wave->running);
  // The press left the animation running, so it is stopped before the test ends.
  wave->ExecuteAnimation(kAnimateStop);
}

TEST_F(DeformerTest, AxesFitToTheExtremePointAlongTheirDirection) {
  // The points are out of order on purpose: the fit must use the smallest and largest positions
  // along the direction, 2 and 5, and not the first and last points, which would give a length of
  // 1.
  const XYZ column[] = {{1, 2, 0}, {1, 5, 0}, {1, 3, 0}};
  XYZ origin{kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate};
  float length = -1;
  FitAlongDirection(column, XYZ{0, 1, 0}, origin, length);
  EXPECT_NEAR(origin.y, 2, 1e-5);
  EXPECT_NEAR(length, 3, 1e-5);
  // One unset coordinate is enough for the whole origin to be fitted, as y goes from 0 to 5 below.
  // Both values are reset before each fit because the call writes its results into them.
  origin = XYZ{kUnsetCoordinate, 0, 0};
  length = -1;
  // Along (0, -1, 0) the heights 2, 5 and 3 become -2, -5 and -3. The smallest is -5, so the
  // origin is the point at y = 5.
  FitAlongDirection(column, XYZ{0, -1, 0}, origin, length);
  EXPECT_NEAR(origin.y, 5, 1e-5) << "pointing down the highest point is the origin";
  origin = XYZ{kUnsetCoordinate, 0, 0};
  length = -1;
  const XYZ row[] = {{-2, 7, 0}, {3, 7, 0}};
  FitAlongDirection(row, XYZ{1, 0, 0}, origin, length);
  EXPECT_NEAR(origin.x, -2, 1e-4) << "along x the leftmost";
  EXPECT_NEAR(length, 5, 1e-4);
}

// ---- Waves ------------------------------------------------------------------------------------

TEST_F(DeformerTest, VWaveWithoutADirectionWavesAlongX) {
  auto* wave = MakeAs<VWave>("VWave { direction = (0, 0); center = (0, 0); }");
  ASSERT_NE(wave, nullptr);
  // A zero vector has no length to divide by, so it cannot be normalised in the usual way and has
  // to be replaced by a fixed direction.
  ExpectNear(wave->direction, {1, 0}, "normalised to (1, 0)");
  // At a distance of a quarter period (frequency 10) the sine is 1.
  ExpectNear(Moved(wave, {0, 0.025f}), {0.1f, 0.025f}, "moved by the amplitude along x");
  // Distance is measured across the direction, not from the centre point: (5, 0) is 5 away from
  // the centre but 0 away from the line through it.
  ExpectNear(Moved(wave, {5, 0}), {5, 0}, "on the line nothing moves");
}

TEST_F(DeformerTest, VRadialWaveMakesAStarOfACircle) {
  auto* star = MakeAs<VRadialWave>("VRadialWave { wave_num = 18; amplitude = 0.2; }");
  ASSERT_NE(star, nullptr);
  OutlineCurveLine* circle = Circle({0, 0}, 1, 360);
  Deform(star, circle);
  ExpectNear(star->center, {0, 0}, "the circle's centre", 1e-3f);
  const std::vector<XY> points = Points(circle);
  ASSERT_GE(points.size(), 360u);
  std::vector<float> radii;
  // The last draw point repeats the first, so it is left out and the wrapped neighbour lookup
  // below runs over distinct points.
  for (size_t i = 0; i + 1 < points.size(); ++i) radii.push_back(std::hypot(points[i].x, points[i].y));
  int tips = 0;
  for (size_t i = 0; i < radii.size(); ++i) {
    // Adding the size before subtracting 1 keeps the unsigned index from wrapping below zero at i
    // = 0, whose neighbour is the last radius.
    const float before = radii[(i + radii.size() - 1) % radii.size()];
    const float after = radii[(i + 1) % radii.size()];
    // Strictly greater on one side and greater or equal on the other counts a tip made of two
    // equal neighbours once.
    if (radii[i] > before && radii[i] >= after) ++tips;
  }
  EXPECT_EQ(tips, 18);
  EXPECT_NEAR(radii[0], 1.2f, 1e-3) << "a tip at angle 0";
  // Eighteen waves over 360 points give 20 points a wave, so index 10 is half a wave from the tip
  // at index 0 and the radius is 1 - 0.2.
  EXPECT_NEAR(radii[10], 0.8f, 1e-3) << "a notch half a wave on";

  // Attenuation flattens the tips far from the centre.
  auto* flat = MakeAs<VRadialWave>("VRadialWave { amplitude = 0.2; attenuation = 1; center = (0, 0); }");
  ASSERT_NE(flat, nullptr);
  // Angle 0 lies on a tip, where the point would be pushed out the most. The bound leaves less
  // than 0.02 of movement at radius 3, against an amplitude of 0.2.
  EXPECT_LT(std::hypot(Moved(flat, {3, 0}).x, 0.0f), 3.02f);
}

TEST_F(DeformerTest, SpatialWavesLiftAlongTheNormalAndWindLeavesTheBaseAlone) {
  // The normal is given with length 2. A lift of 1 and not 2 shows that it is brought to unit
  // length before the amplitude is applied.
  auto* ripple = MakeAs<Ripple>("Ripple { normal = (0, 0, 2); frequency = 1; amplitude = 1; }");
  ASSERT_NE(ripple, nullptr);
  XYZ p{0.25f, 0, 0};
  ripple->Modify(p);
  EXPECT_NEAR(p.z, 1, 1e-4) << "a quarter period out, lifted by the amplitude along the unit normal";

  auto* wind = MakeAs<Wind>("Wind { center = (0, 1, 0); max_force = 50; }");
  ASSERT_NE(wind, nullptr);
  XYZStream* points = NewXYZStream(2);
  ASSERT_NE(points, nullptr);
  (*points)[0] = XYZ{2, 1, 0};
  (*points)[1] = XYZ{0, 3, 0};
  wind->Modify(points);
  EXPECT_EQ((*points)[0].x, 2) << "at the base height nothing leans";
  EXPECT_GT((*points)[1].x, 0) << "above it the point leans along the direction";
  // The second point starts 2 above the base at (0, 1). Measuring the same 2 afterwards shows that
  // the wind swings it about the base; a sideways shift would have stretched the distance.
  EXPECT_NEAR(std::hypot((*points)[1].x, (*points)[1].y - 1), 2, 1e-4) << "keeping its distance";
  MemFree(points);

  // With a gust and no minimum the gust turns to falling at once.
  wind->aniStyle = kAnimateEvolving;
  wind->frame = 50;
  wind->gust = 0.5f;
  // Each call to NextForce also moves the gust state on, so the first result has to be saved
  // before the second call. The first force does not yet hold the rise it causes; the next one
  // does.
  const float first = wind->NextForce();
  EXPECT_TRUE(wind->gustFalling) << "the state rose above the minimum of 0";
  EXPECT_GT(wind->NextForce(), first) << "the risen state adds to the force";
}

// ---- Twists -----------------------------------------------------------------------------------

// A straight ramp from 0 at the foot to π at the top.
void Ramp(AngleEvolvement& angle) {
  // Two points, (0, 0.5) and (1, 0), whose second value runs from π at 0 down to -π at 1. So 0.5
  // stands for π - 0.5 * 2π = 0 and 0 stands for π.
  const float box[] = {0, 0.5f, 1, 0};
  angle.base.SetEvolvePoints(box, kCurveStraightLines, 0, kPi, -kPi);
}

TEST_F(DeformerTest, TwistRampTurnsAColumnsTopByItsEndAngle) {
  auto* twist = MakeAs<Twist>("Twist { }");
  ASSERT_NE(twist, nullptr);
  // Modify changes a stream in place, so each case needs a fresh column. The caller owns the
  // stream and releases it with MemFree.
  const auto column = [] {
    XYZStream* s = NewXYZStream(3);
    (*s)[0] = XYZ{1, 0, 0};
    (*s)[1] = XYZ{1, 1, 0};
    (*s)[2] = XYZ{1, 2, 0};
    return s;
  };
  XYZStream* untouched = column();
  twist->Modify(untouched);
  EXPECT_EQ((*untouched)[2].x, 1) << "the default angle changes nothing";
  MemFree(untouched);

  Ramp(twist->angleEvolve);
  XYZStream* s = column();
  twist->Modify(s);
  EXPECT_NEAR(twist->length, 2, 1e-5) << "fitted to the column";
  EXPECT_NEAR((*s)[0].x, 1, 1e-4) << "the foot stays";
  // The top is at fraction 2 / 2 = 1 of the fitted length, where the ramp reads π, so (1, 2, 0)
  // turns about the y axis to (-1, 2, 0).
  EXPECT_NEAR((*s)[2].x, -1, 1e-3) << "the top turns half round";
  EXPECT_NEAR((*s)[2].z, 0, 1e-3);
  MemFree(s);

  twist->aniStyle = kAnimateEvolving;
  twist->frames = 3;
  twist->frame = 1;
  XYZStream* half = column();
  twist->Modify(half);
  EXPECT_NEAR((*half)[2].x, 0, 1e-3) << "at t = 0.5 a quarter turn";
  // Frame 1 of 3 halves the top's angle to π / 2, which puts the point on the z axis. The absolute
  // value leaves open to which side it turns.
  EXPECT_NEAR(std::fabs((*half)[2].z), 1, 1e-3);
  MemFree(half);
}

TEST_F(DeformerTest, TheInBetweenOfConstantTwistsIsTheMeanAngle) {
  auto* a = MakeAs<Twist>("Twist { }");
  auto* b = MakeAs<Twist>("Twist { }");
  ASSERT_TRUE(a && b);
  a->angleEvolve.constValue = 1.0;
  b->angleEvolve.constValue = 3.0;
  for (float t : {0.25f, 0.5f, 0.9f}) {
    unsigned char made = 0;
    auto* blend = dynamic_cast<Twist*>(a->MakeInBetween(t, b, made, root_));
    ASSERT_NE(blend, nullptr);
    // For two constants the blend fraction plays no part: a weighted blend would give 1.5 at 0.25
    // and 2.8 at 0.9, yet the mean 2 is expected each time. It is read from the blend's curve, not
    // from its constValue.
    EXPECT_NEAR(blend->angleEvolve.base.GetEvolveValue(0.5f, 1.0f), 2.0, 1e-9) << t;
  }
  // Curves blend point by point.
  Ramp(a->angleEvolve);
  unsigned char made = 0;
  auto* blend = dynamic_cast<Twist*>(a->MakeInBetween(0.5f, b, made, root_));
  ASSERT_NE(blend, nullptr);
  // At the end of the curve a has reached π while b still holds its constant 3, so the blend at
  // 0.5 is (π + 3) / 2, about 3.07.
  EXPECT_NEAR(blend->angleEvolve.base.GetEvolveValue(1.0f, 1.0f), (kPi + 3.0) / 2, 1e-5);
}

TEST_F(DeformerTest, VTwistSwirlsAnOutlineAboutItsCentre) {
  auto* swirl = MakeAs<VTwist>("VTwist { }");
  ASSERT_NE(swirl, nullptr);
  swirl->angleEvolve.constValue = kPi;
  OutlineCurveLine* line = Line({{0, 0, 0}, {2, 0, 0}});
  Deform(swirl, line);
  ExpectNear(swirl->center, {1, 0}, "the bounds centre is stored", 1e-3f);
  const std::vector<XY> points = Points(line);
  ASSERT_EQ(points.size(), 2u);
  // The offset (-1, 0) from the centre (1, 0) becomes (1, 0) after half a turn, which lands on the
  // other end of the line.
  ExpectNear(points[0], {2, 0}, "half a turn swaps the ends", 1e-3f);
}

// ---- Warp and Bend ----------------------------------------------------------------------------

TEST_F(DeformerTest, AStraightWarpFrameLeavesTheOutlineAndAMissingCurveLeavesIt) {
  auto* warp = MakeAs<Warp>("Warp { }");
  ASSERT_NE(warp, nullptr);
  OutlineCurveLine* shape = Line({{0, 0, 0}, {10, 2, 0}, {4, 5, 0}, {0, 0, 0}});
  const std::vector<XY> before = Points(shape);
  Deform(warp, shape);
  for (size_t i = 0; i < before.size(); ++i) ExpectNear(Points(shape)[i], before[i], "no curves: unchanged");

  // The enlarged bounds: 0.001 more on every side; the top edge's points
  // are unevenly spaced.
  const float l = -0.001f, t = -0.001f, r = 10.001f, b = 5.001f;
  // The extra point at x = 1 is far from the middle of the edge. If places on the curve went by
  // point number instead of by distance, the middle of the shape would be drawn towards it.
  warp->topCurve = Line({{l, t, 0}, {1, t, 0}, {r, t, 0}});
  warp->bottomCurve = Line({{l, b, 0}, {r, b, 0}});
  warp->leftCurve = Line({{l, t, 0}, {l, b, 0}});
  warp->rightCurve = Line({{r, t, 0}, {r, 2, 0}, {r, b, 0}});
  // The curves are written straight into the fields, so the test itself has to enter the warp as a
  // user of each one.
  for (NamedObject* curve : {warp->topCurve, warp->bottomCurve, warp->leftCurve, warp->rightCurve})
    curve->AddRefObject(warp);
  Deform(warp, shape);
  const std::vector<XY> after = Points(shape);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) ExpectNear(after[i], before[i], "a straight frame", 2e-3f);

  // A bowed top pulls the top of the outline up.
  warp->topCurve->SubRefObject(warp);
  warp->topCurve = Line({{l, t, 0}, {5, -3, 0}, {r, t, 0}});
  warp->topCurve->AddRefObject(warp);
  // The bar has the same bounds as the first shape, so the three straight curves still fit it. It
  // needs its own point at (5, 0), since that is where the bow is deepest and the check reads that
  // point.
  OutlineCurveLine* bar = Line({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}});
  Deform(warp, bar);
  EXPECT_LT(Points(bar)[1].y, -2.0f);
}

TEST_F(DeformerTest, BendLaysAnOutlineAlongItsCurve) {
  auto* bend = MakeAs<Bend>("Bend { bend_style = (Simple); }");
  ASSERT_NE(bend, nullptr);
  EXPECT_EQ(bend->ModifierType(), 17ul);
  OutlineCurveLine* strip = Line({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}});
  const std::vector<XY> before = Points(strip);
  Deform(bend, strip);
  EXPECT_EQ(Points(strip)[1].x, before[1].x) << "without a curve nothing changes";

  // A straight curve of the strip's width through its middle line.
  bend->SetCurve(Line({{0, 1, 0}, {4, 1, 0}}));
  Deform(bend, strip);
  for (size_t i = 0; i < before.size(); ++i) ExpectNear(Points(strip)[i], before[i], "straight: unchanged", 1e-3f);

  // Along a vertical curve the strip stands up, its middle line on the
  // curve and its thickness across it.
  auto* turned = MakeAs<Bend>("Bend { }");
  ASSERT_NE(turned, nullptr);
  turned->SetCurve(Line({{10, 0, 0}, {10, 8, 0}}));
  OutlineCurveLine* flat = Line({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}});
  Deform(turned, flat);
  const std::vector<XY> up = Points(flat);
  // The curve is 8 long and the outline 4 wide, so everything is scaled by 2. The point (0, 0)
  // lies 1 above the middle line y = 1; that offset becomes 2 and turns with the curve to +x,
  // giving 10 + 2 = 12.
  ExpectNear(up[0], {12, 0}, "the start, its offset turned with the curve", 1e-3f);
  ExpectNear(up[1], {12, 8}, "the end of the strip at the end of the curve", 1e-3f);
  ExpectNear(up[2], {8, 8}, "the far side across", 1e-3f);
}

TEST_F(DeformerTest, BendBuildsAStraightCurveForAStreamAndKeepsItsShape) {
  auto* bend = MakeAs<Bend>("Bend { }");
  ASSERT_NE(bend, nullptr);
  XYZStream* s = NewXYZStream(3);
  ASSERT_NE(s, nullptr);
  (*s)[0] = XYZ{1, 0, 0};
  (*s)[1] = XYZ{1, 1, 0};
  (*s)[2] = XYZ{-1, 2, 0};
  bend->Modify(s);
  // Unlike the outline above, a stream given to a bend without a curve makes it build one. The
  // bend is the parent of that curve, and the curve is straight, so the points keep their places.
  ASSERT_NE(bend->Curve(), nullptr) << "a curve of its own";
  EXPECT_EQ(bend->Curve()->ParentObject(), bend);
  EXPECT_NEAR((*s)[2].x, -1, 1e-3);
  EXPECT_NEAR((*s)[2].y, 2, 1e-3);
  EXPECT_NEAR((*s)[1].x, 1, 1e-3);
  MemFree(s);
  bend->direction = XYZ{1, 0, 0};
  // Writing the field directly tells the bend nothing. The notice, which names the attribute by
  // its address, is what makes it let go of the curve it built.
  bend->WhenAttributeChanged(&bend->direction);
  EXPECT_EQ(bend->Curve(), nullptr) << "a new direction drops the curve";
}

// A grid of rows along y, each row a square about the axis.
XYZMatrix* Column(int rows) {
  const int columns = 4;
  // Header and points share one block, so a single MemFree releases the whole grid. The points lie
  // row by row: point c of row r is at r * columns + c.
  auto* grid = static_cast<XYZMatrix*>(MemAlloc(sizeof(XYZMatrix) + sizeof(XYZ) * size_t(rows * columns)));
  *grid = XYZMatrix{};
  grid->rows = rows;
  grid->columns = columns;
  const XYZ square[columns] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) grid->Points()[r * columns + c] = XYZ{square[c].x, float(r), square[c].z};
  return grid;
}

TEST_F(DeformerTest, GridsTwistAlongTheirSpineAndBendAlongTheirRows) {
  auto* twist = MakeAs<Twist>("Twist { twist_style = (UseSpine); }");
  ASSERT_NE(twist, nullptr);
  Ramp(twist->angleEvolve);
  XYZMatrix* grid = Column(3);
  twist->Modify(grid);
  EXPECT_NEAR(twist->length, 2, 1e-5) << "the spine's length is stored";
  EXPECT_NEAR(grid->Points()[0].x, 1, 1e-4) << "the first row stays";
  // Index 8 is row 2, column 0. The row centres run from (0, 0, 0) to (0, 2, 0), so the last row
  // is at the end of the ramp and turns by π.
  EXPECT_NEAR(grid->Points()[8].x, -1, 1e-3) << "the last row turns half round";
  MemFree(grid);

  auto* kept = MakeAs<Bend>("Bend { bend_style = (AutoSpine); }");
  ASSERT_NE(kept, nullptr);
  XYZMatrix* still = Column(3);
  kept->Modify(still);
  EXPECT_EQ(kept->Curve(), nullptr) << "AutoSpine builds no curve";
  // Index 9 is row 2, column 1, made with z = 1. The exact comparison shows that without a curve
  // the grid is not even recomputed with rounding.
  EXPECT_EQ(still->Points()[9].z, 1.0f);
  MemFree(still);

  auto* straight = MakeAs<Bend>("Bend { }");
  ASSERT_NE(straight, nullptr);
  XYZMatrix* rows = Column(3);
  straight->Modify(rows);
  ASSERT_NE(straight->Curve(), nullptr) << "a curve from the first row to the last";
  // A second grid of the same shape serves as the expected result, because Modify has overwritten
  // the first. The 12 points are 3 rows of 4.
  XYZMatrix* reference = Column(3);
  for (int i = 0; i < 12; ++i) {
    EXPECT_NEAR(rows->Points()[i].x, reference->Points()[i].x, 1e-3) << i;
    EXPECT_NEAR(rows->Points()[i].y, reference->Points()[i].y, 1e-3) << i;
    EXPECT_NEAR(rows->Points()[i].z, reference->Points()[i].z, 1e-3) << i;
  }
  MemFree(reference);
  MemFree(rows);
}

TEST_F(DeformerTest, ScriptsSetTheirAttributesByName) {
  auto* wave = MakeAs<VWave>("VWave { start = 0.3; }");
  ASSERT_NE(wave, nullptr);
  EXPECT_FLOAT_EQ(wave->center.x, 0.3f) << "start names the centre's first coordinate";
  auto* spatial = MakeAs<Wave>("Wave { }");
  auto* fast = MakeAs<Wave>("Wave { speed = 10; }");
  ASSERT_TRUE(spatial && fast);
  EXPECT_FLOAT_EQ(fast->wave.speed, 10.0f);
  EXPECT_FLOAT_EQ(spatial->wave.speed, 1.0f) << "a new Wave runs at speed 1";
  const std::string written = ObjectText(fast, 0);
  // Cuts off whatever the writer puts before the class name, since MakeAs gives the object a name
  // of its own. The value 10 differs from the default 1, so a speed lost in writing would come
  // back as 1.
  auto* again = MakeAs<Wave>(written.substr(written.find("Wave")));
  ASSERT_NE(again, nullptr) << written;
  EXPECT_FLOAT_EQ(again->wave.speed, 10.0f) << "a speed of 10 survives writing and reading: " << written;
  auto* twist = MakeAs<Twist>("Twist { style = (AlongSpine); }");
  ASSERT_NE(twist, nullptr);
  EXPECT_TRUE(twist->twistStyle & kTwistUseSpine) << "the older name maps onto UseSpine";
  unsigned char isDefault = 0;
  // The return value says that the attribute was dealt with, and the answer itself comes through
  // isDefault. The script's style went into twistStyle, so the angle curve's own style still has
  // its default.
  EXPECT_TRUE(twist->IsDefaultAttrValue(&twist->angleEvolve.base.style, nullptr, isDefault));
  EXPECT_EQ(isDefault, 1);
}

}  // namespace
