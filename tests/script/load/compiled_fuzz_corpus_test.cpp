// Replays every input of the compiled-file fuzzer's corpus through the fuzz
// entry, with and without a valid header: under the sanitizers, any crash,
// leak or endless read fails the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/compiled_fuzz_entry.h"
#include "tests/support/fuzz_corpus.h"

namespace {

TEST(CompiledFuzzCorpus, EveryInputIsReadWithAndWithoutAHeader) {
  const std::vector<std::filesystem::path> inputs = FuzzCorpusInputs("fuzz_compiled");
  ASSERT_GE(inputs.size(), 10u);
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    std::string bytes = ReadFuzzCorpusInput(input);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(compiled_fuzz::RunCompiledFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    bytes[0] = char(uint8_t(bytes[0]) ^ 1);
    EXPECT_EQ(compiled_fuzz::RunCompiledFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  }
}

}  // namespace
