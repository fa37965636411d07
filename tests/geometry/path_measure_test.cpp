// Measures of point paths: point at a length, many lengths, length at a
// point, the inside and the orientation tests.
#include "engine/geometry/path_measure.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "engine/core/memory.h"

namespace {

// Pairs NewGeoStream with MemFree, so a stream is released even when an ASSERT leaves its test
// early.
struct StreamFree {
  void operator()(GeoStream* s) const { MemFree(s); }
};
using Stream = std::unique_ptr<GeoStream, StreamFree>;

// The size counts floats, not points: the dimension passed to each call decides how many floats
// make one point.
Stream Points(std::initializer_list<float> floats) {
  Stream s(NewGeoStream(int(floats.size())));
  int i = 0;
  for (float f : floats) (*s)[i++] = f;
  return s;
}

// Right 10, down 10, left 10, up 10 with y pointing down.
Stream ClockwiseSquare() { return Points({0, 0, 10, 0, 10, 10, 0, 10, 0, 0}); }

TEST(PathMeasureTest, LengthsBeyondThePathAreUnsetFromThereOn) {
  const Stream path = Points({0, 0, 50, 0});
  const float lengths[] = {1, 2, 99, 3};
  XYZ points[4] = {};
  XYZ directions[4] = {};
  // The length 99 lies past the path's 50, so it and the 3 after it come out unset and the call
  // reports -1, although 3 alone would be on the path. The direction is the whole segment (50, 0),
  // not a unit vector.
  EXPECT_EQ(PointsAtLengthsOnStream(path.get(), 50, 2, 4, 0, lengths, points, directions, false), -1);
  EXPECT_EQ(points[0], (XYZ{1, 0, 0}));
  EXPECT_EQ(points[1], (XYZ{2, 0, 0}));
  EXPECT_EQ(directions[1], (XYZ{50, 0, 0}));
  EXPECT_EQ(points[2], kUnsetPoint);
  EXPECT_EQ(points[3], kUnsetPoint) << "every entry after a length beyond the end";
}

TEST(PathMeasureTest, ManyLengthsWalkForwardAndAOnePointPathFillsEveryEntry) {
  const Stream path = Points({0, 0, 10, 0, 10, 10});
  XYZ points[3] = {};
  XYZ directions[3] = {};
  // Without a list of lengths the entries are spread evenly from start to end: 20 over three
  // entries gives 0, 10 and 20, the last one exactly on the end point.
  EXPECT_EQ(PointsAtLengthsOnStream(path.get(), 20, 2, 3, 0, nullptr, points, directions, false), 0);
  EXPECT_EQ(points[0], (XYZ{0, 0, 0}));
  EXPECT_EQ(points[1], (XYZ{10, 0, 0}));
  EXPECT_EQ(points[2], (XYZ{10, 10, 0}));
  const Stream one = Points({3, 4});
  // A single point has no segment to walk, so the entries get that point with a zero direction,
  // and the result is 1 rather than 0.
  EXPECT_EQ(PointsAtLengthsOnStream(one.get(), 0, 2, 3, 0, nullptr, points, directions, false), 1);
  for (const XYZ& p : points) EXPECT_EQ(p, (XYZ{3, 4, 0}));
  for (const XYZ& d : directions) EXPECT_EQ(d, (XYZ{0, 0, 0}));
  EXPECT_EQ(PointsAtLengthsOnStream(nullptr, 0, 2, 3, 0, nullptr, points, directions, false), -1);
}

TEST(PathMeasureTest, PointAtALengthAtAVertexInsideASegmentAndAtTheEnds) {
  const Stream path = Points({0, 0, 10, 0, 10, 10, 10, 10});
  XYZ point{};
  XYZ direction{};
  // The result is the index of the point that starts the segment. At length 10 the vertex belongs
  // to the segment leaving it, so the next call gives 1, not 0.
  EXPECT_EQ(PointAtLengthOnStream(path.get(), 2, 20, 5, point, direction), 0);
  EXPECT_EQ(point, (XYZ{5, 0, 0}));
  EXPECT_EQ(PointAtLengthOnStream(path.get(), 2, 20, 10, point, direction), 1);
  EXPECT_EQ(point, (XYZ{10, 0, 0}));
  // Close below the end counts as the end; the direction skips the repeated
  // end point.
  EXPECT_EQ(PointAtLengthOnStream(path.get(), 2, 20, 20 - 0.00005f, point, direction), 4);
  EXPECT_EQ(point, (XYZ{10, 10, 0}));
  EXPECT_EQ(direction, (XYZ{0, 10, 0}));
  // A length before the start still gives index 0 and the direction of the first segment.
  EXPECT_EQ(PointAtLengthOnStream(path.get(), 2, 20, -1, point, direction), 0);
  EXPECT_EQ(direction, (XYZ{10, 0, 0}));
  // Where the points coincide there is no segment with a direction, so the direction comes out
  // zero.
  const Stream same = Points({1, 1, 1, 1});
  EXPECT_EQ(PointAtLengthOnStream(same.get(), 2, 0, -1, point, direction), 0);
  EXPECT_EQ(direction, (XYZ{0, 0, 0}));
  EXPECT_EQ(PointAtLengthOnStream(nullptr, 2, 0, 1, point, direction), -1);
}

TEST(PathMeasureTest, LengthsAlongThePathAndAtItsNearestPoint) {
  const Stream path = Points({0, 0, 3, 0, 3, 4});
  EXPECT_FLOAT_EQ(PolylineLength(path.get(), 2), 7);
  // The nearest point is taken among the vertices: (3, 4) gives the full 3 + 4 = 7, while the foot
  // on the last segment would give 6.9.
  EXPECT_FLOAT_EQ(LengthAtPoint(path.get(), 2, XYZ{3.2f, 3.9f, 0}), 7);
  EXPECT_FLOAT_EQ(LengthAtPoint(nullptr, 2, XYZ{0, 0, 0}), -1);
  // Here the point lies within the second segment and the part up to it is counted: 3 + 2 = 5.
  EXPECT_FLOAT_EQ(CalcCurveLength(path.get(), XYZ{3, 2, 0}, 2, 2), 5);
  EXPECT_FLOAT_EQ(CalcCurveLength(path.get(), XYZ{3, 2, 0}, 2, 4), 0) << "no such dimension";
}

TEST(PathMeasureTest, InsideOnAnEdgeOnAVertexAndOutside) {
  const Stream square = ClockwiseSquare();
  struct Case {
    XY point;
    int expected;
  };
  // An edge gives 0, but a corner gives -1 just as a point outside does, so the result alone does
  // not tell those two apart.
  for (const Case& c : {Case{{5, 5}, 1}, Case{{5, 0}, 0}, Case{{10, 10}, -1}, Case{{0, 0}, -1}, Case{{20, 5}, -1}})
    EXPECT_EQ(PathIsInside(square.get(), c.point), c.expected) << c.point.x << ", " << c.point.y;
}

TEST(PathMeasureTest, ASquareRightDownLeftUpRunsClockwise) {
  // The temporary stream lives until the whole expression ends, so its raw pointer stays valid
  // during the call.
  EXPECT_EQ(PathIsClockwise(ClockwiseSquare().get(), 0.1f), 1);
  const Stream reverse = Points({0, 0, 0, 10, 10, 10, 10, 0, 0, 0});
  EXPECT_EQ(PathIsClockwise(reverse.get(), 0.1f), -1);
  EXPECT_EQ(PathIsClockwise(Points({0, 0, 1, 1}).get(), 0.1f), 0) << "fewer than three points";
}

}  // namespace

namespace {

TEST(PathEdgeHitTest, ABesideTheMiddleOfTheSecondSegmentMeasuresAlongThePath) {
  const Stream path = Points({0, 0, 10, 0, 10, 10, 20, 10});
  float length = 0;
  XY hit{};
  XY direction{};
  // The point (10.5, 4) is 0.5 from the segment at x = 10, within the tolerance of 1. Its foot is
  // (10, 4), so the length is the 10 of the first segment plus 4, and the direction is the segment
  // itself, not scaled to length one.
  ASSERT_TRUE(PathEdgeHit(path.get(), 2, 30, 10.5f, 4, 1, length, hit, direction));
  EXPECT_FLOAT_EQ(length, 14);
  EXPECT_EQ(hit, (XY{10, 4}));
  EXPECT_EQ(direction, (XY{0, 10}));
}

TEST(PathEdgeHitTest, TheEndsAndMisses) {
  const Stream path = Points({0, 0, 10, 0, 20, 0});
  float length = -1;
  XY hit{};
  XY direction{};
  ASSERT_TRUE(PathEdgeHit(path.get(), 2, 20, 19, 0.5f, 1, length, hit, direction));
  EXPECT_FLOAT_EQ(length, 19);
  ASSERT_TRUE(PathEdgeHit(path.get(), 2, 20, -0.5f, 0.5f, 1, length, hit, direction));
  EXPECT_FLOAT_EQ(length, 0) << "beside the start, within the tolerance";
  EXPECT_FALSE(PathEdgeHit(path.get(), 2, 20, 5, 3, 1, length, hit, direction));
  EXPECT_FALSE(PathEdgeHit(path.get(), 2, 20, 5000, 0, 1, length, hit, direction)) << "too far from every point";
  // At the joint both segments are equally near; the length is 10 whichever of them is hit.
  ASSERT_TRUE(PathEdgeHit(path.get(), 2, 20, 10, 0.5f, 1, length, hit, direction));
  EXPECT_FLOAT_EQ(length, 10);
}

TEST(PathMeasureTest, SegmentLengthsInTwoAndThreeDimensions) {
  const Stream flat = Points({0, 0, 3, 4, 3, 0});
  EXPECT_EQ(SegmentLengths(flat.get(), 2), (std::vector<float>{5, 4}));
  const Stream deep = Points({0, 0, 0, 0, 0, 2});
  EXPECT_EQ(SegmentLengths(deep.get(), 3), (std::vector<float>{2}));
  EXPECT_TRUE(SegmentLengths(deep.get(), 4).empty());
}

TEST(PathMeasureTest, ResamplingFromTheHeadWalksEvenSpacings) {
  // Head at the origin: the track runs from it through the points.
  const Stream track = Points({1, 0, 2, 0, 3, 0});
  // The stream is rewritten in place and keeps its three points: the head takes the first place,
  // the others follow at 1 and 2 along the track, and the old end (3, 0) is gone.
  ResampleStreamFromPoint(track.get(), 2, 3, XYZ{0, 0, 0});
  EXPECT_EQ(PathPoint(track.get(), 2, 0), (XYZ{0, 0, 0}));
  EXPECT_EQ(PathPoint(track.get(), 2, 1), (XYZ{1, 0, 0}));
  EXPECT_EQ(PathPoint(track.get(), 2, 2), (XYZ{2, 0, 0}));
  // A track shorter than the spacings asked ends on its last point, never
  // on the unset marker.
  const Stream shortTrack = Points({0.5f, 0, 0, 0.6f, 0, 0});
  ResampleStreamFromPoint(shortTrack.get(), 3, 4, XYZ{0, 0, 0});
  EXPECT_EQ(PathPoint(shortTrack.get(), 3, 0), (XYZ{0, 0, 0}));
  EXPECT_EQ(PathPoint(shortTrack.get(), 3, 1), (XYZ{0.6f, 0, 0}));
  // There is no result to compare: the check is that a null stream is accepted and the call
  // returns.
  ResampleStreamFromPoint(nullptr, 2, 1, XYZ{0, 0, 0});
}

}  // namespace
