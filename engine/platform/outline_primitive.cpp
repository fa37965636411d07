#include "engine/platform/outline_primitive.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/geometry/hit_test.h"
#include "engine/geometry/path_measure.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/geometry/transform_2d.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/script/objects/dictionary.h"

namespace {

// The fewest and the most points of an automatic count.
constexpr float kLeastAutomaticPoints = 13;
constexpr float kMostAutomaticPoints = 181;
// The most points a step may ask of a primitive.
constexpr int kMostPrimitivePoints = 1 << 16;
// Bounds thinner than this are widened to it.
constexpr float kLeastPrimitiveExtent = 0.0001f;

// Negates one coordinate of every edit point.
void MirrorEditPoints(void* editPoints, int dimension, int coordinate) {
  std::span<float> edit = FloatsOfBlock(editPoints);
  for (size_t i = size_t(coordinate); i < edit.size(); i += size_t(dimension)) edit[i] = -edit[i];
}

}  // namespace

OwnedGeoStream ReversePoints(OwnedGeoStream points, int dimension) {
  const int n = PointCount(points.get(), dimension);
  if (n < 2) return points;
  OwnedGeoStream reversed(NewGeoStream(n * dimension));
  if (!reversed) return points;
  for (int i = 0; i < n; ++i)
    std::memcpy(reversed->Elements() + i * dimension, points->Elements() + (n - 1 - i) * dimension,
                sizeof(float) * size_t(dimension));
  return reversed;
}

OutlinePrimitive::OutlinePrimitive(const char* name, NamedObject* parent)
    : OutlinePrimitive(ClassIdByName("OutlinePrimitive"), name, parent) {}

OutlinePrimitive::OutlinePrimitive(unsigned long classId, const char* name, NamedObject* parent)
    : Outline(classId, name, parent) {
  InitState();
}

void OutlinePrimitive::InitState() {
  center = XY{0.5f, 0.5f};
  scale = XY{1, 1};
  shear = XY{0, 0};
  angle = 0;
  reverse = 0;
  step = -1;
}

// ---- The model -----------------------------------------------------------------------------

void OutlinePrimitive::Clearance() {
  matrix_.reset();
  matrixMade_ = false;
  controlPoints_.reset();
  Outline::Clearance();
}

void OutlinePrimitive::Initialize() {
  if (style & kOutlineVFlip) {
    VFlip(center.y);
    style &= ~uint32_t(kOutlineVFlip);
  }
  if (style & kOutlineHFlip) {
    HFlip(center.x);
    style &= ~uint32_t(kOutlineHFlip);
  }
  Outline::Initialize();
}

void OutlinePrimitive::WhenAttributeChanged(void* field) {
  const void* shapeFields[] = {&step, &style, &center, &scale, &shear, &angle, &reverse};
  if (std::find(std::begin(shapeFields), std::end(shapeFields), field) != std::end(shapeFields)) ParametersChanged();
  style &= ~uint32_t(kOutline3D);
  Outline::WhenAttributeChanged(field);
}

void OutlinePrimitive::ParametersChanged() {
  if (flags & kObjInitialized) {
    ClearInternalPoints();
    // A vector shape drops its outline's points and its box.
    if (NamedDrawingObject* shape = EnclosingVectorShape()) shape->ClearTransformMatrix();
  }
  pointCount_ = -1;
}

NamedDrawingObject* OutlinePrimitive::EnclosingVectorShape() {
  for (NamedObject* above = ParentObject(); above; above = above->ParentObject())
    if (auto* drawable = dynamic_cast<NamedDrawingObject*>(above); drawable && drawable->ObjTag2() == kKindVectorShape)
      return drawable;
  return nullptr;
}

// ---- Placement and caches ------------------------------------------------------------------

const Matrix3* OutlinePrimitive::GetMatrix() {
  if (!matrixMade_) {
    matrix_.reset(::GetMatrix(center, scale, shear, angle));
    matrixMade_ = true;
  }
  return matrix_.get();
}

void OutlinePrimitive::ClearPoints() {
  controlPoints_.reset();
  ClearInternalPoints();
}

void OutlinePrimitive::ClearInternalPoints() {
  Outline::ClearInternalPoints();
  matrix_.reset();
  matrixMade_ = false;
  controlPoints_.reset();
  pointCount_ = -1;
}

void OutlinePrimitive::DropStaleCaches() {
  if (step == stepLastUsed) return;
  ClearInternalPoints();
  stepLastUsed = step;
}

OwnedGeoStream OutlinePrimitive::BuildInterPoints() {
  OwnedGeoStream basic = GetBasicPoints();
  const int n = PointCount(basic.get(), 2);
  if (n < 1) return nullptr;
  if (const Matrix3* m = GetMatrix()) ::Transform(*m, basic.get());
  std::vector<XYZ> points(size_t(n), XYZ{0, 0, 0});
  for (int i = 0; i < n; ++i) points[size_t(i)] = XYZ{(*basic)[2 * i], (*basic)[2 * i + 1], 0};
  Combine(points);
  return PointStream(points);
}

int OutlinePrimitive::AutomaticPointCount(float length) {
  if (step > 1) return std::min(step, kMostPrimitivePoints);
  if (pointCount_ > 1) return int(pointCount_);
  const WH bounder = GetOutlineBounderSize();
  const float side = std::max(bounder.w, bounder.h);
  const float meanScale = (std::fabs(scale.x) + std::fabs(scale.y)) / 2;
  const float pixel = GetScreenMetrics().pixelUnit[0];
  float n = pixel > 0 ? meanScale * length * side / (4 * pixel) : kMostAutomaticPoints;
  if (!std::isfinite(n)) n = kMostAutomaticPoints;
  pointCount_ = std::clamp(n, kLeastAutomaticPoints, kMostAutomaticPoints);
  return int(pointCount_);
}

WH OutlinePrimitive::GetOutlineBounderSize() {
  for (NamedObject* above = ParentObject(); above; above = above->ParentObject())
    if (auto* drawable = dynamic_cast<NamedDrawingObject*>(above)) return drawable->OutlineBoundSize(nullptr);
  return WH{1, 1};
}

// ---- Measures ------------------------------------------------------------------------------

float OutlinePrimitive::CurveLength() {
  if (cachedLength > 0) return cachedLength;
  const GeoStream* points = GetInterPoints();
  if (!points) return 0;
  cachedLength = PolylineLength(points, Dimension());
  return cachedLength;
}

XYWH OutlinePrimitive::BoundRect(int /*mode*/) {
  const GeoStream* points = GetInterPoints();
  if (!points) return XYWH{0, 0, 0, 0};
  XY least{};
  XY most{};
  GetMax(Dimension(), points, least, most);
  return XYWH{least.x, least.y, std::max(most.x - least.x, kLeastPrimitiveExtent),
              std::max(most.y - least.y, kLeastPrimitiveExtent)};
}

// ---- Transforms ----------------------------------------------------------------------------

void OutlinePrimitive::Transform(const Matrix3& m) {
  Matrix3* joined = nullptr;
  if (const Matrix3* placement = GetMatrix()) joined = NewMatrix(placement);
  CombineMatrix(&m, joined);
  matrix_.reset(joined);
  matrixMade_ = true;
  MatrixToPara(joined, center, scale, shear, angle);
  Outline::ClearInternalPoints();
}

void OutlinePrimitive::Translate(float dx, float dy) {
  center.x += dx;
  center.y += dy;
  // The points follow; the placement is made again on the next rebuild.
  matrix_.reset();
  matrixMade_ = false;
  if (drawPoints_) TranslateGeoStream2D(dx, dy, drawPoints_.get());
  ClearSidePoints();
  cachedLength = -1.0f;
}

void OutlinePrimitive::ScaleAtOrigon(float sx, float sy) {
  scale.x *= sx;
  scale.y *= sy;
  center.x *= sx;
  center.y *= sy;
  ClearPoints();
}

void OutlinePrimitive::ScaleAtOrigin(float sx, float sy, float /*sz*/) { ScaleAtOrigon(sx, sy); }

void OutlinePrimitive::HFlip(float axis) {
  if (axis == kUnsetAxis) axis = 0;
  center.x = 2 * axis - center.x;
  angle = -angle;
  shear = XY{-shear.x, -shear.y};
  ClearPoints();
  MirrorEditPoints(editPoints, Dimension(), 0);
}

void OutlinePrimitive::VFlip(float axis) {
  if (axis == kUnsetAxis) axis = 0;
  center.y = 2 * axis - center.y;
  angle = -angle;
  shear = XY{-shear.x, -shear.y};
  ClearPoints();
  MirrorEditPoints(editPoints, Dimension(), 1);
}
