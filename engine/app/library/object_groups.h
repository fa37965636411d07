// Object groups: named, ordered sets of objects under the context's group
// root. A group is a Dictionary named by the group name (compared byte by
// byte); its children are GroupItems, one per member, in group order. An
// object is in a group at most once and leaves every group when deleted.
#pragma once

#include "engine/script/objects/named_object.h"

class Dictionary;

// One membership: refers to its object and hears of its deletion.
class GroupItem : public NamedObject {
 public:
  // A new last member of `group`.
  GroupItem(NamedObject* group, NamedObject* member);

  void BeforeChildClearance() override;
  // The object's deletion takes the item out of its group at once; the
  // item itself is freed by the deferred deletion.
  void* RefObjectDeleted(NamedObject* deleted) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;

  NamedObject* object = nullptr;
};

// The group of that name; with `create`, made as the last group (and the
// root first) when missing. Null without it.
Dictionary* GetObjectGroup(const char* name, bool create);
// The item of `object` in `group`, or null.
GroupItem* FindGroupItem(NamedObject* object, Dictionary* group);
// Takes a group or an item out of its parent and frees it.
void RemoveAndFree(NamedObject* node);
