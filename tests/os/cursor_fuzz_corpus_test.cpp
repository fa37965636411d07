// The cursor fuzz target's corpus replayed through its entry: every input
// is read without a fault and what the reader accepts is a usable picture.
#include <gtest/gtest.h>

#include "fuzz/cursor_fuzz_entry.h"
#include "tests/support/fuzz_corpus.h"

namespace {

TEST(CursorFuzzCorpus, EveryInputReadsSafely) {
  const auto inputs = FuzzCorpusInputs("fuzz_cursor");
  ASSERT_FALSE(inputs.empty());
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const std::string bytes = ReadFuzzCorpusInput(input);
    EXPECT_EQ(cursor_fuzz::RunCursorFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  }
  // The well-formed cursor of the corpus is read as one red 2 x 2 frame.
  const std::string red = ReadFuzzCorpusInput(std::filesystem::path(WYM_TEST_DATA) / "fuzz_cursor" / "red_2x2.cur");
  const auto image = os::ParseCursorFile(reinterpret_cast<const uint8_t*>(red.data()), red.size());
  ASSERT_TRUE(image.has_value());
  ASSERT_EQ(image->frames.size(), 1u);
  EXPECT_EQ(image->frames[0].width, 2);
  EXPECT_EQ(image->frames[0].hot_x, 1);
}

}  // namespace
