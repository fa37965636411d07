/*
 * Implements outlines whose shape is computed from other outlines. Generated() builds the real
 * outline on first need through the subclass's BuildGenerated and caches it, and drawing,
 * measuring and hit tests are forwarded to it. The cache is dropped when a watched field or a
 * referenced object changes, or when the shape generations of the sources differ from those noted
 * at the build. Callers must therefore fetch the outline through Generated() each time and not
 * keep the pointer, which dies with the cache.
 */
#include "engine/vector/derived_outlines.h"

#include <algorithm>
#include <vector>

#include "engine/geometry/distribution.h"
#include "engine/geometry/path_measure.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/outline_group.h"
#include "engine/script/objects/dictionary.h"
#include "engine/vector/contour_points.h"
#include "engine/vector/outline_conversion.h"

namespace {

// The extent reported without a generated outline.
constexpr float kNoExtent = 0.0001f;

}  // namespace

// ---- Forwarding to the generated outline ---------------------------------------------------

void DerivedOutline::Free::operator()(Outline* outline) const {
  if (!outline) return;
  // Unhooked from its relations first, then freed; this is the deleter of the cached outline.
  outline->RemoveForDelete();
  TreeNode::Free(outline);
}

// While a build runs, a source that asks back for this outline gets null instead of starting a
// second build without end. The generations are noted after the build, so a change caused by the
// build itself does not count as stale. A build that yields nothing is tried again on the next
// call.
Outline* DerivedOutline::Generated() {
  DropStaleCaches();
  if (!generated_ && !building_) {
    building_ = true;
    generated_.reset(BuildGenerated());
    sourceGenerations_ = Generations();
    building_ = false;
    if (generated_) generated_->flags |= kObjInternal;
  }
  return generated_.get();
}

std::vector<uint64_t> DerivedOutline::Generations() {
  std::vector<uint64_t> now;
  for (Outline* source : Sources()) now.push_back(source->ShapeGeneration());
  return now;
}

void DerivedOutline::DropStaleCaches() {
  // Nothing cached means nothing can be stale, and a running build must not lose its state.
  if (building_ || (!generated_ && !drawPoints_)) return;
  // Noted values {4, 7} against {4, 8} now drop the cache, and so does a different number of
  // sources.
  if (Generations() != sourceGenerations_) ClearInternalPoints();
}

OwnedGeoStream DerivedOutline::BuildInterPoints() {
  Outline* made = Generated();
  const GeoStream* points = made ? made->GetInterPoints() : nullptr;
  const int d = made ? made->Dimension() : 2;
  const int n = PointCount(points, d);
  // Points of another dimension than this outline's own would be read with the wrong stride, so
  // they are refused.
  if (n < 1 || d != Dimension()) return nullptr;
  // A copy, because the stream returned belongs to this outline while the original stays with the
  // generated one.
  std::vector<XYZ> copy(size_t(n), XYZ{0, 0, 0});
  for (int i = 0; i < n; ++i) copy[size_t(i)] = PathPoint(points, d, i);
  return PointStream(copy);
}

float DerivedOutline::CurveLength() {
  Outline* made = Generated();
  return made ? made->CurveLength() : 0;
}

XYWH DerivedOutline::BoundRect(int mode) {
  Outline* made = Generated();
  // Without a generated outline the box is a tiny one at the origin, not one of zero size.
  return made ? made->BoundRect(mode) : XYWH{0, 0, kNoExtent, kNoExtent};
}

void DerivedOutline::HitTest(float x, float y, unsigned long& status, unsigned long mode) {
  status = 0;
  if (Outline* made = Generated()) made->HitTest(x, y, status, mode);
}

bool DerivedOutline::EdgeHitStatus(float, float, float, float& length, XY&, XY&) {
  // Edges are not tested here: the answer is no hit, with a large length and both points left as
  // they were.
  length = 100000;
  return false;
}

std::optional<os::Region> DerivedOutline::GetClipRegion(float x, float y, const WH& scale) {
  Outline* made = Generated();
  return made ? made->GetClipRegion(x, y, scale) : std::nullopt;
}

bool DerivedOutline::SetClip(float x, float y, const WH& scale, int mode) {
  if (Outline* made = Generated()) made->SetClip(x, y, scale, mode);
  return false;
}

void DerivedOutline::Transform(const Matrix3& m) {
  if (Outline* made = Generated()) made->Transform(m);
  // Calls the base class version on purpose: the override in this class would also discard the
  // generated outline that has just been transformed. The sources are not touched, so the change
  // lasts only as long as that outline. The three methods below follow the same pattern.
  Outline::ClearInternalPoints();
}

void DerivedOutline::Translate(float dx, float dy) {
  if (Outline* made = Generated()) made->Translate(dx, dy);
  Outline::ClearInternalPoints();
}

void DerivedOutline::ScaleAtOrigon(float sx, float sy) {
  if (Outline* made = Generated()) made->ScaleAtOrigon(sx, sy);
  Outline::ClearInternalPoints();
}

void DerivedOutline::ScaleAtOrigin(float sx, float sy, float sz) {
  if (Outline* made = Generated()) made->ScaleAtOrigin(sx, sy, sz);
  Outline::ClearInternalPoints();
}

void DerivedOutline::ClearInternalPoints() {
  generated_.reset();
  Outline::ClearInternalPoints();
}

void DerivedOutline::Clearance() {
  generated_.reset();
  Outline::Clearance();
}

// ---- OutlineBetween ------------------------------------------------------------------------

OutlineBetween::OutlineBetween(const char* name, NamedObject* parent)
    : DerivedOutline(ClassIdByName("OutlineBetween"), name, parent) {}

bool OutlineBetween::IsSingleStroke() {
  Outline* made = Generated();
  return made ? made->IsSingleStroke() : true;
}

void OutlineBetween::DrawSelf(float x, float y, const StrokeAndFillStyle* drawStyle, WH scale, unsigned long drawFlags,
                              float start, float end) {
  if (Outline* made = Generated()) made->DrawSelf(x, y, drawStyle, scale, drawFlags, start, end);
}

void OutlineBetween::WhenAttributeChanged(void* field) {
  // Fields set before initialisation need no reset.
  if (field == &delta && (flags & kObjInitialized)) ClearInternalPoints();
  Outline::WhenAttributeChanged(field);
}

// Blends two neighbouring children chosen by delta. With three keys, index 1 pairs the second with
// the third; index 2 is the last key and has no partner, so null is passed on.
Outline* OutlineBetween::BuildGenerated() {
  const std::vector<Outline*> keys = OutlineChildren(this);
  if (keys.empty()) return nullptr;
  const int count = int(keys.size());
  int index = 0;
  float fraction = 0;
  FDistributionDelta(delta, 1, count, index, fraction);
  index = std::clamp(index, 0, count - 1);
  Outline* first = keys[size_t(index)];
  Outline* second = index + 1 < count ? keys[size_t(index) + 1] : nullptr;
  // Called only so that both outlines have their points ready before the blend; the results are
  // dropped.
  first->GetInterPoints();
  if (second) second->GetInterPoints();
  return MakeInBetween(*first, second, fraction, nullptr);
}

// ---- Contour -------------------------------------------------------------------------------

Contour::Contour(const char* name, NamedObject* parent) : DerivedOutline(ClassIdByName("Contour"), name, parent) {}

void Contour::BeforeChildClearance() {
  // Gives back the reference on the base and clears the pointer before the parent class goes on,
  // so nothing later reaches the base through it.
  if (base) base->SubRefObject(this);
  base = nullptr;
  DerivedOutline::BeforeChildClearance();
}

void* Contour::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == base) {
    base = nullptr;
    ClearInternalPoints();
    // The address of the cleared field tells the caller which reference it was.
    return &base;
  }
  return DerivedOutline::RefObjectDeleted(gone);
}

void Contour::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == base) {
    base = now;
    ClearInternalPoints();
  }
  DerivedOutline::RefObjectChanged(old, now);
}

void Contour::DrawSelf(float x, float y, const StrokeAndFillStyle* drawStyle, WH scale, unsigned long drawFlags,
                       float start, float end) {
  auto* baseOutline = dynamic_cast<Outline*>(base);
  if ((style & kOutlineHidden) || !baseOutline) return;
  // With no displacement the contour is the base itself, so it is drawn directly and nothing has
  // to be built.
  if (displacement == 0) {
    baseOutline->DrawSelf(x, y, drawStyle, scale, drawFlags, start, end);
    return;
  }
  if (Outline* made = Generated()) made->DrawSelf(x, y, drawStyle, scale, drawFlags, start, end);
}

void Contour::WhenAttributeChanged(void* field) {
  if ((field == &base || field == &displacement) && (flags & kObjInitialized)) ClearInternalPoints();
  Outline::WhenAttributeChanged(field);
}

namespace {

// The outline moved sideways by `distance`: a line for a single stroke, a
// group of the same for a group; nothing without points.
Outline* OffsetOutline(Outline& from, float distance, NamedObject* parent) {
  if (from.IsSingleStroke()) {
    auto* line = new OutlineCurveLine(nullptr, parent);
    line->style = from.style;
    ContourPoints(distance, from, *line);
    line->Initialize();
    return line;
  }
  auto* group = new OutlineGroup(nullptr, parent);
  group->style = from.style;
  // Each result is created with the group as its parent, which is how it joins the group, so the
  // returned pointer is not needed. A group of two strokes becomes a group of two lines, and
  // nested groups keep their nesting.
  for (Outline* member : OutlineChildren(&from)) OffsetOutline(*member, distance, group);
  group->Initialize();
  return group;
}

}  // namespace

std::vector<Outline*> Contour::Sources() {
  auto* baseOutline = dynamic_cast<Outline*>(base);
  // A contour that names itself as base counts as having none, since following it would lead back
  // here without end. BuildGenerated makes the same test.
  if (!baseOutline || baseOutline == this) return {};
  return {baseOutline};
}

Outline* Contour::BuildGenerated() {
  auto* baseOutline = dynamic_cast<Outline*>(base);
  if (!baseOutline || baseOutline == this) return nullptr;
  return OffsetOutline(*baseOutline, displacement, nullptr);
}

// ---- OutlineBool ---------------------------------------------------------------------------

OutlineBool::OutlineBool(const char* name, NamedObject* parent)
    : DerivedOutline(ClassIdByName("OutlineBool"), name, parent) {}

void OutlineBool::Initialize() {
  style = kOutlineXorRegion;
  DerivedOutline::Initialize();
}

bool OutlineBool::IsSingleStroke() {
  Outline* made = Generated();
  // With nothing generated, the style bit answers instead.
  return made ? made->IsSingleStroke() : (style & kOutlineSingleStroke);
}

void OutlineBool::BeforeChildClearance() {
  for (NamedObject** operand : {&outline1, &outline2}) {
    // Each operand holds a reference of its own, so an outline used for both is released twice.
    if (*operand) (*operand)->SubRefObject(this);
    *operand = nullptr;
  }
  DerivedOutline::BeforeChildClearance();
}

void* OutlineBool::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** operand : {&outline1, &outline2}) {
    if (gone && gone == *operand) {
      *operand = nullptr;
      ClearInternalPoints();
      return operand;
    }
  }
  return DerivedOutline::RefObjectDeleted(gone);
}

void OutlineBool::RefObjectChanged(NamedObject* old, NamedObject* now) {
  // Goes on after a match, because both operands may name the same object.
  for (NamedObject** operand : {&outline1, &outline2}) {
    if (old && old == *operand) {
      *operand = now;
      ClearInternalPoints();
    }
  }
  DerivedOutline::RefObjectChanged(old, now);
}

void OutlineBool::DrawSelf(float x, float y, const StrokeAndFillStyle* drawStyle, WH scale, unsigned long drawFlags,
                           float start, float end) {
  if (style & kOutlineHidden) return;
  if (Outline* made = Generated()) made->DrawSelf(x, y, drawStyle, scale, drawFlags, start, end);
}

void OutlineBool::GetFillAreas(std::vector<FillArea>& out) {
  if (Outline* made = Generated()) made->GetFillAreas(out);
}

void OutlineBool::WhenAttributeChanged(void* field) {
  if ((field == &outline1 || field == &outline2 || field == &operation) && (flags & kObjInitialized))
    ClearInternalPoints();
  Outline::WhenAttributeChanged(field);
}

// Null for an empty operand, for an object that is no outline and for this outline itself, so the
// callers need only one test.
Outline* OutlineBool::Operand(NamedObject* object) {
  auto* outline = dynamic_cast<Outline*>(object);
  return outline == this ? nullptr : outline;
}

std::vector<Outline*> OutlineBool::Sources() {
  std::vector<Outline*> sources;
  for (NamedObject* operand : {outline1, outline2})
    if (Outline* outline = Operand(operand)) sources.push_back(outline);
  return sources;
}

// Combines both operands into a new group. If just one is usable, an intersection gives nothing
// and any other operation gives that one alone: with outline1 empty and a square in outline2, the
// result is the square.
Outline* OutlineBool::BuildGenerated() {
  Outline* first = Operand(outline1);
  Outline* second = Operand(outline2);
  if (!first || !second) {
    Outline* present = first ? first : second;
    if (!present || operation == kBoolAnd) return nullptr;
    // Has to be a copy, because the cache frees what it holds and the operand belongs to someone
    // else.
    return MakeCopy(*present, nullptr);
  }
  auto* result = new OutlineGroup(nullptr, nullptr);
  result->style = kOutlineXorRegion;
  // The group is styled and initialised before the operation writes its result into it.
  result->Initialize();
  OutlineOP(first, second, operation, result);
  return result;
}
