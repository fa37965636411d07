/*
 * Builds 3x3 matrices for shifts, scales, shears and rotations of the plane, reads such parameters
 * back out of a matrix, and turns handle drags on a box into matrices. Products are gathered
 * factor by factor, and most builders skip a factor that would change nothing. The order of
 * factors decides the result, because scale, shear and rotation do not commute in general. The
 * remaining functions apply a matrix or a plain shift or scale to points in place.
 */
#include "engine/geometry/transform_2d.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/core/memory.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/geometry/vector_geometry.h"

namespace {

constexpr float kHandleStep = 0.001f;  // smallest scale factor and push-off

// Builds a product factor by factor, each new factor applied after the
// previous ones (result ← factor · result).
class Composer {
 public:
  void Then(const Matrix3& factor) {
    if (started_) {
      // result_ is both an operand and the output here, so the multiplication must accept an
      // output that overlaps its input.
      array_multiplication_333(factor, result_, result_);
    } else {
      std::memcpy(result_, factor, sizeof(Matrix3));
      started_ = true;
    }
  }
  // The product, or the identity when no factor was applied.
  void Result(Matrix3& out) const {
    if (started_) std::memcpy(out, result_, sizeof(Matrix3));
    else InitialMatrix(out);
  }

 private:
  // Holds no usable values until started_ is set; Result supplies the identity in that case.
  Matrix3 result_;
  bool started_ = false;
};

bool IsOrigin(const XY& p) { return p.x == 0 && p.y == 0; }
bool IsUnit(const XY& s) { return s.x == 1 && s.y == 1; }

void TranslationFactor(Composer& c, float tx, float ty) {
  Matrix3 m;
  translation_2d(tx, ty, m);
  c.Then(m);
}

void ScaleFactor(Composer& c, const XY& scale, const XY& centre) {
  Matrix3 m;
  scale_2d(scale.x, scale.y, centre, m);
  c.Then(m);
}

void ShearXFactor(Composer& c, float k, float y0) {
  Matrix3 m;
  shear_x(k, y0, m);
  c.Then(m);
}

void ShearYFactor(Composer& c, float k, float x0) {
  Matrix3 m;
  shear_y(k, x0, m);
  c.Then(m);
}

void RotationFactor(Composer& c, float angle, const XY& centre) {
  Matrix3 m;
  rotation_2d(angle, centre, m);
  c.Then(m);
}

// How a scale handle moves one axis: not at all, or from the fixed far side
// (the dragged coordinate is left of / above it) or near side.
enum class Drag { None, FromFar, FromNear };

struct HandleAxes {
  Drag x;
  Drag y;
};

// Gives false for a handle that does not scale and leaves axes unassigned, so the caller must test
// the result before reading them.
bool ScaleHandleAxes(uint32_t handle, HandleAxes& axes) {
  switch (handle) {
    case kHandleLeft: axes = {Drag::FromFar, Drag::None}; return true;
    case kHandleRight: axes = {Drag::FromNear, Drag::None}; return true;
    case kHandleTop: axes = {Drag::None, Drag::FromFar}; return true;
    case kHandleBottom: axes = {Drag::None, Drag::FromNear}; return true;
    case kHandleTopLeft: axes = {Drag::FromFar, Drag::FromFar}; return true;
    case kHandleTopRight: axes = {Drag::FromNear, Drag::FromFar}; return true;
    case kHandleBottomLeft: axes = {Drag::FromFar, Drag::FromNear}; return true;
    case kHandleBottomRight: axes = {Drag::FromNear, Drag::FromNear}; return true;
    default: return false;
  }
}

// Keeps a dragged coordinate from landing on the anchor within the snapping
// tolerance.
float PushOff(float p, float anchor, float tolerance) {
  // With anchor 100 and tolerance 5, p = 103 becomes 100.001 and p = 97 becomes 99.999. The side
  // is kept, and p exactly on the anchor goes to the upper side.
  if (anchor <= p && p < anchor + tolerance) return anchor + kHandleStep;
  if (anchor - tolerance < p && p < anchor) return anchor - kHandleStep;
  return p;
}

// Keeps a factor at least 0.001 away from zero with its sign, zero counting as positive. A zero
// factor would flatten the shape and leave a matrix that cannot be inverted.
float NonSingular(float factor) {
  if (factor >= 0 && factor <= kHandleStep) return kHandleStep;
  if (factor > -kHandleStep && factor < 0) return -kHandleStep;
  return factor;
}

// One axis of a scale handle: the anchor coordinate, the factor and whether
// the drag reached or passed the anchor. start and end are the box's sides.
struct AxisScale {
  float anchor;
  float factor;
  bool mirrored;
};

// The side opposite the dragged one is the anchor, and the factor is the new signed distance from
// it over the old size. For a box from 10 to 110, dragging the left side to 60 gives (110 - 60) /
// 100 = 0.5 about 110; dragging it to 160 gives -0.5 and sets mirrored. The mirrored test uses p
// as it came, before the push-off.
AxisScale ScaleAxis(Drag drag, float p, float start, float end, float size, float tolerance) {
  switch (drag) {
    case Drag::FromFar:
      return AxisScale{end, NonSingular((end - PushOff(p, end, tolerance)) / size), p >= end};
    case Drag::FromNear:
      return AxisScale{start, NonSingular((PushOff(p, start, tolerance) - start) / size), p <= start};
    case Drag::None:
      break;
  }
  // A factor of 1 leaves this axis alone wherever the anchor is.
  return AxisScale{start, 1, false};
}

float ClampAwayFromZero(float v) {
  if (v >= 0 && v < 0.0001f) return 0.0001f;
  if (v > -0.0001f && v < 0) return -0.0001f;
  return v;
}

// These two overloads let RotateAndScale serve a whole stream and a single point with one body.
void ApplyToStream(const Matrix3& m, GeoStream* points) { Transform(m, points); }
void ApplyToStream(const Matrix3& m, XY& point) { Transform(m, point); }

// A nonzero scaleAfter rotates first and then scales; zero scales first. With sx = 2, sy = 1 and a
// quarter turn about the origin, the point (1, 0) ends at distance 1 in the first case and at
// distance 2 in the second.
template <class Target>
void RotateAndScale(float sx, float sy, const XY& centre, float angle, Target& target, unsigned char scaleAfter) {
  Matrix3 m;
  rotation_2d(angle, centre, m);
  if (sx != 1 || sy != 1) {
    Matrix3 s;
    scale_2d(sx, sy, centre, s);
    if (scaleAfter) array_multiplication_333(s, m, m);
    else array_multiplication_333(m, s, m);
  }
  ApplyToStream(m, target);
}

// Step is both the number of floats per point and the number of arguments. The visitor is a plain
// function pointer, so its lambda cannot capture and gets its constants through arguments. For a
// null stream f is null, so the loop relies on a count of 0.
template <int Step>
void ForEachPoint(GeoStream* s, void (*visit)(float*, const float*), const float (&arguments)[Step]) {
  float* f = s ? s->Elements() : nullptr;
  for (int k = 0, n = PointCount(s, Step); k < n; ++k) visit(f + std::ptrdiff_t{Step} * k, arguments);
}

}  // namespace

// The shift by -position comes first and is undone last, so centre is measured from position: with
// position (10, 20) and centre (5, 5), a pure rotation turns about (15, 25). Shear along x acts
// before the rotation, shear along y after it.
void transform_2d(const XY& position, const XY& centre, float angle, const XY& scale, const XY& shear, Matrix3& out) {
  Composer c;
  if (!IsOrigin(position)) TranslationFactor(c, -position.x, -position.y);
  if (!IsUnit(scale)) ScaleFactor(c, scale, centre);
  if (shear.x != 0) ShearXFactor(c, shear.x, centre.y);
  if (angle != 0) RotationFactor(c, angle, centre);
  if (shear.y != 0) ShearYFactor(c, shear.y, centre.x);
  if (!IsOrigin(position)) TranslationFactor(c, position.x, position.y);
  c.Result(out);
}

// Here rotation comes first and scale last. The values are used as given: no angle is negated and
// no scale inverted, so a caller who wants to undo a transform must pass the opposite values.
void backward_transform_2d(const XY& position, const XY& centre, float angle, const XY& scale, const XY& shear,
                           Matrix3& out) {
  Composer c;
  if (!IsOrigin(position)) TranslationFactor(c, -position.x, -position.y);
  if (angle != 0) RotationFactor(c, angle, centre);
  if (shear.y != 0) ShearYFactor(c, shear.y, centre.x);
  if (shear.x != 0) ShearXFactor(c, shear.x, centre.y);
  if (!IsUnit(scale)) ScaleFactor(c, scale, centre);
  if (!IsOrigin(position)) TranslationFactor(c, position.x, position.y);
  c.Result(out);
}

// Returns null when all parameters are neutral, so callers must read null as the identity. Scale
// goes in first and translation last, the order that PosToPara relies on when it takes the parts
// off again.
Matrix3* GetMatrix(XY translation, XY scale, XY shear, double angle) {
  Matrix3* acc = nullptr;
  Matrix3 factor;
  if (!IsUnit(scale)) {
    scale_2d(scale.x, scale.y, factor);
    CombineMatrix(&factor, acc);
  }
  if (shear.x != 0) {
    shear_x(shear.x, 0, factor);
    CombineMatrix(&factor, acc);
  }
  if (shear.y != 0) {
    shear_y(shear.y, 0, factor);
    CombineMatrix(&factor, acc);
  }
  if (angle != 0) {
    rotation_2d(float(angle), factor);
    CombineMatrix(&factor, acc);
  }
  if (!IsOrigin(translation)) {
    translation_2d(translation.x, translation.y, factor);
    CombineMatrix(&factor, acc);
  }
  return acc;
}

// Peels the parts off from the outside in: the x axis gives the angle, turning back by it leaves
// the shear in e2, and removing that leaves the scales. For origin (0, 0) and axis ends (2, 0) and
// (3, 3), the angle is 0, shear.x is 3 / 3 = 1 and the scale is (2, 3). Two axis vectors hold four
// numbers, which angle, shear.x and the two scales use up, so shear.y is set to 0.
void PosToPara(XY origin, XY xAxisEnd, XY yAxisEnd, XY& position, XY& scale, XY& shear, double& angle) {
  XY e1{xAxisEnd.x - origin.x, xAxisEnd.y - origin.y};
  XY e2{yAxisEnd.x - origin.x, yAxisEnd.y - origin.y};
  angle = AngleWithX(e1);
  Matrix3 m;
  if (angle != 0) {
    rotation_2d(float(-angle), m);
    Transform(m, e1);
    Transform(m, e2);
  }
  // A y axis with almost no height would make the quotient blow up, so its shear counts as 0.
  shear = XY{std::fabs(e2.y) > 0.0001f ? e2.x / e2.y : 0.0f, 0.0f};
  if (shear.x != 0) {
    shear_x(-shear.x, 0, m);
    Transform(m, e1);
    Transform(m, e2);
  }
  scale = XY{ClampAwayFromZero(e1.x), ClampAwayFromZero(e2.y)};
  position = origin;
}

// The images of the origin and of the two unit axis ends determine an affine matrix completely. A
// null matrix leaves all the outputs untouched.
void MatrixToPara(const Matrix3* m, XY& position, XY& scale, XY& shear, double& angle) {
  if (!m) return;
  XY origin = zeroPoint, xEnd{1, 0}, yEnd{0, 1};
  Transform(*m, origin);
  Transform(*m, xEnd);
  Transform(*m, yEnd);
  PosToPara(origin, xEnd, yEnd, position, scale, shear, angle);
}

// Carries segment a-b onto c-d. After the shift a lies on c, so turning and scaling about c keep
// it there. For a (0, 0), b (1, 0), c (5, 5), d (5, 7), b goes to (6, 5), then (5, 6), then with s
// = 2 to (5, 7). If c equals d, s is 0 and everything falls onto c.
Matrix3* TransfigMatrix(XY a, XY b, XY c, XY d) {
  XY from{b.x - a.x, b.y - a.y};
  XY to{d.x - c.x, d.y - c.y};
  double fromLengthSquared = double(from.x) * from.x + double(from.y) * from.y;
  // Without a length in a-b there is neither a direction nor a ratio, so the caller must expect
  // null.
  if (fromLengthSquared == 0) return nullptr;
  double toLengthSquared = double(to.x) * to.x + double(to.y) * to.y;
  float s = float(std::sqrt(toLengthSquared / fromLengthSquared));
  Composer composer;
  TranslationFactor(composer, c.x - a.x, c.y - a.y);
  RotationFactor(composer, AngleWithX(to) - AngleWithX(from), c);
  ScaleFactor(composer, XY{s, s}, c);
  Matrix3 m;
  composer.Result(m);
  return NewMatrix(&m);
}

void GetRotateM(XY from, XY to, XY centre, Matrix3& out) {
  float turn = AngleWithX(XY{to.x - centre.x, to.y - centre.y}) - AngleWithX(XY{from.x - centre.x, from.y - centre.y});
  rotation_2d(turn, centre, out);
}

// Without a point, a box or a scale handle, out and flags stay as they were. Mirror bits are only
// added to flags, so the caller must clear old ones.
void GetScaleM(const XY* point, uint32_t handle, XYWH* box, Matrix3& out, uint32_t& flags) {
  HandleAxes axes;
  if (!point || !box || !ScaleHandleAxes(handle, axes)) return;
  const XYWH& drag = GetScreenMetrics().dockDragRect;
  // The added step keeps the tolerance above zero even when the metric is 0, so a drag that lands
  // exactly on the anchor is still pushed off.
  float toleranceX = std::fabs(drag.x) + kHandleStep;
  float toleranceY = std::fabs(drag.y) + kHandleStep;
  // The sizes are divisors in ScaleAxis. The correction is written to the caller's box.
  if (box->w <= 0) box->w = kHandleStep;
  if (box->h <= 0) box->h = kHandleStep;
  AxisScale x = ScaleAxis(axes.x, point->x, box->x, box->x + box->w, box->w, toleranceX);
  AxisScale y = ScaleAxis(axes.y, point->y, box->y, box->y + box->h, box->h, toleranceY);
  if (x.mirrored) flags |= kMirrorX;
  if (y.mirrored) flags |= kMirrorY;
  scale_2d(x.factor, y.factor, XY{x.anchor, y.anchor}, out);
}

// The side opposite the handle stays fixed and the handle's side slides by amount. The left and
// top handles lie on the negative side of their fixed line, hence the minus sign: with w = 100 and
// amount = 20, the left factor is -0.2, and -0.2 * -100 moves that side by +20. When no case
// applies or the divisor is 0, out is not written.
void GetShearM(float amount, uint32_t handle, const XYWH* box, Matrix3& out) {
  if (!box) return;
  bool vertical = handle == kHandleLeft || handle == kHandleRight;
  bool horizontal = handle == kHandleTop || handle == kHandleBottom;
  if ((vertical && box->w == 0) || (horizontal && box->h == 0)) return;
  switch (handle) {
    case kHandleLeft: shear_y(-amount / box->w, box->x + box->w, out); break;
    case kHandleRight: shear_y(amount / box->w, box->x, out); break;
    case kHandleTop: shear_x(-amount / box->h, box->y + box->h, out); break;
    case kHandleBottom: shear_x(amount / box->h, box->y, out); break;
    default: break;
  }
}

void Transform(float sx, float sy, const XY& centre, float angle, GeoStream* points, unsigned char scaleAfter) {
  RotateAndScale(sx, sy, centre, angle, points, scaleAfter);
}

void Transform(float sx, float sy, const XY& centre, float angle, XY& point, unsigned char scaleAfter) {
  RotateAndScale(sx, sy, centre, angle, point, scaleAfter);
}

void rotate_points(int n, XY* points, const XY& direction, XY centre) {
  double angle = VectorAngle(XY{1, 0}, direction);
  // The angle between two vectors carries no sign, so the sign is taken from direction.y.
  if (direction.y < 0) angle = -angle;
  rotateA_points(n, points, angle, centre);
}

void rotateA_points(int n, XY* points, double angle, XY centre) {
  if (!points || n <= 0) return;
  Matrix3 m;
  rotation_2d(float(angle), centre, m);
  for (int k = 0; k < n; ++k) Transform(m, points[k]);
}

// Reads the stream as x, y pairs and changes it in place.
void TranslateGeoStream2D(float dx, float dy, GeoStream* s) {
  ForEachPoint<2>(s, [](float* p, const float* d) { p[0] += d[0], p[1] += d[1]; }, {dx, dy});
}

void ScaleGeoStream2D(float sx, float sy, GeoStream* s) {
  ForEachPoint<2>(s, [](float* p, const float* k) { p[0] *= k[0], p[1] *= k[1]; }, {sx, sy});
}

// Scales about the origin, and the stream must hold three floats per point.
void ScaleGeoStream3D(float sx, float sy, float sz, GeoStream* s) {
  ForEachPoint<3>(s, [](float* p, const float* k) { p[0] *= k[0], p[1] *= k[1], p[2] *= k[2]; }, {sx, sy, sz});
}
