// The largest single heap block asked for while a piece of code runs, as
// the address sanitizer sees it: tests show that a small file never makes
// a reader reserve a huge picture. Without the sanitizer nothing is seen.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WYM_WATCH_ALLOCATIONS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define WYM_WATCH_ALLOCATIONS 1
#endif

#ifdef WYM_WATCH_ALLOCATIONS
// The sanitizer runtime's own interface (its header ships with clang only).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace allocation_watch {

inline std::atomic<bool> watching{false};
inline std::atomic<size_t> largest{0};

#ifdef WYM_WATCH_ALLOCATIONS
inline void OnMalloc(const volatile void*, size_t size) {
  if (!watching.load(std::memory_order_relaxed)) return;
  size_t seen = largest.load(std::memory_order_relaxed);
  while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
  }
}
inline void OnFree(const volatile void*) {}
#endif

// Whether blocks can be watched in this build.
inline bool Available() {
#ifdef WYM_WATCH_ALLOCATIONS
  return true;
#else
  return false;
#endif
}

// The largest block asked for while `run` ran (0 when nothing was seen).
inline size_t LargestBlockDuring(const std::function<void()>& run) {
#ifdef WYM_WATCH_ALLOCATIONS
  // Hooks cannot be removed again: installed once, they watch only while
  // the flag is up.
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
  (void)installed;
#endif
  largest = 0;
  watching = true;
  run();
  watching = false;
  return largest;
}

}  // namespace allocation_watch
