// The network-play fuzz targets' corpora replayed through their entries:
// under the sanitizers, any fault or broken rule fails the test.
#include <gtest/gtest.h>

#include "fuzz/play_fuzz_entry.h"
#include "tests/support/fuzz_corpus.h"

namespace {

TEST(PlayFuzzCorpus, EveryStreamAndDatagramReadsSafely) {
  struct Corpus {
    const char* name;
    int (*run)(const uint8_t*, size_t);
  };
  for (const Corpus& corpus : {Corpus{"fuzz_play_frames", play_fuzz::RunFramesFuzzInput},
                               Corpus{"fuzz_play_discovery", play_fuzz::RunDiscoveryFuzzInput}}) {
    const auto inputs = FuzzCorpusInputs(corpus.name);
    ASSERT_GE(inputs.size(), 10u) << corpus.name;
    for (const auto& input : inputs) {
      SCOPED_TRACE(input.filename().string());
      const std::string bytes = ReadFuzzCorpusInput(input);
      ASSERT_FALSE(bytes.empty());
      EXPECT_EQ(corpus.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    }
  }
}

}  // namespace
