// Global values: named script values of any type that live as long as the
// application context, or until deleted. They are the children of the
// context's global value dictionary, one GlobalValueItem each. A value that
// refers to an object only refers to it: when the object is deleted the
// value stays, of the same type, and reads as null.
#pragma once

#include <cstdint>

#include "engine/script/objects/named_object.h"
#include "engine/script/types/value.h"

class GlobalValueItem : public NamedObject {
 public:
  // A new last global named `name` of `values`, without a value.
  GlobalValueItem(const char* name, NamedObject* values);

  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* deleted) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;

  // Takes `taken` over as it is (its type and eight bytes).
  void Store(TaggedValue& taken);
  // Frees what the value owns; an object reference is only let go.
  void ClearValue();

  TaggedValue value;

 private:
  NamedObject* ReferencedObject() const;
};

// Stores `value` under `name`, replacing an older value of that name. The
// global takes over what `value` owned: `value` is left without a type.
// Always 1.
unsigned char SetGlobalValue(const char* name, TaggedValue& value);
// A copy of the global `name` in `value`, answering 1. Without any global
// the value is emptied and 0 answered; an unknown name answers 0 and
// leaves the value as it was.
unsigned char GetGlobalValue(const char* name, TaggedValue& value);
// The global converted to an Int; 0 when there is none.
long GetGlobalInteger(const char* name);
// The stored text itself (not a copy) of a String global; null for a
// missing global or one of another type.
char* GetGlobalString(const char* name);
void DeleteGlobalValue(const char* name);
// The global item of that name, or null.
GlobalValueItem* FindGlobalValue(const char* name);
