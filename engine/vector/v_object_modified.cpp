/*
 * Builds a changed drawing of one or two source objects and shows it in their place. The result is
 * made on demand: GetModified hands the source to the modifier, applies this object's own
 * transform (translation, scaling, shear, turn) to the points that come out, and keeps the result
 * until ClearModified drops it. Measuring, picking and reading colours go through GetModified,
 * while colour and fill setters write to the sources and to a result that already exists. Code
 * that changes a source, the modifier or the transform has to drop the result afterwards, and the
 * results of modified objects above too, or stale geometry stays on screen. The two-source class
 * merges two outlines into a shape that it can keep and refill.
 */
#include "engine/vector/v_object_modified.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "engine/core/memory.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/transform_2d.h"
#include "engine/platform/outline.h"
#include "engine/platform/platform_context.h"
#include "engine/script/objects/dictionary.h"
#include "engine/vector/modifiers/in_between.h"
#include "engine/vector/modifiers/modifier.h"
#include "engine/vector/outline_conversion.h"
#include "engine/vector/strokes/v_stroke.h"
#include "engine/vector/v_fill.h"
#include "engine/vector/v_shape.h"

namespace {

// Object flags of what the modified object makes for itself.
constexpr unsigned long kObjModifiedCopy = kObjInternal | kObjSharedReference;

// Case is ignored. A missing name on either side counts as different, so two ends without arrows
// do not match and are reset as well.
bool SameArrow(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

// An in-between of two shapes draws with the pen between theirs at the same
// fraction and keeps the arrows both name alike; false for other sources or
// another modifier.
bool PenBetweenSources(Modifier* modifier, VObject* source, VObject* source1, VShape& target) {
  auto* between = dynamic_cast<InBetween*>(modifier);
  auto* a = dynamic_cast<VShape*>(source);
  auto* b = dynamic_cast<VShape*>(source1);
  if (!between || !a || !b) return false;
  target.PenInBetween(a, b, between->delta);
  // The first source's arrows are taken over whole, then each end on which the second source
  // differs is cleared.
  a->CopyArrowNames(target);
  if (!SameArrow(target.arrow1, b->arrow1)) target.SetStartArrow(0, nullptr, nullptr);
  if (!SameArrow(target.arrow2, b->arrow2)) target.SetEndArrow(0, nullptr, nullptr);
  return true;
}

void FreeObject(NamedObject* object) {
  if (!object) return;
  object->RemoveForDelete();
  TreeNode::Free(object);
}

// The walk starts at the parent, so an object is not below itself; a null object is below nothing.
bool Below(NamedObject* object, NamedObject* ancestor) {
  for (NamedObject* up = object ? object->ParentObject() : nullptr; up; up = up->ParentObject())
    if (up == ancestor) return true;
  return false;
}

// The source at the end of a chain of modified objects.
VObject* FirstUnmodified(VObject* object) {
  while (auto* modified = dynamic_cast<VObjectModified*>(object)) object = modified->source;
  // This is null when the last modified object in the chain has no source, because dynamic_cast of
  // null gives null; ShapeOf accepts that. For a two-source object the chain follows the first
  // source.
  return object;
}

// The object itself when it is a shape, else its first shape below.
VShape* ShapeOf(VObject* object) {
  if (!object) return nullptr;
  if (auto* shape = dynamic_cast<VShape*>(object)) return shape;
  return dynamic_cast<VShape*>(object->FirstOffspringInType(ClassIdByName("VShape"), 0));
}

// The own transform goes to the points the modifier left, which a
// transform of the outline itself would make anew from its controls.
void MoveDrawnPoints(VObject* made, const Matrix3& m) {
  if (auto* shape = dynamic_cast<VShape*>(made)) {
    if (!shape->outline) return;
    shape->outline->GetDrawPoints();
    shape->outline->TransformDrawPoints(m);
    shape->EmptyBox();
    // The fill gets the same matrix as the points, so that it stays in place relative to the
    // outline.
    if (shape->fill) shape->fill->Transform(m, shape);
    return;
  }
  // A group has no points to move here, so the matrix goes down to each vector member; the group's
  // own cached box is stale once they have moved.
  for (TreeNode* node : ChildrenOf(made))
    if (auto* member = dynamic_cast<VObject*>(NamedObjectOf(node))) MoveDrawnPoints(member, m);
  made->EmptyBox();
}

}  // namespace

VObjectModified::VObjectModified(const char* name, NamedObject* parent)
    : VObjectModified(ClassIdByName("VObjectModified"), name, parent) {}

VObjectModified::VObjectModified(unsigned long classId, const char* name, NamedObject* parent)
    : VObject(classId, name, parent) {}

// The counted references go back and the pointers are emptied before the base class clears the
// children. From then on GetModified returns null, so nothing is rebuilt during teardown.
void VObjectModified::BeforeChildClearance() {
  for (VObject** held : {&source, &result}) {
    if (*held) (*held)->SubRefObject(this);
    *held = nullptr;
  }
  if (modifier) modifier->SubRefObject(this);
  modifier = nullptr;
  VObject::BeforeChildClearance();
}

// Returns the address of the field that pointed at the deleted object. Losing the result only
// empties the bounds, since it can be made again; losing the source or the modifier also drops the
// result made from them. The field is nulled first, so ClearModified runs without a pointer to the
// dying object.
void* VObjectModified::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == result) {
    result = nullptr;
    EmptyBox();
    return &result;
  }
  if (gone && gone == source) {
    source = nullptr;
    ClearModified();
    return &source;
  }
  if (gone && gone == modifier) {
    modifier = nullptr;
    ClearModified();
    return &modifier;
  }
  return VObject::RefObjectDeleted(gone);
}

void VObjectModified::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == source) {
    // A replacement of another class turns into null here, and GetModified then yields nothing
    // until a source is set again.
    source = dynamic_cast<VObject*>(now);
    SourceChanged(source);
  }
  if (old && old == modifier) {
    modifier = dynamic_cast<Modifier*>(now);
    ClearModified();
  }
  VObject::RefObjectChanged(old, now);
}

// Only a source that lives below this object is hidden, since the result is shown in its stead;
// one that stands elsewhere in the tree keeps its visibility. Before initialisation there is no
// need to drop anything.
void VObjectModified::SourceChanged(VObject* now) {
  if (now && Below(now, this)) now->draw_style |= kDrawStyleHidden;
  if (flags & kObjInitialized) ClearModified();
}

void VObjectModified::WhenAttributeChanged(void* field) {
  const bool initialised = flags & kObjInitialized;
  if (field == &source || field == &modifier) {
    SourceChanged(source);
    // Temporary settings of the modifier are cleared only for a new source, not when the modifier
    // itself was exchanged.
    if (field == &source && modifier) modifier->ClearTempSettings();
  } else if (field == &translation || field == &scaling || field == &shear || field == &turn) {
    if (initialised) {
      ClearTransformMatrix();
      ClearModified();
    }
  } else if (field == &style && initialised) {
    // The style belongs to the source; the modified object keeps none.
    if (source) {
      // The value is handed on as if it had been set on the source itself, including the source's
      // own reaction to the change. Setting 256 here, for example, leaves 256 in the source and 0
      // in this object. The base class is not told, hence the early return.
      source->style = style;
      source->WhenAttributeChanged(&source->style);
    }
    style = 0;
    committedStyle = 0;
    ClearModified();
    return;
  }
  VObject::WhenAttributeChanged(field);
}

// Takes a counted reference and hides the object, so that the result is seen instead of it.
// Whatever the field held before is not released here.
void VObjectModified::HoldSource(VObject*& field, VObject* object) {
  field = object;
  object->AddRefObject(this);
  object->flags |= kObjSharedReference;
  object->draw_style |= kDrawStyleHidden;
}

NamedObject* VObjectModified::WhenChildAdded(NamedObject* child, unsigned char update) {
  auto* object = dynamic_cast<VObject*>(child);
  // The first vector child becomes the source. The result is a child too, but it is made only once
  // a source exists, so it is not mistaken for one.
  if (object && !source && object != result) HoldSource(source, object);
  return VObject::WhenChildAdded(child, update);
}

bool VObjectModified::WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) {
  // The pointer is let go before ClearModified runs, which would otherwise free the child that is
  // just being removed. When ClearModified itself causes the removal, the result is already null
  // and this branch is passed over.
  if (child == result) {
    result->SubRefObject(this);
    result = nullptr;
  }
  ClearModified();
  ClearParentModified();
  return VObject::WhenChildRemoved(child, update, region);
}

// ---- The result -------------------------------------------------------------------------------

std::vector<VObject*> VObjectModified::Sources() { return {source}; }

// Returns null when the four parameters amount to no transform, which lets callers skip the work.
// That outcome is remembered in matrixNeutral_, so the neutral case is not computed again on each
// call either.
const Matrix3* VObjectModified::OwnMatrix() {
  if (!matrixMade_) {
    Matrix3* made = GetMatrix(translation, scaling, shear, turn);
    matrixNeutral_ = !made;
    if (made) {
      std::memcpy(matrix_, made, sizeof(Matrix3));
      MemFree(made);
    }
    matrixMade_ = true;
  }
  return matrixNeutral_ ? nullptr : &matrix_;
}

// The first source that leads to a shape decides the looks; later ones are not consulted. Chains
// of modified objects are followed to their end, so the looks come from the original shape and not
// from an intermediate result.
void VObjectModified::CopyLooks(VShape* target) {
  for (VObject* from : Sources()) {
    VShape* shape = ShapeOf(FirstUnmodified(from));
    if (!shape) continue;
    shape->CopyModifiedFill(target, modifier);
    shape->CopyModifiedStroke(target);
    return;
  }
}

VObject* VObjectModified::GetModified() {
  // While clearing_ is set no result is made, because removing the old one can ask for bounds and
  // come back here.
  if (!source || !modifier || clearing_) return nullptr;
  if (result) return result;
  VObject* made = source->CreateModified(modifier, this);
  if (!made) return nullptr;
  result = made;
  result->AddRefObject(this);
  result->style = source->style;
  result->draw_style &= ~kDrawStyleHidden;
  // The own transform comes after the modifier, so it moves the finished shape and does not alter
  // what the modifier works on.
  if (const Matrix3* m = OwnMatrix()) MoveDrawnPoints(result, *m);
  if (auto* shape = dynamic_cast<VShape*>(result)) CopyLooks(shape);
  // Bounds cached while there was no result may be those of the source, so they are measured anew.
  EmptyBox();
  return result;
}

void VObjectModified::ClearModified() {
  if (result) {
    // Removing the result asks for the bounds: nothing is made meanwhile.
    VObject* gone = result;
    // The field is emptied before the object is freed, so calls that come back during removal see
    // no result and cannot free it twice.
    result = nullptr;
    clearing_ = true;
    gone->SubRefObject(this);
    FreeObject(gone);
    clearing_ = false;
  }
  // Done even without a result, since the box can hold the source's bounds.
  EmptyBox();
  ClearTransformMatrix();
}

// Sources can hold null entries, so a null object is ruled out first and does not match an empty
// slot.
bool VObjectModified::MadeFrom(const NamedObject* object) {
  const std::vector<VObject*> sources = Sources();
  return object && std::find(sources.begin(), sources.end(), object) != sources.end();
}

void VObjectModified::SourceReshaped() {
  os::Region left;
  // The covered area has to be taken before Refresh, which frees the result that it is measured
  // from. It is then requested for redrawing separately, so that parts the new shape no longer
  // covers are repainted.
  const bool drawn = GetClipRegion(left);
  Refresh();
  if (!g_platformContext) return;
  if (drawn) g_platformContext->RequestUpdate(this, std::move(left));
  g_platformContext->RequestUpdate(this, std::nullopt);
}

void RefreshModifiedAboveOutline(NamedObject* holder) {
  // The outline is a shape's own, or a part of a shape (a group's member).
  NamedObject* object = holder;
  // Tries the holder, then its parent. For an outline in a shape inside a source group, step 0
  // finds the group above the shape and goes on; step 1 finds the modified object above the group
  // and refreshes it. Changes to a result's own outline do not count, because a result is not
  // among the sources; otherwise making a result would drop it again.
  for (int step = 0; step < 2 && object; ++step, object = object->ParentObject()) {
    auto* modified = dynamic_cast<VObjectModified*>(object->ParentObject());
    if (!modified || !modified->MadeFrom(object)) continue;
    if (modified->flags & kObjInitialized) modified->SourceReshaped();
    return;
  }
}

// Results further up were made from this one, so they are dropped as well.
void VObjectModified::Refresh() {
  ClearModified();
  ClearParentModified();
}

bool VObjectModified::IsFilled() {
  VObject* made = GetModified();
  if (auto* shape = dynamic_cast<VShape*>(made)) return shape->IsFilled();
  return made && made->fill;
}

// Serves an outer modified object whose source is this one. The inner modifier works first and its
// result is then changed by the outer: with A inside B, B receives the shape that A has left. The
// inner result is hidden, as the outer copy takes its place.
VObject* VObjectModified::CreateModified(Modifier* with, VObject* under) {
  VObject* made = GetModified();
  if (!made) return nullptr;
  made->draw_style |= kDrawStyleHidden;
  return made->CreateModified(with, under);
}

void VObjectModified::CopyModifiedFill(VShape* target, Modifier* with) {
  if (source) source->CopyModifiedFill(target, with);
}

void VObjectModified::CopyModifiedStroke(VShape* target) {
  if (source) source->CopyModifiedStroke(target);
}

// ---- Geometry and drawing ---------------------------------------------------------------------

WH VObjectModified::OutlineBoundSize(NamedDrawingObject* graph) {
  VObject* made = GetModified();
  // A result held below this object follows the base class's rule; only one that lives elsewhere
  // answers for its own size.
  if (!made || Below(made, this)) return VObject::OutlineBoundSize(graph);
  return made->OutlineBoundSize(graph);
}

// Only mode 0 is cached. A box without width or height counts as not computed, so a perfectly flat
// outline is measured at each call. Without a result the source is measured, and without either
// the box is all zeros.
XYWH VObjectModified::BoundRect(int mode) {
  if (mode == 0 && boundBox.w > 0 && boundBox.h > 0) return boundBox;
  VObject* made = GetModified();
  VObject* measured = made ? made : source;
  const XYWH box = measured ? measured->BoundRect(mode) : XYWH{0, 0, 0, 0};
  if (mode == 0) boundBox = box;
  return box;
}

Outline* VObjectModified::GetOutline(NamedObject* owner, bool& owned) {
  owned = false;
  VObject* made = GetModified();
  if (!made) return nullptr;
  Outline* outline = made->GetOutline(owner, owned);
  if (!outline || owned) return outline;
  // The result can be dropped at any change, so the caller does not get its outline but a copy
  // under `owner`, marked as the caller's to free. An outline that is already the caller's is
  // passed on as it is.
  owned = true;
  return MakeCopy(*outline, owner);
}

// Nothing is painted here; the call only sees to it that the result exists, and a hidden object is
// spared the work.
void VObjectModified::DrawSelf(XY& /*origin*/, WH& /*size*/) {
  if (!(draw_style & kDrawStyleHidden)) GetModified();
}

void VObjectModified::SetFrame(int frame, bool show) {
  if (modifier) {
    modifier->SetFrame(frame, show);
    // Only an evolving modifier gives another shape from frame to frame; otherwise the result is
    // kept.
    if (modifier->aniStyle & kAnimateEvolving) ClearModified();
  }
  if (source) source->SetFrame(frame, show);
}

bool VObjectModified::SetText(const char* text, unsigned char redraw) {
  // The result is dropped only when the source took the text; a refusal leaves it untouched.
  if (!source || !source->SetText(text, redraw)) return false;
  ClearModified();
  return true;
}

// Folds the matrix into the object's own transform, with `m` on the left of the product, and
// splits the outcome back into the four parameters. These are what is kept, so the matrix derived
// from them has to be cleared.
void VObjectModified::CombineIntoOwn(const Matrix3& m) {
  Matrix3 combined;
  if (const Matrix3* own = OwnMatrix())
    array_multiplication_333(m, *own, combined);
  else
    std::memcpy(combined, m, sizeof(Matrix3));
  MatrixToPara(&combined, translation, scaling, shear, turn);
  ClearTransformMatrix();
}

bool VObjectModified::SizeConfigure(float w, float h, unsigned char /*flag*/) {
  if (!source || !modifier) return false;
  const XYWH box = BoundRect(1);
  if (box.w <= 0 || box.h <= 0) return false;
  const WH graph = OutlineBoundSize(nullptr);
  const float rawW = box.w * graph.w, rawH = box.h * graph.h;
  Matrix3 m;
  // The factors are wanted size over drawn size, about the centre of the box, which therefore
  // stays put. A box 0.5 wide in a graph of 200 is drawn 100 wide, so a wanted width of 150 gives
  // 1.5. A graph side of zero leaves that direction unscaled.
  scale_2d(rawW > 0 ? w / rawW : 1, rawH > 0 ? h / rawH : 1, XY{box.x + box.w / 2, box.y + box.h / 2}, m);
  CombineIntoOwn(m);
  Refresh();
  return true;
}

// The turn goes into this object's own transform; the source's outline is not touched.
void VObjectModified::RotateOutline(XY pivot, double by) {
  Matrix3 m;
  rotation_2d(float(by), pivot, m);
  CombineIntoOwn(m);
  Refresh();
}

// The axis is in pixels, and a given one is returned unchanged. An unset one becomes the middle of
// the box: x 0.2 and width 0.4 in a graph 100 wide give 40.
float VObjectModified::FlipAxis(VObject* about, bool vertical, float axis) {
  if (axis != kUnsetValue) return axis;
  const XYWH box = about->BoundRect(0);
  const WH graph = OutlineBoundSize(nullptr);
  return vertical ? (box.y + box.h / 2) * graph.h : (box.x + box.w / 2) * graph.w;
}

void VObjectModified::FlipWith(bool vertical, float axis, bool keepParents) {
  if (!source || !modifier) return;
  // The axis is settled before anything is flipped, so that source and modifier turn about the
  // same line.
  axis = FlipAxis(source, vertical, axis);
  const WH graph = OutlineBoundSize(nullptr);
  const float side = vertical ? graph.h : graph.w;
  // A lattice modifier carries the source's shape itself.
  if (!InClassNamed(modifier, "VFFD")) {
    if (vertical)
      source->VFlip(axis, true);
    else
      source->HFlip(axis, true);
  }
  // The modifier takes the axis as a fraction of the graph side, 40 of 100 becoming 0.4. The check
  // avoids dividing by zero.
  if (side > 0) {
    if (vertical)
      modifier->VFlip(axis / side);
    else
      modifier->HFlip(axis / side);
  }
  ClearModified();
  if (!keepParents) ClearParentModified();
}

void VObjectModified::HFlip(float axis, bool keepParents) { FlipWith(false, axis, keepParents); }

void VObjectModified::VFlip(float axis, bool keepParents) { FlipWith(true, axis, keepParents); }

// ---- Picking and colours ----------------------------------------------------------------------

float VObjectModified::HitTest(float x, float y, unsigned long& code, Outline*& hit, WH& size) {
  // The outputs are set before any return, so a miss leaves them defined.
  code = 0;
  hit = nullptr;
  VObject* made = GetModified();
  return made ? made->HitTest(x, y, code, hit, size) : kHitMissDistance;
}

float VObjectModified::CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                                     unsigned char flag) {
  code = 0;
  child = nullptr;
  VObject* made = GetModified();
  if (!made || (draw_style & kDrawStyleHidden)) return kHitMissDistance;
  NamedDrawingObject* found = nullptr;
  const float distance = made->CheckHitState(x, y, code, found, local, flag);
  // A hit on the result is reported as a hit on this object, since the result is internal and can
  // be replaced at any time.
  if (distance < kHitMissDistance) child = this;
  return distance;
}

RGBA VObjectModified::GetRGBA() {
  VObject* made = GetModified();
  return made ? made->GetRGBA() : RGBA{0, 0, 0, 0};
}

RGBA VObjectModified::GetRGBAIntensity() {
  // Unlike GetRGBA, this falls back to the source when no result can be made.
  if (VObject* made = GetModified()) return made->GetRGBAIntensity();
  return source ? source->GetRGBAIntensity() : RGBA{0, 0, 0, 0};
}

void VObjectModified::SetRGBAIntensity(float* rgba) {
  // An existing result is recoloured in place and need not be rebuilt; the sources are set too, so
  // that the next result has the same colour. This and the setters below use the field and not
  // GetModified, so they do not cause a result to be made.
  if (result) result->SetRGBAIntensity(rgba);
  for (VObject* from : Sources())
    if (from) from->SetRGBAIntensity(rgba);
}

void VObjectModified::SetFillColor(const RGBA& colour, bool whole) {
  if (result) result->SetFillColor(colour, whole);
  for (VObject* from : Sources())
    if (from) from->SetFillColor(colour, whole);
}

void VObjectModified::SetLineColor(RGBA colour, bool whole) {
  if (result) result->SetLineColor(colour, whole);
  for (VObject* from : Sources())
    if (from) from->SetLineColor(colour, whole);
}

void VObjectModified::SetSoftEdge(int edge) {
  if (result) result->SetSoftEdge(edge);
  for (VObject* from : Sources())
    if (from) from->SetSoftEdge(edge);
}

void VObjectModified::RemoveFill() {
  if (result) result->RemoveFill();
  for (VObject* from : Sources())
    if (from) from->RemoveFill();
}

void VObjectModified::ResetImage() {
  if (result) result->ResetImage();
}

// ---- VGroupModified ---------------------------------------------------------------------------

VGroupModified::VGroupModified(const char* name, NamedObject* parent)
    : VGroupModified(ClassIdByName("VGroupModified"), name, parent) {}

VGroupModified::VGroupModified(unsigned long classId, const char* name, NamedObject* parent)
    : VObjectModified(classId, name, parent) {}

// The order matters: CopyLooks asks the first source before the second. Either entry can be null.
std::vector<VObject*> VGroupModified::Sources() { return {source, source1}; }

void VGroupModified::BeforeChildClearance() {
  if (source1) source1->SubRefObject(this);
  source1 = nullptr;
  VObjectModified::BeforeChildClearance();
}

void* VGroupModified::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == source1) {
    source1 = nullptr;
    ClearModified();
    return &source1;
  }
  return VObjectModified::RefObjectDeleted(gone);
}

void VGroupModified::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == source1) {
    source1 = dynamic_cast<VObject*>(now);
    SourceChanged(source1);
  }
  VObjectModified::RefObjectChanged(old, now);
}

void VGroupModified::WhenAttributeChanged(void* field) {
  if (field == &source1) {
    SourceChanged(source1);
    return;
  }
  VObjectModified::WhenAttributeChanged(field);
}

NamedObject* VGroupModified::WhenChildAdded(NamedObject* child, unsigned char update) {
  auto* object = dynamic_cast<VObject*>(child);
  // Tested before the base class runs: the first child finds no source yet and is left for the
  // base class to take, and the second one comes here.
  if (object && source && !source1 && object != source && object != result) HoldSource(source1, object);
  return VObjectModified::WhenChildAdded(child, update);
}

VObject* VGroupModified::GetModified() {
  if (!modifier || !source || !source1 || Clearing()) return nullptr;
  auto* shape = dynamic_cast<VShape*>(result);
  // A shape that has lost its outline is not replaced but given a new one below.
  if (shape && shape->outline) return result;
  bool owned = false, owned1 = false;
  Outline* outline = source->GetOutline(this, owned);
  Outline* outline1 = source1->GetOutline(this, owned1);
  Outline* combined = outline && outline1 ? modifier->Modify(outline, outline1) : nullptr;
  // The modifier may hand back one of its inputs as the combined outline, so that one must
  // survive. Of the others, only outlines made for this call are freed; borrowed ones still belong
  // to their sources.
  if (owned && outline != combined) FreeObject(outline);
  if (owned1 && outline1 != combined) FreeObject(outline1);
  if (!combined) return nullptr;
  if (!shape) {
    shape = new VShape(nullptr, this);
    shape->flags |= kObjInternal;
    shape->style = source->style;
    shape->Initialize();
    result = shape;
    result->AddRefObject(this);
  }
  combined->Reparent(shape);
  combined->flags |= kObjModifiedCopy;
  shape->SetOutline(combined);
  if (const Matrix3* m = OwnMatrix()) MoveDrawnPoints(shape, *m);
  // An in-between blends the pens of both sources; other modifiers leave the looks to the first
  // source that has a shape.
  if (!PenBetweenSources(modifier, source, source1, *shape)) CopyLooks(shape);
  EmptyBox();
  return result;
}

bool VGroupModified::TakeSources(const std::vector<VObject*>& objects) {
  // At least two objects are needed and the first two must not be null; further ones are ignored.
  // Nothing has been changed when this returns false.
  if (objects.size() < 2 || !objects[0] || !objects[1]) return false;
  for (VObject** held : {&source, &source1}) {
    if (*held) (*held)->SubRefObject(this);
    *held = nullptr;
  }
  ClearModified();
  style = objects[0]->style;
  for (int i = 0; i < 2; ++i) {
    objects[i]->Reparent(this);
    HoldSource(i == 0 ? source : source1, objects[i]);
    objects[i]->Hide(0);
  }
  return true;
}

void VGroupModified::HFlip(float axis, bool keepParents) {
  // With a single source the object behaves like the base class.
  if (!source1) {
    VObjectModified::HFlip(axis, keepParents);
    return;
  }
  // Both sources turn about source1's line, the modifier once with them.
  if (!source || !modifier) return;
  // The line comes from source1 before either source moves. With x 0.5 and width 0.3 in a graph
  // 200 wide it is 130; both sources flip about 130 and the modifier about 0.65.
  axis = FlipAxis(source1, false, axis);
  // The sources are told to leave the objects above them alone; this object drops its own result
  // once, after both have flipped.
  source1->HFlip(axis, true);
  source->HFlip(axis, true);
  const WH graph = OutlineBoundSize(nullptr);
  if (graph.w > 0) modifier->HFlip(axis / graph.w);
  ClearModified();
  if (!keepParents) ClearParentModified();
}

void VGroupModified::VFlip(float axis, bool keepParents) {
  if (!source1) {
    VObjectModified::VFlip(axis, keepParents);
    return;
  }
  if (!source || !modifier) return;
  // The same steps as in HFlip, with the horizontal line through source1's middle and the graph's
  // height.
  axis = FlipAxis(source1, true, axis);
  source1->VFlip(axis, true);
  source->VFlip(axis, true);
  const WH graph = OutlineBoundSize(nullptr);
  if (graph.h > 0) modifier->VFlip(axis / graph.h);
  ClearModified();
  if (!keepParents) ClearParentModified();
}

void VGroupModified::SetFrame(int frame, bool show) {
  // The base class advances the modifier and the first source, so only the second is left to do
  // here.
  VObjectModified::SetFrame(frame, show);
  if (source1) source1->SetFrame(frame, show);
}
