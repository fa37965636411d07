// Searches over the children and control nodes of objects that other
// subsystems use: counting children of one kind, finding a control child of
// a kind, a deep search by name, the object that holds an object's text,
// and the removal of built-in children.
#pragma once

class NamedObject;

// The number of direct children whose object kind (ObjTag2) is `kind`.
int CountChildObject(NamedObject* object, unsigned long kind);
// For a drawable the first of its control nodes of that kind (its ordinary
// children are not looked at), for any other object the first such child;
// null when none.
NamedObject* GetControlChildObject(NamedObject* object, unsigned long kind);
NamedObject* GetControlChildObject(NamedObject* object, unsigned long kind1, unsigned long kind2);
// The child of that name, else the first found depth first below each
// child in ring order, else (for a drawable) below its control nodes.
NamedObject* FindChildDeep(NamedObject* object, const char* name);
// The object that holds the text of `object`: a text input or hypertext
// itself, the object's child "text", or the first drawable client child
// that has one; null when none.
NamedObject* GetTextObject(NamedObject* object);
// Frees every child that carries the built-in mark.
void RemoveBuiltinChildren(NamedObject* object);
