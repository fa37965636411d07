/*
 * Checks the lexer from single characters up to whole sources. PushLexica stacks a text or a file,
 * GetSym delivers its tokens one at a time until the end code, and PopLexica returns to the source
 * below. Peeking, skipping, raw content and saved statuses all move the same reading position, so
 * many tests scan on afterwards to show where it was left. Texts and files are held against each
 * other, because both must give the same tokens at the same positions.
 */
#include "engine/script/compiler/lexica.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/core/name_table.h"
#include "engine/script/compiler/sy_parser.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/script_context.h"
#include "tests/script/compiler/lexer_test_util.h"

namespace {

class LexicaTest : public ::testing::Test {
 protected:
  // A failed ASSERT leaves only this function, not the test that called it.
  void Open(const char* text) { ASSERT_EQ(lexer.PushLexica(text, 1, &dialect), 1); }

  // Members are destroyed in reverse order, so the lexer goes first, while the dialect it was
  // given and the context still exist.
  ScriptContext context;
  SYParser dialect;
  Lexica lexer;
};

// ---- The character window ----------------------------------------------------------

TEST_F(LexicaTest, ColumnsCountTabsToTheNextMultipleOfEight) {
  struct Case {
    const char* text;
    int line, column;  // of the last token
  } cases[] = {
      {"x", 1, 2},            // the first character of a source is column 2
      {"abc\ty", 1, 9},       // the counter is 4 before the tab: 8, then y
      {"abcd\ty", 1, 9},      // a tab at column 5 moves to 8
      {"abcdefg\ty", 1, 17},  // a tab at column 8 moves to 16
      {"\ty", 1, 9},
      {"a\n\nxyz", 3, 3},     // the first character of a later line is column 1
      {"a\r\nb", 2, 1},       // a carriage return starts no token and counts nothing
      {"a \xE9\x01 b", 1, 5},  // nor do control characters and bytes from 0x80
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A lexer of its own for each case lets the line and column start afresh.
    Lexica lx;
    lx.PushLexica(c.text, 1, &dialect);
    ScanAll(lx);
    // The end token leaves the position where the last token ended.
    EXPECT_EQ(lx.SourceLine(), c.line);
    EXPECT_EQ(lx.SourceColumn(), c.column);
  }
}

TEST_F(LexicaTest, TheWindowHoldsTheCurrentAndTheNextCharacter) {
  Open("ab c");
  // Before the first read there is no current character, but the next one can already be seen.
  EXPECT_EQ(lexer.CurrentChar(), 0);
  EXPECT_EQ(lexer.PeerNextChar(), 'a');
  EXPECT_EQ(lexer.NextChar(), 'a');
  EXPECT_EQ(lexer.PeerNextChar(), 'b');
  EXPECT_EQ(lexer.SourceColumn(), 2);
  lexer.RereadChar();  // the same two characters once more, counted again
  EXPECT_EQ(lexer.NextChar(), 'a');
  EXPECT_EQ(lexer.SourceColumn(), 3);
  EXPECT_EQ(lexer.NextNonSpaceChar(), 'b');
  EXPECT_EQ(lexer.PeerNonSpaceChar(), 'c');
  EXPECT_EQ(lexer.NextChar(), 'c');  // delivered again after the peek
  // At the end every further read answers 0 again.
  EXPECT_EQ(lexer.NextChar(), 0);
  EXPECT_EQ(lexer.NextChar(), 0);
}

TEST_F(LexicaTest, GetToCharStopsAtTheCharacterOrTheEnd) {
  Open("abc;def");
  // The character searched for is consumed: reading goes on with the d behind it. A character that
  // never comes costs the rest of the input and answers 0.
  EXPECT_EQ(lexer.get_to_char(';'), ';');
  EXPECT_EQ(lexer.PeerNextChar(), 'd');
  EXPECT_EQ(lexer.get_to_char('#'), 0);
}

TEST_F(LexicaTest, ControlZAndByteFFEndTheInput) {
  Open("a \x1A b");
  // The b behind the end mark is never scanned.
  EXPECT_EQ(ScanAll(lexer), (std::vector<Token>{{600, "a"}}));
  Lexica other;
  other.PushLexica("a \xFF b", 1, &dialect);
  EXPECT_EQ(ScanAll(other), (std::vector<Token>{{600, "a"}}));
}

// ---- Texts and files ------------------------------------------------------------------------

// One token as a comparison sees it: its code, text, position and value.
struct PlacedToken {
  unsigned long code;
  std::string text;
  int line, column;
  // The value is compared as raw bits, so floating-point numbers must agree exactly between two
  // scans.
  uint64_t value;
  std::string string;
  bool operator==(const PlacedToken&) const = default;
};

// Lets GoogleTest print a differing token readably.
std::ostream& operator<<(std::ostream& out, const PlacedToken& t) {
  return out << t.code << " \"" << t.text << "\" at (" << t.line << "," << t.column << ") value " << t.value
             << " \"" << t.string << "\"";
}

// Element refers to the current token, which the next GetSym replaces, so its parts are copied at
// once.
std::vector<PlacedToken> ScanPlaced(Lexica& lexer) {
  std::vector<PlacedToken> tokens;
  for (unsigned long code = lexer.GetSym(); code != kSymEnd; code = lexer.GetSym()) {
    const LexicalElement& e = lexer.Element();
    tokens.push_back({code, e.text, e.line, e.column, e.value.raw, e.string.value_or("")});
  }
  return tokens;
}

TEST_F(LexicaTest, ATextAndTheSameFileGiveTheSameTokensAndPositions) {
  const std::string source =
      "object Mesh {\n"
      "\tcount = 42; ratio = 3.25e-2; hex = 0x1F; octal = 017; half = .5; d = 2.5d;\r\n"
      "  range = 1..5; unit = 2ex; // a line comment\n"
      "/* a block /* nested */ comment */ name = \"tab\\t \\x41 \\101\";\r\n"
      "c = 'q'; w = u\"ab\"; x = a.b -> c <= -7.125;\r\r\n"
      "\t\tlast\x1A after the end";
  TempDir dir;
  const std::string path = dir.Write("same.yobj", source);
  Open(source.c_str());
  const std::vector<PlacedToken> fromText = ScanPlaced(lexer);
  Lexica fileLexer;
  ASSERT_EQ(fileLexer.PushLexica(path.c_str(), 0, &dialect), 1);
  const std::vector<PlacedToken> fromFile = ScanPlaced(fileLexer);
  // Guards the comparison below: two scans that both stopped early would also be equal.
  ASSERT_GT(fromText.size(), 50u);
  EXPECT_EQ(fromText, fromFile);
  const PlacedToken& last = fromText.back();  // after CR LF, CR CR LF and two tabs
  EXPECT_EQ(last.text, "last");
  EXPECT_EQ(last.line, 6);
  // Two tabs move the counter to 8 and then 16, and the four letters of "last" end at 20. The line
  // is 6 because the extra CR in CR CR LF counts for nothing.
  EXPECT_EQ(last.column, 20);
  EXPECT_EQ(lexer.SourceLine(), fileLexer.SourceLine());
  EXPECT_EQ(lexer.SourceColumn(), fileLexer.SourceColumn());
}

// Tokens with their positions, and the raw text of the parentheses after
// each "raw", and a saved status taken at each "back" and used at once.
std::vector<PlacedToken> ScanWithRawContent(Lexica& lexer) {
  std::vector<PlacedToken> tokens;
  for (unsigned long code = lexer.GetSym(); code != kSymEnd; code = lexer.GetSym()) {
    const LexicalElement& e = lexer.Element();
    tokens.push_back({code, e.text, e.line, e.column, e.value.raw, e.string.value_or("")});
    // The GetSym in this condition takes the opening parenthesis, which is therefore not recorded;
    // the raw content follows "raw" directly, under code 0.
    if (std::strcmp(e.text, "raw") == 0 && lexer.GetSym() == kSymLParen) {
      std::string content;
      lexer.GetParentheseContent(content);
      tokens.push_back({0, content, lexer.SourceLine(), lexer.SourceColumn(), 0, ""});
    } else if (std::strcmp(e.text, "back") == 0) {
      LexicaStatus status;
      lexer.GetStatus(status);
      // The two tokens read here are thrown away by SetStatus and delivered again by the loop, so
      // x, y and z are each recorded once.
      lexer.GetSym();
      lexer.GetSym();
      lexer.SetStatus(status);
    }
  }
  return tokens;
}

TEST_F(LexicaTest, AFileLongerThanItsReadAheadGivesTheTokensOfItsText) {
  // A file is read on in pieces of some kilobytes. Shifted by one to 48
  // blanks, its CR LF pairs (in strings and raw parentheses too) and saved
  // statuses fall on every place of a piece's end; the file gives what its
  // text with line feeds gives.
  std::string body;
  // Each round adds ten recorded tokens in a little over 40 bytes, which makes more than 9000
  // tokens in 40000 bytes.
  for (int i = 0; body.size() < 40000; ++i)
    body += "name" + std::to_string(i) + " = \"" + std::to_string(i) + "\r\n\"; raw(a,\r\n b) back x y z\r\n";
  TempDir dir;
  for (int shift = 1; shift <= 48; ++shift) {
    SCOPED_TRACE("shifted by " + std::to_string(shift));
    const std::string source = std::string(size_t(shift), ' ') + body;
    std::string text;
    // The text source gets the line feeds alone, because reading a file drops the CR of each pair,
    // also inside strings and raw content.
    for (char c : source)
      if (c != '\r') text += c;
    const std::string path = dir.Write("long.yobj", source);
    Lexica textLexer;
    textLexer.PushLexica(text.c_str(), 1, &dialect);
    Lexica fileLexer;
    ASSERT_EQ(fileLexer.PushLexica(path.c_str(), 0, &dialect), 1);
    const std::vector<PlacedToken> fromText = ScanWithRawContent(textLexer);
    const std::vector<PlacedToken> fromFile = ScanWithRawContent(fileLexer);
    ASSERT_GT(fromText.size(), 8000u);
    // Equal sizes are required first, since the loop uses one index for both lists. Comparing
    // token by token then names the first difference instead of printing thousands.
    ASSERT_EQ(fromText.size(), fromFile.size());
    for (size_t i = 0; i < fromText.size(); ++i) ASSERT_EQ(fromText[i], fromFile[i]) << "token " << i;
  }
}

// ---- Tokens ------------------------------------------------------------------------------

TEST_F(LexicaTest, APeekedTokenIsDeliveredOnceWithItsStringIntact) {
  Open("\"first\" \"second\" x");
  ASSERT_EQ(lexer.GetSym(), kSymString);
  // The peek makes the second string current. RestoreSym goes back to the first, whose value must
  // not have been lost or overwritten.
  EXPECT_EQ(lexer.PeerSym(), kSymString);
  EXPECT_EQ(lexer.RestoreSym(), kSymString);
  // GetString hands the text over to the caller, who frees it with MemFree.
  char* first = lexer.GetString();
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first, "first");
  MemFree(first);
  EXPECT_EQ(lexer.GetSym(), kSymString);  // from the push-back stack
  char* second = lexer.GetString();
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(second, "second");
  MemFree(second);
  EXPECT_EQ(lexer.GetSym(), kSymIdentifier);
  EXPECT_EQ(lexer.GetSym(), kSymEnd);
  EXPECT_EQ(lexer.RestoreSym(), kSymEnd);  // nothing peeked: only the code
}

TEST_F(LexicaTest, StringValuesLeftUntakenAreFreedOnEveryPath) {
  // Peeked, restored and stacked strings that no caller takes: the leak
  // checker fails this test if one is lost.
  Open("\"a\" \"b\" \"c\"");
  lexer.GetSym();
  lexer.PeerSym();
  lexer.RestoreSym();
  lexer.GetSym();
  lexer.PeerSym();
  // The new source is pushed while a peek is still open, and its own string is scanned but never
  // taken.
  ASSERT_EQ(lexer.PushLexica("\"inner\"", 1, &dialect), 1);
  lexer.GetSym();
  EXPECT_EQ(lexer.PopLexica(0), kSymString);
  char* c = lexer.GetString();  // the token scanned after the peek; "b" stays with the peeked copy
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c, "c");
  MemFree(c);
}

TEST_F(LexicaTest, IgnoreCaseFoldsIdentifiersAlsoFromThePushBackStack) {
  Open("abc ghi");
  lexer.GetSym();
  lexer.PeerSym();
  lexer.RestoreSym();
  lexer.IgnoreCase();
  // "ghi" was already scanned by PeerSym while case still mattered. The folding to upper case
  // happens on delivery, so it reaches the stacked token too.
  EXPECT_EQ(lexer.GetSym(), kSymIdentifier);
  EXPECT_STREQ(lexer.Text(), "GHI");
  lexer.EnableCase();

  Lexica once;
  once.PushLexica("x abc xyz", 1, &dialect);
  once.GetSym();
  // Folds this one token only; "xyz" after it keeps its case.
  EXPECT_EQ(once.GetSymIgnoreCase(), kSymIdentifier);
  EXPECT_STREQ(once.Text(), "ABC");
  once.GetSym();
  EXPECT_STREQ(once.Text(), "xyz");
}

TEST_F(LexicaTest, NamesAndOperatorsAreTestedExactly) {
  Open("name + += 5");
  lexer.GetSym();
  EXPECT_TRUE(lexer.IsIdentifier("name"));
  EXPECT_FALSE(lexer.IsIdentifier("Name"));
  EXPECT_STREQ(lexer.GetName(), "name");
  lexer.GetSym();
  EXPECT_TRUE(lexer.IsOperator('+'));
  EXPECT_TRUE(lexer.IsOperator("+"));
  lexer.GetSym();
  // The single-character form compares the whole operator, so '+' does not match "+=".
  EXPECT_FALSE(lexer.IsOperator('+'));
  EXPECT_TRUE(lexer.IsOperator("+="));
  lexer.GetSym();
  // A number has no name, so the answer is null and not the text "5".
  EXPECT_EQ(lexer.GetName(), nullptr);
  EXPECT_FALSE(lexer.IsIdentifier("5"));
}

TEST_F(LexicaTest, PositionUnchangedComparesWithTheLastSavedPosition) {
  Open("a b");
  // Without a saved position the answer is false, although nothing has been read yet.
  EXPECT_FALSE(lexer.PositionUnchanged());  // nothing saved
  lexer.GetSym();
  lexer.SavePosition();
  EXPECT_TRUE(lexer.PositionUnchanged());
  lexer.SavePosition();
  lexer.GetSym();
  EXPECT_TRUE(lexer.PositionChanged());
  EXPECT_FALSE(lexer.PositionUnchanged());
}

TEST_F(LexicaTest, OnlyTheHeadTemporaryKeywordTurnsATokenInto599) {
  Open("then else then ] ]");
  lexer.PushTempKey("else");
  // The temporary keywords work as a stack: "then" is pushed last and becomes the head, hiding
  // "else".
  lexer.PushTempKey("then");
  EXPECT_EQ(lexer.GetSym(), kSymTempKey);
  EXPECT_EQ(lexer.GetSym(), 164u);  // "else" stays a keyword: only the head is compared
  lexer.PopTempKey();
  EXPECT_EQ(lexer.GetSym(), kSymIdentifier);  // "then" is no longer special
  // An operator can be made a temporary keyword as well, not just a name.
  lexer.PushTempKey("]");
  EXPECT_EQ(lexer.GetSym(), kSymTempKey);
  lexer.PopTempKey();
  lexer.PopTempKey();
  lexer.PopTempKey();  // popping an empty list is harmless
  // With the list empty, the second "]" is an ordinary operator again.
  EXPECT_EQ(lexer.GetSym(), kSymOperator);
}

// ---- Sources ------------------------------------------------------------------------------

TEST_F(LexicaTest, SourcesNestAndEachKeepsItsOwnStateAndErrors) {
  Open("outer 0x more");
  lexer.GetSym();
  lexer.GetSym();
  // The incomplete "0x" registers an error but is still delivered as an integer, which is the
  // token that PopLexica answers below.
  EXPECT_EQ(ErrorKeys(lexer.Errors()), (std::vector<std::string>{"HexNumErr1"}));
  ASSERT_EQ(lexer.PushLexica("inner (", 1, &dialect), 1);
  EXPECT_EQ(lexer.Errors()->Total(), 0);
  EXPECT_EQ(lexer.SourceLine(), 1);
  EXPECT_EQ(lexer.Sym(), kSymEnd);
  EXPECT_EQ(lexer.GetSym(), kSymIdentifier);
  EXPECT_STREQ(lexer.Text(), "inner");
  EXPECT_EQ(lexer.PopLexica(0), kSymInteger);  // back to the outer token
  EXPECT_EQ(ErrorKeys(lexer.Errors()), (std::vector<std::string>{"HexNumErr1"}));
  EXPECT_EQ(lexer.GetSym(), kSymIdentifier);
  EXPECT_STREQ(lexer.Text(), "more");
  EXPECT_EQ(lexer.PopLexica(0), kSymEnd);
  EXPECT_EQ(lexer.Source(), nullptr);
  EXPECT_EQ(lexer.GetSym(), kSymEnd);  // an idle lexer reads nothing
}

TEST_F(LexicaTest, FilesOpenOnceAndUnopenableOnesChangeNothing) {
  TempDir dir;
  const std::string path = dir.Write("main.yobj", "alpha beta");
  // PushLexica answers 1 for an opened source, 0 for one that cannot be opened and 2 for a file
  // that is already being read.
  EXPECT_EQ(lexer.PushLexica(nullptr, 1), 0);
  EXPECT_EQ(lexer.PushLexica((dir.Path() + "/missing.yobj").c_str(), 0), 0);
  EXPECT_EQ(lexer.Source(), nullptr);
  ASSERT_EQ(lexer.PushLexica(path.c_str(), 0, &dialect), 1);
  EXPECT_TRUE(lexer.IsFileSource());
  EXPECT_EQ(lexer.Source(), path);
  EXPECT_EQ(lexer.GetSym(), kSymIdentifier);
  ASSERT_EQ(lexer.PushLexica("text", 1, &dialect), 1);
  std::string upper = path;
  for (char& c : upper) c = char(toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(lexer.PushLexica(path.c_str(), 0, &dialect), 2);  // already read by a stacked source
  EXPECT_EQ(lexer.PushLexica(upper.c_str(), 0, &dialect), 0) << "no such file on a case-sensitive system";
  // Neither refused push has replaced the current source, so a single PopLexica leads back to the
  // file and its next token.
  EXPECT_STREQ(lexer.SourceText(), "text");
  lexer.PopLexica(0);
  EXPECT_EQ(lexer.GetSym(), kSymIdentifier);
  EXPECT_STREQ(lexer.Text(), "beta");
}

TEST_F(LexicaTest, TextReadingTakesCrLfAsALineEnd) {
  TempDir dir;
  const std::string path = dir.Write("crlf.yobj", "a\r\nb\r\n\r\nc\rd");
  ASSERT_EQ(lexer.PushLexica(path.c_str(), 0, &dialect), 1);
  std::vector<int> lines;
  for (unsigned long code = lexer.GetSym(); code; code = lexer.GetSym()) lines.push_back(lexer.SourceLine());
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 4, 4}));  // a lone CR is skipped, not a line end
}

TEST_F(LexicaTest, ByteReadingKeepsFFAndTurnsEveryCrIntoALineFeed) {
  TempDir dir;
  // The literal is split because d is a hexadecimal digit and would otherwise join the escape. The
  // length is the full 10 bytes.
  const std::string path = dir.Write("bytes.bin", std::string("a\r\nb \xFF c\x1A" "d", 10));
  ASSERT_EQ(lexer.PushLexica(path.c_str(), 0, &dialect, 1), 1);
  std::vector<Token> tokens;
  std::vector<int> lines;
  for (unsigned long code = lexer.GetSym(); code; code = lexer.GetSym()) {
    tokens.push_back({code, lexer.Text()});
    lines.push_back(lexer.SourceLine());
  }
  EXPECT_EQ(tokens, (std::vector<Token>{{600, "a"}, {600, "b"}, {600, "c"}, {600, "d"}}));
  EXPECT_EQ(lines, (std::vector<int>{1, 3, 3, 3}));
}

TEST_F(LexicaTest, EachSourceKeepsItsOwnReadingMode) {
  TempDir dir;
  const std::string bytes = dir.Write("outer.bin", "x \xFF y");
  const std::string text = dir.Write("inner.txt", "p \xFF q");
  ASSERT_EQ(lexer.PushLexica(bytes.c_str(), 0, &dialect, 1), 1);
  lexer.GetSym();
  ASSERT_EQ(lexer.PushLexica(text.c_str(), 0, &dialect, 0), 1);
  EXPECT_EQ(ScanAll(lexer), (std::vector<Token>{{600, "p"}}));  // FF ends text reading
  lexer.PopLexica(0);
  // The outer source is back in byte mode: read as text, the FF before y would have ended the
  // input.
  EXPECT_EQ(ScanAll(lexer), (std::vector<Token>{{600, "y"}}));  // not byte reading
}

TEST_F(LexicaTest, KeepFileLeavesTheFileOpenForTheCaller) {
  TempDir dir;
  FILE* file = std::fopen(dir.Write("kept.txt", "one two").c_str(), "r");
  ASSERT_NE(file, nullptr);
  lexer.PushLexica(file, "kept.txt", &dialect);
  lexer.GetSym();
  // With 1 the file is not closed along with the source. The caller can read on and has to close
  // it.
  lexer.PopLexica(1);
  char rest[16] = {};
  EXPECT_NE(std::fgets(rest, sizeof rest, file), nullptr);
  std::fclose(file);
}

// ---- Skipping -------------------------------------------------------------------------------

TEST_F(LexicaTest, SkippingFindsTheMatchingBracketOrTheEnd) {
  Open("a ( b ( c ) d ) e { f { } } g ; h");
  lexer.GetSym();
  // Given two codes, the search stops at whichever comes first.
  EXPECT_EQ(lexer.GetToSym(kSymLParen, kSymSemicolon), kSymLParen);
  EXPECT_EQ(lexer.GetToSym(kSymLParen), kSymLParen);  // the current token counts
  lexer.GetSym();
  // Skipping starts behind the opening parenthesis, at b. The inner pair around c is matched on
  // the way, so the search ends at the parenthesis after d.
  EXPECT_EQ(lexer.SkipParentheses(), kSymRParen);
  EXPECT_EQ(lexer.GetSym(), kSymIdentifier);
  EXPECT_STREQ(lexer.Text(), "e");
  lexer.GetSym();
  lexer.GetSym();
  EXPECT_EQ(lexer.SkipCurlyBrackets(), kSymRBrace);
  EXPECT_EQ(lexer.GetSym(), kSymIdentifier);
  EXPECT_STREQ(lexer.Text(), "g");
  // Accepts any code within the range, and the semicolon is the first such token after g.
  EXPECT_EQ(lexer.GetToSymBetween(60, 63), kSymSemicolon);
  // No closing parenthesis follows h, so the search runs to the end and answers the end code.
  EXPECT_EQ(lexer.SkipParentheses(), kSymEnd);
}

TEST_F(LexicaTest, SkipOneStatementEndsOnTheTokenAfterIt) {
  Open("x = 1; { a; { b; } } y");
  lexer.GetSym();
  // The first statement ends with its semicolon and leaves the brace as the current token. The
  // next call takes the whole block, inner braces included, as one statement.
  EXPECT_EQ(lexer.SkipOneStatement(), kSymLBrace);
  EXPECT_EQ(lexer.SkipOneStatement(), kSymIdentifier);
  EXPECT_STREQ(lexer.Text(), "y");
}

TEST_F(LexicaTest, SkipEmptyListConsumesTheParenthesisOrReportsIt) {
  Open(") x ( a ( b ) ) y");
  lexer.GetSym();
  // Called on the closing parenthesis, as for an empty list, it moves on to x without an error.
  lexer.SkipEmptyList();
  EXPECT_STREQ(lexer.Text(), "x");
  EXPECT_EQ(lexer.Errors()->Total(), 0);
  lexer.GetSym();
  lexer.GetSym();
  // Here the current token is a, so the list is not empty. One error is registered and everything
  // up to the matching parenthesis is skipped, which leaves y current.
  lexer.SkipEmptyList();
  EXPECT_EQ(ErrorKeys(lexer.Errors()), (std::vector<std::string>{"EmptyListExpected"}));
  EXPECT_STREQ(lexer.Text(), "y");
}

// ---- Raw content -----------------------------------------------------------------------------

struct RawCase {
  const char* source;
  int tokensBefore;  // GetSym calls that reach the opening token
  char kind;         // '(' '{' or ';'
  const char* expected;
};

void ReadRaw(Lexica& lexer, const RawCase& c, std::string& out) {
  for (int i = 0; i < c.tokensBefore; ++i) lexer.GetSym();
  if (c.kind == '(')
    lexer.GetParentheseContent(out);
  else if (c.kind == '{')
    lexer.GetCurlyBracketContent(out);
  else
    lexer.GetToSemiColonContent(out);
}

// Content starts right behind the opening token, blanks included. For '(' and '{' it includes the
// closing bracket, for ';' it leaves the semicolon out. Brackets inside quotes do not count, and
// content that is never closed comes out empty.
const RawCase kRawCases[] = {
    {"f(a, (b))  x", 2, '(', "a, (b))"},
    {"f(\"s)\" , 'c')x", 2, '(', "\"s)\" , 'c')"},
    {"obj { a; {b} }\nrest", 2, '{', " a; {b} }"},
    {"x = 1 + g(2);rest", 2, ';', " 1 + g(2)"},
    {"f(a, b", 2, '(', ""},
    {"x = 1", 2, ';', ""},
};

TEST_F(LexicaTest, RawContentCopiesTheSourceTextOfTexts) {
  for (const RawCase& c : kRawCases) {
    SCOPED_TRACE(c.source);
    Lexica lx;
    lx.PushLexica(c.source, 1, &dialect);
    // The old value shows that the output is replaced and not appended to, also where the result
    // is empty.
    std::string out = "stale";
    ReadRaw(lx, c, out);
    EXPECT_EQ(out, c.expected);
  }
}

TEST_F(LexicaTest, RawContentCopiesTheSourceTextOfFilesInBothModes) {
  TempDir dir;
  for (unsigned char byteMode : {0, 1}) {
    for (const RawCase& c : kRawCases) {
      SCOPED_TRACE(std::string(c.source) + (byteMode ? " (bytes)" : " (text)"));
      const std::string path = dir.Write("raw.yobj", c.source);
      Lexica lx;
      ASSERT_EQ(lx.PushLexica(path.c_str(), 0, &dialect, byteMode), 1);
      std::string out;
      ReadRaw(lx, c, out);
      EXPECT_EQ(out, c.expected);
      // In the unclosed cases the search has used up the input, so no further token is expected.
      if (*c.expected) {  // reading goes on after the content
        EXPECT_NE(lx.GetSym(), kSymEnd);
      }
    }
  }
}

TEST_F(LexicaTest, RawContentOfACrLfFileHasLineFeeds) {
  TempDir dir;
  const std::string path = dir.Write("crlf.yobj", "f(a,\r\n b)\r\nnext");
  ASSERT_EQ(lexer.PushLexica(path.c_str(), 0, &dialect), 1);
  lexer.GetSym();
  lexer.GetSym();
  std::string out;
  lexer.GetParentheseContent(out);
  EXPECT_EQ(out, "a,\n b)");
  EXPECT_EQ(lexer.GetSym(), kSymIdentifier);
  EXPECT_STREQ(lexer.Text(), "next");
  EXPECT_EQ(lexer.SourceLine(), 3);
}

TEST_F(LexicaTest, MarkupContentStartsWithAnAngleBracket) {
  struct Case {
    const char* source;
    // The length wanted, counting the opening bracket: 3 gives "<b>" from "x<b>tail". Where the
    // source has no bracket it is put in front, so " b" becomes "< b". The end of the input cuts
    // the content short.
    long n;
    const char* expected;
  } cases[] = {
      {"x<b>tail", 3, "<b>"},
      {"x b>", 3, "< b"},
      {"x<b>", 0, ""},
      {"x<b", 10, "<b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Lexica lx;
    lx.PushLexica(c.source, 1, &dialect);
    lx.GetSym();
    std::string out;
    EXPECT_EQ(lx.GetToHTEndContent(out, c.n, 0), 1);
    EXPECT_EQ(out, c.expected);
  }
}

// ---- Status ------------------------------------------------------------------------------------

TEST_F(LexicaTest, SetStatusGoesBackAndKeepsTheSavedStringValid) {
  TempDir dir;
  const std::string path = dir.Write("status.yobj", "\"kept\" a b c");
  // The status is tried on a file and on a text, and both must go back to the same token.
  for (bool file : {false, true}) {
    SCOPED_TRACE(file ? "file" : "text");
    Lexica lx;
    if (file)
      ASSERT_EQ(lx.PushLexica(path.c_str(), 0, &dialect), 1);
    else
      lx.PushLexica("\"kept\" a b c", 1, &dialect);
    lx.GetSym();
    LexicaStatus status;
    lx.GetStatus(status);
    lx.GetSym();
    lx.GetSym();  // the string value of the saved token is freed meanwhile
    lx.SetStatus(status);
    EXPECT_EQ(lx.Sym(), kSymString);
    char* text = lx.GetString();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "kept");
    MemFree(text);
    EXPECT_EQ(ScanAll(lx), (std::vector<Token>{{600, "a"}, {600, "b"}, {600, "c"}}));
    // The scan before has reached the end of the source, so the status also has to bring reading
    // back from there.
    lx.SetStatus(status);  // a status can be used twice
    EXPECT_EQ(ScanAll(lx).size(), 3u);
  }
}

// ---- Error registration ---------------------------------------------------------------------------

TEST_F(LexicaTest, RegistrationHonoursTheWarningMaskAndAnOpenSource) {
  context.errorNameTable = std::make_unique<VNameTable>(kErrorDefinitionTableSize);
  auto* high = new ErrorTypeNode("High", context.errorNameTable.get());
  // Level 150 lies above the initial mask, so the first registration is dropped; only the mask of
  // 200 lets it through.
  high->level = 150;
  auto* defined = new ErrorTypeNode("Defined", context.errorNameTable.get());
  defined->message = NewString("defined %s");

  lexer.ErrorRegister("Defined", NewString("lost"));  // no source: nothing, nothing leaked
  Open("  token");
  lexer.GetSym();
  lexer.ErrorRegister("High");
  EXPECT_EQ(lexer.Errors()->Total(), 0);
  lexer.SetWarningLevelMask(0);  // ignored
  lexer.ErrorRegister("High");
  EXPECT_EQ(lexer.Errors()->Total(), 0);
  lexer.SetWarningLevelMask(200);
  lexer.ErrorRegister("High");
  // Without a definition there is no message to splice the text into, so the entry's key stands
  // alone.
  lexer.ErrorRegister("Undefined", NewString("dropped"));
  lexer.ErrorRegister("Defined", NewString("kept"));
  EXPECT_EQ(ErrorKeys(lexer.Errors()), (std::vector<std::string>{"High", "Undefined", "Defined"}));
  ErrorNode* entry = lexer.Errors()->Entries();
  EXPECT_EQ(entry->line, 1);
  // The first character of a source is column 2, so two blanks end at 3 and the five letters of
  // "token" at 8.
  EXPECT_EQ(entry->column, 8);
  std::string line;
  entry->Next()->Next()->WriteErrorMessage(line);
  EXPECT_EQ(line, "\terror at (1,8): defined kept\n");
}

}  // namespace
