/*
 * Makes a set of vector objects act as one by passing each flip or modifier on to every member.
 * What concerns the group as a whole, such as the mirror axis or the bounds given to a modifier,
 * is worked out once before any member is touched. A group built from a list takes the listed
 * objects over as its children.
 */
#include "engine/vector/v_group.h"

#include <vector>

#include "engine/script/objects/dictionary.h"
#include "engine/vector/modifiers/modifier.h"

namespace {

// The list keeps its own place for First and Next, so the objects are copied out before any of
// them is moved.
std::vector<NamedObject*> Listed(List<NamedObject*>& objects) {
  std::vector<NamedObject*> listed;
  for (NamedObject* o = objects.First(); o; o = objects.Next()) listed.push_back(o);
  return listed;
}

}  // namespace

VGroup::VGroup(const char* name, NamedObject* parent) : VGroup(ClassIdByName("VGroup"), name, parent) {}

VGroup::VGroup(unsigned long classId, const char* name, NamedObject* parent) : VObject(classId, name, parent) {}

void VGroup::Flip(bool vertical, float axis) {
  // The members share one axis, so they also change places instead of each turning about its own
  // middle. A box at 0.2, 0.4 wide, in a graph size of 100 gives 40.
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
}

void VGroup::HFlip(float axis, bool /*keepParents*/) { Flip(false, axis); }

void VGroup::VFlip(float axis, bool /*keepParents*/) { Flip(true, axis); }

VObject* VGroup::CreateModified(Modifier* modifier, VObject* parent) {
  auto* made = new VGroup(nullptr, parent);
  made->flags |= kObjInternal;
  // The style is set before Initialize, which records it as the committed style.
  made->style = style;
  made->Initialize();
  EmptyBox();
  if (modifier) {
    modifier->SetPara(BoundRect(0));
    modifier->style |= kModifierOnGroup;
  }
  for (VObject* member : VectorChildren()) member->CreateModified(modifier, made);
  Group();
  return made;
}

unsigned char VGroup::WhenCreatedAsModifier(List<NamedObject*>& objects) {
  const std::vector<NamedObject*> listed = Listed(objects);
  if (listed.empty()) return 0;
  // Nothing is tested here; CheckModifyList is the call that finds out whether the group can take
  // the objects.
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
