// Fonts: character stepping in the byte styles, the word and line-break
// rules, and measuring text with blanks, tabs and a position under x.
#include "engine/platform/draw/font_node.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/font_node_fonts.h"
#include "engine/platform/draw/font_types.h"
#include "engine/platform/draw/win_draw_device.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "tests/platform/draw/arial_test_font.h"

namespace {

// Checks how FontNode steps through text and measures it, on a font made anew for each test, so a
// test may change char_set, style or extraSpacing without touching the next one. The character set
// override lies outside the font, so the destructor sets it back to 0. Most expected widths are
// built from Width of shorter pieces or from the extents the font handle reports. A wrong sum of
// pieces therefore shows up without fixed pixel numbers in the tests.
class FontNodeTest : public ::testing::Test {
 protected:
  FontNodeTest() : font(testing_support::NewArialTestFont(16)) {}
  ~FontNodeTest() override {
    CharSetOverride() = 0;
    TreeNode::Free(font);
  }

  // The count comes from strlen, so Width only suits text without zero bytes; two-byte text has to
  // pass its own count.
  float Width(const char* s) { return font->StringSize(s, int(std::strlen(s))).w; }

  // Declared before font, so it exists when the constructor makes the font and is still there when
  // the destructor frees it.
  ScriptContext context;
  FontNode* font = nullptr;
};

TEST_F(FontNodeTest, WordsAndUnbreakableRuns) {
  struct Case {
    const char* text;
    int word;  // -1: no word
    // Length up to the next allowed line break. In "well-known" the word ends before the hyphen
    // (4) but the break comes after it (5); in "{x}" the opening brace goes with the word (2) and
    // the closing one with the run (3).
    int run;
  } cases[] = {
      {"ab_1 x", 4, 4}, {" x", 2, 2},    {"\tx", -1, -1},     {"", -1, -1},    {"well-known", 4, 5}, {"a(b", 1, 1},
      {"(a", 2, 2},     {"ab, c", 2, 3}, {"\xE9\xE8z", 2, 1}, {"x\xE9", 1, 1}, {"9a-b", 2, 3},       {"{x}", 2, 3},
  };
  for (const Case& c : cases) {
    // No case expects -7, so a call that found a word without setting len would fail.
    int len = -7;
    const char* end = font->GetWordInString(c.text, len);
    EXPECT_EQ(end ? len : -1, c.word) << c.text;
    if (end) {
      EXPECT_EQ(end, c.text + len);
    }
    end = font->NextCharAfterWord(c.text, len);
    EXPECT_EQ(end ? len : -1, c.run) << c.text;
  }
  // A hyphen is no separator even though a word stops before it and a line may break after it.
  EXPECT_FALSE(FontNode::IsSeperator('-'));
  EXPECT_FALSE(FontNode::IsSeperator('_'));
  EXPECT_TRUE(FontNode::IsSeperator('.'));
  EXPECT_TRUE(FontNode::IsSeperator(' '));
}

TEST_F(FontNodeTest, DoubleByteCharactersStepAsOne) {
  font->char_set = kCharSetShiftJis;
  EXPECT_EQ(font->CodeByteStyle(), 3);
  // The text ends in a lead byte with no second byte. The step from 1 must stop at 2, the
  // terminator, and not take the terminator as the second half.
  const char* lastLead = "a\x82";
  int pos = 1;
  EXPECT_TRUE(font->NextChar(lastLead, pos));
  EXPECT_EQ(pos, 2);
  EXPECT_FALSE(font->NextChar(lastLead, pos));

  const char* text = "\x82\xA0x\xB1";  // one double-byte character, a letter, a kana
  pos = 2;
  EXPECT_TRUE(font->PreviousChar(text, pos));
  EXPECT_EQ(pos, 0);
  // Index 1 lies inside the double-byte character, so it moves on to 2, where the next one starts.
  EXPECT_EQ(font->AdjustIndex(text, 1), 2);
  EXPECT_EQ(font->NumOfChars(text), 3);
  const char* cursor = text;
  // The lead byte becomes the high half, 0x82 then 0xA0 giving 0x82A0, and the cursor moves past
  // both bytes.
  EXPECT_EQ(font->GetChar(cursor), 0x82A0u);
  EXPECT_EQ(cursor, text + 2);
  EXPECT_FALSE(font->IsLeadByte(0xB1));

  int len = 0;
  EXPECT_NE(font->GetWordInString("\x82\xA0\x82\xA1\xB1", len), nullptr);
  EXPECT_EQ(len, 4);  // double-byte characters stop before half-width kana
  // The word above took both double-byte characters, but a line may break after each one, so the
  // run is a single character of 2 bytes.
  font->NextCharAfterWord("\x82\xA0\x82\xA1", len);
  EXPECT_EQ(len, 2);

  // The application's override wins over the font's own set.
  CharSetOverride() = 1;
  // char_set still holds Shift-JIS here, so the 1 can only come from the override.
  EXPECT_EQ(font->CodeByteStyle(), 1);
  CharSetOverride() = kCharSetUnicode;
  EXPECT_EQ(font->CodeByteStyle(), 2);
  // Two bytes per character with the high byte first, closed by a two-byte zero. NumOfChars counts
  // 4 characters, while the word "ab" has length 4 because lengths are in bytes.
  const char units[] = {0, 'a', 0, 'b', 0, ' ', 0, 'c', 0, 0};
  EXPECT_EQ(font->NumOfChars(units), 4);
  font->GetWordInString(units, len);
  EXPECT_EQ(len, 4);
}

TEST_F(FontNodeTest, StringSizeSumsCharacterAdvances) {
  ASSERT_NE(font->fontHandle, nullptr);
  const os::TextSize pixels = font->fontHandle->TextExtent("Hello");
  // One pixel is added once to the whole string, not to each character.
  EXPECT_FLOAT_EQ(Width("Hello"), GEO_SCALAR_X(pixels.width + 1));
  EXPECT_FLOAT_EQ(font->StringSize("Hello", 5).h, font->Height());
  // A count past the terminator measures up to it.
  EXPECT_FLOAT_EQ(font->StringSize("Hello", 50).w, Width("Hello"));
  font->extraSpacing = 0.25f;
  // Spacing goes between characters: five characters have four gaps, so 4 * 0.25 is added.
  EXPECT_FLOAT_EQ(Width("Hello"), GEO_SCALAR_X(pixels.width + 1) + 4 * 0.25f);
  font->style |= kFontMeasureByAverage;
  // When measuring by average the spacing counts for each character, the last included, and no
  // extra pixel is added.
  EXPECT_FLOAT_EQ(Width("Hello"), 5 * (font->AverageWidth() + 0.25f));
}

// The kept advances of the bytes measure as the font measures the same
// text, kerned pairs and characters above 127 included, whether the table
// is being filled or is full.
TEST_F(FontNodeTest, KeptAdvancesMeasureAsTheFont) {
  ASSERT_NE(font->fontHandle, nullptr);
  for (const char* text : {"AV", "To", "Wa", "AVAVAV", "caf\xe9 na\xefve", "LT\tAY"}) {
    const os::TextSize pixels = font->fontHandle->TextExtent(text);
    EXPECT_FLOAT_EQ(Width(text), GEO_SCALAR_X(pixels.width + 1)) << text;
    EXPECT_FLOAT_EQ(Width(text), Width(text)) << text;
  }
  // A pair measures as the sum of its characters: no pair is narrowed.
  const os::TextSize a = font->fontHandle->TextExtent("A");
  const os::TextSize v = font->fontHandle->TextExtent("V");
  // Adding Width("A") and Width("V") would count the extra pixel twice, so the raw extents are
  // summed instead.
  EXPECT_FLOAT_EQ(Width("AV"), GEO_SCALAR_X(a.width + v.width + 1));
}

TEST_F(FontNodeTest, MixedStringsAdvanceToTabStops) {
  const float sp = Width(" ");
  EXPECT_FLOAT_EQ(font->GetMixedStringSize("abc", 0, 4).w, 0);
  // Words and blanks are measured piece by piece. Each piece carries its own extra pixel, so the
  // total is not the same as Width("ab cd").
  EXPECT_FLOAT_EQ(font->GetMixedStringSize("ab cd", 5, 4).w, Width("ab") + sp + Width("cd"));
  // "a" is about one blank wide: the tab fills up to four blanks.
  const float a = Width("a");
  // Rounds the width to whole blanks. In column 1 the tab adds 4 - 1 = 3 blanks; exactly on a
  // stop, as in column 4, it adds a full 4.
  const long column = long(a / sp + 0.5f);
  EXPECT_FLOAT_EQ(font->GetMixedStringSize("a\tb", 3, 4).w, a + float(4 - column % 4) * sp + Width("b"));
  // Only the bytes up to n of a word count; byte 30 has no width.
  EXPECT_FLOAT_EQ(font->GetMixedStringSize("abcdef", 3, 4).w, Width("abc"));
  EXPECT_FLOAT_EQ(font->GetMixedStringSize("a\x1e", 2, 4).w, a);
}

TEST_F(FontNodeTest, PositionInTextFollowsTheMeasuredPrefixes) {
  const char* text = "Hello world";
  EXPECT_EQ(font->GetPosInText(text, 0, 4, true), 0);
  EXPECT_EQ(font->GetPosInText(nullptr, 1, 4, true), 0);
  EXPECT_EQ(font->GetPosInText(text, 100, 4, true), 11);
  for (int i = 1; i <= 4; ++i) {
    const float before = font->StringSize(text, i - 1).w;
    const float through = font->StringSize(text, i).w;
    const float late = through - (through - before) / 4;  // second half of character i-1
    // The point lies three quarters of the way through the character. With true the nearer edge
    // wins, giving i; with false the index of the character under the point is kept, i - 1.
    EXPECT_EQ(font->GetPosInText(text, late, 4, true), i) << i;
    EXPECT_EQ(font->GetPosInText(text, late, 4, false), i - 1) << i;
  }
  // A blank: up to its middle the index of the blank.
  const float word = Width("Hello");
  const float sp = Width(" ");
  EXPECT_EQ(font->GetPosInText(text, word + sp / 4, 4, true), 5);
  EXPECT_EQ(font->GetPosInText(text, word + sp * 0.75f, 4, true), 6);
}

TEST_F(FontNodeTest, SkippingBlanksAndTabsCountsColumns) {
  const float sp = Width(" ");
  int count = 0;
  float width = 0;
  int columns = 4;
  const char* text = "  \t x";
  EXPECT_EQ(font->SkipBlankTab(text, count, width, columns), text + 4);
  EXPECT_EQ(count, 4);
  // Two blanks reach column 2, the tab fills to 4 and the last blank makes 5, though only four
  // characters were passed.
  EXPECT_FLOAT_EQ(width, 5 * sp);
  const char* blankTab = " \tx";
  EXPECT_EQ(font->SkipBlank(blankTab, count, width), blankTab + 1);
  EXPECT_EQ(count, 1);
  const char* lines = " \n\tx";
  EXPECT_EQ(font->SkipBlankTabReturn(lines, count, width, 3), lines + 3);
  // Five blanks fit one for the blank, one for the newline and a full tab of three. A tab filling
  // up from column 2 would add one and give three.
  EXPECT_FLOAT_EQ(width, 5 * sp);
  font->SkipWhiteSpace("\r \x01x", count, width, 2);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(font->SkipBlank(nullptr, count, width), nullptr);
}

TEST_F(FontNodeTest, StockFontsAndLocks) {
  NamedObject* list = new NamedObject(0, "fonts");
  FontNode* fallback = LoadStockFonts(list);
  ASSERT_NE(fallback, nullptr);
  EXPECT_TRUE(fallback->isStock);
  EXPECT_GT(fallback->Height(), 0);
  EXPECT_EQ(fallback->weight, 400);
  fallback->Unlock();
  // Reaching a count of 0 does not free the font: it is read and locked again right after.
  EXPECT_EQ(fallback->lockCount, 0);
  fallback->Lock();
  EXPECT_EQ(fallback->lockCount, 1);
  font->style |= kFontOverlappingStrokes;
  // The font has the overlapping flag in both calls; the 0x8000 passed in is what turns the answer
  // to false.
  EXPECT_FALSE(font->IsXorStroke(0x8000));
  EXPECT_TRUE(font->IsXorStroke(0));
  TreeNode::Free(list);
}

TEST_F(FontNodeTest, TheDeviceMeasuresAndTurnsFontNodesWithTheirOwnFonts) {
  FontNodeFonts fonts;
  SetDeviceFonts(&fonts);
  WinDrawDevice device;
  device.CreateDeviceBitmap(8, 8);
  const WH measured = device.TextInfo("Hello", 5, font);
  EXPECT_FLOAT_EQ(measured.w, Width("Hello"));
  EXPECT_EQ(fonts.CharBytes(font, "ab"), 1);
  EXPECT_EQ(fonts.CharBytes(font, ""), 0);
  EXPECT_EQ(fonts.TransformedFont(nullptr, 2, 0), nullptr);
  FontNode* big = fonts.TransformedFont(font, 2, 90);
  ASSERT_NE(big, nullptr);
  // The same scale and angle must give the same node, not an equal copy.
  EXPECT_EQ(fonts.TransformedFont(font, 2, 90), big) << "kept for the next text";
  EXPECT_NEAR(fonts.Angle(big), 90, 0.01);
  EXPECT_GT(big->Height(), font->Height() * 1.5f);
  EXPECT_NE(fonts.TransformedFont(font, 3, 0), big);
}

}  // namespace
