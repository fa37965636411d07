/*
 * Tests the string built-ins along two paths. Most cases are expressions put into the body of a
 * script method "run", compiled into a fresh root, run, and read back as a number or a text. The
 * built-ins that answer a pair of texts are called directly as native functions with arguments
 * bound by hand, and the pair is read from the tuple's memory. Tests that need an application
 * model set it in the context and take it out again before freeing it.
 */
#include "engine/app/library/string_builtins.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/app_model.h"
#include "engine/core/memory.h"
#include "engine/script/types/native_arguments.h"
#include "engine/script/objects/language_spec.h"
#include "engine/script/types/value_blocks.h"
#include "tests/app/library/library_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

class StringBuiltIns : public LibraryTest {
 protected:
  // Each case compiles into a root of its own.
  int CompileFresh(const std::string& body) {
    // Each body defines "run" anew, so the old root goes first. The new one must be stored in
    // root, because TearDown frees what is there.
    TreeNode::Free(root);
    root = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context.NameTable);
    return Compile(body);
  }
  // The text that the root's method "run" answers; nullopt for a null text
  // or a failed call.
  std::optional<std::string> RunText(const std::string& body) {
    // A marker text and not nullopt, so that a case expecting a null text can't pass because its
    // script failed to compile.
    if (CompileFresh(body) != 0) return "<not compiled>";
    TaggedValue result;
    std::optional<std::string> answer;
    // The text is copied into answer before Clearance is called on the value that holds it.
    if (Run("run", result) && result.Kind() == kValueString && result.value.s) answer = result.value.s;
    result.Clearance();
    return answer;
  }
  int RunNumber(const std::string& body) {
    if (CompileFresh(body) != 0) return -999999;
    TaggedValue result;
    int answer = -999999;
    // A Char is read from value.w and anything else from value.i without a check of its kind, so
    // the body must return a Char or an Int.
    if (Run("run", result)) answer = result.Kind() == kValueChar ? result.value.w : result.value.i;
    result.Clearance();
    return answer;
  }
};

struct NumberCase {
  const char* call;
  int expected;
};

TEST_F(StringBuiltIns, ComparisonsFollowTheCharacterSet) {
  // The last argument works in opposite ways for the two sets: with Default, True lets "abc" equal
  // "ABC", while with Ansi it is False that does so. An empty search text is found in "abc" with
  // Ansi and True, but not with Ansi and False.
  const std::vector<NumberCase> cases = {
      {"StrEqual(\"abc\", \"ABC\", Default, True)", 1},  {"StrEqual(\"abc\", \"ABC\", Ansi, True)", 0},
      {"StrEqual(\"abc\", \"ABC\", Ansi, False)", 1},    {"StrEqual(\"abc\", null)", 0},
      {"StrContain(\"abc\", \"B\", Default, False)", 0}, {"StrContain(\"abc\", \"B\", Ansi, False)", 1},
      {"StrContain(\"abc\", \"\", Ansi, True)", 1},      {"StrContain(\"abc\", \"\", Ansi, False)", 0},
  };
  for (const NumberCase& c : cases)
    EXPECT_EQ(RunNumber(std::string("func run(): Int { return ") + c.call + "; }"), c.expected) << c.call;
}

TEST_F(StringBuiltIns, SearchesAnswerBytePositions) {
  // Matches may overlap, so "aa" is last found in "aaa" at 1. The next and previous searches leave
  // out the given index itself: from 0 the next "abc" in "abcabc" is at 3, and from 3 there is
  // none. No match, a null text and an index of -1 all answer -1. StrIndex turns a character
  // number into a byte position, so character 2 is at byte 4 in Unicode.
  const std::vector<NumberCase> cases = {
      {"StrLastIndex(\"aaa\", \"aa\")", 1},
      {"StrNextIndex(\"abcabc\", \"abc\", 0)", 3},
      {"StrNextIndex(\"abcabc\", \"abc\", 3)", -1},
      {"StrNextIndex(\"abcabc\", \"abc\", -1)", -1},
      {"StrPrevIndex(\"abcabc\", \"abc\", 4)", 3},
      {"StrPrevIndex(\"abcabc\", \"abc\")", -1},
      // The character set and "checkcase" after the index.
      {"StrNextIndex(\"abcABC\", \"BC\", 0, Ansi, False)", 1},
      {"StrPrevIndex(\"ABCabc\", \"bc\", 4, Ansi, False)", 1},
      {"StrFirstIndex(\"abcABC\", \"BC\", Ansi, False)", 1},
      {"StrFirstIndex(\"abc\", 'c')", 2},
      {"StrFirstIndex(null, \"a\")", -1},
      {"StrStartWith(\"abc\", \"\")", 0},
      {"StrStartWith(\"abc\", \"\", ShiftJis)", 1},
      {"StrEndWith(\"abc\", \"BC\", Ansi, False)", 1},
      {"StrIndex(\"abc\", 2)", 2},
      {"StrIndex(\"abc\", 2, Unicode)", 4},
      {"StrIndex(\"abc\")", -1},
  };
  for (const NumberCase& c : cases)
    EXPECT_EQ(RunNumber(std::string("func run(): Int { return ") + c.call + "; }"), c.expected) << c.call;
}

// The escape \xA0 ends at the x because x is no hexadecimal digit; a letter from a to f in its
// place would be read as part of the escape.
TEST_F(StringBuiltIns, DoubleByteTextsCountCharactersAndReadBytes) {
  // The Shift-JIS bytes 0x82 0xA0, then "x".
  const std::string text = "\"\x82\xA0x\"";
  // The three bytes are two characters in Shift-JIS and three in Ansi. StrCharNth counts
  // characters and puts the first byte in the low half: 0x82 0xA0 gives 0xA082. StrCharAt counts
  // bytes, and the single byte 0xA0 comes back sign-extended as 0xFFA0. Position 3, the end of the
  // text, and a negative number answer 0.
  const std::vector<NumberCase> cases = {
      {"StrLength(t, ShiftJis)", 2},         {"StrCharNth(t, 0, ShiftJis)", 0xA082},
      {"StrCharNth(t, 1, ShiftJis)", 0x78},  {"StrIndex(t, 1, ShiftJis)", 2},
      {"StrCharAt(t, 1, ShiftJis)", 0xFFA0}, {"StrLength(t, Ansi)", 3},
      {"StrCharAt(t, 3, ShiftJis)", 0},      {"StrCharNth(t, -1)", 0},
  };
  for (const NumberCase& c : cases)
    EXPECT_EQ(RunNumber("func run(): Int { t: String = " + text + "; return " + c.call + "; }"), c.expected) << c.call;
}

TEST_F(StringBuiltIns, AnOmittedCharacterSetIsTheNativeLanguages) {
  auto* model = new AppModel("App");
  auto* language = new LanguageSpec("Japanese", model);
  // With this set the text below has length 2, the double-byte count, although the script names no
  // set.
  language->charSet = 4;
  model->nativeLanguage = language;
  context.appModel = model;
  EXPECT_EQ(string_builtins::ApplicationCharSet(), 4);
  EXPECT_EQ(RunNumber("func run(): Int { return StrLength(\"\x82\xA0x\"); }"), 2);
  // The context lets go of the model before it is freed, so that it keeps no dangling pointer;
  // without a model the set is 0.
  context.appModel = nullptr;
  TreeNode::Free(model);
  EXPECT_EQ(string_builtins::ApplicationCharSet(), 0);
}

// A null text is expected as nullopt, which differs from the empty text "".
struct TextCase {
  const char* call;
  std::optional<std::string> expected;
};

TEST_F(StringBuiltIns, CuttingJoiningAndReplacing) {
  // Both ends of a substring are included: 4 and 1 cut "bcde" from "abcdef", 3 alone cuts from the
  // start to index 3, and 3 with -1 cuts from index 3 to the end. An index past the end gives
  // null, not a shorter text. Replacing an empty search text answers "", while a missing
  // replacement leaves the text as it was. Inserting at -1 appends. Upper case leaves the byte
  // 0xE9 alone.
  const std::vector<TextCase> cases = {
      {"StrSubString(\"abcdef\", 3)", "abcd"},
      {"StrSubString(\"abcdef\", 3, -1)", "def"},
      {"StrSubString(\"abcdef\", 4, 1)", "bcde"},
      {"StrSubString(\"abc\", 3, 0)", std::nullopt},
      {"StrSubString(\"abc\", -2, 1)", std::nullopt},
      {"StrReplace(\"aXbX\", \"X\", \"yy\")", "ayybyy"},
      {"StrReplace(\"aXbX\", \"\", \"yy\")", ""},
      {"StrReplace(\"aXbX\", \"X\")", "aXbX"},
      {"StrReplace(\"axbX\", 'X', '-', Ansi, False)", "a-b-"},
      {"StrInsert(\"abc\", \"X\", 1)", "aXbc"},
      {"StrInsert(\"abc\", \"X\", -1)", "abcX"},
      {"StrAppend(null, \"b\")", std::nullopt},
      {"StrAppend(\"a\", \"b\")", "ab"},
      {"StrUpperCase(\"ab\xE9z\")", "AB\xE9Z"},
      {"StrLowerCase(null)", std::nullopt},
      {"StrValueOf('A')", "A"},
      {"StrValueOf(42)", "42"},
      {"StrSubString(\"abcdef\", 2, 0, Unicode)", "cdef"},
      {"Translation(\"@Hello\")", "Hello"},
      {"Translation(null)", std::nullopt},
  };
  for (const TextCase& c : cases)
    EXPECT_EQ(RunText(std::string("func run(): String { return ") + c.call + "; }"), c.expected) << c.call;
}

// A Byte and a Word are numbers: their text is the decimal one that an
// object file holds, not the character of that code.
TEST_F(StringBuiltIns, ValueOfAByteOrAWordIsItsNumber) {
  // 65 and 66 are the codes of A and B, so treating the numbers as characters would show up as "A
  // B C".
  EXPECT_EQ(RunText("func run(): String { b: Byte = 65; w: Word = 66; c: Char = 'C'; "
                    "return StrValueOf(b) + \" \" + StrValueOf(w) + \" \" + StrValueOf(c); }"),
            "65 66 C");
}

TEST_F(StringBuiltIns, CombineSubstitutesOnlyPercentSAndKeepsTheRest) {
  // False makes the first argument the format itself. In "%s%%%s" the middle pair gives one
  // percent sign, hence "x%y", and a single percent sign at the end of the text stays.
  const std::vector<TextCase> cases = {
      {"StrCombine(\"100%\")", "100%"},
      {"StrCombine(\"<%s>\", False, \"x\")", "<x>"},
      {"StrCombine(\"%s%%%s\", False, \"x\", \"y\")", "x%y"},
      // Conversions other than %s, and %s without a supplement, stay as written.
      {"StrCombine(\"%d %s %s %n %x\", False, \"x\")", "%d x %s %n %x"},
      // Supplements after an empty one are not used.
      {"StrCombine(\"%s%s\", False, \"\", \"y\")", "%s%s"},
      {"StrCombine(null)", std::nullopt},
  };
  for (const TextCase& c : cases)
    EXPECT_EQ(RunText(std::string("func run(): String { return ") + c.call + "; }"), c.expected) << c.call;
}

TEST_F(StringBuiltIns, CombineReadsItsFormatFromAHypertextFile) {
  TempFolder folder;
  const std::string path = folder / "page.txt";
  {
    // Binary mode keeps the \r\n as written, and the enclosing block closes the file before the
    // script reads it.
    std::ofstream file(path, std::ios::binary);
    file << "<%s>\r\n%d";
  }
  auto* model = new AppModel("App");
  context.appModel = model;
  // The line break \r\n arrives as a single space, and %d stays as it is in a format given
  // directly.
  EXPECT_EQ(RunText("func run(): String { return StrCombine(\"" + path + "\", True, \"x\"); }"), "<x> %d");
  // A file that is not there: the name is the format.
  EXPECT_EQ(RunText("func run(): String { return StrCombine(\"missing%s\", True, \"x\"); }"), "missingx");
  context.appModel = nullptr;
  TreeNode::Free(model);
}

TEST_F(StringBuiltIns, AStringHistoryHasTwentyEntriesUnlessToldAndIsSavedOnRelease) {
  TempFolder folder;
  context.workingPath = folder.Path();
  auto* model = new AppModel("App");
  context.appModel = model;
  // The size is 20 after one AddItem, so it tells the capacity and not the number of entries. It
  // is copied to n first, because h must not be used once it is released.
  EXPECT_EQ(RunNumber("func run(): Int { h: StringHistory = RequestStringHistory(\"cookie\", \"list\");"
                      " h.AddItem(\"a\"); n: Int = h.size; ReleaseStringHistory(h); return n; }"),
            20);
  // The file name joins the two request names, "cookie" and "list", inside a folder named after
  // the first.
  EXPECT_TRUE(std::filesystem::exists(folder / "persistent/cookie/cookie_list"));
  EXPECT_EQ(RunNumber("func run(): Int { h: StringHistory = RequestStringHistory(null, \"x\", 3);"
                      " n: Int = h.size; ReleaseStringHistory(h); return n; }"),
            3);
  context.appModel = nullptr;
  TreeNode::Free(model);
}

// Calls a built-in's native directly with texts for its arguments and
// answers the two texts of the tuple it returns.
class TwoTextResults : public LibraryTest {
 protected:
  using Texts = std::pair<std::optional<std::string>, std::optional<std::string>>;

  // Names and values travel apart: the names go to the constructor and each value is bound at the
  // position of its name, so both must keep the same order. An argument left out of the list
  // counts as omitted.
  Texts Call(NativeFunction native, std::vector<std::pair<const char*, TaggedValue>> arguments) {
    auto names = std::make_shared<std::vector<std::string>>();
    for (auto& [name, value] : arguments) names->emplace_back(name);
    NativeArguments args(names);
    for (size_t position = 0; position < arguments.size(); ++position) args.Bind(position, arguments[position].second);
    TaggedValue result;
    native(nullptr, &args, result, nullptr);
    Texts texts;
    EXPECT_STREQ(result.Type() ? result.Type()->Name() : "", "$TwoStringTuple");
    // The tuple is two char pointers side by side, the second one sizeof(char*) bytes after the
    // first. A null tuple leaves both texts nullopt, and so does a null pointer for its own text.
    // Both are copied before the result is cleared.
    if (result.value.p) {
      auto* first = static_cast<const char*>(LoadPointer(result.value.p));
      auto* second = static_cast<const char*>(LoadPointer(static_cast<char*>(result.value.p) + sizeof(char*)));
      if (first) texts.first = first;
      if (second) texts.second = second;
    }
    result.Clearance();
    return texts;
  }
  static TaggedValue Text(const char* text) {
    TaggedValue value(KernelTag(kKernelString), ZeroValue());
    value.value.s = NewString(text);
    return value;
  }
  static TaggedValue Number(int number) {
    TaggedValue value(KernelTag(kKernelInt), ZeroValue());
    value.value.i = number;
    return value;
  }
};

// The position must lie inside the text: 0 gives an empty first part, which isn't null, and 2 cuts
// "abc" into "ab" and "c". The length itself, a negative number or an empty text without an index
// gives two nulls.
TEST_F(TwoTextResults, SplitCutsAtAPosition) {
  EXPECT_EQ(Call(string_builtins::StrSplit, {{"str", Text("abc")}, {"index", Number(0)}}), (Texts{"", "abc"}));
  EXPECT_EQ(Call(string_builtins::StrSplit, {{"str", Text("abc")}, {"index", Number(2)}}), (Texts{"ab", "c"}));
  EXPECT_EQ(Call(string_builtins::StrSplit, {{"str", Text("abc")}, {"index", Number(3)}}), Texts{});
  EXPECT_EQ(Call(string_builtins::StrSplit, {{"str", Text("abc")}, {"index", Number(-1)}}), Texts{});
  EXPECT_EQ(Call(string_builtins::StrSplit, {{"str", Text("")}}), Texts{});
}

// The part in parentheses is the path and what follows is the filter; without parentheses the
// whole text is the path. Backslashes in the path become slashes, and a missing filter is null,
// not empty.
TEST_F(TwoTextResults, PathAndFilterOfAFileDialogue) {
  EXPECT_EQ(Call(string_builtins::GetPathAndFilter, {{"path", Text("(C:\\data)*.txt")}}), (Texts{"C:/data", "*.txt"}));
  EXPECT_EQ(Call(string_builtins::GetPathAndFilter, {{"path", Text("(C:/data)")}}), (Texts{"C:/data", std::nullopt}));
  EXPECT_EQ(Call(string_builtins::GetPathAndFilter, {{"path", Text("a\\b")}}), (Texts{"a/b", std::nullopt}));
  EXPECT_EQ(Call(string_builtins::GetPathAndFilter, {}), Texts{});
}

}  // namespace
