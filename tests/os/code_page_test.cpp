// Code pages: 8-bit text to characters and back, and to and from the UTF-8
// of window titles, key characters and the X clipboard.
#include "engine/os/code_page.h"

#include <gtest/gtest.h>

namespace os {
namespace {

TEST(CodePageTest, Windows1252) {
  const CodePage& cp = CodePage::ForCharset(Charset::Ansi);
  EXPECT_EQ(&CodePage::System(), &cp);
  EXPECT_EQ(cp.Decode("\x80\xE9" "A\x81"), (std::u32string{0x20AC, 0xE9, 'A', 0x81}));
  EXPECT_EQ(cp.Encode(U"\u20AC\u00E9A\u4E00"), "\x80\xE9" "A?");
  EXPECT_EQ(cp.ToUtf8("caf\xE9"), "caf\xC3\xA9");
  EXPECT_EQ(cp.FromUtf8("caf\xC3\xA9 \xFF"), "caf\xE9 \x3F");
  EXPECT_FALSE(cp.IsMultiByte());
}

TEST(CodePageTest, MultiByteCodePages) {
  const CodePage& sjis = CodePage::ForCharset(Charset::ShiftJis);
  EXPECT_TRUE(sjis.IsMultiByte());
  EXPECT_TRUE(sjis.IsLeadByte(0x82));
  EXPECT_FALSE(sjis.IsLeadByte(0xB1));  // half-width katakana
  EXPECT_EQ(sjis.Decode("a\x82\xA0\xB1"), (std::u32string{'a', 0x3042, 0xFF71}));
  EXPECT_EQ(sjis.Decode("\x82"), std::u32string{0xFFFD});  // a lead byte without its trail
  EXPECT_EQ(sjis.Encode(U"\u3042b"), "\x82\xA0" "b");
  EXPECT_EQ(CodePage::ForCharset(Charset::Russian).Decode("\xC0"), std::u32string{0x410});
  EXPECT_EQ(CodePage::ForCharset(Charset::Greek).Encode(U"\u03A9"), "\xD9");
}

TEST(CodePageTest, TextRoundTripsThroughUtf8AndLackingCharactersBecomeQuestionMarks) {
  const CodePage& ansi = CodePage::ForCharset(Charset::Ansi);
  EXPECT_EQ(ansi.ToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(ansi.FromUtf8("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xE9 \x80");
  EXPECT_EQ(ansi.ToUtf8(""), "");
  // 0x81 is undefined in Windows-1252 and keeps its number, as on Windows.
  EXPECT_EQ(ansi.ToUtf8("a\x81" "b"), "a\xC2\x81" "b");
  // Cyrillic has no byte in Windows-1252, but one in Windows-1251.
  EXPECT_EQ(ansi.FromUtf8("x\xD0\x96y"), "x?y");
  EXPECT_EQ(CodePage::ForCharset(Charset::Russian).FromUtf8("\xD0\x96"), "\xC6");
}

TEST(CodePageTest, EachBrokenUtf8CharacterBecomesOneQuestionMark) {
  const struct {
    const char* utf8;
    const char* bytes;
  } cases[] = {
      {"a\xFF" "b", "a?b"},                 // a byte that never leads
      {"a\x80\xBF" "b", "a??b"},            // continuation bytes without a lead
      {"a\xE2\x82" "b", "a?b"},             // a character cut short
      {"a\xE2\x82", "a?"},                  // cut short by the end
      {"\xC0\xAF", "?"},                    // an overlong '/'
      {"\xE0\x80\xAF", "?"},                // another overlong '/'
      {"\xED\xA0\x80" "c", "?c"},           // a surrogate
      {"\xF4\x90\x80\x80" "d", "?d"},       // beyond U+10FFFF
      {"\xF0\x9F\x98\x80" "e", "?e"},       // whole, but lacking in the code page
  };
  const CodePage& ansi = CodePage::ForCharset(Charset::Ansi);
  for (const auto& c : cases) EXPECT_EQ(ansi.FromUtf8(c.utf8), c.bytes) << c.utf8;
}

TEST(CodePageTest, NumberNamingNoCharsetGivesWindows1252) {
  // 29 would share a slot with Vietnamese if the number were folded.
  const CodePage& unknown = CodePage::ForCharset(Charset(29));
  EXPECT_EQ(&unknown, &CodePage::ForCharset(Charset::Ansi));
  EXPECT_EQ(unknown.ToUtf8("\xE9"), "\xC3\xA9");
  EXPECT_EQ(CodePage::ForCharset(Charset::Vietnamese).Name(), "CP1258");
  EXPECT_EQ(&CodePage::ForCharset(Charset(255)), &unknown);
}

TEST(CodePageTest, Utf8OfCharacters) {
  EXPECT_EQ(EncodeUtf8(U"\u20AC"), "\xE2\x82\xAC");
  EXPECT_EQ(EncodeUtf8(U"\U0001F600"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(EncodeUtf8(U"A\u00E9"), "A\xC3\xA9");
  // No scalar values: a surrogate and a number beyond U+10FFFF.
  EXPECT_EQ(EncodeUtf8(std::u32string{0xD800, 0x110000}), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(DecodeUtf8("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), (std::u32string{'A', 0xE9, 0x20AC, 0x1F600}));
}

}  // namespace
}  // namespace os
