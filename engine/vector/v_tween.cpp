/*
 * Draws two shapes and a number of blended steps between them, making each step at drawing time
 * and freeing it straight afterwards. The two shapes are held by reference: the references are
 * given back before the children are cleared, and a slot is emptied when its shape is deleted.
 * Colours, text and flips are passed on to both shapes, while colour queries ask the start shape
 * first and the end shape only without it. Bounds and picking look at the two shapes alone, not at
 * the steps, and the stored box is dropped when a shape is exchanged or flipped.
 */
#include "engine/vector/v_tween.h"

#include <algorithm>
#include <string>

#include "engine/platform/outline.h"
#include "engine/platform/outline_group.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/vector/outline_conversion.h"
#include "engine/vector/v_shape.h"

namespace {

// The state bit that keeps a tween out of picking.
constexpr unsigned long kTweenNoPick = 1ul << 14;

void FreeMade(NamedObject* made) {
  if (!made) return;
  made->RemoveForDelete();
  TreeNode::Free(made);
}

}  // namespace

VTween::VTween(const char* name, NamedObject* parent) : VTween(ClassIdByName("VTween"), name, parent) {}

VTween::VTween(unsigned long classId, const char* name, NamedObject* parent) : VObject(classId, name, parent) {}

void VTween::BeforeChildClearance() {
  for (VShape** shape : {&start_shape, &end_shape}) {
    if (*shape) (*shape)->SubRefObject(this);
    *shape = nullptr;
  }
  VObject::BeforeChildClearance();
}

void* VTween::RefObjectDeleted(NamedObject* gone) {
  for (VShape** shape : {&start_shape, &end_shape}) {
    // A null argument must not match an empty slot, hence the first test. The result is the
    // address of the field that was cleared, not of the shape.
    if (gone && gone == *shape) {
      *shape = nullptr;
      EmptyBox();
      return shape;
    }
  }
  return VObject::RefObjectDeleted(gone);
}

void VTween::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (VShape** shape : {&start_shape, &end_shape})
    if (old && old == *shape) *shape = dynamic_cast<VShape*>(now);
  EmptyBox();
  VObject::RefObjectChanged(old, now);
}

bool VTween::AllowAttrChange(void* field, TaggedValue& value) {
  // The limit itself is accepted, and the change is refused even when there is no script context
  // to log to. Negative values are not stopped by this test; Steps turns them into 0.
  if (field == &step && value.value.i > kTweenStepLimit) {
    if (g_scriptContext)
      g_scriptContext->LogFault("Tween \"" + std::string(IsAnonymous() ? "" : Name()) + "\": a step of " +
                                std::to_string(value.value.i) + " is more than " + std::to_string(kTweenStepLimit));
    return false;
  }
  return VObject::AllowAttrChange(field, value);
}

void VTween::WhenAttributeChanged(void* field) {
  if (field == &start_shape || field == &end_shape) EmptyBox();
  VObject::WhenAttributeChanged(field);
}

int VTween::Steps() const { return std::clamp(step, 0, kTweenStepLimit); }

// ---- Drawing ----------------------------------------------------------------------------------

void VTween::ForEachDrawnShape(const std::function<void(VShape&)>& draw) {
  VShape* first = First();
  if ((draw_style & kDrawStyleHidden) || !first) return;
  VShape* last = Last();
  draw(*first);
  if (!last) return;
  const int n = Steps();
  // Dividing by n + 1 keeps the steps strictly between the ends: 3 steps fall at 0.25, 0.5 and
  // 0.75, while 0 and 1 are the two real shapes drawn before and after the loop.
  for (int i = 1; i <= n; ++i) {
    auto* between = dynamic_cast<VShape*>(first->MakeInBetween(last, float(i) / float(n + 1), this));
    if (!between) continue;
    draw(*between);
    // The step is gone after this, so the callback must not keep the shape it was given.
    FreeMade(between);
  }
  draw(*last);
}

void VTween::DrawSelf(XY& origin, WH& size) {
  ForEachDrawnShape([&](VShape& shape) { shape.DrawSelf(origin, size); });
}

// The caller owns the returned group, as the owned flag tells it. With no shapes the group is
// empty rather than null.
Outline* VTween::GetOutline(NamedObject* owner, bool& owned) {
  VShape* first = First();
  VShape* last = Last();
  auto* group = new OutlineGroup(nullptr, owner);
  group->Initialize();
  owned = true;
  Outline* firstOutline = first ? first->outline : nullptr;
  Outline* lastOutline = last ? last->outline : nullptr;
  if (firstOutline) firstOutline->Copy(group, nullptr, 0, 1);
  if (firstOutline && lastOutline) {
    const int n = Steps();
    for (int i = 1; i <= n; ++i) ::MakeInBetween(*firstOutline, lastOutline, float(i) / float(n + 1), group);
  }
  if (lastOutline)
    if (Object* copy = lastOutline->Copy(group, nullptr, 0, 1))
      if (NamedObject* front = copy->AsNamedObject()) front->BackToFront(0);
  return group;
}

// ---- Picking, flips and bounds ----------------------------------------------------------------

float VTween::CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* /*local*/,
                            unsigned char /*flag*/) {
  code = 0;
  child = nullptr;
  NamedDrawingObject* graph = EnclosedGraph();
  if ((state & kTweenNoPick) || !graph) return kHitMissDistance;
  WH size = OutlineBoundSize(graph);
  if (size.w <= 0 || size.h <= 0) return kHitMissDistance;
  for (VShape* shape : {start_shape, end_shape}) {
    if (!shape) continue;
    Outline* hit = nullptr;
    // The returned distance is not used: a code other than zero is what counts as a hit. The start
    // shape is asked first, so it wins where both are hit.
    shape->HitTest(x / size.w, y / size.h, code, hit, size);
    if (code) {
      child = shape;
      return 0.0f;
    }
  }
  return kHitMissDistance;
}

void VTween::Flip(bool vertical, float axis, bool keepParents) {
  auto flip = [vertical](VShape* shape, float about, bool keep) {
    if (vertical)
      shape->VFlip(about, keep);
    else
      shape->HFlip(about, keep);
  };
  if (start_shape && end_shape) {
    // Left unset, the axis would make each shape flip about its own centre, so the common middle
    // is used. Boxes from 0.1 to 0.3 and 0.7 to 0.9 meet at 0.5, which in a graph 400 wide is
    // passed as 200, since the shape divides by the graph's size again.
    if (axis == kUnsetValue) {
      const XYWH box = BoxUnion(start_shape->BoundRect(0), end_shape->BoundRect(0));
      const WH graph = OutlineBoundSize(nullptr);
      axis = vertical ? (box.y + box.h * 0.5f) * graph.h : (box.x + box.w * 0.5f) * graph.w;
    }
    flip(start_shape, axis, true);
    flip(end_shape, axis, true);
  } else if (VShape* only = start_shape ? start_shape : end_shape) {
    flip(only, axis, keepParents);
  }
  EmptyBox();
}

void VTween::HFlip(float axis, bool keepParents) { Flip(false, axis, keepParents); }

void VTween::VFlip(float axis, bool keepParents) { Flip(true, axis, keepParents); }

XYWH VTween::BoundRect(int mode) {
  // An empty box does not count as stored, so it is measured again on the next call. Modes other
  // than 0 neither use nor change the stored box.
  if (mode == 0 && boundBox.w > 0 && boundBox.h > 0) return boundBox;
  XYWH box{0, 0, 0, 0};
  if (start_shape && end_shape)
    box = BoxUnion(start_shape->BoundRect(mode), end_shape->BoundRect(mode));
  else if (VShape* only = start_shape ? start_shape : end_shape)
    box = only->BoundRect(mode);
  if (mode == 0) boundBox = box;
  return box;
}

// ---- Passed to both shapes --------------------------------------------------------------------

bool VTween::SetText(const char* text, unsigned char redraw) {
  // Both calls are made before the results are joined; inside a single || expression, success on
  // the first shape would skip the second.
  const bool first = start_shape && start_shape->SetText(text, redraw);
  const bool second = end_shape && end_shape->SetText(text, redraw);
  return first || second;
}

RGBA VTween::GetRGBA() {
  if (start_shape) return start_shape->GetRGBA();
  if (end_shape) return end_shape->GetRGBA();
  return RGBA{0, 0, 0, 0};
}

RGBA VTween::GetRGBAIntensity() {
  if (start_shape) return start_shape->GetRGBAIntensity();
  if (end_shape) return end_shape->GetRGBAIntensity();
  return RGBA{0, 0, 0, 0};
}

void VTween::SetRGBAIntensity(float* rgba) {
  for (VShape* shape : {start_shape, end_shape})
    if (shape) shape->SetRGBAIntensity(rgba);
}

void VTween::SetFillColor(const RGBA& colour, bool whole) {
  for (VShape* shape : {start_shape, end_shape})
    if (shape) shape->SetFillColor(colour, whole);
}

void VTween::SetLineColor(RGBA colour, bool whole) {
  for (VShape* shape : {start_shape, end_shape})
    if (shape) shape->SetLineColor(colour, whole);
}

void VTween::SetSoftEdge(int edge) {
  for (VShape* shape : {start_shape, end_shape})
    if (shape) shape->SetSoftEdge(edge);
}

void VTween::RemoveFill() {
  for (VShape* shape : {start_shape, end_shape})
    if (shape) shape->RemoveFill();
}

bool VTween::IsFilled() {
  // The start shape alone decides when there is one: unfilled, it gives false even if the end
  // shape is filled.
  if (start_shape) return start_shape->IsFilled();
  return end_shape && end_shape->IsFilled();
}
