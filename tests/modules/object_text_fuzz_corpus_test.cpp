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
#include "tests/support/fuzz_corpus.h"
#include "tests/support/temp_folder.h"

namespace {

// Every input of the corpus in every way through `host`; the number of
// inputs that were empty or did not answer 0.
int ReplayCorpus(compile_fuzz::CompileHost& host, const std::string& work) {
  int failed = 0;
  for (const auto& input : FuzzCorpusInputs("fuzz_object_text")) {
    SCOPED_TRACE(input.filename().string());
    std::string bytes = ReadFuzzCorpusInput(input);
    EXPECT_FALSE(bytes.empty());
    if (bytes.empty()) ++failed;
    for (uint8_t way = 0; way < object_text_fuzz::kWays && !bytes.empty(); ++way) {
      bytes[0] = char(way);
      const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
      const int answer = object_text_fuzz::RunObjectTextFuzzInput(host, work, data, bytes.size());
      EXPECT_EQ(answer, 0);
      if (answer != 0) ++failed;
    }
  }
  return failed;
}

TEST(ObjectTextFuzzCorpus, EveryInputReadsAndSurvivesARoundTripInEveryWay) {
  ASSERT_GE(FuzzCorpusInputs("fuzz_object_text").size(), 10u);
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
