// 2D placement of drawable objects as parameters (position, pivot, angle,
// scale, shear) and as 3 × 3 matrices, both ways; the matrices of the drag
// handles that move, scale, shear and rotate a selection; and conveniences
// that rotate, scale and move point sets.
#pragma once

#include <cstdint>

#include "engine/geometry/geo_stream.h"
#include "engine/core/geo_types.h"

// Handle codes of a selection box.
constexpr uint32_t kHandleLeft = 1;
constexpr uint32_t kHandleRight = 2;
constexpr uint32_t kHandleTop = 4;
constexpr uint32_t kHandleBottom = 8;
constexpr uint32_t kHandleTopLeft = 16;
constexpr uint32_t kHandleTopRight = 32;
constexpr uint32_t kHandleBottomLeft = 64;
constexpr uint32_t kHandleBottomRight = 128;

// Mirror flags of the scale handle: the dragged x (y) reached or passed the
// fixed opposite side.
constexpr uint32_t kMirrorX = 1;
constexpr uint32_t kMirrorY = 2;

// The object matrix T(position) · ShearY · R · ShearX · S · T(-position),
// every factor acting about the pivot position + centre; neutral factors are
// left out.
void transform_2d(const XY& position, const XY& centre, float angle, const XY& scale, const XY& shear, Matrix3& out);
// The same factors in reverse order (not inverted):
// T(position) · S · ShearX · ShearY · R · T(-position).
void backward_transform_2d(const XY& position, const XY& centre, float angle, const XY& scale, const XY& shear,
                           Matrix3& out);
// T(translation) · R · ShearY · ShearX · S about the origin as a new matrix
// (MemAlloc; the caller frees it), or null, read as the identity, when every
// parameter is neutral.
Matrix3* GetMatrix(XY translation, XY scale, XY shear, double angle);
// The parameters of a matrix (null leaves the outputs alone) and of the
// parallelogram spanned by an origin and the ends of its x and y axes; the
// inverse of GetMatrix with a zero y shear. Scales never come back smaller
// in magnitude than 0.0001.
void MatrixToPara(const Matrix3* m, XY& position, XY& scale, XY& shear, double& angle);
void PosToPara(XY origin, XY xAxisEnd, XY yAxisEnd, XY& position, XY& scale, XY& shear, double& angle);
// A new matrix that maps the segment a-b onto c-d (move, turn, scale
// uniformly); null when a-b has no length.
Matrix3* TransfigMatrix(XY a, XY b, XY c, XY d);
// The rotation about centre that turns the direction centre-from into
// centre-to.
void GetRotateM(XY from, XY to, XY centre, Matrix3& out);
// The scale matrix of dragging a handle of the box to the point; ORs mirror
// flags into flags and never gives a singular matrix. A box side of zero or
// less becomes 0.001 in the caller's box. Other handle codes leave out alone.
void GetScaleM(const XY* point, uint32_t handle, XYWH* box, Matrix3& out, uint32_t& flags);
// The shear matrix of dragging an edge handle by amount; corner handles, and
// boxes without extent along the dragged edge, leave out alone.
void GetShearM(float amount, uint32_t handle, const XYWH* box, Matrix3& out);

// Rotates the points about centre, scaling them too unless (sx, sy) is
// (1, 1): after the rotation when scaleAfter is set, before it otherwise.
void Transform(float sx, float sy, const XY& centre, float angle, GeoStream* points, unsigned char scaleAfter);
void Transform(float sx, float sy, const XY& centre, float angle, XY& point, unsigned char scaleAfter);
// Rotates n points about centre by the direction's angle from the x axis
// (-pi to pi), or by the given angle.
void rotate_points(int n, XY* points, const XY& direction, XY centre);
void rotateA_points(int n, XY* points, double angle, XY centre);
// Whole points of the stream moved or scaled about the origin.
void TranslateGeoStream2D(float dx, float dy, GeoStream* s);
void ScaleGeoStream2D(float sx, float sy, GeoStream* s);
void ScaleGeoStream3D(float sx, float sy, float sz, GeoStream* s);
