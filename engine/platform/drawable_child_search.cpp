/*
 * Searches the tree below a named object by kind, by name or for text, and strips its built-in
 * children. A drawable holds a second set of nodes in controlNodes beside its own child ring, and
 * each search decides which of the two it looks at. The name search recurses through FindChildDeep
 * and FindBelowChildren in turn.
 */
#include "engine/platform/drawable_child_search.h"

#include <vector>

#include "engine/platform/named_drawing_object.h"
#include "engine/script/objects/dictionary.h"

namespace {

// Class tag of text inputs.
constexpr unsigned long kTagTextInput = 0x2000000;

NamedDrawingObject* AsDrawable(NamedObject* object) {
  return object && (object->ObjTag() & kTagDrawing) ? dynamic_cast<NamedDrawingObject*>(object) : nullptr;
}

// A null holder gives null, so a drawable's controlNodes can be passed in unchecked.
NamedObject* FirstOfKind(NamedObject* holder, unsigned long kind1, unsigned long kind2) {
  if (!holder) return nullptr;
  for (TreeNode* node : ChildrenOf(holder)) {
    NamedObject* child = NamedObjectOf(node);
    if (child && (child->ObjTag2() == kind1 || child->ObjTag2() == kind2)) return child;
  }
  return nullptr;
}

NamedObject* FindBelowChildren(NamedObject* holder, const char* name) {
  if (!holder) return nullptr;
  for (TreeNode* node : ChildrenOf(holder))
    if (NamedObject* found = FindChildDeep(NamedObjectOf(node), name)) return found;
  return nullptr;
}

}  // namespace

// Counts direct children only; the kind must be equal, not merely share bits.
int CountChildObject(NamedObject* object, unsigned long kind) {
  if (!object) return 0;
  int count = 0;
  for (TreeNode* node : ChildrenOf(object))
    if (NamedObject* child = NamedObjectOf(node); child && child->ObjTag2() == kind) ++count;
  return count;
}

NamedObject* GetControlChildObject(NamedObject* object, unsigned long kind) {
  return GetControlChildObject(object, kind, kind);
}

NamedObject* GetControlChildObject(NamedObject* object, unsigned long kind1, unsigned long kind2) {
  // For a drawable only the control nodes are searched: a match in its own child ring is not
  // returned.
  if (NamedDrawingObject* drawable = AsDrawable(object)) return FirstOfKind(drawable->controlNodes, kind1, kind2);
  return FirstOfKind(object, kind1, kind2);
}

NamedObject* FindChildDeep(NamedObject* object, const char* name) {
  if (!object || !name) return nullptr;
  // A direct child wins over a deeper one: with children A and B, where A holds an "x" and B is
  // itself named "x", B is returned. Control nodes come last.
  if (NamedObject* child = NamedObjectOf(object->MyChild(name))) return child;
  if (NamedObject* found = FindBelowChildren(object, name)) return found;
  NamedDrawingObject* drawable = AsDrawable(object);
  return drawable ? FindBelowChildren(drawable->controlNodes, name) : nullptr;
}

NamedObject* GetTextObject(NamedObject* object) {
  if (!object) return nullptr;
  if ((object->ObjTag() & kTagTextInput) || object->ObjTag2() == kKindHypertext) return object;
  // Vector shapes and 3D objects answer their text outlines through their
  // own classes, which come with vector graphics and the 3D scene.
  if (NamedObject* text = NamedObjectOf(object->NamedNode::MyChild("text"))) return GetTextObject(text);
  // Reached only without a child named "text"; such a child settles the answer, even when that is
  // null.
  NamedDrawingObject* drawable = AsDrawable(object);
  if (!drawable) return nullptr;
  const unsigned long drawableClass = ClassIdByName("Drawable");
  for (NamedDrawingObject* child = drawable->FirstClientChildInType(drawableClass); child;
       child = drawable->NextClientChildInType(child, drawableClass))
    if (NamedObject* found = GetTextObject(child)) return found;
  return nullptr;
}

void RemoveBuiltinChildren(NamedObject* object) {
  if (!object) return;
  // Gathered first, so that the walk over the ring has ended before any child is removed and
  // freed.
  std::vector<NamedObject*> builtIn;
  for (TreeNode* node : ChildrenOf(object))
    if (NamedObject* child = NamedObjectOf(node); child && (child->flags & kObjInternal)) builtIn.push_back(child);
  for (NamedObject* child : builtIn) {
    child->RemoveForDelete();
    TreeNode::Free(child);
  }
}
