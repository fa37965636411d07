#include "engine/geometry/matrix.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "engine/core/memory.h"
#include "engine/geometry/vector_geometry.h"

namespace {

template <int N>
void Identity(float (&m)[N][N]) {
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) m[r][c] = r == c ? 1.0f : 0.0f;
}

// Four floats as one vector (the GCC and Clang vector extension): a row or a
// column of a matrix, worked on by one instruction per operation.
typedef float Float4 __attribute__((vector_size(16)));
typedef int Int4 __attribute__((vector_size(16)));

// Loops over the four or three rows are written out: at -O2 the compiler
// would keep them as loops over vectors in memory.
Float4 Load(const float (&row)[4]) {
  Float4 v;
  std::memcpy(&v, row, sizeof(row));
  return v;
}

void Store(Float4 v, float (&row)[4]) { std::memcpy(row, &v, sizeof(row)); }

// A row of three, 0 in the fourth lane.
Float4 Load(const float (&row)[3]) { return Float4{row[0], row[1], row[2], 0}; }

void Store(Float4 v, float (&row)[3]) {
  row[0] = v[0];
  row[1] = v[1];
  row[2] = v[2];
}

template <int... Lanes>
Float4 Shuffle(Float4 v) {
  return __builtin_shufflevector(v, v, Lanes...);
}

Float4 Abs(Float4 v) { return Float4(Int4(v) & 0x7fffffff); }

// Four rows become four columns.
void RowsToColumns(Float4 (&v)[4]) {
  Float4 low01 = __builtin_shufflevector(v[0], v[1], 0, 4, 1, 5);
  Float4 low23 = __builtin_shufflevector(v[2], v[3], 0, 4, 1, 5);
  Float4 high01 = __builtin_shufflevector(v[0], v[1], 2, 6, 3, 7);
  Float4 high23 = __builtin_shufflevector(v[2], v[3], 2, 6, 3, 7);
  v[0] = __builtin_shufflevector(low01, low23, 0, 1, 4, 5);
  v[1] = __builtin_shufflevector(low01, low23, 2, 3, 6, 7);
  v[2] = __builtin_shufflevector(high01, high23, 0, 1, 4, 5);
  v[3] = __builtin_shufflevector(high01, high23, 2, 3, 6, 7);
}

// A row of a product: the rows of the second matrix weighted by the elements
// of a row of the first, added from 0 in the order of a scalar loop (the
// same roundings).
Float4 WeightedSum(const float (&w)[4], const Float4 (&rows)[4]) {
  return Float4{} + w[0] * rows[0] + w[1] * rows[1] + w[2] * rows[2] + w[3] * rows[3];
}

Float4 WeightedSum(const float (&w)[3], const Float4 (&rows)[3]) {
  return Float4{} + w[0] * rows[0] + w[1] * rows[1] + w[2] * rows[2];
}

// Every element is read before the first is written, so out may be a or b.
void Multiply(const Matrix4& a, const Matrix4& b, Matrix4& out) {
  const Float4 rowsOfB[4] = {Load(b[0]), Load(b[1]), Load(b[2]), Load(b[3])};
  const Float4 product[4] = {WeightedSum(a[0], rowsOfB), WeightedSum(a[1], rowsOfB), WeightedSum(a[2], rowsOfB),
                             WeightedSum(a[3], rowsOfB)};
  Store(product[0], out[0]);
  Store(product[1], out[1]);
  Store(product[2], out[2]);
  Store(product[3], out[3]);
}

void Multiply(const Matrix3& a, const Matrix3& b, Matrix3& out) {
  const Float4 rowsOfB[3] = {Load(b[0]), Load(b[1]), Load(b[2])};
  const Float4 product[3] = {WeightedSum(a[0], rowsOfB), WeightedSum(a[1], rowsOfB), WeightedSum(a[2], rowsOfB)};
  Store(product[0], out[0]);
  Store(product[1], out[1]);
  Store(product[2], out[2]);
}

// The 2 × 2 rotation block of an angle, cos and sin computed in double.
struct Turn {
  float c;
  float s;
  explicit Turn(float angle) : c(float(std::cos(double(angle)))), s(float(std::sin(double(angle)))) {}
};

enum Axis { kX = 0, kY = 1, kZ = 2 };

// The rotation by an angle in the plane of two axes, turning a towards b.
template <int N>
Turn PlaneRotation(float angle, Axis a, Axis b, float (&m)[N][N]) {
  const Turn t(angle);
  Identity(m);
  m[a][a] = t.c;
  m[a][b] = -t.s;
  m[b][a] = t.s;
  m[b][b] = t.c;
  return t;
}

// The same rotation about a centre given on the two axes: the last column
// takes the centre back where it was.
template <int N>
void PlaneRotation(float angle, Axis a, Axis b, float centreA, float centreB, float (&m)[N][N]) {
  const Turn t = PlaneRotation(angle, a, b, m);
  m[a][N - 1] = (1 - t.c) * centreA + t.s * centreB;
  m[b][N - 1] = (1 - t.c) * centreB - t.s * centreA;
}

void Apply2D(const Matrix3& m, float& x, float& y) {
  float nx = m[0][0] * x + m[0][1] * y + m[0][2];
  float ny = m[1][0] * x + m[1][1] * y + m[1][2];
  x = nx;
  y = ny;
}

void Apply3D(const Matrix4& m, float& x, float& y, float& z) {
  float nx = m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3];
  float ny = m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3];
  float nz = m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3];
  float w = m[3][0] * x + m[3][1] * y + m[3][2] * z + m[3][3];
  // A projective divide, which perspective matrices rely on; w of exactly 0
  // or 1 keeps the undivided result.
  if (w != 1.0f && w != 0.0f) {
    float inverse = 1.0f / w;
    nx *= inverse;
    ny *= inverse;
    nz *= inverse;
  }
  x = nx;
  y = ny;
  z = nz;
}

XYZ Applied(const Matrix4& m, XYZ p) {
  Apply3D(m, p.x, p.y, p.z);
  return p;
}

XY Applied(const Matrix3& m, XY p) {
  Apply2D(m, p.x, p.y);
  return p;
}

// Copies of a matrix held by value for loops over many points: the compiler
// then knows that storing a point cannot change the matrix, and keeps its
// elements in registers.
struct LocalMatrix3 {
  explicit LocalMatrix3(const Matrix3& source) { std::memcpy(m, source, sizeof(m)); }
  void operator()(float& x, float& y) const { Apply2D(m, x, y); }
  Matrix3 m;
};

// Held by columns as vectors of four floats (the GCC and Clang vector
// extension), so that the four rows of a point are computed together by one
// vector operation per column, in the same order of operations as Apply3D.
struct LocalMatrix4 {
  typedef Float4 Column;

  explicit LocalMatrix4(const Matrix4& source) {
    for (int c = 0; c < 4; ++c) column[c] = Column{source[0][c], source[1][c], source[2][c], source[3][c]};
  }
  void operator()(float& x, float& y, float& z) const {
    Column v = column[0] * x + column[1] * y + column[2] * z + column[3];
    if (v[3] != 1.0f && v[3] != 0.0f) v *= 1.0f / v[3];
    x = v[0];
    y = v[1];
    z = v[2];
  }
  Column column[4];
};

// A stream's points; null for a null or empty stream.
template <class Stream>
auto* StreamPoints(Stream* s) {
  return ElementCount(s) ? s->Elements() : nullptr;
}

// The x and y of every point through a 2D matrix.
template <class Point>
void TransformPoints(const Matrix3& m, Point* p, int64_t n) {
  LocalMatrix3 apply(m);
  for (int64_t i = 0; i < n; ++i) apply(p[i].x, p[i].y);
}

// The x and y of points packed in a float stream, kStride floats apart.
template <int kStride>
void TransformPacked(const Matrix3& m, GeoStream* s) {
  LocalMatrix3 apply(m);
  float* f = s ? s->Elements() : nullptr;
  for (int i = 0, n = PointCount(s, kStride); i < n; ++i) {
    float* p = f + std::ptrdiff_t{kStride} * i;
    apply(p[0], p[1]);
  }
}

void TransformPoints(const Matrix4& m, XYZ* p, int64_t n) {
  LocalMatrix4 apply(m);
  for (int64_t i = 0; i < n; ++i) apply(p[i].x, p[i].y, p[i].z);
}

// The last column of a rotation R about a point p: p - R · p.
void RotateAboutPoint(Matrix4& m, XYZ p) {
  float px[3] = {p.x, p.y, p.z};
  for (int r = 0; r < 3; ++r) m[r][3] = px[r] - (m[r][0] * px[0] + m[r][1] * px[1] + m[r][2] * px[2]);
}

// Gauss-Jordan elimination in place with full pivoting: the engine's
// inverse, and its result for a singular matrix (an exactly zero pivot).
// Kept out of line: the closed forms below fall back on it only rarely.
template <int N>
[[gnu::noinline]] unsigned char Eliminate(float (&m)[N][N]) {
  int pivotRow[N];
  int pivotColumn[N];
  for (int k = 0; k < N; ++k) {
    float largest = 0;
    int row = k;
    int column = k;
    for (int i = k; i < N; ++i) {
      for (int j = k; j < N; ++j) {
        // Only a strictly larger magnitude wins; a NaN never does.
        if (std::fabs(m[i][j]) > largest) {
          largest = std::fabs(m[i][j]);
          row = i;
          column = j;
        }
      }
    }
    if (largest == 0) return 0;
    pivotRow[k] = row;
    pivotColumn[k] = column;
    if (row != k)
      for (int j = 0; j < N; ++j) std::swap(m[row][j], m[k][j]);
    if (column != k)
      for (int i = 0; i < N; ++i) std::swap(m[i][column], m[i][k]);

    float p = 1.0f / m[k][k];
    m[k][k] = p;
    for (int j = 0; j < N; ++j)
      if (j != k) m[k][j] *= p;
    for (int i = 0; i < N; ++i) {
      if (i == k) continue;
      for (int j = 0; j < N; ++j)
        if (j != k) m[i][j] -= m[k][j] * m[i][k];
    }
    for (int i = 0; i < N; ++i)
      if (i != k) m[i][k] = -m[i][k] * p;
  }
  for (int k = N - 1; k >= 0; --k) {
    int column = pivotColumn[k];
    int row = pivotRow[k];
    if (column != k)
      for (int j = 0; j < N; ++j) std::swap(m[k][j], m[column][j]);
    if (row != k)
      for (int i = 0; i < N; ++i) std::swap(m[i][k], m[i][row]);
  }
  return 1;
}

// The closed forms below are taken only when the determinant stands clear of
// its rounding error: |det| must exceed this fraction of the same sum taken
// over absolute values, which bounds that error at about 2^-21 of it. Other
// matrices (near or at singular, or holding infinities or NaNs) go through
// the elimination, so a singular matrix is reported and left as it always
// was; inverses of the others differ from the elimination's only by rounding.
constexpr float kClosedFormMargin = 1e-3f;

bool ClearOfRounding(float det, float absoluteSum) {
  return std::fabs(det) > std::max(kClosedFormMargin * absoluteSum, FLT_MIN);
}

// The cross product of the first three lanes, beside the sums of the absolute
// values of the two products of which each element is the difference.
struct Cross {
  Float4 value;
  Float4 absolute;
  Cross(Float4 u, Float4 v) {
    Float4 p = Shuffle<1, 2, 0, 3>(u) * Shuffle<2, 0, 1, 3>(v);
    Float4 q = Shuffle<2, 0, 1, 3>(u) * Shuffle<1, 2, 0, 3>(v);
    value = p - q;
    absolute = Abs(p) + Abs(q);
  }
};

// Four floats into a 3 × 3 matrix from a byte offset (the matrix is one block
// of nine floats), or fewer.
void StoreAt(Float4 v, Matrix3& m, size_t offset, size_t size) {
  std::memcpy(reinterpret_cast<unsigned char*>(m) + offset, &v, size);
}

// The rows of the adjugate are the cross products of the columns. The
// columns are gathered element by element: wider reads across the rows would
// stall on the narrower writes that usually made the matrix.
unsigned char Invert(Matrix3& m) {
  const Float4 column[3] = {Float4{m[0][0], m[1][0], m[2][0], 0}, Float4{m[0][1], m[1][1], m[2][1], 0},
                            Float4{m[0][2], m[1][2], m[2][2], 0}};
  const Cross adjugate[3] = {Cross(column[1], column[2]), Cross(column[2], column[0]), Cross(column[0], column[1])};
  // The determinant in lane 0 and its absolute counterpart in lane 2, each
  // the sum of three products (the fourth lane holds 0).
  Float4 terms = column[0] * adjugate[0].value;
  Float4 absoluteTerms = Abs(column[0]) * adjugate[0].absolute;
  Float4 sums = __builtin_shufflevector(terms, absoluteTerms, 0, 1, 4, 5) +
                __builtin_shufflevector(terms, absoluteTerms, 2, 3, 6, 7);
  sums += Shuffle<1, 0, 3, 2>(sums);
  float det = sums[0];
  if (!ClearOfRounding(det, sums[2])) return Eliminate(m);
  // Each row written whole with a fourth float, 0, that the next row then
  // overwrites; the last row written as three.
  StoreAt(adjugate[0].value / det, m, 0, 16);
  StoreAt(adjugate[1].value / det, m, 12, 16);
  StoreAt(adjugate[2].value / det, m, 24, 12);
  return 1;
}

// The 2 × 2 minors of a 4 × 4 matrix on the columns j and l: in lanes 0 and 1
// the minor of rows 2 and 3, in lanes 2 and 3 that of rows 0 and 1; with the
// sums of the absolute products beside them.
struct Minor {
  Float4 value;
  Float4 absolute;
  Minor(Float4 lowJ, Float4 highJ, Float4 lowL, Float4 highL) {
    Float4 p = lowJ * highL;
    Float4 q = highJ * lowL;
    value = p - q;
    absolute = Abs(p) + Abs(q);
  }
};

// The two halves of a vector exchanged.
Float4 Halves(Float4 v) { return Shuffle<2, 3, 0, 1>(v); }

// Element J of row a twice, then element J of row b twice: with rows 2 and 0
// the elements of column J in rows 2, 2, 0, 0; with rows 3 and 1 in rows 3,
// 3, 1, 1.
template <int J>
Float4 Pair(Float4 a, Float4 b) {
  return __builtin_shufflevector(a, b, J, J, 4 + J, 4 + J);
}

// Cofactor expansion by the 2 × 2 minors of the first two rows and of the last
// two.
unsigned char Invert(Matrix4& m) {
  const Float4 row[4] = {Load(m[0]), Load(m[1]), Load(m[2]), Load(m[3])};
  const Float4 low[4] = {Pair<0>(row[2], row[0]), Pair<1>(row[2], row[0]), Pair<2>(row[2], row[0]),
                         Pair<3>(row[2], row[0])};
  const Float4 high[4] = {Pair<0>(row[3], row[1]), Pair<1>(row[3], row[1]), Pair<2>(row[3], row[1]),
                          Pair<3>(row[3], row[1])};
  // The columns with their elements in the row order 1, 0, 3, 2.
  Float4 swapped[4] = {row[1], row[0], row[3], row[2]};
  RowsToColumns(swapped);
  // Column pairs (0, 1), (0, 2), (0, 3), (1, 2), (1, 3), (2, 3).
  const Minor minor[6] = {Minor(low[0], high[0], low[1], high[1]), Minor(low[0], high[0], low[2], high[2]),
                          Minor(low[0], high[0], low[3], high[3]), Minor(low[1], high[1], low[2], high[2]),
                          Minor(low[1], high[1], low[3], high[3]), Minor(low[2], high[2], low[3], high[3])};
  // Each minor of two rows times the minor of the other two rows on the
  // other two columns.
  Float4 terms = minor[0].value * Halves(minor[5].value) - minor[1].value * Halves(minor[4].value) +
                 minor[2].value * Halves(minor[3].value);
  Float4 absoluteTerms = minor[0].absolute * Halves(minor[5].absolute) +
                         minor[1].absolute * Halves(minor[4].absolute) +
                         minor[2].absolute * Halves(minor[3].absolute);
  // The determinant in lane 0 and its absolute counterpart in lane 2.
  Float4 sums = __builtin_shufflevector(terms, absoluteTerms, 0, 2, 4, 6);
  sums += Shuffle<1, 0, 3, 2>(sums);
  float det = sums[0];
  if (!ClearOfRounding(det, sums[2])) return Eliminate(m);

  // Row i of the adjugate: each other column j, its rows exchanged in pairs,
  // times the minors on the two columns left out with i and j (lanes 0 and 1
  // taking those of rows 2 and 3), with alternating signs, which the
  // divisors carry.
  const Float4 plusMinus = det * Float4{1, -1, 1, -1};
  const Float4 minusPlus = -plusMinus;
  Store((swapped[1] * minor[5].value - swapped[2] * minor[4].value + swapped[3] * minor[3].value) / plusMinus, m[0]);
  Store((swapped[0] * minor[5].value - swapped[2] * minor[2].value + swapped[3] * minor[1].value) / minusPlus, m[1]);
  Store((swapped[0] * minor[4].value - swapped[1] * minor[2].value + swapped[3] * minor[0].value) / plusMinus, m[2]);
  Store((swapped[0] * minor[3].value - swapped[1] * minor[1].value + swapped[2] * minor[0].value) / minusPlus, m[3]);
  return 1;
}

template <int N>
void Transpose(float (&m)[N][N]) {
  for (int r = 0; r < N; ++r)
    for (int c = r + 1; c < N; ++c) std::swap(m[r][c], m[c][r]);
}

template <int N>
void Combine(const float (*m)[N][N], float (*&acc)[N][N]) {
  if (!m) return;
  if (acc) {
    Multiply(*m, *acc, *acc);
    return;
  }
  acc = static_cast<float(*)[N][N]>(MemAlloc(sizeof(*m)));
  if (acc) std::memcpy(*acc, *m, sizeof(*m));
}

void Bounds(const XY* corners, int n, XY& low, XY& high) {
  low = high = corners[0];
  for (int i = 1; i < n; ++i) {
    low.x = std::min(low.x, corners[i].x);
    low.y = std::min(low.y, corners[i].y);
    high.x = std::max(high.x, corners[i].x);
    high.y = std::max(high.y, corners[i].y);
  }
}

}  // namespace

void InitialMatrix(Matrix3& m) { Identity(m); }

void InitialMatrix(Matrix4& m) { Identity(m); }

void translation_2d(float tx, float ty, Matrix3& m) {
  Identity(m);
  m[0][2] = tx;
  m[1][2] = ty;
}

void translation_3d(float tx, float ty, float tz, Matrix4& m) {
  Identity(m);
  m[0][3] = tx;
  m[1][3] = ty;
  m[2][3] = tz;
}

void scale_2d(float sx, float sy, Matrix3& m) {
  Identity(m);
  m[0][0] = sx;
  m[1][1] = sy;
}

void scale_2d(float sx, float sy, const XY& centre, Matrix3& m) {
  scale_2d(sx, sy, m);
  m[0][2] = (1 - sx) * centre.x;
  m[1][2] = (1 - sy) * centre.y;
}

void scale_3d(float sx, float sy, float sz, Matrix4& m) {
  Identity(m);
  m[0][0] = sx;
  m[1][1] = sy;
  m[2][2] = sz;
}

void scale_3d(float sx, float sy, float sz, XYZ centre, Matrix4& m) {
  scale_3d(sx, sy, sz, m);
  m[0][3] = (1 - sx) * centre.x;
  m[1][3] = (1 - sy) * centre.y;
  m[2][3] = (1 - sz) * centre.z;
}

void shear_x(float k, float y0, Matrix3& m) {
  Identity(m);
  m[0][1] = k;
  m[0][2] = -k * y0;
}

void shear_y(float k, float x0, Matrix3& m) {
  Identity(m);
  m[1][0] = k;
  m[1][2] = -k * x0;
}

void rotation_2d(float angle, Matrix3& m) { PlaneRotation(angle, kX, kY, m); }

void rotation_2d(float angle, const XY& centre, Matrix3& m) { PlaneRotation(angle, kX, kY, centre.x, centre.y, m); }

void rotation_z(float angle, Matrix4& m) { PlaneRotation(angle, kX, kY, m); }

void rotation_z(float angle, XYZ centre, Matrix4& m) { PlaneRotation(angle, kX, kY, centre.x, centre.y, m); }

void rotation_y(float angle, Matrix4& m) { PlaneRotation(angle, kZ, kX, m); }

void rotation_y(float angle, XYZ centre, Matrix4& m) { PlaneRotation(angle, kZ, kX, centre.z, centre.x, m); }

void rotation_x(float angle, Matrix4& m) { PlaneRotation(angle, kY, kZ, m); }

void rotation_x(float angle, XYZ centre, Matrix4& m) { PlaneRotation(angle, kY, kZ, centre.y, centre.z, m); }

void rotation_arbitrary(float angle, XYZ axis, Matrix4& m) {
  Normalization(axis);
  double c = std::cos(double(angle));
  double s = std::sin(double(angle));
  double t = 1 - c;
  double x = axis.x, y = axis.y, z = axis.z;
  Identity(m);
  m[0][0] = float(x * x + (1 - x * x) * c);
  m[0][1] = float(x * y * t - z * s);
  m[0][2] = float(x * z * t + y * s);
  m[1][0] = float(x * y * t + z * s);
  m[1][1] = float(y * y + (1 - y * y) * c);
  m[1][2] = float(y * z * t - x * s);
  m[2][0] = float(x * z * t - y * s);
  m[2][1] = float(y * z * t + x * s);
  m[2][2] = float(z * z + (1 - z * z) * c);
}

void rotation_arbitrary(float angle, XYZ axis, XYZ point, Matrix4& m) {
  rotation_arbitrary(angle, axis, m);
  RotateAboutPoint(m, point);
}

void array_multiplication_333(const Matrix3& a, const Matrix3& b, Matrix3& out) { Multiply(a, b, out); }

void array_multiplication_444(const Matrix4& a, const Matrix4& b, Matrix4& out) { Multiply(a, b, out); }

void array_multiplication_331(const Matrix3& a, const float (&v)[3], float (&out)[3]) {
  float result[3];
  for (int r = 0; r < 3; ++r) result[r] = a[r][0] * v[0] + a[r][1] * v[1] + a[r][2] * v[2];
  std::memcpy(out, result, sizeof(result));
}

void array_multiplication_441(const Matrix4& a, const float (&v)[4], float (&out)[4]) {
  float result[4];
  for (int r = 0; r < 4; ++r) result[r] = a[r][0] * v[0] + a[r][1] * v[1] + a[r][2] * v[2] + a[r][3] * v[3];
  std::memcpy(out, result, sizeof(result));
}

void array_multiplication_443(const Matrix4& a, const float (&b)[4][3], float (&out)[4][3]) {
  float result[4][3];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) result[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c] + a[r][3] * b[3][c];
  std::memcpy(out, result, sizeof(result));
}

void array_multiplication_143(const float (&v)[4], const float (&b)[4][3], float (&out)[3]) {
  float result[3];
  for (int c = 0; c < 3; ++c) result[c] = v[0] * b[0][c] + v[1] * b[1][c] + v[2] * b[2][c] + v[3] * b[3][c];
  std::memcpy(out, result, sizeof(result));
}

void array_multiplication_144(const float (&v)[4], const Matrix4& b, float (&out)[4]) {
  float result[4];
  for (int c = 0; c < 4; ++c) result[c] = v[0] * b[0][c] + v[1] * b[1][c] + v[2] * b[2][c] + v[3] * b[3][c];
  std::memcpy(out, result, sizeof(result));
}

float array_multiplication_141(const float (&a)[4], const float (&b)[4]) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

void Transform(const Matrix3& m, XY& p) { Apply2D(m, p.x, p.y); }

void Transform(const Matrix3& m, XYZ& p) { Apply2D(m, p.x, p.y); }

void Transform(const Matrix3* m, XY* quadrilateral) {
  if (!m || !quadrilateral) return;
  for (int i = 0; i < 4; ++i) Apply2D(*m, quadrilateral[i].x, quadrilateral[i].y);
}

void Transform(const Matrix3& m, XYStream* s) { TransformPoints(m, StreamPoints(s), ElementCount(s)); }

void Transform(const Matrix3& m, XYMatrix* grid) {
  if (grid) TransformPoints(m, grid->Points(), grid->PointCount());
}

void Transform(const Matrix3& m, XYZStream* s) { TransformPoints(m, StreamPoints(s), ElementCount(s)); }

void Transform(const Matrix3& m, XYZMatrix* grid) {
  if (grid) TransformPoints(m, grid->Points(), grid->PointCount());
}

void Transform(const Matrix3& m, GeoStream* s) { TransformPacked<2>(m, s); }

void Transform3DPoints(const Matrix3& m, GeoStream* s) { TransformPacked<3>(m, s); }

void Transform(const Matrix4& m, XYZ& p) { Apply3D(m, p.x, p.y, p.z); }

void Transform(const Matrix4& m, XYZStream* s) { TransformPoints(m, StreamPoints(s), ElementCount(s)); }

void Transform(const Matrix4& m, XYZMatrix* grid) {
  if (grid) TransformPoints(m, grid->Points(), grid->PointCount());
}

void Transform(const Matrix4& m, GeoStream* s) {
  LocalMatrix4 apply(m);
  float* f = s ? s->Elements() : nullptr;
  for (int i = 0, n = PointCount(s, 3); i < n; ++i) {
    float* p = f + std::ptrdiff_t{3} * i;
    apply(p[0], p[1], p[2]);
  }
}

void Transform2DPoints(const Matrix4& m, GeoStream* s) {
  LocalMatrix4 apply(m);
  float* f = s ? s->Elements() : nullptr;
  for (int i = 0, n = PointCount(s, 2); i < n; ++i) {
    float z = 0;
    float* p = f + std::ptrdiff_t{2} * i;
    apply(p[0], p[1], z);
  }
}

void Transform(const Matrix4* m, XYZWHD& box) {
  if (!m) return;
  XYZ low{}, high{};
  for (int corner = 0; corner < 8; ++corner) {
    XYZ p{box.x + (corner & 1 ? box.w : 0), box.y + (corner & 2 ? box.h : 0), box.z + (corner & 4 ? box.d : 0)};
    Apply3D(*m, p.x, p.y, p.z);
    if (corner == 0) {
      low = high = p;
      continue;
    }
    low = XYZ{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = XYZ{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  box = XYZWHD{low.x, low.y, low.z, high.x - low.x, high.y - low.y, high.z - low.z};
}

void TransformBox(const Matrix3& m, XY& position, XY& corner, WH& size) {
  XY corners[4] = {position,
                   {position.x + size.w, position.y},
                   {position.x, position.y + size.h},
                   {position.x + size.w, position.y + size.h}};
  for (XY& p : corners) Apply2D(m, p.x, p.y);
  XY low, high;
  Bounds(corners, 4, low, high);
  corner = corners[0];
  position = low;
  size = WH{high.x - low.x, high.y - low.y};
}

void TransformRect(const Matrix3& m, XYWH& r) {
  XY position{r.x, r.y};
  XY corner;
  WH size{r.w, r.h};
  TransformBox(m, position, corner, size);
  r = XYWH{position.x, position.y, size.w, size.h};
}

bool KeepsAxes(const Matrix3& m) {
  // Quarter turns leave float rounding where cosines should be 0.
  const float scale = std::max({std::fabs(m[0][0]), std::fabs(m[0][1]), std::fabs(m[1][0]), std::fabs(m[1][1])});
  const float tolerance = 1e-5f * scale;
  const bool straight = std::fabs(m[0][1]) <= tolerance && std::fabs(m[1][0]) <= tolerance;
  const bool quarter = std::fabs(m[0][0]) <= tolerance && std::fabs(m[1][1]) <= tolerance;
  return scale > 0 && (straight || quarter);
}

void TransformVector(const Matrix4& m, XYZ& point, XYZ& vector) {
  XYZ tip{point.x + vector.x, point.y + vector.y, point.z + vector.z};
  point = Applied(m, point);
  tip = Applied(m, tip);
  vector = XYZ{tip.x - point.x, tip.y - point.y, tip.z - point.z};
}

void TransformVector(const Matrix4& m, XYZ& vector) {
  XYZ origin = Applied(m, zeroPoint3);
  XYZ tip = Applied(m, vector);
  vector = XYZ{tip.x - origin.x, tip.y - origin.y, tip.z - origin.z};
}

void TransformVector(const Matrix4& m, XYZStream* vectors) {
  for (int i = 0, n = ElementCount(vectors); i < n; ++i) TransformVector(m, (*vectors)[i]);
}

void TransformVector(const Matrix3& m, XY& point, XY& vector) {
  XY tip{point.x + vector.x, point.y + vector.y};
  point = Applied(m, point);
  tip = Applied(m, tip);
  vector = XY{tip.x - point.x, tip.y - point.y};
}

void TransposeMatrix(Matrix3& m) { Transpose(m); }

void TransposeMatrix(Matrix4& m) { Transpose(m); }

unsigned char GetInverseMatrix(Matrix3& m) { return Invert(m); }

unsigned char GetInverseMatrix(Matrix4& m) { return Invert(m); }

void CombineMatrix(const Matrix3* m, Matrix3*& acc) { Combine(m, acc); }

void CombineMatrix(const Matrix4* m, Matrix4*& acc) { Combine(m, acc); }

Matrix3* NewMatrix(const Matrix3* m) {
  if (!m) return nullptr;
  auto* copy = static_cast<Matrix3*>(MemAlloc(sizeof(Matrix3)));
  if (copy) std::memcpy(*copy, *m, sizeof(Matrix3));
  return copy;
}
