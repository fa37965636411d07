#include "engine/core/char_set_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr CharMode kSingle = CharMode::kSingleByte;
constexpr CharMode kDouble = CharMode::kDoubleByte;
constexpr CharMode kUnits = CharMode::kUnicode;

// A Shift-JIS text: one two-byte character, then "x".
const std::string kShiftJis("\x82\xA0\x78");

// The bytes of UTF-16 units.
std::string Units(std::u16string_view units) {
  std::string bytes;
  for (char16_t u : units) {
    bytes.push_back(char(u & 0xFF));
    bytes.push_back(char(u >> 8));
  }
  return bytes;
}

TEST(CharSetText, ModesFollowTheCharacterSet) {
  EXPECT_EQ(CharModeOf(char_set::kUnicode), kUnits);
  for (uint16_t code : {4, 5, 6, 7}) EXPECT_EQ(CharModeOf(code), kDouble) << code;
  for (uint16_t code : {0, 1, 3, 8, 18, 65535}) EXPECT_EQ(CharModeOf(code), kSingle) << code;
}

TEST(CharSetText, DoubleByteCharactersCountAndIndex) {
  EXPECT_EQ(StrCharCount(kShiftJis, kDouble), 2);
  EXPECT_EQ(StrCharCount(kShiftJis, kSingle), 3);
  EXPECT_EQ(CharNth(kShiftJis, 0, kDouble), 0xA082);
  EXPECT_EQ(CharNth(kShiftJis, 1, kDouble), 0x78);
  EXPECT_EQ(CharNth(kShiftJis, 2, kDouble), 0);
  EXPECT_EQ(CharIndex(kShiftJis, 1, kDouble), 2);
  EXPECT_EQ(CharIndex(kShiftJis, 9, kDouble), 3);
  EXPECT_EQ(CharIndex(kShiftJis, -1, kDouble), 0);
  EXPECT_EQ(CharAt(kShiftJis, 1, kDouble), 0xFFA0);
  EXPECT_EQ(CharAt(kShiftJis, 3, kDouble), 0);
  // A lead byte at the end is one character, and no walk passes it.
  EXPECT_EQ(StrCharCount("a\x82", kDouble), 2);
  EXPECT_EQ(CharNth("a\x82", 1, kDouble), 0x82);
}

TEST(CharSetText, SingleByteCharactersAreSignExtended) {
  EXPECT_EQ(CharNth("a\xE9", 1, kSingle), 0xFFE9);
  EXPECT_EQ(CharNth("a\xE9", 2, kSingle), 0);
  EXPECT_EQ(CharNth("a\xE9", -1, kSingle), 0);
  EXPECT_EQ(CharAt("a\xE9", -1, kSingle), 0);
  EXPECT_EQ(CharIndex("abc", 2, kSingle), 2);
  EXPECT_EQ(CharIndex("abc", 2, kUnits), 4);
}

TEST(CharSetText, UnitsStayInsideTheBytesOfTheText) {
  // An odd last byte pairs with the zero byte; nothing after it is read.
  EXPECT_EQ(StrCharCount("abc", kUnits), 2);
  EXPECT_EQ(StrByteLength("abc", kUnits), 4);
  EXPECT_EQ(CharNth("abc", 1, kUnits), 0x0063);
  EXPECT_EQ(CharAt(Units(u"hi"), 1, kUnits), u'i');
  EXPECT_EQ(StrCharCount(Units(u"h\0i"), kUnits), 1);
}

TEST(CharSetText, EqualityFollowsTheModeAndCase) {
  EXPECT_TRUE(TextEqual("abc", "ABC", char_set::kDefault, true));
  EXPECT_FALSE(TextEqual("abc", "ABC", char_set::kAnsi, true));
  EXPECT_TRUE(TextEqual("abc", "ABC", char_set::kAnsi, false));
  EXPECT_FALSE(TextEqual("abc", "ABC", char_set::kUnicode, false));
  EXPECT_TRUE(TextEqual("\x82\xA0", "\x82\xA0", 4, true));
  EXPECT_FALSE(TextEqual("abc", "abcd", char_set::kDefault, false));
}

TEST(CharSetText, ContainmentFollowsTheModeAndCase) {
  EXPECT_FALSE(TextContains("abc", "B", char_set::kDefault, false));
  EXPECT_TRUE(TextContains("abc", "B", char_set::kAnsi, false));
  EXPECT_TRUE(TextContains("abc", "", char_set::kAnsi, true));
  EXPECT_FALSE(TextContains("abc", "", char_set::kAnsi, false));
  EXPECT_TRUE(TextContains(Units(u"xyz"), Units(u"y"), char_set::kUnicode, true));
  EXPECT_FALSE(TextContains("", "", char_set::kUnicode, true));
}

struct SearchCase {
  const char* text;
  const char* pattern;
  CharMode mode;
  bool checkcase;
  int first;
  int last;
};

TEST(CharSetText, FirstAndLastMatches) {
  const std::vector<SearchCase> cases = {
      {"aaa", "aa", kSingle, true, 0, 1},
      {"abcABC", "abc", kSingle, false, 0, 3},
      {"abcABC", "ABC", kSingle, true, 3, 3},
      {"abc", "", kSingle, true, -1, -1},
      {"ab", "abc", kSingle, true, -1, -1},
      {"abc", "", kDouble, true, 0, 2},
      {"", "", kDouble, true, 0, 0},
      {"abcABC", "abc", kDouble, false, 0, 0},
      {"\x82\x61\x61", "a", kDouble, true, 1, 2},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
    EXPECT_EQ(FirstIndex(c.text, c.pattern, c.mode, c.checkcase), c.first);
    EXPECT_EQ(LastIndex(c.text, c.pattern, c.mode, c.checkcase), c.last);
  }
  EXPECT_EQ(FirstIndex(Units(u"abab"), Units(u"b"), kUnits, true), 2);
  EXPECT_EQ(LastIndex(Units(u"abab"), Units(u"b"), kUnits, true), 6);
}

TEST(CharSetText, NextAndPreviousMatchesAroundAnIndex) {
  EXPECT_EQ(NextIndex("abcabc", "abc", 0, kSingle, true), 3);
  EXPECT_EQ(NextIndex("abcabc", "abc", 3, kSingle, true), -1);
  EXPECT_EQ(NextIndex("abcabc", "abc", -1, kSingle, true), -1);
  EXPECT_EQ(NextIndex("abcabc", "c", 5, kSingle, true), -1);
  EXPECT_EQ(NextIndex("abcABC", "abc", 0, kSingle, false), 3);
  EXPECT_EQ(PrevIndex("abcabc", "abc", 4, kSingle, true), 3);
  EXPECT_EQ(PrevIndex("abcabc", "abc", 3, kSingle, true), 0);
  EXPECT_EQ(PrevIndex("abcabc", "abc", 0, kSingle, true), -1);
  EXPECT_EQ(PrevIndex("abcABC", "abc", 9, kSingle, false), 3);
  EXPECT_EQ(PrevIndex("abc", "", 9, kDouble, true), 2);
  EXPECT_EQ(NextIndex(Units(u"abab"), Units(u"a"), 0, kUnits, true), 4);
  EXPECT_EQ(PrevIndex(Units(u"abab"), Units(u"a"), 4, kUnits, true), 0);
  EXPECT_EQ(PrevIndex(Units(u"abab"), Units(u"a"), 5, kUnits, true), 4);
}

TEST(CharSetText, StartAndEndTests) {
  EXPECT_FALSE(StartsWith("abc", "", kSingle, true));
  EXPECT_TRUE(StartsWith("abc", "", kDouble, true));
  EXPECT_TRUE(StartsWith("abc", "", kUnits, true));
  EXPECT_TRUE(StartsWith("abc", "AB", kSingle, false));
  EXPECT_FALSE(StartsWith("abc", "AB", kSingle, true));
  EXPECT_FALSE(StartsWith("abc", "AB", kDouble, false));
  EXPECT_TRUE(EndsWith("abc", "BC", kSingle, false));
  EXPECT_FALSE(EndsWith("bc", "abc", kDouble, true));
  EXPECT_FALSE(EndsWith("", "", kUnits, true));
  EXPECT_TRUE(StartsWith("", "", kUnits, true));
  EXPECT_TRUE(EndsWith(Units(u"abc"), Units(u"bc"), kUnits, true));
}

TEST(CharSetText, SubTextTakesBothEndsIncluded) {
  struct Case {
    const char* text;
    int start;
    int end;
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"abcdef", 3, 0, "abcd"},    {"abcdef", 3, -1, "def"},    {"abcdef", 4, 1, "bcde"},     {"abc", 0, 3, "abc"},
      {"abc", 3, 0, std::nullopt}, {"abc", 0, 4, std::nullopt}, {"abc", -1, 2, std::nullopt}, {"", 0, 0, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SubText(c.text, c.start, c.end, kSingle), c.expected) << c.text << c.start;
  EXPECT_EQ(SubText(Units(u"abcd"), 2, 0, kUnits), Units(u"bcd"));
  EXPECT_EQ(SubText(Units(u"abcd"), 2, 4, kUnits), Units(u"bc"));
  EXPECT_EQ(SubText(Units(u"abcd"), 8, 0, kUnits), std::nullopt);
  // Positions cut two-byte characters.
  EXPECT_EQ(SubText(kShiftJis, 1, 2, kDouble), "\xA0\x78");
}

TEST(CharSetText, SplitAppendAndInsert) {
  EXPECT_EQ(SplitPosition("abc", 0, kSingle), 0u);
  EXPECT_EQ(SplitPosition("abc", 2, kSingle), 2u);
  EXPECT_EQ(SplitPosition("abc", 3, kSingle), std::nullopt);
  EXPECT_EQ(SplitPosition("abc", -1, kSingle), std::nullopt);
  EXPECT_EQ(SplitPosition("", 0, kSingle), std::nullopt);
  // Units are cut whole; an odd last byte is a unit of its own.
  EXPECT_EQ(SplitPosition(Units(u"ab"), 3, kUnits), 2u);
  EXPECT_EQ(SplitPosition("abc", 3, kUnits), 2u);
  EXPECT_EQ(SplitPosition("abc", 4, kUnits), std::nullopt);
  EXPECT_EQ(AppendText("ab", "c", kSingle), "abc");
  EXPECT_EQ(AppendText("abc", Units(u"d"), kUnits), "abc" + std::string(1, '\0') + Units(u"d"));
  EXPECT_EQ(InsertText("abc", "X", 1, kSingle), "aXbc");
  for (int index : {3, 9, -1}) EXPECT_EQ(InsertText("abc", "X", index, kSingle), "abcX") << index;
  EXPECT_EQ(InsertText(Units(u"ab"), Units(u"X"), 2, kUnits), Units(u"aXb"));
}

TEST(CharSetText, ReplaceEveryMatch) {
  EXPECT_EQ(ReplaceText("aXbX", "X", "yy", kSingle, true), "ayybyy");
  EXPECT_EQ(ReplaceText("axbX", "X", "-", kSingle, false), "a-b-");
  EXPECT_EQ(ReplaceText("axbX", "X", "-", kDouble, false), "axb-");
  EXPECT_EQ(ReplaceText("aaa", "aa", "b", kSingle, true), "ba");
  EXPECT_EQ(ReplaceText("abc", "", "y", kSingle, true), "");
  EXPECT_EQ(ReplaceText("", "x", "y", kSingle, true), "");
  EXPECT_EQ(ReplaceText(Units(u"abab"), Units(u"b"), Units(u"cd"), kUnits, true), Units(u"acdacd"));
}

TEST(CharSetText, ReplaceRefusesAResultPastTheCap) {
  const std::string text(1 << 10, 'a');
  const std::string replacement(1 << 17, 'b');
  EXPECT_EQ(ReplaceText(text, "a", replacement, kSingle, true), std::nullopt);
}

TEST(CharSetText, CaseMapsOnlyAsciiLetters) {
  EXPECT_EQ(UpperText("ab\xE9z{", kSingle), "AB\xE9Z{");
  EXPECT_EQ(LowerText("AB\xC9Z@", kSingle), "ab\xC9z@");
  // Trail bytes in the letter range change too.
  EXPECT_EQ(UpperText("\x82\x61", kDouble), "\x82\x41");
  EXPECT_EQ(UpperText(Units(u"a\u6161"), kUnits), Units(u"A\u6161"));
}

TEST(CharSetText, CombineSubstitutesOnlyPercentS) {
  const std::vector<std::string_view> one = {"x"};
  const std::vector<std::string_view> two = {"x", "y"};
  EXPECT_EQ(CombineText("100% of %s", {}), "100% of %s");
  EXPECT_EQ(CombineText("a%sb", one), "axb");
  EXPECT_EQ(CombineText("%s%%%s", two), "x%y");
  // Surplus and other conversions stay as written; nothing reads past the supplements.
  EXPECT_EQ(CombineText("%s %s %d %n %5s %", one), "x %s %d %n %5s %");
}

TEST(CharSetText, PathAndFilterOfAFileDialogue) {
  using Result = std::pair<std::string, std::optional<std::string>>;
  EXPECT_EQ(PathAndFilter("(C:/data)*.txt"), (Result{"C:/data", "*.txt"}));
  EXPECT_EQ(PathAndFilter("(C:\\data)"), (Result{"C:/data", std::nullopt}));
  EXPECT_EQ(PathAndFilter("(a(b)c)d"), (Result{"a(b)c", "d"}));
  EXPECT_EQ(PathAndFilter("(open"), (Result{"open", std::nullopt}));
  EXPECT_EQ(PathAndFilter("a\\b"), (Result{"a/b", std::nullopt}));
}

TEST(CharSetText, CharArgumentTexts) {
  EXPECT_EQ(CharArgText(0xA082, kDouble), "\x82\xA0");
  EXPECT_EQ(CharArgText(0x0078, kDouble), "x");
  EXPECT_EQ(CharArgText(0xA000, kDouble), "");
  EXPECT_EQ(CharArgText(0xFF41, kSingle), "A");
  EXPECT_EQ(CharArgText(0x4100, kUnits), Units(u"\u4100"));
  EXPECT_EQ(CharArgText(0, kUnits), "");
}

}  // namespace
