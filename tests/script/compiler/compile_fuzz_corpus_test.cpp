// Replays every input of the compiler fuzzer's corpus through the fuzz
// entry, in each of its modes: under the sanitizers, any crash, leak or
// endless compile fails the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/compile_fuzz_entry.h"
#include "tests/script/compiler/lexer_test_util.h"

namespace {

TEST(CompileFuzzCorpus, EveryInputCompilesInEveryMode) {
  const std::filesystem::path corpus = std::filesystem::path(WYM_TEST_DATA) / "fuzz_compile";
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(corpus))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_GE(inputs.size(), 10u);
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    std::string bytes = TempDir::Read(input.string());
    ASSERT_FALSE(bytes.empty());
    for (uint8_t mode = 0; mode < compile_fuzz::kModes; ++mode) {
      bytes[0] = char(mode);
      EXPECT_EQ(compile_fuzz::RunCompileFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    }
  }
}

}  // namespace
