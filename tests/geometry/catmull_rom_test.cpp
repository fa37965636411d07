/*
 * Checks the points that CatmullRomDrawPoints samples along a curve: how many there are, where
 * they pass through the given points, and what inputs too short for a curve give. With n points
 * and s steps a segment the result holds (n - 1) * s + 1 points, so given point k is found at
 * index k * s.
 */
#include "engine/geometry/catmull_rom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CatmullRomTest, TwoPointsGiveTheStraightSegmentSampledStepsPlusOneTimes) {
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

TEST(CatmullRomTest, TheCurvePassesThroughEveryPointAndDefaultsItsSteps) {
  const std::vector<XY> points = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
  // A step count of 0 selects kDefaultCurveSteps; four points make three segments.
  const std::vector<XY> drawn = CatmullRomDrawPoints(points, 0);
  ASSERT_EQ(drawn.size(), 3u * kDefaultCurveSteps + 1);
  for (size_t k = 0; k < points.size(); ++k) {
    EXPECT_NEAR(drawn[k * kDefaultCurveSteps].x, points[k].x, 1e-6);
    EXPECT_NEAR(drawn[k * kDefaultCurveSteps].y, points[k].y, 1e-6);
  }
  // Between the peaks the curve overshoots the straight chord.
  EXPECT_GT(drawn[kDefaultCurveSteps + kDefaultCurveSteps / 4].y, 0.75f);
}

TEST(CatmullRomTest, OnePointGivesItselfAndNoneGivesNone) {
  const std::vector<XY> one = {{3, 4}};
  // With no segment to sample, the step count of 5 has no effect.
  EXPECT_EQ(CatmullRomDrawPoints(one, 5), one);
  EXPECT_TRUE(CatmullRomDrawPoints({}, 5).empty());
}

}  // namespace
