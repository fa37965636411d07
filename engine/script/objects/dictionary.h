// Dictionary: a named object whose children are its items, found by name
// through the name table. It is the argument record of script calls, the
// map of an object copy and a keyed collection for scripts. It keeps one
// current item for walking its items in child order.
#pragma once

#include "engine/script/objects/named_object.h"

class Dictionary : public NamedObject {
 public:
  // Of the kernel class "Dictionary".
  Dictionary(const char* name, NamedObject* parent);
  Dictionary(unsigned long classID, const char* name, NamedObject* parent);

  unsigned long ObjTag2() override { return 16; }
  // A dictionary with a parent is one of its control nodes.
  void Initialize() override;
  // An item on its way out stops being the current item.
  void ClearChildRecord(NamedObject* child) override;

  // The item called `name`; of several, the first.
  NamedObject* Lookup(const char* name);
  // Of several items called `name`, the one found last.
  NamedObject* LookLast(const char* name);
  bool Empty() const { return firstChild == nullptr; }
  unsigned long NumberOfItems() { return ChildNumber(); }

  // Walking the items: First and Last set the current item; Next and Prev
  // move it one step and answer null when the step wraps past the end (the
  // current item is then the wrapped-to item).
  NamedObject* FirstItem();
  NamedObject* LastItem();
  NamedObject* NextItem();
  NamedObject* PrevItem();
  NamedObject* CurrentItem() const { return item; }

  NamedObject* item = nullptr;
  // The class of the items (the script field "item_type"); null when free.
  ObjType* item_type = nullptr;

 private:
  bool IsOwnItem(NamedObject* object) const { return object && object->parent == this; }
};

// An item of the kernel class "Object" that owns one engine memory block.
class DictionaryItem : public NamedObject {
 public:
  DictionaryItem(const char* name, NamedObject* parent);
  void Clearance() override;

  void* data = nullptr;
};

// The identifier of the class registered under `name`; 0 when none is.
unsigned long ClassIdByName(const char* name);
