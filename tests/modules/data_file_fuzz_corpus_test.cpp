// Replays every input of the data file fuzzer's corpus through the fuzz
// entry, as a data file and as a literal, with every class of the engine
// and one context for all inputs as the fuzzer has them: under the
// sanitizers, any crash, leak or endless read fails the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/modules/engine_modules.h"
#include "engine/script/types/value_blocks.h"
#include "fuzz/data_file_fuzz_entry.h"
#include "tests/modules/fuzz_corpus_replay.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(DataFileFuzzCorpus, EveryInputIsReadAsAFileAndAsALiteral) {
  RegisterEngineModules();
  compile_fuzz::CompileHost host;
  TempFolder work;
  // The top bit of the first byte: a data file, else a literal.
  testing_support::ReplayFuzzCorpus(
      "fuzz_data_file", 1, 2, [](uint8_t first, int way) { return uint8_t((first & 0x7f) | (way ? 0x80 : 0)); },
      [&](const uint8_t* data, size_t size) {
        return data_file_fuzz::RunDataFileFuzzInput(host, work.Path(), data, size);
      });
}

// A colour stream of runs holds each colour as often as its run says, up to
// the most elements a constant holds (its red, green and blue bytes in
// that order), and each element is a word of its own.
TEST(DataFileFuzzHost, AColourStreamOfRunsHoldsEveryElementOfItsRuns) {
  RegisterEngineModules();
  compile_fuzz::CompileHost host;
  const struct {
    const char* literal;
    std::vector<std::pair<uint32_t, size_t>> runs;
  } cases[] = {
      {"( 0x102030;3, 0x405060, 0x708090;2 )", {{0x302010, 3}, {0x605040, 1}, {0x908070, 2}}},
      {"( 0x102030;1000000, 0x405060;2147483647 )", {{0x302010, 1000000}, {0x605040, 48576}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.literal);
    compile_fuzz::CompileBody(std::string("c : ColorStream = ") + c.literal + ";", host.Root());
    TaggedValue colours;
    ASSERT_TRUE(host.Root()->GetAttributeValue("c", colours));
    const StreamView view = ViewStream(colours.Type(), colours.value.p);
    std::vector<std::pair<uint32_t, size_t>> runs;
    for (uint32_t i = 0; i < view.count; ++i) {
      const uint32_t colour = LoadU32(view.data + size_t(i) * 4);
      if (runs.empty() || runs.back().first != colour) runs.emplace_back(colour, 0);
      ++runs.back().second;
    }
    EXPECT_EQ(runs, c.runs);
    colours.Clearance();
    host.Clear();
  }
}

}  // namespace
