// Native methods: an ObjFrozenClass is a method of a native class whose
// body is a native function. A call gathers the arguments into a temporary
// Dictionary, one ObjectValue per parameter of the chosen interface, named
// after the parameter and converted to its type, and hands it to the
// native.
#pragma once

#include "engine/script/types/obj_type.h"

class ObjFrozenClass : public ObjClass {
 public:
  // A method of `ownerClass` (its child); its super type is the result
  // type (null: no result).
  ObjFrozenClass(const char* name, ObjType* ownerClass, ObjType* result, NativeFunction function);

  unsigned long ExprCategory() override { return kCategoryFrozenClass; }
  bool IsFrozenClass() override { return true; }
  // Answers 1 without a native or when an argument is refused (the native
  // is then not called); otherwise what the native answers.
  unsigned long Call(ObjEnvironment* env, NamedObject* self, ObjExprTuple* args, TypeIO* io, TaggedValue& result,
                     NamedObject* scope, NamedObject* owner) override;

  unsigned long reserved = 0;
  NativeFunction native;
};
