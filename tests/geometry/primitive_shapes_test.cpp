// The point builders of the shape primitives: how many points each makes
// for its parameters, where the corners and ends lie, and that counts past
// the limit are refused before anything is allocated.
#include "engine/geometry/primitive_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

float DistanceBetween(XY p, XY q) { return std::hypot(p.x - q.x, p.y - q.y); }

TEST(PrimitiveShapes, SweptShapesCountTheirPointsAndCloseAsAsked) {
  struct Case {
    const char* what;
    std::vector<XY> points;
    size_t count;
    bool endsWhereItStarts;
  };
  const Case cases[] = {
      {"full circle", CircleShapePoints(0.5f, 0, 6.2831852, 20, ArcEnd::kPie), 20, true},
      {"open arc", CircleShapePoints(0.5f, 0, 1.0, 20, ArcEnd::kOpen), 20, false},
      {"closed arc", CircleShapePoints(0.5f, 0, 1.0, 20, ArcEnd::kClosed), 21, true},
      {"pie arc", CircleShapePoints(0.5f, 0, 1.0, 20, ArcEnd::kPie), 22, true},
      // A sweep of 0 is a whole ellipse: n steps and the first point again.
      {"ellipse of sweep 0", EllipseShapePoints(0.5f, 0.3f, 0, 0, 20, ArcEnd::kOpen), 21, true},
      {"ellipse arc", EllipseShapePoints(0.5f, 0.3f, 0, 1.0, 20, ArcEnd::kClosed), 21, true},
      {"spiral", SpiralShapePoints(0.1f, 0, 12.5663704, SpiralPointCount(12.5663704), false), 87, false},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.points.size(), c.count) << c.what;
    EXPECT_EQ(DistanceBetween(c.points.front(), c.points.back()) < 1e-5f, c.endsWhereItStarts) << c.what;
  }
  // The pie passes through the origin before it closes.
  const std::vector<XY> pie = CircleShapePoints(0.5f, 0, 1.0, 20, ArcEnd::kPie);
  EXPECT_EQ(DistanceBetween(pie[20], XY{0, 0}), 0);
}

TEST(PrimitiveShapes, SpiralsTurnThirtyPointsATurnAndGrowByTheirStep) {
  // trunc(6.28…) = 6 radians, 0.955 turns: trunc(1.955 × 30) = 58.
  EXPECT_EQ(SpiralPointCount(6.2831852), 58);
  EXPECT_EQ(SpiralPointCount(-6.2831852), 58);
  EXPECT_EQ(SpiralPointCount(12.5663704), 87);
  EXPECT_EQ(SpiralPointCount(std::numeric_limits<double>::infinity()), 0);
  EXPECT_TRUE(SpiralShapePoints(0.1f, 0, 1e12, SpiralPointCount(1e12), false).empty());
  // An Archimedean spiral's radius grows by a each turn; a logarithmic one
  // with a = 0 is a circle of radius 0.1.
  const std::vector<XY> growing = SpiralShapePoints(0.2f, 0, 12.5663704, 9, false);
  EXPECT_NEAR(DistanceBetween(growing.back(), XY{0, 0}), 0.4f, 1e-5);
  for (XY p : SpiralShapePoints(0, 0, 3.0, 7, true)) EXPECT_NEAR(DistanceBetween(p, XY{0, 0}), 0.1f, 1e-6);
}

TEST(PrimitiveShapes, ThePentagonRingHasItsMidpointsOnTheSides) {
  const std::vector<XY> ring = PolygonRing(5, 0.5f, 0, 0.4045f, 0.62831852);
  ASSERT_EQ(ring.size(), 11u);
  // Each inner vertex lies halfway between its outer neighbours.
  for (int i = 0; i < 5; ++i) {
    const XY a = ring[size_t(2 * i)], b = ring[size_t(2 * i + 2)], m = ring[size_t(2 * i + 1)];
    EXPECT_NEAR(m.x, (a.x + b.x) / 2, 1e-4) << i;
    EXPECT_NEAR(m.y, (a.y + b.y) / 2, 1e-4) << i;
  }
  EXPECT_EQ(ClosedCatmullRom(ring, 10).size(), 101u);
  EXPECT_EQ(SubdividedRing(ring, 2).size(), 31u);
  // A smoothed ring passes through its vertices and ends on its start.
  const std::vector<XY> smooth = ClosedCatmullRom(ring, 10);
  EXPECT_NEAR(DistanceBetween(smooth[10], ring[1]), 0, 1e-6);
  EXPECT_NEAR(DistanceBetween(smooth.back(), ring.front()), 0, 1e-6);
}

TEST(PrimitiveShapes, RectangleCornersCountAsTheirStyleSays) {
  struct Case {
    const char* what;
    RectShape rect;
    size_t count;
  };
  const Case cases[] = {
      {"square corners", {0.5f, 0.5f, 0, kCornerRound, false, -1}, 9},
      {"square with a step", {0.3f, 0.1f, 0, kCornerRound, false, 4}, 33},
      {"round, no step", {0.5f, 0.5f, 0.5f, kCornerRound, false, -1}, 53},
      {"round, roundness 1, step 10", {0.5f, 0.5f, 1, kCornerRound, false, 10}, 45},
      {"curve in", {1, 1, 0.5f, kCornerCurveIn, false, -1}, 53},
      {"cross, no step", {1, 1, 0.5f, kCornerCross, false, 0}, 17},
      {"cross, step 10", {1, 1, 0.5f, kCornerCross, false, 10}, 8 * 5 + 8 * 5 + 1},
      {"bevel, no step", {1, 1, 0.5f, kCornerBevel, false, -1}, 13},
      {"bevel, step 10", {1, 1, 0.5f, kCornerBevel, false, 10}, 89},
      {"style outside the enumeration", {1, 1, 0.5f, 7, false, 10}, 0},
      {"style outside, square", {1, 1, 0, 7, false, -1}, 9},
      {"not a number", {std::numeric_limits<float>::quiet_NaN(), 1, 0.5f, kCornerRound, false, 10}, 0},
  };
  for (const Case& c : cases) {
    const std::vector<XY> points = RectShapePoints(c.rect);
    ASSERT_EQ(points.size(), c.count) << c.what;
    if (c.count == 0) continue;
    EXPECT_NEAR(DistanceBetween(points.front(), XY{c.rect.a / 2, 0}), 0, 1e-6) << c.what;
    EXPECT_NEAR(DistanceBetween(points.back(), points.front()), 0, 1e-6) << c.what;
  }
}

TEST(PrimitiveShapes, CornerShapesLieWhereTheirStyleBendsThem) {
  // Roundness 1: every point on the ellipse of the half sizes.
  for (XY p : RectShapePoints({0.6f, 0.4f, 1, kCornerRound, false, 10}))
    EXPECT_NEAR(p.x * p.x / 0.09f + p.y * p.y / 0.04f, 1, 1e-4);
  // CurveIn: the top-right corner on the circle of 0.25 about (0.5, 0.5).
  const std::vector<XY> in = RectShapePoints({1, 1, 0.5f, kCornerCurveIn, false, -1});
  for (size_t i = 2; i < 12; ++i) EXPECT_NEAR(DistanceBetween(in[i], XY{0.5f, 0.5f}), 0.25f, 1e-5) << i;
  // Symmetry: corners as wide as high, the smaller extent.
  const std::array<XY, 8> nodes = RectNodePoints({1, 0.5f, 0.4f, kCornerRound, true, -1});
  EXPECT_NEAR(nodes[1].y, 0.25f - 0.1f, 1e-6);
  EXPECT_NEAR(nodes[2].x, 0.5f - 0.1f, 1e-6);
}

TEST(PrimitiveShapes, MeshBordersAndGridLinesPairAcross) {
  EXPECT_EQ(MeshBorder(0.5f, 0.4f, 1, 1).size(), 5u);
  EXPECT_TRUE(MeshGridLines(1, 1).empty());
  const std::vector<std::pair<int, int>> lines = MeshGridLines(2, 3);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::make_pair(1, 7));
  // Every grid line runs straight across the border.
  const std::vector<XY> border = MeshBorder(0.5f, 0.4f, 2, 3);
  ASSERT_EQ(border.size(), 11u);
  for (size_t k = 0; k < 2; ++k) EXPECT_FLOAT_EQ(border[size_t(lines[k].first)].y, border[size_t(lines[k].second)].y);
  EXPECT_FLOAT_EQ(border[size_t(lines[2].first)].x, border[size_t(lines[2].second)].x);
}

TEST(PrimitiveShapes, HugeCountsAreRefusedBeforeAllocation) {
  const int huge = std::numeric_limits<int>::max();
  EXPECT_TRUE(CircleShapePoints(0.5f, 0, 1, huge, ArcEnd::kPie).empty());
  EXPECT_TRUE(EllipseShapePoints(0.5f, 0.3f, 0, 0, huge, ArcEnd::kOpen).empty());
  EXPECT_TRUE(PolygonRing(huge, 0.5f, 0, 0.4f, 0).empty());
  EXPECT_TRUE(PolygonRing(-3, 0.5f, 0, 0.4f, 0).empty());
  const std::vector<XY> ring = PolygonRing(10000, 0.5f, 0, 0.4f, 0);
  EXPECT_TRUE(ClosedCatmullRom(ring, 65536).empty());
  EXPECT_TRUE(SubdividedRing(ring, 65536).empty());
  EXPECT_TRUE(MeshBorder(1, 1, huge, huge).empty());
  EXPECT_TRUE(MeshGridLines(huge, 2).empty());
  EXPECT_TRUE(RectShapePoints({1, 1, 0, kCornerRound, false, huge}).empty());
  EXPECT_TRUE(RectShapePoints({1, 1, 0.5f, kCornerBevel, false, huge}).empty());
  for (int32_t style : {kCornerRound, kCornerCurveIn, kCornerCross, kCornerBevel})
    EXPECT_TRUE(RectShapePoints({1, 1, 0.0002f, style, false, huge}).empty()) << style;
}

}  // namespace
