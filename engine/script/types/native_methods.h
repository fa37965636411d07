// Tables of a class's native methods, registered in table order.
#pragma once

#include <initializer_list>

#include "engine/script/types/obj_type.h"

// A parameter: its name and the name of its type ("String" when none is given).
struct NativeParameter {
  const char* name;
  const char* type = "String";
};

struct NativeMethod {
  const char* name;
  const char* result;  // null: no result
  NativeFunction native;
  std::initializer_list<NativeParameter> parameters;
  // false: the method declares no parameter list at all (not even "()").
  bool hasList = true;
};

// Adds each method to `cls` with `memberFlag` (1: a native member); `typeNamed`
// finds the result and parameter types by name.
void AddNativeMethods(ObjType* cls, std::initializer_list<NativeMethod> methods, unsigned char memberFlag,
                      ObjType* (*typeNamed)(const char*));
