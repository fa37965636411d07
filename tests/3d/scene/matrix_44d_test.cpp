/*
 * Checks the inversion, multiplication and transposition of 4 x 4 matrices by their effects: a
 * matrix times its inverse must give the identity, and points must land where column order puts
 * them. InvertMatrix44d reports failure through its result, and several checks use one matrix as
 * both input and output.
 */
#include "engine/3d/scene/matrix_44d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr DoubleMatrix44 kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void ExpectIdentity(const DoubleMatrix44& m, double tolerance) {
  for (size_t k = 0; k < 16; ++k) EXPECT_NEAR(m[k], kIdentity[k], tolerance) << k;
}

// A perspective projection in column order, as OpenGL holds it.
DoubleMatrix44 Frustum(double nearZ, double farZ) {
  // The near rectangle reaches from -1 to 1 in x and y, so the scale 2n / (r - l) is just nearZ.
  // The -1 puts -z into w for the perspective division. The last diagonal element is 0, so an
  // inversion cannot rely on the diagonal for its pivots.
  return DoubleMatrix44{nearZ,
                        0,
                        0,
                        0,
                        0,
                        nearZ,
                        0,
                        0,
                        0,
                        0,
                        -(farZ + nearZ) / (farZ - nearZ),
                        -1,
                        0,
                        0,
                        -2 * farZ * nearZ / (farZ - nearZ),
                        0};
}

// A quarter turn about y, then a translation: its leading 2 × 2 block is
// singular although the matrix is not.
constexpr DoubleMatrix44 kQuarterTurnAboutY{0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 3, -2, 5, 1};

}  // namespace

TEST(Matrix44d, InversesOfViewsAndProjectionsGiveTheIdentity) {
  for (const DoubleMatrix44& m :
       {Frustum(0.1, 1000), kQuarterTurnAboutY, DoubleMatrix44{2, 1, 0, 0, 0, 3, 1, 0, 1, 0, 4, 0, 7, 8, 9, 1}}) {
    DoubleMatrix44 inverse, product;
    ASSERT_TRUE(InvertMatrix44d(inverse, m));
    MultMatrix44d(product, m, inverse);
    ExpectIdentity(product, 1e-12);
    MultMatrix44d(product, inverse, m);
    ExpectIdentity(product, 1e-12);
  }
  // In place.
  DoubleMatrix44 m = kQuarterTurnAboutY;
  ASSERT_TRUE(InvertMatrix44d(m, m));
  Double4 origin;
  // (3, -2, 5) is where the matrix moves the origin, so its inverse must bring that point back to
  // (0, 0, 0, 1).
  MultMatrixVector4d(origin, m, Double4{3, -2, 5, 1});
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(origin[i], i == 3 ? 1 : 0, 1e-12);
}

TEST(Matrix44d, SingularAndNonFiniteMatricesAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A subnormal double: its reciprocal, 1e320, is beyond the largest double, about 1.8e308.
  const double tiny = 1e-320;
  for (const DoubleMatrix44& m : {DoubleMatrix44{},
                                  // Two equal columns.
                                  DoubleMatrix44{1, 2, 3, 4, 1, 2, 3, 4, 0, 1, 0, 0, 0, 0, 0, 1},
                                  DoubleMatrix44{nan, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                                  // Its inverse overflows.
                                  DoubleMatrix44{tiny, 0, 0, 0, 0, tiny, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                                  // Well away from singular (determinant 0.1), and
                                  // still its inverse overflows.
                                  DoubleMatrix44{1e-309, 0, 0, 0, 0, 1e200, 0, 0, 0, 0, 1e108, 0, 0, 0, 0, 1}}) {
    DoubleMatrix44 out;
    // A test of the determinant alone would let the last matrix through: 1e-309 x 1e200 x 1e108 =
    // 0.1, yet 1 / 1e-309 is too large for a double.
    EXPECT_FALSE(InvertMatrix44d(out, m));
  }
}

TEST(Matrix44d, ProductsTransposeAndVectorsFollowColumnOrder) {
  // A translation by (1, 2, 3) in column order moves points.
  const DoubleMatrix44 move{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
  const DoubleMatrix44 scale{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
  DoubleMatrix44 product;
  // Scale first, then move.
  MultMatrix44d(product, move, scale);
  Double4 p;
  MultMatrixVector4d(p, product, Double4{1, 1, 1, 1});
  EXPECT_EQ(p, (Double4{3, 4, 5, 1}));
  // The output is also both inputs. Applying p -> 2p + t twice takes the origin to t and then to
  // 3t, here (3, 6, 9).
  MultMatrix44d(product, product, product);
  MultMatrixVector4d(p, product, Double4{0, 0, 0, 1});
  EXPECT_EQ(p, (Double4{3, 6, 9, 1}));
  DoubleMatrix44 t;
  TransposeMatrix44d(t, move);
  EXPECT_EQ(t[3], 1);
  EXPECT_EQ(t[7], 2);
  EXPECT_EQ(t[11], 3);
  // In place, both elements of a pair must be read before either is written, or one of them is
  // lost.
  TransposeMatrix44d(t, t);
  EXPECT_EQ(t, move);
}
