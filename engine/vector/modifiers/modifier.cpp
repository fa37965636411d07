/*
 * Ties a modifier's animation to the outermost group around it and lets a group pass its
 * operations on to its members. A step on a grouped modifier is run by the group, whose frame
 * count and frame are then copied back, so both agree on how far the effect has grown. The group
 * collects its members anew from the child tree at each call and hands the same arguments by
 * reference from one to the next, so each member works on what the one before it left.
 */
#include "engine/vector/modifiers/modifier.h"

#include "engine/platform/named_drawing_object.h"
#include "engine/platform/win_object.h"
#include "engine/script/types/obj_type.h"

// ---- Modifier ---------------------------------------------------------------------------------

Modifier::Modifier(unsigned long classID, const char* name, NamedObject* parent)
    : AnimateObject(classID, name, parent) {
  if (Modifier* group = OutermostGroup()) aniStyle = group->aniStyle;
}

Modifier* Modifier::OutermostGroup() {
  Modifier* group = nullptr;
  // The walk ends at the first ancestor without the modifier tag. A later hit replaces an earlier
  // one, so of two nested groups the outer one wins.
  for (NamedObject* a = ParentObject(); a && (a->ObjTag() & kTagModifier); a = a->ParentObject())
    if (auto* m = dynamic_cast<Modifier*>(a); m && (m->ModifierType() & kModifierIsGroup)) group = m;
  return group;
}

void Modifier::Initialize() {
  // The bit for vector groups implies the one for groups, so code that tests only the latter sees
  // both.
  if (style & kModifierOnVGroup) style |= kModifierOnGroup;
  AnimateObject::Initialize();
}

void Modifier::AnimationStep(int unused, int code) {
  Modifier* group = OutermostGroup();
  if (!group) {
    AnimateObject::AnimationStep(unused, code);
    return;
  }
  // The group steps first; copied before that, frames and frame would be those of the previous
  // step.
  group->SetAnimationStep(unused, code);
  frames = group->frames;
  frame = group->frame;
  group->UpdateObject();
}

bool Modifier::DrawableRect(XY& position, WH& size) {
  NamedObject* a = ParentObject();
  while (a && !a->IsObjectOf("Drawable")) a = a->ParentObject();
  NamedDrawingObject* drawable = DrawableOf(a);
  if (!drawable) return false;
  // With the space style the bounds are those of the view port. When the result is false, position
  // and size are left as they came.
  if (style & kModifierSpace) drawable = drawable->GetViewPort();
  if (!drawable) return false;
  drawable->BoundRect(position, size, nullptr, nullptr);
  return true;
}

Modifier* Modifier::MakeInBetween(float, Modifier*, unsigned char& made, NamedObject*) {
  made = 0;
  return this;
}

// With 5 frames, frame 2 gives 2 / 4 = 0.5 and the last one, frame 4, gives 1. Reversed, frame 1
// gives 1 - 0.25 = 0.75. Without frames m stays 0, so the reversed answer is 1.
float Modifier::EvolutionFraction() const {
  float m = 0;
  if (frames == 1)
    m = float(frame);
  else if (frames != 0)
    m = float(frame) / float(frames - 1);
  return (aniStyle & kAnimateReverse) ? 1 - m : m;
}

// ---- ModifierGroup ----------------------------------------------------------------------------

std::vector<Modifier*> ModifierGroup::Members() {
  std::vector<Modifier*> members;
  for (TreeNode* node : ChildrenOf(this)) {
    NamedObject* child = NamedObjectOf(node);
    if (!child || !child->IsObjectOf("Modifier")) continue;
    if (auto* member = dynamic_cast<Modifier*>(child)) members.push_back(member);
  }
  return members;
}

template <typename Apply>
void ModifierGroup::ForEachMember(Apply&& apply) {
  for (Modifier* member : Members()) apply(*member);
}

void ModifierGroup::Modify(XY& point, RGBA& colour) {
  ForEachMember([&](Modifier& m) { m.Modify(point, colour); });
}

void ModifierGroup::Modify(XYZ& point, RGBA& colour) {
  ForEachMember([&](Modifier& m) { m.Modify(point, colour); });
}

void ModifierGroup::Modify(Outline*& outline, unsigned char onGroup) {
  ForEachMember([&](Modifier& m) { m.Modify(outline, onGroup); });
}

void ModifierGroup::Modify(XYZMatrix* grid) {
  ForEachMember([&](Modifier& m) { m.Modify(grid); });
}

void ModifierGroup::Modify(XYZStream* points) {
  ForEachMember([&](Modifier& m) { m.Modify(points); });
}

void ModifierGroup::Modify(XY& point) {
  ForEachMember([&](Modifier& m) { m.Modify(point); });
}

void ModifierGroup::Modify(XYZ& point) {
  ForEachMember([&](Modifier& m) { m.Modify(point); });
}

void ModifierGroup::Modify(XY& position, WH& size, double& angle, float* values) {
  ForEachMember([&](Modifier& m) { m.Modify(position, size, angle, values); });
}

void ModifierGroup::ModifyDrawPosition(XY& position) {
  ForEachMember([&](Modifier& m) { m.ModifyDrawPosition(position); });
}

void ModifierGroup::ModifySize(WH& size) {
  ForEachMember([&](Modifier& m) { m.ModifySize(size); });
}

void ModifierGroup::ModifyBoundRect(XY& position, WH& size) {
  ForEachMember([&](Modifier& m) { m.ModifyBoundRect(position, size); });
}

void ModifierGroup::ModifyColor(XY& position, WH& size, float* values) {
  ForEachMember([&](Modifier& m) { m.ModifyColor(position, size, values); });
}

int ModifierGroup::WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) {
  // The list is taken once, before the first member hears of the event. What the members answer is
  // not used.
  const std::vector<Modifier*> members = Members();
  for (Modifier* member : members) member->WhenEvent(drawing, code, event);
  return members.empty() ? 0 : 1;
}
