/*
 * Places flat primitives in space. Each shape makes a temporary 2D twin of itself through
 * GetRelated2DLine; BuildInterPoints takes the twin's points, turns them with one Matrix4 made
 * from scale, angle, axis and center, and frees the twin. ToBezier goes the same way with the
 * twin's Bezier form. The matrix, the control points and the curve points are caches: a change of
 * placement has to drop the matrix and the points, a change of the shape only the points. The
 * mirrors first rewrite the shape's own angles where it has any, then FlipAt mirrors the placement
 * and clears the caches.
 */
#include "engine/vector/primitives/outline_primitive_3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/geometry/matrix.h"
#include "engine/geometry/path_measure.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/outline_group.h"

namespace {

// The normal of the flat shapes, which lie at z = 0 before they are placed.
constexpr XYZ kUp{0, 0, 1};

// The angle between the z axis and the normal; 0 for a normal of no length.
float TiltOf(const XYZ& axis) {
  if (axis.x == 0 && axis.y == 0 && axis.z == 0) return 0;
  const float tilt = VectorAngle(kUp, axis);
  // An angle that is not finite counts as no tilt, so it cannot spread into the matrix and from
  // there into the points.
  return std::isfinite(tilt) ? tilt : 0;
}

// For a normal pointing straight down the cross product with kUp vanishes and gives no axis to
// turn about, so GetMatrix needs to recognise this case, within a small tolerance.
bool IsHalfTurn(float tilt) { return tilt > 3.141f && tilt < 3.142f; }

bool IsUnit(const XYZ& v) { return v.x == 1 && v.y == 1 && v.z == 1; }

// The caller owns the block; null when the allocation fails.
Matrix4* CopyOf(const Matrix4& m) {
  auto* copy = static_cast<Matrix4*>(MemAlloc(sizeof(Matrix4)));
  if (copy) std::memcpy(copy, &m, sizeof(Matrix4));
  return copy;
}

// Negates one coordinate of every 3D edit point.
void MirrorEditPoints(void* editPoints, int coordinate) {
  std::span<float> edit = FloatsOfBlock(editPoints);
  // The block holds x, y, z in a row, so coordinate 1 touches the floats 1, 4, 7 and so on.
  for (size_t i = size_t(coordinate); i < edit.size(); i += 3) edit[i] = -edit[i];
}

// The start angle of an arc mirrored left to right, and top to bottom.
double HFlippedStart(double start, double sweep) {
  // The mirrored arc starts where the old one ended. Up to a half turn the new start is a half
  // turn minus the end; beyond it a whole turn is added, which keeps the start from going negative
  // there: start 3.4 with sweep 1 ends at 4.4 and gives 5.02.
  const double end = start + sweep;
  return end <= kHalfTurn ? kHalfTurn - end : 9.4247778 - end;
}
// Start 0 with sweep 1.57 gives 4.71; the mirrored arc then ends at a whole turn, where the old
// one began.
double VFlippedStart(double start, double sweep) { return 6.2831852 - (start + sweep); }

}  // namespace

// The deleter of Twin, so a twin is released at the end of its scope on every path out of it.
void OutlinePrimitive3D::TwinFree::operator()(OutlinePrimitive* twin) const {
  twin->RemoveForDelete();
  TreeNode::Free(twin);
}

OutlinePrimitive3D::OutlinePrimitive3D(unsigned long classId, const char* name, NamedObject* parent)
    : Outline(classId, name, parent) {
  step = -1;
}

// ---- The model -----------------------------------------------------------------------------

void OutlinePrimitive3D::Clearance() {
  matrix_.reset();
  // Has to fall together with the matrix: a null matrix with this flag set means that no placement
  // is needed, not that none was computed.
  matrixMade_ = false;
  controlPoints_.reset();
  Outline::Clearance();
}

void OutlinePrimitive3D::Initialize() {
  Outline::Initialize();
  style |= kOutline3D;
}

void OutlinePrimitive3D::PlacementChanged() {
  matrix_.reset();
  matrixMade_ = false;
  // Before initialization only the matrix is dropped, so the first GetMatrix afterwards works from
  // the current attributes.
  if (flags & kObjInitialized) ClearPoints();
}

void OutlinePrimitive3D::WhenAttributeChanged(void* field) {
  if (Among(field, {&center, &scale, &axis, &angle, &reverse, &step})) {
    PlacementChanged();
  } else if (field == &style && (flags & kObjInitialized)) {
    ClearPoints();
  }
  // A change of the style never makes the shape flat.
  style |= kOutline3D;
  Outline::WhenAttributeChanged(field);
}

// ---- Placement and caches ------------------------------------------------------------------

const Matrix4* OutlinePrimitive3D::GetMatrix() {
  // The flag and not the pointer tells whether the work is done, since null is a valid result.
  if (matrixMade_) return matrix_.get();
  matrixMade_ = true;
  const float tilt = TiltOf(axis);
  // Null stands for the identity; Placed then leaves the points as they are.
  if (center.x == 0 && center.y == 0 && center.z == 0 && tilt == 0 && angle == 0 && IsUnit(scale)) return nullptr;
  // The factors are joined in the order scale, turn about z, tilt, move. Scaling comes first so
  // that it acts along the shape's own axes, and moving comes last so that the center is neither
  // scaled nor turned. Factors that change nothing are left out.
  Matrix4* acc = nullptr;
  Matrix4 factor;
  if (!IsUnit(scale)) {
    scale_3d(scale.x, scale.y, scale.z, factor);
    CombineMatrix(&factor, acc);
  }
  if (angle != 0) {
    rotation_z(float(angle), factor);
    CombineMatrix(&factor, acc);
  }
  if (IsHalfTurn(tilt)) {
    rotation_y(3.1415925f, factor);
    CombineMatrix(&factor, acc);
  } else if (tilt != 0) {
    XYZ normal{};
    // The tilt turns about the line perpendicular to both the z axis and the wanted normal: for
    // the normal (1, 0, 0) this is a quarter turn about (0, 1, 0).
    CrossProduct(kUp, axis, normal);
    rotation_arbitrary(tilt, normal, factor);
    CombineMatrix(&factor, acc);
  }
  if (center.x != 0 || center.y != 0 || center.z != 0) {
    translation_3d(center.x, center.y, center.z, factor);
    CombineMatrix(&factor, acc);
  }
  matrix_.reset(acc);
  return acc;
}

// Keeps the matrix, so code that changes the placement has to reset matrix_ and matrixMade_ as
// well.
void OutlinePrimitive3D::ClearPoints() {
  controlPoints_.reset();
  ClearInternalPoints();
}

// The default for shapes without nodes of their own; the others override it.
const GeoStream* OutlinePrimitive3D::GetControlPoints() { return GetInterPoints(); }

std::vector<XYZ> OutlinePrimitive3D::Placed(std::span<const XY> points) {
  std::vector<XYZ> placed;
  placed.reserve(points.size());
  const Matrix4* m = GetMatrix();
  for (XY p : points) {
    // Works on a lifted copy; the flat input stays unplaced.
    XYZ q{p.x, p.y, 0};
    if (m) ::Transform(*m, q);
    placed.push_back(q);
  }
  return placed;
}

OwnedGeoStream OutlinePrimitive3D::BuildInterPoints() {
  std::vector<XY> flat;
  // A shape over its side limit returns no twin; the list then stays empty and the result is null.
  if (Twin twin = GetRelated2DLine()) {
    OwnedGeoStream basic = twin->GetBasicPoints();
    flat = XYOf(basic.get());
    // Called while the twin is still alive and after its points were made, so a shape can take
    // over what the twin has already computed.
    KeepFromTwin(*twin);
  }
  if (flat.empty()) return nullptr;
  std::vector<XYZ> points = Placed(flat);
  Combine(points);
  OwnedGeoStream made = PointStream(points);
  // The style bit is a request carried out once: it is cleared when the points have been mirrored,
  // and stays set if no points were made.
  if (made && (style & kOutlineVFlip)) {
    VFlipPoints(3, made.get(), kUnsetAxis);
    style &= ~uint32_t(kOutlineVFlip);
  }
  if (made && (style & kOutlineHFlip)) {
    HFlipPoints(3, made.get(), kUnsetAxis);
    style &= ~uint32_t(kOutlineHFlip);
  }
  return made;
}

// ---- Conversions and measures --------------------------------------------------------------

Outline* OutlinePrimitive3D::Bezier2DTo3D(Outline& bezier, NamedObject* parent) {
  // Takes Bezier curves only and returns null for other outlines. The source stays with the
  // caller.
  auto* curve = dynamic_cast<OutlineCurveBezier*>(&bezier);
  if (!curve) return nullptr;
  std::vector<XY> flat;
  // The z coordinate is dropped because Placed supplies it anew from the matrix.
  for (const XYZ& p : curve->ControlPoints()) flat.push_back(XY{p.x, p.y});
  auto* lifted = new OutlineCurveBezier(nullptr, parent);
  lifted->style |= kOutline3D;
  lifted->SetControlPoints(Placed(flat));
  lifted->Initialize();
  return lifted;
}

Outline* OutlinePrimitive3D::ToBezier(NamedObject* parent, bool separate) {
  Outline* flat = nullptr;
  // The leading :: picks the free function; the member of the same name would hide it. The flat
  // result is a child of this object only until it is freed below.
  if (Twin twin = GetRelated2DLine()) flat = ::ToBezier(*twin, this, separate);
  if (!flat) return nullptr;
  Outline* made = nullptr;
  if (flat->CurveType() == kOutlineKindGroup) {
    auto* group = new OutlineGroup(nullptr, parent);
    group->style = kOutlineSingleStroke | kOutline3D | (IsOpenShape() ? 0u : uint32_t(kOutlineClosePath));
    group->Initialize();
    // Each Bezier child is lifted into the new group; children of other kinds are left out.
    for (Outline* child : OutlineChildren(flat))
      if (child->CurveType() == kOutlineKindBezier) Bezier2DTo3D(*child, group);
    made = group;
  } else if (flat->CurveType() == kOutlineKindBezier) {
    made = Bezier2DTo3D(*flat, parent);
    if (made) made->style |= kOutlineClosePath;
  }
  flat->RemoveForDelete();
  TreeNode::Free(flat);
  return made;
}

XYWH OutlinePrimitive3D::BoundRect(int mode) {
  const float tilt = TiltOf(axis);
  // Untilted or turned over, the shape still lies parallel to the xy plane, and the ordinary box
  // fits.
  if (tilt == 0 || IsHalfTurn(tilt)) return Outline::BoundRect(mode);
  const GeoStream* points = GetInterPoints();
  const int n = PointCount(points, 3);
  if (n < 1) return Outline::BoundRect(mode);
  XYZ back{};
  // The operands are swapped against GetMatrix, which reverses the turning axis, so the same angle
  // undoes the tilt.
  CrossProduct(axis, kUp, back);
  Matrix4 turn;
  rotation_arbitrary(tilt, back, turn);
  // Starting limits that the first point replaces; n is at least 1 here.
  XY least{1e30f, 1e30f};
  XY most{-1e30f, -1e30f};
  for (int i = 0; i < n; ++i) {
    XYZ p = PathPoint(points, 3, i);
    ::Transform(turn, p);
    least = XY{std::min(least.x, p.x), std::min(least.y, p.y)};
    most = XY{std::max(most.x, p.x), std::max(most.y, p.y)};
  }
  return WithLeastOutlineExtent(XYWH{least.x + center.x, least.y + center.y, most.x - least.x, most.y - least.y});
}

// ---- Transforms ----------------------------------------------------------------------------

void OutlinePrimitive3D::Transform(const Matrix4& m) {
  // Points that exist are moved in place rather than built again.
  if (drawPoints_) ::Transform(m, drawPoints_.get());
  ClearSidePoints();
  const Matrix4* placement = GetMatrix();
  // The combination is made on a copy, because the reset below frees the matrix that placement
  // points to.
  Matrix4* joined = placement ? CopyOf(*placement) : nullptr;
  CombineMatrix(&m, joined);
  // The joined matrix serves later builds. The attributes center, axis, angle and scale are not
  // rewritten, so m is held in matrix_ alone.
  matrix_.reset(joined);
  matrixMade_ = true;
  // A negative length means not measured yet.
  cachedLength = -1.0f;
}

void OutlinePrimitive3D::ScaleAtOrigon(float sx, float sy) { ScaleAtOrigin(sx, sy, 1); }

void OutlinePrimitive3D::ScaleAtOrigin(float sx, float sy, float sz) {
  scale = XYZ{scale.x * sx, scale.y * sy, scale.z * sz};
  // The center scales too, because the fixed point is the origin and not the shape: a center x of
  // 2 scaled by 3 moves to 6.
  center = XYZ{center.x * sx, center.y * sy, center.z * sz};
  // The placement is made again with the new scale.
  matrix_.reset();
  matrixMade_ = false;
  ClearPoints();
}

// The coordinate is 0, 1 or 2 for x, y or z and indexes the pointer arrays below, so no other
// value may be passed. A center at 3 mirrored at 1 lands at 2 · 1 − 3 = −1.
void OutlinePrimitive3D::FlipAt(int coordinate, float at) {
  if (at == kUnsetAxis) at = 0;
  float* c[] = {&center.x, &center.y, &center.z};
  float* n[] = {&axis.x, &axis.y, &axis.z};
  *c[coordinate] = 2 * at - *c[coordinate];
  *n[coordinate] = -*n[coordinate];
  // A mirror reverses the sense of turning, so the turn about the normal changes its sign.
  angle = -angle;
  ClearPoints();
  matrix_.reset();
  matrixMade_ = false;
  MirrorEditPoints(editPoints, coordinate);
}

void OutlinePrimitive3D::HFlip(float at) { FlipAt(0, at); }
void OutlinePrimitive3D::VFlip(float at) { FlipAt(1, at); }
void OutlinePrimitive3D::ZFlip(float at) { FlipAt(2, at); }

// ---- Circle3D ------------------------------------------------------------------------------

namespace {

// A direction turned by the placement.
XYZ Turned(const Matrix4* m, XYZ direction) {
  if (m) TransformVector(*m, direction);
  return direction;
}

// Which end of the points an index names: 0 the first, 1 the last, −1 neither.
int EndOf(int index, int n) {
  // With n = 5 the index −1 becomes 4 and gives 1, index 0 gives 0, and index 2 gives −1. A single
  // point counts as the first end.
  if (index < 0) index = n - 1;
  if (index == 0 || n == 1) return 0;
  return index == n - 1 ? 1 : -1;
}

}  // namespace

OutlineCircle3D::OutlineCircle3D(unsigned long classId, const char* name, NamedObject* parent)
    : OutlinePrimitive3D(classId, name, parent) {}

void OutlineCircle3D::WhenAttributeChanged(void* field) {
  // These fields do not enter the matrix, so it is kept and only the points go.
  if (Among(field, {&r, &startAngle, &sweepAngle}) && (flags & kObjInitialized)) ClearPoints();
  OutlinePrimitive3D::WhenAttributeChanged(field);
}

// Copies just the parameters of the shape. The placement stays with the 3D object and is applied
// afterwards by Placed, which keeps it from acting twice.
OutlinePrimitive3D::Twin OutlineCircle3D::GetRelated2DLine() {
  auto* twin = NewTwin<OutlineCircle>();
  twin->r = r;
  twin->startAngle = startAngle;
  twin->sweepAngle = sweepAngle;
  twin->Initialize();
  return Twin(twin);
}

const GeoStream* OutlineCircle3D::GetControlPoints() {
  if (!controlPoints_) {
    XY ends[2];
    // The ends are computed from radius and angles by the twin, so asking for them does not build
    // the whole curve.
    if (Twin twin = GetRelated2DLine()) static_cast<OutlineCircle&>(*twin).BuildPoints(ends);
    controlPoints_ = GeoStreamOfPoints(Placed(ends), 3);
  }
  return controlPoints_.get();
}

void OutlineCircle3D::GetInternalDirection(int index, XYZ& direction) {
  const int n = PointCount(GetInterPoints(), 3);
  if (n < 1) return;
  const int end = EndOf(index, n);
  // Points between the ends are left to the base class; only the ends are derived from the angles.
  if (end < 0) return Outline::GetInternalDirection(index, direction);
  const double at = end == 0 ? startAngle : startAngle + sweepAngle;
  direction = Turned(GetMatrix(), XYZ{float(std::cos(at)), float(std::sin(at)), 0});
}

void OutlineCircle3D::HFlip(float at) {
  startAngle = HFlippedStart(startAngle, sweepAngle);
  // Without a given axis the shape mirrors about its own center and stays in place: 2 · 3 − 3 = 3.
  // FlipAt by itself would take 0 for an unset axis.
  OutlinePrimitive3D::HFlip(at == kUnsetAxis ? center.x : at);
}

void OutlineCircle3D::VFlip(float at) {
  startAngle = VFlippedStart(startAngle, sweepAngle);
  OutlinePrimitive3D::VFlip(at == kUnsetAxis ? center.y : at);
}

void OutlineCircle3D::ZFlip(float at) { OutlinePrimitive3D::ZFlip(at == kUnsetAxis ? center.z : at); }

// ---- Ellipse3D -----------------------------------------------------------------------------

OutlineEllipse3D::OutlineEllipse3D(unsigned long classId, const char* name, NamedObject* parent)
    : OutlinePrimitive3D(classId, name, parent) {}

void OutlineEllipse3D::WhenAttributeChanged(void* field) {
  if (Among(field, {&a, &b, &startAngle, &sweepAngle}) && (flags & kObjInitialized)) ClearPoints();
  OutlinePrimitive3D::WhenAttributeChanged(field);
}

OutlinePrimitive3D::Twin OutlineEllipse3D::GetRelated2DLine() {
  auto* twin = NewTwin<OutlineEllipse>();
  twin->a = a;
  twin->b = b;
  twin->startAngle = startAngle;
  twin->sweepAngle = sweepAngle;
  twin->Initialize();
  return Twin(twin);
}

const GeoStream* OutlineEllipse3D::GetControlPoints() {
  if (!controlPoints_) {
    XY ends[2];
    if (Twin twin = GetRelated2DLine()) static_cast<OutlineEllipse&>(*twin).BuildPoints(ends);
    controlPoints_ = GeoStreamOfPoints(Placed(ends), 3);
  }
  return controlPoints_.get();
}

void OutlineEllipse3D::GetInternalDirection(int index, XYZ& direction) {
  const int n = PointCount(GetInterPoints(), 3);
  if (n < 1) return;
  const int end = EndOf(index, n);
  if (end < 0) return Outline::GetInternalDirection(index, direction);
  const double at = end == 0 ? startAngle : startAngle + sweepAngle;
  direction = Turned(GetMatrix(), XYZ{-float(std::sin(at)), float(std::cos(at)), 0});
}

void OutlineEllipse3D::HFlip(float at) {
  // The angles are parameters of the ellipse, so the circle's rule holds here too: a half turn
  // minus t gives (−a cos t, b sin t), the mirror image of the point at t.
  startAngle = HFlippedStart(startAngle, sweepAngle);
  OutlinePrimitive3D::HFlip(at == kUnsetAxis ? center.x : at);
}

void OutlineEllipse3D::VFlip(float at) {
  startAngle = VFlippedStart(startAngle, sweepAngle);
  OutlinePrimitive3D::VFlip(at == kUnsetAxis ? center.y : at);
}

void OutlineEllipse3D::ZFlip(float at) { OutlinePrimitive3D::ZFlip(at == kUnsetAxis ? center.z : at); }

// ---- Spiral3D ------------------------------------------------------------------------------

OutlineSpiral3D::OutlineSpiral3D(unsigned long classId, const char* name, NamedObject* parent)
    : OutlinePrimitive3D(classId, name, parent) {}

void OutlineSpiral3D::WhenAttributeChanged(void* field) {
  if (Among(field, {&a, &startAngle, &sweepAngle}) && (flags & kObjInitialized)) ClearPoints();
  OutlinePrimitive3D::WhenAttributeChanged(field);
}

// The point limit is left to the twin's GetBasicPoints; when that returns null, this shape has no
// points either.
OutlinePrimitive3D::Twin OutlineSpiral3D::GetRelated2DLine() {
  auto* twin = NewTwin<OutlineSpiral>();
  twin->a = a;
  twin->startAngle = startAngle;
  twin->sweepAngle = sweepAngle;
  twin->Initialize();
  return Twin(twin);
}

const GeoStream* OutlineSpiral3D::GetControlPoints() {
  if (!controlPoints_) {
    const GeoStream* points = GetInterPoints();
    const int n = PointCount(points, 3);
    // Returned without being cached, so the ends are looked for again once there are points.
    if (n < 1) return nullptr;
    // Taken from the finished points, which are already placed, so Placed must not be applied to
    // them.
    const XYZ ends[] = {PathPoint(points, 3, 0), PathPoint(points, 3, n - 1)};
    controlPoints_ = GeoStreamOfPoints(ends, 3);
  }
  return controlPoints_.get();
}

void OutlineSpiral3D::HFlip(float at) {
  // With a radius of a times the angle, reversing the angles also reverses the radius and so
  // mirrors x alone.
  startAngle = -startAngle;
  sweepAngle = -sweepAngle;
  OutlinePrimitive3D::HFlip(at == kUnsetAxis ? center.x : at);
}

void OutlineSpiral3D::VFlip(float at) {
  startAngle = -startAngle;
  sweepAngle = -sweepAngle;
  // The third change of sign undoes the mirroring of x and mirrors y instead.
  a = -a;
  OutlinePrimitive3D::VFlip(at == kUnsetAxis ? center.y : at);
}

void OutlineSpiral3D::ZFlip(float at) { OutlinePrimitive3D::ZFlip(at == kUnsetAxis ? center.z : at); }

// ---- Polygon3D -----------------------------------------------------------------------------

OutlinePolygon3D::OutlinePolygon3D(unsigned long classId, const char* name, NamedObject* parent)
    : OutlinePrimitive3D(classId, name, parent) {}

bool OutlinePolygon3D::AllowAttrChange(void* field, TaggedValue& value) {
  // The base class is asked only when the side count was accepted.
  return AllowSideCount(*this, field, value, {&edges}) && OutlinePrimitive3D::AllowAttrChange(field, value);
}

void OutlinePolygon3D::WhenAttributeChanged(void* field) {
  if (Among(field, {&r1, &r2, &r1Angle, &r2Angle, &edges}) && (flags & kObjInitialized)) ClearPoints();
  OutlinePrimitive3D::WhenAttributeChanged(field);
}

OutlinePrimitive3D::Twin OutlinePolygon3D::GetRelated2DLine() {
  // Checked before a twin is made; null leaves the shape without points.
  if (!limitLog_.SidesWithinLimit(*this, edges)) return nullptr;
  auto* twin = NewTwin<OutlinePolygon>();
  // The flat polygon puts its placement into the vertex ring itself, so its center has to be the
  // origin here. A center of its own would be added to the one that Placed applies.
  twin->center = XY{0, 0};
  twin->r1 = r1;
  twin->r2 = r2;
  twin->r1Angle = r1Angle;
  twin->r2Angle = r2Angle;
  // The twin gets at least one edge, while the attribute keeps its value.
  twin->edges = std::max(edges, 1);
  twin->Initialize();
  return Twin(twin);
}

// Keeps the vertex ring as a by-product of building the points. The twin has just built its ring
// for GetBasicPoints, so this costs only the placing in space.
void OutlinePolygon3D::KeepFromTwin(OutlinePrimitive& twin) {
  controlPoints_ = GeoStreamOfPoints(Placed(XYOf(static_cast<OutlinePolygon&>(twin).GetControlPoints())), 3);
}

namespace {

// The polygon's angles turned as its flat twin turns them.
void FlipPolygonAngles(OutlinePolygon3D& p, bool horizontal) {
  const double alpha = 6.2831852 / std::max(p.edges, 1);
  if (p.r1Angle != p.r2Angle) {
    const double turned = horizontal ? kHalfTurn - p.r1Angle : -p.r1Angle;
    // After the mirror the old inner neighbour precedes the outer vertex, so the next one is
    // taken, at the spacing minus the old gap. Flipped vertically, 6 edges (spacing 1.047) with
    // angles 0 and 0.3 get 0 and 0.747.
    p.r2Angle = turned + (alpha - (p.r2Angle - p.r1Angle));
    p.r1Angle = turned;
  } else {
    std::swap(p.r1, p.r2);
    p.r1Angle = p.r2Angle = horizontal ? kHalfTurn - p.r2Angle : -p.r2Angle;
  }
}

}  // namespace

void OutlinePolygon3D::HFlip(float at) {
  // The angles change before the base call, which clears the points, so no further clearing is
  // needed.
  FlipPolygonAngles(*this, true);
  OutlinePrimitive3D::HFlip(at == kUnsetAxis ? center.x : at);
}

void OutlinePolygon3D::VFlip(float at) {
  FlipPolygonAngles(*this, false);
  OutlinePrimitive3D::VFlip(at == kUnsetAxis ? center.y : at);
}

void OutlinePolygon3D::ZFlip(float at) { OutlinePrimitive3D::ZFlip(at == kUnsetAxis ? center.z : at); }

// ---- Rect3D --------------------------------------------------------------------------------

OutlineRect3D::OutlineRect3D(unsigned long classId, const char* name, NamedObject* parent)
    : OutlinePrimitive3D(classId, name, parent) {}

void OutlineRect3D::Initialize() {
  // The test for a finite value is needed besides the clamp, because a NaN fails both of its
  // comparisons and would pass through unchanged.
  roundness = std::isfinite(roundness) ? std::clamp(roundness, 0.0f, 1.0f) : 0.0f;
  OutlinePrimitive3D::Initialize();
}

void OutlineRect3D::WhenAttributeChanged(void* field) {
  if (Among(field, {&a, &b, &roundness, &cornerStyle}) && (flags & kObjInitialized)) ClearPoints();
  OutlinePrimitive3D::WhenAttributeChanged(field);
}

OutlinePrimitive3D::Twin OutlineRect3D::GetRelated2DLine() {
  auto* twin = NewTwin<OutlineRect>();
  twin->a = a;
  twin->b = b;
  twin->roundness = roundness;
  twin->cornerStyle = cornerStyle;
  twin->Initialize();
  return Twin(twin);
}

const GeoStream* OutlineRect3D::GetControlPoints() {
  if (!controlPoints_) {
    XY nodes[8];
    // Eight nodes come straight from the twin's parameters, separate from the points of the drawn
    // curve.
    if (Twin twin = GetRelated2DLine()) static_cast<OutlineRect&>(*twin).BuildPoints(nodes);
    controlPoints_ = GeoStreamOfPoints(Placed(nodes), 3);
  }
  return controlPoints_.get();
}

// No parameter of the rectangle is rewritten in its mirrors; only the placement changes.
void OutlineRect3D::HFlip(float at) { OutlinePrimitive3D::HFlip(at == kUnsetAxis ? center.x : at); }
void OutlineRect3D::VFlip(float at) { OutlinePrimitive3D::VFlip(at == kUnsetAxis ? center.y : at); }
void OutlineRect3D::ZFlip(float at) { OutlinePrimitive3D::ZFlip(at == kUnsetAxis ? center.z : at); }

// ---- Mesh3D --------------------------------------------------------------------------------

OutlineMesh3D::OutlineMesh3D(unsigned long classId, const char* name, NamedObject* parent)
    : OutlinePrimitive3D(classId, name, parent) {}

bool OutlineMesh3D::AllowAttrChange(void* field, TaggedValue& value) {
  return AllowSideCount(*this, field, value, {&aNum, &bNum}) && OutlinePrimitive3D::AllowAttrChange(field, value);
}

void OutlineMesh3D::WhenAttributeChanged(void* field) {
  if (Among(field, {&a, &b, &aNum, &bNum}) && (flags & kObjInitialized)) ClearPoints();
  OutlinePrimitive3D::WhenAttributeChanged(field);
}

OutlinePrimitive3D::Twin OutlineMesh3D::GetRelated2DLine() {
  // The larger count stands for both, so one test covers the two directions.
  if (!limitLog_.SidesWithinLimit(*this, std::max(aNum, bNum))) return nullptr;
  auto* twin = NewTwin<OutlineMesh>();
  twin->a = a;
  twin->b = b;
  // The counts go over as they are; the twin raises values below 1 itself. Its basic points are
  // the border alone, without the grid lines.
  twin->aNum = aNum;
  twin->bNum = bNum;
  twin->Initialize();
  return Twin(twin);
}
