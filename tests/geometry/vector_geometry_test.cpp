#include "engine/geometry/vector_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/memory.h"
#include "geometry_test_support.h"
#include "headless_screen.h"

namespace {

using namespace geometry_test_support;

TEST(VectorGeometry, AnglesUseTheEnginePi) {
  EXPECT_EQ(VectorAngle(XY{1, 0}, XY{-1, 0}), 3.1415926f);
  EXPECT_EQ(VectorAngle(XYZ{0, 2, 0}, XYZ{0, -1, 0}), 3.1415926f);
  EXPECT_EQ(VectorAngle(XY{1, 0}, XY{2, 0}), 0);
  EXPECT_EQ(VectorAngle(XY{0, 0}, XY{3, 1}), 0);
  EXPECT_NEAR(VectorAngle(XYZ{1, 0, 0}, XYZ{0, 0, 1}), kEngineHalfPi, 1e-6);

  EXPECT_FLOAT_EQ(AngleWithX(XY{0, -1}), float(kEngineTwoPi - std::acos(0.0)));
  EXPECT_EQ(AngleWithX(XY{1, -0.00001f}), 0);
  EXPECT_EQ(AngleWithX(XY{0, 0}), 0);
  EXPECT_FLOAT_EQ(AngleWithX(XY{-1, 0}), 3.1415926f);
  EXPECT_FLOAT_EQ(AngleWithX(XY{0, 1}), float(std::acos(0.0)));
}

TEST(VectorGeometry, LengthsProductsAndNormalisation) {
  EXPECT_DOUBLE_EQ(Distance(XY{3, 4}), 5);
  EXPECT_DOUBLE_EQ(Distance(XYZ{2, 3, 6}), 7);
  EXPECT_FLOAT_EQ(Distance(XY{1, 1}, XY{4, 5}), 5);
  EXPECT_FLOAT_EQ(Distance(XYZ{1, 1, 1}, XYZ{3, 4, 7}), 7);

  XYZ cross;
  CrossProduct(XYZ{1, 0, 0}, XYZ{0, 1, 0}, cross);
  EXPECT_EQ(cross, (XYZ{0, 0, 1}));

  XY q{3, 4};
  Normalization(q);
  ExpectNear(q, XY{0.6f, 0.8f}, 1e-7f);
  XY zero{0, 0};
  Normalization(zero);
  EXPECT_EQ(zero, (XY{0, 0}));
  XY unit{1, 0};
  Normalization(unit);
  EXPECT_EQ(unit, (XY{1, 0}));
  XYZ q3{0, 0, 2};
  Normalization(q3);
  EXPECT_EQ(q3, (XYZ{0, 0, 1}));
}

TEST(VectorGeometry, DistancesToLines) {
  // a = b: the vertical line through b.
  EXPECT_FLOAT_EQ(DistanceToLine(XY{3, 5}, XY{1, 1}, XY{1, 1}), 2);
  EXPECT_FLOAT_EQ(DistanceToLine(XY{3, 5}, XY{0, 1}, XY{7, 1}), 4);
  EXPECT_NEAR(DistanceToLine(XY{0, 2}, XY{0, 0}, XY{2, 2}), std::sqrt(2.0), 1e-6);

  auto pairs = Stream({5, 5, 6, 6, -1, 0, 1, 0});
  const float p[2] = {0, 2};
  EXPECT_FLOAT_EQ(DistanceToLine(p, 1, pairs.get()), 4);  // the square
  EXPECT_EQ(DistanceToLine(p, 2, pairs.get()), kUnsetValue);
  EXPECT_EQ(DistanceToLine(p, -1, pairs.get()), kUnsetValue);
  EXPECT_EQ(DistanceToLine(p, 0, nullptr), kUnsetValue);

  XY foot;
  float dist;
  EXPECT_EQ(DistanceToLine(XY{2, 1}, XY{0, 0}, XY{1, 0}, foot, dist), 0);
  EXPECT_EQ(foot, (XY{2, 0}));
  EXPECT_FLOAT_EQ(dist, 1);
  EXPECT_EQ(DistanceToLine(XY{2, 1}, XY{0, 0}, XY{4, 0}, foot, dist), 1);
  // A point-sized 2D segment is never a hit.
  EXPECT_EQ(DistanceToLine(XY{0, 0}, XY{0, 0}, XY{0.0005f, 0}, foot, dist), 0);
  EXPECT_EQ(foot, (XY{0, 0}));

  XYZ foot3;
  EXPECT_EQ(DistanceToLine(XYZ{1, 1, 5}, XYZ{0, 0, 0}, XYZ{0, 0, 10}, foot3, dist), 1);
  EXPECT_EQ(foot3, (XYZ{0, 0, 5}));
  EXPECT_FLOAT_EQ(dist, std::sqrt(2.0f));
  // A point-sized 3D segment is a hit when p lies on it.
  EXPECT_EQ(DistanceToLine(XYZ{1, 1, 1}, XYZ{1, 1, 1}, XYZ{1, 1, 1.00001f}, foot3, dist), 1);
  EXPECT_EQ(DistanceToLine(XYZ{2, 1, 1}, XYZ{1, 1, 1}, XYZ{1, 1, 1}, foot3, dist), 0);
  EXPECT_EQ(foot3, (XYZ{1, 1, 1}));
  EXPECT_FLOAT_EQ(dist, 1);
}

TEST(VectorGeometry, FeetOfPerpendiculars) {
  XY foot;
  EXPECT_EQ(CalculateFoot(XY{1, 5}, XY{1, 0}, XY{4, 3}, foot), 1);
  EXPECT_EQ(foot, (XY{1, 3}));
  EXPECT_EQ(CalculateFoot(XY{0, 2}, XY{3, 2}, XY{4, 0}, foot), 0);
  EXPECT_EQ(foot, (XY{4, 2}));
  EXPECT_EQ(CalculateFoot(XY{0, 0}, XY{2, 2}, XY{2, 0}, foot), 1);
  ExpectNear(foot, XY{1, 1});

  ExpectNear(GetFoot(XYZ{1, 5, 1}, XYZ{0, 0, 0}, XYZ{0, 2, 0}), XYZ{0, 5, 0});
  ExpectNear(GetFoot(XY{3, 3}, XY{0, 1}, XY{1, 0}), XY{3, 1});
  EXPECT_EQ(GetFoot(XY{3, 3}, XY{0, 1}, XY{0, 0}), (XY{0, 1}));
}

TEST(VectorGeometry, SegmentIntersections) {
  XY out;
  EXPECT_EQ(GetIntersection(XY{0, 0}, XY{2, 2}, XY{0, 2}, XY{2, 0}, out, 0), 1);
  ExpectNear(out, XY{1, 1});
  EXPECT_EQ(GetIntersection(XY{0, 0}, XY{1, 1}, XY{2, 0}, XY{3, -1}, out, 0), 0);
  EXPECT_EQ(GetIntersection(XY{0, 0}, XY{1, 1}, XY{2, 0}, XY{3, -1}, out, 1), 1);
  ExpectNear(out, XY{1, 1});
  // A second segment that starts on the first one's end returns that point.
  EXPECT_EQ(GetIntersection(XY{0, 0}, XY{1, 1}, XY{1, 1}, XY{5, -7}, out, 0), 1);
  EXPECT_EQ(out, (XY{1, 1}));
  // Parallel segments never meet.
  EXPECT_EQ(GetIntersection(XY{0, 0}, XY{1, 1}, XY{0, 1}, XY{1, 2}, out, 1), 0);
  // A horizontal and a vertical second segment.
  EXPECT_EQ(GetIntersection(XY{0, 0}, XY{2, 2}, XY{0, 1}, XY{5, 1}, out, 0), 1);
  ExpectNear(out, XY{1, 1});
  EXPECT_EQ(GetIntersection(XY{0, 0}, XY{2, 2}, XY{1, -3}, XY{1, 3}, out, 0), 1);
  ExpectNear(out, XY{1, 1});
  EXPECT_EQ(GetIntersection(XY{0, 0}, XY{0, 1}, XY{0, 0}, XY{0, 0}, out, 0), 1);  // c on a
  // A zero-length first segment.
  EXPECT_EQ(GetIntersection(XY{3, 3}, XY{3, 3}, XY{0, 0}, XY{1, 5}, out, 1), 0);
}

TEST(VectorGeometry, CollinearSegmentIntersections) {
  XY out;
  // Two horizontal segments on one line: a when it lies on c-d, else b.
  EXPECT_EQ(GetIntersection(XY{1, 0}, XY{5, 0}, XY{0, 0}, XY{3, 0}, out, 0), 1);
  EXPECT_EQ(out, (XY{1, 0}));
  EXPECT_EQ(GetIntersection(XY{-2, 0}, XY{2, 0}, XY{0, 0.5f}, XY{3, 0.5f}, out, 0), 0);
  EXPECT_EQ(GetIntersection(XY{-2, 0}, XY{2, 0}, XY{0.5f, 0}, XY{3, 0}, out, 0), 1);
  EXPECT_EQ(out, (XY{2, 0}));
  EXPECT_EQ(GetIntersection(XY{-2, 0}, XY{-1, 0}, XY{0.5f, 0}, XY{3, 0}, out, 0), 0);
  EXPECT_EQ(GetIntersection(XY{-2, 0}, XY{-1, 0}, XY{0.5f, 0}, XY{3, 0}, out, 1), 1);
  EXPECT_EQ(out, (XY{-2, 0}));
  // Two vertical segments on one line.
  EXPECT_EQ(GetIntersection(XY{1, 0}, XY{1, 4}, XY{1, 2}, XY{1, 9}, out, 0), 1);
  EXPECT_EQ(out, (XY{1, 4}));
  EXPECT_EQ(GetIntersection(XY{1, 0}, XY{1, 4}, XY{2, 2}, XY{2, 9}, out, 0), 0);
}

TEST(VectorGeometry, PolylineCrossings) {
  // A zigzag that the segment from (0, 1) to (10, 1) crosses twice.
  auto zigzag = Stream({0, 0, 2, 2, 4, 0, 6, 2});
  XY dir;
  int index = -1;
  XY hit = IntersectionPoint(zigzag.get(), XY{0, 1}, XY{10, 1}, dir, index);
  ExpectNear(hit, XY{1, 1});
  EXPECT_EQ(index, 1);
  EXPECT_EQ(dir, (XY{2, 2}));

  index = 7;
  hit = IntersectionPoint(zigzag.get(), XY{0, 5}, XY{10, 5}, dir, index);
  EXPECT_EQ(hit, unsetPoint);
  EXPECT_EQ(dir, unsetPoint);
  EXPECT_EQ(index, 7);

  // Beyond q: only the ray finds it.
  auto wall = Stream({5, -1, 5, 1});
  hit = IntersectionPoint(wall.get(), XY{0, 0}, XY{1, 0}, dir, index);
  EXPECT_EQ(hit, unsetPoint);
  hit = IntersectionPointEx(wall.get(), XY{0, 0}, XY{1, 0}, dir);
  ExpectNear(hit, XY{5, 0});
  EXPECT_EQ(IntersectionPointEx(wall.get(), XY{0, 0}, XY{-1, 0}, dir), unsetPoint);

  EXPECT_EQ(IntersectionPointEx(nullptr, XY{0, 0}, XY{1, 0}, dir), unsetPoint);
  auto single = Stream({1, 1});
  EXPECT_EQ(IntersectionPointEx(single.get(), XY{0, 0}, XY{1, 0}, dir), unsetPoint);
  // A zero-length query never hits.
  EXPECT_EQ(IntersectionPoint(wall.get(), XY{5, 0}, XY{5, 0}, dir, index), unsetPoint);
}

TEST(VectorGeometry, ParallelAndDirectionTests) {
  EXPECT_EQ(ParallelTest(XY{1, 2}, XY{-2, -4}, 0), 1);
  EXPECT_EQ(ParallelTest(XY{0, 0}, XY{1, 2}, 7), 7);
  EXPECT_EQ(ParallelTest(XY{1, 2}, XY{2, 5}, 1), 0);
  EXPECT_EQ(ParallelTest(XY{0, 3}, XY{0, -1}, 0), 1);
  EXPECT_EQ(ParallelTest(XYZ{1, 2, 0}, XYZ{2, 4, 1}, 0), 0);
  EXPECT_EQ(ParallelTest(XYZ{2, 4, 6}, XYZ{1, 2, 3}, 0), 1);
  EXPECT_EQ(ParallelTest(XYZ{0, 0, 3}, XYZ{0, 0, -1}, 0), 1);
  EXPECT_EQ(ParallelTest(XYZ{0, 2, 4}, XYZ{0, 1, 2}, 0), 1);
  EXPECT_EQ(ParallelTest(XYZ{1, 2, 4}, XYZ{0, 1, 2}, 0), 0);
  EXPECT_EQ(ParallelTest(XYZ{0, 0, 0}, XYZ{0, 1, 2}, 5), 5);

  EXPECT_EQ(DirectionTest(XY{1, 0}, XY{0, 1}), 0);  // exactly a right angle
  EXPECT_EQ(DirectionTest(XY{1, 0}, XY{1, 1}), 1);
  EXPECT_EQ(DirectionTest(XY{1, 0.1f}, XY{1, -0.1f}), 1);  // across the x axis
  EXPECT_EQ(DirectionTest(XY{1, 0}, XY{-1, 0.1f}), 0);
  EXPECT_EQ(DirectionTest(XYZ{1, -1, 0}, XYZ{1, 1, 0}), 0);
  EXPECT_EQ(DirectionTest(XYZ{1, 0, 2}, XYZ{3, 5, 0}), 1);
}

class PolylineDirection : public HeadlessScreen {};

TEST_F(PolylineDirection, LookAheadDirections) {
  // At the last point: the step back to the previous distinct point.
  auto line = Stream({0, 0, 0, 1, 0, 0, 1, 0, 0});
  ExpectNear(Get3DDirection(2, line.get()), XYZ{1, 0, 0});
  ExpectNear(Get3DDirection(9, line.get()), XYZ{1, 0, 0});  // clamped
  // A point followed by two coincident ones skips them.
  auto bend = Stream({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0});
  ExpectNear(Get3DDirection(0, bend.get()), XYZ{0, 1, 0});
  EXPECT_EQ(Get3DDirection(0, nullptr), unsetPoint3);
  auto same = Stream({1, 1, 1, 1, 1, 1});
  EXPECT_EQ(Get3DDirection(0, same.get()), zeroVector3);

  auto flat = Stream({0, 0, 0, 2, 0, 2});
  ExpectNear(Get2DDirection(0, flat.get()), XYZ{0, 1, 0});
  ExpectNear(Get2DDirection(2, flat.get()), XYZ{0, 1, 0});  // turned back
  EXPECT_EQ(Get2DDirection(3, flat.get()), unsetPoint3);   // outside the stream
  EXPECT_EQ(Get2DDirection(-1, flat.get()), unsetPoint3);
  auto one = Stream({4, 4});
  EXPECT_EQ(Get2DDirection(0, one.get()), zeroVector3);
}

TEST_F(PolylineDirection, TwoSidedDirections) {
  XYZStream* s = NewXYZStream(4);
  for (int i = 0; i < 4; ++i) (*s)[i] = XYZ{float(i), float(i), 0};
  for (int i = 0; i < 4; ++i) ExpectNear(GetDirection(i, s), XYZ{float(M_SQRT1_2), float(M_SQRT1_2), 0});
  // A corner gives the bisector of the unit directions in and out.
  (*s)[2] = XYZ{1, 3, 0};
  (*s)[1] = XYZ{1, 1, 0};
  (*s)[0] = XYZ{-1, 1, 0};
  ExpectNear(GetDirection(1, s), XYZ{float(M_SQRT1_2), float(M_SQRT1_2), 0});
  EXPECT_EQ(GetDirection(4, s), unsetPoint3);
  EXPECT_EQ(GetDirection(-1, s), unsetPoint3);
  MemFree(s);
  EXPECT_EQ(GetDirection(0, nullptr), unsetPoint3);
}

TEST(VectorGeometry, LengthsAndAnglesAboutAnAxis) {
  const XYZ a{1, 2, 3}, b{4, 0, 7};
  EXPECT_FLOAT_EQ(LengthOnAxis(a, b, XYZ{0, 0, 1}), 4);
  EXPECT_FLOAT_EQ(LengthOnAxis(a, b, XYZ{0, 0, -1}), -4);
  EXPECT_NEAR(LengthOnAxis(a, b, XYZ{1, 0, 0}), 3, 1e-5);
  EXPECT_NEAR(LengthOnAxis(a, b, XYZ{0, 2, 0}), -2, 1e-5);

  const XYZ centre{1, 1, 0};
  EXPECT_NEAR(GetAngle(XYZ{2, 1, 0}, XYZ{1, 2, 0}, centre, XYZ{0, 0, 1}), kEngineHalfPi, 1e-6);
  EXPECT_NEAR(GetAngle(XYZ{1, 2, 0}, XYZ{2, 1, 0}, centre, XYZ{0, 0, 1}), -kEngineHalfPi, 1e-6);
  // About x, from +y toward +z.
  EXPECT_NEAR(GetAngle(XYZ{0, 1, 0}, XYZ{0, 0, 1}, XYZ{0, 0, 0}, XYZ{1, 0, 0}), kEngineHalfPi, 1e-5);
  EXPECT_EQ(GetAngle(XYZ{1.001f, 1, 0}, XYZ{1, 2, 0}, centre, XYZ{0, 0, 1}), 0);  // too near the centre
}

TEST(VectorGeometry, MirroringAndRectangles) {
  auto s = Stream({0, 0, 4, 1});
  HFlipPoints(2, s.get(), kUnsetValue);
  EXPECT_EQ((*s)[0], 4);
  EXPECT_EQ((*s)[2], 0);
  auto t = Stream({0, 0, 4, 1});
  HFlipPoints(2, t.get(), 1);
  EXPECT_EQ((*t)[0], 2);
  EXPECT_EQ((*t)[2], -2);
  VFlipPoints(2, t.get(), 0);
  EXPECT_EQ((*t)[3], -1);
  auto z = Stream({0, 0, 1, 0, 0, 5});
  ZFlipPoints(z.get(), kUnsetValue);
  EXPECT_EQ((*z)[2], 5);
  EXPECT_EQ((*z)[5], 1);

  auto empty = Stream({});
  HFlipPoints(2, empty.get(), kUnsetValue);
  HFlipPoints(0, t.get(), 1);
  VFlipPoints(1, t.get(), 1);
  HFlipPoints(2, nullptr, 1);
  EXPECT_EQ((*t)[0], 2);

  XYWH r{10, 10, 20, 20};
  AdjustRect(r, 4);
  EXPECT_EQ(r, (XYWH{8, 8, 24, 24}));
}

TEST(VectorGeometry, SymmetricPoints) {
  XY out;
  // Slopes 1 and 1 through a = (0, 0) and its mirror (2, 0).
  CalcSymPoint(out, XY{0, 0}, XY{1, 0}, XY{1, 0}, 1, 1);
  ExpectNear(out, XY{1, 1});
  CalcSymPoint(out, XY{0, 0}, XY{1, 1}, XY{2, 1}, 0, 3);
  EXPECT_EQ(out, (XY{3, 0}));
  CalcSymPoint(out, XY{0, 0}, XY{1, 1}, XY{2, 1}, 3, 0);
  EXPECT_EQ(out, (XY{0, 2}));
  CalcSymPoint(out, XY{0, 0}, XY{1, 1}, XY{2, 1}, 2, -2);
  EXPECT_EQ(out, unsetPoint);
}

}  // namespace
