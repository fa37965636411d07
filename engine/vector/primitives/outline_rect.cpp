/*
 * Turns a rectangle's sides, roundness and corner style into outline points, side-end nodes, a
 * length and Beziers. Shape() gathers the parameters, and the points and nodes are both made from
 * what it returns. Placed nodes, point count and length are kept between calls, so parameters
 * should change through WhenAttributeChanged or SetValue, which also clamp the roundness.
 */
#include "engine/vector/primitives/outline_rect.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/geometry/screen_metrics.h"
#include "engine/script/objects/dictionary.h"

namespace {

// The most points a step may spread round a rectangle's side.
constexpr int kMostRectStep = 1 << 16;

}  // namespace

// The class id is found by name, so "Rect" has to match the name given in RegisterRects.
OutlineRect::OutlineRect(const char* name, NamedObject* parent) : OutlineRect(ClassIdByName("Rect"), name, parent) {}

OutlineRect::OutlineRect(unsigned long classId, const char* name, NamedObject* parent)
    : CentredPrimitive(classId, name, parent) {}

// The finite test comes first because std::clamp would hand a NaN straight back. An infinite
// roundness becomes 0, not 1.
void OutlineRect::ClampRoundness() { roundness = std::isfinite(roundness) ? std::clamp(roundness, 0.0f, 1.0f) : 0.0f; }

void OutlineRect::Initialize() {
  OutlinePrimitive::Initialize();
  ClampRoundness();
}

void OutlineRect::WhenAttributeChanged(void* field) {
  if (Among(field, {&a, &b, &roundness, &cornerStyle})) {
    // Clamped before the change is passed on, so whatever is rebuilt from it sees a roundness
    // within 0 to 1.
    ClampRoundness();
    ParametersChanged();
  }
  OutlinePrimitive::WhenAttributeChanged(field);
}

RectShape OutlineRect::Shape() {
  RectShape shape{a, b, roundness, cornerStyle, bool(style & kOutlineSymmetry), std::min(step, kMostRectStep)};
  if (shape.step > 1) shape.step = GetNum();
  return shape;
}

int OutlineRect::GetNum() {
  if (step > 0) return std::min(step, kMostRectStep);
  if (pointCount_ > 0) return int(pointCount_);
  // Until a length is known, the square-cornered perimeter stands in. With mean scale 1, length 2,
  // side 800, roundness 0.5 and pixel 1, n is 2 * 800 * 0.25 * 0.5 / 4 = 50. Roundness 0 gives 0,
  // which the clamp lifts to 3.
  const float length = cachedLength >= 0 ? cachedLength : 2 * (a + b);
  const WH bounder = GetOutlineBounderSize();
  const float side = std::max(bounder.w, bounder.h);
  const float meanScale = (std::fabs(scale.x) + std::fabs(scale.y)) / 2;
  const float pixel = GetScreenMetrics().pixelUnit[0];
  float n = pixel > 0 ? meanScale * length * side * 0.25f * roundness / (4 * pixel) : 64;
  if (!std::isfinite(n)) n = 64;
  pointCount_ = std::clamp(n, 3.0f, 64.0f);
  return int(pointCount_);
}

OwnedGeoStream OutlineRect::GetBasicPoints() {
  OwnedGeoStream points = StreamOfXY(RectShapePoints(Shape()));
  return reverse ? ReversePoints(std::move(points), 2) : std::move(points);
}

void OutlineRect::BuildPoints(XY (&nodes)[8]) {
  const std::array<XY, 8> made = RectNodePoints(Shape());
  std::copy(made.begin(), made.end(), nodes);
}

const GeoStream* OutlineRect::GetControlPoints() {
  if (!controlPoints_) {
    XY nodes[8];
    BuildPoints(nodes);
    controlPoints_ = PlacedStream(nodes);
  }
  return controlPoints_.get();
}

bool OutlineRect::NodeHitStatus(float x, float y, float tolerance, int& node, float& /*length*/, XY& /*hit*/,
                                XY& /*direction*/, unsigned long& status, const Matrix4* /*matrix*/) {
  XY points[8];
  BuildPoints(points);
  std::pair<int, XY> nodes[8];
  for (int i = 0; i < 8; ++i) nodes[i] = {i, points[i]};
  return HitPlacedNode(nodes, x, y, tolerance, node, status);
}

float OutlineRect::CurveLengthEllipse(float rx, float ry) { return EllipseChordLength(rx, ry); }

float OutlineRect::BasicCurveLength() {
  if (style & kMeasuredLengthBits) return CurveLength();
  if (cachedLength > 0) return cachedLength;
  const float r = roundness;
  if (style & kOutlineSymmetry) {
    // c is the corner diameter: four quarter circles add up to pi * c. With a = 2, b = 1 and r = 1
    // the length is 2 + 0 + 3.1416 = 5.1416.
    const float c = r * std::min(a, b);
    cachedLength = 2 * (a - c) + 2 * (b - c) + 3.1415926f * c;
  } else {
    cachedLength = CurveLengthEllipse(r * a / 2, r * b / 2) + 2 * ((1 - r) * a + (1 - r) * b);
  }
  return cachedLength;
}

Outline* OutlineRect::ToBezier(NamedObject* parent, bool separate) {
  if (roundness != 0) return StrokeToBezier(*this, parent, separate);
  Outline* made = PolylineToBezier(parent, GetInterPoints(), Dimension(), false);
  if (made) made->style |= kOutlineClosePath;
  return made;
}

void OutlineRect::SetValue(XY centre, float width, float height, float corners) {
  center = centre;
  a = width;
  b = height;
  roundness = corners;
  // Plain assignments do not run WhenAttributeChanged, so the clamp and the dropping of points are
  // done here.
  ClampRoundness();
  ClearInternalPoints();
}
