// The X client data fuzz target's corpus replayed through its entry, each
// input read by every reader: under the sanitizers, any fault or broken
// rule fails the test.
#include <gtest/gtest.h>

#include "fuzz/x_client_data_fuzz_entry.h"
#include "tests/support/fuzz_corpus.h"

namespace {

TEST(XClientDataFuzzCorpus, EveryInputReadsSafelyInEveryReader) {
  const auto inputs = FuzzCorpusInputs("fuzz_x_client_data");
  ASSERT_GE(inputs.size(), 10u);
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    std::string bytes = ReadFuzzCorpusInput(input);
    ASSERT_FALSE(bytes.empty());
    for (uint8_t reader = 0; reader < 4; ++reader) {
      bytes[0] = char(reader);
      EXPECT_EQ(
          x_client_data_fuzz::RunXClientDataFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    }
  }
}

}  // namespace
