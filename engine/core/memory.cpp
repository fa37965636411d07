/*
 * Wraps malloc, realloc and free with a count of live blocks shared by all threads, and builds the
 * string helpers on top of them.
 */
#include "engine/core/memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// Relaxed order is enough because the count guards no other data.
std::atomic<long> g_blocksInUse{0};

}  // namespace

void* MemAlloc(size_t size) {
  // Asking for at least one byte means null can only signal failure.
  void* block = std::malloc(size ? size : 1);
  if (block) g_blocksInUse.fetch_add(1, std::memory_order_relaxed);
  return block;
}

void* MemRealloc(void* block, size_t size) {
  void* moved = std::realloc(block, size ? size : 1);
  // Only a null block adds to the count; a failed resize leaves the old block valid and counted.
  if (moved && !block) g_blocksInUse.fetch_add(1, std::memory_order_relaxed);
  return moved;
}

void MemFree(void* block) {
  if (!block) return;
  g_blocksInUse.fetch_sub(1, std::memory_order_relaxed);
  std::free(block);
}

long MemBlocksInUse() { return g_blocksInUse.load(std::memory_order_relaxed); }

size_t MemCopy(void* destination, const void* source, size_t size) {
  // memmove allows the ranges to overlap.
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
