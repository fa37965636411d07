// Test support: a context whose kernel types are made of the built-in type
// classes (numbers, the generic tuple, super, enumeration, set, stream,
// array and interface types, the type-name type), in the order the kernel
// registers them, plus helpers to read stream and array blocks.
#pragma once

#include <string>

#include "engine/app/app_context.h"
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
    Put(kKernelAny, new ObjType(kValueAny, "Any"));
    Put(kKernelVoid, new ObjType(kValueVoid, "Void"));
    Put(kKernelNumeric, new TypeNumeric(kValueAny, "Numeric", Kernel(kKernelAny)));
    Put(kKernelIntegral, new TypeIntegral(kValueAny, "Integral", Kernel(kKernelAny)));
    Put(kKernelChar, new TypeIntegral(kValueChar, "Char", Kernel(kKernelIntegral)));
    Put(kKernelByte, new TypeIntegral(kValueByte, "Byte", Kernel(kKernelIntegral)));
    Put(kKernelWord, new TypeIntegral(kValueWord, "Word", Kernel(kKernelIntegral)));
    null = new ObjType(kValueNull, "$NULL", Kernel(kKernelAny));
    int10 = new TypeIntegral(kValueInt, "Int10", Kernel(kKernelIntegral));
    int100 = new TypeIntegral(kValueInt, "Int100", Kernel(kKernelIntegral));
    Put(kKernelInt, new TypeIntegral(kValueInt, "Int", Kernel(kKernelIntegral)));
    Put(kKernelFloat, new TypeNumeric(kValueFloat, "Float", Kernel(kKernelNumeric)));
    Put(kKernelDouble, new TypeNumeric(kValueDouble, "Double", Kernel(kKernelNumeric)));
    Put(kKernelString, new ObjType(kValueString, "String", Kernel(kKernelAny)));
    Put(kKernelTuple, new TypeTuple);
    Put(kKernelSuper, new TypeSuper);
    Put(kKernelEnum, new TypeEnum);
    Put(kKernelSet, new TypeSet);
    Put(kKernelStream, new TypeStream);
    Put(kKernelArray, new TypeArray);
    Put(kKernelIO, new TypeIO);
    Put(kKernelType, new TypeTypeName("Type"));
    ints = new TypeStream("Integers", Kernel(kKernelInt));
    strings = new TypeStream("Strings", Kernel(kKernelString));
    float3 = new TypeArray("Float3", Kernel(kKernelFloat), 3);
    float4 = new TypeArray("Float4", Kernel(kKernelFloat), 4);
    Put(kKernelAnyObject, new ObjClass("AnyObject", Kernel(kKernelAny)));
    Put(kKernelObject, new ObjClass("Object", Kernel(kKernelAnyObject)));
  }
  static void Put(int slot, ObjType* type) { g_appContext->KernelTypes[slot] = type; }
  static ObjType* Kernel(int slot) { return KernelType(slot); }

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

}  // namespace testing_support
