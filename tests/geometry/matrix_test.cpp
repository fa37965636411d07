#include "engine/geometry/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/memory.h"
#include "engine/geometry/vector_geometry.h"
#include "geometry_test_support.h"

namespace {

using namespace geometry_test_support;

constexpr float kHalfPi = float(kEngineHalfPi);

template <int N>
void ExpectMatrixNear(const float (&a)[N][N], const float (&b)[N][N], float tolerance = 1e-5f) {
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) EXPECT_NEAR(a[r][c], b[r][c], tolerance) << "[" << r << "][" << c << "]";
}

TEST(Matrix, RotationsTurnPositiveAnglesFromXTowardY) {
  Matrix3 r;
  rotation_2d(kHalfPi, r);
  XY p{1, 0};
  Transform(r, p);
  ExpectNear(p, XY{0, 1});

  XY centre{3, 4};
  rotation_2d(0.7f, centre, r);
  XY c = centre;
  Transform(r, c);
  ExpectNear(c, centre);

  Matrix4 m;
  XYZ q{0, 1, 0};
  rotation_x(kHalfPi, m);
  Transform(m, q);
  ExpectNear(q, XYZ{0, 0, 1});
  q = XYZ{0, 0, 1};
  rotation_y(kHalfPi, m);
  Transform(m, q);
  ExpectNear(q, XYZ{1, 0, 0});
  q = XYZ{1, 0, 0};
  rotation_z(kHalfPi, m);
  Transform(m, q);
  ExpectNear(q, XYZ{0, 1, 0});

  // Each rotation about a centre keeps the centre.
  const XYZ centre3{1, 2, 3};
  void (*rotations[])(float, XYZ, Matrix4&) = {rotation_x, rotation_y, rotation_z};
  for (auto rotate : rotations) {
    rotate(0.9f, centre3, m);
    XYZ fixed = centre3;
    Transform(m, fixed);
    ExpectNear(fixed, centre3);
  }
}

TEST(Matrix, BuildersAboutACentre) {
  Matrix3 s;
  scale_2d(2, 3, XY{1, 1}, s);
  XY p{2, 2};
  Transform(s, p);
  ExpectNear(p, XY{3, 4});

  Matrix3 shear;
  shear_x(2, 1, shear);
  p = XY{0, 3};
  Transform(shear, p);
  ExpectNear(p, XY{4, 3});
  shear_y(2, 1, shear);
  p = XY{3, 0};
  Transform(shear, p);
  ExpectNear(p, XY{3, 4});

  Matrix4 s3;
  scale_3d(2, 2, 2, XYZ{1, 1, 1}, s3);
  XYZ q{2, 0, 1};
  Transform(s3, q);
  ExpectNear(q, XYZ{3, -1, 1});
}

TEST(Matrix, ProductAppliesTheSecondOperandFirst) {
  Matrix3 t, r, m;
  translation_2d(5, 0, t);
  rotation_2d(kHalfPi, r);
  array_multiplication_333(t, r, m);
  XY p{1, 0};
  Transform(m, p);
  ExpectNear(p, XY{5, 1});  // rotated to (0, 1), then moved

  Matrix4 t4, r4, m4;
  translation_3d(1, 2, 3, t4);
  rotation_z(kHalfPi, r4);
  array_multiplication_444(t4, r4, m4);
  XYZ q{1, 0, 0};
  Transform(m4, q);
  ExpectNear(q, XYZ{1, 3, 3});
}

TEST(Matrix, ProductsMayWriteIntoAnOperand) {
  Matrix4 a, b, separate;
  rotation_arbitrary(0.3f, XYZ{1, 2, 3}, a);
  translation_3d(4, 5, 6, b);
  array_multiplication_444(a, b, separate);
  array_multiplication_444(a, b, a);
  ExpectMatrixNear(a, separate, 0);

  Matrix3 c, d, separate3;
  rotation_2d(0.4f, c);
  scale_2d(2, 3, d);
  array_multiplication_333(c, d, separate3);
  array_multiplication_333(c, d, d);
  ExpectMatrixNear(d, separate3, 0);

  float w[4] = {1, 2, 3, 1};
  float out[4];
  array_multiplication_441(separate, w, out);
  array_multiplication_441(separate, w, w);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(w[i], out[i]);

  float v3[3] = {1, 2, 1};
  float out3[3];
  array_multiplication_331(separate3, v3, out3);
  array_multiplication_331(separate3, v3, v3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(v3[i], out3[i]);
}

TEST(Matrix, RowVectorAndRectangularProducts) {
  const float v[4] = {1, 2, 3, 4};
  const float b[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
  float row3[3];
  array_multiplication_143(v, b, row3);
  EXPECT_EQ(row3[0], 5);
  EXPECT_EQ(row3[1], 6);
  EXPECT_EQ(row3[2], 7);

  Matrix4 t;
  translation_3d(1, 2, 3, t);
  float row4[4];
  array_multiplication_144(v, t, row4);  // the vector as a row
  EXPECT_EQ(row4[3], 1 * 1 + 2 * 2 + 3 * 3 + 4);
  EXPECT_EQ(array_multiplication_141(v, v), 30);

  Matrix4 twice;
  scale_3d(2, 2, 2, twice);
  float product[4][3];
  array_multiplication_443(twice, b, product);
  EXPECT_EQ(product[0][0], 2);
  EXPECT_EQ(product[3][2], 1);
}

TEST(Matrix, ProjectiveDivideUnlessWIsZeroOrOne) {
  Matrix4 m;
  InitialMatrix(m);
  m[3][3] = 2;
  XYZ p{2, 4, 6};
  Transform(m, p);
  ExpectNear(p, XYZ{1, 2, 3});

  m[3][3] = 0;
  p = XYZ{2, 4, 6};
  Transform(m, p);
  ExpectNear(p, XYZ{2, 4, 6});
}

TEST(Matrix, TwoDimensionalMatricesOnPointContainers) {
  Matrix3 t;
  translation_2d(1, 2, t);

  XYZ p{1, 1, 9};
  Transform(t, p);
  ExpectNear(p, XYZ{2, 3, 9});

  GeoStream* s = NewGeoStream(5);
  for (int i = 0; i < 5; ++i) (*s)[i] = float(i);
  Transform(t, s);
  EXPECT_EQ((*s)[0], 1);
  EXPECT_EQ((*s)[1], 3);
  EXPECT_EQ((*s)[2], 3);
  EXPECT_EQ((*s)[3], 5);
  EXPECT_EQ((*s)[4], 4);  // the fifth float is no whole point
  MemFree(s);

  GeoStream* triples = NewGeoStream(6);
  for (int i = 0; i < 6; ++i) (*triples)[i] = 0;
  Transform3DPoints(t, triples);
  EXPECT_EQ((*triples)[3], 1);
  EXPECT_EQ((*triples)[5], 0);
  MemFree(triples);

  XY quad[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Transform(&t, quad);
  ExpectNear(quad[2], XY{2, 3});
  Transform(static_cast<const Matrix3*>(nullptr), quad);

  auto* grid = static_cast<XYZMatrix*>(MemAlloc(sizeof(XYZMatrix) + 2 * sizeof(XYZ)));
  grid->rows = 1;
  grid->columns = 2;
  grid->Points()[1] = XYZ{0, 0, 5};
  Transform(t, grid);
  ExpectNear(grid->Points()[1], XYZ{1, 2, 5});
  grid->rows = -3;  // no rows: left alone
  Transform(t, grid);
  ExpectNear(grid->Points()[1], XYZ{1, 2, 5});
  MemFree(grid);

  // Null containers are left alone.
  Transform(t, static_cast<GeoStream*>(nullptr));
  Transform(t, static_cast<XYStream*>(nullptr));
  Transform(t, static_cast<XYMatrix*>(nullptr));
}

TEST(Matrix, ThreeDimensionalMatricesOnPointContainers) {
  Matrix4 m;
  translation_3d(1, 2, 3, m);
  XYZStream* s = NewXYZStream(2);
  (*s)[0] = XYZ{0, 0, 0};
  (*s)[1] = XYZ{1, 1, 1};
  Transform(m, s);
  ExpectNear((*s)[1], XYZ{2, 3, 4});
  TransformVector(m, s);  // vectors ignore the translation
  ExpectNear((*s)[1], XYZ{2, 3, 4});
  MemFree(s);

  GeoStream* pairs = NewGeoStream(4);
  for (int i = 0; i < 4; ++i) (*pairs)[i] = 1;
  Transform2DPoints(m, pairs);
  EXPECT_EQ((*pairs)[2], 2);
  EXPECT_EQ((*pairs)[3], 3);
  MemFree(pairs);

  XYZWHD box{0, 0, 0, 2, 1, 1};
  Matrix4 r;
  rotation_z(kHalfPi, r);
  Transform(&r, box);
  EXPECT_NEAR(box.x, -1, 1e-5);
  EXPECT_NEAR(box.w, 1, 1e-5);
  EXPECT_NEAR(box.h, 2, 1e-5);
  XYZWHD unchanged = box;
  Transform(static_cast<const Matrix4*>(nullptr), box);
  EXPECT_EQ(box, unchanged);
}

TEST(Matrix, BoxesAndRectanglesBecomeTheirTransformedBounds) {
  Matrix3 r;
  rotation_2d(kHalfPi, r);
  XY position{1, 0};
  XY corner;
  WH size{2, 1};
  TransformBox(r, position, corner, size);
  ExpectNear(corner, XY{0, 1});
  ExpectNear(position, XY{-1, 1});
  EXPECT_NEAR(size.w, 1, 1e-5);
  EXPECT_NEAR(size.h, 2, 1e-5);

  XYWH rect{1, 0, 2, 1};
  TransformRect(r, rect);
  EXPECT_NEAR(rect.x, -1, 1e-5);
  EXPECT_NEAR(rect.h, 2, 1e-5);
}

TEST(Matrix, VectorTransformsDropTheTranslation) {
  Matrix4 t;
  translation_3d(5, 5, 5, t);
  XYZ point{1, 1, 1};
  XYZ vector{0, 0, 1};
  TransformVector(t, point, vector);
  ExpectNear(point, XYZ{6, 6, 6});
  ExpectNear(vector, XYZ{0, 0, 1});
  TransformVector(t, vector);
  ExpectNear(vector, XYZ{0, 0, 1});

  Matrix3 t2;
  translation_2d(3, 4, t2);
  XY p{0, 0}, v{1, 1};
  TransformVector(t2, p, v);
  ExpectNear(p, XY{3, 4});
  ExpectNear(v, XY{1, 1});
}

TEST(Matrix, Inversion) {
  Matrix3 zero{};
  EXPECT_EQ(GetInverseMatrix(zero), 0);

  Matrix3 diagonal{{2, 0, 0}, {0, 4, 0}, {0, 0, 1}};
  ASSERT_EQ(GetInverseMatrix(diagonal), 1);
  const Matrix3 inverseDiagonal{{0.5f, 0, 0}, {0, 0.25f, 0}, {0, 0, 1}};
  ExpectMatrixNear(diagonal, inverseDiagonal, 0);

  // The largest element off the diagonal: the inverse is the transpose.
  Matrix3 permutation{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
  Matrix3 transposed;
  std::memcpy(transposed, permutation, sizeof(Matrix3));
  TransposeMatrix(transposed);
  ASSERT_EQ(GetInverseMatrix(permutation), 1);
  ExpectMatrixNear(permutation, transposed, 0);

  Matrix4 identity, expected;
  InitialMatrix(identity);
  InitialMatrix(expected);
  ASSERT_EQ(GetInverseMatrix(identity), 1);
  ExpectMatrixNear(identity, expected, 0);

  Matrix4 diagonal4{{2, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 5, 0}, {0, 0, 0, 10}};
  ASSERT_EQ(GetInverseMatrix(diagonal4), 1);
  const Matrix4 inverse4{{0.5f, 0, 0, 0}, {0, 0.25f, 0, 0}, {0, 0, 0.2f, 0}, {0, 0, 0, 0.1f}};
  ExpectMatrixNear(diagonal4, inverse4, 0);

  Matrix4 zeroRow{{1, 2, 3, 4}, {0, 0, 0, 0}, {5, 6, 7, 8}, {9, 1, 2, 3}};
  EXPECT_EQ(GetInverseMatrix(zeroRow), 0);
  Matrix4 nan{{std::nanf(""), 0, 0, 0}, {0, std::nanf(""), 0, 0}, {0, 0, std::nanf(""), 0}, {0, 0, 0, std::nanf("")}};
  EXPECT_EQ(GetInverseMatrix(nan), 0);
}

TEST(Matrix, InverseTimesMatrixIsTheIdentity) {
  const Matrix4 cases[] = {
      {{0, 3, 1, 2}, {4, 0, 1, 1}, {2, 1, 0, 5}, {1, 1, 1, 0}},
      {{1, 2, 0, 0}, {3, 4, 0, 0}, {0, 0, 5, 6}, {0, 0, 7, 9}},
      {{0.1f, 7, -3, 2}, {5, -1, 0.5f, 8}, {-2, 4, 9, 1}, {3, 3, -6, 0.25f}},
  };
  Matrix4 identity;
  InitialMatrix(identity);
  for (const Matrix4& c : cases) {
    Matrix4 inverse, product;
    std::memcpy(inverse, c, sizeof(Matrix4));
    ASSERT_EQ(GetInverseMatrix(inverse), 1);
    array_multiplication_444(c, inverse, product);
    ExpectMatrixNear(product, identity, 1e-4f);
    array_multiplication_444(inverse, c, product);
    ExpectMatrixNear(product, identity, 1e-4f);
  }

  Matrix3 m, inverse, product, identity3;
  InitialMatrix(identity3);
  Matrix3 r, t;
  rotation_2d(1.1f, r);
  translation_2d(3, -7, t);
  array_multiplication_333(t, r, m);
  std::memcpy(inverse, m, sizeof(Matrix3));
  ASSERT_EQ(GetInverseMatrix(inverse), 1);
  array_multiplication_333(m, inverse, product);
  ExpectMatrixNear(product, identity3, 1e-5f);
}

TEST(Matrix, ArbitraryAxisRotations) {
  Matrix4 arbitrary, z;
  rotation_arbitrary(0.8f, XYZ{0, 0, 5}, arbitrary);
  rotation_z(0.8f, z);
  ExpectMatrixNear(arbitrary, z);

  const XYZ point{1, 2, 3};
  rotation_arbitrary(1.3f, XYZ{1, 1, 0}, point, arbitrary);
  XYZ fixed = point;
  Transform(arbitrary, fixed);
  ExpectNear(fixed, point);
  XYZ onAxis{2, 3, 3};  // point + axis stays on the axis
  Transform(arbitrary, onAxis);
  ExpectNear(onAxis, XYZ{2, 3, 3});

  rotation_arbitrary(0.5f, XYZ{0, 0, 0}, arbitrary);
  EXPECT_NEAR(arbitrary[0][0], std::cos(0.5), 1e-6);
  EXPECT_EQ(arbitrary[0][1], 0);
  EXPECT_EQ(arbitrary[3][3], 1);
}

TEST(Matrix, CombineAndCopy) {
  Matrix3 m, n;
  translation_2d(1, 0, m);
  scale_2d(2, 2, n);
  Matrix3* acc = nullptr;
  CombineMatrix(&m, acc);
  ASSERT_NE(acc, nullptr);
  ExpectMatrixNear(*acc, m, 0);
  CombineMatrix(&n, acc);
  Matrix3 expected;
  array_multiplication_333(n, m, expected);
  ExpectMatrixNear(*acc, expected, 0);
  CombineMatrix(static_cast<const Matrix3*>(nullptr), acc);
  ExpectMatrixNear(*acc, expected, 0);

  Matrix3* copy = NewMatrix(acc);
  ASSERT_NE(copy, nullptr);
  ExpectMatrixNear(*copy, expected, 0);
  EXPECT_EQ(NewMatrix(nullptr), nullptr);
  MemFree(copy);
  MemFree(acc);

  Matrix4 t;
  translation_3d(1, 2, 3, t);
  Matrix4* acc4 = nullptr;
  CombineMatrix(&t, acc4);
  CombineMatrix(&t, acc4);
  EXPECT_EQ((*acc4)[2][3], 6);
  MemFree(acc4);
}

}  // namespace
