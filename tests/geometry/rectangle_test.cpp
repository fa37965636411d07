/*
 * Checks float rectangles given by corner and size, integer rectangles given by their edges,
 * distances to segments, and hit tests on polygon outlines. The two rectangle kinds follow
 * different edge and emptiness rules, and the cases pin down where they part. Polygon points are
 * packed into coordinate streams and passed to the hit test. Its answers are compared with
 * hand-worked cases, then with two plain double-precision functions, one for inside and one for
 * edge distance. Points close to an edge are left out of those comparisons, because there the hit
 * test may report an edge or vertex instead of the inside.
 */
#include "engine/geometry/rectangle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/memory.h"
#include "engine/core/random.h"
#include "engine/geometry/hit_test.h"
#include "geometry_test_support.h"
#include "headless_screen.h"

namespace {

using namespace geometry_test_support;

// For tests whose results depend on the screen metrics, such as the horizontal scale.
class RectangleTest : public HeadlessScreen {};

// With left and top included and right and bottom not, a point on the border between two adjoining
// rectangles belongs to just one of them.
TEST(FloatRectangles, PointInRectIncludesOnlyLeftAndTopEdges) {
  EXPECT_TRUE(PointInRect(0, 0, 0, 0, 10, 10));
  EXPECT_TRUE(PointInRect(9.99f, 5, 0, 0, 10, 10));
  EXPECT_FALSE(PointInRect(10, 5, 0, 0, 10, 10));
  EXPECT_FALSE(PointInRect(5, 10, 0, 0, 10, 10));
  EXPECT_FALSE(PointInRect(-0.01f, 5, 0, 0, 10, 10));
}

TEST(FloatRectangles, IntersectionsAndUnions) {
  XYWH out;
  // The overlap spans x 5 to 10 and y 2 to 6, hence width 5 and height 4.
  EXPECT_EQ(IntersectRect(out, XYWH{0, 0, 10, 10}, XYWH{5, 2, 10, 4}), 1);
  EXPECT_EQ(out, (XYWH{5, 2, 5, 4}));
  // Touching rectangles meet with zero width.
  EXPECT_EQ(IntersectRect(out, XYWH{0, 0, 10, 10}, XYWH{10, 0, 5, 5}), 1);
  EXPECT_EQ(out, (XYWH{10, 0, 0, 5}));
  EXPECT_EQ(RectIntersect(XYWH{0, 0, 10, 10}, XYWH{10, 0, 5, 5}), 1);
  // Filled with ones first, so that the zero rectangle expected below must have been written by
  // the failing call.
  out = XYWH{1, 1, 1, 1};
  EXPECT_EQ(IntersectRect(out, XYWH{0, 0, 10, 10}, XYWH{11, 0, 5, 5}), 0);
  EXPECT_EQ(out, zeroRect);
  EXPECT_EQ(RectIntersect(XYWH{0, 0, 10, 10}, XYWH{11, 0, 5, 5}), 0);

  // Empty inputs are not ignored by the union.
  EXPECT_EQ(UnionRect(out, XYWH{0, 0, 0, 0}, XYWH{10, 10, 5, 5}), 1);
  // The empty rectangle still counts as the point (0, 0), so the union stretches from there to
  // (15, 15).
  EXPECT_EQ(out, (XYWH{0, 0, 15, 15}));
  // Two empty rectangles at the same point span nothing, which gives 0 and a cleared result.
  EXPECT_EQ(UnionRect(out, XYWH{3, 3, 0, 0}, XYWH{3, 3, 0, 0}), 0);
  EXPECT_EQ(out, zeroRect);
  EXPECT_EQ(RectUnion(XYWH{3, 3, 0, 0}, XYWH{3, 3, 0, 0}), 0);
  EXPECT_EQ(RectUnion(XYWH{3, 3, 0, 0}, XYWH{3, 3, 1, 1}), 1);

  EXPECT_EQ(RectContain(XYWH{0, 0, 10, 10}, XYWH{0, 0, 10, 10}), 1);
  // Equal edges still count as contained, as the line before shows; here the height breaks it,
  // since 2 + 9 = 11 passes 10.
  EXPECT_EQ(RectContain(XYWH{0, 0, 10, 10}, XYWH{2, 2, 8, 9}), 0);
}

TEST_F(RectangleTest, MakingRectangles) {
  const float pixel = 1.0f / 96;
  XYWH r;
  // The two corners may come in either order. The smaller coordinates become the position, and one
  // pixel is added to the difference: 3 − 1 + 1/96.
  MakeXYWH(r, 3, 4, 1, 2);
  EXPECT_EQ(r.x, 1);
  EXPECT_EQ(r.y, 2);
  EXPECT_FLOAT_EQ(r.w, 2 + pixel);
  EXPECT_FLOAT_EQ(r.h, 2 + pixel);

  MakeRECT(XY{1, 2}, WH{3, 4}, r);
  EXPECT_EQ(r, (XYWH{1, 2, 3, 4}));

  // Right and bottom name the last pixel covered, one less than position plus size: 10 pixels from
  // 0 end at 9, and (1 + 1) × 96 − 1 = 191 on the next line.
  EXPECT_EQ(MakeRECT(0, 0, 10 * pixel, 10 * pixel), (RECT{0, 0, 9, 9}));
  EXPECT_EQ(MakeRECT(1, 0.5f, 1, 1), (RECT{96, 48, 191, 143}));
  // Corner points are converted as they are, without taking off a pixel: 2 × 96 = 192.
  EXPECT_EQ(MakeRECTFromPoints(2, 1, 1, 0.5f), (RECT{96, 48, 192, 96}));

  // Only the horizontal scale changes, so the right edge becomes 10 × 2 − 1 = 19 while the bottom
  // stays at 9.
  Modify([](ScreenMetrics& m) { m.scaleX = 2; });
  EXPECT_EQ(MakeRECT(0, 0, 10 * pixel, 10 * pixel), (RECT{0, 0, 19, 9}));
  // Saturated conversions never wrap around.
  EXPECT_EQ(MakeRECT(-1e30f, 0, 0, 0).right, INT32_MIN);
}

TEST(IntegerRectangles, InclusiveIntersectionAndWindowSystemRules) {
  RECT out;
  // Here right and bottom belong to the rectangle, so the two share the single pixel (9, 9).
  EXPECT_EQ(IntersectRect(out, RECT{0, 0, 9, 9}, RECT{9, 9, 20, 20}), 1);
  EXPECT_EQ(out, (RECT{9, 9, 9, 9}));
  // The window system's rule: right and bottom exclusive, so no overlap.
  EXPECT_EQ(RectIntersect(RECT{0, 0, 9, 9}, RECT{9, 9, 20, 20}), 0);
  EXPECT_EQ(RectIntersect(RECT{0, 0, 10, 10}, RECT{9, 9, 20, 20}), 1);
  out = RECT{1, 1, 1, 1};
  EXPECT_EQ(IntersectRect(out, RECT{0, 0, 9, 9}, RECT{10, 0, 20, 9}), 0);
  EXPECT_EQ(out, (RECT{0, 0, 0, 0}));

  EXPECT_EQ(RectContain(RECT{0, 0, 9, 9}, RECT{0, 0, 9, 9}), 1);
  EXPECT_EQ(RectContain(RECT{0, 0, 9, 9}, RECT{1, 1, 10, 5}), 0);

  // Unions leave empty rectangles out.
  EXPECT_EQ(UnionRect(out, RECT{0, 0, 0, 0}, RECT{10, 10, 15, 15}), 1);
  EXPECT_EQ(out, (RECT{10, 10, 15, 15}));
  EXPECT_EQ(UnionRect(out, RECT{0, 0, 5, 5}, RECT{10, 10, 15, 15}), 1);
  EXPECT_EQ(out, (RECT{0, 0, 15, 15}));
  // Both count as empty because left equals right, even though the first is 6 high. With nothing
  // left to unite, the result is 0 and the output is cleared.
  EXPECT_EQ(UnionRect(out, RECT{3, 3, 3, 9}, RECT{5, 5, 5, 5}), 0);
  EXPECT_EQ(out, (RECT{0, 0, 0, 0}));
  EXPECT_EQ(RectUnion(RECT{3, 3, 3, 9}, RECT{5, 5, 6, 6}), 1);
  EXPECT_EQ(RectUnion(RECT{3, 3, 3, 9}, RECT{5, 5, 5, 5}), 0);
}

// Distances are returned squared: a point 3 above the line gives 9, and a point 2 beyond its end
// gives 4. Callers that compare against a plain distance must square it.
TEST(SegmentDistance, ToEachKindOfSegment) {
  EXPECT_FLOAT_EQ(DistanceFromLine(5, 3, 0, 0, 10, 0), 9);
  EXPECT_FLOAT_EQ(DistanceFromLine(12, 0, 0, 0, 10, 0), 4);
  EXPECT_FLOAT_EQ(DistanceFromLine(3, 14, 0, 0, 0, 10), 25);  // 3 across, 4 beyond the end
  EXPECT_FLOAT_EQ(DistanceFromLine(0, 2, 0, 0, 2, 2), 2);
  // Beyond the end of a sloped segment: measured to that end.
  EXPECT_FLOAT_EQ(DistanceFromLine(4, 3, 0, 0, 2, 2), 5);
  // A segment of no length is treated as its single point: 3² + 4² = 25.
  EXPECT_FLOAT_EQ(DistanceFromLine(3, 4, 0, 0, 0, 0), 25);

  float fx, fy;
  GetSegmentFoot(&fx, &fy, 0, 2, 0, 0, 2, 2);
  EXPECT_FLOAT_EQ(fx, 1);
  EXPECT_FLOAT_EQ(fy, 1);
  // The projection falls before the start of the segment, so the foot is held at the start point.
  GetSegmentFoot(&fx, &fy, -5, 0, 0, 0, 2, 2);
  EXPECT_EQ(fx, 0);
  EXPECT_EQ(fy, 0);
  GetSegmentFoot(&fx, &fy, 5, 7, 0, 0, 10, 0);  // horizontal: the nearest point
  EXPECT_EQ(fx, 5);
  EXPECT_EQ(fy, 0);
  float dx, dy;
  // The offset runs from the foot (5, 0) to the point (5, 7).
  GetSegmentOffset(&dx, &dy, 5, 7, 0, 0, 10, 0);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 7);
}

struct PolygonHit {
  uint32_t hit;
  int index;
};

// Starts both results at values that no case expects from a hit. A returned 0 must therefore have
// been written by the test, and an index still at -99 shows that it was left alone.
PolygonHit HitPolygon(const GeoStream* polygon, float px, float py, uint32_t insideTest, float tolerance) {
  PolygonHit h{99, -99};
  CommonHitTest(polygon, px, py, h.hit, insideTest, tolerance, h.index);
  return h;
}

TEST(CommonHitTest, SquareGivenOpen) {
  auto square = Stream({0, 0, 10, 0, 10, 10, 0, 10});
  struct Case {
    float px, py;
    uint32_t hit;
    int index;
  };
  // Edge i starts at vertex i, so (0, 5) lies on edge 3, the closing edge from (0, 10) back to (0,
  // 0) that the open stream does not spell out. (0, 0.05) is on that edge too, but a vertex within
  // the tolerance wins over an edge.
  const Case cases[] = {
      {5, 5, kHitInside, -99}, {5, 0, kHitEdge, 0},  {10, 10, kHitVertex, 2},
      {15, 5, 0, -99},         {0, 5, kHitEdge, 3},  {0, 0.05f, kHitVertex, 0},
  };
  for (const Case& c : cases) {
    PolygonHit h = HitPolygon(square.get(), c.px, c.py, 1, 0.1f);
    EXPECT_EQ(h.hit, c.hit) << c.px << ", " << c.py;
    EXPECT_EQ(h.index, c.index) << c.px << ", " << c.py;
  }
  // The caller's stream stays open.
  EXPECT_EQ(square->count, 8);
  // Without the inside test only edges and vertices hit.
  EXPECT_EQ(HitPolygon(square.get(), 5, 5, 0, 0.1f).hit, 0u);
  EXPECT_EQ(HitPolygon(square.get(), 5, 0, 0, 0.1f).hit, kHitEdge);
}

TEST(CommonHitTest, OpenAndClosedFormsAgree) {
  auto open = Stream({0, 0, 8, 2, 6, 9, 1, 7});
  auto closed = Stream({0, 0, 8, 2, 6, 9, 1, 7, 0, 0});
  // The grid runs from outside the outline through its interior; steps of 0.5 are exact in float,
  // so both end values are reached.
  for (float y = -1; y <= 10; y += 0.5f) {
    for (float x = -1; x <= 9; x += 0.5f) {
      PolygonHit a = HitPolygon(open.get(), x, y, 1, 0.2f);
      PolygonHit b = HitPolygon(closed.get(), x, y, 1, 0.2f);
      EXPECT_EQ(a.hit, b.hit) << x << ", " << y;
    }
  }
}

TEST(CommonHitTest, BoundsAreCheckedWithoutTolerance) {
  auto square = Stream({0, 0, 10, 0, 10, 10, 0, 10});
  // Within the tolerance of the left edge, but outside the bounds.
  EXPECT_EQ(HitPolygon(square.get(), -0.05f, 5, 1, 0.1f).hit, 0u);
  // As far from the edge as the point before, 0.05, but on the inner side of the bounds.
  EXPECT_EQ(HitPolygon(square.get(), 0.05f, 5, 1, 0.1f).hit, kHitEdge);
  EXPECT_EQ(HitPolygon(nullptr, 0, 0, 1, 0.1f).hit, 0u);
}

TEST(CommonHitTest, ARayThroughAVertexCountsItOnce) {
  // From (5, 9) the slanted ray passes exactly through the corner (10, 10).
  auto square = Stream({0, 0, 10, 0, 10, 10, 0, 10});
  EXPECT_EQ(HitPolygon(square.get(), 5, 9, 1, 0.1f).hit, kHitInside);
  // A vertex inserted where the ray from the centre meets the right edge.
  auto notched = Stream({0, 0, 10, 0, 10, 6, 10, 10, 0, 10});
  EXPECT_EQ(HitPolygon(notched.get(), 5, 5, 1, 0.1f).hit, kHitInside);
  // The ray leaves through the tip (10, 6), the end of the first edge.
  auto spike = Stream({0, 0, 10, 6, 0, 10});
  EXPECT_EQ(HitPolygon(spike.get(), 5, 5, 1, 0.1f).hit, kHitInside);
  // The same with the tip as the first vertex.
  auto tipFirst = Stream({10, 6, 0, 10, 0, 0});
  EXPECT_EQ(HitPolygon(tipFirst.get(), 5, 5, 1, 0.1f).hit, kHitInside);
  // The ray from (2, 2) runs exactly through the dent's vertex (12, 4), where
  // the outline crosses it.
  auto dented = Stream({0, 0, 20, 0, 20, 10, 12, 4, 0, 10});
  EXPECT_EQ(HitPolygon(dented.get(), 2, 2, 1, 0.01f).hit, kHitInside);
  // From outside, the ray enters through a vertex and leaves through an edge.
  uint32_t hit = 0;
  // PolygonInsideTest is called directly here, with streams that repeat their first point. The ray
  // enters at (10, 4) and leaves the right edge at (20, 6): two crossings, so outside.
  auto wedge = Stream({10, 4, 20, 0, 20, 10, 10, 4});
  PolygonInsideTest(wedge.get(), 5, 3, hit, 0.1f);
  EXPECT_EQ(hit, 0u);
  auto closedSquare = Stream({0, 0, 10, 0, 10, 10, 0, 10, 0, 0});
  PolygonInsideTest(closedSquare.get(), 12, 5, hit, 0.1f);
  EXPECT_EQ(hit, 0u);
}

// The textbook even-odd test along a horizontal ray, in double precision.
bool ReferenceInside(const std::vector<XY>& polygon, XY p) {
  bool inside = false;
  const double px = p.x, py = p.y;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const double ax = polygon[i].x, ay = polygon[i].y, bx = polygon[j].x, by = polygon[j].y;
    // An edge counts only if its ends lie on different sides of the ray's height, with an end
    // exactly at that height taken as below. Horizontal edges therefore drop out before the
    // division by by − ay, and an outline passing through a vertex is counted once there.
    if ((ay > py) != (by > py) && px < (bx - ax) * (py - ay) / (by - ay) + ax) inside = !inside;
  }
  return inside;
}

// The distance from p to the nearest edge of the polygon, in double precision.
double ReferenceEdgeDistance(const std::vector<XY>& polygon, XY p) {
  double nearest = INFINITY;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const double ax = polygon[j].x, ay = polygon[j].y, dx = polygon[i].x - ax, dy = polygon[i].y - ay;
    const double length2 = dx * dx + dy * dy;
    // The position of the nearest point along the edge, 0 at its start and 1 at its end, clamped
    // below so that it stays on the edge. An edge of no length uses its start point instead of
    // dividing by zero.
    double t = length2 > 0 ? ((p.x - ax) * dx + (p.y - ay) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    nearest = std::min(nearest, std::hypot(p.x - (ax + t * dx), p.y - (ay + t * dy)));
  }
  return nearest;
}

OwnedGeoStream StreamOf(const std::vector<XY>& points) {
  // The size is in coordinates, two per point, and the points are stored as x, y pairs without
  // closing the outline.
  OwnedGeoStream s(NewGeoStream(2 * int(points.size())));
  for (size_t k = 0; k < points.size(); ++k) {
    (*s)[2 * int(k)] = points[k].x;
    (*s)[2 * int(k) + 1] = points[k].y;
  }
  return s;
}

TEST(CommonHitTest, InsideTestAgreesWithTheTextbookAwayFromEdges) {
  EngineRandom random(11);
  // A remainder of 0 gives -10 and one of 2000 gives 10, in steps of 0.01. The fixed seed repeats
  // the same polygons on each run, and they may cross themselves.
  auto coordinate = [&random] { return float(random.Next() % 2001 - 1000) / 100; };
  for (int round = 0; round < 100; ++round) {
    int n = 3 + random.Next() % 8;
    std::vector<XY> polygon;
    for (int k = 0; k < n; ++k) polygon.push_back(XY{coordinate(), coordinate()});
    OwnedGeoStream s = StreamOf(polygon);
    for (int q = 0; q < 100; ++q) {
      XY p{coordinate(), coordinate()};
      bool nearEdge = false;
      for (int k = 0; k < n; ++k) {
        XY a = polygon[size_t(k)], b = polygon[size_t((k + 1) % n)];
        // The distance is squared, so 0.01 leaves out points closer than 0.1, ten times the
        // tolerance of the hit test. The remainder by n includes the closing edge.
        nearEdge |= DistanceFromLine(p.x, p.y, a.x, a.y, b.x, b.y) < 0.01f;
      }
      if (nearEdge) continue;
      EXPECT_EQ(HitPolygon(s.get(), p.x, p.y, 1, 0.01f).hit, ReferenceInside(polygon, p) ? kHitInside : 0u)
          << round << "/" << q;
    }
  }
}

std::vector<XY> CombPolygon() {
  std::vector<XY> comb{{0, 0}, {33, 0}};
  // Runs for x = 33, 27, 21, 15 and 9, adding a tooth 3 wide and the gap beside it, whose floor is
  // at height 3. The sixth tooth, from 3 to 0, follows after the loop.
  for (float x = 33; x > 3; x -= 6) {
    comb.push_back(XY{x, 12});
    comb.push_back(XY{x - 3, 12});
    comb.push_back(XY{x - 3, 3});
    comb.push_back(XY{x - 6, 3});
  }
  comb.push_back(XY{3, 12});
  comb.push_back(XY{0, 12});
  return comb;
}

// Ten points alternately 10 and 4 from (10, 10), rounded to whole numbers.
std::vector<XY> StarPolygon() {
  std::vector<XY> star;
  for (int k = 0; k < 10; ++k) {
    double angle = 2 * M_PI * k / 10, radius = k % 2 ? 4 : 10;
    star.push_back(
        XY{float(std::round(10 + radius * std::cos(angle))), float(std::round(10 + radius * std::sin(angle)))});
  }
  return star;
}

// Points on a grid over the polygon, and points whose ray (direction (5, 1))
// runs exactly through a vertex, or whose ray's line passes through a vertex
// behind them.
std::vector<XY> QueryPoints(const std::vector<XY>& polygon) {
  std::vector<XY> points;
  for (float y = -1; y <= 21; y += 0.75f)
    for (float x = -1; x <= 34; x += 0.75f) points.push_back(XY{x, y});
  for (XY v : polygon) {
    for (int j = -12; j <= 60; ++j) {
      // Steps of (1.25, 0.25) keep the direction (5, 1) and are exact in float for whole-number
      // vertices. Positive j puts the vertex ahead on the ray, negative j behind it; 0 would be
      // the vertex itself, which lies on the outline.
      if (j != 0) points.push_back(XY{v.x - 1.25f * float(j), v.y - 0.25f * float(j)});
    }
  }
  return points;
}

TEST(CommonHitTest, InsideTestAgreesWithADoublePrecisionCount) {
  const std::vector<XY> polygons[] = {
      {{0, 0}, {20, 0}, {20, 10}, {12, 4}, {0, 10}},  // dented
      {{0, 0}, {20, 0}, {20, 10}, {15, 5}, {10, 10}, {5, 5}, {0, 10}},  // two dents
      StarPolygon(),
      CombPolygon(),
  };
  for (const std::vector<XY>& polygon : polygons) {
    OwnedGeoStream open = StreamOf(polygon);
    std::vector<XY> closedPoints = polygon;
    closedPoints.push_back(polygon.front());
    OwnedGeoStream closed = StreamOf(closedPoints);
    int checked = 0;
    for (XY p : QueryPoints(polygon)) {
      // Twice the tolerance, so rounding cannot turn an expected inside or outside into an edge
      // hit.
      if (ReferenceEdgeDistance(polygon, p) <= 0.02) continue;
      uint32_t expected = ReferenceInside(polygon, p) ? kHitInside : 0u;
      EXPECT_EQ(HitPolygon(open.get(), p.x, p.y, 1, 0.01f).hit, expected)
          << polygon.size() << ": " << p.x << ", " << p.y;
      // Set afresh for each point, so that a hit from the previous one cannot carry over.
      uint32_t hit = 0;
      PolygonInsideTest(closed.get(), p.x, p.y, hit, 0.01f);
      EXPECT_EQ(hit, expected) << polygon.size() << ": " << p.x << ", " << p.y;
      ++checked;
    }
    // Guards against a comparison that passes only because nearly all points were skipped.
    EXPECT_GT(checked, 1000);
  }
}

TEST(CommonHitTest, RayLength) {
  auto square = Stream({0, 0, 10, 0, 10, 10, 0, 10});
  // Both lengths equal twice the larger distance to the ends 0 and 10: 2 × 7 from 3, and 2 × 12
  // from 12.
  EXPECT_EQ(GetHitRayLength(square.get(), 3), 14);
  EXPECT_EQ(GetHitRayLength(square.get(), 12), 24);
}

}  // namespace

TEST(Contain, FindsAKeyAmongTheElements) {
  DynamicStream<int> list(4);
  // An empty list contains nothing and gives 0.
  EXPECT_EQ(Contain(list, 3), 0);
  for (int v : {5, 3, 9}) list.Append(v);
  EXPECT_EQ(Contain(list, 3), 1);
  EXPECT_EQ(Contain(list, 4), 0);
}
