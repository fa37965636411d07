/*
 * Counts heap use by standing in for the malloc family and passing each call on to glibc. The
 * entry points report blocks to Took and Gave, which change the shared atomic counters only while
 * a tally is open. HeapTally's constructor zeroes and opens them, Use reads them, and its
 * destructor stops the counting.
 */
#include "bench/heap_tally.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>

// glibc's own allocator, under the names it keeps for programs that put a
// malloc of their own in front of it.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<bool> g_open{false};
std::atomic<uint64_t> g_allocations{0};
// Goes negative when blocks from before the tally are freed: after freeing 64 usable bytes and
// taking 100, it stands at 36, and so does the peak.
std::atomic<int64_t> g_held{0};
std::atomic<int64_t> g_peak{0};

void Took(void* block) {
  if (!block || !g_open.load(std::memory_order_relaxed)) return;
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  const int64_t held = g_held.fetch_add(int64_t(malloc_usable_size(block)), std::memory_order_relaxed) +
                       int64_t(malloc_usable_size(block));
  int64_t peak = g_peak.load(std::memory_order_relaxed);
  // A failed exchange reloads peak, so the loop ends once another thread has stored a higher one.
  while (held > peak && !g_peak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
  }
}

void Gave(void* block) {
  if (block && g_open.load(std::memory_order_relaxed))
    g_held.fetch_sub(int64_t(malloc_usable_size(block)), std::memory_order_relaxed);
}

}  // namespace

extern "C" {

void* malloc(size_t size) {
  void* block = __libc_malloc(size);
  Took(block);
  return block;
}

void* calloc(size_t count, size_t size) {
  void* block = __libc_calloc(count, size);
  Took(block);
  return block;
}

void* realloc(void* block, size_t size) {
  // The old block's size must be read before the call, which may release it.
  Gave(block);
  void* moved = __libc_realloc(block, size);
  // A failed realloc keeps the old block.
  Took(moved ? moved : (size ? block : nullptr));
  return moved;
}

void free(void* block) {
  Gave(block);
  __libc_free(block);
}

void* memalign(size_t alignment, size_t size) {
  void* block = __libc_memalign(alignment, size);
  Took(block);
  return block;
}

void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }

int posix_memalign(void** out, size_t alignment, size_t size) {
  void* block = memalign(alignment, size);
  if (!block) return ENOMEM;
  *out = block;
  return 0;
}

}  // extern "C"

namespace bench {

HeapTally::HeapTally() {
  g_allocations = 0;
  g_held = 0;
  g_peak = 0;
  // Opened last, so that counting starts from zeroed counters.
  g_open = true;
}

HeapTally::~HeapTally() { g_open = false; }

HeapUse HeapTally::Use() const { return {g_allocations.load(), g_peak.load()}; }

}  // namespace bench
