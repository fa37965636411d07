// The file type icons fuzz target's corpus replayed through its entry, each
// input read by every reader: under the sanitizers, any fault or broken
// rule fails the test.
#include <gtest/gtest.h>

#include "fuzz/file_type_icons_fuzz_entry.h"
#include "tests/support/fuzz_corpus.h"

namespace {

TEST(FileTypeIconsFuzzCorpus, EveryInputReadsSafelyInEveryReader) {
  const auto inputs = FuzzCorpusInputs("fuzz_file_type_icons");
  ASSERT_GE(inputs.size(), 8u);
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    std::string bytes = ReadFuzzCorpusInput(input);
    ASSERT_FALSE(bytes.empty());
    for (uint8_t reader = 0; reader < 5; ++reader) {
      bytes[0] = char(reader);
      EXPECT_EQ(file_type_icons_fuzz::RunFileTypeIconsFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                                 bytes.size()),
                0);
    }
  }
}

}  // namespace
