// Replays every input of the lexer fuzzer's corpus through the fuzz entry:
// under the sanitizers, any crash, leak or endless scan fails the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/script/script_context.h"
#include "fuzz/lexer_fuzz_entry.h"
#include "tests/script/compiler/lexer_test_util.h"

namespace {

TEST(LexerFuzzCorpus, EveryInputScansToItsEnd) {
  ScriptContext context;
  const std::filesystem::path corpus = std::filesystem::path(WYM_TEST_DATA) / "fuzz_lexer";
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(corpus))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_GE(inputs.size(), 10u);
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const std::string bytes = TempDir::Read(input.string());
    for (uint8_t mode = 0; mode < 8; ++mode) {
      // Each input also runs with the mode bits it was not saved with.
      std::string variant = bytes;
      if (!variant.empty()) variant[0] = char(uint8_t(variant[0]) ^ uint8_t(mode << 5) ^ uint8_t(mode & 1));
      EXPECT_EQ(lexer_fuzz::RunLexerFuzzInput(reinterpret_cast<const uint8_t*>(variant.data()), variant.size()), 0);
    }
  }
}

}  // namespace
