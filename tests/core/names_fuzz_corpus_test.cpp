// Replays every input of the names fuzzer's corpus through the fuzz entry,
// which aborts when a node is not found where it was entered or an entry
// outlives its node.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/core_context.h"
#include "fuzz/names_fuzz_entry.h"

namespace {

TEST(NamesFuzzCorpus, EveryInputRunsAndLeavesNoEntry) {
  CoreContext context;
  const std::filesystem::path corpus = std::filesystem::path(WYM_TEST_DATA) / "fuzz_names";
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(corpus))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_GE(inputs.size(), 8u);
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    std::ifstream file(input, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(names_fuzz::RunNamesFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  }
  EXPECT_EQ(context.NameTable->Count(), 0);
}

}  // namespace
