// Test support: a context whose kernel types are the ones the kernel
// registers, plus the class "Object" that native classes derive from, and
// helpers to read stream and array blocks.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/script/script_context.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/type_array.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_io.h"
#include "engine/script/types/type_numeric.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/type_stream.h"
#include "engine/script/types/type_super.h"
#include "engine/script/types/type_tuple.h"
#include "engine/script/types/type_type_name.h"

namespace testing_support {

struct TypeClassKernel {
  TypeClassKernel() {
    RegisterKernelValueTypes();
    g_scriptContext->KernelTypes[kKernelObject] = new ObjClass("Object", KernelType(kKernelAnyObject));
    null = g_scriptContext->GetObjectClass("$NULL");
    int10 = KernelType(kKernelInt10);
    int100 = KernelType(kKernelInt100);
    ints = static_cast<TypeStream*>(KernelType(kKernelIntegers));
    strings = static_cast<TypeStream*>(KernelType(kKernelStrings));
    float3 = static_cast<TypeArray*>(KernelType(kKernelFloat3));
    float4 = static_cast<TypeArray*>(KernelType(kKernelFloat4));
  }

  ObjType* null;
  ObjType* int10;
  ObjType* int100;
  TypeStream* ints;
  TypeStream* strings;
  TypeArray* float3;
  TypeArray* float4;
};

// The text form of the instance at `address`.
inline std::string TextOf(ObjType* type, void* address) {
  DynamicString out;
  type->ValueName(out, address, nullptr);
  return out.Text();
}

// A super type of the given members, laid out.
inline TypeSuper* MakeSuper(const char* name, std::initializer_list<ObjType*> members) {
  auto* super = new TypeSuper(name);
  for (ObjType* m : members) super->AddElement(m);
  super->Initialize();
  return super;
}

}  // namespace testing_support
