// ObjectTreeList: the pick tree. Erasing and redrawing a region collect the
// drawables in it into one node per object, the children of a node being
// the objects collected below it.
#pragma once

#include "engine/core/node.h"

class NamedObject;

class ObjectTreeList : public TreeNode {
 public:
  // The root of a list (object null), or a node under a parent list node.
  ObjectTreeList() = default;
  ObjectTreeList(TreeNode* parent, NamedObject* object);
  // A list root may live on the stack: it frees the nodes it holds.
  ~ObjectTreeList() override { FreeChildren(); }

  using TreeNode::Insert;
  // A new child node for the object, appended after the others; owned by
  // this node.
  ObjectTreeList* Insert(NamedObject* object);

  ObjectTreeList* FirstChild() const { return static_cast<ObjectTreeList*>(firstChild); }
  // The next node among its siblings; null after the last.
  ObjectTreeList* NextSibling() const;

  NamedObject* object = nullptr;
  // 1: collected only as the way to its children, not itself in the region.
  unsigned char passage = 0;
};
