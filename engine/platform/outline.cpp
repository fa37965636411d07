/*
 * Turns an outline into a cached stream of points and answers measures, hit tests, line crossings
 * and transforms from that stream. GetInterPoints builds the stream on demand, and GetDrawPoints
 * may then replace it in the same cache with points that carry the lace. ClearInternalPoints drops
 * the cache, tells the registered hooks and makes the groups above drop theirs, so a pointer
 * obtained earlier must not be kept across a change. Several measures and transforms treat an
 * outline with children as one path, dealing lengths or points out to the children in order. The
 * transforms change the cached points and not the data they were built from.
 */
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
#include "engine/script/module_registry.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value.h"
#include "engine/script/types/value_blocks.h"

namespace {

// The polygon test leaves out every point beyond the points' bounds, though
// a point within the tolerance of an edge there is as near to it as one
// inside: such a point is tested against the edges of the closed outline.
uint32_t EdgeHitOutsideBounds(const GeoStream* points, int dimension, float x, float y, float tolerance) {
  const int n = PointCount(points, dimension);
  if (n == 0 || tolerance <= 0) return 0;
  const float* f = points->Elements();
  float left = f[0], right = f[0], top = f[1], bottom = f[1];
  for (int i = 1; i < n; ++i) {
    const float px = f[i * dimension], py = f[i * dimension + 1];
    left = std::min(left, px);
    right = std::max(right, px);
    top = std::min(top, py);
    bottom = std::max(bottom, py);
  }
  const bool inside = x >= left && x <= right && y >= top && y <= bottom;
  const bool near = x >= left - tolerance && x <= right + tolerance && y >= top - tolerance && y <= bottom + tolerance;
  // With bounds from 0 to 10 and a tolerance of 2, x = 11 goes on to the edge test, while x = 13
  // is turned away before any points are copied.
  if (inside || !near) return 0;
  std::vector<XYZ> closed;
  for (int i = 0; i < n; ++i) closed.push_back(PathPoint(points, dimension, i));
  // An open path gets its first point again at the end, so that the closing edge can be hit too.
  // Only x and y are compared, because the edge test below runs on flat points.
  if (closed.front().x != closed.back().x || closed.front().y != closed.back().y) closed.push_back(closed.front());
  uint32_t flags = 0;
  int index = 0;
  XY foot{};
  EdgeHitTest(GeoStreamOfPoints(closed, 2).get(), x, y, tolerance, flags, index, foot);
  return flags;
}

// A lace narrower or lower than this is no pattern; no bounds of a curve or
// group are thinner.
constexpr float kLeastLaceExtent = 0.0001f;

// The edit points resampled to `floats` floats of `dimension`-float points.
std::vector<float> ResampledEditPoints(std::span<const float> edit, size_t floats, int dimension) {
  // Floats that no edit value reaches stay 0, which as an offset moves nothing. A block of a
  // single float sets just the first float of the result.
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
    // The fraction is not used: each result point is a copy of one edit point, not a blend of two.
    // The bound on the source index protects against a block that holds less than one whole point.
    for (int k = 0; k < dimension && size_t(j * dimension + k) < edit.size(); ++k)
      out[size_t(i * dimension + k)] = edit[size_t(j * dimension + k)];
  }
  return out;
}

// The 4x4 matrix that lays the lace's unit frame onto the segment a → b.
void LaceSegmentMatrix(const XYZ& a, const XYZ& b, Matrix4& m) {
  // For a = (2, 3) and b = (2, 7) the length is 4: the frame's point (0.5, 0) is stretched to (2,
  // 0), turned to (0, 2) and moved to (2, 5), halfway along the segment.
  const XYZ v{b.x - a.x, b.y - a.y, b.z - a.z};
  const float length = float(Distance(v));
  Matrix4 rotation;
  InitialMatrix(rotation);
  const float angle = VectorAngle(XYZ{1, 0, 0}, v);
  if (angle > 3.141f && angle < 3.142f) {
    // Along −x the axis of the turn would vanish.
    rotation_z(3.1415925f, rotation);
  } else if (angle != 0.0f) {
    // The axis stands at right angles to both the x axis and the segment. With an angle of 0 the
    // cross product would be zero, so that case keeps the initial matrix.
    XYZ axis;
    CrossProduct(XYZ{1, 0, 0}, v, axis);
    rotation_arbitrary(angle, axis, rotation);
  }
  Matrix4 scale;
  // Only x is stretched by the segment's length. The lace keeps its own height on long and short
  // segments alike.
  scale_3d(length == 1.0f ? 1.0f : length, 1.0f, 1.0f, scale);
  Matrix4 move;
  translation_3d(a.x, a.y, a.z, move);
  array_multiplication_444(rotation, scale, m);
  // The product is written over one of its own factors, so this relies on array_multiplication_444
  // accepting its result as an input.
  array_multiplication_444(move, m, m);
}

}  // namespace

// The span looks into the block itself and is no copy: writing to it changes the block, and it
// dangles once the block is freed. A null block gives an empty span.
std::span<float> FloatsOfBlock(void* block) {
  if (!block) return {};
  const StreamView view = ViewStream(nullptr, block);
  return {reinterpret_cast<float*>(view.data), view.count};
}

// Null for an empty span as well as when no block can be made. The caller owns the block; Combine,
// for one, frees such a block with MemFree.
void* NewFloatsBlock(std::span<const float> floats) {
  ObjType* element = KernelType(kKernelFloat);
  if (!element || floats.empty()) return nullptr;
  void* block = NewStreamBlock(element, false, uint32_t(floats.size()));
  if (block) std::memcpy(ViewStream(nullptr, block).data, floats.data(), floats.size_bytes());
  return block;
}

// A flat box of height 0 comes out 0.0001 high. That is the very limit LacedPoints compares with a
// strict less-than, so a box raised to it still counts as wide enough.
XYWH WithLeastOutlineExtent(XYWH box) {
  box.w = std::max(box.w, kLeastLaceExtent);
  box.h = std::max(box.h, kLeastLaceExtent);
  return box;
}

// Boxes from x = 0, width 10 and x = 5, width 20 unite to x = 0, width 25. An empty box is not
// skipped: one of zero size at the origin still pulls the union out to the origin.
XYWH UniteBounds(const XYWH& a, const XYWH& b) {
  const float left = std::min(a.x, b.x);
  const float top = std::min(a.y, b.y);
  return XYWH{left, top, std::max(a.x + a.w, b.x + b.w) - left, std::max(a.y + a.h, b.y + b.h) - top};
}

// Null for no points and for more than kMaxCurveSamples, so callers must be ready for null. The
// limit is checked before the size is narrowed to int. With dimension 2 the z values are dropped,
// which is how spatial points are flattened for the plane tests.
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

namespace {

// Tells every module's hook of that kind about `object`.
void TellOutlineChange(void (*OutlineChangeHooks::*hook)(NamedObject*), NamedObject* object) {
  for (const OutlineChangeHooks& hooks : RegisteredOutlineChangeHooks())
    if (hooks.*hook) (hooks.*hook)(object);
}

}  // namespace

Outline* OutlineOf(TreeNode* node) { return dynamic_cast<Outline*>(NamedObjectOf(node)); }

// The result is a separate list of borrowed pointers in child order, with children that are no
// outlines left out.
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
  // The caches and edit offsets go before the base class clears its part. Setting editPoints to
  // null matters because FloatsOfBlock reads null as no offsets, and a second pass then finds
  // nothing to free. The lace is let go in BeforeChildClearance.
  drawPoints_.reset();
  leftSidePoints_.reset();
  rightSidePoints_.reset();
  for (StreamSpare* spare : {&drawSpare_, &leftSpare_, &rightSpare_}) spare->Free();
  MemFree(editPoints);
  editPoints = nullptr;
  NamedObject::Clearance();
}

// Gives back the reference held on the lace. The pointer is emptied at once, so that a repeated
// call does not give it back twice.
void Outline::BeforeChildClearance() {
  if (lace) lace->SubRefObject(this);
  lace = nullptr;
  NamedObject::BeforeChildClearance();
}

// The lace is itself going away, so the pointer is just emptied, without SubRefObject. The result
// is the address of the field that held it; other objects are left to the base class.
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

// Children added before initialization drop nothing; afterwards a new child changes the shape, so
// the cached points go.
NamedObject* Outline::WhenChildAdded(NamedObject* child, unsigned char flag) {
  if (flags & kObjInitialized) {
    ClearRelated();
    ClearInternalPoints();
  }
  return NamedObject::WhenChildAdded(child, flag);
}

// Guards the style field alone. The exclusive or has the 3D bit set exactly when old and new style
// disagree on it, so such a change is refused, as is one that changes nothing. TakeOverOutlineKind
// writes style directly and is not held by this.
bool Outline::AllowAttrChange(void* field, TaggedValue& value) {
  if (field != &style) return NamedObject::AllowAttrChange(field, value);
  const uint32_t now = value.value.u;
  return now != style && ((now ^ style) & kOutline3D) == 0;
}

void Outline::WhenAttributeChanged(void* field) {
  Outline* outermost = nullptr;
  if (flags & kObjInitialized) {
    ClearInternalPoints();
    // The walk climbs while the parent is a group and ends with the topmost one, which has no
    // group above it to forward to. It is told after the base class has handled the change here,
    // and the field it receives is an address within this object, not within the group.
    for (auto* group = dynamic_cast<OutlineGroup*>(ParentObject()); group; group = dynamic_cast<OutlineGroup*>(group->ParentObject()))
      outermost = group;
  }
  if (Is3D())
    if (NamedObject* encloser = Encloser()) TellOutlineChange(&OutlineChangeHooks::encloserChanged, encloser);
  NamedObject::WhenAttributeChanged(field);
  if (outermost) outermost->WhenAttributeChanged(field);
}

// Copies just the 3D bit and keeps the other style bits. A null source, or one that is no outline,
// changes nothing.
void Outline::TakeOverOutlineKind(Object* source) {
  auto* from = dynamic_cast<Outline*>(source ? source->AsNamedObject() : nullptr);
  if (from) style = (style & ~uint32_t(kOutline3D)) | (from->style & kOutline3D);
}

bool Outline::TakeOverShape(Outline& /*from*/) { return false; }

// The points are copied out of the cache, so the new line does not depend on this outline
// afterwards. Null when there are no points.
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
  // Stale caches must go before the test, or old points would be returned. Fresh points carry no
  // lace yet, so the flag is reset with them. A failed build is not remembered: the next call
  // tries again.
  DropStaleCaches();
  if (!drawPoints_) {
    drawPoints_ = BuildInterPoints();
    laceLookedFor_ = false;
  }
  return drawPoints_.get();
}

// The outline's own lace wins, then that of the nearest group above which has one. A lace object
// that is no outline is passed over, and the search goes on outwards.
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
  // Set before the lace is sought, so that one set of points is laced at most once. Ten points
  // with a lace of five become 45; a second pass would lay the lace on those 44 segments again and
  // make 220.
  laceLookedFor_ = true;
  Outline* laceOutline = FindLace();
  if (!laceOutline || laceOutline == this) return drawPoints_.get();
  if (OwnedGeoStream laced = LacedPoints(*laceOutline)) {
    // LacedPoints reads the plain points while it builds, so they may go to the spare only after
    // it has returned.
    drawSpare_.Keep(drawPoints_);
    drawPoints_ = std::move(laced);
  }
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
  // The lace is repeated on each segment, giving m * (n - 1) points. The product is taken in 64
  // bits, so that it cannot overflow before it is compared.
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
  return drawSpare_.Fill(out, std::max(a, b));
}

OwnedGeoStream Outline::PointStream(std::span<const XYZ> points) { return drawSpare_.Fill(points, Dimension()); }

// The lighter counterpart of ClearInternalPoints: no hooks are told and the side points stay. A
// cached length of -1 makes KnownLength measure again.
void Outline::DropDrawPoints() {
  drawSpare_.Keep(drawPoints_);
  cachedLength = -1.0f;
}

int Outline::InternalPointNumber() { return PointCount(GetInterPoints(), Dimension()); }

void Outline::ClearSidePoints() {
  leftSpare_.Keep(leftSidePoints_);
  rightSpare_.Keep(rightSidePoints_);
  for (Outline* child : OutlineChildren(this)) child->ClearSidePoints();
}

void Outline::ClearRelated() {
  if (NamedObject* parent = ParentObject()) TellOutlineChange(&OutlineChangeHooks::holderChanged, parent);
}

void Outline::ClearInternalPoints() {
  ++shapeGeneration_;
  drawSpare_.Keep(drawPoints_);
  ClearSidePoints();
  ClearRelated();
  // The list is a ring, so the walk ends on coming back to the head it started from. A hook must
  // leave the links in place, since the next one is read after the call.
  List<NamedObject*>::Link* const head = referrers.Head();
  if (List<NamedObject*>::Link* link = head) {
    do {
      if (link->item) TellOutlineChange(&OutlineChangeHooks::referrerChanged, link->item);
      link = link->Next();
    } while (link != head);
  }
  // The groups above drop their points and length, as those were gathered while this shape was
  // still the old one.
  for (auto* group = dynamic_cast<OutlineGroup*>(ParentObject()); group; group = dynamic_cast<OutlineGroup*>(group->ParentObject()))
    group->DropDrawPoints();
  cachedLength = -1.0f;
}

void Outline::Combine(std::vector<XYZ>& points) {
  std::span<float> edit = FloatsOfBlock(editPoints);
  if (edit.empty() || points.empty()) return;
  const int d = Dimension();
  const size_t floats = points.size() * size_t(d);
  // Ten flat points need 20 floats; a block of another size is resampled to 20 and replaces the
  // old one for good. The span must be fetched anew, because the old one points into freed memory.
  // If no new block can be made the points stay unedited.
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
  // An outline made of several strokes has its children build their own sides. For a single stroke
  // the pen works in the plane: z is left out of the path, and the sides are stored with two
  // floats per point even for a 3D outline.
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
  auto stream = [](const std::vector<XY>& side, OwnedGeoStream& kept, StreamSpare& spare) {
    std::vector<XYZ> spatial;
    spatial.reserve(side.size());
    for (const XY& p : side) spatial.push_back({p.x, p.y, 0.0f});
    // The old side goes to the spare before Fill, so that its storage is on hand for the new one.
    spare.Keep(kept);
    kept = spare.Fill(spatial, 2);
  };
  stream(sides.left, leftSidePoints_, leftSpare_);
  stream(sides.right, rightSidePoints_, rightSpare_);
}

// ---- Measures -------------------------------------------------------------------------------

float Outline::CurveLength() { return PolylineLength(GetInterPoints(), Dimension()); }

float Outline::CurveLength(std::vector<float>& sectionLengths) {
  const GeoStream* points = GetInterPoints();
  if (!points) {
    sectionLengths.clear();
    return 0.0f;
  }
  const std::vector<float> segments = SegmentLengths(points, Dimension());
  float total = 0.0f;
  for (float s : segments) total += s;
  cachedLength = total;
  if (sectionLengths.size() < 2) return cachedLength;
  // The vector's size on entry asks for the division: four entries mean three runs, so 12 segments
  // give sums of four segments each in entries 0 to 2. The last entry is not written. With fewer
  // than two entries only the total is worked out.
  const size_t runs = sectionLengths.size() - 1;
  const size_t g = segments.size() / runs;
  for (size_t i = 0; i < runs; ++i) {
    float run = 0.0f;
    for (size_t k = i * g; k < i * g + g; ++k) run += segments[k];
    sectionLengths[i] = run;
  }
  return cachedLength;
}

Outline* Outline::CalculateTotalPointAtLength(float length, XYZ& point, XYZ& direction) {
  if (TotalCurveLength() <= length) {
    point = kUnsetPoint;
    return nullptr;
  }
  NamedObject* parent = ParentObject();
  if (!parent) {
    CalculatePointAtLength(length, point, direction);
    return this;
  }
  float before = 0.0f;
  for (Outline* sibling : OutlineChildren(parent)) {
    const float own = sibling->CurveLength();
    // With curves of 10 and 20, a length of 15 falls in the second, at 5 from its start. The range
    // is half open, so exactly 10 is the start of the second curve, and the full 30 was turned
    // away above with an unset point.
    if (before <= length && length < before + own) {
      sibling->CalculatePointAtLength(length - before, point, direction);
      return sibling;
    }
    before += own;
  }
  return nullptr;
}

void Outline::CalculateTotalPointsAtLength(int count, const float* lengths, XYZ* points, XYZ* directions) {
  if (count < 1 || !lengths) return;
  NamedObject* parent = ParentObject();
  if (!parent) {
    CalculatePointsAtLength(count, 0, lengths, points, directions, false);
    return;
  }
  // Points that no curve serves keep this value; their directions are left as they were.
  std::fill(points, points + count, kUnsetPoint);
  int index = 0;
  float before = 0.0f;
  // The lengths must ascend, because each curve takes the next run of them in a single pass. For
  // curves of 10 and 20, the lengths 4, 12 and 25 give the first curve 4 and the second 2 and 15.
  // A length of exactly 10 stays at the end of the first curve here.
  for (Outline* sibling : OutlineChildren(parent)) {
    if (index >= count) break;
    const float own = sibling->CurveLength();
    int g = 0;
    while (index + g < count && lengths[index + g] <= before + own) ++g;
    if (g > 0) {
      std::vector<float> local(static_cast<size_t>(g));
      for (int k = 0; k < g; ++k) local[size_t(k)] = lengths[index + k] - before;
      sibling->CalculatePointsAtLength(g, 0, local.data(), points + index, directions + index, false);
      index += g;
    }
    before += own;
  }
}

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
  // The group deals the lengths out to its children as CalculateTotalPointsAtLength does to
  // siblings, again needing them in ascending order. Entries before `first` are left untouched.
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
  // Lengths beyond the last child's end have no place on the path and get the unset point.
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
    // A single point is the start of the path; the spacing below would divide by n - 1 = 0.
    if (n == 1) {
      out[0] = PathPoint(GetInterPoints(), Dimension(), 0);
      return out;
    }
    // Both ends are included: five points on a length of 8 lie at 0, 2, 4, 6 and 8.
    for (int i = 0; i < n; ++i) CalculatePointAtLength(float(i) * total / float(n - 1), out[size_t(i)], direction);
    return out;
  }
  int at = 0;
  for (Outline* child : OutlineChildren(this)) {
    // Shares follow length, with 1 added so that a short child still gets a point, and are cut to
    // what is left. For children of 10 and 30 and n = 8, the first gets 3; the second would get 7
    // and takes the remaining 5.
    const int share = std::min(int(child->CurveLength() / total * float(n) + 1.0f), n - at);
    if (share <= 0) break;
    const std::vector<XYZ> part = child->GetEvenPoints(share);
    std::copy(part.begin(), part.end(), out.begin() + at);
    at += share;
  }
  return out;
}

// Without points the caller's direction keeps its former value.
void Outline::GetInternalDirection(int index, XYZ& direction) {
  if (const GeoStream* points = GetInterPoints()) direction = PathDirection(points, Dimension(), index);
}

XYWH Outline::BoundRect(int /*mode*/) {
  const GeoStream* points = GetInterPoints();
  if (!points) {
    // An outline without points reports one pixel at the origin, not an empty box.
    const float pixel = GetScreenMetrics().pixelUnit[0];
    return XYWH{0, 0, pixel, pixel};
  }
  return GetRect(Dimension(), points);
}

int Outline::IsClockwise(float tolerance) {
  const GeoStream* points = GetInterPoints();
  if (!points) return 0;
  if (!Is3D()) return PathIsClockwise(points, tolerance);
  // The spatial points are copied without z, so the turning sense is that of their projection on
  // the x-y plane.
  std::vector<XYZ> flat;
  for (int i = 0; i < PointCount(points, 3); ++i) flat.push_back(PathPoint(points, 3, i));
  return PathIsClockwise(GeoStreamOfPoints(flat, 2).get(), tolerance);
}

int Outline::IsInside(const GeoStream* points, XY point) { return PathIsInside(points, point); }

namespace {

// Where the segment a-b crosses the segment p1-p2, if it does. Against an
// axis-parallel line a segment holds its lower end but not its upper one,
// and a segment lying along the line does not cross it.
std::optional<XY> SegmentCrossing(XY a, XY b, XY p1, XY p2) {
  constexpr float kFlat = 0.001f;
  const XY d{p2.x - p1.x, p2.y - p1.y};
  const XY s{b.x - a.x, b.y - a.y};
  auto within = [](float t) { return t >= 0.0f && t <= 1.0f; };
  auto along = [&](float u) { return XY{a.x + s.x * u, a.y + s.y * u}; };
  // The general formula divides by both d.x and d.y, so a line nearly parallel to an axis is
  // worked out along that axis alone.
  if (std::fabs(d.y) < kFlat || std::fabs(d.x) < kFlat) {
    const bool across = std::fabs(d.y) < kFlat;  // a row; else a column
    const float lineAt = across ? p2.y : p2.x;
    const float from = across ? a.y : a.x, run = across ? s.y : s.x;
    const float lineRun = across ? d.x : d.y;
    if (std::fabs(run) <= kFlat || std::fabs(lineRun) <= kFlat) return std::nullopt;
    // At a row y = 5, segments from 0 to 5 and 5 to 10 share a corner, and just the second counts
    // it. A peak touching the row counts zero times and a valley twice, so touching does not upset
    // an odd-even count.
    if (lineAt < std::min(from, from + run) || lineAt >= std::max(from, from + run)) return std::nullopt;
    const XY hit = along((lineAt - from) / run);
    if (!within(across ? (hit.x - p1.x) / d.x : (hit.y - p1.y) / d.y)) return std::nullopt;
    return hit;
  }
  const float det = s.y / d.y - s.x / d.x;
  if (det == 0.0f || !std::isfinite(det)) return std::nullopt;
  // Solves for the point of a-b that lies on the line through p1 and p2. For a = (0, 4), b = (8,
  // 4) and the line (0, 0) to (10, 10), det is -0.8 and the numerator -0.4, so u = 0.5 and the hit
  // is (4, 4). Parallel segments have det 0 and were turned away.
  const float u = ((a.x - p2.x) / d.x - (a.y - p2.y) / d.y) / det;
  if (!within(u)) return std::nullopt;
  const XY hit = along(u);
  if (!within((hit.x - p1.x) / d.x)) return std::nullopt;
  return hit;
}

}  // namespace

int Outline::IntersectionWithLine(XY from, XY to, std::vector<XY>& hits, bool all) {
  if (!IsSingleStroke()) {
    int sum = 0;
    bool anyPoints = false;
    for (Outline* member : OutlineChildren(this)) {
      // Members are asked for every crossing, so each entry they add is a point. Without `all` the
      // group stops after the first member that is crossed and returns 1, though that member may
      // have added several hits.
      const int n = member->IntersectionWithLine(from, to, hits, true);
      if (n == kNoOutlinePoints) continue;
      anyPoints = true;
      sum += n;
      if (!all && sum > 0) return 1;
    }
    return anyPoints ? sum : kNoOutlinePoints;
  }
  const GeoStream* points = GetInterPoints();
  const int dimension = Dimension();
  const int n = PointCount(points, dimension);
  if (!points || n < 1) return kNoOutlinePoints;
  const size_t before = hits.size();
  for (int i = 0; i + 1 < n; ++i) {
    const XYZ a = PathPoint(points, dimension, i);
    const XYZ b = PathPoint(points, dimension, i + 1);
    const std::optional<XY> hit = SegmentCrossing(XY{a.x, a.y}, XY{b.x, b.y}, from, to);
    if (!hit) continue;
    hits.push_back(*hit);
    if (!all) {
      // Without `all` a stroke adds two entries but returns 1: the crossing, then the direction of
      // the segment crossed. A caller must not read the second as a point.
      hits.push_back(XY{b.x - a.x, b.y - a.y});
      return 1;
    }
  }
  // Entries already in the vector keep their places; only those of this call are sorted by x. Hits
  // with equal x stay in path order. In a group each member's hits are sorted by themselves, not
  // across members.
  std::stable_sort(hits.begin() + static_cast<std::ptrdiff_t>(before), hits.end(),
                   [](const XY& l, const XY& r) { return l.x < r.x; });
  return static_cast<int>(hits.size() - before);
}

// Status is left alone when there are no points, so the caller should set it beforehand, as the
// overload below does. A 3D outline is tested through its flattened copy.
void Outline::HitTest(float x, float y, unsigned long& status, unsigned long mode) {
  const GeoStream* points = GetInterPoints();
  if (!points) return;
  const int dimension = Is3D() ? 3 : 2;
  const float tolerance = GetHitSettings().hitTolerance;
  uint32_t hit = 0;
  int index = 0;
  if (dimension == 3) {
    std::vector<XYZ> flat;
    for (int i = 0; i < PointCount(points, 3); ++i) flat.push_back(PathPoint(points, 3, i));
    CommonHitTest(GeoStreamOfPoints(flat, 2).get(), x, y, hit, mode, tolerance, index);
  } else {
    CommonHitTest(points, x, y, hit, mode, tolerance, index);
  }
  if (!hit) hit = EdgeHitOutsideBounds(points, dimension, x, y, tolerance);
  status = hit;
}

uint32_t Outline::HitTest(float x, float y, uint32_t interior) {
  unsigned long status = 0;
  HitTest(x, y, status, interior);
  return uint32_t(status);
}

float Outline::KnownLength() {
  // Comparing a float exactly is sound here, because -1 is stored as a mark and lengths are not
  // negative.
  if (cachedLength == -1.0f) cachedLength = CurveLength();
  return cachedLength;
}

bool Outline::EdgeHitStatus(float x, float y, float tolerance, float& length, XY& hit, XY& direction) {
  // Coordinates at or above kUnsetCoordinate stand for no position. On this early return the
  // length, hit and direction are not written.
  if (x >= kUnsetCoordinate || y >= kUnsetCoordinate || !GetInterPoints()) return false;
  return PathEdgeHit(GetInterPoints(), Dimension(), KnownLength(), x, y, tolerance, length, hit, direction);
}

bool Outline::SectionEdgeHitStatus(const GeoStream* points, float x, float y, float tolerance, float& length, XY& hit,
                                   XY& direction) {
  // The points are the caller's, but the length handed on is that of the whole outline.
  return PathEdgeHit(points, Dimension(), KnownLength(), x, y, tolerance, length, hit, direction);
}

// ---- Transforms -----------------------------------------------------------------------------

void Outline::TransformCache(const Matrix3& m) {
  // The side points move together with the curve, so they need not be built again. A matrix may
  // scale, so the length is forgotten. Once the cache is dropped, rebuilt points no longer carry
  // this transform.
  for (OwnedGeoStream* stream : {&drawPoints_, &leftSidePoints_, &rightSidePoints_})
    if (*stream) ::Transform(m, stream->get());
  cachedLength = -1.0f;
}

// Takes flat outlines only, as the 4x4 overload takes spatial ones; the other kind is silently
// left as it is. Asking for the points first makes sure there is a cache to transform.
void Outline::Transform(const Matrix3& m) {
  if (Is3D() || !GetInterPoints()) return;
  TransformCache(m);
}

void Outline::Transform(const Matrix4& m) {
  if (!Is3D() || !GetInterPoints()) return;
  ::Transform(m, drawPoints_.get());
  // The side points are flat and are not put through the 4x4 matrix, so they are dropped.
  ClearSidePoints();
  cachedLength = -1.0f;
}

void Outline::TransformDrawPoints(const Matrix3& m) {
  if (Is3D() || !GetInterPoints()) return;
  TransformCache(m);
}

// Unlike Transform with a 4x4 matrix, this also serves flat outlines, whose two-float points need
// their own routine.
void Outline::TransformDrawPoints(const Matrix4& m) {
  if (!GetInterPoints()) return;
  if (Is3D())
    ::Transform(m, drawPoints_.get());
  else
    Transform2DPoints(m, drawPoints_.get());
  ClearSidePoints();
  cachedLength = -1.0f;
}

void Outline::Translate(float dx, float dy) {
  if (Is3D() || !GetDrawPoints()) return;
  TranslateGeoStream2D(dx, dy, drawPoints_.get());
  // Moving keeps lengths, but GetDrawPoints may just have laid the lace and so lengthened the
  // path.
  cachedLength = -1.0f;
}

void Outline::ScaleAtOrigon(float sx, float sy) { ScaleAtOrigin(sx, sy, 1.0f); }

void Outline::ScaleAtOrigin(float sx, float sy, float sz) {
  // The lace has to be laid before scaling. Laid afterwards on the scaled points, it would keep
  // its unscaled height, since it is stretched only along each segment.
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
