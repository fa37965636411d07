/*
 * Turns circles, ellipses and spirals into point streams and answers length, direction, hit and
 * mirror queries on them. Each GetBasicPoints refuses non-finite parameters, asks GetNum for a
 * count and passes both to a shape generator, reversing the result on request. For the two arc
 * shapes the end points come separately, from ArcPoint through BuildPoints, while the spiral reads
 * them off its finished points. The results are cached, so script changes reach ParametersChanged
 * through WhenAttributeChanged. The mirrors rewrite the angles here and leave the placement to
 * CentredPrimitive.
 */
#include "engine/vector/primitives/outline_circle.h"

#include <cmath>
#include <utility>

#include "engine/geometry/screen_metrics.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/script/objects/dictionary.h"

namespace {

// Outlines of a surface, or of an object whose faces turn inwards, run the
// other way round.
bool IsReversedOwner(NamedObject* outline) {
  NamedObject* parent = outline->ParentObject();
  if (!parent) return false;
  if (parent->IsInstanceOf("Surface")) return true;
  NamedObject* above = parent->ParentObject();
  // Only the grandparent's tags count here: an outline directly below a tagged object is not
  // reversed by them, one a level further down is.
  return above && ((above->ObjTag() & 0x800000) || above->ObjTag2() == 37);
}

}  // namespace

// ---- Arcs ----------------------------------------------------------------------------------

ArcEnd ArcPrimitive::EndOfArc() const {
  // The closing bit wins when both style bits are set.
  if (style & kOutlineClosePath) return ArcEnd::kClosed;
  return (style & kOutlinePie) ? ArcEnd::kPie : ArcEnd::kOpen;
}

void ArcPrimitive::BuildPoints(XY (&ends)[2]) {
  ends[0] = ArcPoint(startAngle);
  // A zero sweep reuses the start point, so both ends are exactly equal.
  ends[1] = sweepAngle == 0 ? ends[0] : ArcPoint(startAngle + sweepAngle);
}

const GeoStream* ArcPrimitive::GetControlPoints() {
  if (!controlPoints_) {
    XY ends[2];
    BuildPoints(ends);
    controlPoints_ = PlacedStream(ends);
  }
  return controlPoints_.get();
}

bool ArcPrimitive::NodeHitStatus(float x, float y, float tolerance, int& node, float& /*length*/, XY& /*hit*/,
                                 XY& /*direction*/, unsigned long& status, const Matrix4* /*matrix*/) {
  XY ends[2];
  BuildPoints(ends);
  // The ends go in unplaced, as BuildPoints gives them. On a whole turn they all but coincide,
  // which is where the order of this list matters.
  const std::pair<int, XY> nodes[] = {{1, ends[1]}, {0, ends[0]}};
  return HitPlacedNode(nodes, x, y, tolerance, node, status);
}

void ArcPrimitive::GetInternalDirection(int index, XYZ& direction) {
  const GeoStream* points = GetInterPoints();
  const int n = PointCount(points, Dimension());
  if (n < 1) return;
  // A negative index names the last point: with n = 5, −1 becomes 4 and takes the angle at the end
  // of the sweep. Points between the ends are left to the base class, and without points the
  // direction stays untouched.
  if (index < 0) index = n - 1;
  double angle = 0;
  if (index == 0 || n == 1) {
    angle = startAngle;
  } else if (index == n - 1) {
    angle = startAngle + sweepAngle;
  } else {
    Outline::GetInternalDirection(index, direction);
    return;
  }
  const float c = float(std::cos(angle));
  const float s = float(std::sin(angle));
  direction = IsReversedOwner(this) ? XYZ{s, -c, 0} : XYZ{c, s, 0};
}

Outline* ArcPrimitive::ToBezier(NamedObject* parent, bool separate) {
  Outline* made = StrokeToBezier(*this, parent, separate);
  if (!made) return nullptr;
  made->style |= kOutlineSingleStroke;
  // A window rather than an exact comparison, because a whole turn is stored rounded, as 6.2831852
  // by default.
  if (sweepAngle > 6.2831 && sweepAngle < 6.2832) made->style |= kOutlineClosePath;
  return made;
}

// Mirroring left to right takes an angle t to a half turn minus t, so the old end becomes the new
// start and the sweep keeps its sign. Start 0 with sweep 1.57 gives start 1.57, and the arc then
// runs to 3.14. For an end past the half turn, one and a half turns (9.4247778) are used instead,
// the same direction one turn on.
void ArcPrimitive::HFlip(float axis) {
  const double end = startAngle + sweepAngle;
  startAngle = end <= kHalfTurn ? kHalfTurn - end : 9.4247778 - end;
  CentredPrimitive::HFlip(axis);
}

void ArcPrimitive::VFlip(float axis) {
  // Top to bottom an angle t becomes −t, one turn added: start 0 with sweep 1.57 gives start 4.71,
  // running on to 6.28.
  startAngle = 6.2831852 - (startAngle + sweepAngle);
  CentredPrimitive::VFlip(axis);
}

// ---- Circle --------------------------------------------------------------------------------

OutlineCircle::OutlineCircle(const char* name, NamedObject* parent)
    : OutlineCircle(ClassIdByName("Circle"), name, parent) {}

OutlineCircle::OutlineCircle(unsigned long classId, const char* name, NamedObject* parent)
    : ArcPrimitive(classId, name, parent) {}

void OutlineCircle::WhenAttributeChanged(void* field) {
  if (Among(field, {&r, &sweepAngle, &startAngle})) ParametersChanged();
  OutlinePrimitive::WhenAttributeChanged(field);
}

// Codes from 110000 up to 200000 count pixels from 120000: 120003 is 3 pixel units, 119998 is −2.
// Other values from 100000 give 0, which GetBasicPoints takes as no shape. Smaller values,
// negative ones included, are the radius itself.
float OutlineCircle::ResolvedRadius() const {
  if (r >= 110000 && r < 200000) return (r - 120000) * GetScreenMetrics().pixelUnit[0];
  return r >= 100000 ? 0 : r;
}

XY OutlineCircle::ArcPoint(double angle) {
  const float radius = ResolvedRadius();
  return XY{radius * float(std::cos(angle)), radius * float(std::sin(angle))};
}

float OutlineCircle::BasicCurveLength() {
  if (style & kMeasuredLengthBits) return CurveLength();
  // The absolute value keeps the length positive for a negative sweep: radius 2 over −3.14 gives
  // 6.28.
  return std::fabs(ResolvedRadius() * float(sweepAngle));
}

int OutlineCircle::GetNum() {
  const float length = cachedLength > 0 ? cachedLength : r * float(sweepAngle);
  return AutomaticPointCount(length);
}

OwnedGeoStream OutlineCircle::GetBasicPoints() {
  const float radius = ResolvedRadius();
  if (radius == 0 || !std::isfinite(radius) || !std::isfinite(startAngle) || !std::isfinite(sweepAngle)) return nullptr;
  OwnedGeoStream points = StreamOfXY(CircleShapePoints(radius, startAngle, sweepAngle, GetNum(), EndOfArc()));
  // The move is spelled out because a conditional expression is not a plain return of a local,
  // which alone would be moved implicitly.
  return reverse ? ReversePoints(std::move(points), 2) : std::move(points);
}

void OutlineCircle::SetValue(XY centre, float radius, double start, double sweep) {
  center = centre;
  r = radius;
  startAngle = start;
  sweepAngle = sweep;
  ClearInternalPoints();
}

// ---- Ellipse -------------------------------------------------------------------------------

OutlineEllipse::OutlineEllipse(const char* name, NamedObject* parent)
    : OutlineEllipse(ClassIdByName("Ellipse"), name, parent) {}

OutlineEllipse::OutlineEllipse(unsigned long classId, const char* name, NamedObject* parent)
    : ArcPrimitive(classId, name, parent) {}

void OutlineEllipse::WhenAttributeChanged(void* field) {
  if (Among(field, {&a, &b, &sweepAngle, &startAngle})) ParametersChanged();
  OutlinePrimitive::WhenAttributeChanged(field);
}

// The angle is the ellipse's parameter, not the direction seen from the centre: with a = 2 and b =
// 1, 45° gives (1.41, 0.71), which lies at about 27°.
XY OutlineEllipse::ArcPoint(double angle) { return XY{a * float(std::cos(angle)), b * float(std::sin(angle))}; }

float OutlineEllipse::BasicCurveLength() {
  if (style & kMeasuredLengthBits) return CurveLength();
  return EllipseChordLength(a, b);
}

int OutlineEllipse::GetNum() {
  // A cached length of 0 counts as known; only a negative one falls back to the estimate from the
  // half axes.
  const float length = cachedLength >= 0 ? cachedLength : (a + b) * 1.5707963f;
  return AutomaticPointCount(length);
}

OwnedGeoStream OutlineEllipse::GetBasicPoints() {
  // Zero half axes pass this test, unlike a zero radius of the circle.
  if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(startAngle) || !std::isfinite(sweepAngle))
    return nullptr;
  OwnedGeoStream points = StreamOfXY(EllipseShapePoints(a, b, startAngle, sweepAngle, GetNum(), EndOfArc()));
  return reverse ? ReversePoints(std::move(points), 2) : std::move(points);
}

// Assigning the fields directly does not go through WhenAttributeChanged, so the cached points are
// dropped here.
void OutlineEllipse::SetValue(XY centre, float halfA, float halfB, double start, double sweep) {
  center = centre;
  a = halfA;
  b = halfB;
  startAngle = start;
  sweepAngle = sweep;
  ClearPoints();
}

double OutlineEllipse::GetAngle(XY p) const {
  // Tested first because the quotient below divides by x. The origin itself falls into the second
  // case and gives 4.712389.
  if (p.x == 0) return p.y > 0 ? 1.5707963 : 4.712389;
  if (p.y == 0) return p.x > 0 ? 0 : 3.1415925;
  if (b == 0) return p.x;
  // Undoes ArcPoint: for a = 2, b = 1 and the point (1.41, 0.71) the quotient is 1 and the angle
  // 45°. Taking the absolute value yields a first-quadrant angle, which the signs of x and y then
  // move into the right quadrant.
  const double phi = std::atan(std::fabs(double(p.y) * a / (double(p.x) * b)));
  if (p.x < 0) return p.y > 0 ? 3.1415926 - phi : phi + 3.1415926;
  return p.y < 0 ? 6.2831852 - phi : phi;
}

// ---- Spiral --------------------------------------------------------------------------------

OutlineSpiral::OutlineSpiral(const char* name, NamedObject* parent)
    : OutlineSpiral(ClassIdByName("Spiral"), name, parent) {}

OutlineSpiral::OutlineSpiral(unsigned long classId, const char* name, NamedObject* parent)
    : CentredPrimitive(classId, name, parent) {}

void OutlineSpiral::WhenAttributeChanged(void* field) {
  if (Among(field, {&a, &sweepAngle, &startAngle})) ParametersChanged();
  OutlinePrimitive::WhenAttributeChanged(field);
}

int OutlineSpiral::GetNum() { return step > 1 ? AutomaticPointCount(0) : SpiralPointCount(sweepAngle); }

OwnedGeoStream OutlineSpiral::GetBasicPoints() {
  if (!std::isfinite(a) || !std::isfinite(startAngle) || !std::isfinite(sweepAngle)) return nullptr;
  const int n = GetNum();
  // The count can grow with the sweep, which scripts set freely, so it is checked before any
  // points are made.
  if (n > kMostShapePoints) {
    limitLog_.TooManyPoints(*this);
    return nullptr;
  }
  OwnedGeoStream points = StreamOfXY(SpiralShapePoints(a, startAngle, sweepAngle, n, style & kOutlineLogarithmic));
  return reverse ? ReversePoints(std::move(points), 2) : std::move(points);
}

const GeoStream* OutlineSpiral::GetControlPoints() {
  if (!controlPoints_) {
    const GeoStream* points = GetInterPoints();
    const int n = PointCount(points, 2);
    // Null is returned without being cached, so a later call tries again.
    if (n < 1) return nullptr;
    // The points are already placed and must not be placed again. With n = 90 the last pair sits
    // at 178 and 179; a single point serves as both ends.
    const XY ends[] = {{(*points)[0], (*points)[1]}, {(*points)[2 * n - 2], (*points)[2 * n - 1]}};
    controlPoints_ = StreamOfXY(ends);
  }
  return controlPoints_.get();
}

bool OutlineSpiral::NodeHitStatus(float x, float y, float tolerance, int& node, float& /*length*/, XY& /*hit*/,
                                  XY& /*direction*/, unsigned long& status, const Matrix4* /*matrix*/) {
  const GeoStream* ends = GetControlPoints();
  for (int i = 0; i < PointCount(ends, 2); ++i) {
    // The first end within the tolerance wins, even if the other is nearer. On a miss, node and
    // status keep their values.
    if (std::hypot((*ends)[2 * i] - x, (*ends)[2 * i + 1] - y) <= tolerance) {
      node = i;
      status = kNodeHitStatus;
      return true;
    }
  }
  return false;
}

// On an Archimedean spiral the radius is a times the angle, so negating the angle negates the
// radius as well: (x, y) becomes (−x, y).
void OutlineSpiral::HFlip(float axis) {
  startAngle = -startAngle;
  sweepAngle = -sweepAngle;
  CentredPrimitive::HFlip(axis);
}

void OutlineSpiral::VFlip(float axis) {
  startAngle = -startAngle;
  sweepAngle = -sweepAngle;
  // Negating both angles alone mirrors x; the negated radius factor turns that (−x, y) into (x,
  // −y).
  a = -a;
  CentredPrimitive::VFlip(axis);
}
