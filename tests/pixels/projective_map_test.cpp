// The 3 x 3 projective point map and its inverse.
#include "engine/pixels/projective_map.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ProjectiveMap, ProjectsAndUsesFactorOneForAZeroDivisor) {
  const Matrix3 m = {{2, 0, 1}, {0, 3, 2}, {0, 0, 2}};
  double x = 0, y = 0;
  // The third row gives the divisor 2, so x = (2 * 4 + 1) / 2 = 4.5 and y = (3 * 5 + 2) / 2 = 8.5.
  ProjectPoint3x3(m, 4, 5, x, y);
  EXPECT_DOUBLE_EQ(x, 4.5);
  EXPECT_DOUBLE_EQ(y, 8.5);
  const Matrix3 flat = {{1, 0, 1}, {0, 1, 2}, {0, 0, 0}};
  ProjectPoint3x3(flat, 4, 5, x, y);
  EXPECT_DOUBLE_EQ(x, 5);
  EXPECT_DOUBLE_EQ(y, 7);
}

TEST(ProjectiveMap, InverseMapsBackAndSingularLeavesTheResult) {
  const Matrix3 m = {{1.5f, 0.2f, 3}, {-0.3f, 0.9f, 1}, {0.001f, 0.002f, 1}};
  Matrix3 inverse;
  ASSERT_TRUE(InvertMatrix3x3(m, inverse));
  double x = 0, y = 0, bx = 0, by = 0;
  ProjectPoint3x3(m, 40, -7, x, y);
  ProjectPoint3x3(inverse, x, y, bx, by);
  EXPECT_NEAR(bx, 40, 1e-3);
  EXPECT_NEAR(by, -7, 1e-3);
  // The second row is twice the first, so the determinant is 0.
  const Matrix3 singular = {{1, 2, 3}, {2, 4, 6}, {0, 0, 1}};
  // The nines show whether a failed inversion writes anything into its result.
  Matrix3 untouched = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
  EXPECT_FALSE(InvertMatrix3x3(singular, untouched));
  EXPECT_EQ(untouched[1][1], 9);
}

}  // namespace
