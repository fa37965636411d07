// Replays every input of the "_dir.yspc" fuzzer's corpus through
// the fuzz entry, as "_dir.yspc" and as "_view.yspc" of a folder outside
// the application, with every class of the engine and one context for all
// inputs as the fuzzer has them: under the sanitizers, any crash, leak,
// endless load or script registered to run fails the test.
#include <gtest/gtest.h>

#include <string>

#include "engine/modules/engine_modules.h"
#include "fuzz/folder_spec_fuzz_entry.h"
#include "tests/modules/fuzz_corpus_replay.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(FolderSpecFuzzCorpus, EveryInputIsReadAsDataInBothRoles) {
  RegisterEngineModules();
  compile_fuzz::CompileHost host;
  TempFolder work;
  EXPECT_EQ(testing_support::ReplayFuzzCorpus(
                "fuzz_folder_spec", 1, folder_spec_fuzz::kWays, [](uint8_t, int way) { return uint8_t(way); },
                [&](const uint8_t* data, size_t size) {
                  return folder_spec_fuzz::RunFolderSpecFuzzInput(host, work.Path(), data, size);
                }),
            0);
}

}  // namespace
