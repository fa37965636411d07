/*
 * Checks hit tests on polylines and lines, bounding boxes of point containers, and blending
 * between two streams. The 2D edge test is held against a table of cases and then against
 * ReferenceEdgeHit, a plain scan run on random polylines, with HitPolyline gathering the outputs
 * of the engine's call for both. Many outputs start from values no correct answer uses, so a test
 * can tell what the call wrote from what it left alone. The blending tests also fix who owns the
 * returned stream.
 */
#include "engine/geometry/hit_test.h"

#include <gtest/gtest.h>

#include "engine/core/memory.h"
#include "engine/core/random.h"
#include "engine/geometry/vector_geometry.h"
#include "geometry_test_support.h"

namespace {

using namespace geometry_test_support;

struct EdgeHit {
  unsigned char result;
  uint32_t flags;
  int index;
  XY foot;
};

EdgeHit HitPolyline(const GeoStream* s, float px, float py, float tolerance) {
  // The odd starting values show which outputs a call writes. A miss sets flags to 0 but leaves
  // index at -99, and a vertex hit on the first segment leaves the foot at (-1, -1).
  EdgeHit h{0, 99, -99, {-1, -1}};
  h.result = EdgeHitTest(s, px, py, tolerance, h.flags, h.index, h.foot);
  return h;
}

TEST(EdgeHitTest, VerticesBeforeEdges) {
  auto corner = Stream({0, 0, 10, 0, 10, 10});
  struct Case {
    float px, py;
    unsigned char result;
    uint32_t flags;
    int index;
  };
  // With tolerance 1, (0.2, 0.2) is near both vertex 0 and edge 0, and the vertex wins. (10, 9.6)
  // is 0.4 from the final vertex, which is reported as kHitLastPoint and not as index 2. (5, 5) is
  // 5 away from both edges and misses.
  const Case cases[] = {
      {5, 0.5f, 1, kHitEdge, 0},           {10.5f, 0, 1, kHitVertex, 1},  {10, 9.6f, 1, kHitVertex, kHitLastPoint},
      {0.2f, 0.2f, 1, kHitVertex, 0},      {9.5f, 5, 1, kHitEdge, 1},     {5, 5, 0, 0, -99},
  };
  for (const Case& c : cases) {
    EdgeHit h = HitPolyline(corner.get(), c.px, c.py, 1);
    EXPECT_EQ(h.result, c.result) << c.px << ", " << c.py;
    EXPECT_EQ(h.flags, c.flags) << c.px << ", " << c.py;
    EXPECT_EQ(h.index, c.index) << c.px << ", " << c.py;
  }
  EXPECT_EQ(HitPolyline(corner.get(), 5, 0.5f, 1).foot, (XY{5, 0}));
}

// The foot lies on the line through a segment and is not clamped to its ends: for (50, 50) it is
// (10, 50), although the last segment stops at y = 10.
TEST(EdgeHitTest, FootIsTheLastOneComputed) {
  auto corner = Stream({0, 0, 10, 0, 10, 10});
  // A miss: the foot on the last segment.
  EXPECT_EQ(HitPolyline(corner.get(), 50, 50, 1).foot, (XY{10, 50}));
  // A vertex hit on the second segment: the foot on the first one.
  EXPECT_EQ(HitPolyline(corner.get(), 10, 9.6f, 1).foot, (XY{10, 0}));
}

// The plain form of the test: every segment examined in order.
EdgeHit ReferenceEdgeHit(const GeoStream* s, XY p, float tolerance) {
  // The foot starts at the same (-1, -1) as in HitPolyline, so the two agree even when a vertex is
  // hit before any foot is computed.
  EdgeHit h{0, 0, -99, {-1, -1}};
  int n = s->count / 2;
  for (int i = 1; i < n; ++i) {
    XY a{(*s)[2 * i - 2], (*s)[2 * i - 1]}, b{(*s)[2 * i], (*s)[2 * i + 1]};
    if (Distance(a, p) <= tolerance) return EdgeHit{1, kHitVertex, i - 1, h.foot};
    if (Distance(b, p) <= tolerance) return EdgeHit{1, kHitVertex, i == n - 1 ? kHitLastPoint : i, h.foot};
    // CalculateFoot writes h.foot before the distance is measured, and h.foot outlives the
    // iteration. A vertex hit on a later segment therefore reports the foot of the segment before
    // it.
    if (CalculateFoot(a, b, p, h.foot) && Distance(p, h.foot) <= tolerance) return EdgeHit{1, kHitEdge, i - 1, h.foot};
  }
  return h;
}

TEST(EdgeHitTest, AgreesWithThePlainScan) {
  EngineRandom random(5);
  auto coordinate = [&random] { return float(random.Next() % 2001 - 1000) / 100; };
  for (int round = 0; round < 200; ++round) {
    auto s = Stream({});
    s.reset(NewGeoStream(12));
    for (int i = 0; i < 12; ++i) (*s)[i] = coordinate();
    for (int q = 0; q < 50; ++q) {
      // Points near the vertices and edges as well as anywhere.
      int k = random.Next() % 6;
      XY p = q % 2 ? XY{coordinate(), coordinate()}
                   : XY{(*s)[2 * k] + float(random.Next() % 201 - 100) / 100, (*s)[2 * k + 1]};
      float tolerance = float(random.Next() % 100) / 50;
      // The engine treats tolerance 0 as a millionth, so the reference has to be given that value
      // outright or the two would part on near misses.
      EdgeHit expected = ReferenceEdgeHit(s.get(), p, tolerance == 0 ? 1e-6f : tolerance);
      EdgeHit actual = HitPolyline(s.get(), p.x, p.y, tolerance);
      ASSERT_EQ(actual.result, expected.result) << round << "/" << q;
      EXPECT_EQ(actual.flags, expected.flags);
      EXPECT_EQ(actual.index, expected.index);
      EXPECT_EQ(actual.foot, expected.foot);
    }
  }
}

TEST(EdgeHitTest, ZeroToleranceHitsOnlyWithinAMillionth) {
  auto line = Stream({0, 0, 10, 0});
  EXPECT_EQ(HitPolyline(line.get(), 5, 0, 0).flags, kHitEdge);
  EXPECT_EQ(HitPolyline(line.get(), 5, 5e-7f, 0).flags, kHitEdge);
  EXPECT_EQ(HitPolyline(line.get(), 5, 1e-5f, 0).result, 0);
  EXPECT_EQ(HitPolyline(nullptr, 5, 0, 1).result, 0);
  // One point makes no segment, so even a pointer exactly on it is a miss.
  auto single = Stream({5, 0});
  EXPECT_EQ(HitPolyline(single.get(), 5, 0, 1).result, 0);
}

TEST(EdgeHitTest, ThreeDimensionalPolylinesPreferTheTopmostHit) {
  // Two segments crossing at (5, 5) seen from above, the second one higher.
  auto crossing = Stream({0, 0, 0, 10, 10, 10, 0, 10, 20, 10, 0, 40});
  uint32_t flags;
  float z;
  int index;
  XYZ hit;
  ASSERT_EQ(EdgeHitTest3D(crossing.get(), 7.5f, 7.5f, 0.5f, 0.1f, 0.1f, flags, z, index, hit), 1);
  EXPECT_EQ(flags, kHitEdge);
  // (7.5, 7.5) lies three quarters along the edge from height 0 to height 10, so z is 0.75 * 10.
  EXPECT_FLOAT_EQ(z, 7.5f);  // only the first edge is examined once hit
  EXPECT_EQ(index, 0);

  // Vertices are always examined: the higher one wins.
  ASSERT_EQ(EdgeHitTest3D(crossing.get(), 10, 10, 0.5f, 0.5f, 0.5f, flags, z, index, hit), 1);
  EXPECT_EQ(flags, kHitVertex);
  EXPECT_FLOAT_EQ(z, 10);
  EXPECT_EQ(hit, (XYZ{10, 10, 10}));
  ASSERT_EQ(EdgeHitTest3D(crossing.get(), 0, 10, 0.5f, 0.5f, 0.5f, flags, z, index, hit), 1);
  EXPECT_FLOAT_EQ(z, 20);
  EXPECT_EQ(index, 2);

  // Two strokes crossing under the pointer: once the lower one's edge is hit,
  // later edges are not examined, even a higher one.
  auto strokes = Stream({0, 5, 1, 10, 5, 1, 10, 5, 9, 5, 0, 9, 5, 10, 9});
  ASSERT_EQ(EdgeHitTest3D(strokes.get(), 5, 5, 0.5f, 0.1f, 0.1f, flags, z, index, hit), 1);
  // The last segment, from (5, 0) to (5, 10), also passes under the pointer at height 9, yet the
  // answer stays 1.
  EXPECT_FLOAT_EQ(z, 1);

  // The outputs still hold the previous hit, so this shows that a miss resets flags and z.
  EXPECT_EQ(EdgeHitTest3D(crossing.get(), 50, 50, 0.5f, 0.5f, 0.5f, flags, z, index, hit), 0);
  EXPECT_EQ(flags, 0u);
  EXPECT_EQ(z, kUnsetValue);
}

TEST(PointHitLine, CodesForLinePoints) {
  struct Case {
    XY a, b, p;
    uint32_t expected;
  };
  // In these cases a point on the line gives 2 where its x is within the tolerance of the start's
  // x, and 3 farther along. A vertical line keeps one x throughout, so even its middle, (0, 5),
  // gives 2. (10.2, 0) is on the infinite line but past the end by more than 0.01, so it gives 0.
  const Case cases[] = {
      {{0, 0}, {10, 0}, {5, 0.005f}, 3},  {{0, 0}, {10, 0}, {0.005f, 0}, 2}, {{0, 0}, {10, 0}, {5, 1}, 0},
      {{0, 0}, {10, 0}, {10.2f, 0}, 0},   {{0, 0}, {0, 10}, {0, 5}, 2},      {{0, 0}, {0, 10}, {0.005f, 5}, 2},
      {{0, 0}, {10, 10}, {5, 5}, 3},      {{0, 0}, {10, 10}, {0, 0}, 2},     {{0, 0}, {10, 10}, {4, 10}, 0},
      {{0, 0}, {10, 10}, {5, 6}, 0},
  };
  for (const Case& c : cases) {
    uint32_t result = 99;
    PointHitLine(c.a, c.b, c.p, 0.01f, result);
    EXPECT_EQ(result, c.expected) << c.p.x << ", " << c.p.y;
  }
}

TEST(Bounds, OfStreamsGridsAndArrays) {
  // Starting from 9 shows that a null stream still writes zeros.
  XY min{9, 9}, max{9, 9};
  GetMax(2, nullptr, min, max);
  EXPECT_EQ(min, zeroPoint);
  EXPECT_EQ(max, zeroPoint);

  auto points = Stream({1, 5, -2, 3, 4, -1});
  GetMax(2, points.get(), min, max);
  // At step 2 the points are (1, 5), (-2, 3) and (4, -1). The width is 4 - (-2) = 6 and the height
  // 5 - (-1) = 6.
  EXPECT_EQ(min, (XY{-2, -1}));
  EXPECT_EQ(max, (XY{4, 5}));
  EXPECT_EQ(GetRect(2, points.get()), (XYWH{-2, -1, 6, 6}));
  EXPECT_EQ(GetRect(2, nullptr), zeroRect);
  auto empty = Stream({});
  EXPECT_EQ(GetRect(2, empty.get()), zeroRect);

  XYZ min3, max3;
  GetMax(3, points.get(), min3, max3);
  EXPECT_EQ(min3, (XYZ{1, 4, -2}));  // the points (1, 5, -2) and (3, 4, -1)
  EXPECT_EQ(max3, (XYZ{3, 5, -1}));
  GetMax(2, points.get(), min3, max3);
  EXPECT_EQ(min3, (XYZ{-2, -1, 0}));
  GetMax(1, points.get(), min3, max3);  // no whole 3D points at step 1
  EXPECT_EQ(min3, zeroVector3);

  const XY array[3] = {{1, 5}, {-2, 3}, {4, -1}};
  EXPECT_EQ(GetRect(array, 3), (XYWH{-2, -1, 6, 6}));
  EXPECT_EQ(GetRect(nullptr, 3), zeroRect);
  EXPECT_EQ(GetRect(array, 0), zeroRect);

  XYStream* xy = NewXYStream(2);
  (*xy)[0] = XY{3, 3};
  (*xy)[1] = XY{-1, 7};
  GetMax(xy, min, max);
  EXPECT_EQ(min, (XY{-1, 3}));
  EXPECT_EQ(max, (XY{3, 7}));
  MemFree(xy);

  auto* grid = static_cast<XYZMatrix*>(MemAlloc(sizeof(XYZMatrix) + 4 * sizeof(XYZ)));
  grid->rows = 2;
  grid->columns = 2;
  for (int i = 0; i < 4; ++i) grid->Points()[i] = XYZ{float(i), float(-i), float(i * i)};
  GetMax(grid, min3, max3);
  EXPECT_EQ(min3, (XYZ{0, -3, 0}));
  EXPECT_EQ(max3, (XYZ{3, 0, 9}));
  MemFree(grid);
  GetMax(static_cast<const XYZMatrix*>(nullptr), min3, max3);
  EXPECT_EQ(max3, zeroVector3);
}

std::vector<XY> PointsOf(const GeoStream* s, int step) {
  std::vector<XY> points;
  // Trailing floats that make no whole point are dropped. The step must be at least 2, because y
  // is read at k + 1; at step 3 the z is skipped.
  for (int k = 0; k + step <= s->count; k += step) points.push_back(XY{(*s)[k], (*s)[k + 1]});
  return points;
}

TEST(InBetween, EqualCountsBlendPointByPoint) {
  auto a = Stream({0, 0, 10, 0});
  auto b = Stream({0, 10, 10, 20});
  int step = 0;
  OwnedGeoStream mid(MakeInBetweenGeoStream(a.get(), b.get(), 0.5f, 2, 2, step));
  EXPECT_EQ(step, 2);
  ASSERT_EQ(mid->count, 4);
  EXPECT_EQ(PointsOf(mid.get(), 2), (std::vector<XY>{{0, 5}, {10, 10}}));
}

TEST(InBetween, TheShorterStreamIsResampled) {
  auto a = Stream({0, 0, 10, 0});
  auto b = Stream({0, 5, 5, 5, 10, 5});
  int step = 0;
  OwnedGeoStream start(MakeInBetweenGeoStream(a.get(), b.get(), 0, 2, 2, step));
  ASSERT_EQ(start->count, 6);
  // The two-point start is resampled to the three points of the end, which puts a new point
  // halfway, at (5, 0).
  EXPECT_EQ(PointsOf(start.get(), 2), (std::vector<XY>{{0, 0}, {5, 0}, {10, 0}}));
  OwnedGeoStream end(MakeInBetweenGeoStream(a.get(), b.get(), 1, 2, 2, step));
  EXPECT_TRUE(SameGeoStream(end.get(), b.get()));

  // A 2D start and a 3D end: three floats a point, z blended from 0.
  auto b3 = Stream({0, 0, 4, 10, 0, 8});
  OwnedGeoStream mixed(MakeInBetweenGeoStream(a.get(), b3.get(), 0.25f, 2, 3, step));
  EXPECT_EQ(step, 3);
  ASSERT_EQ(mixed->count, 6);
  // The start has no z, so the blend runs from 0: 0.25 * 4 = 1 here and 0.25 * 8 = 2 for the
  // second point.
  EXPECT_FLOAT_EQ((*mixed)[2], 1);
  EXPECT_FLOAT_EQ((*mixed)[5], 2);

  // A single point stands still.
  auto one = Stream({3, 3});
  OwnedGeoStream fromOne(MakeInBetweenGeoStream(one.get(), b.get(), 0, 2, 2, step));
  EXPECT_EQ(PointsOf(fromOne.get(), 2), (std::vector<XY>{{3, 3}, {3, 3}, {3, 3}}));
}

TEST(InBetween, NullEndsAndBadSteps) {
  auto b = Stream({1, 2});
  int step = 0;
  // With one end null the other stream itself comes back, not a copy. The result must not be put
  // in an Owned pointer here, or b would be freed twice.
  EXPECT_EQ(MakeInBetweenGeoStream(nullptr, b.get(), 0.5f, 2, 3, step), b.get());
  EXPECT_EQ(step, 3);
  EXPECT_EQ(MakeInBetweenGeoStream(b.get(), nullptr, 0.5f, 2, 2, step), b.get());
  EXPECT_EQ(MakeInBetweenGeoStream(b.get(), b.get(), 0.5f, 0, 2, step), nullptr);

  auto empty = Stream({});
  // An empty start is not the same as a null one: the result is a new block the caller frees, and
  // it holds the end's point unblended even at 0.5.
  OwnedGeoStream fromEmpty(MakeInBetweenGeoStream(empty.get(), b.get(), 0.5f, 2, 2, step));
  ASSERT_TRUE(fromEmpty);
  EXPECT_EQ(PointsOf(fromEmpty.get(), 2), (std::vector<XY>{{1, 2}}));
}

}  // namespace
