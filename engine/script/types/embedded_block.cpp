#include "engine/script/types/embedded_block.h"

#include <cstring>

#include "engine/core/memory.h"
#include "engine/script/types/obj_type.h"

unsigned GetEmbeddedBlock(ObjType* type, void* address, TaggedValue& out, unsigned char deepCopy) {
  out.tag = type;
  out.value = ZeroValue();
  if (!address) return 0;
  out.value.p = address;
  if (deepCopy) {
    TaggedValue source(type, out.value);
    out.value.p = nullptr;
    if (DeepCopy(out, source) < 0) out.value.p = nullptr;
  }
  return type->StaticSize();
}

bool SetEmbeddedBlock(ObjType* type, void* address, TaggedValue& in, NamedObject* owner, unsigned bytes) {
  // Storing the instance into itself: clearing it first would free what it holds.
  if (!address || in.value.p == address) return false;
  const ValueType kind = in.Kind();
  // Only blocks (or "$NULL") are stored; a number is no instance of a block type.
  if (kind != kValueNull && !IsPointerKind(kind)) return false;
  const bool hasBlock = kind != kValueNull && in.value.p;
  void* block = nullptr;
  bool copied = false;
  if (hasBlock && in.Type() == type) {
    block = in.value.p;
  } else if (hasBlock) {
    // A block of another layout is never copied byte for byte.
    TaggedValue converted(type, ZeroValue());
    if (DeepCopy(converted, in) < 0 || !converted.value.p) return false;
    block = converted.value.p;
    copied = true;
  }
  type->ClearInstanceValue(address, owner, 1);
  if (!block) return false;
  std::memcpy(address, block, bytes);
  MemFree(block);
  if (copied) ClearVal(in.tag, in.value, false);
  in.value.p = nullptr;
  return true;
}
