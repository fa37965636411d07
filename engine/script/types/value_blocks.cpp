/*
 * Builds and reads stream blocks in two layouts, picked by whether the stream type's element is
 * the kernel Any type; the block does not record which, so writer and reader must agree.
 */
#include "engine/script/types/value_blocks.h"

#include "engine/core/memory.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

bool IsAnyElementStream(ObjType* streamType) {
  ObjType* element = streamType ? streamType->ElementType() : nullptr;
  return element && element == KernelType(kKernelAny);
}

StreamView ViewStream(ObjType* streamType, void* block) {
  StreamView view;
  view.anyElements = IsAnyElementStream(streamType);
  view.element = streamType ? streamType->ElementType() : nullptr;
  // A null block reads as an empty stream: count 0, null data, and the element type still taken
  // from the stream type.
  if (!block) return view;
  auto* bytes = static_cast<char*>(block);
  if (view.anyElements) {
    view.element = static_cast<ObjType*>(LoadPointer(bytes));
    view.count = LoadU32(bytes + kAnyStreamCountOffset);
    view.data = bytes + kAnyStreamHeaderSize;
  } else {
    view.count = LoadU32(bytes);
    view.data = bytes + kStreamHeaderSize;
  }
  return view;
}

size_t ElementSize(ObjType* element) { return element ? element->StaticSize() : 0; }

bool IsCharType(ObjType* type) { return type && type->GetValueType() == kValueChar; }

void* NewStreamBlock(ObjType* element, bool anyElements, uint32_t count) {
  const size_t header = anyElements ? kAnyStreamHeaderSize : kStreamHeaderSize;
  // Widening the count first keeps the product from wrapping at 32 bits. Three 4-byte elements
  // take 8 + 12 = 20 bytes, or 28 with the Any header.
  const size_t size = header + size_t(count) * ElementSize(element) + (IsCharType(element) ? 1 : 0);
  auto* block = static_cast<char*>(MemAlloc(size));
  if (!block) return nullptr;
  std::memset(block, 0, size);
  if (anyElements) {
    StorePointer(block, element);
    StoreU32(block + kAnyStreamCountOffset, count);
  } else {
    StoreU32(block, count);
  }
  return block;
}
