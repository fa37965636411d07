// The built-ins of the standard library: 215 rows in registration order,
// each with its parameters, the two kinds of registered default and its
// result type. Types are named; names beginning with '$' are made by the
// class builder:
//   "$Number"        Int, Float or Double
//   "$StringOrChar"  String or Char
//   "$Points2D"      XYScale, XYScaleStream, XYMatrix or Floats
//   "$Points3D"      XYZScale, XYZScaleStream or XYZMatrix
//   "$TypeOf:p"      the type that the argument of parameter p has
//   "$TwoStringTuple" a tuple of two unnamed Strings
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "engine/script/types/obj_type.h"

enum class LibraryDefault : uint8_t {
  kNone,
  // A CharSet naming no character set: the string built-ins then use the
  // character set of the application's current language.
  kUnsetCharSet,
  kTrue,
};

// The CharSet code that names no character set.
constexpr uint16_t kUnsetCharSet = 65535;

struct LibraryParameter {
  const char* name;
  const char* type;
  LibraryDefault defaultValue = LibraryDefault::kNone;
};

struct LibraryBuiltIn {
  const char* name;
  NativeFunction native;
  const char* result;  // null: no result
  std::initializer_list<LibraryParameter> parameters;
  // The built-in only reads its arguments and runs no script (see
  // ObjFrozenClass::lendsTexts).
  bool lendsTexts = false;
};

// Marks a built-in that only reads its arguments.
constexpr bool kLendsTexts = true;

// Every built-in, in registration order.
std::span<const LibraryBuiltIn> LibraryBuiltIns();
// The native a built-in runs: a module's registered one for a built-in that
// comes with its module (when that module is registered), else the row's.
NativeFunction BuiltInNative(const LibraryBuiltIn& builtIn);
