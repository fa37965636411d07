#include "engine/core/memory.h"

#include <cstdlib>
#include <cstring>

void* MemAlloc(size_t size) { return std::malloc(size ? size : 1); }

void* MemRealloc(void* block, size_t size) { return std::realloc(block, size ? size : 1); }

void MemFree(void* block) { std::free(block); }

size_t MemCopy(void* destination, const void* source, size_t size) {
  if (size) std::memmove(destination, source, size);
  return size;
}

char* NewString(size_t length) { return static_cast<char*>(MemAlloc(length + 1)); }

char* NewString(const char* text) {
  if (!text) text = "";
  return NewString(std::strlen(text), text);
}

char* NewString(size_t length, const char* from) {
  char* copy = NewString(length);
  if (!copy) return nullptr;
  if (length) std::memcpy(copy, from, length);
  copy[length] = 0;
  return copy;
}
