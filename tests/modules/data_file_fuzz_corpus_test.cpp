// Replays every input of the data file fuzzer's corpus through the fuzz
// entry, as a data file and as a literal, with every class of the engine
// and one context for all inputs as the fuzzer has them: under the
// sanitizers, any crash, leak or endless read fails the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/modules/engine_modules.h"
#include "fuzz/data_file_fuzz_entry.h"
#include "tests/support/fuzz_corpus.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(DataFileFuzzCorpus, EveryInputIsReadAsAFileAndAsALiteral) {
  const std::vector<std::filesystem::path> inputs = FuzzCorpusInputs("fuzz_data_file");
  ASSERT_GE(inputs.size(), 10u);
  RegisterEngineModules();
  compile_fuzz::CompileHost host;
  TempFolder work;
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    std::string bytes = ReadFuzzCorpusInput(input);
    ASSERT_FALSE(bytes.empty());
    for (uint8_t way : {0x00, 0x80}) {
      bytes[0] = char((uint8_t(bytes[0]) & 0x7f) | way);
      EXPECT_EQ(data_file_fuzz::RunDataFileFuzzInput(host, work.Path(), reinterpret_cast<const uint8_t*>(bytes.data()),
                                                     bytes.size()),
                0);
    }
  }
}

}  // namespace
