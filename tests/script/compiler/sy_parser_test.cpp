/*
 * Checks how the script dialect turns text into symbol codes and how codes and operator texts are
 * then classified. The lexing cases go through Scan, which puts a dialect behind a lexer and
 * collects the tokens, while the keyword, priority and symbol-class functions are called directly.
 * Many expected codes stand as bare numbers, so a renumbered symbol fails here even if the named
 * constants still agree with each other. Longer lists of cases sit in tables, and SCOPED_TRACE
 * names the row that failed.
 */
#include "engine/script/compiler/sy_parser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/script/compiler/lexica.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/script_context.h"
#include "tests/script/compiler/lexer_test_util.h"

namespace {

// The lexer gets only the address of the dialect, so the dialect is declared first and destroyed
// last.
std::vector<Token> Scan(const char* text) {
  SYParser dialect;
  Lexica lexer;
  lexer.PushLexica(text, 1, &dialect);
  return ScanAll(lexer);
}

// Words, operators and numbers keep their text in the token, while separators and strings carry a
// code and an empty text. Operators join only where the dialect knows the pair: "x:=1" gives one
// ":=", but "x=-1" gives "=" and "-" apart. In "a...b" the first two points become code 52 and the
// third is left as an operator. The bytes \r, \x7f and \x80 end a word and leave no token.
TEST(SYParser, ScansOperatorsSeparatorsAndWords) {
  ScriptContext context;
  struct Case {
    const char* text;
    std::vector<Token> tokens;
  } cases[] = {
      {"a::b", {{600, "a"}, {51, ""}, {600, "b"}}},
      {"a:b", {{600, "a"}, {50, ""}, {600, "b"}}},
      {"x:=1", {{600, "x"}, {601, ":="}, {71, "1"}}},
      {"x=-1", {{600, "x"}, {601, "="}, {601, "-"}, {71, "1"}}},
      {"x==-1", {{600, "x"}, {601, "=="}, {601, "-"}, {71, "1"}}},
      {"a=>b", {{600, "a"}, {601, "="}, {601, ">"}, {600, "b"}}},
      {"a.b", {{600, "a"}, {601, "."}, {600, "b"}}},
      {"a+.b", {{600, "a"}, {601, "+"}, {601, "."}, {600, "b"}}},
      {"a.=b", {{600, "a"}, {601, "."}, {601, "="}, {600, "b"}}},
      {"a...b", {{600, "a"}, {52, ""}, {601, "."}, {600, "b"}}},
      // A ":" that must end before the next character is a plain operator.
      {"a:<b", {{600, "a"}, {601, ":"}, {601, "<"}, {600, "b"}}},
      {"<- -> +> <+ .+ !~ &&= <<= +=", {{601, "<-"}, {601, "->"}, {601, "+>"}, {601, "<+"}, {601, ".+"},
                                       {601, "!~"}, {601, "&&="}, {601, "<<="}, {601, "+="}}},
      {"#+[=]]", {{601, "#"}, {601, "+"}, {601, "["}, {601, "="}, {601, "]"}, {601, "]"}}},
      {"a/b", {{600, "a"}, {601, "/"}, {600, "b"}}},
      {"( ) { } , ; begin end", {{54, ""}, {55, ""}, {56, ""}, {57, ""}, {63, ""}, {60, ""}, {56, ""}, {57, ""}}},
      {"a and b or not c has d",
       {{600, "a"}, {601, "&&"}, {600, "b"}, {601, "||"}, {601, "!"}, {600, "c"}, {601, "?"}, {600, "d"}}},
      {"AND And", {{600, "AND"}, {600, "And"}}},
      {"a\rb\x7f\x80" "c", {{600, "a"}, {600, "b"}, {600, "c"}}},
      {"u\"ab\" u'cd' ux u", {{82, ""}, {80, ""}, {600, "ux"}, {600, "u"}}},
      {"$x @y \\z", {{601, "$"}, {600, "x"}, {601, "@"}, {600, "y"}, {601, "\\"}, {600, "z"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Scan(c.text), c.tokens);
  }
}

// After a capital N the rest of the word matches in either case, as "NuLl" shows, but after a
// small n it does not: "nULL" is a plain identifier with code 600.
TEST(SYParser, KeywordsAreExactButNullTakesCapitals) {
  ScriptContext context;
  struct Case {
    const char* word;
    unsigned long code;
  } cases[] = {
      {"class", 101},  {"object", 102}, {"func", 106},     {"extern", 109},    {"root", 134},
      {"do", 140},     {"assume", 150}, {"return", 154},   {"otherwise", 163}, {"at", 166},
      {"in", 170},     {"null", 171},   {"NULL", 171},     {"Null", 171},      {"NuLl", 171},
      {"nULL", 600},   {"NULLS", 600},  {"Class", 600},    {"Type", 183},      {"type", 600},
      {"predefine", 185}, {"MAX_VALUE", 83}, {"MIN_VALUE", 84}, {"NaN", 85}, {"NEGATIVE_INFINITY", 86},
      {"POSITIVE_INFINITY", 87}, {"begin", 56}, {"end", 57}, {"classy", 600}, {"_", 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // ScriptYKeyWord may write into its argument, so the word is copied out of the constant table.
    // The longest entries have 17 characters and a terminator, which fits in 32 bytes.
    char text[32];
    std::strcpy(text, c.word);
    EXPECT_EQ(ScriptYKeyWord(text, 1), c.code);
    EXPECT_EQ(Scan(c.word).at(0).code, c.code);
  }
}

TEST(SYParser, WordOperatorsAreRewrittenOnlyWhenAsked) {
  // The rewrite happens in place: with 0 the buffer still reads "and", with 1 it becomes "&&".
  char text[8] = "and";
  EXPECT_EQ(ScriptYKeyWord(text, 0), kSymOperator);
  EXPECT_STREQ(text, "and");
  EXPECT_EQ(ScriptYKeyWord(text, 1), kSymOperator);
  EXPECT_STREQ(text, "&&");
  std::strcpy(text, "has");
  SYParser dialect;
  // The dialect's own keyword test rewrites the word too, as the call with 1 does.
  EXPECT_EQ(dialect.isKeyword(text), kSymOperator);
  EXPECT_STREQ(text, "?");
}

// A smaller number binds tighter: "*" with 4 comes before "+" with 5, and "=" with 12 comes last.
// Texts that are no operator, such as "x" or the empty string, answer 11.
TEST(SYParser, OperatorPrioritiesBindAsTheTableSays) {
  struct Case {
    const char* text;
    long priority;
  } cases[] = {
      {".", 1},    {"[", 1},   {"]", 11},  {"++", 3},  {"--", 3},  {"*", 4},   {"&", 4},   {"%", 4},
      {"+", 5},    {"^", 5},   {"|", 5},   {"<<", 6},  {"+>", 6},  {"<+", 6},  {"==", 7},  {">=", 7},
      {"not", 7},  {"&&", 8},  {"and", 8}, {"||", 9},  {"or", 9},  {"?", 10},  {"has", 10}, {"=", 12},
      {":=", 12},  {"<<=", 12}, {"+>=", 12}, {"<+=", 11}, {"!", 11}, {"~", 11}, {"::", 11}, {"..", 11},
      {"->", 11},  {"x", 11},  {"nor", 11}, {"", 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(operatorPriority(c.text), c.priority);
  }
}

TEST(SYParser, SymbolClassesDecideWhatStartsAConstruct) {
  // Starts at 7, which is neither of the expected answers, so the 0 checked after the first call
  // must have been written by it.
  unsigned char compound = 7;
  EXPECT_TRUE(isStatementSy(kSymIf, compound));
  EXPECT_EQ(compound, 0);
  EXPECT_TRUE(isStatementSy(kSymWhile, compound));
  EXPECT_EQ(compound, 1);
  EXPECT_TRUE(isStatementSy(152, compound));
  EXPECT_EQ(compound, 1);
  EXPECT_TRUE(isStatementSy(kSymLBrace, compound));
  EXPECT_FALSE(isStatementSy(kSymIdentifier, compound));
  EXPECT_EQ(compound, 0);
  for (unsigned long code : {71ul, 74ul, 75ul, 76ul}) EXPECT_TRUE(isIntegerSy(code)) << code;
  for (unsigned long code : {70ul, 77ul}) EXPECT_FALSE(isIntegerSy(code)) << code;
  for (unsigned long code : {54ul, 71ul, 82ul, 124ul, 125ul, 600ul, 601ul}) EXPECT_TRUE(isExpressionStartSy(code)) << code;
  for (unsigned long code : {55ul, 83ul, 171ul, 599ul}) EXPECT_FALSE(isExpressionStartSy(code)) << code;
  EXPECT_TRUE(isClassKey(101));
  EXPECT_FALSE(isClassKey(103));
  EXPECT_TRUE(isClassName(601));
  EXPECT_FALSE(isClassName(599));
  for (unsigned long code : {112ul, 113ul, 114ul, 115ul, 120ul, 121ul, 126ul}) EXPECT_TRUE(isClassSpecifier(code)) << code;
  EXPECT_FALSE(isClassSpecifier(116));
  EXPECT_TRUE(isNameSpecSy(117));
  EXPECT_FALSE(isNameSpecSy(119));
}

TEST(SYParser, TheDialectsTestsClassifyCharacters) {
  SYParser dialect;
  EXPECT_EQ(dialect.Separator('"'), 62u);
  EXPECT_EQ(dialect.Separator('\''), 61u);
  EXPECT_EQ(dialect.Separator('x'), kSymNone);
  EXPECT_TRUE(dialect.isSeparatorOperatorChar('#'));
  EXPECT_FALSE(dialect.isSeparatorOperatorChar('+'));
  EXPECT_FALSE(dialect.AlwaysAssumeSimpleExpr());
  EXPECT_TRUE(dialect.isExpressionSeparator(60));
  EXPECT_FALSE(dialect.isExpressionSeparator(600));
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
  // end.
  for (int c = 0x80; c < 0x100; ++c) {
    EXPECT_FALSE(dialect.isIdentChar(static_cast<unsigned char>(c)));
    EXPECT_FALSE(dialect.isOperatorChar(static_cast<unsigned char>(c)));
  }
}

TEST(SYParser, OperatorsBeginningWithAPointOrSlashSkipTheTemporaryKeyword) {
  ScriptContext context;
  SYParser dialect;
  Lexica lexer;
  // Three GetSym calls read the three operators. The first "./" stays an operator although it is
  // the temporary keyword at that moment; the second only has to be passed to reach "+", which
  // does answer as the temporary keyword.
  lexer.PushLexica("./ ./ +", 1, &dialect);
  lexer.PushTempKey("./");
  EXPECT_EQ(lexer.GetSym(), kSymOperator);
  lexer.PopTempKey();
  lexer.PushTempKey("+");
  lexer.GetSym();
  EXPECT_EQ(lexer.GetSym(), kSymTempKey);
}

}  // namespace
