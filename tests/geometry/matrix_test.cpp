/*
 * Checks the 3x3 and 4x4 matrix functions: builders, products, transforms of points and
 * containers, inversion and accumulation. Points are columns to the right of the matrix, so in a
 * product the right operand acts first, and translations sit in the last column. Most tests build
 * a matrix, apply it to a few points and compare with values worked out by hand. The inversion
 * tests use EliminationInverse as a second implementation, compared bit for bit on difficult
 * matrices and within a tolerance on well-conditioned ones.
 */
#include "engine/geometry/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/memory.h"
#include "engine/core/random.h"
#include "engine/geometry/vector_geometry.h"
#include "geometry_test_support.h"

namespace {

using namespace geometry_test_support;

constexpr float kHalfPi = float(kEngineHalfPi);

template <int N>
void ExpectMatrixNear(const float (&a)[N][N], const float (&b)[N][N], float tolerance = 1e-5f) {
  // Both sizes come from one N, so comparing a 3x3 with a 4x4 does not compile. A tolerance of 0
  // asks for equal values but still accepts 0 against -0, and a NaN on either side fails.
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
  // The positive turns follow the cycle x to y, y to z, z to x: rotation_x takes y to z,
  // rotation_y takes z to x, and rotation_z takes x to y.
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
  // The rotation names are overloaded, and the declared pointer type is what picks the versions
  // that take a centre.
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
  // Scaling acts on the offset from the centre: (2 - 1) * 2 + 1 = 3 and (2 - 1) * 3 + 1 = 4.
  ExpectNear(p, XY{3, 4});

  Matrix3 shear;
  // The second argument is the y that stays in place: x becomes 0 + 2 * (3 - 1) = 4. For shear_y
  // it is the x that stays in place.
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
  // In the other order the point would first move to (6, 0) and then turn to (0, 6).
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

// Callers may pass one array as both input and output, as later tests here do. A product that
// wrote its elements straight into the output would read operands it had already changed, so the
// results are compared exactly with those written to a separate array.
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
  // The vector is a row on the left, so each result is a column sum: 1 * 1 + 4 * 1 = 5, then 2 + 4
  // = 6 and 3 + 4 = 7.
  array_multiplication_143(v, b, row3);
  EXPECT_EQ(row3[0], 5);
  EXPECT_EQ(row3[1], 6);
  EXPECT_EQ(row3[2], 7);

  Matrix4 t;
  translation_3d(1, 2, 3, t);
  float row4[4];
  array_multiplication_144(v, t, row4);  // the vector as a row
  // The translation column is met by the row vector, giving 1 + 4 + 9 + 4 = 18. Used as a column,
  // the vector would give 4 here.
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
  // The last coordinate comes out as 2, so the point is divided by 2. With 0 in its place, the
  // division is skipped and no infinities appear.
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
  // The floats are taken in pairs: (0, 1) moves to (1, 3) and (2, 3) to (3, 5).
  EXPECT_EQ((*s)[0], 1);
  EXPECT_EQ((*s)[1], 3);
  EXPECT_EQ((*s)[2], 3);
  EXPECT_EQ((*s)[3], 5);
  EXPECT_EQ((*s)[4], 4);  // the fifth float is no whole point
  MemFree(s);

  GeoStream* triples = NewGeoStream(6);
  for (int i = 0; i < 6; ++i) (*triples)[i] = 0;
  // Here the floats are taken in threes, so index 3 is the second point's x and index 5 its z,
  // which a 2D matrix leaves alone.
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
  // Pairs under a 4x4 matrix take only the x and y parts of the move: (1, 1) becomes (2, 3).
  Transform2DPoints(m, pairs);
  EXPECT_EQ((*pairs)[2], 2);
  EXPECT_EQ((*pairs)[3], 3);
  MemFree(pairs);

  XYZWHD box{0, 0, 0, 2, 1, 1};
  Matrix4 r;
  rotation_z(kHalfPi, r);
  Transform(&r, box);
  // The quarter turn maps (x, y) to (-y, x), so the box from (0, 0) to (2, 1) comes to span x from
  // -1 to 0 and y from 0 to 2.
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
  // The corner is the image of the old position, (1, 0) to (0, 1), while position becomes the
  // lowest x and y of the turned box, which spans x from -1 to 0 and y from 1 to 3. The two differ
  // as soon as a turn moves another corner to the minimum.
  ExpectNear(corner, XY{0, 1});
  ExpectNear(position, XY{-1, 1});
  EXPECT_NEAR(size.w, 1, 1e-5);
  EXPECT_NEAR(size.h, 2, 1e-5);

  XYWH rect{1, 0, 2, 1};
  TransformRect(r, rect);
  EXPECT_NEAR(rect.x, -1, 1e-5);
  EXPECT_NEAR(rect.h, 2, 1e-5);
}

TEST(Matrix, OnlyScalesFlipsAndQuarterTurnsKeepRectanglesUpright) {
  // kHalfPi is a rounded float, so a quarter turn need not give exact zeros and must still be
  // accepted, while 0.01 radians more is refused. A scale of 0 collapses both axes and is refused
  // even without a turn.
  const struct {
    float angle;
    float sx;
    float sy;
    bool keeps;
  } cases[] = {
      {0, 1, 1, true},           {0, 2, 0.5f, true},        {0, -1, 1, true},    {kHalfPi, 1, 1, true},
      {2 * kHalfPi, 1, 1, true}, {3 * kHalfPi, 3, 3, true}, {0.5f, 1, 1, false}, {kHalfPi + 0.01f, 1, 1, false},
      {0, 0, 0, false}};
  for (const auto& c : cases) {
    Matrix3 turn;
    Matrix3 scale;
    Matrix3 both;
    // The centre adds a translation to the matrix, which must not affect the answer.
    rotation_2d(c.angle, XY{3, 4}, turn);
    scale_2d(c.sx, c.sy, scale);
    array_multiplication_333(turn, scale, both);
    EXPECT_EQ(KeepsAxes(both), c.keeps) << c.angle << " " << c.sx << " " << c.sy;
  }
}

TEST(Matrix, VectorTransformsDropTheTranslation) {
  Matrix4 t;
  translation_3d(5, 5, 5, t);
  XYZ point{1, 1, 1};
  XYZ vector{0, 0, 1};
  // Of the two arguments, the first is moved as a point and the second only as a direction, so the
  // same translation changes one and not the other.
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
  // The inverse replaces its argument. These reciprocals are exact in binary, so the tolerance can
  // be 0.
  ExpectMatrixNear(diagonal, inverseDiagonal, 0);

  // The largest element off the diagonal: the inverse is the transpose.
  Matrix3 permutation{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
  Matrix3 transposed;
  // The copy has to be taken before the inversion overwrites the matrix.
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
  // A comparison with NaN is false, so a search for the largest element finds only zeros here and
  // the matrix counts as singular.
  Matrix4 nan{{std::nanf(""), 0, 0, 0}, {0, std::nanf(""), 0, 0}, {0, 0, std::nanf(""), 0}, {0, 0, 0, std::nanf("")}};
  EXPECT_EQ(GetInverseMatrix(nan), 0);
}

TEST(Matrix, InverseTimesMatrixIsTheIdentity) {
  // The first matrix has zeros all along its diagonal, so it cannot be inverted without exchanging
  // rows or columns.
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
    // Both orders are checked, because rounding can leave an inverse more accurate on one side
    // than on the other.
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

// Gauss-Jordan elimination with full pivoting, step by step as the engine's
// inverse is defined: what singular and nearly singular matrices must give.
template <int N>
unsigned char EliminationInverse(float (&m)[N][N]) {
  // These record the exchanges of each step so that they can be undone at the end. For {{0, 2},
  // {4, 0}} step 0 picks the 4 and exchanges the rows, giving {{4, 0}, {0, 2}}. Inverting in place
  // gives 0.25 and 0.5 on the diagonal, and undoing the exchange on the columns gives {{0, 0.25},
  // {0.5, 0}}.
  int pivotRow[N], pivotColumn[N];
  for (int k = 0; k < N; ++k) {
    float largest = 0;
    pivotRow[k] = pivotColumn[k] = k;
    for (int i = k; i < N; ++i) {
      for (int j = k; j < N; ++j) {
        // The strict comparison keeps the first of equally large elements and passes over NaN.
        // Both decide which rows and columns are exchanged, and so the exact bits of the result.
        if (std::fabs(m[i][j]) > largest) {
          largest = std::fabs(m[i][j]);
          pivotRow[k] = i;
          pivotColumn[k] = j;
        }
      }
    }
    // No usable pivot is left. The matrix stays as the steps so far have made it, with exchanges
    // not undone, and the bitwise comparison covers that state too.
    if (largest == 0) return 0;
    for (int j = 0; j < N; ++j) std::swap(m[pivotRow[k]][j], m[k][j]);
    for (int i = 0; i < N; ++i) std::swap(m[i][pivotColumn[k]], m[i][k]);
    // The pivot's place takes its reciprocal, because the inverse is built in the same array.
    // Dividing once and multiplying after also fixes the rounding.
    float p = 1.0f / m[k][k];
    m[k][k] = p;
    for (int j = 0; j < N; ++j)
      if (j != k) m[k][j] *= p;
    // This needs row k already scaled and column k still unscaled, so it has to run between the
    // loop above and the one below.
    for (int i = 0; i < N; ++i)
      for (int j = 0; j < N; ++j)
        if (i != k && j != k) m[i][j] -= m[k][j] * m[i][k];
    for (int i = 0; i < N; ++i)
      if (i != k) m[i][k] = -m[i][k] * p;
  }
  // The exchanges are undone from last to first with the roles crossed: a column exchange in the
  // matrix is a row exchange in its inverse, and a row exchange is a column exchange.
  for (int k = N - 1; k >= 0; --k) {
    for (int j = 0; j < N; ++j) std::swap(m[k][j], m[pivotColumn[k]][j]);
    for (int i = 0; i < N; ++i) std::swap(m[i][k], m[i][pivotRow[k]]);
  }
  return 1;
}

// The engine's inverse gives the elimination's flag and, bit for bit, its
// matrix.
template <int N>
void ExpectInvertedAsByElimination(const float (&m)[N][N], const char* name) {
  float engine[N][N], reference[N][N];
  std::memcpy(engine, m, sizeof(engine));
  std::memcpy(reference, m, sizeof(reference));
  EXPECT_EQ(GetInverseMatrix(engine), EliminationInverse(reference)) << name;
  // Comparing bytes tells 0 from -0 and lets identical NaNs match, neither of which a comparison
  // by value would do.
  EXPECT_EQ(std::memcmp(engine, reference, sizeof(engine)), 0) << name;
}

TEST(Matrix, SingularAndNearlySingularMatricesInvertAsByElimination) {
  // Rows dependent in exact arithmetic but not after rounding.
  const Matrix3 thirds{{0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}, {0.7f, 0.8f, 0.9f}};
  ExpectInvertedAsByElimination(thirds, "tenths");
  // A projection onto a line through the origin, then a move.
  Matrix3 turn, flatten, back, t, projection;
  rotation_2d(0.7f, turn);
  scale_2d(1, 0, flatten);
  rotation_2d(-0.7f, back);
  translation_2d(3, -2, t);
  // Read from the right: back turns the line onto the x axis, flatten drops y, and turn brings the
  // line back. The result has no true inverse, so rounding decides whether a zero pivot turns up.
  array_multiplication_333(turn, flatten, projection);
  array_multiplication_333(projection, back, projection);
  array_multiplication_333(t, projection, projection);
  ExpectInvertedAsByElimination(projection, "projection 3");
  // A determinant of these elements would be around 1e60, beyond float, while elimination works
  // with ratios and stays in range. The tiny matrix below tries the other end, where the product
  // of three elements is near 1e-45.
  const Matrix3 huge{{1e20f, 2e20f, 0}, {-3e20f, 1e20f, 0}, {0, 0, 1e20f}};
  ExpectInvertedAsByElimination(huge, "huge");
  const Matrix3 tiny{{1e-15f, 2e-15f, 0}, {-3e-15f, 1e-15f, 0}, {0, 0, 1e-15f}};
  ExpectInvertedAsByElimination(tiny, "tiny");
  // The infinite pivot has the reciprocal 0, so the elimination reports success and leaves 0 in
  // that place.
  const Matrix3 infinite{{INFINITY, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  ExpectInvertedAsByElimination(infinite, "infinite");

  Matrix4 turn4, flatten4, back4, projection4;
  rotation_arbitrary(0.7f, XYZ{1, 2, 3}, turn4);
  scale_3d(1, 1, 0, flatten4);
  rotation_arbitrary(-0.7f, XYZ{1, 2, 3}, back4);
  array_multiplication_444(turn4, flatten4, projection4);
  array_multiplication_444(projection4, back4, projection4);
  ExpectInvertedAsByElimination(projection4, "projection 4");
  Matrix4 sumOfRows{{0.3f, -1.7f, 2.9f, 0.1f}, {1.3f, 0.7f, -0.6f, 2.2f}, {}, {0.5f, 0.25f, 4, -1}};
  // Row 2 is a blend of rows 0 and 1, which makes the matrix singular but for the rounding of
  // these sums.
  for (int c = 0; c < 4; ++c) sumOfRows[2][c] = 0.35f * sumOfRows[0][c] + 0.65f * sumOfRows[1][c];
  ExpectInvertedAsByElimination(sumOfRows, "sum of rows");
  const Matrix4 zeroRow{{1, 2, 3, 4}, {0, 0, 0, 0}, {5, 6, 7, 8}, {9, 1, 2, 3}};
  ExpectInvertedAsByElimination(zeroRow, "zero row");
  const Matrix4 tenths4{
      {0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.6f, 0.7f, 0.8f}, {0.9f, 1.0f, 1.1f, 1.2f}, {1.3f, 1.4f, 1.5f, 1.6f}};
  ExpectInvertedAsByElimination(tenths4, "tenths 4");
  // The NaN spreads through column 2 during elimination, so the last step finds nothing greater
  // than 0 and the flag is 0.
  const Matrix4 withNaN{{1, 0, 0, 0}, {0, 1, std::nanf(""), 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  ExpectInvertedAsByElimination(withNaN, "NaN");
}

// Well-conditioned matrices: the inverse agrees with the elimination's to
// rounding.
TEST(Matrix, InversesAgreeWithElimination) {
  EngineRandom random(7);
  auto element = [&random] { return float(random.Next() % 2001 - 1000) / 100; };
  for (int round = 0; round < 200; ++round) {
    Matrix4 m4, engine4, reference4;
    for (auto& row : m4)
      for (float& e : row) e = element();
    // The addition makes the diagonal dominate its row, which keeps the matrix far from singular,
    // so the rounding differences between the two methods stay small.
    for (int k = 0; k < 4; ++k) m4[k][k] += 40;
    std::memcpy(engine4, m4, sizeof(m4));
    std::memcpy(reference4, m4, sizeof(m4));
    ASSERT_EQ(GetInverseMatrix(engine4), 1);
    ASSERT_EQ(EliminationInverse(reference4), 1);
    ExpectMatrixNear(engine4, reference4, 1e-6f);

    Matrix3 m3, engine3, reference3;
    for (auto& row : m3)
      for (float& e : row) e = element();
    for (int k = 0; k < 3; ++k) m3[k][k] += 30;
    std::memcpy(engine3, m3, sizeof(m3));
    std::memcpy(reference3, m3, sizeof(m3));
    ASSERT_EQ(GetInverseMatrix(engine3), 1);
    ASSERT_EQ(EliminationInverse(reference3), 1);
    ExpectMatrixNear(engine3, reference3, 1e-6f);
  }
  // An affine transform with a far translation.
  Matrix4 r, t, affine, inverse, product, identity;
  rotation_arbitrary(1.2f, XYZ{3, -1, 2}, r);
  translation_3d(5000, -7000, 9000, t);
  array_multiplication_444(t, r, affine);
  std::memcpy(inverse, affine, sizeof(affine));
  ASSERT_EQ(GetInverseMatrix(inverse), 1);
  InitialMatrix(identity);
  array_multiplication_444(inverse, affine, product);
  // Translation terms in the thousands cancel here. Neighbouring floats near 9000 are about 0.001
  // apart, so a tighter tolerance would ask for more than the format holds.
  ExpectMatrixNear(product, identity, 1e-3f);
}

// Products add the terms of each element from 0 in order, as a scalar loop
// does: the same roundings, and a sum of negative zeros is +0.
TEST(Matrix, ProductsRoundAsAScalarLoop) {
  EngineRandom random(5);
  // Dividing by 997 gives fractions that are mostly inexact in binary, so adding the terms in
  // another order would show in the last bits.
  auto element = [&random] { return float(random.Next() % 20001 - 10000) / 997; };
  for (int round = 0; round < 50; ++round) {
    Matrix4 a, b, product;
    for (auto* m : {&a, &b})
      for (auto& row : *m)
        for (float& e : row) e = element();
    array_multiplication_444(a, b, product);
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) {
        float sum = 0;
        for (int k = 0; k < 4; ++k) sum += a[r][k] * b[k][c];
        EXPECT_EQ(product[r][c], sum) << r << ", " << c;
      }
    }
  }
  // Starting from +0, adding -0 three times stays +0. A sum that started with the first term would
  // be -0 and have its sign bit set.
  Matrix3 ones{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, negativeZeros{{-0.0f, 0, 0}, {-0.0f, 0, 0}, {-0.0f, 0, 0}}, product;
  array_multiplication_333(ones, negativeZeros, product);
  EXPECT_FALSE(std::signbit(product[0][0]));
}

TEST(Matrix, ArbitraryAxisRotations) {
  Matrix4 arbitrary, z;
  // The axis has length 5, so agreement with rotation_z shows that only its direction counts.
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

  // A zero axis has no direction. The expected matrix is finite, with the cosine on the diagonal
  // and no cross terms, where dividing by the length would give NaN.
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
  // A null accumulator receives a newly allocated copy, which the caller frees. Later calls
  // multiply the new matrix on the left, so it acts after what is already there: the move to (1,
  // 0) is then scaled to (2, 0).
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
  // The translation is combined with itself, so the z part is 3 + 3.
  EXPECT_EQ((*acc4)[2][3], 6);
  MemFree(acc4);
}

}  // namespace
