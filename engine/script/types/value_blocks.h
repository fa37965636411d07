// Layout of the heap blocks that values of kinds 26, 28, 32 and 33 point to,
// and of the elements inside tuple, array and stream blocks. Pointers inside
// blocks are whole 64-bit pointers; stream headers are padded so that the
// elements after them stay aligned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class ObjType;

// Counted blocks (Bit8ArrayVal, Bit16ArrayVal, kind 32): a 32-bit count, then data.
constexpr size_t kCountedHeaderSize = 4;
// Stream block: a 32-bit count (padded), then the elements.
constexpr size_t kStreamHeaderSize = 8;
// Stream block of "Any" elements: the element type, the count (padded), then the elements.
constexpr size_t kAnyStreamHeaderSize = 16;
constexpr size_t kAnyStreamCountOffset = 8;

inline uint32_t LoadU32(const void* at) {
  uint32_t v;
  std::memcpy(&v, at, sizeof v);
  return v;
}
inline void StoreU32(void* at, uint32_t v) { std::memcpy(at, &v, sizeof v); }
inline void* LoadPointer(const void* at) {
  void* p;
  std::memcpy(&p, at, sizeof p);
  return p;
}
inline void StorePointer(void* at, const void* p) { std::memcpy(at, &p, sizeof p); }

// What a stream block holds, read through its stream type.
struct StreamView {
  ObjType* element = nullptr;  // the element type (from the block for "Any" streams)
  uint32_t count = 0;
  char* data = nullptr;  // the first element
  bool anyElements = false;
};

// Whether a stream type keeps its element type in each block.
bool IsAnyElementStream(ObjType* streamType);
StreamView ViewStream(ObjType* streamType, void* block);
// Bytes one element occupies inside a block.
size_t ElementSize(ObjType* element);
bool IsCharType(ObjType* type);
// A new stream block of `count` zeroed elements; "Char" streams get one zero
// byte after their elements. Null when memory is exhausted.
void* NewStreamBlock(ObjType* element, bool anyElements, uint32_t count);
