// Replays every input of the compiled-file fuzzer's corpus through the fuzz
// entry, with and without a valid header, loaded in each of the three ways,
// with every class of the engine and one context for all inputs as the
// fuzzer has them: under the sanitizers, any crash, leak or endless read
// fails the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/modules/engine_modules.h"
#include "fuzz/compiled_fuzz_entry.h"
#include "tests/support/fuzz_corpus.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(CompiledFuzzCorpus, EveryInputIsLoadedWithAndWithoutAHeaderInEveryWay) {
  const std::vector<std::filesystem::path> inputs = FuzzCorpusInputs("fuzz_compiled");
  ASSERT_GE(inputs.size(), 10u);
  RegisterEngineModules();
  compile_fuzz::CompileHost host;
  TempFolder work;
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    std::string bytes = ReadFuzzCorpusInput(input);
    ASSERT_GE(bytes.size(), 2u);
    for (uint8_t way = 0; way < 3; ++way) {
      for (uint8_t header = 0; header < 2; ++header) {
        bytes[0] = char((uint8_t(bytes[0]) & ~7) | (way << 1) | header);
        EXPECT_EQ(compiled_fuzz::RunCompiledFuzzInput(host, work.Path(), reinterpret_cast<const uint8_t*>(bytes.data()),
                                                      bytes.size()),
                  0);
      }
    }
  }
}

}  // namespace
