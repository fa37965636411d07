/*
 * Checks the double precision matrices, vectors, segments and polygon hit tests against results
 * worked out by hand. Matrices are flat arrays that are inverted, multiplied and then applied to
 * points. Several functions write to a caller's variable as well as returning a success flag, so
 * the tests look at both, including what is left in the output after a refusal. Some calls use the
 * same object as input and output, which must not change the result.
 */
#include "engine/geometry/double_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/core/memory.h"
#include "tests/geometry/geometry_test_support.h"

using namespace geometry_test_support;

namespace {

// Takes x and y values in turn, two for each vertex. The returned owner frees the stream, so pass
// on its get() only while the owner lives.
Owned<DoubleStream> Polygon(std::initializer_list<double> values) {
  DoubleStream* s = NewDoubleStream(int(values.size()));
  int i = 0;
  for (double v : values) s->Set(i++, v);
  return Owned<DoubleStream>(s);
}

void ExpectMatrixNear(const DoubleMatrix44& m, const DoubleMatrix44& expected) {
  for (size_t k = 0; k < 16; ++k) EXPECT_NEAR(m[k], expected[k], 1e-12) << k;
}

}  // namespace

TEST(DoubleGeometry, InvertsDiagonalIdentityAndGeneralMatricesAndRefusesSingularOnes) {
  DoubleMatrix44 diagonal{2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 5, 0, 0, 0, 0, 10};
  EXPECT_TRUE(InvertDoubleMatrix44(diagonal));
  ExpectMatrixNear(diagonal, {0.5, 0, 0, 0, 0, 0.25, 0, 0, 0, 0, 0.2, 0, 0, 0, 0, 0.1});
  const DoubleMatrix44 identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  DoubleMatrix44 m = identity;
  EXPECT_TRUE(InvertDoubleMatrix44(m));
  ExpectMatrixNear(m, identity);
  // The first element is 0, so an elimination that did not exchange rows would divide by it. The
  // product with the original has to give the identity.
  const DoubleMatrix44 general{0, 2, 1, 4, 3, 0, 7, 1, 2, 5, 0, 3, 1, 1, 1, 0};
  DoubleMatrix44 inverse = general;
  ASSERT_TRUE(InvertDoubleMatrix44(inverse));
  DoubleMatrix44 product;
  MultiplyDoubleMatrix44(general, inverse, product);
  ExpectMatrixNear(product, identity);
  DoubleMatrix44 zeroRow{1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 9, 1, 2, 3};
  EXPECT_FALSE(InvertDoubleMatrix44(zeroRow));
  // Nearly singular: its determinant is lost in rounding for the closed
  // form, and the elimination inverts it.
  const DoubleMatrix44 nearly{1, 2, 3, 4, 2, 4, 6, 8.000001, 0, 1, 0, 0, 0, 0, 1, 1};
  DoubleMatrix44 nearlyInverse = nearly;
  ASSERT_TRUE(InvertDoubleMatrix44(nearlyInverse));
  MultiplyDoubleMatrix44(nearly, nearlyInverse, product);
  // The determinant is about 1e-6 and the inverse has entries in the millions. They magnify
  // rounding errors, hence a looser tolerance than the 1e-12 used elsewhere.
  for (size_t k = 0; k < 16; ++k) EXPECT_NEAR(product[k], identity[k], 1e-8) << k;
}

TEST(DoubleGeometry, InversesIntoAnotherMatrixMatchTheInPlaceOnesAndAreFinite) {
  const DoubleMatrix44 general{0, 2, 1, 4, 3, 0, 7, 1, 2, 5, 0, 3, 1, 1, 1, 0};
  DoubleMatrix44 inPlace = general, into{};
  ASSERT_TRUE(InvertDoubleMatrix44(inPlace));
  ASSERT_TRUE(InvertDoubleMatrix44(general, into));
  ExpectMatrixNear(into, inPlace);
  // Inverses beyond the doubles' range are refused, by the closed form
  // (determinant 0.1) and by the elimination (determinant below the
  // smallest normal double) alike; a huge but regular matrix is inverted.
  const double tiny = 1e-309;
  // In both, 1 / 1e-309 would be 1e309, above the largest double of about 1.8e308. The first
  // determinant is still an ordinary 1e-309 * 1e200 * 1e108 = 0.1, so testing the determinant
  // alone would not catch it.
  for (const DoubleMatrix44& m : {DoubleMatrix44{tiny, 0, 0, 0, 0, 1e200, 0, 0, 0, 0, 1e108, 0, 0, 0, 0, 1},
                                  DoubleMatrix44{tiny, 0, 0, 0, 0, tiny, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}) {
    DoubleMatrix44 out;
    EXPECT_FALSE(InvertDoubleMatrix44(m, out));
  }
  // The determinant would be 1e800 and overflow, yet each inverse entry, 1e-200, is a normal
  // double.
  DoubleMatrix44 huge{1e200, 0, 0, 0, 0, 1e200, 0, 0, 0, 0, 1e200, 0, 0, 0, 0, 1e200};
  ASSERT_TRUE(InvertDoubleMatrix44(huge));
  EXPECT_DOUBLE_EQ(huge[0], 1e-200);
  EXPECT_DOUBLE_EQ(huge[15], 1e-200);
}

TEST(DoubleGeometry, ProductsApplyTheRightFactorFirstAndPointsDivideByW) {
  DoubleMatrix44 translation, rotation, both;
  MakeDoubleTranslation(1, 2, 3, translation);
  // The axis has length 5: only its direction may matter, or the rotated point would be scaled.
  MakeDoubleAxisRotation(3.14159265358979 / 2, Double3{0, 0, 5}, rotation);
  MultiplyDoubleMatrix44(translation, rotation, both);
  // The rotation takes (1, 0, 0) to (0, 1, 0), then the translation gives (1, 3, 3). In the other
  // order x would come out as -2.
  Double3 p{1, 0, 0};
  TransformDoublePoint3D(both, p);
  EXPECT_NEAR(p.x, 1, 1e-12);
  EXPECT_NEAR(p.y, 3, 1e-12);
  EXPECT_NEAR(p.z, 3, 1e-12);
  // The result overwrites the left factor, so the product must not read elements it has already
  // replaced.
  MultiplyDoubleMatrix44(translation, rotation, translation);
  ExpectMatrixNear(translation, both);

  // The last element makes w = 2, which halves the point. With w = 0 in the next matrix the
  // division is left out and y stays 4.
  DoubleMatrix44 halving{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2};
  Double3 q{2, 4, 6};
  TransformDoublePoint3D(halving, q);
  EXPECT_DOUBLE_EQ(q.y, 2);
  DoubleMatrix44 flat{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
  Double3 r{2, 4, 6};
  TransformDoublePoint3D(flat, r);
  EXPECT_DOUBLE_EQ(r.y, 4);

  DoubleMatrix44 moved;
  MakeDoubleTranslation(5, 0, 0, moved);
  Double3 at{1, 1, 1}, direction{0, 2, 0};
  // The position is moved by 5, but the direction is not: a translation has no effect on a
  // direction.
  TransformDoubleVector3D(moved, at, direction);
  EXPECT_DOUBLE_EQ(at.x, 6);
  EXPECT_DOUBLE_EQ(direction.x, 0);
  EXPECT_DOUBLE_EQ(direction.y, 2);

  auto* points = NewXYZAngleStream(1);
  Owned<XYZAngleStream> ownedPoints(points);
  (*points)[0] = XYZAngle{1, 1, 1};
  TransformDoublePoints3D(moved, points);
  EXPECT_DOUBLE_EQ((*points)[0].x, 6);

  DoubleMatrix33 turn;
  MakeDoubleRotation2D(3.14159265358979 / 2, turn);
  Double2 flatPoint{1, 0};
  TransformDoublePoint2D(turn, flatPoint);
  EXPECT_NEAR(flatPoint.x, 0, 1e-12);
  EXPECT_NEAR(flatPoint.y, 1, 1e-12);
  Double3 column{1, 0, 7};
  // Input and output are the same vector: had x been overwritten before y was computed, y would
  // come out as 0.
  TransformDoubleVector3(turn, column, column);
  EXPECT_NEAR(column.y, 1, 1e-12);
  EXPECT_DOUBLE_EQ(column.z, 7);
}

TEST(DoubleGeometry, AnglesLengthsAndNormalising) {
  // The zero vector has no angle, and 100000 marks that; callers must test for it before using the
  // result.
  EXPECT_EQ(DoubleAngleWithX(Double2{0, 0}), 100000);
  // Angles run from 0 to a full turn, so a vector below the x axis gets the full turn minus its
  // acos. The expected values use the shortened constants 6.2831852 and 3.1415926, which
  // EXPECT_DOUBLE_EQ tells apart from a more exact pi.
  EXPECT_DOUBLE_EQ(DoubleAngleWithX(Double2{0, -1}), 6.2831852 - std::acos(0.0));
  EXPECT_DOUBLE_EQ(DoubleAngleWithX(Double2{-3, 0}), 3.1415926);
  EXPECT_DOUBLE_EQ(DoubleAngleWithX(Double2{3, 0}), 0);
  EXPECT_DOUBLE_EQ(DoubleVectorAngle(Double3{1, 0, 0}, Double3{-2, 0, 0}), 3.1415926);
  EXPECT_EQ(DoubleVectorAngle(Double3{0, 0, 0}, Double3{1, 0, 0}), 0);
  Double3 tiny{1e-14, 0, 0};
  // A length of 1e-14 counts as zero: the vector becomes zero instead of being blown up to a unit
  // vector of rounding noise.
  NormalizeDoubleVector3D(tiny);
  EXPECT_EQ(tiny.x, 0);
  Double3 v{0, 3, 4};
  NormalizeDoubleVector3D(v);
  EXPECT_DOUBLE_EQ(v.z, 0.8);
  EXPECT_DOUBLE_EQ(DoubleDistance2D(Double2{1, 1}, Double2{4, 5}), 5);
  EXPECT_DOUBLE_EQ(DoubleLength3D(Double3{2, 3, 6}), 7);
  Double3 cross, between;
  DoubleCrossProduct(Double3{1, 0, 0}, Double3{0, 1, 0}, cross);
  EXPECT_DOUBLE_EQ(cross.z, 1);
  // The point is both returned and stored in between; y is read from one and x from the other.
  EXPECT_DOUBLE_EQ(DoubleInBetween(between, Double3{0, 0, 0}, Double3{4, 8, 0}, 0.25).y, 2);
  EXPECT_DOUBLE_EQ(between.x, 1);
}

TEST(DoubleGeometry, SegmentIntersectionsInEveryOrientation) {
  struct Case {
    Double2 a, b, c, d;
    bool hit;
    Double2 at;
  };
  // Collinear overlap counts as a hit and reports (2, 0), the first segment's end. The lines of
  // the seventh case cross at (1.5, 1.5), beyond the first segment. A segment shrunk to a point
  // misses when it is the first, even at a shared point, but hits as the second when it lies on
  // the first.
  const std::vector<Case> cases = {
      {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},  {{1, -1}, {1, 1}, {0, 0}, {5, 0}, true, {1, 0}},
      {{-1, 1}, {1, 1}, {0, 0}, {0, 5}, true, {0, 1}}, {{0, 0}, {2, 0}, {1, 0}, {5, 0}, true, {2, 0}},
      {{0, 0}, {2, 0}, {1, 1}, {5, 1}, false, {}},     {{0, 0}, {1, 1}, {0, 1}, {1, 2}, false, {}},
      {{0, 0}, {1, 1}, {3, 0}, {0, 3}, false, {}},     {{0, 0}, {0, 0}, {0, 0}, {1, 1}, false, {}},
      {{0, 0}, {4, 0}, {3, 0}, {3, 0}, true, {3, 0}},
  };
  for (const Case& c : cases) {
    Double2 out{kDoubleUnset, kDoubleUnset};
    EXPECT_EQ(IntersectDoubleSegments(c.a, c.b, c.c, c.d, out), c.hit);
    if (c.hit) {
      EXPECT_NEAR(out.x, c.at.x, 1e-12);
      EXPECT_NEAR(out.y, c.at.y, 1e-12);
    }
  }
  Double2 foot;
  EXPECT_TRUE(CalculateDoubleFoot(Double2{0, 0}, Double2{4, 4}, Double2{0, 4}, foot));
  EXPECT_DOUBLE_EQ(foot.x, 2);
  // The foot lies at y = 5, past the segment's end at 4. The call returns false but still writes
  // it, so test the result before relying on the foot.
  EXPECT_FALSE(CalculateDoubleFoot(Double2{0, 0}, Double2{0, 4}, Double2{1, 5}, foot));
  EXPECT_DOUBLE_EQ(foot.y, 5);
}

TEST(DoubleGeometry, PolygonHitsVerticesEdgesAndInside) {
  auto square = Polygon({0, 0, 10, 0, 10, 10, 0, 10});
  auto withVertex = Polygon({0, 0, 10, 0, 10, 5, 10, 10, 0, 10});
  struct Case {
    const DoubleStream* polygon;
    double x, y;
    int flags, index;
  };
  // The flags are 1 for inside, 2 for an edge and 512 for a vertex; the index names the edge or
  // vertex and is -1 otherwise. At (0, 5.05) the point is on edge 3. In withVertex a ray at height
  // 5 runs through the vertex (10, 5), which must count as one crossing or (5, 5) would appear to
  // be outside.
  const std::vector<Case> cases = {
      {square.get(), 5, 5, 1, -1},      {square.get(), 5, 0, 2, 0},      {square.get(), 10, 10, 512, 2},
      {square.get(), 15, 5, 0, -1},     {square.get(), 0, 5.05, 2, 3},   {withVertex.get(), 5, 5, 1, -1},
      {withVertex.get(), -5, 5, 0, -1}, {withVertex.get(), 5, 10, 2, 3},
  };
  for (const Case& c : cases) {
    int flags = -7, index = -1;
    HitTestDoublePolygon(c.polygon, c.x, c.y, flags, 1, 0.1, index);
    EXPECT_EQ(flags, c.flags) << c.x << "," << c.y;
    EXPECT_EQ(index, c.index) << c.x << "," << c.y;
  }
  int flags = -7, index = -1;
  // With 0 as the fifth argument, a point inside the polygon is not reported.
  HitTestDoublePolygon(square.get(), 5, 5, flags, 0, 0.1, index);
  EXPECT_EQ(flags, 0);
  auto dot = Polygon({1, 1});
  HitTestDoublePolygon(dot.get(), 1, 1, flags, 1, 0.1, index);
  EXPECT_EQ(flags, 0);
  flags = -7;
  // Without a polygon flags is not written at all, so a caller has to initialise it.
  HitTestDoublePolygon(nullptr, 1, 1, flags, 1, 0.1, index);
  EXPECT_EQ(flags, -7);
  EXPECT_EQ(RayReachOfDoublePolygon(square.get(), Double2{2, 5}), 16);
  const std::vector<int> list{1, 3, 1};
  EXPECT_EQ(CountIndexInList(list, 1), 2);
  EXPECT_EQ(CountIndexInList({}, 1), 0);
  EXPECT_EQ(NewDoubleStream(-1), nullptr);
}

TEST(DoubleGeometry, RayThroughHugeCoordinatesEnds) {
  auto far = Polygon({0, 0, 1e12, 0, 1e12, 5, 1e12, 1e13, 0, 1e13});
  int flags = -7, index = -1;
  HitTestDoublePolygon(far.get(), 5, 5, flags, 1, 0.1, index);
  // Either answer is accepted here; what matters is that the call returns. Near 1e12 neighbouring
  // doubles are about 0.0001 apart, so small changes to a coordinate are lost.
  EXPECT_TRUE(flags == 0 || flags == 1);
}
