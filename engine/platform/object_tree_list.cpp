#include "engine/platform/object_tree_list.h"

// Appended, so that the nodes keep the stacking order in which the objects
// were collected.
ObjectTreeList::ObjectTreeList(TreeNode* parentNode, NamedObject* listed) : object(listed) {
  if (parentNode) parentNode->AppendChildren(this);
}

ObjectTreeList* ObjectTreeList::Insert(NamedObject* listed) { return new ObjectTreeList(this, listed); }

ObjectTreeList* ObjectTreeList::NextSibling() const {
  if (!parent || next == parent->firstChild) return nullptr;
  return static_cast<ObjectTreeList*>(next);
}
