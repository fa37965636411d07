// Tables of a class's native methods, registered in table order.
#pragma once

#include <initializer_list>
#include <optional>

#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

// A parameter: its name, the name of its type ("String" when none is given)
// and its default, a value of that type, when it has one.
struct NativeParameter {
  const char* name;
  const char* type = "String";
  std::optional<Value> byDefault = std::nullopt;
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
