// The editor fuzz target's corpus replayed through its entry: every text
// file splits into lines that join back, every keyword file reads, without
// a fault; the keyword file that stops at a number keeps its first words.
#include <gtest/gtest.h>

#include "fuzz/editor_fuzz_entry.h"
#include "tests/support/fuzz_corpus.h"

namespace {

TEST(EditorFuzzCorpus, EveryInputReadsSafely) {
  const auto inputs = FuzzCorpusInputs("fuzz_editor");
  ASSERT_FALSE(inputs.empty());
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const std::string bytes = ReadFuzzCorpusInput(input);
    EXPECT_EQ(editor_fuzz::RunEditorFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  }
  const std::string keywords = ReadFuzzCorpusInput(std::filesystem::path(WYM_TEST_DATA) / "fuzz_editor" /
                                                   "keywords_stop_at_number");
  editor_fuzz::EditorInputFile file(keywords.substr(1));
  CodeKeywordSet set;
  ASSERT_TRUE(set.LoadFile(file.Path()));
  EXPECT_TRUE(set.IsKeyword("end if", 6));
  EXPECT_FALSE(set.IsKeyword("for", 3));
}

}  // namespace
