#include "engine/app/library/object_groups.h"

#include <cstring>

#include "engine/app/app_context.h"
#include "engine/script/objects/dictionary.h"

GroupItem::GroupItem(NamedObject* group, NamedObject* member)
    : NamedObject(0, static_cast<const char*>(nullptr), static_cast<NamedNode*>(group)), object(member) {
  if (object) object->AddRefObject(this);
}

void GroupItem::BeforeChildClearance() {
  if (object) object->SubRefObject(this);
  object = nullptr;
  NamedObject::BeforeChildClearance();
}

void* GroupItem::RefObjectDeleted(NamedObject* deleted) {
  if (!deleted || deleted != object) return NamedObject::RefObjectDeleted(deleted);
  // The object has already forgotten its referrers.
  object = nullptr;
  Remove();
  if (g_appContext)
    g_appContext->DeleteObject(this);
  else
    TreeNode::Free(this);
  return &object;
}

void GroupItem::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == object) object = now;
  NamedObject::RefObjectChanged(old, now);
}

Dictionary* GetObjectGroup(const char* name, bool create) {
  if (!name || !g_appContext) return nullptr;
  Dictionary*& root = g_appContext->groupRoot;
  if (root)
    for (TreeNode* child : ChildrenOf(root)) {
      auto* group = static_cast<Dictionary*>(child);
      if (!group->IsAnonymous() && std::strcmp(group->Name(), name) == 0) return group;
    }
  if (!create) return nullptr;
  if (!root) root = new Dictionary(nullptr, nullptr);
  return new Dictionary(name, root);
}

GroupItem* FindGroupItem(NamedObject* object, Dictionary* group) {
  if (!group) return nullptr;
  for (TreeNode* child : ChildrenOf(group)) {
    auto* item = static_cast<GroupItem*>(child);
    if (item->object == object) return item;
  }
  return nullptr;
}

void RemoveAndFree(NamedObject* node) {
  if (!node) return;
  node->Remove();
  TreeNode::Free(node);
}

void AppContext::ClearGroupList() {
  if (!groupRoot) return;
  Dictionary* root = groupRoot;
  groupRoot = nullptr;
  TreeNode::Free(root);
}

void AppContext::JoinObjectGroup(const char* group, NamedObject* member) {
  if (!group || !*group || !member) return;
  Dictionary* found = GetObjectGroup(group, true);
  if (found && !FindGroupItem(member, found)) new GroupItem(found, member);
}

void AppContext::LeaveObjectGroup(const char* group, NamedObject* member) {
  RemoveAndFree(FindGroupItem(member, GetObjectGroup(group, false)));
}

std::vector<NamedObject*> AppContext::ObjectGroupObjects(const char* group) {
  std::vector<NamedObject*> members;
  if (Dictionary* found = GetObjectGroup(group, false))
    for (TreeNode* child : ChildrenOf(found))
      if (NamedObject* member = static_cast<GroupItem*>(child)->object) members.push_back(member);
  return members;
}
