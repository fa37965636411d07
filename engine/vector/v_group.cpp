#include "engine/vector/v_group.h"

#include <vector>

#include "engine/script/objects/dictionary.h"
#include "engine/vector/modifiers/modifier.h"
#include "engine/vector/strokes/v_stroke.h"
#include "engine/vector/v_shape.h"

namespace {

std::vector<NamedObject*> Listed(List<NamedObject*>& objects) {
  std::vector<NamedObject*> listed;
  for (NamedObject* o = objects.First(); o; o = objects.Next()) listed.push_back(o);
  return listed;
}

}  // namespace

VGroup::VGroup(const char* name, NamedObject* parent) : VGroup(ClassIdByName("VGroup"), name, parent) {}

VGroup::VGroup(unsigned long classId, const char* name, NamedObject* parent) : VObject(classId, name, parent) {}

void VGroup::Flip(bool vertical, float axis, bool keepParents) {
  if (axis == kUnsetValue) {
    const XYWH box = BoundRect(0);
    const WH graph = OutlineBoundSize(nullptr);
    axis = vertical ? (box.y + box.h * 0.5f) * graph.h : (box.x + box.w * 0.5f) * graph.w;
  }
  for (VObject* member : VectorChildren()) {
    if (vertical)
      member->VFlip(axis, false);
    else
      member->HFlip(axis, false);
  }
  EmptyBox();
  if (stroke) stroke->ClearResult();
  if (!keepParents) ClearParentModified();
}

void VGroup::HFlip(float axis, bool keepParents) { Flip(false, axis, keepParents); }

void VGroup::VFlip(float axis, bool keepParents) { Flip(true, axis, keepParents); }

VObject* VGroup::CreateModified(Modifier* modifier, VObject* parent) {
  auto* made = new VGroup(nullptr, parent);
  made->flags |= kObjInternal;
  made->style = style;
  made->Initialize();
  EmptyBox();
  if (modifier) {
    modifier->SetPara(BoundRect(0));
    modifier->style |= kModifierOnGroup;
  }
  for (VObject* member : VectorChildren()) {
    // A modified member shape keeps the looks of the member it stands for.
    auto* copy = dynamic_cast<VShape*>(member->CreateModified(modifier, made));
    if (copy) {
      member->CopyModifiedFill(copy, modifier);
      member->CopyModifiedStroke(copy);
    }
  }
  Group();
  return made;
}

unsigned char VGroup::WhenCreatedAsModifier(List<NamedObject*>& objects) {
  const std::vector<NamedObject*> listed = Listed(objects);
  if (listed.empty()) return 0;
  for (NamedObject* object : listed) object->Reparent(this);
  Group();
  return 1;
}

int VGroup::CheckModifyList(List<NamedObject*>& objects) {
  const std::vector<NamedObject*> listed = Listed(objects);
  if (listed.empty() || !listed.front()) return 2;
  for (NamedObject* object : listed)
    if (!object || !AcceptParent(object) || !dynamic_cast<VObject*>(object)) return 3;
  return 0;
}
