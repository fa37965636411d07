/*
 * Keeps the ties between a stroke, the object it follows and its ink, and holds helpers for
 * concrete strokes. Initialize enters the stroke among a drawable parent's control nodes. The ink
 * is a counted reference, given back before the children are cleared, and dropped or swapped when
 * the ink is deleted or replaced. A changed ink or attribute leads to ClearResult, so that derived
 * strokes build again from current values.
 */
#include "engine/vector/strokes/v_stroke.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/named_drawing_object.h"
#include "engine/platform/outline.h"
#include "engine/vector/v_graph.h"
#include "engine/vector/v_shape.h"

namespace {

constexpr RGBA kNoColour{255, 255, 255, 255};
constexpr unsigned long kOwnedByItsShape = 0x2000000;

// An outline nested more than 64 levels down adds nothing, which bounds the recursion.
void CollectPieces(Outline* outline, std::vector<Outline*>& out, int depth) {
  if (!outline || depth > 64) return;
  if (outline->IsSingleStroke()) {
    out.push_back(outline);
    return;
  }
  for (Outline* child : OutlineChildren(outline)) CollectPieces(child, out, depth + 1);
}

double AngleBetween(XY a, XY b) {
  const double la = std::hypot(a.x, a.y), lb = std::hypot(b.x, b.y);
  if (la <= 0 || lb <= 0) return 0;
  // Rounding can push the quotient just past 1, where acos gives NaN; the clamp prevents that.
  return std::acos(std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0, 1.0));
}

}  // namespace

std::vector<Outline*> SingleStrokePieces(Outline* outline) {
  std::vector<Outline*> out;
  CollectPieces(outline, out, 0);
  return out;
}

XYWH UnitedBox(const XYWH& a, const XYWH& b) {
  const float left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  return XYWH{left, top, std::max(a.x + a.w, b.x + b.w) - left, std::max(a.y + a.h, b.y + b.h) - top};
}

VStroke::VStroke(unsigned long classId, const char* name, NamedObject* parent) : NamedObject(classId, name, parent) {}

void VStroke::Initialize() {
  if (NamedObject* parentObject = ParentObject(); parentObject && (parentObject->ObjTag() & kTagDrawable) == kTagDrawable) {
    owner_ = parentObject;
    owner_->AddControlNode(this);
  }
  flags |= 0x10;
  NamedObject::Initialize();
}

void VStroke::BeforeChildClearance() {
  if (ink) ink->SubRefObject(this);
  ink = nullptr;
  NamedObject::BeforeChildClearance();
}

void* VStroke::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == ink) {
    ink = nullptr;
    // While the stroke itself goes, its children are being walked.
    if (!(flags & kObjMarkedDestroy)) ClearResult();
    return &ink;
  }
  return NamedObject::RefObjectDeleted(gone);
}

void VStroke::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == ink) {
    ink = dynamic_cast<NamedDrawingObject*>(now);
    if (!(flags & kObjMarkedDestroy)) ClearResult();
  }
  NamedObject::RefObjectChanged(old, now);
}

void VStroke::WhenAttributeChanged(void* field) {
  if (flags & kObjInitialized) ClearResult();
  NamedObject::WhenAttributeChanged(field);
}

VShape* VStroke::OwnerShape() { return dynamic_cast<VShape*>(owner_ ? owner_ : ParentObject()); }

RGBA VStroke::GetRGBA() { return ink ? ink->GetRGBA() : kNoColour; }

RGBA VStroke::GetRGBAIntensity() { return ink ? ink->GetRGBAIntensity() : kNoColour; }

void VStroke::SetRGBAIntensity(const float* rgba) {
  if (!ink) return;
  float copy[4] = {rgba[0], rgba[1], rgba[2], rgba[3]};
  ink->SetRGBAIntensity(copy);
}

void VStroke::SetFillColor(RGBA colour, bool whole) {
  if (auto* graph = dynamic_cast<VGraph*>(ink))
    graph->SetFillColor(colour, whole);
  else if (auto* object = dynamic_cast<VObject*>(ink))
    object->SetFillColor(colour, whole);
}

// Call it after made's fields are set, since it initialises the stroke. An ink reference is
// counted here only when the ink is taken over from this stroke; for ink that made already holds,
// the caller has to count it.
void VStroke::Hand(VStroke* made, VObject* newShape) {
  if (!made->ink && ink) {
    made->ink = ink;
    ink->AddRefObject(made);
  }
  made->AddRefObject(newShape);
  made->flags |= kOwnedByItsShape;
  made->Initialize();
  newShape->stroke = made;
}

// Calligraphic1 wins when both bits are set and gives about 1 along the tilt, 0.71 at 90 degrees
// and 0 at 180. Calligraphic2 gives 0 at 90 degrees and goes negative beyond, which puts an offset
// scaled by it on the other side.
float VStroke::CalligraphicFactor(XY tangent) const {
  if (!(style & (kVStrokeCalligraphic1 | kVStrokeCalligraphic2))) return 1;
  double alpha = AngleBetween(tiltDirection, tangent);
  if (alpha <= 0) alpha = 0.01;
  if (style & kVStrokeCalligraphic1) return float(std::fabs(std::cos(alpha / 2)));
  return float(std::cos(alpha));
}
