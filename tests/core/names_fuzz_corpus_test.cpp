// Replays every input of the names fuzzer's corpus through the fuzz entry,
// which aborts when a node is not found where it was entered or an entry
// outlives its node.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/core_context.h"
#include "fuzz/names_fuzz_entry.h"
#include "tests/support/fuzz_corpus.h"

namespace {

TEST(NamesFuzzCorpus, EveryInputRunsAndLeavesNoEntry) {
  CoreContext context;
  const std::vector<std::filesystem::path> inputs = FuzzCorpusInputs("fuzz_names");
  ASSERT_GE(inputs.size(), 8u);
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const std::string bytes = ReadFuzzCorpusInput(input);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(names_fuzz::RunNamesFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  }
  EXPECT_EQ(context.NameTable->Count(), 0);
}

}  // namespace
