/*
 * Checks how script errors are defined, registered, counted and written out. Definitions live in a
 * name table of the ScriptContext, filled by hand in the first fixture and from a file in the
 * second; a list entry points to its definition or, without one, carries its key as text. The
 * level of a definition decides between error and warning, and the nested error levels of a list
 * compare its error count with the one saved at their start.
 */
#include "engine/script/compiler/error_list.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/memory.h"
#include "engine/core/name_table.h"
#include "engine/script/compiler/lexica.h"
#include "engine/script/script_context.h"
#include "tests/script/compiler/lexer_test_util.h"

namespace {

class ErrorListTest : public ::testing::Test {
 protected:
  // FindErrorType reads the table from the context without being handed it, so the table has to be
  // in place before a test defines or looks up a key.
  ErrorListTest() { context.errorNameTable = std::make_unique<VNameTable>(kErrorDefinitionTableSize); }

  // Building the node with the table enters it there under its key. A null message is kept as
  // null, and the key then serves as the text.
  ErrorTypeNode* Define(const char* key, int level, const char* message) {
    auto* definition = new ErrorTypeNode(key, context.errorNameTable.get());
    definition->level = level;
    definition->message = message ? NewString(message) : nullptr;
    return definition;
  }
  static std::string Line(ErrorNode* entry) {
    std::string line;
    entry->WriteErrorMessage(line);
    return line;
  }

  ScriptContext context;
};

TEST_F(ErrorListTest, UndefinedKeysAndErrorsCountAsErrorsWarningsApart) {
  ErrorTypeNode* warning = Define("Minor", 2, "minor thing");
  // Only the low byte of the level decides: 0x100 has a low byte of 0 and counts as an error,
  // while 2 counts as a warning.
  ErrorTypeNode* high = Define("HighBits", 0x100, "low byte zero: an error");
  ErrorList list;
  list.Error("NoSuchKey", 1, 2);
  list.Error(warning, 3, 4);
  list.Error(high);
  EXPECT_EQ(list.Total(), 3);
  EXPECT_EQ(list.Errors(), 2);
  EXPECT_EQ(list.Warnings(), 1);
  EXPECT_EQ(ErrorKeys(&list), (std::vector<std::string>{"NoSuchKey", "Minor", "HighBits"}));
  list.ClearError();
  EXPECT_EQ(list.Total(), 0);
  EXPECT_EQ(list.Entries(), nullptr);
}

TEST_F(ErrorListTest, FindErrorTypeNeedsATableAndADefinition) {
  ErrorTypeNode* k = Define("K", 0, "x");
  EXPECT_EQ(FindErrorType("K"), k);
  EXPECT_EQ(FindErrorType("k"), nullptr);  // keys are exact
  EXPECT_EQ(FindErrorType(nullptr), nullptr);
  Define("K", 1, "second");  // a duplicate: the first one listed wins
  EXPECT_EQ(FindErrorType("K"), k);
  context.errorNameTable.reset();
  EXPECT_EQ(FindErrorType("K"), nullptr);
}

TEST_F(ErrorListTest, EntriesAreWrittenInTheirExactForms) {
  Define("Spliced", 0, "x %s y");
  Define("Plain", 0, "no placeholder");
  Define("Warned", 3, "careful %s");
  Define("Bare", 0, nullptr);
  // A message is no printf format: the first %s is replaced and everything else stays as written,
  // including "100%%" and the second %s. The inserted text is not scanned again, so its own %s
  // survives.
  Define("Formats", 0, "100%% %d %n then %s and %s");
  struct Case {
    const char* key;  // null: an entry without definition
    int line, column;
    const char* extra;
    const char* expected;
    // Whether the entry still holds its extra text afterwards. It is given up once spliced into an
    // error's message; a message without %s, or a warning, leaves it in place.
    bool extraKept;
  } cases[] = {
      {"Spliced", 4, 7, "z", "\terror at (4,7): x z y\n", false},
      {"Spliced", 4, 7, nullptr, "\terror at (4,7): x %s y\n", false},
      {"Spliced", -1, 0, "z", "\terror: x z y\n", false},
      {"Plain", 2, 3, "z", "\terror at (2,3): no placeholder\n", true},
      {"Warned", 5, 6, "z", "\twarning at (5,6): careful %s\n", true},
      {"Warned", -2, 6, nullptr, "\twarning: careful %s\n", false},
      {"Bare", 1, 1, nullptr, "\terror at (1,1): Bare\n", false},
      {"Formats", 1, 2, "%s%n", "\terror at (1,2): 100%% %d %n then %s%n and %s\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ErrorList list;
    // The list takes the extra text over, so each case hands it a fresh copy.
    list.Error(FindErrorType(c.key), c.line, c.column, c.extra ? NewString(c.extra) : nullptr);
    EXPECT_EQ(Line(list.Entries()), c.expected);
    EXPECT_EQ(list.Entries()->extra != nullptr, c.extraKept);
  }
}

TEST_F(ErrorListTest, EntriesWithoutDefinitionNameTheirKeyOrAnUnknownError) {
  ErrorList list;
  list.Error("Undefined", 3, 9);
  list.Error("Undefined", -1, 0);
  // The cast picks the overload that takes a definition; a bare nullptr would fit the one that
  // takes a key as well.
  list.Error(static_cast<ErrorTypeNode*>(nullptr), -1, 0);
  list.Error(static_cast<ErrorTypeNode*>(nullptr), 8, 2);
  ErrorNode* n = list.Entries();
  EXPECT_EQ(Line(n), "\terror at (3,9): Undefined\n");
  // A negative line means that no position is known, and the parentheses are left out.
  EXPECT_EQ(Line(n = n->Next()), "\terror: Undefined\n");
  EXPECT_EQ(Line(n = n->Next()), "\terror: unknown error\n");
  EXPECT_EQ(Line(n = n->Next()), "\terror at (8,2): unknown error\n");
}

// Without definitions (no error.def installed) an entry is its key alone:
// what it is about and any hint stay beside it, out of the log's line.
TEST_F(ErrorListTest, EntriesWithoutDefinitionWriteTheKeyAlone) {
  struct Case {
    const char* key;
    const char* detail;
    const char* hint;
    const char* expected;
  } cases[] = {
      {"NameNotDefined", "\"cuont\"", "a hint", "\terror at (5,15): NameNotDefined\n"},
      {"NumTooBig", "019", nullptr, "\terror at (5,15): NumTooBig\n"},
      {"NumBaseErr", "1F.5", nullptr, "\terror at (5,15): NumBaseErr\n"},
      {"TypeMismatch", nullptr, "another hint", "\terror at (5,15): TypeMismatch\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ErrorList list;
    list.Error(c.key, 5, 15, c.detail);
    // The hint is set on the entry after registration, and LastEntry is the one just added.
    if (c.hint) list.LastEntry()->hint = c.hint;
    EXPECT_EQ(Line(list.Entries()), c.expected);
    EXPECT_STREQ(list.Entries()->extra, c.key);
    // A null detail is stored as an empty text.
    EXPECT_EQ(list.Entries()->detail, c.detail ? c.detail : "");
  }
}

// The lexer keeps the name an undefined key is about.
TEST_F(ErrorListTest, TheLexerKeepsTheDetailOfAKeyWithoutDefinition) {
  Lexica lexer;
  const char* text = "a b";
  ASSERT_EQ(lexer.PushLexica(text, 1, nullptr), 1);
  lexer.GetSym();
  lexer.ErrorRegister("NameNotDefined", NewString("\"a\""));
  ASSERT_NE(lexer.Errors()->Entries(), nullptr);
  EXPECT_EQ(lexer.Errors()->Entries()->detail, "\"a\"");
  lexer.PopLexica(0);
}

TEST_F(ErrorListTest, TheKeyTextIsTheEntrysOwnCopy) {
  ErrorList list;
  {
    // The block destroys the string before the entry is written, so an entry that had kept the
    // pointer would read freed memory.
    std::string key = "TransientKey";
    list.Error(key.c_str(), 1, 1);
  }
  EXPECT_EQ(Line(list.Entries()), "\terror at (1,1): TransientKey\n");
}

// AssumeNoError opens a level by saving the current error count. ErrorGot and NoError each close
// the innermost level and compare, so every question needs an AssumeNoError of its own before it.
TEST_F(ErrorListTest, ErrorLevelsSeeOnlyErrorsAddedSinceTheirStart) {
  ErrorTypeNode* warning = Define("Minor", 1, nullptr);
  ErrorList list;
  list.AssumeNoError();
  list.Error(warning, 1, 1);
  EXPECT_FALSE(list.ErrorGot());  // a warning does not count

  list.AssumeNoError();
  list.AssumeNoError();
  list.Error("Bad", 1, 1);
  EXPECT_FALSE(list.NoError());  // the inner level saw the error
  EXPECT_TRUE(list.ErrorGot());  // and so did the outer one
  // "Bad" is still in the list, but this level saved a count that already includes it.
  list.AssumeNoError();
  EXPECT_TRUE(list.NoError());
}

TEST_F(ErrorListTest, TheSixtyFifthLevelAddsTooManyLevelAndReportsAnError) {
  ErrorList list;
  for (int i = 0; i < kMaxErrorLevels; ++i) list.AssumeNoError();
  EXPECT_EQ(list.Total(), 0);
  // All places for saved counts are taken, so this call saves nothing and adds an entry instead.
  // Without a definition for its key that entry counts as an error.
  list.AssumeNoError();
  ASSERT_EQ(list.Total(), 1);
  EXPECT_EQ(list.Entries()->type, nullptr);  // no definition: neither type nor text
  EXPECT_EQ(list.Entries()->extra, nullptr);
  // Closes the level that had no place: it answers true without a saved count to compare.
  EXPECT_TRUE(list.ErrorGot());
  for (int i = 0; i < kMaxErrorLevels; ++i) EXPECT_TRUE(list.ErrorGot());  // their saved counts were 0
  EXPECT_FALSE(list.ErrorGot());  // unmatched: nothing saved
}

TEST_F(ErrorListTest, OuterLevelsAnswerByTheirSavedCountsPastTheLimit) {
  ErrorTypeNode* tooMany = Define("ERR_TooManyLevel", 1, "too deep");  // a warning here
  ErrorList list;
  list.Error("Earlier", 1, 1);
  // The saved counts are all 1, for "Earlier". The two calls past the limit each add a warning,
  // which makes 3 entries in total but leaves the error count at 1.
  for (int i = 0; i < kMaxErrorLevels + 2; ++i) list.AssumeNoError();
  EXPECT_EQ(list.Total(), 3);
  EXPECT_EQ(list.Entries()->Next()->type, tooMany);
  EXPECT_TRUE(list.ErrorGot());
  EXPECT_TRUE(list.ErrorGot());
  // The levels with a saved count compare 1 with 1 and see no new error, although two warnings
  // were added since.
  for (int i = 0; i < kMaxErrorLevels; ++i) EXPECT_FALSE(list.ErrorGot()) << i;
}

// ---- Definition files ------------------------------------------------------------

class ErrorDefinitionFileTest : public ::testing::Test {
 protected:
  void Load(const std::string& text) { LoadErrorDefinitions(dir.Write("error.def", text).c_str()); }
  ScriptContext context;
  TempDir dir;
};

TEST_F(ErrorDefinitionFileTest, ReadsKeysWithOptionalLevelAndMessage) {
  Load("// error definitions\n"
       "Syntax 0 \"syntax error\"\n"
       "/* a /* nested */ comment */ Minor 2 \"minor %s\"\n"
       "OnlyKey\n"
       "Octal 010\n"
       "MessageOnly \"just text\"\n"
       "Hexed 0x2 \"never read\"\n"
       "After 0 \"not reached\"\n");
  ErrorTypeNode* syntax = FindErrorType("Syntax");
  ASSERT_NE(syntax, nullptr);
  EXPECT_EQ(syntax->level, 0);
  EXPECT_STREQ(syntax->Text(), "syntax error");
  EXPECT_EQ(FindErrorType("Minor")->level, 2);
  EXPECT_STREQ(FindErrorType("Minor")->Text(), "minor %s");
  EXPECT_STREQ(FindErrorType("OnlyKey")->Text(), "OnlyKey");
  // A leading zero makes the level octal: 010 is 8.
  EXPECT_EQ(FindErrorType("Octal")->level, 8);
  EXPECT_STREQ(FindErrorType("MessageOnly")->Text(), "just text");
  EXPECT_EQ(FindErrorType("Hexed")->level, 0);  // a hexadecimal level ends the reading
  EXPECT_EQ(FindErrorType("After"), nullptr);
}

TEST_F(ErrorDefinitionFileTest, AFileThatStartsWithoutAnIdentifierDefinesNothing) {
  Load("0 Syntax \"x\"\n");
  // This fixture installs no table, so loading must have created it even though nothing was read
  // into it.
  ASSERT_NE(context.errorNameTable, nullptr);
  EXPECT_EQ(context.errorNameTable->Count(), 0);
}

TEST_F(ErrorDefinitionFileTest, AMissingFileLeavesAnEmptyTable) {
  LoadErrorDefinitions((dir.Path() + "/absent.def").c_str());
  ASSERT_NE(context.errorNameTable, nullptr);
  EXPECT_EQ(context.errorNameTable->Count(), 0);
  EXPECT_EQ(FindErrorType("Syntax"), nullptr);
}

TEST_F(ErrorDefinitionFileTest, ADefinedErrorSplicesTheNumberTextIntoItsMessage) {
  Load("K 0 \"x %s y\"\nNumTooBig 0 \"number %s too big\"\n");
  Lexica lexer;
  lexer.PushLexica("\n  019", 1);
  lexer.GetSym();
  ASSERT_EQ(lexer.Errors()->Total(), 1);
  std::string line;
  lexer.Errors()->Entries()->WriteErrorMessage(line);
  EXPECT_EQ(line, "\terror at (2,5): number 019 too big\n");

  lexer.ErrorRegister("K", NewString("z"));
  // No token was read in between, so the position is the same. WriteErrorMessage replaces what the
  // string held, which lets line be used again.
  lexer.Errors()->Entries()->Next()->WriteErrorMessage(line);
  EXPECT_EQ(line, "\terror at (2,5): x z y\n");
  lexer.PopLexica(0);
}

}  // namespace
