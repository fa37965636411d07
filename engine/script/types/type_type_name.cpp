/*
 * Handles values that name a class, as a pointer to the class in an instance and as an owned copy
 * of its name in a value. Conversion turns type names and texts into the value form, and a text
 * passes only if its class derives from `constraint`.
 */
#include "engine/script/types/type_type_name.h"

#include "engine/core/memory.h"
#include "engine/script/script_context.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"

TypeTypeName::TypeTypeName(const char* name)
    : ObjType(kValueTypeName, name, KernelType(kKernelAny)), constraint(KernelType(kKernelAny)) {}

TypeTypeName::TypeTypeName(const char* name, NamedObject* owner)
    : ObjType(kValueTypeName, name, owner, KernelType(kKernelAny)), constraint(KernelType(kKernelAny)) {}

// The check against `this` ends the recursion for a type constrained to itself.
ObjType* TypeTypeName::GetFaceType() {
  if (!constraint || constraint == this) return this;
  return constraint->GetFaceType();
}

bool TypeTypeName::AcceptType(ObjType* from) {
  if (!from) return false;
  return from == KernelType(kKernelString) || (constraint && from->IsSubtypeOf(constraint));
}

// Answers 1 for a converted name, 0 for an absent value where the constraint is an object class,
// -3 for an absent value elsewhere and -1 when nothing fits.
long TypeTypeName::InstanceConvertFrom(TaggedValue& out, TaggedValue& in, NamedObject*) {
  if (!in.tag) {
    const bool objects = constraint && IsObjectCode(constraint->GetValueType());
    out.tag = objects ? constraint : nullptr;
    out.value = ZeroValue();
    return objects ? 0 : -3;
  }
  ObjType* typeType = KernelType(kKernelType);
  if (typeType && in.Type() == typeType) {
    out.tag = in.tag;
    out.value = ZeroValue();
    // `out` owns a text of its own, so `in` can be freed independently.
    out.value.s = in.value.s ? NewString(in.value.s) : nullptr;
    return 1;
  }
  if (in.Kind() == kValueString && in.value.s && g_scriptContext && typeType) {
    ObjType* named = g_scriptContext->GetObjectClass(in.value.s);
    if (named && named != KernelType(kKernelVoid) && constraint && named->IsSubtypeOf(constraint)) {
      out.tag = typeType;
      out.value = ZeroValue();
      // The name is taken from the class found, not from the text that was looked up.
      out.value.s = NewString(named->Name());
      return 1;
    }
  }
  out.tag = nullptr;
  out.value = ZeroValue();
  return -1;
}

void TypeTypeName::ValueName(DynamicString& out, void* address, NamedObject*) {
  if (!address) return;
  auto* named = static_cast<ObjType*>(LoadPointer(address));
  if (!named) {
    out.PutString("null");
    return;
  }
  out.PutString("class ");
  out.PutString(named->Name());
}
