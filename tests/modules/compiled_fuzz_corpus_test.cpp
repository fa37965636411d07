// Replays every input of the compiled-file fuzzer's corpus through the fuzz
// entry, with and without a valid header, loaded in each of the three ways,
// with every class of the engine and one context for all inputs as the
// fuzzer has them: under the sanitizers, any crash, leak or endless read
// fails the test.
#include <gtest/gtest.h>

#include "engine/modules/engine_modules.h"
#include "fuzz/compiled_fuzz_entry.h"
#include "tests/modules/fuzz_corpus_replay.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(CompiledFuzzCorpus, EveryInputIsLoadedWithAndWithoutAHeaderInEveryWay) {
  RegisterEngineModules();
  compile_fuzz::CompileHost host;
  TempFolder work;
  // Way 0 to 5: the three ways of loading, each without and with a header.
  testing_support::ReplayFuzzCorpus(
      "fuzz_compiled", 2, 6, [](uint8_t first, int way) { return uint8_t((first & ~7) | ((way / 2) << 1) | (way % 2)); },
      [&](const uint8_t* data, size_t size) {
        return compiled_fuzz::RunCompiledFuzzInput(host, work.Path(), data, size);
      });
}

}  // namespace
