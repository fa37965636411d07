// The polygon area fuzz target's corpus replayed through its entry: every
// input is combined and tessellated with areas that add up.
#include <gtest/gtest.h>

#include "fuzz/polygon_areas_fuzz_entry.h"
#include "tests/support/fuzz_corpus.h"

namespace {

TEST(PolygonAreasFuzzCorpus, EveryInputCombinesWithAreasThatAddUp) {
  const auto inputs = FuzzCorpusInputs("fuzz_polygon_areas");
  ASSERT_FALSE(inputs.empty());
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const std::string bytes = ReadFuzzCorpusInput(input);
    EXPECT_EQ(polygon_areas_fuzz::RunPolygonAreasFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                           bytes.size()),
              0);
  }
}

}  // namespace
