// Replays every input of the object text fuzzer's corpus through the fuzz
// entry, read in each of its ways, with every class of the engine and one
// context for all inputs as the fuzzer has them: under the sanitizers, any
// crash, leak, endless load or object that does not survive a write and a
// second read fails the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/modules/engine_modules.h"
#include "fuzz/object_text_fuzz_entry.h"
#include "tests/support/fuzz_corpus.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(ObjectTextFuzzCorpus, EveryInputReadsAndSurvivesARoundTripInEveryWay) {
  const std::vector<std::filesystem::path> inputs = FuzzCorpusInputs("fuzz_object_text");
  ASSERT_GE(inputs.size(), 10u);
  RegisterEngineModules();
  compile_fuzz::CompileHost host;
  TempFolder work;
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    std::string bytes = ReadFuzzCorpusInput(input);
    ASSERT_FALSE(bytes.empty());
    for (uint8_t way = 0; way < object_text_fuzz::kWays; ++way) {
      bytes[0] = char(way);
      EXPECT_EQ(object_text_fuzz::RunObjectTextFuzzInput(host, work.Path(),
                                                         reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                0);
    }
  }
}

}  // namespace
