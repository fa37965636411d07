// Literals and comments, scanned with the ScriptY dialect unless a test says
// otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/script/compiler/lexica.h"
#include "engine/script/compiler/parser.h"
#include "engine/script/compiler/sy_parser.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/script_context.h"
#include "tests/script/compiler/lexer_test_util.h"

namespace {

using Keys = std::vector<std::string>;

// The fixture for tests that follow one text through several calls. Table tests make a new Lexica
// for each case instead, so errors and position from one row can't leak into the next, and borrow
// only the dialect from here.
class LiteralScanTest : public ::testing::Test {
 protected:
  // Opens the text and scans its first token.
  unsigned long First(const std::string& text) {
    // The copy keeps the characters readable after First returns, because callers pass temporaries
    // and go on calling GetSym.
    source = text;
    lexer.PushLexica(source.c_str(), 1, &dialect);
    return lexer.GetSym();
  }
  Keys Errors() const { return ErrorKeys(lexer.Errors()); }
  // GetString hands over a buffer that the caller must release with MemFree. A missing value
  // becomes "<null>" so that it can't be mistaken for an empty string.
  std::string TakeString() {
    char* s = lexer.GetString();
    std::string out = s ? s : "<null>";
    MemFree(s);
    return out;
  }
  // Copies the units out before MemFree releases the array. An empty vector could mean no value or
  // no characters, so present tells the two apart.
  std::vector<uint16_t> TakeWide(bool& present) {
    Bit16ArrayVal* w = lexer.GetWString();
    present = w != nullptr;
    std::vector<uint16_t> units(WideTextUnits(w), WideTextUnits(w) + WideTextCount(w));
    MemFree(w);
    return units;
  }

  // Declared first, so it is built before the lexer and destroyed after it. A new Lexica starts
  // with the context's plain dialect and therefore needs a context.
  ScriptContext context;
  SYParser dialect;
  Lexica lexer;
  std::string source;
};

// ---- Numbers ------------------------------------------------------------------------------

TEST_F(LiteralScanTest, NumbersGetTheirCodesValuesAndErrors) {
  // Hex values take code 72, 73 or 74 as they grow from one byte to two to four. A leading 0 means
  // octal, so 017 is 1*8+7 = 15 and 019 is rejected. Decimal 4294967295 has all 32 bits set and
  // reads back as -1, while the same bits written in hex read back as 4294967295. Codes 77 and 78
  // are float and double, and a d suffix selects the latter even for an octal integer such as
  // 017d.
  struct Case {
    const char* text;
    unsigned long code;
    // Compared only in rows without an error, so the 0 in the error rows is just a filler.
    double value;  // DoubleVal
    const char* error;
  } cases[] = {
      {"0xFF", 72, 255, nullptr},
      {"0x1FF", 73, 511, nullptr},
      {"0xffff", 73, 65535, nullptr},
      {"0x12345678", 74, 305419896, nullptr},
      {"0XFFFFFFFF", 74, 4294967295.0, nullptr},
      {"0x123456789", 71, 0, "NumTooBig"},
      {"0x", 71, 0, "HexNumErr1"},
      {"0x.5", 77, 0, "HexNumErr1"},
      {"0x1F.5", 77, 0, "NumBaseErr"},
      {"017", 71, 15, nullptr},
      {"019", 71, 0, "NumTooBig"},
      {"017.5", 77, 0, "NumBaseErr"},
      {"0", 71, 0, nullptr},
      {"0.5", 77, 0.5, nullptr},
      {"42", 71, 42, nullptr},
      {"4294967295", 71, -1, nullptr},
      {"4294967296", 71, -1, nullptr},  // beyond 32 bits: the largest value
      {"99999999999999999999999", 71, -1, nullptr},
      {"1.5", 77, 1.5, nullptr},
      {"1.5d", 78, 1.5, nullptr},
      {"1.5F", 77, 1.5, nullptr},
      {"3f", 77, 3, nullptr},
      {"3d", 78, 3, nullptr},
      {"017d", 78, 15, nullptr},
      {".25", 77, 0.25, nullptr},
      {"2e3", 77, 2000, nullptr},
      {"2E-3d", 78, 0.002, nullptr},
      {"2e+2", 77, 200, nullptr},
      {"1e", 77, 0, "NumFloatErr"},
      {"1e+", 77, 0, "NumFloatErr"},
      {"1e40", 77, HUGE_VAL, nullptr},  // beyond a float: infinite
      {"1e40d", 78, 1e40, nullptr},
      {"5.", 77, 5, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Lexica lx;
    lx.PushLexica(c.text, 1, &dialect);
    EXPECT_EQ(lx.GetSym(), c.code);
    if (c.error) {
      EXPECT_EQ(ErrorKeys(lx.Errors()), Keys{c.error});
      EXPECT_STREQ(lx.Errors()->Entries()->extra, c.error) << "undefined: the key is the message";
    } else {
      EXPECT_EQ(ErrorKeys(lx.Errors()), Keys{});
      // A token with code 77 holds only float precision, so the expected value is rounded the same
      // way first. For 1e40 both sides are then infinite.
      EXPECT_DOUBLE_EQ(lx.DoubleVal(), c.code == 77 ? double(float(c.value)) : c.value);
    }
    // Malformed numbers must be consumed whole too: nothing of "1e+" may come back as a second
    // token.
    EXPECT_EQ(lx.GetSym(), kSymEnd);
  }
}

// Short decimals are converted without the C library; every value must be
// the one its conversion gives, to the last bit, on both sides of the limits
// of that path (2^53 and 22 decimals).
TEST_F(LiteralScanTest, DecimalsGetTheCLibrarysValueToTheLastBit) {
  // A double holds integers up to 2^53 and powers of ten up to 10^22 exactly, and one division of
  // two exact values rounds only once. The rows ending in 992.0 and 993.0 lie around 2^53, and the
  // two tiny values differ by a single decimal place.
  const char* texts[] = {"0.1",        "123.456",          "0.000001",          "3.14159265358979",
                         ".7",         "5.",               "0.30000000000000004", "9007199254740992.0",
                         "9007199254740993.0", "4503599627370497.5", "0.0000000000000000000001",
                         "0.00000000000000000000001", "1.0000000000000000000000001", "25.000000"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const double wanted = std::strtod(text, nullptr);
    Lexica lx;
    const std::string asDouble = std::string(text) + "d";
    lx.PushLexica(asDouble.c_str(), 1, &dialect);
    ASSERT_EQ(lx.GetSym(), 78u);
    // EXPECT_EQ is deliberate, since EXPECT_DOUBLE_EQ would let a difference of a few last bits
    // pass.
    EXPECT_EQ(lx.GetDouble(), wanted);
    Lexica plain;
    plain.PushLexica(text, 1, &dialect);
    ASSERT_EQ(plain.GetSym(), 77u);
    // The float expected is the C library's double narrowed afterwards, not the result of a
    // separate text-to-float conversion.
    EXPECT_EQ(plain.GetFloat(), float(wanted));
  }
}

TEST_F(LiteralScanTest, IntegerAccessorsReadTheValueByCode) {
  // In these rows CharVal gives a value only for the one-byte hex number and the character
  // literal; 0xFFFF yields 0 rather than a cut-off value. IntVal drops the fraction of 7.9, gives
  // INT32_MIN for 1e20, which no 32-bit integer can hold, and 0 for a token that isn't a number.
  struct Case {
    const char* text;
    long intVal;
    uint16_t charVal;
  } cases[] = {
      {"0xFF", 255, 255}, {"0xFFFF", 65535, 0}, {"0xFFFFFFFF", -1, 0}, {"'A'", 0, 65},
      {"7.9", 7, 0},      {"-", 0, 0},          {"1e20", INT32_MIN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Lexica lx;
    lx.PushLexica(c.text, 1, &dialect);
    lx.GetSym();
    EXPECT_EQ(lx.IntVal(), c.intVal);
    EXPECT_EQ(lx.CharVal(), c.charVal);
  }
}

TEST_F(LiteralScanTest, NumbersEndBeforeTheTokensThatFollow) {
  struct Case {
    const char* text;
    std::vector<Token> tokens;
  } cases[] = {
      {"1..5", {{71, "1"}, {52, ""}, {71, "5"}}},
      {"1..n", {{71, "1"}, {52, ""}, {600, "n"}}},
      {"2ex", {{71, "2"}, {600, "ex"}}},
      {"3fx", {{71, "3"}, {600, "fx"}}},
      {"1.5dz", {{77, "1.5"}, {600, "dz"}}},
      {"1.x", {{77, "1."}, {600, "x"}}},
      {"-1", {{601, "-"}, {71, "1"}}},  // signs are operators
      {"0x1Fg", {{72, "1F"}, {600, "g"}}},
      {"a.5", {{600, "a"}, {77, ".5"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Lexica lx;
    lx.PushLexica(c.text, 1, &dialect);
    EXPECT_EQ(ScanAll(lx), c.tokens);
  }
}

TEST_F(LiteralScanTest, AHugeNumberKeepsItsFirstCharactersAndEndsCleanly) {
  // About a million digits. Only the stored text is cut at kMaxTokenLength; the remaining digits
  // are still consumed, otherwise the next symbol would be another number instead of x.
  std::string digits(1 << 20, '7');
  EXPECT_EQ(First(digits + " x"), kSymInteger);
  EXPECT_EQ(lexer.Element().length, kMaxTokenLength);
  EXPECT_EQ(lexer.IntVal(), -1);
  EXPECT_EQ(lexer.GetSym(), kSymIdentifier);
}

// ---- Strings and escapes ---------------------------------------------------------------------

TEST_F(LiteralScanTest, EscapesGiveTheirCharacters) {
  // Raw strings pass the backslashes to the lexer untouched. Octal \101 is 65, an 'A', and \377 is
  // the largest that fits a byte, so \400 (256) fails. A hex escape takes at most two digits:
  // \x4142 gives 'A' followed by the plain text 42. One bad escape costs the literal its whole
  // value.
  struct Case {
    const char* literal;
    std::string value;  // "<null>": no value
    Keys errors;
  } cases[] = {
      {R"("plain")", "plain", {}},
      {R"("")", "", {}},
      {R"("a\"b\'c\?d\\e")", "a\"b'c?d\\e", {}},
      {R"("\b\f\n\r\t\v")", "\b\f\n\r\t\v", {}},
      {R"("\101\60\7z")", std::string("A0\x07z"), {}},
      {R"("\x41\x4142\xa")", "AA42\n", {}},
      {R"("\q\%")", "\\q\\%", {}},  // no escape: the backslash and the letter
      {R"("\400")", "<null>", {"EscOct"}},
      {R"("\377")", "\xFF", {}},
      {R"("\xg")", "<null>", {"EscHexErr"}},
      {R"("\x")", "<null>", {"EscHexErr"}},
      {"\"unterminated", "<null>", {"StrNonClose"}},
      {"\"ends in an escape\\", "<null>", {"StrNonClose"}},
      {"\"ends in \\x", "<null>", {"EscHexErr", "StrNonClose"}},
      {"\"two\nlines\"", "two\nlines", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.literal);
    Lexica lx;
    lx.PushLexica(c.literal, 1, &dialect);
    // The code is kSymString even when the literal is broken; only the null value and the error
    // list show the failure.
    EXPECT_EQ(lx.GetSym(), kSymString);
    char* s = lx.GetString();
    EXPECT_EQ(s ? std::string(s) : "<null>", c.value);
    MemFree(s);
    EXPECT_EQ(ErrorKeys(lx.Errors()), c.errors);
    EXPECT_EQ(lx.GetSym(), kSymEnd);
  }
}

// Unlike names and numbers, string contents aren't cut at kMaxTokenLength.
TEST_F(LiteralScanTest, AStringOfAMegabyteIsCollectedWhole) {
  const std::string body(1 << 20, 'q');
  EXPECT_EQ(First("\"" + body + "\" next"), kSymString);
  EXPECT_EQ(TakeString(), body);
  EXPECT_EQ(lexer.GetSym(), kSymIdentifier);
}

TEST_F(LiteralScanTest, WideStringsTakeTwoBytesPerCharacterUpTo4095) {
  bool present = false;
  EXPECT_EQ(First("u\"AbCd\" x"), kSymWideString);
  // The first byte of each pair goes into the high half: 'A' (0x41) and 'b' (0x62) make 0x4162.
  // Plain character literals use the opposite order.
  EXPECT_EQ(TakeWide(present), (std::vector<uint16_t>{0x4162, 0x4364}));
  EXPECT_TRUE(present);

  // Each round of the inner loop adds one two-byte unit, so these are the longest accepted string
  // and the first one past the limit.
  for (int count : {4095, 4096}) {
    SCOPED_TRACE(count);
    std::string text = "u\"";
    for (int i = 0; i < count; ++i) text += "ab";
    text += "\"";
    Lexica lx;
    lx.PushLexica(text.c_str(), 1, &dialect);
    EXPECT_EQ(lx.GetSym(), kSymWideString);
    Bit16ArrayVal* w = lx.GetWString();
    if (count == 4095) {
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(WideTextCount(w), 4095u);
      EXPECT_EQ(WideTextUnits(w)[4094], 0x6162);
      EXPECT_EQ(ErrorKeys(lx.Errors()), Keys{});
    } else {
      EXPECT_EQ(w, nullptr);
      // An assertion rather than an expectation, because the next line indexes the first entry.
      // Only that entry is compared, so later errors from the rest of the text are allowed.
      ASSERT_FALSE(ErrorKeys(lx.Errors()).empty());
      EXPECT_EQ(ErrorKeys(lx.Errors())[0], "StrTooLong");
    }
    MemFree(w);
    ScanAll(lx);  // the rest of the input ends cleanly
  }
}

// The closed u'ab' row reports no error yet still has no wide string, since its value is read with
// GetWChar instead.
TEST_F(LiteralScanTest, UnterminatedWideLiteralsAreReported) {
  struct Case {
    const char* text;
    unsigned long code;
    Keys errors;
  } cases[] = {
      {"u\"abc", kSymWideString, {"StrNonClose"}},
      {"u\"", kSymWideString, {"StrNonClose"}},
      {"u'ab'", kSymWideChar, {}},
      {"u'ab", kSymWideChar, {"CharNoClose"}},
      {"u'", kSymWideChar, {"CharNoClose"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Lexica lx;
    lx.PushLexica(c.text, 1, &dialect);
    EXPECT_EQ(lx.GetSym(), c.code);
    EXPECT_EQ(lx.GetWString(), nullptr) << "no value";
    EXPECT_EQ(ErrorKeys(lx.Errors()), c.errors);
    EXPECT_EQ(lx.GetSym(), kSymEnd);
  }
  EXPECT_EQ(First("u'ab'"), kSymWideChar);
  EXPECT_EQ(lexer.GetWChar(), 0x6162);
}

// A lone 0xE9 is -23 as a signed byte and widens to 0xFFE9. With two bytes nothing is extended:
// 0xE9 stays low and 0xE8 goes high, giving 0xE8E9. An unclosed or overlong literal keeps the
// bytes already read, at most two, beside its error.
TEST_F(LiteralScanTest, CharactersHoldOneOrTwoBytes) {
  struct Case {
    const char* text;
    uint16_t value;
    Keys errors;
  } cases[] = {
      {"'a'", 'a', {}},
      {"'\\n'", '\n', {}},
      {"'\\''", '\'', {}},
      {"'ab'", 0x6261, {}},          // first byte low, second high
      {"'\xE9'", 0xFFE9, {}},        // one byte is sign-extended
      {"'\xE9\xE8'", 0xE8E9, {}},
      {"'abc'", 0x6261, {"CharNoClose"}},
      {"'a", 'a', {"CharNoClose"}},
      {"'", 0, {"CharNoClose"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Lexica lx;
    lx.PushLexica(c.text, 1, &dialect);
    EXPECT_EQ(lx.GetSym(), kSymChar);
    EXPECT_EQ(lx.GetBit16(), c.value);
    EXPECT_EQ(ErrorKeys(lx.Errors()), c.errors);
    // An overlong literal may leave characters behind, so the rest is drained instead of expecting
    // the end at once.
    ScanAll(lx);
  }
}

// ---- Comments ----------------------------------------------------------------------------------

TEST_F(LiteralScanTest, CommentsNestAndOnlyAnOpenInnerOneIsAnError) {
  struct Case {
    const char* text;
    std::vector<Token> tokens;
    Keys errors;
  } cases[] = {
      {"a /* b /* c */ d */ e", {{600, "a"}, {600, "e"}}, {}},
      {"a // b\ne", {{600, "a"}, {600, "e"}}, {}},
      {"a // to the end", {{600, "a"}}, {}},
      {"a /* open", {{600, "a"}}, {}},
      {"a /* outer /* inner */ still", {{600, "a"}}, {}},
      {"a /* outer /* inner", {{600, "a"}}, {"CommentErr"}},
      {"a /*/ b */ c", {{600, "a"}, {600, "c"}}, {}},
      {"a /**/ b", {{600, "a"}, {600, "b"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Lexica lx;
    lx.PushLexica(c.text, 1, &dialect);
    EXPECT_EQ(ScanAll(lx), c.tokens);
    EXPECT_EQ(ErrorKeys(lx.Errors()), c.errors);
  }
}

TEST_F(LiteralScanTest, TheCollectingCommentKeepsInnerDelimiters) {
  // First consumes x, which leaves the lexer just before the comment, where comment() has to
  // start. The text it returns lacks the outer delimiters.
  First("x  /* a /* b */ c */ y");
  std::string text;
  EXPECT_EQ(lexer.comment(text), 1);
  EXPECT_EQ(text, " a /* b */ c ");
  EXPECT_EQ(lexer.GetSym(), kSymIdentifier);
  EXPECT_STREQ(lexer.Text(), "y");

  // comment() returns 0 both for a comment that never closes and for input where no comment comes
  // next. What is left in partial isn't checked.
  Lexica open;
  open.PushLexica("x /* never closed", 1, &dialect);
  open.GetSym();
  std::string partial;
  EXPECT_EQ(open.comment(partial), 0);
  Lexica none;
  none.PushLexica("x y", 1, &dialect);
  none.GetSym();
  EXPECT_EQ(none.comment(partial), 0);
}

// ---- Bad input -----------------------------------------------------------------------------------

TEST_F(LiteralScanTest, BinaryBytesAndLongLinesEndCleanly) {
  std::string binary;
  // Starts at 1 because a zero byte would end the C string early.
  for (int i = 1; i < 256; ++i)
    if (i != 0x1A && i != 0xFF) binary += char(i);
  Lexica lx;
  lx.PushLexica(binary.c_str(), 1, &dialect);
  // A scan that got stuck on a byte would never return. Fewer tokens than bytes is a sure bound
  // here, as the letters in sequence join into names.
  EXPECT_LT(ScanAll(lx).size(), binary.size());

  const std::string longName(1 << 20, 'n');
  First(longName + " tail");
  EXPECT_EQ(lexer.Element().length, kMaxTokenLength);
  EXPECT_EQ(std::string(lexer.Text()), longName.substr(0, kMaxTokenLength));
  // The cut-off part of the long name must not come back as a second identifier.
  EXPECT_EQ(lexer.GetSym(), kSymIdentifier);
  EXPECT_STREQ(lexer.Text(), "tail");
}

TEST_F(LiteralScanTest, AFileEndingInsideAnEscapeEndsCleanly) {
  TempDir dir;
  for (const char* text : {"\"abc\\", "\"abc\\x", "\"\\1", "'\\", "u\"a"}) {
    SCOPED_TRACE(text);
    // The third argument 0 makes PushLexica open a file by path, where the other tests pass 1 for
    // text in memory. Every text is read in both byte modes.
    for (unsigned char byteMode : {0, 1}) {
      Lexica lx;
      ASSERT_EQ(lx.PushLexica(dir.Write("end.yobj", text).c_str(), 0, &dialect, byteMode), 1);
      ScanAll(lx);
      // Asking again after the scan has finished must still give the end symbol.
      EXPECT_EQ(lx.GetSym(), kSymEnd);
      EXPECT_GE(lx.Errors()->Total(), 1);
    }
  }
}

// ---- The plain dialect -----------------------------------------------------------------------------

TEST(PlainDialect, KnowsNamesNumbersStringsAndBracketsOnly) {
  ScriptContext context;
  Lexica lexer;  // starts with the context's plain dialect
  EXPECT_EQ(lexer.GetParser(), context.defaultParser.get());
  // No dialect is passed, so the default stays in force: class and and are ordinary names, and the
  // dot, slash, hash and plus yield no token at all.
  lexer.PushLexica("class and : x.y (1, 2); {} / u'ab' u\"cd\" 'c' \"s\" 0x1F # + 1.5", 1);
  EXPECT_EQ(ScanAll(lexer), (std::vector<Token>{{600, "class"},
                                                 {600, "and"},
                                                 {50, ""},
                                                 {600, "x"},
                                                 {600, "y"},
                                                 {54, ""},
                                                 {71, "1"},
                                                 {63, ""},
                                                 {71, "2"},
                                                 {55, ""},
                                                 {60, ""},
                                                 {56, ""},
                                                 {57, ""},
                                                 {80, ""},
                                                 {82, ""},
                                                 {79, ""},
                                                 {81, ""},
                                                 {72, "1F"},
                                                 {77, "1.5"}}));
}

// SetParser affects only symbols not yet scanned and returns the dialect it replaces. The same
// word and is therefore an operator under ScriptY and an identifier once the default is back.
TEST(PlainDialect, ADialectCanBeSwitchedWhileReading) {
  ScriptContext context;
  SYParser scriptY;
  Lexica lexer;
  lexer.PushLexica("a and b and", 1);
  EXPECT_EQ(lexer.GetSym(), kSymIdentifier);
  EXPECT_EQ(lexer.SetParser(&scriptY), context.defaultParser.get());
  EXPECT_EQ(lexer.GetSym(), kSymOperator);
  EXPECT_EQ(lexer.SetParser(nullptr), &scriptY);  // null: back to the default
  EXPECT_EQ(lexer.GetSym(), kSymIdentifier);
  EXPECT_EQ(lexer.GetSym(), kSymIdentifier);
  EXPECT_STREQ(lexer.Text(), "and");
}

}  // namespace
