/*
 * Checks the cubic curve code on small inputs whose samples can be worked out by hand. One group
 * draws 2D Catmull-Rom curves; the other samples 3D splines with a chosen basis, or builds a
 * single section from four vectors and evaluates it at t from 0 to 1. Sections share their joints,
 * so n sections of s steps give n * s + 1 samples, and several index calculations rest on that.
 */
#include "engine/geometry/cubic_curve.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CubicCurveTest, TwoPointsGiveTheStraightSegmentSampledStepsPlusOneTimes) {
  const std::vector<XY> points = {{0, 0}, {1, 2}};
  const std::vector<XY> drawn = CatmullRomDrawPoints(points, 4);
  ASSERT_EQ(drawn.size(), 5u);
  for (size_t i = 0; i < drawn.size(); ++i) {
    // With doubled end points the segment is eased, but stays on the line.
    EXPECT_NEAR(drawn[i].y, 2 * drawn[i].x, 1e-6) << i;
  }
  EXPECT_EQ(drawn.front(), (XY{0, 0}));
  EXPECT_EQ(drawn.back(), (XY{1, 2}));
}

TEST(CubicCurveTest, TheCurvePassesThroughEveryPointAndDefaultsItsSteps) {
  const std::vector<XY> points = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
  const std::vector<XY> drawn = CatmullRomDrawPoints(points, 0);
  // Four points make three sections, and a step count of 0 selects kDefaultCurveSteps. The extra
  // sample is the end of the last section.
  ASSERT_EQ(drawn.size(), 3u * kDefaultCurveSteps + 1);
  // Sample k * kDefaultCurveSteps is where section k starts, or the last section ends, so it must
  // be point k itself.
  for (size_t k = 0; k < points.size(); ++k) {
    EXPECT_NEAR(drawn[k * kDefaultCurveSteps].x, points[k].x, 1e-6);
    EXPECT_NEAR(drawn[k * kDefaultCurveSteps].y, points[k].y, 1e-6);
  }
  // Between the peaks the curve overshoots the straight chord.
  EXPECT_GT(drawn[kDefaultCurveSteps + kDefaultCurveSteps / 4].y, 0.75f);
}

TEST(CubicCurveTest, OnePointGivesItselfAndNoneGivesNone) {
  const std::vector<XY> one = {{3, 4}};
  EXPECT_EQ(CatmullRomDrawPoints(one, 5), one);
  EXPECT_TRUE(CatmullRomDrawPoints({}, 5).empty());
}

}  // namespace

namespace {

TEST(CubicCurveTest, ABSplineOfTwoPointsStartsAFifthOfTheWayIn) {
  const std::vector<XYZ> points = {{0, 0, 0}, {6, 12, 0}};
  // With the first point doubled, the B-spline weights 1/6, 4/6 and 1/6 fall on P0, P0 and P1, so
  // the curve starts at (6, 12) / 6 = (1, 2), not at P0.
  const std::vector<XYZ> drawn = SampleSpline(kBSplineBasis, points, 4, nullptr, nullptr);
  ASSERT_EQ(drawn.size(), 5u);
  // (5 · P0 + P1) / 6
  EXPECT_NEAR(drawn.front().x, 1, 1e-5);
  EXPECT_NEAR(drawn.front().y, 2, 1e-5);
}

TEST(CubicCurveTest, APhantomPointChangesOnlyTheFirstSection) {
  const std::vector<XYZ> points = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
  const XYZ before{-5, 5, 0};
  const std::vector<XYZ> plain = SampleSpline(kCatmullRomBasis, points, 4, nullptr, nullptr);
  const std::vector<XYZ> led = SampleSpline(kCatmullRomBasis, points, 4, &before, nullptr);
  ASSERT_EQ(plain.size(), led.size());
  EXPECT_NE(plain[1], led[1]);
  // Four steps per section put the second section's start at index 4. From there on the samples
  // depend on the real points alone, so they must match exactly.
  for (size_t i = 4; i < plain.size(); ++i) EXPECT_EQ(plain[i], led[i]) << i;
}

TEST(CubicCurveTest, AHermiteSectionRunsFromItsStartToItsEnd) {
  // Rows 0 and 1 are the end points, rows 2 and 3 the tangents there; t = 1 must therefore land on
  // row 1.
  const XYZ g[4] = {{0, 0, 0}, {4, 2, 0}, {1, 0, 0}, {0, 1, 0}};
  const CubicSection m = MakeCubicSection(kHermiteBasis, g);
  EXPECT_EQ(CubicPoint(m, 0), (XYZ{0, 0, 0}));
  const XYZ end = CubicPoint(m, 1);
  EXPECT_NEAR(end.x, 4, 1e-5);
  EXPECT_NEAR(end.y, 2, 1e-5);
}

TEST(CubicCurveTest, TooManySamplesGenerateNothing) {
  const std::vector<XYZ> points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  // Two sections of 2^30 steps would need 2^31 + 1 samples, more than a 32-bit int can count.
  EXPECT_TRUE(SampleSpline(kBSplineBasis, points, 1 << 30, nullptr, nullptr).empty());
}

TEST(CubicCurveTest, DirectionsLookAFewHundredthsAheadAndBehindInsideTheSection) {
  const XYZ g[4] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
  const CubicSection m = MakeCubicSection(kBezierBasis, g);
  const auto between = [&](float a, float b) {
    const XYZ p = CubicPoint(m, a);
    const XYZ q = CubicPoint(m, b);
    return XYZ{p.x - q.x, p.y - q.y, p.z - q.z};
  };
  struct Case {
    float t, ahead, behind;
  };
  // The window is 0.05 to each side of t, cut off at the section's ends: 0.97 looks ahead to 1,
  // not 1.02, and 0 has nothing behind it.
  for (const Case& c : {Case{0, 0.05f, 0}, Case{0.97f, 1, 0.92f}, Case{0.5f, 0.55f, 0.45f}}) {
    const XYZ got = CubicDirection(m, c.t);
    const XYZ want = between(c.ahead, c.behind);
    EXPECT_NEAR(got.x, want.x, 1e-5) << c.t;
    EXPECT_NEAR(got.y, want.y, 1e-5) << c.t;
  }
}

TEST(CubicCurveTest, TheParameterOfAPointOnTheSection) {
  // x = 3t along a straight section.
  const XYZ g[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  const CubicSection m = MakeCubicSection(kBezierBasis, g);
  // A miss is reported as -1, which no parameter in 0 to 1 can equal. Since x = 3t, the point at
  // 1.5 belongs to t = 0.5.
  EXPECT_EQ(CubicParameterAt(m, XY{0, 0}, 10), 0.0f) << "the start is exactly t = 0";
  EXPECT_NEAR(CubicParameterAt(m, XY{1.5f, 0}, 10), 0.5f, 1e-4) << "between samples: narrowed";
  EXPECT_EQ(CubicParameterAt(m, XY{1.5f, 1}, 10), -1.0f) << "off the curve";
  EXPECT_EQ(CubicParameterAt(m, XY{0, 0}, 1), -1.0f) << "too few samples";
}

}  // namespace
