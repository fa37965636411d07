/*
 * Keeps two independent lists of borrowed modifier pointers, one for space and one for colour,
 * which grow by pushing and shrink back to a noted entry. Matrix pushes go straight to the GL
 * helpers and leave both lists alone.
 */
#include "engine/platform/draw/modifier_stack_3d.h"

#include <algorithm>

#include "engine/platform/draw/modifier.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/script/objects/named_object.h"

namespace {

// With A, B, C in the list, popping to A leaves A alone.
void PopAfter(std::vector<ModifierBase*>& list, ModifierBase* last) {
  if (!last) {
    list.clear();
    return;
  }
  auto at = std::find(list.begin(), list.end(), last);
  if (at != list.end()) list.erase(at + 1, list.end());
}

}  // namespace

void ModifierStack3D::PushModifier(ModifierBase* modifier) { modifiers_.push_back(modifier); }

void ModifierStack3D::PushColorModifier(ModifierBase* modifier) { colours_.push_back(modifier); }

void ModifierStack3D::PopModifier(ModifierBase* last, ModifierBase* lastColour) {
  PopAfter(modifiers_, last);
  PopAfter(colours_, lastColour);
}

void ModifierStack3D::PushMatrix(const Matrix4& m) { V3dPushMatrix(m); }

void ModifierStack3D::PopMatrix() { V3dPopMatrix(); }

void ModifierStack3D::Clearance() {
  std::vector<ModifierBase*> entries;
  // The member list is emptied before anything is freed, so it holds no pointer to a deleted
  // modifier.
  entries.swap(modifiers_);
  for (auto at = entries.begin(); at != entries.end(); ++at) {
    // A modifier pushed twice is freed once.
    if (std::find(entries.begin(), at, *at) != at) continue;
    auto* object = dynamic_cast<NamedObject*>(*at);
    if (!object || !(object->flags & kObjPassModifier)) continue;
    object->RemoveForDelete();
    TreeNode::Free(object);
  }
}
