/*
 * Keeps the answer of GetValueType in an atomic word and frees instance blocks.
 */
#include "engine/script/types/type_tag.h"

#include "engine/core/memory.h"

void TypeTag::FreeInstance(void* block) { MemFree(block); }

ValueType TypeTag::KindAnew() {
  const ValueType kind = GetValueType();
  kindCode.store(kind, std::memory_order_relaxed);
  return kind;
}
