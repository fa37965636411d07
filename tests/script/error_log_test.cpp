/*
 * Checks the error log that a ScriptContext keeps in work/error.log under its systemPath. Most
 * entries come from a Lexica: a text or file is pushed, scanned to its end and popped, and the pop
 * writes the errors gathered on the way as one entry. Other tests write refusals, faults and
 * exception reports straight through the context. A source already logged is skipped until the log
 * is emptied or its sources are forgotten, so tests that reuse a text call ClearErrorLog in
 * between.
 */
#include "engine/script/error_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/memory.h"
#include "engine/script/compiler/error_list.h"
#include "engine/script/compiler/lexica.h"
#include "engine/script/compiler/sy_parser.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"
#include "tests/script/compiler/lexer_test_util.h"

namespace {

class ErrorLogTest : public ::testing::Test {
 protected:
  ErrorLogTest() { context.systemPath = dir.Path(); }

  std::string LogPath() const { return dir.Path() + "/work/error.log"; }
  std::string Log() const { return TempDir::Read(LogPath()); }
  // Compiles a text to its end and closes it, which logs its errors.
  void Compile(const std::string& text) {
    Lexica lexer;
    // The second argument tells what the first one is: 1 for the script text itself, 0 for the
    // path of a file, as the tests that write a source file use it.
    lexer.PushLexica(text.c_str(), 1, &dialect);
    ScanAll(lexer);
    lexer.PopLexica(0);
  }
  void DefineErrors(const std::string& definitions) {
    LoadErrorDefinitions(dir.Write("defs/error.def", definitions).c_str());
  }

  // Declared before the context and so destroyed after it: the context may still write a closing
  // line into this folder as it ends.
  TempDir dir;
  ScriptContext context;
  SYParser dialect;
};

TEST_F(ErrorLogTest, AnEntryHasAHeaderItsLinesAndThreeLineFeeds) {
  // A definition is a name, a level and an optional text. Level 0 counts as an error here, levels
  // 1 and 2 as warnings.
  DefineErrors("K 0 \"x %s y\"\nMinor 2 \"minor %s\"\n");
  const std::string path = dir.Write("app/main.yobj", "a\n  b 0x c");
  Lexica lexer;
  ASSERT_EQ(lexer.PushLexica(path.c_str(), 0, &dialect), 1);
  // Reading the symbol "a" moves the position to (1,2), just past it, and both errors registered
  // next carry that position. The expected entry has the error's %s filled with z, while the
  // warning shows its %s as it stands.
  lexer.GetSym();
  lexer.ErrorRegister("K", NewString("z"));
  lexer.ErrorRegister("Minor", NewString("w"));
  ScanAll(lexer);
  lexer.PopLexica(0);
  EXPECT_EQ(Log(), "In File \"" + path +
                       "\": 2 errors and 1 warning\n"
                       "\terror at (1,2): x z y\n"
                       "\twarning at (1,2): minor %s\n"
                       "\terror at (2,6): HexNumErr1\n"
                       "\n\n\n");
}

TEST_F(ErrorLogTest, HeadersCountErrorsAndWarnings) {
  DefineErrors("Minor 1\n");
  struct Case {
    int errors, warnings;
    const char* counts;
  } cases[] = {{1, 0, "1 error"}, {2, 0, "2 errors"}, {0, 1, "1 warning"}, {1, 2, "1 error and 2 warnings"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counts);
    // The source has the same name in each case, so without emptying the log the second case would
    // not be logged at all.
    context.ClearErrorLog();
    Lexica lexer;
    lexer.PushLexica("script", 1, &dialect);
    // "Bad" has no definition in this test and still counts as an error.
    for (int i = 0; i < c.errors; ++i) lexer.ErrorRegister("Bad");
    for (int i = 0; i < c.warnings; ++i) lexer.ErrorRegister("Minor");
    lexer.PopLexica(0);
    const std::string log = Log();
    EXPECT_EQ(log.substr(0, log.find('\n')), std::string("In Script \"script\": ") + c.counts);
  }
}

TEST_F(ErrorLogTest, ScriptsAreNamedByAOneLineSummary) {
  // Runs of white space shrink to one space, and leading ones vanish, but a trailing run leaves
  // one space. Unbroken text is cut after 80 characters; with 79 letters, the space and the 0
  // after it both stay, which makes 81 before the dots. Each text holds a 0x because a source
  // without errors gets no entry.
  struct Case {
    std::string text;
    std::string name;
  } cases[] = {
      {" \n\t a  b\n\n\tc\t 0x", "a b c 0x"},
      {std::string(200, 'q') + " 0x", std::string(80, 'q') + "..."},
      {std::string(79, 'r') + " 0x", std::string(79, 'r') + " 0..."},
      {"0x  ", "0x "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    context.ClearErrorLog();
    Compile(c.text);
    const std::string log = Log();
    EXPECT_EQ(log.substr(0, log.find('\n')), "In Script \"" + c.name + "\": 1 error");
  }
}

TEST_F(ErrorLogTest, ASourceIsLoggedOnceUntilTheLogIsCleared) {
  Compile("x = 0x;");
  Compile("x = 0x;");
  Compile("y = 0x;");
  // The column lies just past the faulty number: 0x fills columns 5 and 6, so 7 is logged. Three
  // more line feeds follow the one that ends the last line.
  const std::string once = "In Script \"x = 0x;\": 1 error\n\terror at (1,7): HexNumErr1\n\n\n\n";
  const std::string other = "In Script \"y = 0x;\": 1 error\n\terror at (1,7): HexNumErr1\n\n\n\n";
  EXPECT_EQ(Log(), once + other);
  context.ClearErrorLog();
  EXPECT_EQ(Log(), "");
  Compile("x = 0x;");
  EXPECT_EQ(Log(), once);
  // Clearing the application's objects away forgets the sources, not the log.
  context.ForgetLoggedErrorSources();
  Compile("x = 0x;");
  EXPECT_EQ(Log(), once + once);
}

// Emptying an emptied log again does nothing, so each emptying must still
// see what was written since, by this thread or another, and a new folder.
TEST_F(ErrorLogTest, EmptyingAgainEmptiesWhatWasWrittenSince) {
  const std::string entry = "In Script \"x = 0x;\": 1 error\n\terror at (1,7): HexNumErr1\n\n\n\n";
  context.ClearErrorLog();
  context.ClearErrorLog();
  Compile("x = 0x;");
  context.ClearErrorLog();
  EXPECT_EQ(Log(), "") << "an entry of this thread";
  // Joined at once, so the entry is complete before the log is read.
  std::thread([this] { Compile("x = 0x;"); }).join();
  EXPECT_EQ(Log(), entry);
  context.ClearErrorLog();
  EXPECT_EQ(Log(), "") << "an entry of another thread";
  Compile("x = 0x;");
  EXPECT_EQ(Log(), entry) << "the emptied log forgot its sources";
  context.ClearErrorLog();
  TempDir other;
  // This context has written nothing in the new folder, so having just emptied the old log must
  // not make it skip this one.
  const std::string otherLog = other.Write("work/error.log", "left by an earlier run\n");
  context.systemPath = other.Path();
  context.ClearErrorLog();
  EXPECT_EQ(TempDir::Read(otherLog), "") << "the log of a new system folder";
}

TEST_F(ErrorLogTest, RefusalsStayInTheLogForTheRun) {
  const std::string refused = "Refused to the application: change of \"/home/u/.bashrc\"\n";
  context.LogRefusal("change of \"/home/u/.bashrc\"");
  Compile("x = 0x;");
  context.ClearErrorLog();
  EXPECT_EQ(Log(), refused) << "a new load empties the log but the refusal";
  Compile("x = 0x;");
  EXPECT_EQ(Log(), refused + "In Script \"x = 0x;\": 1 error\n\terror at (1,7): HexNumErr1\n\n\n\n");
  // With the first refusal this makes 101, one line each, of which 64 outlast the emptying. The
  // test leaves open which ones they are.
  for (int i = 0; i < 100; ++i) context.LogRefusal("request to \"http://h/" + std::to_string(i) + "\"");
  context.ClearErrorLog();
  const std::string kept = Log();
  EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), 64) << "a bounded number stays";
}

TEST_F(ErrorLogTest, FaultsOfTheEnginesOwnWorkGoToTheLogUntilItIsEmptied) {
  context.ClearErrorLog();
  // Unlike a refusal, a fault does not come back after the log is emptied.
  context.LogFault("The picture format plug-in for \"tif\" read nothing of /a/b.tif");
  EXPECT_EQ(Log(), "The picture format plug-in for \"tif\" read nothing of /a/b.tif\n");
  context.ClearErrorLog();
  EXPECT_EQ(Log(), "");
}

size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  // The search goes on one character further, not past the match, so overlapping matches count
  // too: "aa" is found twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// With no one to answer, a loop that fails every pass reports the same text
// ten times; the rest is counted, and one closing line says how many.
TEST_F(ErrorLogTest, UnansweredReportsOfOneTextAreMadeTenTimesThenCounted) {
  auto* button = new NamedObject(0, "button");
  auto* panel = new NamedObject(0, "panel");
  // Reaches as far as "An unhandled" because the closing line begins with the same title and would
  // otherwise be counted as a report.
  const std::string made = "Run-time Script Exception Report: An unhandled";
  testing::internal::CaptureStderr();
  for (int pass = 0; pass < 1000; ++pass) context.ReportException(button);
  context.ReportException(panel);
  const std::string shown = testing::internal::GetCapturedStderr();
  // Ten for the button and one for the panel, whose name makes its report a different text. The
  // other 990 of the 1000 passes are just counted.
  EXPECT_EQ(CountOf(shown, made), 11u);
  EXPECT_EQ(CountOf(Log(), "(in \"button\")"), 10u);
  EXPECT_EQ(CountOf(Log(), "(in \"panel\")"), 1u) << "another text is made in its own right";

  const std::string closing =
      "Run-time Script Exception Report: 990 more reports were counted and not made: with no one to answer them, "
      "the same report is made 10 times and 256 different ones are made at the most\n";
  testing::internal::CaptureStderr();
  context.CloseUnattendedReports();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), closing);
  EXPECT_EQ(Log().substr(Log().size() - closing.size()), closing);
  EXPECT_EQ(CountOf(Log(), "more reports were counted"), 1u);

  // Counted afresh: the text is made again, and nothing more is closed.
  testing::internal::CaptureStderr();
  context.ReportException(button);
  context.CloseUnattendedReports();
  EXPECT_EQ(CountOf(testing::internal::GetCapturedStderr(), made), 1u);
  // Still the one line from before: a single report stays under the limit, so this close has
  // nothing to tell.
  EXPECT_EQ(CountOf(Log(), "more reports were counted"), 1u);
  TreeNode::Free(button);
  TreeNode::Free(panel);
}

// Faults that differ each time are different texts: 256 of them are made,
// later ones counted, so no run fills the log without bound.
TEST_F(ErrorLogTest, UnansweredReportsOfManyTextsAreBoundedToo) {
  testing::internal::CaptureStderr();
  for (int at = 0; at < 300; ++at) {
    // The noted fault becomes part of the next report's text, so each pass makes a new text.
    // Indexes 0 to 255 are written out, and 256 to 299 give the 44 that are counted.
    context.NoteRunTimeFault("the index " + std::to_string(at) + " lies outside");
    context.ReportException(nullptr);
  }
  context.CloseUnattendedReports();
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_EQ(CountOf(shown, "lies outside"), 256u);
  EXPECT_NE(shown.find("the index 255 lies outside"), std::string::npos);
  EXPECT_EQ(shown.find("the index 256 lies outside"), std::string::npos);
  EXPECT_NE(shown.find(": 44 more reports were counted"), std::string::npos) << shown.substr(shown.size() - 300);
}

// The context's end closes the count: a run cut short still says it.
TEST_F(ErrorLogTest, TheContextsEndWritesTheClosingLine) {
  {
    ScriptContext run;
    // A folder of its own keeps this log apart from the one of the fixture's context.
    run.systemPath = dir.Path() + "/run";
    // Capturing starts inside the scope and is read after it, so it includes what the context
    // writes as it ends. Of 12 equal reports 10 are made and 2 counted.
    testing::internal::CaptureStderr();
    for (int pass = 0; pass < 12; ++pass) run.ReportException(nullptr);
  }
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find(": 2 more reports were counted"), std::string::npos) << shown;
  EXPECT_NE(TempDir::Read(dir.Path() + "/run/work/error.log").find(": 2 more reports were counted"),
            std::string::npos);
}

TEST_F(ErrorLogTest, NamesOf256CharactersOrMoreAreLoggedEveryTime) {
  // The folder and file parts alone come to 266 characters. They are split in two because common
  // file systems allow at most 255 bytes in one name.
  const std::string path = dir.Write(std::string(200, 'd') + "/" + std::string(60, 'f') + ".yobj", "0x");
  ASSERT_GE(path.size(), 256u);
  for (int i = 0; i < 2; ++i) {
    Lexica lexer;
    ASSERT_EQ(lexer.PushLexica(path.c_str(), 0, &dialect), 1);
    ScanAll(lexer);
    lexer.PopLexica(0);
  }
  const std::string log = Log();
  EXPECT_EQ(log.find("In File"), 0u);
  // Searching from 1 skips the first entry, so a match proves that the same file was logged a
  // second time.
  EXPECT_NE(log.find("In File", 1), std::string::npos);
}

TEST_F(ErrorLogTest, NothingIsWrittenWithoutErrorsOrASystemFolder) {
  Compile("clean text");
  EXPECT_FALSE(std::filesystem::exists(LogPath()));
  // With no system folder neither logging nor emptying has a place to write. LogPath still points
  // into the test's own folder, where nothing may appear.
  context.systemPath.clear();
  Compile("0x");
  context.ClearErrorLog();
  EXPECT_FALSE(std::filesystem::exists(LogPath()));
}

TEST_F(ErrorLogTest, ConcurrentWritersNeverInterleaveEntries) {
  constexpr int kThreads = 8;
  constexpr int kSources = 25;
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([t] {
      SYParser ownDialect;
      for (int s = 0; s < kSources; ++s) {
        // Thread and source number make each text unique, as in "w3_17 0x 019 0x"; a repeated text
        // would be logged once and the total would fall short.
        const std::string text = "w" + std::to_string(t) + "_" + std::to_string(s) + " 0x 019 0x";
        Lexica lexer;
        lexer.PushLexica(text.c_str(), 1, &ownDialect);
        ScanAll(lexer);
        lexer.PopLexica(0);
      }
    });
  }
  for (std::thread& w : workers) w.join();
  const std::string log = Log();
  int entries = 0;
  for (size_t at = 0; at < log.size(); ++entries) {
    // An entry ends with four line feeds: the one of its last line and three more. Nothing inside
    // an entry has two in a row, so this finds its end.
    const size_t end = log.find("\n\n\n\n", at);
    ASSERT_NE(end, std::string::npos);
    const std::string entry = log.substr(at, end + 4 - at);
    // The opening In Script and its quote take 11 characters, and the name runs from there to the
    // next space.
    const std::string name = entry.substr(11, entry.find(' ', 11) - 11);
    // The columns follow from the length of the name. For "w0_0", 4 long, the first 0x ends in
    // column 7 and is logged at 8, 019 at 12 and the last 0x at 15. A piece of another thread's
    // entry in between would break the comparison.
    EXPECT_EQ(entry, "In Script \"" + name +
                         " 0x 019 0x\": 3 errors\n"
                         "\terror at (1," +
                         std::to_string(name.size() + 4) +
                         "): HexNumErr1\n"
                         "\terror at (1," +
                         std::to_string(name.size() + 8) +
                         "): NumTooBig\n"
                         "\terror at (1," +
                         std::to_string(name.size() + 11) + "): HexNumErr1\n\n\n\n");
    at = end + 4;
  }
  EXPECT_EQ(entries, kThreads * kSources);
}

TEST_F(ErrorLogTest, ResourcesLoadTheDefinitionsAndEmptyTheLog) {
  dir.Write("work/error.log", "an old log\n");
  dir.Write("work/error.def", "Syntax 0 \"syntax error\"\n");
  context.LoadErrorResources();
  EXPECT_EQ(Log(), "");
  ASSERT_NE(FindErrorType("Syntax"), nullptr);
  EXPECT_STREQ(FindErrorType("Syntax")->Text(), "syntax error");
}

TEST_F(ErrorLogTest, DefinitionsFallBackToTheStudioFolder) {
  // The system folder holds no error.def in this test, so the definitions come from studioPath.
  // The log itself is still created in the system folder.
  TempDir studio;
  studio.Write("work/error.def", "FromStudio 3\n");
  context.studioPath = studio.Path();
  context.LoadErrorResources();
  ASSERT_NE(FindErrorType("FromStudio"), nullptr);
  EXPECT_EQ(FindErrorType("FromStudio")->level, 3);
  EXPECT_TRUE(std::filesystem::exists(LogPath()));
  EXPECT_EQ(Log(), "");
}

TEST_F(ErrorLogTest, TheLogIsNeverWrittenThroughASymbolicLink) {
  const std::string victim = dir.Write("victim.txt", "keep me\n");
  // The folder has to exist before the link can be made in it.
  std::filesystem::create_directories(dir.Path() + "/work");
  std::filesystem::create_symlink(victim, LogPath());
  Compile("x = 0x;");
  context.ClearErrorLog();
  EXPECT_EQ(TempDir::Read(victim), "keep me\n");
  // Reading refuses the link as well and gives no value, just as for a file that does not exist.
  EXPECT_EQ(ReadReportLines(LogPath().c_str()), std::nullopt);
}

TEST_F(ErrorLogTest, AReportShowsTheLogWithoutTabsEmptyLinesOrMoreThan38Lines) {
  Compile("x = 0x;");
  const std::optional<std::vector<std::string>> lines = ReadReportLines(LogPath().c_str());
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, (std::vector<std::string>{"In Script \"x = 0x;\": 1 error", "error at (1,7): HexNumErr1"}));
  std::string many;
  // Each line ends in a carriage return and a line feed and is followed by an empty line; neither
  // may show up in the report.
  for (int i = 0; i < 50; ++i) many += "line " + std::to_string(i) + "\r\n\n";
  // The long last line comes after 50 others. The report stops at 38 lines, 0 to 37, and so ends
  // before reaching it.
  const std::string path = dir.Write("many.txt", many + std::string(1100, 'w'));
  const std::optional<std::vector<std::string>> shown = ReadReportLines(path.c_str());
  ASSERT_TRUE(shown);
  ASSERT_EQ(shown->size(), 38u);
  EXPECT_EQ(shown->front(), "line 0");
  EXPECT_EQ(shown->back(), "line 37");
  EXPECT_EQ(ReadReportLines((dir.Path() + "/absent.log").c_str()), std::nullopt);
}

}  // namespace
