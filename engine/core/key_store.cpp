#include "engine/core/key_store.h"

#include <sanitizer/asan_interface.h>

#include <cstring>
#include <new>

#include "engine/core/memory.h"

// Free blocks and the untouched rest of a slab are poisoned, so a key read
// after its release is still caught where the address checker runs.

KeyStore::~KeyStore() {
  for (const std::unique_ptr<char[]>& slab : slabs_) ASAN_UNPOISON_MEMORY_REGION(slab.get(), kSlabSize);
}

int KeyStore::ClassOf(size_t bytes) {
  for (size_t i = 0; i < kBlockSizes.size(); ++i)
    if (bytes <= kBlockSizes[i]) return int(i);
  return -1;
}

char* KeyStore::Take(int sizeClass) {
  SizeClass& c = classes_[size_t(sizeClass)];
  const size_t size = kBlockSizes[size_t(sizeClass)];
  char* block = nullptr;
  if (!c.free.empty()) {
    block = c.free.back();
    c.free.pop_back();
  } else {
    if (c.next == c.end) {
      char* slab = new (std::nothrow) char[kSlabSize];
      if (!slab) return nullptr;
      slabs_.emplace_back(slab);
      ASAN_POISON_MEMORY_REGION(slab, kSlabSize);
      c.next = slab;
      c.end = slab + kSlabSize;
    }
    block = c.next;
    c.next += size;
  }
  ASAN_UNPOISON_MEMORY_REGION(block, size);
  return block;
}

char* KeyStore::Copy(const char* key, size_t length) {
  const int sizeClass = ClassOf(length + 1);
  char* copy = sizeClass < 0 ? NewString(length) : Take(sizeClass);
  if (!copy) return nullptr;
  if (length) std::memcpy(copy, key, length);
  copy[length] = 0;
  return copy;
}

void KeyStore::Release(char* key) {
  if (!key) return;
  const int sizeClass = ClassOf(std::strlen(key) + 1);
  if (sizeClass < 0) {
    MemFree(key);
    return;
  }
  const size_t size = kBlockSizes[size_t(sizeClass)];
  ASAN_POISON_MEMORY_REGION(key, size);
  classes_[size_t(sizeClass)].free.push_back(key);
}
