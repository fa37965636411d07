// The records an object copy keeps in its map dictionary: each source object
// and its copy (in the map's "$control_dictionary"), and the references that
// wait for the copy of the object they name. Both are named after the source
// object's address.
#pragma once

#include "engine/core/named_node.h"

class Dictionary;
class Object;
class NamedObject;
class ObjFrozenName;

enum : int { kCopyPairCategory = 10, kPendingReferenceCategory = 11 };

class CopyPair : public NamedNode {
 public:
  CopyPair(const char* name, NamedNode* parent, Object* copyMade) : NamedNode(name, parent), copy(copyMade) {}
  int Category() override { return kCopyPairCategory; }
  Object* copy;
};

// A reference field of `holder` that is to point at the copy of the object
// this record is named after, once that copy exists.
class PendingReference : public NamedNode {
 public:
  PendingReference(const char* name, NamedNode* parent, ObjFrozenName* referenceField, NamedObject* fieldHolder)
      : NamedNode(name, parent), field(referenceField), holder(fieldHolder) {}
  int Category() override { return kPendingReferenceCategory; }
  ObjFrozenName* field;
  NamedObject* holder;
};

// Records that `copy` is the copy of `source`.
void RecordCopy(Dictionary* map, const void* source, Object* copy);
// The copy recorded for `source`, or null.
Object* RecordedCopy(Dictionary* map, const void* source);
// Records that `field` of `holder` waits for the copy of `target`.
void RecordPendingReference(Dictionary* map, const void* target, ObjFrozenName* field, NamedObject* holder);
