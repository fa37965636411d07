/*
 * Maps points through a 3 x 3 matrix with a perspective divide and inverts such matrices,
 * computing in double.
 */
#include "engine/pixels/projective_map.h"

void ProjectPoint3x3(const Matrix3& m, double x, double y, double& outX, double& outY) {
  const double w = m[2][0] * x + m[2][1] * y + m[2][2];
  // With a last row of 0, 0, 2 every point is halved.
  const double f = w != 0 ? 1 / w : 1;
  outX = f * (m[0][0] * x + m[0][1] * y + m[0][2]);
  outY = f * (m[1][0] * x + m[1][1] * y + m[1][2]);
}

bool InvertMatrix3x3(const Matrix3& source, Matrix3& result) {
  // All nine values are copied out first, so `result` may be the same matrix as `source`.
  const double m0 = source[0][0], m1 = source[0][1], m2 = source[0][2];
  const double m3 = source[1][0], m4 = source[1][1], m5 = source[1][2];
  const double m6 = source[2][0], m7 = source[2][1], m8 = source[2][2];
  const double det = m0 * (m4 * m8 - m7 * m5) - m3 * (m1 * m8 - m7 * m2) + m6 * (m1 * m5 - m4 * m2);
  // Only an exact 0 is refused; a tiny determinant still gives an inverse, with very large
  // entries.
  if (det == 0) return false;
  result[0][0] = float((m4 * m8 - m7 * m5) / det);
  result[0][1] = float(-(m1 * m8 - m7 * m2) / det);
  result[0][2] = float((m1 * m5 - m4 * m2) / det);
  result[1][0] = float(-(m3 * m8 - m6 * m5) / det);
  result[1][1] = float((m0 * m8 - m6 * m2) / det);
  result[1][2] = float(-(m0 * m5 - m3 * m2) / det);
  result[2][0] = float((m3 * m7 - m4 * m6) / det);
  result[2][1] = float(-(m0 * m7 - m6 * m1) / det);
  result[2][2] = float((m0 * m4 - m3 * m1) / det);
  return true;
}
