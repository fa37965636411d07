#include "engine/platform/outline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/memory.h"
#include "engine/geometry/cubic_curve.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/hit_settings.h"
#include "engine/geometry/hit_test.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/path_measure.h"
#include "engine/geometry/rectangle.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/geometry/transform_2d.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/outline_group.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value.h"
#include "engine/script/types/value_blocks.h"

namespace {

// A lace narrower or lower than this is no pattern; no bounds of a curve or
// group are thinner.
constexpr float kLeastLaceExtent = 0.0001f;

// The edit points resampled to `floats` floats of `dimension`-float points.
std::vector<float> ResampledEditPoints(std::span<const float> edit, size_t floats, int dimension) {
  std::vector<float> out(floats, 0.0f);
  if (edit.size() == 1) {
    if (!out.empty()) out[0] = edit[0];
    return out;
  }
  const int n = int(floats) / dimension;
  const int m = int(edit.size()) / dimension;
  for (int i = 0; i < n; ++i) {
    int j = 0;
    float fraction = 0.0f;
    DistributionDelta(i, n, m, j, fraction);
    // Too few edit points to spread give every point the first.
    j = std::clamp(j, 0, std::max(m - 1, 0));
    for (int k = 0; k < dimension && size_t(j * dimension + k) < edit.size(); ++k)
      out[size_t(i * dimension + k)] = edit[size_t(j * dimension + k)];
  }
  return out;
}

// The 4x4 matrix that lays the lace's unit frame onto the segment a → b.
void LaceSegmentMatrix(const XYZ& a, const XYZ& b, Matrix4& m) {
  const XYZ v{b.x - a.x, b.y - a.y, b.z - a.z};
  const float length = float(Distance(v));
  Matrix4 rotation;
  InitialMatrix(rotation);
  const float angle = VectorAngle(XYZ{1, 0, 0}, v);
  if (angle > 3.141f && angle < 3.142f) {
    // Along −x the axis of the turn would vanish.
    rotation_z(3.1415925f, rotation);
  } else if (angle != 0.0f) {
    XYZ axis;
    CrossProduct(XYZ{1, 0, 0}, v, axis);
    rotation_arbitrary(angle, axis, rotation);
  }
  Matrix4 scale;
  scale_3d(length == 1.0f ? 1.0f : length, 1.0f, 1.0f, scale);
  Matrix4 move;
  translation_3d(a.x, a.y, a.z, move);
  array_multiplication_444(rotation, scale, m);
  array_multiplication_444(move, m, m);
}

}  // namespace

std::span<float> FloatsOfBlock(void* block) {
  if (!block) return {};
  const StreamView view = ViewStream(nullptr, block);
  return {reinterpret_cast<float*>(view.data), view.count};
}

void* NewFloatsBlock(std::span<const float> floats) {
  ObjType* element = KernelType(kKernelFloat);
  if (!element || floats.empty()) return nullptr;
  void* block = NewStreamBlock(element, false, uint32_t(floats.size()));
  if (block) std::memcpy(ViewStream(nullptr, block).data, floats.data(), floats.size_bytes());
  return block;
}

XYWH WithLeastOutlineExtent(XYWH box) {
  box.w = std::max(box.w, kLeastLaceExtent);
  box.h = std::max(box.h, kLeastLaceExtent);
  return box;
}

XYWH UniteBounds(const XYWH& a, const XYWH& b) {
  const float left = std::min(a.x, b.x);
  const float top = std::min(a.y, b.y);
  return XYWH{left, top, std::max(a.x + a.w, b.x + b.w) - left, std::max(a.y + a.h, b.y + b.h) - top};
}

void GeoStreamFree::operator()(GeoStream* stream) const { MemFree(stream); }

OwnedGeoStream GeoStreamOfPoints(std::span<const XYZ> points, int dimension) {
  if (points.empty() || int64_t(points.size()) > kMaxCurveSamples) return nullptr;
  OwnedGeoStream stream(NewGeoStream(int(points.size()) * dimension));
  if (!stream) return nullptr;
  float* f = stream->Elements();
  for (const XYZ& p : points) {
    *f++ = p.x;
    *f++ = p.y;
    if (dimension == 3) *f++ = p.z;
  }
  return stream;
}

OutlineShapeListener& OutlineShapeListeners() {
  static OutlineShapeListener none;
  return none;
}

Outline* OutlineOf(TreeNode* node) { return dynamic_cast<Outline*>(NamedObjectOf(node)); }

std::vector<Outline*> OutlineChildren(NamedObject* parent) {
  std::vector<Outline*> out;
  if (!parent) return out;
  for (TreeNode* node : ChildrenOf(parent))
    if (Outline* outline = OutlineOf(node)) out.push_back(outline);
  return out;
}

Outline::Outline(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, static_cast<NamedNode*>(parent)) {}

// ---- The model -------------------------------------------------------------------------------

void Outline::Clearance() {
  drawPoints_.reset();
  leftSidePoints_.reset();
  rightSidePoints_.reset();
  MemFree(editPoints);
  editPoints = nullptr;
  NamedObject::Clearance();
}

void Outline::BeforeChildClearance() {
  if (lace) lace->SubRefObject(this);
  lace = nullptr;
  NamedObject::BeforeChildClearance();
}

void* Outline::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == lace) {
    lace = nullptr;
    return &lace;
  }
  return NamedObject::RefObjectDeleted(gone);
}

void Outline::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == lace) lace = now;
  NamedObject::RefObjectChanged(old, now);
}

NamedObject* Outline::WhenChildAdded(NamedObject* child, unsigned char flag) {
  if (flags & kObjInitialized) {
    ClearRelated();
    ClearInternalPoints();
  }
  return NamedObject::WhenChildAdded(child, flag);
}

bool Outline::AllowAttrChange(void* field, TaggedValue& value) {
  if (field != &style) return NamedObject::AllowAttrChange(field, value);
  const uint32_t now = value.value.u;
  return now != style && ((now ^ style) & kOutline3D) == 0;
}

void Outline::WhenAttributeChanged(void* field) {
  Outline* outermost = nullptr;
  if (flags & kObjInitialized) {
    ClearInternalPoints();
    for (auto* group = dynamic_cast<OutlineGroup*>(ParentObject()); group; group = dynamic_cast<OutlineGroup*>(group->ParentObject()))
      outermost = group;
  }
  if (Is3D())
    if (NamedObject* encloser = Encloser()) OutlineShapeListeners().EncloserChanged(encloser);
  NamedObject::WhenAttributeChanged(field);
  if (outermost) outermost->WhenAttributeChanged(field);
}

Outline* Outline::ToLine(NamedObject* parent) {
  const GeoStream* points = GetInterPoints();
  const int d = Dimension();
  if (!points) return nullptr;
  std::vector<XYZ> copy(size_t(PointCount(points, d)));
  for (size_t i = 0; i < copy.size(); ++i) copy[i] = PathPoint(points, d, int(i));
  auto* line = new OutlineCurveLine(nullptr, parent);
  line->style |= style & kOutline3D;
  line->SetControlPoints(copy);
  line->Initialize();
  return line;
}

// ---- The point pipeline ---------------------------------------------------------------------

const GeoStream* Outline::GetInterPoints() {
  if (!drawPoints_) {
    drawPoints_ = BuildInterPoints();
    laceLookedFor_ = false;
  }
  return drawPoints_.get();
}

Outline* Outline::FindLace() {
  if (auto* own = dynamic_cast<Outline*>(lace)) return own;
  for (auto* group = dynamic_cast<OutlineGroup*>(ParentObject()); group;
       group = dynamic_cast<OutlineGroup*>(group->ParentObject()))
    if (auto* found = dynamic_cast<Outline*>(group->lace)) return found;
  return nullptr;
}

// The lace is laid once on each newly built set of points, whether or not
// the plain points were asked for first.
const GeoStream* Outline::GetDrawPoints() {
  if (!GetInterPoints() || laceLookedFor_) return drawPoints_.get();
  laceLookedFor_ = true;
  Outline* laceOutline = FindLace();
  if (!laceOutline || laceOutline == this) return drawPoints_.get();
  if (OwnedGeoStream laced = LacedPoints(*laceOutline)) drawPoints_ = std::move(laced);
  return drawPoints_.get();
}

OwnedGeoStream Outline::LacedPoints(Outline& laceOutline) {
  const GeoStream* pattern = laceOutline.GetInterPoints();
  const int a = Dimension();
  const int b = laceOutline.Dimension();
  const int n = PointCount(drawPoints_.get(), a);
  const int m = PointCount(pattern, b);
  if (m == 0 || n < 2) return nullptr;
  // The pattern's own extent (bounds of curves are never that thin).
  const XYWH box = GetRect(b, pattern);
  if (box.w < kLeastLaceExtent || box.h < kLeastLaceExtent) return nullptr;
  if (int64_t(m) * (n - 1) > kMaxCurveSamples) return nullptr;
  std::vector<XYZ> out;
  out.reserve(size_t(m) * size_t(n - 1));
  for (int i = 0; i + 1 < n; ++i) {
    Matrix4 frame;
    LaceSegmentMatrix(PathPoint(drawPoints_.get(), a, i), PathPoint(drawPoints_.get(), a, i + 1), frame);
    for (int k = 0; k < m; ++k) {
      XYZ q = PathPoint(pattern, b, k);
      ::Transform(frame, q);
      out.push_back(q);
    }
  }
  return GeoStreamOfPoints(out, std::max(a, b));
}

int Outline::InternalPointNumber() { return PointCount(GetInterPoints(), Dimension()); }

void Outline::ClearSidePoints() {
  leftSidePoints_.reset();
  rightSidePoints_.reset();
  for (Outline* child : OutlineChildren(this)) child->ClearSidePoints();
}

void Outline::ClearRelated() {
  if (NamedObject* parent = ParentObject()) OutlineShapeListeners().HolderChanged(parent);
}

void Outline::ClearInternalPoints() {
  drawPoints_.reset();
  ClearSidePoints();
  ClearRelated();
  List<NamedObject*>::Link* const head = referrers.Head();
  if (List<NamedObject*>::Link* link = head) {
    do {
      if (link->item) OutlineShapeListeners().ReferrerChanged(link->item);
      link = link->Next();
    } while (link != head);
  }
  for (auto* group = dynamic_cast<OutlineGroup*>(ParentObject()); group; group = dynamic_cast<OutlineGroup*>(group->ParentObject())) {
    group->drawPoints_.reset();
    group->cachedLength = -1.0f;
  }
  cachedLength = -1.0f;
}

void Outline::Combine(std::vector<XYZ>& points) {
  std::span<float> edit = FloatsOfBlock(editPoints);
  if (edit.empty() || points.empty()) return;
  const int d = Dimension();
  const size_t floats = points.size() * size_t(d);
  if (edit.size() != floats) {
    const std::vector<float> resampled = ResampledEditPoints(edit, floats, d);
    MemFree(editPoints);
    editPoints = NewFloatsBlock(resampled);
    edit = FloatsOfBlock(editPoints);
    if (edit.size() != floats) return;
  }
  for (size_t i = 0; i < points.size(); ++i) {
    points[i].x += edit[i * size_t(d)];
    points[i].y += edit[i * size_t(d) + 1];
    if (d == 3) points[i].z += edit[i * size_t(d) + 2];
  }
}

void Outline::MakeUniformOutlines(const PenShape& pen, bool merge) {
  if (!IsSingleStroke()) {
    for (Outline* child : OutlineChildren(this)) child->MakeUniformOutlines(pen, merge);
    return;
  }
  const GeoStream* points = GetInterPoints();
  const int d = Dimension();
  std::vector<XY> path(size_t(PointCount(points, d)));
  for (size_t i = 0; i < path.size(); ++i) path[i] = XY{(*points)[int(i) * d], (*points)[int(i) * d + 1]};
  const PenSides sides = BuildPenSides(path, pen, merge, true);
  if (sides.left.empty()) return;
  auto stream = [](const std::vector<XY>& side) {
    std::vector<XYZ> spatial;
    spatial.reserve(side.size());
    for (const XY& p : side) spatial.push_back({p.x, p.y, 0.0f});
    return GeoStreamOfPoints(spatial, 2);
  };
  leftSidePoints_ = stream(sides.left);
  rightSidePoints_ = stream(sides.right);
}

// ---- Measures -------------------------------------------------------------------------------

float Outline::CurveLength() { return PolylineLength(GetInterPoints(), Dimension()); }

float Outline::TotalCurveLength() {
  NamedObject* parent = ParentObject();
  if (!parent) return CurveLength();
  float total = 0.0f;
  for (Outline* sibling : OutlineChildren(parent)) total += sibling->CurveLength();
  return total;
}

int Outline::CalculatePointAtLength(float length, XYZ& point, XYZ& direction) {
  if (!GetInterPoints()) return -1;
  const float total = KnownLength();
  return PointAtLengthOnStream(GetInterPoints(), Dimension(), total, length, point, direction);
}

int Outline::CalculatePointsAtLength(int count, int first, const float* lengths, XYZ* points, XYZ* directions,
                                     bool lastAtEnd) {
  if (IsSingleStroke()) {
    if (!GetInterPoints()) return -1;
    const float total = KnownLength();
    return PointsAtLengthsOnStream(GetInterPoints(), total, Dimension(), count, first, lengths, points,
                                   directions, lastAtEnd);
  }
  int index = std::max(first, 0);
  int served = 0;
  float before = 0.0f;
  for (Outline* child : OutlineChildren(this)) {
    if (index >= count) break;
    const float length = child->CurveLength();
    int g = 0;
    while (index + g < count && lengths && lengths[index + g] <= before + length) ++g;
    if (g > 0) {
      std::vector<float> local(static_cast<size_t>(g));
      for (int k = 0; k < g; ++k) local[size_t(k)] = lengths[index + k] - before;
      served += child->CalculatePointsAtLength(g, 0, local.data(), points + index, directions + index, lastAtEnd);
      index += g;
    }
    before += length;
  }
  for (; index < count; ++index) points[index] = kUnsetPoint;
  return served;
}

float Outline::CalculateLengthAtPoint(const XYZ& point) { return LengthAtPoint(GetInterPoints(), Dimension(), point); }

std::vector<XYZ> Outline::GetEvenPoints(int n) {
  if (n < 1 || int64_t(n) > kMaxCurveSamples) return {};
  const float total = CurveLength();
  if (total == 0.0f) return {};
  std::vector<XYZ> out(size_t(n), kUnsetPoint);
  if (IsSingleStroke()) {
    XYZ direction;
    if (n == 1) {
      out[0] = PathPoint(GetInterPoints(), Dimension(), 0);
      return out;
    }
    for (int i = 0; i < n; ++i) CalculatePointAtLength(float(i) * total / float(n - 1), out[size_t(i)], direction);
    return out;
  }
  int at = 0;
  for (Outline* child : OutlineChildren(this)) {
    const int share = std::min(int(child->CurveLength() / total * float(n) + 1.0f), n - at);
    if (share <= 0) break;
    const std::vector<XYZ> part = child->GetEvenPoints(share);
    std::copy(part.begin(), part.end(), out.begin() + at);
    at += share;
  }
  return out;
}

void Outline::GetInternalDirection(int index, XYZ& direction) {
  if (const GeoStream* points = GetInterPoints()) direction = PathDirection(points, Dimension(), index);
}

XYWH Outline::BoundRect(int /*mode*/) {
  const GeoStream* points = GetInterPoints();
  if (!points) {
    const float pixel = GetScreenMetrics().pixelUnit[0];
    return XYWH{0, 0, pixel, pixel};
  }
  return GetRect(Dimension(), points);
}

int Outline::IsClockwise(float tolerance) {
  const GeoStream* points = GetInterPoints();
  if (!points) return 0;
  if (!Is3D()) return PathIsClockwise(points, tolerance);
  std::vector<XYZ> flat;
  for (int i = 0; i < PointCount(points, 3); ++i) flat.push_back(PathPoint(points, 3, i));
  return PathIsClockwise(GeoStreamOfPoints(flat, 2).get(), tolerance);
}

int Outline::IsInside(const GeoStream* points, XY point) { return PathIsInside(points, point); }

void Outline::HitTest(float x, float y, unsigned long& status, unsigned long mode) {
  const GeoStream* points = GetInterPoints();
  if (!points) return;
  uint32_t hit = 0;
  int index = 0;
  if (Is3D()) {
    std::vector<XYZ> flat;
    for (int i = 0; i < PointCount(points, 3); ++i) flat.push_back(PathPoint(points, 3, i));
    CommonHitTest(GeoStreamOfPoints(flat, 2).get(), x, y, hit, mode, GetHitSettings().hitTolerance, index);
  } else {
    CommonHitTest(points, x, y, hit, mode, GetHitSettings().hitTolerance, index);
  }
  status = hit;
}

uint32_t Outline::HitTest(float x, float y, uint32_t interior) {
  unsigned long status = 0;
  HitTest(x, y, status, interior);
  return uint32_t(status);
}

float Outline::HitTest(float x, float y, unsigned long& status, Outline*& hit) {
  HitTest(x, y, status, 1);
  hit = status ? this : nullptr;
  return status ? 0.0f : kUnsetCoordinate;
}

float Outline::KnownLength() {
  if (cachedLength == -1.0f) cachedLength = CurveLength();
  return cachedLength;
}

bool Outline::EdgeHitStatus(float x, float y, float tolerance, float& length, XY& hit, XY& direction) {
  if (x >= kUnsetCoordinate || y >= kUnsetCoordinate || !GetInterPoints()) return false;
  return PathEdgeHit(GetInterPoints(), Dimension(), KnownLength(), x, y, tolerance, length, hit, direction);
}

bool Outline::SectionEdgeHitStatus(const GeoStream* points, float x, float y, float tolerance, float& length, XY& hit,
                                   XY& direction) {
  return PathEdgeHit(points, Dimension(), KnownLength(), x, y, tolerance, length, hit, direction);
}

// ---- Transforms -----------------------------------------------------------------------------

void Outline::TransformCache(const Matrix3& m) {
  for (OwnedGeoStream* stream : {&drawPoints_, &leftSidePoints_, &rightSidePoints_})
    if (*stream) ::Transform(m, stream->get());
  cachedLength = -1.0f;
}

void Outline::Transform(const Matrix3& m) {
  if (Is3D() || !GetInterPoints()) return;
  TransformCache(m);
}

void Outline::Transform(const Matrix4& m) {
  if (!Is3D() || !GetInterPoints()) return;
  ::Transform(m, drawPoints_.get());
  ClearSidePoints();
  cachedLength = -1.0f;
}

void Outline::Translate(float dx, float dy) {
  if (Is3D() || !GetDrawPoints()) return;
  TranslateGeoStream2D(dx, dy, drawPoints_.get());
  cachedLength = -1.0f;
}

void Outline::ScaleAtOrigon(float sx, float sy) { ScaleAtOrigin(sx, sy, 1.0f); }

void Outline::ScaleAtOrigin(float sx, float sy, float sz) {
  if (!GetDrawPoints()) return;
  const int d = Dimension();
  float* f = drawPoints_->Elements();
  for (int i = 0; i < PointCount(drawPoints_.get(), d); ++i) {
    f[i * d] *= sx;
    f[i * d + 1] *= sy;
    if (d == 3) f[i * d + 2] *= sz;
  }
  cachedLength = -1.0f;
}
