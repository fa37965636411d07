/*
 * Checks, on small hand-made streams of floats, that point lists join into one closed path and
 * that segment lengths add up; streams are read back as plain vectors so that a mismatch shows its
 * numbers.
 */
#include "engine/geometry/path_joining.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/geometry/geometry_test_support.h"

using namespace geometry_test_support;

namespace {

std::vector<float> ValuesOf(const GeoStream* s) {
  return s ? std::vector<float>(s->Elements(), s->Elements() + s->count) : std::vector<float>{};
}

}  // namespace

TEST(PathJoining, CombinePathWritesJointsOnceAndClosesThePath) {
  OwnedGeoStream first = Stream({0, 0, 1, 0});
  OwnedGeoStream second = Stream({1, 0, 1, 1});
  OwnedGeoStream back = Stream({1, 0, 1, 1, 0, 0});
  struct Case {
    std::vector<const GeoStream*> lists;
    std::vector<float> expected;
  };
  // The first two lists share (1, 0), which is written once, and the start is added as the closing
  // point. In the second case the path already returns to (0, 0), so nothing is added. In the
  // third, (1, 1) and (0, 0) differ, so both stay.
  const std::vector<Case> cases = {
      {{first.get(), second.get()}, {0, 0, 1, 0, 1, 1, 0, 0}},
      {{first.get(), nullptr, back.get()}, {0, 0, 1, 0, 1, 1, 0, 0}},
      {{second.get(), first.get()}, {1, 0, 1, 1, 0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    OwnedGeoStream path = Own(CombinePath(c.lists));
    EXPECT_EQ(ValuesOf(path.get()), c.expected);
  }
  std::vector<const GeoStream*> empty{nullptr, nullptr};
  EXPECT_EQ(CombinePath(empty), nullptr);
  EXPECT_EQ(CombinePath({}), nullptr);
}

TEST(PathJoining, LineLengthSumsSegmentsAndWritesThemWithinRoom) {
  OwnedGeoStream points = Stream({0, 0, 3, 4, 3, 0});
  OwnedGeoStream lengths = Stream({-1, -1});
  EXPECT_FLOAT_EQ(GeoStreamLineLength(2, points.get()), 9);
  EXPECT_FLOAT_EQ(GeoStreamLineLength(2, points.get(), lengths.get()), 9);
  EXPECT_EQ(ValuesOf(lengths.get()), (std::vector<float>{5, 4}));
  // Room for one float limits only what is written: the 4 of the second segment has no place here
  // but still counts in the 9.
  OwnedGeoStream small = Stream({-1});
  EXPECT_FLOAT_EQ(GeoStreamLineLength(2, points.get(), small.get()), 9);
  EXPECT_EQ(ValuesOf(small.get()), std::vector<float>{5});
  OwnedGeoStream spatial = Stream({0, 0, 0, 0, 0, 2, 3, 4, 2});
  EXPECT_FLOAT_EQ(GeoStreamLineLength(3, spatial.get()), 7);
  OwnedGeoStream single = Stream({1, 1});
  EXPECT_EQ(GeoStreamLineLength(2, single.get()), 0);
  EXPECT_EQ(GeoStreamLineLength(2, nullptr), 0);
}
