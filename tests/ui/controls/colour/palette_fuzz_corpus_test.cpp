// The palette fuzz target's corpus replayed through its entry: every input
// is read without a fault, and the well-formed palettes give their colours.
#include <gtest/gtest.h>

#include "fuzz/palette_fuzz_entry.h"
#include "tests/support/fuzz_corpus.h"

namespace {

TEST(PaletteFuzzCorpus, EveryInputReadsSafely) {
  const auto inputs = FuzzCorpusInputs("fuzz_palette");
  ASSERT_FALSE(inputs.empty());
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const std::string bytes = ReadFuzzCorpusInput(input);
    EXPECT_EQ(palette_fuzz::RunPaletteFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  }
  PaletteData palette;
  std::string error;
  const auto corpus = std::filesystem::path(WYM_TEST_DATA) / "fuzz_palette";
  ASSERT_TRUE(ReadPaletteFile((corpus / "script_block.ypl").c_str(), palette, error)) << error;
  ASSERT_EQ(palette.colours.size(), 1u) << "the script block is skipped, its colour kept";
  ASSERT_TRUE(ReadPaletteFile((corpus / "warm.ypl").c_str(), palette, error)) << error;
  EXPECT_EQ(palette.colours.size(), 2u);
}

}  // namespace
