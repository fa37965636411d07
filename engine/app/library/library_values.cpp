/*
 * Reads built-in arguments into plain C++ values and writes typed results. An argument counts as
 * given only when it exists and carries a type tag; otherwise the readers answer with a fallback
 * or null. The setters all end in one function that clears the old result before storing the new
 * one.
 */
#include "engine/app/library/library_values.h"

#include <cstring>

#include "engine/core/memory.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace library_values {

namespace {

bool Given(const TaggedValue* v) { return v && v->tag; }

}  // namespace

double NumberArg(NativeArguments* args, size_t position, double fallback) {
  TaggedValue* v = object_natives::ValueArg(args, position);
  if (!Given(v)) return fallback;
  Value out = ZeroValue();
  // A negative answer from the conversion means failure, so text that is no number gives the
  // fallback, not a partly written value.
  return ConvertVal(kValueDouble, v->Kind(), out, v->value) >= 0 ? out.d : fallback;
}

void* BlockArg(NativeArguments* args, const char* name) {
  TaggedValue* v = object_natives::ValueArg(args, name);
  return Given(v) ? v->value.p : nullptr;
}

void* BlockArg(NativeArguments* args, size_t position) {
  TaggedValue* v = object_natives::ValueArg(args, position);
  return Given(v) ? v->value.p : nullptr;
}

ObjType* TypeArg(NativeArguments* args, size_t position) {
  TaggedValue* v = object_natives::ValueArg(args, position);
  return Given(v) ? v->Type() : nullptr;
}

void SetValue(TaggedValue& result, ObjType* type, Value value) {
  // Clearing comes first, so `value` must not point to anything that the old result still owns.
  result.Clearance();
  result = TaggedValue(type, value);
}

void SetDouble(TaggedValue& result, double number, int slot) {
  Value v = ZeroValue();
  v.d = number;
  SetValue(result, KernelType(slot), v);
}

void SetBlock(TaggedValue& result, ObjType* type, void* block) {
  Value v = ZeroValue();
  v.p = block;
  SetValue(result, type, v);
}

void SetBlock(TaggedValue& result, int slot, void* block) { SetBlock(result, KernelType(slot), block); }

void* NewBlock(size_t size, const void* from) {
  void* block = MemAlloc(size);
  if (!block) return nullptr;
  // `from` must have `size` readable bytes.
  if (from)
    std::memcpy(block, from, size);
  else
    std::memset(block, 0, size);
  return block;
}

}  // namespace library_values
