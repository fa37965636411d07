// Storage for the keys of the name table. Every named node holds a key, and
// objects made and deleted by the thousand make and free keys by the
// thousand: the allocator's per-size caches hold only a few blocks, so the
// general heap would sort and merge its free lists on every one. Short keys
// come instead from blocks of three sizes carved out of large slabs, and
// freed blocks wait in free lists of their size; longer keys go to the heap.
// A key stays where it is until it is released. Not thread-safe: the name
// table uses it under the global lock.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

class KeyStore {
 public:
  KeyStore() = default;
  ~KeyStore();
  KeyStore(const KeyStore&) = delete;
  KeyStore& operator=(const KeyStore&) = delete;

  // A copy of the `length` bytes of `key` and a zero; null when out of memory.
  char* Copy(const char* key, size_t length);
  // Gives back a key that Copy made, by the length it has.
  void Release(char* key);

 private:
  static constexpr std::array<size_t, 3> kBlockSizes = {16, 32, 64};
  static constexpr size_t kSlabSize = 64 * 1024;

  struct SizeClass {
    std::vector<char*> free;
    char* next = nullptr;  // the unused rest of the newest slab
    char* end = nullptr;
  };

  static int ClassOf(size_t bytes);
  char* Take(int sizeClass);

  std::array<SizeClass, kBlockSizes.size()> classes_;
  std::vector<std::unique_ptr<char[]>> slabs_;
};
