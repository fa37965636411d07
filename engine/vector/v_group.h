// Vector groups: vector objects held together so that they flip, scale
// and are modified as one. The members are the group's vector children.
#pragma once

#include "engine/core/list.h"
#include "engine/vector/v_object.h"

class VGroup : public VObject {
 public:
  VGroup(const char* name, NamedObject* parent);
  VGroup(unsigned long classId, const char* name, NamedObject* parent);

  // Mirrors every member about the axis, in the graph's pixels; an unset
  // axis is the group's centre line.
  void HFlip(float axis, bool keepParents) override;
  void VFlip(float axis, bool keepParents) override;
  // A new built-in group under `parent` holding the members as the
  // modifier changes them; the modifier learns the group's bounds first.
  VObject* CreateModified(Modifier* modifier, VObject* parent) override;
  // The listed objects become the group's members; false for an empty list.
  virtual unsigned char WhenCreatedAsModifier(List<NamedObject*>& objects);
  // 0 when the group can take every listed object, 2 for an empty list,
  // 3 when one is refused or is no vector object.
  virtual int CheckModifyList(List<NamedObject*>& objects);

 private:
  void Flip(bool vertical, float axis);
};
