/*
 * Checks the text form of floating numbers: a fixed form with six decimals, and a cut that rounds
 * and drops trailing zeros.
 */
#include "engine/script/types/float_text.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

// Halves round away from zero and a carry may add a digit: "9.996000" cut to 2 places gives 10.00,
// written "10".
TEST(CutFloatingTail, CutsAndRounds) {
  const struct {
    const char* text;
    int n;
    const char* expected;
  } cases[] = {
      {"2.540000", 3, "2.54"},   {"0.999000", 2, "1"},     {"12.000000", 4, "12"}, {"1.005100", 2, "1.01"},
      {"3.700000", 0, "4"},      {"9.996000", 2, "10"},    {"-9.996000", 2, "-10"}, {"0.500000", 0, "1"},
      {"0.1249", 2, "0.12"},     {"0.125", 2, "0.13"},     {"-9.96", 1, "-10"},    {".97", 1, "1"},
      {"17", 2, "17"},           {"1.090000", 2, "1.09"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    CutFloatingTail(c.n, text);
    EXPECT_EQ(text, c.expected) << c.text << " to " << c.n;
  }
}

TEST(FixedText, UsesThePointWhateverTheLocale) {
  EXPECT_EQ(FixedText(2.5), "2.500000");
  EXPECT_EQ(FixedText(-0.125), "-0.125000");
  // setlocale answers null if this locale is not installed; the numeric locale is then unchanged
  // and needs no resetting.
  const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(FixedText(1.5), "1.500000");
  if (previous) std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
