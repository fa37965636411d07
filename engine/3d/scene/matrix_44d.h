// The 4 × 4 double matrices that the depth-mesh shadows hand straight to
// OpenGL: 16 doubles in OpenGL's column order (the element of row i and
// column j at index 4j + i), acting on column vectors of 4 doubles.
#pragma once

#include "engine/geometry/double_geometry.h"

// out = inverse of m; false when m is singular or its inverse is not finite,
// which leaves out undefined. out may be m.
bool InvertMatrix44d(DoubleMatrix44& out, const DoubleMatrix44& m);
// out = a × b; out may be a or b.
void MultMatrix44d(DoubleMatrix44& out, const DoubleMatrix44& a, const DoubleMatrix44& b);
void TransposeMatrix44d(DoubleMatrix44& out, const DoubleMatrix44& m);
// out = m × v; out may be v.
void MultMatrixVector4d(Double4& out, const DoubleMatrix44& m, const Double4& v);
