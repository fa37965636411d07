/*
 * Answers outline queries, transforms and drawing on behalf of another outline after a modifier
 * has changed its shape. Nearly every request goes through Shown(), which has MakeModifiedCopy()
 * build the copy on demand and falls back to the source when there is none. A new source, modifier
 * or text drops the copy through FreeCopy(), so the next request builds it again from the source.
 */
#include "engine/animation/animators/outline_modified.h"

#include <vector>

#include "engine/geometry/path_measure.h"
#include "engine/vector/modifiers/modifier.h"
#include "engine/vector/outline_conversion.h"

namespace {

// A miss of a hit test and a distance that was not measured.
constexpr float kNoHit = 100000.0f;

}  // namespace

OutlineModified::OutlineModified(unsigned long classId, const char* name, NamedObject* parent)
    : Outline(classId, name, parent) {}

void OutlineModified::Initialize() {
  Outline::Initialize();
  // A source that is already set wins; only without one does the first child outline take its
  // place.
  if (source) return;
  const std::vector<Outline*> children = OutlineChildren(this);
  if (children.empty()) return;
  // Held like a source the text names: told when the child goes.
  source = children.front();
  source->AddRefObject(this);
}

// The copy was made without a parent, so it has to be freed here by hand.
void OutlineModified::Clearance() {
  FreeCopy();
  Outline::Clearance();
}

// Fields are told apart by address. The copy goes before the base class hears of the change, so
// nothing it triggers can meet the old shape.
void OutlineModified::WhenAttributeChanged(void* field) {
  if (field == &source || field == &modifier) ClearInternalPoints();
  Outline::WhenAttributeChanged(field);
}

// The source gets flag 0 whatever the caller passed. If it refuses the text, the copy still
// matches and is kept.
bool OutlineModified::SetText(const char* text, unsigned char) {
  if (!source || !source->SetText(text, 0)) return false;
  FreeCopy();
  return true;
}

// ---- The changed copy -------------------------------------------------------------------------

void OutlineModified::FreeCopy() {
  if (!copy_) return;
  TreeNode::Free(copy_);
  copy_ = nullptr;
}

// The copy carries the source's drawn points and is handed to the
// modifier, which may change it in place or replace it.
void OutlineModified::MakeModifiedCopy() {
  // An existing copy is returned to as it is, so transforms applied to it last until it is
  // dropped.
  if (copy_ || !source || !modifier) return;
  copy_ = MakeCopy(*source, nullptr);
  if (!copy_) return;
  copy_->flags |= kObjInternal;
  // Called for its effect alone: the draw points are to be there before the modifier runs.
  copy_->GetDrawPoints();
  modifier->Modify(copy_, static_cast<unsigned char>(0));
}

// Without a modifier this is the source itself, so a transform sent through here then changes the
// source directly.
Outline* OutlineModified::Shown() {
  MakeModifiedCopy();
  return copy_ ? copy_ : source;
}

void OutlineModified::ClearInternalPoints() {
  FreeCopy();
  Outline::ClearInternalPoints();
}

// Reads the points in the shown outline's own dimension and stores them as XYZ, so the result
// shares no memory with that outline's points.
OwnedGeoStream OutlineModified::BuildInterPoints() {
  Outline* shown = Shown();
  const GeoStream* points = shown ? shown->GetDrawPoints() : nullptr;
  if (!points) return nullptr;
  const int d = shown->Dimension();
  std::vector<XYZ> copied(size_t(PointCount(points, d)));
  for (size_t i = 0; i < copied.size(); ++i) copied[i] = PathPoint(points, d, int(i));
  return PointStream(copied);
}

const GeoStream* OutlineModified::GetDrawPoints() {
  Outline* shown = Shown();
  return shown ? shown->GetDrawPoints() : nullptr;
}

// ---- Queries and transforms -------------------------------------------------------------------

bool OutlineModified::IsSingleStroke() { return source ? source->IsSingleStroke() : true; }

float OutlineModified::CurveLength() {
  Outline* shown = Shown();
  return shown ? shown->CurveLength() : 0;
}

XYWH OutlineModified::BoundRect(int mode) {
  Outline* shown = Shown();
  return shown ? shown->BoundRect(mode) : XYWH{0, 0, 0, 0};
}

void OutlineModified::HitTest(float x, float y, unsigned long& status, unsigned long mode) {
  status = 0;
  if (Outline* shown = Shown()) shown->HitTest(x, y, status, mode);
}

// Without an outline only length is written; hit and direction keep the caller's values.
bool OutlineModified::EdgeHitStatus(float x, float y, float tolerance, float& length, XY& hit, XY& direction) {
  if (Outline* shown = Shown()) return shown->EdgeHitStatus(x, y, tolerance, length, hit, direction);
  length = kNoHit;
  return false;
}

std::optional<os::Region> OutlineModified::GetClipRegion(float x, float y, const WH& scale) {
  Outline* shown = Shown();
  return shown ? shown->GetClipRegion(x, y, scale) : std::nullopt;
}

bool OutlineModified::SetClip(float x, float y, const WH& scale, int mode) {
  Outline* shown = Shown();
  return shown && shown->SetClip(x, y, scale, mode);
}

void OutlineModified::Transform(const Matrix3& m) {
  if (Outline* shown = Shown()) shown->Transform(m);
}

void OutlineModified::Translate(float dx, float dy) {
  if (Outline* shown = Shown()) shown->Translate(dx, dy);
}

void OutlineModified::ScaleAtOrigon(float sx, float sy) {
  if (Outline* shown = Shown()) shown->ScaleAtOrigon(sx, sy);
}

void OutlineModified::ScaleAtOrigin(float sx, float sy, float sz) {
  if (Outline* shown = Shown()) shown->ScaleAtOrigin(sx, sy, sz);
}

// ---- Drawing ----------------------------------------------------------------------------------

void OutlineModified::DrawModified(float x, float y, const StrokeAndFillStyle* drawStyle, WH& scale,
                                   unsigned long drawFlags) {
  // With a source present Shown() cannot be null, since it falls back to the source if the copy
  // fails; hence the unchecked call below.
  if ((style & kOutlineHidden) || !source || !modifier) return;
  Shown()->DrawSelf(x, y, drawStyle, scale, drawFlags, 0, 1);
}
