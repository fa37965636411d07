/*
 * Checks how a position along a run is mapped to a gap between neighbouring points plus a fraction
 * inside that gap, with even gaps or with gaps weighted by a stream of widths. For n points the
 * index stays within 0 to n - 2, and the end is the last gap with fraction 1. Also covered are the
 * normal distribution, which draws from the shared engine generator and so depends on its seed,
 * and the blending of colours.
 */
#include "engine/geometry/distribution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/memory.h"
#include "engine/core/random.h"

namespace {

struct Delta {
  int index;
  float fraction;
};

struct DeltaCase {
  float position;
  float total;
  int points;
  Delta expected;
};

// The outputs start at -99, a value no case expects, so a result that was not written shows up as
// a failure.
Delta Even(int step, int steps, int points) {
  Delta d{-99, -99};
  DistributionDelta(step, steps, points, d.index, d.fraction);
  return d;
}

Delta Continuous(float position, float total, int points) {
  Delta d{-99, -99};
  FDistributionDelta(position, total, points, d.index, d.fraction);
  return d;
}

void ExpectDelta(Delta actual, Delta expected, const char* what) {
  EXPECT_EQ(actual.index, expected.index) << what;
  EXPECT_NEAR(actual.fraction, expected.fraction, 1e-6) << what;
}

TEST(Distribution, EvenSteps) {
  // Steps count from 0, so step 3 of 5 is 3/4 of the way. Over the two gaps of three points that
  // is 1.5: gap 1, fraction 0.5. Steps out of range are clamped, and a single step means the end.
  const DeltaCase cases[] = {
      {0, 5, 3, {0, 0}},   {2, 5, 3, {1, 0}},  {3, 5, 3, {1, 0.5f}}, {4, 5, 3, {1, 1}},
      {9, 5, 3, {1, 1}},   {0, 1, 4, {2, 1}},  {7, 1, 4, {2, 1}},    {1, 3, 5, {2, 0}},
      {-3, 5, 3, {0, 0}},  {1, 5, 1, {0, 0}},  {9, 5, 1, {0, 1}},
  };
  for (const DeltaCase& c : cases) {
    ExpectDelta(Even(int(c.position), int(c.total), c.points), c.expected, "DistributionDelta");
  }
}

TEST(Distribution, ContinuousPositions) {
  // Here the total is itself the end: 0.5 of 2 over four gaps is exactly 1. With a total of 0,
  // position 0 counts as the end and a negative one as the start; NaN also gives the start.
  const DeltaCase cases[] = {
      {0.5f, 2, 5, {1, 0}}, {3, 2, 5, {3, 1}},  {0, 0, 5, {3, 1}},   {-1, 0, 5, {0, 0}},
      {1, 4, 3, {0, 0.5f}}, {-1, 2, 5, {0, 0}}, {std::nanf(""), 2, 5, {0, 0}},
  };
  for (const DeltaCase& c : cases) ExpectDelta(Continuous(c.position, c.total, c.points), c.expected, "FDistributionDelta");

  // Just short of the end it must stay in gap 3 with a fraction near 1, not round up into a gap 4
  // that does not exist.
  Delta nearEnd = Continuous(1.9999999f, 2, 5);
  EXPECT_EQ(nearEnd.index, 3);
  EXPECT_GT(nearEnd.fraction, 0.999f);
  // A fraction below 1e-6 snaps to 0.
  EXPECT_EQ(Continuous(1.0000001f, 2, 3).fraction, 0);
}

TEST(Distribution, Spectrum) {
  FloatStream* widths = NewFloatStream(3);
  (*widths)[0] = 0.5f;
  (*widths)[1] = 0.25f;
  (*widths)[2] = 0.25f;
  Delta d;
  // Step 1 of 5 is r = 0.25, half of the first width of 0.5. The gaps end at 0.5, 0.75 and 1, and
  // a position on a boundary belongs to the gap it ends, as r = 0.75 shows below.
  DistributionSpectrum(1, 5, widths, d.index, d.fraction, 4);
  ExpectDelta(d, {0, 0.5f}, "r = 0.25");
  DistributionSpectrum(3, 5, widths, d.index, d.fraction, 4);
  ExpectDelta(d, {1, 1}, "r = 0.75");
  DistributionSpectrum(0, 5, widths, d.index, d.fraction, 4);
  ExpectDelta(d, {0, 0}, "start");
  DistributionSpectrum(5, 5, widths, d.index, d.fraction, 4);
  ExpectDelta(d, {2, 1}, "end");
  // Three widths describe four points. With any other point count, or no stream, the answer is the
  // end of the last gap.
  DistributionSpectrum(1, 5, widths, d.index, d.fraction, 3);
  ExpectDelta(d, {1, 1}, "not matching");
  DistributionSpectrum(1, 5, widths, d.index, d.fraction, 1);
  ExpectDelta(d, {0, 1}, "not matching, one point");
  DistributionSpectrum(1, 5, nullptr, d.index, d.fraction, 4);
  ExpectDelta(d, {2, 1}, "no spectrum");

  // (0.875 - 0.75) / 0.25 = 0.5 inside the last gap.
  FDistributionSpectrum(0.875f, 1, widths, d.index, d.fraction, 4);
  ExpectDelta(d, {2, 0.5f}, "float form");
  FDistributionSpectrum(1, 1, widths, d.index, d.fraction, 4);
  ExpectDelta(d, {2, 1}, "float end");

  // Widths that add up to less than the position: the end.
  (*widths)[2] = 0;
  FDistributionSpectrum(0.9f, 1, widths, d.index, d.fraction, 4);
  ExpectDelta(d, {2, 1}, "short spectrum");
  // A zero-width interval gives fraction 0.
  (*widths)[1] = 0;
  FDistributionSpectrum(0.5f, 1, widths, d.index, d.fraction, 4);
  ExpectDelta(d, {0, 1}, "exact sum");
  MemFree(widths);
}

TEST(Distribution, NormalDistributionDrawsFromTheEngineGenerator) {
  EngineSRand(7);
  EXPECT_EQ(NormalDistribution(0.005f, 7), 7);
  // A second generator with the same seed gives its first number. The engine's next number matches
  // it only if the call above drew none.
  EngineRandom reference(7);
  EXPECT_EQ(EngineRand(), reference.Next());  // nothing was drawn

  EngineSRand(3);
  float first = NormalDistribution(100, 0);
  EngineSRand(3);
  EXPECT_EQ(NormalDistribution(100, 0), first);

  const int n = 20000;
  double sum = 0, squares = 0;
  for (int i = 0; i < n; ++i) {
    float x = NormalDistribution(100, 0);
    ASSERT_GE(x, -3);
    ASSERT_LT(x, 3.0179f);
    sum += x;
    squares += double(x) * x;
  }
  double mean = sum / n;
  // The mean of 20000 draws with deviation 1 strays by about 1 / sqrt(20000) = 0.007, so 0.05
  // leaves ample room.
  EXPECT_NEAR(mean, 0, 0.05);
  EXPECT_NEAR(std::sqrt(squares / n - mean * mean), 1, 0.05);

  // Arguments that could never be accepted give the mean back.
  EXPECT_EQ(NormalDistribution(std::nanf(""), 2), 2);
  EXPECT_EQ(NormalDistribution(std::numeric_limits<float>::infinity(), 2), 2);
  EXPECT_TRUE(std::isnan(NormalDistribution(50, std::nanf(""))));
}

TEST(Distribution, ColourBlends) {
  const RGBA black{0, 0, 0, 0}, colour{255, 100, 50, 255};
  EXPECT_EQ(RGBABetween(black, colour, 0.5f), (RGBA{127, 50, 25, 127}));
  EXPECT_EQ(RGBABetween(black, colour, 0), black);
  EXPECT_EQ(RGBABetween(colour, black, 0.5f), (RGBA{127, 50, 25, 127}));  // 127.5 truncated
  EXPECT_EQ(RGBABetween(black, colour, 1), colour);
  // t is not clamped; the low eight bits are kept.
  EXPECT_EQ(RGBABetween(black, RGBA{100, 0, 0, 0}, 3), (RGBA{44, 0, 0, 0}));
  // Values far beyond the integer range must come out as 0 in each channel.
  EXPECT_EQ(RGBABetween(black, colour, 1e30f), (RGBA{0, 0, 0, 0}));

  // The result carries 0x02 in its top byte although neither input does.
  EXPECT_EQ(ColorBetween(200, 100, 0.5f), 0x02000000u | 150);
  EXPECT_EQ(ColorBetween(0x00FF0000, 0x00000000, 0.5f), 0x027F0000u);  // blue 255 to 0
  // Red is the lowest byte and blue the third. Alpha comes from the second argument, and the top
  // byte is dropped, as the next line shows.
  EXPECT_EQ(ColorToRGBA(0x00030201, 4), (RGBA{1, 2, 3, 4}));
  EXPECT_EQ(ColorToRGBA(0x02030201, 9), (RGBA{1, 2, 3, 9}));
}

}  // namespace
