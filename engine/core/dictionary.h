// Dictionary: a named object whose children are its items, found by name
// through the name table. The object copy uses one as its map.
#pragma once

#include "engine/core/named_object.h"

class Dictionary : public NamedObject {
 public:
  // Of the kernel class "Dictionary".
  Dictionary(const char* name, NamedObject* parent);
  Dictionary(unsigned long classID, const char* name, NamedObject* parent);

  unsigned long ObjTag2() override { return 16; }
  // A dictionary with a parent is one of its control nodes.
  void Initialize() override;
  NamedObject* Lookup(const char* name);

  NamedObject* item = nullptr;
  ObjType* item_type = nullptr;
};
