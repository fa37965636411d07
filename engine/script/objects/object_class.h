// The kernel script classes "Object", "Dictionary" and "MapDictionary": the
// script faces of NamedObject, Dictionary and MapDictionary, with the
// native methods every scriptable object inherits. They are registered
// once, in this order, by the kernel type registration.
#pragma once

#include <string>
#include <vector>

class NamedObject;

void InitializeObjectClass();
void InitializeDictionaryClass();
void InitializeMapDictionaryClass();

// The object reached from `object` by the dotted path `path`: the first
// component searched from the object (a synonym stands for its target),
// each further one a direct child. Null for an empty path or a missing
// component.
NamedObject* ResolveObjectPath(NamedObject* object, const char* path);
// The lines of a text split at line feed, form feed and carriage return;
// empty lines are dropped.
std::vector<std::string> GetTextLines(const char* text);
// Deletes (deferred) the children of `object` that were loaded as content,
// or all its children with `all`, and the content children of a drawable's
// control nodes; drawables marked as transferred stay.
void DeleteContents(NamedObject* object, unsigned char all);
