/*
 * Checks the fitting of cubic Bezier segments to point lists and the reduction of nearly straight
 * lists to their two ends. Points travel as flat x, y streams; ConvertToBezier appends each fitted
 * segment to a list as eight floats: start, two handles, end. The tests copy those out and check
 * that the segments join and reach the last point. Large zigzags put a bound on the fit's nesting
 * and work, and one test calls the fit's individual steps in the order of parameters, tangents,
 * curve, error and refinement.
 */
#include "engine/geometry/curve_fitting.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cmath>
#include <vector>

#include "engine/core/memory.h"
#include "engine/geometry/screen_metrics.h"
#include "tests/geometry/geometry_test_support.h"

using namespace geometry_test_support;

namespace {

// The fitted segments, freed with the list.
struct Segments {
  List<GeoStream*> list;
  ~Segments() { list.DeepClearance(); }
  // Copies the floats of each segment, so the result outlives the list. First and Next move a
  // position kept in the list, so two walks over one list must not be interleaved.
  std::vector<std::vector<float>> Values() {
    std::vector<std::vector<float>> all;
    for (GeoStream* s = list.First(); s; s = list.Next()) all.emplace_back(s->Elements(), s->Elements() + s->count);
    return all;
  }
};

// Spreads n points evenly from angle 0 to a quarter turn. The step divides by n - 1, so n must be
// at least 2.
OwnedGeoStream QuarterCircle(int n, float radius) {
  GeoStream* s = NewGeoStream(2 * n);
  for (int k = 0; k < n; ++k) {
    double angle = 1.5707963 * k / (n - 1);
    (*s)[2 * k] = float(radius * std::cos(angle));
    (*s)[2 * k + 1] = float(radius * std::sin(angle));
  }
  return OwnedGeoStream(s);
}

}  // namespace

TEST(CurveFitting, CollinearAndTwoPointListsGetThirdOfChordHandles) {
  struct Case {
    std::vector<float> points;
    std::vector<float> expected;
  };
  // The handles sit at one and two thirds of the chord: a chord from 0 to 2 gives 2/3 and 4/3,
  // whatever the position of the inner point.
  const std::vector<Case> cases = {
      {{0, 0, 1, 0, 2, 0}, {0, 0, 2.f / 3, 0, 4.f / 3, 0, 2, 0}},
      {{0, 0, 3, 0}, {0, 0, 1, 0, 2, 0, 3, 0}},
      {{1, 1, 1, 4}, {1, 1, 1, 2, 1, 3, 1, 4}},
  };
  for (const Case& c : cases) {
    GeoStream* s = NewGeoStream(int(c.points.size()));
    for (size_t i = 0; i < c.points.size(); ++i) (*s)[int(i)] = c.points[i];
    OwnedGeoStream points(s);
    Segments out;
    ConvertToBezier(points.get(), 0.01f, out.list);
    auto values = out.Values();
    ASSERT_EQ(values.size(), 1u);
    ASSERT_EQ(values[0].size(), 8u);
    for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(values[0][i], c.expected[i], 1e-5) << i;
  }
}

TEST(CurveFitting, QuarterCircleSegmentsJoinInOrderAndStayNearThePoints) {
  OwnedGeoStream points = QuarterCircle(20, 10);
  Segments out;
  ConvertToBezier(points.get(), 0.0001f, out.list);
  auto values = out.Values();
  ASSERT_FALSE(values.empty());
  EXPECT_FLOAT_EQ(values.front()[0], 10);
  EXPECT_NEAR(values.front()[1], 0, 1e-6);
  EXPECT_NEAR(values.back()[6], 0, 1e-5);
  EXPECT_FLOAT_EQ(values.back()[7], 10);
  // Elements 6 and 7 are a segment's end, 0 and 1 the next one's start. They are compared exactly,
  // as even a rounding difference would leave a gap in the outline.
  for (size_t k = 1; k < values.size(); ++k) {
    EXPECT_EQ(values[k][0], values[k - 1][6]);
    EXPECT_EQ(values[k][1], values[k - 1][7]);
  }
}

TEST(CurveFitting, DegenerateListsGiveNothingOrOneFlatSegment) {
  Segments out;
  // All three calls share one list, so the single segment found at the end also shows that the
  // null stream and the lone point added nothing.
  ConvertToBezier(nullptr, 1, out.list);
  OwnedGeoStream one = Stream({1, 2});
  ConvertToBezier(one.get(), 1, out.list);
  EXPECT_TRUE(out.list.Empty());
  // Coinciding points have a total chord length of 0, so parameters found by dividing by it would
  // be NaN. The expected segment has all its coordinates at 3.
  OwnedGeoStream same = Stream({3, 3, 3, 3, 3, 3, 3, 3});
  ConvertToBezier(same.get(), 0.01f, out.list);
  auto values = out.Values();
  ASSERT_EQ(values.size(), 1u);
  for (float v : values[0]) EXPECT_EQ(v, 3);
}

TEST(CurveFitting, HandlesStayInsideTheClampBox) {
  // The input comes within 0.5 of the bound in x, so handles that bulge past the points would soon
  // leave the range of -50 to 50.
  OwnedGeoStream points = Stream({45, 0, 49, 20, 49.5f, 40, 45, 49});
  Segments out;
  ConvertToBezier(points.get(), 0.01f, out.list);
  for (const auto& segment : out.Values()) {
    for (float v : segment) {
      EXPECT_LE(v, 50);
      EXPECT_GE(v, -50);
    }
  }
}

TEST(CurveFitting, ZigzagOfManyPointsFitsWithoutDeepNesting) {
  const int n = 1200;
  GeoStream* s = NewGeoStream(2 * n);
  for (int k = 0; k < n; ++k) {
    (*s)[2 * k] = float(k) * 0.001f;
    (*s)[2 * k + 1] = (k % 2) ? 1.0f : -1.0f;
  }
  OwnedGeoStream points(s);
  Segments out;
  // The tolerance is tiny beside swings of height 2, so the fit has to split over and over.
  ConvertToBezier(points.get(), 0.00011f, out.list);
  auto values = out.Values();
  ASSERT_FALSE(values.empty());
  EXPECT_FLOAT_EQ(values.back()[6], (*s)[2 * (n - 1)]);
}

// A zigzag whose swings grow along it: every range's worst point is its
// last inner one, so each left range nests one level deeper than the one
// before. The fit runs on a thread of a small stack, which an unbounded
// nesting of the 10000 points would overflow.
TEST(CurveFitting, GrowingZigzagFitsOnASmallThreadStack) {
  const int n = 10000;
  GeoStream* s = NewGeoStream(2 * n);
  for (int k = 0; k < n; ++k) {
    (*s)[2 * k] = float(k);
    (*s)[2 * k + 1] = (k % 2 ? 1.0f : -1.0f) * float(k);
  }
  OwnedGeoStream points(s);
  // Carries the input and the result across the thread start. The points are borrowed; the
  // segments are freed along with this object.
  struct Fit {
    const GeoStream* points;
    Segments out;
  } fit{points.get(), {}};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // 256 KiB shared among 10000 points is about 26 bytes for each, less than a stack frame per
  // point would take.
  pthread_attr_setstacksize(&attributes, 256 * 1024);
  pthread_t thread;
  // The lambda captures nothing, so it converts to the plain function pointer pthread_create
  // expects. Its state arrives through data instead.
  auto run = [](void* data) -> void* {
    auto* f = static_cast<Fit*>(data);
    ConvertToBezier(f->points, 0.01f, f->out.list);
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, &fit), 0);
  // fit lives on this stack and the thread writes to it, so the join has to come before the
  // segments are read or fit goes out of scope.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  auto values = fit.out.Values();
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(values.front()[0], (*s)[0]);
  EXPECT_EQ(values.front()[1], (*s)[1]);
  for (size_t k = 1; k < values.size(); ++k) {
    EXPECT_EQ(values[k][0], values[k - 1][6]) << k;
    EXPECT_EQ(values[k][1], values[k - 1][7]) << k;
  }
  EXPECT_EQ(values.back()[6], (*s)[2 * (n - 1)]);
  EXPECT_EQ(values.back()[7], (*s)[2 * (n - 1) + 1]);
}

// A zigzag whose swings shrink along it: every range's worst point is its
// first inner one, so the fit would split off one point at a time, each
// split refitting all the points after it. The fit stops splitting after a
// bounded amount of work and covers the rest with its current curve.
TEST(CurveFitting, ShrinkingZigzagEndsAndStillCoversEveryPoint) {
  const int n = 4000;
  GeoStream* s = NewGeoStream(2 * n);
  // The y values run from -4000 at the first point down to a swing of 1 at the last.
  for (int k = 0; k < n; ++k) {
    (*s)[2 * k] = float(k);
    (*s)[2 * k + 1] = (k % 2 ? 1.0f : -1.0f) * float(n - k);
  }
  OwnedGeoStream points(s);
  Segments out;
  ConvertToBezier(points.get(), 0.01f, out.list);
  auto values = out.Values();
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(values.front()[0], (*s)[0]);
  for (size_t k = 1; k < values.size(); ++k) EXPECT_EQ(values[k][0], values[k - 1][6]) << k;
  // Split one point at a time to the end, it would give n - 1 segments.
  EXPECT_LT(values.size(), size_t(n / 2));
  // A fit that stops splitting early must still end exactly on the last point, not where the work
  // ran out.
  EXPECT_EQ(values.back()[6], (*s)[2 * (n - 1)]);
  EXPECT_EQ(values.back()[7], (*s)[2 * (n - 1) + 1]);
}

TEST(CurveFitting, StreamsWithNegativeCountsAreLeftAlone) {
  OwnedGeoStream points = Stream({0, 0, 1, 1, 2, 0, 3, 1});
  points->count = -8;
  Segments out;
  ConvertToBezier(points.get(), 0.01f, out.list);
  EXPECT_TRUE(out.list.Empty());
  GeoStream* raw = points.get();
  // ConvertToLine takes the pointer by reference and may put another stream in its place, so it
  // gets a copy. The unchanged copy shows that points still owns a live stream.
  ConvertToLine(raw, 0.01f);
  EXPECT_EQ(raw, points.get());
  EXPECT_EQ(points->count, -8);
}

TEST(CurveFitting, BuildingBlocksOnAStraightRange) {
  OwnedGeoStream points = Stream({0, 0, 1, 0, 3, 0, 4, 0});
  // The gaps are 1, 2 and 1 of a total of 4, which gives the parameters 0, 0.25, 0.75 and 1.
  std::vector<double> u = ChordLengthParameterize(points.get(), 0, 3);
  ASSERT_EQ(u.size(), 4u);
  EXPECT_DOUBLE_EQ(u[1], 0.25);
  EXPECT_DOUBLE_EQ(u[2], 0.75);
  EXPECT_DOUBLE_EQ(u[3], 1);
  // Both end tangents point into the range, so the right one runs backwards. The centre tangent
  // also points back, from the following point towards the preceding one.
  XY left = ComputeLeftTangent(points.get(), 0), right = ComputeRightTangent(points.get(), 3);
  ExpectNear(left, XY{1, 0});
  ExpectNear(right, XY{-1, 0});
  ExpectNear(ComputeCenterTangent(points.get(), 1), XY{-1, 0});
  BezierControls curve = GenerateBezier(points.get(), 0, 3, u, left, right);
  int split = -1;
  // The split index has to be an inner point even when the error is about 0: splitting at 0 or 3
  // would leave one half without any length.
  EXPECT_NEAR(ComputeMaxError(points.get(), 0, 3, curve, u, split), 0, 1e-3);
  EXPECT_GE(split, 1);
  EXPECT_LE(split, 2);
  std::vector<double> refined = Reparameterize(points.get(), 0, 3, u, curve);
  for (double v : refined) EXPECT_TRUE(std::isfinite(v));
}

TEST(CurveFitting, ConvertToLineReplacesOnlyStraightLists) {
  struct Case {
    std::vector<float> points;
    std::vector<float> expected;
  };
  // In order: 0.001 off the chord is within the tolerance of 0.01, and 1 off is not; two points
  // are already a line; a list that returns to its start has no chord to measure against; a
  // vertical chord must work as well.
  const std::vector<Case> cases = {
      {{0, 0, 1, 0.001f, 2, 0}, {0, 0, 2, 0}},
      {{0, 0, 1, 1, 2, 0}, {0, 0, 1, 1, 2, 0}},
      {{0, 0, 2, 0}, {0, 0, 2, 0}},
      {{0, 0, 1, 5, 0, 0}, {0, 0, 1, 5, 0, 0}},
      {{0, 0, 0, 1, 0.0001f, 2, 0, 3}, {0, 0, 0, 3}},
  };
  for (const Case& c : cases) {
    GeoStream* s = NewGeoStream(int(c.points.size()));
    for (size_t i = 0; i < c.points.size(); ++i) (*s)[int(i)] = c.points[i];
    ConvertToLine(s, 0.01f);
    // Ownership is taken after the call, because ConvertToLine may have replaced s. Taken before,
    // it would hold the old pointer.
    OwnedGeoStream owned(s);
    ASSERT_EQ(size_t(s->count), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_FLOAT_EQ((*s)[int(i)], c.expected[i]);
  }
  GeoStream* none = nullptr;
  ConvertToLine(none, 0.01f);
  EXPECT_EQ(none, nullptr);
}
