// The replay of a fuzzer's corpus through its fuzz entry, as the tests of
// the fuzz targets that need every class of the engine run it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/fuzz_corpus.h"

namespace testing_support {

// Every input of the corpus `name` (ten at the least, each `shortest` bytes
// or more) through `run`, which answers the fuzz entry's result, once for
// each of `ways` first bytes: `firstByte(first, way)` makes the first byte
// of way `way` from the input's own first byte. A short input or a result
// other than 0 fails the test; answers how many did.
template <typename FirstByte, typename Run>
int ReplayFuzzCorpus(const char* name, size_t shortest, int ways, FirstByte firstByte, Run run) {
  const std::vector<std::filesystem::path> inputs = FuzzCorpusInputs(name);
  EXPECT_GE(inputs.size(), 10u) << "the corpus " << name;
  int failed = inputs.size() < 10 ? 1 : 0;
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    std::string bytes = ReadFuzzCorpusInput(input);
    EXPECT_GE(bytes.size(), shortest);
    if (bytes.empty() || bytes.size() < shortest) {
      ++failed;
      continue;
    }
    const auto first = uint8_t(bytes[0]);
    for (int way = 0; way < ways; ++way) {
      bytes[0] = char(firstByte(first, way));
      const int answer = run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      EXPECT_EQ(answer, 0);
      if (answer != 0) ++failed;
    }
  }
  return failed;
}

}  // namespace testing_support
