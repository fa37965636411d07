// Replays every input of the markup fuzzer's corpus through its entry, as a
// new document and continuing a paragraph, each as a string and as the text
// of a file: under the sanitizers,
// any crash, leak, endless read or broken rule fails the test.
#include <gtest/gtest.h>

#include "fuzz/markup_fuzz_entry.h"
#include "tests/modules/fuzz_corpus_replay.h"

namespace {

TEST(HypertextMarkupFuzzCorpus, EveryInputReadsAndWritesSafely) {
  const int failed = testing_support::ReplayFuzzCorpus(
      "fuzz_markup", 1, 4, [](uint8_t first, int way) { return uint8_t((first & ~3) | way); },
      markup_fuzz::RunMarkupFuzzInput);
  EXPECT_EQ(failed, 0);
}

}  // namespace
