// Replays every input of the thumbnail cache fuzzer's corpus through the
// fuzz entry, with the grid written as JPEG and as PNG: under the
// sanitizers, any crash, leak, cell kept off its grid or cache that does not
// read back whole fails the test.
#include <gtest/gtest.h>

#include <string>

#include "engine/modules/engine_modules.h"
#include "fuzz/fuzz_target_host.h"
#include "fuzz/thumb_cache_fuzz_entry.h"
#include "tests/modules/fuzz_corpus_replay.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(ThumbCacheFuzzCorpus, EveryIndexAndGridIsCheckedCompletedAndReadBack) {
  RegisterEngineModules();
  compile_fuzz::CompileHost host;
  TempFolder work;
  const int failed = testing_support::ReplayFuzzCorpus(
      "fuzz_thumb_cache", 1, thumb_cache_fuzz::kWays, [](uint8_t, int way) { return uint8_t(way); },
      [&](const uint8_t* data, size_t size) {
        return thumb_cache_fuzz::RunThumbCacheFuzzInput(host, work.Path(), data, size);
      });
  EXPECT_EQ(failed, 0);
}

}  // namespace
