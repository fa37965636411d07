// The BVH fuzz target's corpus replayed through its entry: every input is
// refused with a reason or read within its bounds.
#include <gtest/gtest.h>

#include "fuzz/bvh_fuzz_entry.h"
#include "tests/support/fuzz_corpus.h"

namespace {

TEST(BvhFuzzCorpus, EveryInputIsRefusedOrReadWithinItsBounds) {
  const auto inputs = FuzzCorpusInputs("fuzz_bvh");
  ASSERT_FALSE(inputs.empty());
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const std::string bytes = ReadFuzzCorpusInput(input);
    EXPECT_EQ(bvh_fuzz::RunBvhFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  }
}

}  // namespace
