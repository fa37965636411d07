#include "engine/3d/scene/matrix_44d.h"

// The geometry layer's matrices are row-major. Read as row-major, a matrix
// in column order is its own transpose, and transposing commutes with
// inversion and reverses products, so its routines serve here unchanged.

bool InvertMatrix44d(DoubleMatrix44& out, const DoubleMatrix44& m) { return InvertDoubleMatrix44(m, out); }

void MultMatrix44d(DoubleMatrix44& out, const DoubleMatrix44& a, const DoubleMatrix44& b) {
  MultiplyDoubleMatrix44(b, a, out);
}

void TransposeMatrix44d(DoubleMatrix44& out, const DoubleMatrix44& m) {
  const DoubleMatrix44 source = m;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out[size_t(4 * j + i)] = source[size_t(4 * i + j)];
}

void MultMatrixVector4d(Double4& out, const DoubleMatrix44& m, const Double4& v) {
  Double4 result{};
  for (int i = 0; i < 4; ++i)
    result[size_t(i)] =
        m[size_t(i)] * v[0] + m[size_t(4 + i)] * v[1] + m[size_t(8 + i)] * v[2] + m[size_t(12 + i)] * v[3];
  out = result;
}
