/*
 * Collects text in one growing block and hands it over as an engine string. While a block is held,
 * `length` stays below `capacity`, which leaves room for the terminating zero; the writers
 * allocate the block on first use and grow it before that room is gone.
 */
#include "engine/script/types/dynamic_string.h"

#include <algorithm>
#include <cstring>

#include "engine/core/memory.h"

DynamicString::~DynamicString() { MemFree(data); }

void DynamicString::Clearance() {
  MemFree(data);
  data = nullptr;
  length = capacity = 0;
}

void DynamicString::AllocBuffer(int size) {
  MemFree(data);
  data = nullptr;
  length = capacity = 0;
  if (size <= 0) return;
  data = static_cast<char*>(MemAlloc(size_t(size)));
  if (!data) return;
  data[0] = 0;
  capacity = size;
}

bool DynamicString::Grow(int by) {
  auto* grown = static_cast<char*>(MemRealloc(data, size_t(capacity) + size_t(by)));
  if (!grown) return false;
  data = grown;
  capacity += by;
  return true;
}

void DynamicString::PutChar(char c) {
  if (!data) {
    AllocBuffer(step);
    if (!data) return;
  }
  data[length++] = c;
  if (length >= capacity && !Grow(step)) {
    --length;
    return;
  }
  data[length] = 0;
}

void DynamicString::PutString(const char* text) {
  if (!text || !text[0]) return;
  const int n = int(std::strlen(text));
  if (!data) {
    AllocBuffer(step);
    if (!data) return;
  }
  // Equality grows too, for the terminator: 250 characters plus 6 fill a capacity of 256 exactly.
  if (length + n >= capacity && !Grow(std::max(step, n))) return;
  std::memcpy(data + length, text, size_t(n) + 1);
  length += n;
}

void DynamicString::PutString(const char* text, int n) {
  if (!text || n <= 0) return;
  if (!data) {
    AllocBuffer(step);
    if (!data) return;
  }
  if (length + n >= capacity && !Grow(std::max(step, n))) return;
  // The text may end before n characters: "ab" with n = 4 appends a, b and two zeros, and `length`
  // still rises by 4.
  const size_t copied = strnlen(text, size_t(n));
  std::memcpy(data + length, text, copied);
  std::memset(data + length + copied, 0, size_t(n) - copied);
  length += n;
  data[length] = 0;
}

char* DynamicString::GetString() {
  if (!data) return nullptr;
  data[length] = 0;
  char* text = NewString(size_t(length), data);
  MemFree(data);
  data = nullptr;
  length = capacity = 0;
  return text;
}
