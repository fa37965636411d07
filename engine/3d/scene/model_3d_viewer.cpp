// The viewer of a World3D: the view volume that follows the world's size,
// the view matrix onto the world's rectangle with the conversions between
// window and world points, the distances of the visible content, the viewer
// operations of animations and scripts, and the hand-over to OpenGL.
#include <algorithm>
#include <cmath>

#include "engine/3d/scene/model_3d.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/key_point_animation.h"

namespace view3d {

constexpr float kLeastSize = 0.00001f;
constexpr float kRightAngle = 1.5707963f;
constexpr float kHalfTurn = 3.1415926f;
constexpr float kHalfTurnBelow = 3.1415925f;
constexpr double kLeastTurn = 0.00001;
// The default clip distances of orthogonal and perspective worlds.
constexpr float kOrthogonalNear = -200;
constexpr float kOrthogonalFar = 200;
constexpr float kPerspectiveNear = 10;
constexpr float kPerspectiveFar = 1000;
// The content's near side keeps this distance before the near plane.
constexpr float kNearMargin = 0.5f;
constexpr float kLeastNear = 0.1f;
constexpr float kMostNear = 10;

const XYZ kYAxis{0, 1, 0};
const XYZ kZAxis{0, 0, 1};
const XYZ kAwayAxis{0, 0, -1};

bool IsHalfTurn(float a) { return a > 3.141f && a < 3.142f; }
XYZ Difference(const XYZ& a, const XYZ& b) { return XYZ{a.x - b.x, a.y - b.y, a.z - b.z}; }
XYZ CrossOf(const XYZ& a, const XYZ& b) {
  XYZ out;
  CrossProduct(a, b, out);
  return out;
}

// The box that holds both boxes.
XYZWHD JoinedBox(const XYZWHD& a, const XYZWHD& b) {
  const float x = std::min(a.x, b.x), y = std::min(a.y, b.y), z = std::min(a.z, b.z);
  return XYZWHD{x, y, z, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y,
                std::max(a.z + a.d, b.z + b.d) - z};
}

// The scale that takes a span of the view volume onto `pixels`; a flat
// volume keeps the axis unscaled.
float SpanScale(float factor, float pixels, float span) {
  return span != 0 ? factor * pixels / std::fabs(span) : 1.0f;
}

// M := step × M; the working points follow the step.
struct MatrixSteps {
  Matrix4& m;
  XYZ& eye;
  XYZ& centre;
  void Apply(const Matrix4& step, bool moveEye, bool moveCentre) {
    array_multiplication_444(step, m, m);
    if (moveEye) Transform(step, eye);
    if (moveCentre) Transform(step, centre);
  }
};

// The steps that turn the up vector onto +y and the line of sight onto -z,
// through `pivot` (the centre for perspective, the rectangle's middle for
// orthogonal worlds); the perspective world turns the line of sight about
// the origin and moves the centre with it.
void TurnUpVector(MatrixSteps& steps, const XYZ& up, const XYZ& pivot, bool orthogonal) {
  const float a = VectorAngle(up, kYAxis);
  Matrix4 s;
  if (IsHalfTurn(a)) {
    if (orthogonal)
      rotation_arbitrary(kHalfTurnBelow, Difference(steps.eye, steps.centre), pivot, s);
    else
      rotation_z(a, pivot, s);
  } else if (a != 0) {
    rotation_arbitrary(a, CrossOf(up, kYAxis), pivot, s);
  } else {
    return;
  }
  steps.Apply(s, true, false);
}

void TurnLineOfSight(MatrixSteps& steps, const XYZ* pivot) {
  XYZ d = Difference(steps.centre, steps.eye);
  const float b = VectorAngle(XYZ{d.x, 0, d.z}, kAwayAxis);
  Matrix4 s;
  if (b != 0) {
    const float turn = d.x < 0 ? -b : b;
    if (pivot)
      rotation_y(turn, *pivot, s);
    else
      rotation_y(turn, s);
    steps.Apply(s, true, !pivot);
  }
  d = Difference(steps.centre, steps.eye);
  const float c = VectorAngle(XYZ{0, d.y, d.z}, kAwayAxis);
  if (c != 0) {
    const float turn = d.y > 0 ? -c : c;
    if (pivot)
      rotation_x(turn, *pivot, s);
    else
      rotation_x(turn, s);
    steps.Apply(s, true, !pivot);
  }
}

// A volume whose own sides leave no shape to fit becomes -5 to 5 both ways.
void ResetDegenerateVolume(Model3D& world) {
  world.viewLeft = -5;
  world.viewRight = 5;
  world.viewTop = 5;
  world.viewBottom = -5;
}

}  // namespace view3d

double ViewAngleOfVolume(float right, float top, float nearDistance, double whenFlat) {
  double a = std::max(right, top);
  if (nearDistance != 0 && nearDistance < 10)
    a /= nearDistance;
  else
    a *= 0.1;
  const double half = std::atan(a);
  return half >= view3d::kRightAngle ? whenFlat : 2 * half;
}

// ---- View volume

float Model3D::EffectiveNear() const {
  if (viewNear > 0) return viewNear;
  return orthogonal ? view3d::kOrthogonalNear : view3d::kPerspectiveNear;
}

float Model3D::EffectiveFar() const {
  if (viewFar > 0) return viewFar;
  return orthogonal ? view3d::kOrthogonalFar : view3d::kPerspectiveFar;
}

void Model3D::SetViewer(WH* size, unsigned char grow, unsigned char) {
  WH s = size ? *size : sizeSetting;
  if (s.w < view3d::kLeastSize || s.h < view3d::kLeastSize) return;
  ModifyObjectSize(this, s);
  if (size) sizeSetting = s;
  if (!orthogonal) {
    const float b = float(EffectiveNear() * std::tan(viewAngle / 2));
    viewLeft = -b;
    viewRight = b;
    viewTop = b;
    viewBottom = -b;
  }
  double f = double(s.w) / s.h;
  WH own{width, height};
  ModifyObjectSize(this, own);
  double g = 1;
  if (own.w != own.h) {
    if (!(own.w > view3d::kLeastSize && own.h > view3d::kLeastSize)) {
      view3d::ResetDegenerateVolume(*this);
      return;
    }
    g = double(own.w) / own.h;
    f /= g;
  }
  if (f != 1) {
    if ((!grow && f >= 1) || (grow && f < 1)) {
      viewTop = float(viewTop / f);
      viewBottom = float(viewBottom / f);
    } else {
      viewLeft = float(viewLeft * f);
      viewRight = float(viewRight * f);
    }
  }
  if ((style & kView3DKeepRatio) && g != 1) {
    viewTop = float(viewTop / g);
    viewBottom = float(viewBottom / g);
  }
}

void Orthogonal::SetViewer(WH* size, unsigned char grow, unsigned char) {
  WH s = size ? *size : sizeSetting;
  if (s.w < view3d::kLeastSize || s.h < view3d::kLeastSize) return;
  ModifyObjectSize(this, s);
  if (size) sizeSetting = s;
  double f = double(s.w) / s.h;
  WH span{viewRight - viewLeft, viewTop - viewBottom};
  if (!(style & kView3DKeepRatio)) {
    span = WH{width, height};
    ModifyObjectSize(this, span);
  }
  if (span.w != span.h) {
    if (!(span.w > view3d::kLeastSize && span.h > view3d::kLeastSize)) {
      view3d::ResetDegenerateVolume(*this);
      return;
    }
    f /= double(span.w) / span.h;
  }
  if (f == 1) return;
  if ((!grow && f >= 1) || (grow && f < 1)) {
    viewTop = float(viewTop / f);
    viewBottom = float(viewBottom / f);
  } else {
    viewLeft = float(viewLeft * f);
    viewRight = float(viewRight * f);
  }
}

void Model3D::SetViewAngle() { viewAngle = ViewAngleOfVolume(viewRight, viewTop, viewNear, kDefaultViewAngle); }

void Perspective::WhenAttributeChanged(void* member) {
  if (member == &viewAngle || member == &viewNear || member == &width || member == &height) {
    if (member == &width || member == &height) sizeSetting = WH{width, height};
    if (Realized()) SetViewer(nullptr, 0, 1);
  }
  Model3D::WhenAttributeChanged(member);
}

// ---- View matrix

// Both kinds apply the steps in the same way: the volume's offset from the
// line of sight, then its scale, whenever they change anything, so that an
// off-centre volume stays off centre even when its scale happens to be 1.
void Model3D::GetModel3DMatrix(Matrix4& m) {
  const WH size = Size();
  const float w = size.w, h = size.h;
  XYZ e = eye, c = centre;
  view3d::MatrixSteps steps{m, e, c};
  Matrix4 s;
  if (orthogonal) {
    translation_3d(w / 2 - c.x, h / 2 - c.y, -c.z, m);
    Transform(m, e);
    Transform(m, c);
    const XYZ middle{w / 2, h / 2, 0};
    view3d::TurnUpVector(steps, up, middle, true);
    view3d::TurnLineOfSight(steps, &middle);
    translation_3d(-viewLeft - w / 2, -viewBottom - h / 2, 0, s);
    steps.Apply(s, false, false);
    scale_3d(view3d::SpanScale(1, w, viewRight - viewLeft), view3d::SpanScale(1, h, viewTop - viewBottom), 1, s);
    steps.Apply(s, false, false);
    return;
  }
  InitialMatrix(m);
  view3d::TurnUpVector(steps, up, c, false);
  view3d::TurnLineOfSight(steps, nullptr);
  if (c.x != 0 || c.y != 0 || c.z != 0) {
    translation_3d(-c.x, -c.y, -c.z, s);
    steps.Apply(s, true, true);
  }
  InitialMatrix(s);
  s[3][2] = e.z == 0 ? 0.0f : -1 / std::fabs(e.z);
  steps.Apply(s, false, false);
  if (e.z != 0) {
    const float n = EffectiveNear();
    translation_3d(-(e.z * (viewRight + viewLeft)) / (2 * n), -(e.z * (viewTop + viewBottom)) / (2 * n), 0, s);
    steps.Apply(s, false, false);
    scale_3d(view3d::SpanScale(n / e.z, w, viewRight - viewLeft), view3d::SpanScale(n / e.z, h, viewTop - viewBottom), 1, c, s);
    steps.Apply(s, false, false);
  }
  translation_3d(w / 2, h / 2, 0, s);
  steps.Apply(s, false, false);
}

XY Model3D::Get2DPos(XYZ position) {
  Matrix4 m;
  GetModel3DMatrix(m);
  Transform(m, position);
  const XY drawn = ActualDrawPosition();
  return XY{position.x + drawn.x, drawn.y + Size().h - position.y};
}

XYZ Model3D::Get3DPos(float x, float y, float z) {
  const WH size = Size();
  XYZ p{ModifyX(x, 0, size.w, 0), ModifyY(y, 0, size.h, 0), z};
  Matrix4 m;
  GetModel3DMatrix(m);
  if (GetInverseMatrix(m)) Transform(m, p);
  return p;
}

// ---- Distances of the content

// The content is turned about the centre so that the eye looks down -z at
// it; the distances are then measured along z from the eye.
void Model3D::GetNearFarPoint(float& nearDistance, float& farDistance, XYZ& from) {
  nearDistance = farDistance = 0;
  bool any = false;
  XYZWHD all{0, 0, 0, 0, 0, 0};
  for (TreeNode* node : ChildrenOf(this)) {
    Object3D* child = AsObject3D(node);
    if (!child || !(child->ObjTag3D() & kTag3DGeometry)) continue;
    XYZWHD b;
    child->BoundBox(b, 0);
    all = any ? view3d::JoinedBox(all, b) : b;
    any = true;
  }
  if (!any || (all.w == 0 && all.h == 0 && all.d == 0)) return;
  const XYZ d = view3d::Difference(from, centre);
  const float a = VectorAngle(d, view3d::kZAxis);
  Matrix4 turn;
  if (view3d::IsHalfTurn(a)) {
    rotation_y(view3d::kHalfTurn, centre, turn);
    Transform(&turn, all);
  } else if (a != 0) {
    rotation_arbitrary(a, view3d::CrossOf(d, view3d::kZAxis), centre, turn);
    Transform(&turn, all);
  }
  const float eyeZ = centre.z + Distance(centre, from);
  farDistance = eyeZ - all.z;
  nearDistance = std::clamp(eyeZ - (all.z + all.d + view3d::kNearMargin), view3d::kLeastNear, view3d::kMostNear);
}

// ---- Viewer operations

void Model3D::Rotate(double angle, XYZ axis, XYZ point) {
  if (axis.x == kUnsetValue) axis = view3d::Difference(eye, centre);
  if (point.x == kUnsetValue) point = centre;
  Matrix4 turn;
  rotation_arbitrary(float(-angle), axis, point, turn);
  Transform(turn, eye);
  TransformVector(turn, up);
  if (!SamePoint(point, centre)) Transform(turn, centre);
}

void Model3D::ResetWorld() {
  eye = savedEye;
  centre = savedCentre;
  up = savedUp;
  orthogonal = dynamic_cast<Orthogonal*>(this) ? 1 : 0;
}

void Model3D::SetAngle(double angle) {
  const XYZ sight = view3d::Difference(centre, eye);
  eye = savedEye;
  up = savedUp;
  if (std::fabs(angle) < view3d::kLeastTurn) return;
  Matrix4 turn;
  rotation_arbitrary(float(-angle), sight, eye, turn);
  Transform(turn, eye);
  TransformVector(turn, up);
}

void Model3D::SetRotation(const XYZ& axis, double angle) {
  eye = savedEye;
  up = savedUp;
  if (std::fabs(angle) < view3d::kLeastTurn) return;
  Matrix4 turn;
  rotation_arbitrary(float(-angle), XYZ{axis.x, -axis.y, axis.z}, centre, turn);
  Transform(turn, eye);
  TransformVector(turn, up);
}

void Model3D::SetOrientation(KPSectionInterface* section, const XYZ& direction) {
  const XYZ dir{-direction.x, -direction.y, direction.z};
  float a = VectorAngle(orientation, dir);
  if (section) {
    a += float(section->RotationAngle());
    if (section->Style() & kInterpolateReverseOrientation) a += view3d::kHalfTurn;
  }
  if (a != 0) {
    if (view3d::IsHalfTurn(a))
      SetRotation(savedUp, a);
    else
      SetRotation(view3d::CrossOf(orientation, dir), a);
  }
  if (section) section->MarkOriented();
}

void Model3D::StepKPAnimation(KPSectionInterface* section, InterpolatorInterface* interpolator) {
  if (!section || !interpolator || interpolator->ValueKind() != kInterpolateRotation ||
      interpolator->TargetMode() != 0 || interpolator->ToGroup()) {
    NamedDrawingObject::StepKPAnimation(section, interpolator);
    return;
  }
  XYZ unused;
  const XYZ axis = interpolator->PointAt(section, unused);
  const double angle = interpolator->AngleAt(section);
  if (axis.x == kUnsetValue)
    SetAngle(angle);
  else
    SetRotation(axis, angle);
  state |= kDrawStateChanged;
}

void Model3D::SetPosition(const XYZ& p) {
  PositionConfigure(p.x, p.y, 1);
  if (p.z == centre.z) return;
  WH size = RawSize();
  if (size.w == 0 || size.h == 0) size = SizeBeforeTransform();
  float k = (p.z - centre.z) * 0.2f + 1;
  if (p.z < centre.z && k <= 0) k = 0.1f;
  SizeConfigure(k * size.w, k * size.h, 0);
}

// ---- OpenGL

void Model3D::SetViewPort() {
  V3dSetViewPort(viewLeft, viewRight, viewBottom, viewTop, EffectiveNear(), EffectiveFar(), eye, centre, up,
                 orthogonal != 0, (style & kView3DLefthand) != 0);
}
