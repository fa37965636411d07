// Replays every input of the object text fuzzer's corpus through the fuzz
// entry, read in each of its ways, with every class of the engine and one
// context for all inputs as the fuzzer has them: under the sanitizers, any
// crash, leak, endless load or object that does not survive a write and a
// second read fails the test. The fuzzer's context lives until its process
// ends, so the corpus is also replayed in a process that then exits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/modules/engine_modules.h"
#include "fuzz/fuzz_target_host.h"
#include "fuzz/object_text_fuzz_entry.h"
#include "tests/modules/fuzz_corpus_replay.h"
#include "tests/support/temp_folder.h"

namespace {

// Every input of the corpus in every way through `host`; the number of
// inputs that were empty or did not answer 0.
int ReplayCorpus(compile_fuzz::CompileHost& host, const std::string& work) {
  return testing_support::ReplayFuzzCorpus(
      "fuzz_object_text", 1, object_text_fuzz::kWays, [](uint8_t, int way) { return uint8_t(way); },
      [&](const uint8_t* data, size_t size) { return object_text_fuzz::RunObjectTextFuzzInput(host, work, data, size); });
}

TEST(ObjectTextFuzzCorpus, EveryInputReadsAndSurvivesARoundTripInEveryWay) {
  RegisterEngineModules();
  compile_fuzz::CompileHost host;
  TempFolder work;
  EXPECT_EQ(ReplayCorpus(host, work.Path()), 0);
}

// The fuzzer's own context, made on first use and destroyed at exit after
// every input (types the inputs made, with the values they hold, included):
// a sanitizer report on the way out ends the process with another status.
TEST(ObjectTextFuzzCorpusDeathTest, TheContextTheInputsLeaveGoesCleanlyAtExit) {
  TempFolder work;
  EXPECT_EXIT(std::exit(ReplayCorpus(fuzz_target::Host(), work.Path())), testing::ExitedWithCode(0), "");
}

}  // namespace
