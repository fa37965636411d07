// Replays every input of the lexer fuzzer's corpus through the fuzz entry:
// under the sanitizers, any crash, leak or endless scan fails the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/script/script_context.h"
#include "fuzz/lexer_fuzz_entry.h"
#include "tests/support/fuzz_corpus.h"

namespace {

TEST(LexerFuzzCorpus, EveryInputScansToItsEnd) {
  ScriptContext context;
  const std::vector<std::filesystem::path> inputs = FuzzCorpusInputs("fuzz_lexer");
  ASSERT_GE(inputs.size(), 10u);
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const std::string bytes = ReadFuzzCorpusInput(input);
    for (uint8_t mode = 0; mode < 8; ++mode) {
      // Each input also runs with the mode bits it was not saved with.
      std::string variant = bytes;
      if (!variant.empty()) variant[0] = char(uint8_t(variant[0]) ^ uint8_t(mode << 5) ^ uint8_t(mode & 1));
      EXPECT_EQ(lexer_fuzz::RunLexerFuzzInput(reinterpret_cast<const uint8_t*>(variant.data()), variant.size()), 0);
    }
  }
}

}  // namespace
