// Reading the arguments and writing the results of the math, colour and
// date built-ins: numbers of any kind, records and blocks by type.
#pragma once

#include <cstddef>

#include "engine/script/types/value.h"

class NativeArguments;
class ObjType;

namespace library_values {

// The argument read as a double whatever its number kind; `fallback` when
// it is not given or no number.
double NumberArg(NativeArguments* args, size_t position, double fallback = 0);
// The argument's block (a record, stream or matrix); null when not given.
void* BlockArg(NativeArguments* args, const char* name);
void* BlockArg(NativeArguments* args, size_t position);
// The argument's type; null when not given.
ObjType* TypeArg(NativeArguments* args, size_t position);

// ---- Results: the old result is freed first.
void SetValue(TaggedValue& result, ObjType* type, Value value);
void SetDouble(TaggedValue& result, double number, int slot);
// A result of the type in `slot` (or of `type`) owning `block`, which may be
// null.
void SetBlock(TaggedValue& result, int slot, void* block);
void SetBlock(TaggedValue& result, ObjType* type, void* block);
// A new zeroed block of `size` bytes holding `size` bytes from `from` (all
// zero without `from`).
void* NewBlock(size_t size, const void* from = nullptr);
}  // namespace library_values

// The definition of a built-in that reads its arguments and writes its
// result only.
#define LIBRARY_BUILTIN(name) \
  unsigned long name(NamedObject*, [[maybe_unused]] NativeArguments* args, TaggedValue& result, ObjEnvironment*)
