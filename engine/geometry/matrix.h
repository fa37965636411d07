// 3 × 3 (2D) and 4 × 4 (3D) float matrices: builders, products, point and
// vector transforms, transposition and inversion.
//
// Matrices are stored row by row and act on column vectors: a 2D point is
// transformed as M · (x, y, 1), a 3D point as M · (x, y, z, 1), so the
// translation lies in the last column and A · B applies B first. Angles are
// radians; a positive angle turns +x toward +y (about z), +y toward +z (about
// x) and +z toward +x (about y).
#pragma once

#include "engine/geometry/geo_stream.h"
#include "engine/core/geo_types.h"

// Builders write every element of their output.
void InitialMatrix(Matrix3& m);
void InitialMatrix(Matrix4& m);
void translation_2d(float tx, float ty, Matrix3& m);
void translation_3d(float tx, float ty, float tz, Matrix4& m);
void scale_2d(float sx, float sy, Matrix3& m);
void scale_2d(float sx, float sy, const XY& centre, Matrix3& m);
void scale_3d(float sx, float sy, float sz, Matrix4& m);
void scale_3d(float sx, float sy, float sz, XYZ centre, Matrix4& m);
void shear_x(float k, float y0, Matrix3& m);  // x += k × (y - y0)
void shear_y(float k, float x0, Matrix3& m);  // y += k × (x - x0)
void rotation_2d(float angle, Matrix3& m);
void rotation_2d(float angle, const XY& centre, Matrix3& m);
void rotation_z(float angle, Matrix4& m);
void rotation_z(float angle, XYZ centre, Matrix4& m);
void rotation_y(float angle, Matrix4& m);
void rotation_y(float angle, XYZ centre, Matrix4& m);
void rotation_x(float angle, Matrix4& m);
void rotation_x(float angle, XYZ centre, Matrix4& m);
// Rotation about an axis through the origin, or through a point. A zero axis
// leaves cos(angle) on the diagonal of the rotation block.
void rotation_arbitrary(float angle, XYZ axis, Matrix4& m);
void rotation_arbitrary(float angle, XYZ axis, XYZ point, Matrix4& m);

// Products, named by the rows of the first operand, the shared dimension and
// the columns of the second. The result may be one of the operands.
void array_multiplication_333(const Matrix3& a, const Matrix3& b, Matrix3& out);
void array_multiplication_444(const Matrix4& a, const Matrix4& b, Matrix4& out);
void array_multiplication_331(const Matrix3& a, const float (&v)[3], float (&out)[3]);
void array_multiplication_441(const Matrix4& a, const float (&v)[4], float (&out)[4]);
void array_multiplication_443(const Matrix4& a, const float (&b)[4][3], float (&out)[4][3]);
void array_multiplication_143(const float (&v)[4], const float (&b)[4][3], float (&out)[3]);
void array_multiplication_144(const float (&v)[4], const Matrix4& b, float (&out)[4]);
float array_multiplication_141(const float (&a)[4], const float (&b)[4]);

// Point transforms, in place. 2D rule: (x, y) ← the first two rows of
// M · (x, y, 1); with a 3 × 3 matrix the z of 3D points is kept. 3D rule:
// (x', y', z', w) = M · (x, y, z, 1), divided by w unless w is exactly 0 or 1.
// Null containers and counts of zero or less are left alone.
void Transform(const Matrix3& m, XY& p);
void Transform(const Matrix3& m, XYZ& p);
void Transform(const Matrix3* m, XY* quadrilateral);  // four points
void Transform(const Matrix3& m, XYStream* s);
void Transform(const Matrix3& m, XYMatrix* grid);
void Transform(const Matrix3& m, XYZStream* s);
void Transform(const Matrix3& m, XYZMatrix* grid);
void Transform(const Matrix3& m, GeoStream* s);           // count / 2 XY pairs
void Transform3DPoints(const Matrix3& m, GeoStream* s);   // count / 3 triples, z kept
void Transform(const Matrix4& m, XYZ& p);
void Transform(const Matrix4& m, XYZStream* s);
void Transform(const Matrix4& m, XYZMatrix* grid);
void Transform(const Matrix4& m, GeoStream* s);           // count / 3 XYZ triples
void Transform2DPoints(const Matrix4& m, GeoStream* s);   // count / 2 pairs as (x, y, 0, 1)
// The box becomes the axis-aligned bounds of its eight transformed corners.
void Transform(const Matrix4* m, XYZWHD& box);
// The rectangle (position, size) goes through the matrix: position and size
// become the bounds of its transformed corners, and corner receives the image
// of the top-left corner.
void TransformBox(const Matrix3& m, XY& position, XY& corner, WH& size);
void TransformRect(const Matrix3& m, XYWH& r);
// Whether the 2D matrix takes axis-parallel rectangles to axis-parallel
// rectangles: scales, flips and quarter turns, but no other turn or shear.
bool KeepsAxes(const Matrix3& m);

// Vector transforms: a direction is carried by the difference of two
// transformed points, so translations drop out.
void TransformVector(const Matrix4& m, XYZ& point, XYZ& vector);
void TransformVector(const Matrix4& m, XYZ& vector);
void TransformVector(const Matrix4& m, XYZStream* vectors);
void TransformVector(const Matrix3& m, XY& point, XY& vector);

void TransposeMatrix(Matrix3& m);
void TransposeMatrix(Matrix4& m);
// Inverts in place: 1 on success, 0 for a singular matrix, which is then left
// partly reduced (invert a copy when the matrix is needed afterwards).
unsigned char GetInverseMatrix(Matrix3& m);
unsigned char GetInverseMatrix(Matrix4& m);
// acc ← m · acc; a null acc receives a new copy of m (MemAlloc, the caller
// frees it with MemFree). A null m changes nothing.
void CombineMatrix(const Matrix3* m, Matrix3*& acc);
void CombineMatrix(const Matrix4* m, Matrix4*& acc);
// A new copy (MemAlloc), or null for null.
Matrix3* NewMatrix(const Matrix3* m);
