// The 3 x 3 projective map of points (m[row][column], m0 ... m8 in row
// order) and its inverse.
#pragma once

#include "engine/core/geo_types.h"

// (m0 x + m1 y + m2, m3 x + m4 y + m5) / (m6 x + m7 y + m8), the divisor
// taken as 1 when it is 0.
void ProjectPoint3x3(const Matrix3& m, double x, double y, double& outX, double& outY);
// The adjugate of the source over its determinant; false, and the result
// untouched, when the determinant is 0.
bool InvertMatrix3x3(const Matrix3& source, Matrix3& result);
