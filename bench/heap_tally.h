#pragma once
// The heap use of a piece of work in a benchmark program: the program's
// own malloc family counts, while a tally is open, the blocks allocated and
// the highest number of bytes held beyond what was held when it opened.
// Every allocation of the process goes through it: the engine's blocks,
// C++ objects and Lua's allocator alike. One tally at a time, on one thread.

#include <cstddef>
#include <cstdint>

namespace bench {

struct HeapUse {
  uint64_t allocations = 0;
  int64_t peakBytes = 0;
};

class HeapTally {
 public:
  HeapTally();
  ~HeapTally();
  HeapTally(const HeapTally&) = delete;
  HeapTally& operator=(const HeapTally&) = delete;

  HeapUse Use() const;
};

}  // namespace bench
