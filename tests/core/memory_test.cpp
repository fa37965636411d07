/*
 * Checks that the count of live blocks follows allocation, reallocation and release, measured from
 * a starting value, since other code in the process may hold blocks of its own.
 */
#include "engine/core/memory.h"

#include <gtest/gtest.h>

TEST(Memory, BlocksInUseCountsWhatIsAllocatedAndNotFreed) {
  const long blocks = MemBlocksInUse();
  void* block = MemAlloc(16);
  char* text = NewString("text");
  ASSERT_NE(block, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(MemBlocksInUse(), blocks + 2);
  block = MemRealloc(block, 4096);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(MemBlocksInUse(), blocks + 2) << "a moved block is still one block";
  void* fresh = MemRealloc(nullptr, 8);
  EXPECT_EQ(MemBlocksInUse(), blocks + 3) << "reallocating nothing makes a block";
  MemFree(fresh);
  MemFree(block);
  MemFree(text);
  MemFree(nullptr);
  EXPECT_EQ(MemBlocksInUse(), blocks);
}
