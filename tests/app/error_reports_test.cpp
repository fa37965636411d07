// The error reports through the WYM_DIALOG_ANSWER test hook: what each
// button does to the run.
#include "engine/app/error_reports.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "engine/app/app_context.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/objects/named_object.h"
#include "tests/support/temp_folder.h"

namespace {

// Writes an error log into a temporary system folder, with a tab before the second line and blank
// lines at the end, so that the tests can see how a report tidies the text. The hook variable is
// removed again after every test.
class ErrorReportTest : public testing::Test {
 protected:
  ErrorReportTest() {
    context.systemPath = folder.Path();
    std::ofstream(Log()) << "In Script \"x = 0x;\": 1 error\n\terror at (1,7): HexNumErr1\n\n\n\n";
  }
  ~ErrorReportTest() override { unsetenv("WYM_DIALOG_ANSWER"); }

  std::string Log() const { return folder / "error.log"; }
  // What the report printed when the hook pressed `answer` (none: unset).
  std::string Shown(const char* answer, const std::function<void()>& report) {
    if (answer)
      setenv("WYM_DIALOG_ANSWER", answer, 1);
    else
      unsetenv("WYM_DIALOG_ANSWER");
    // With nobody to answer, the reports go to the standard error stream, so capturing it around
    // the call yields exactly what this one report printed.
    testing::internal::CaptureStderr();
    report();
    return testing::internal::GetCapturedStderr();
  }
  bool Quitting() const { return context.StateFlags & kStateQuit; }

  TempFolder folder;
  AppContext context;
};

TEST_F(ErrorReportTest, TheRunTimeReportShowsTheLogAndItsQuitEndsTheRunWithStatusOne) {
  const std::string shown = Shown(nullptr, [&] { context.DynamicReportError(Log().c_str(), nullptr); });
  // The log text loses its leading tab and its trailing blank lines. The path named in the message
  // is built from the system folder as "work/error.log" and is not the path that was passed in.
  EXPECT_EQ(shown, "Run-Time Script Error Report: Script errors detected\nErrors are recorded in " + folder.Path() +
                       "/work/error.log\nIn Script \"x = 0x;\": 1 error\nerror at (1,7): HexNumErr1\n");
  EXPECT_TRUE(Quitting());
  EXPECT_EQ(context.postedQuitCode, 1);
}

TEST_F(ErrorReportTest, IgnoringTheRunTimeReportOrQuittingInTheStudioGoesOn) {
  // In the player "Ignore" is the second button, so "1" presses it.
  Shown("1", [&] { context.DynamicReportError(Log().c_str(), nullptr); });
  EXPECT_FALSE(Quitting());
  // In this mode the same "0" that would reach "Quit" in the player reaches "Ignore", because the
  // button list is shorter.
  context.appMode = 2;
  // "Quit" is not offered: the first button is "Ignore".
  Shown("0", [&] { context.DynamicReportError(Log().c_str(), nullptr); });
  EXPECT_FALSE(Quitting());
  // A log that cannot be found gives no report at all, not even the heading.
  EXPECT_EQ(Shown("0", [&] { context.DynamicReportError((folder / "absent.log").c_str(), nullptr); }), "");
}

// The buttons depend on the argument. With an object there are two, so "2" presses nothing and the
// run goes on; without one "2" is the third button, which quits.
TEST_F(ErrorReportTest, ExceptionReportsIgnoreIgnoreAllOrQuit) {
  auto* object = new NamedObject(0, "button");
  // With an object: "ignore" and "ignoreall" only.
  std::string shown = Shown("2", [&] { context.ReportException(object); });
  EXPECT_EQ(shown.find("Run-time Script Exception Report: WYM Exception Report\nAn unhandled run-time exception"), 0u)
      << shown;
  EXPECT_FALSE(Quitting()) << "no third button";
  Shown("0", [&] { context.ReportException(nullptr); });
  EXPECT_FALSE(Quitting());
  Shown("1", [&] { context.ReportException(object); });
  EXPECT_TRUE(context.ignoreAllExceptions);
  EXPECT_EQ(Shown("2", [&] { context.ReportException(nullptr); }), "") << "ignored for the rest of the run";
  // The flag has to be cleared, since a suppressed report could not offer its quit button.
  context.ignoreAllExceptions = false;
  Shown("2", [&] { context.ReportException(nullptr); });
  EXPECT_TRUE(Quitting());
  EXPECT_EQ(context.postedQuitCode, 1);
  // The quit state set just above is enough to silence the report, as ignoreAllExceptions is false
  // again here.
  EXPECT_EQ(Shown("0", [&] { context.ReportException(nullptr); }), "") << "nothing while quitting";
  TreeNode::Free(object);
}

TEST_F(ErrorReportTest, AShownRunTimeReportMarksTheRunAsFailedEvenWhenIgnored) {
  // Nothing shown: no log to report, exceptions ignored for the rest of the run.
  Shown("1", [&] { context.DynamicReportError((folder / "absent.log").c_str(), nullptr); });
  // Suppressed reports must not mark the run, so the flag is checked after one report without a
  // log and one that is ignored beforehand.
  context.ignoreAllExceptions = true;
  Shown("0", [&] { context.ReportException(nullptr); });
  EXPECT_FALSE(context.runTimeErrorReported);
  context.ignoreAllExceptions = false;
  Shown("0", [&] { context.ReportException(nullptr); });
  EXPECT_TRUE(context.runTimeErrorReported) << "the exception report, answered \"ignore\"";
  // Cleared so that the second kind of report has to set the flag by itself.
  context.runTimeErrorReported = false;
  Shown("1", [&] { context.DynamicReportError(Log().c_str(), nullptr); });
  EXPECT_TRUE(context.runTimeErrorReported) << "the script error report, answered \"Ignore\"";
  EXPECT_FALSE(Quitting());
}

// Answered by the hook, as by no one: the same report is shown ten times,
// the rest counted, and the run goes on as after "ignore".
TEST_F(ErrorReportTest, AnUnansweredReportRepeatedInALoopIsShownTenTimes) {
  auto* object = new NamedObject(0, "button");
  // CloseUnattendedReports is called inside the capture, so the closing count is part of the text
  // that is checked.
  const std::string shown = Shown("0", [&] {
    for (int pass = 0; pass < 500; ++pass) context.ReportException(object);
    context.CloseUnattendedReports();
  });
  size_t reports = 0;
  // Counts the headings, each search starting one character after the last hit. The summary line
  // lacks this heading and so does not add to the ten.
  for (size_t at = shown.find("WYM Exception Report"); at != std::string::npos;
       at = shown.find("WYM Exception Report", at + 1))
    ++reports;
  EXPECT_EQ(reports, 10u);
  // Of 500 passes ten are shown, which leaves 500 - 10 = 490 for the summary.
  EXPECT_NE(shown.find("Run-time Script Exception Report: 490 more reports were counted"), std::string::npos);
  EXPECT_TRUE(context.runTimeErrorReported);
  EXPECT_FALSE(Quitting());
  EXPECT_FALSE(context.ignoreAllExceptions);
  TreeNode::Free(object);
}

// The old child shows that the report empties the window it is given. "9" matches no button and
// counts as closing the report, so the run goes on; "0" then presses "Quit" and posts status 1.
TEST_F(ErrorReportTest, AWindowReportReplacesTheWindowsContents) {
  auto* window = new DrawingComposite(0, "window");
  // The window owns this child, so the report frees it and the test must not use it afterwards.
  new NamedObject(0, "old", window);
  const std::string shown = Shown("9", [&] { context.ReportError(Log().c_str(), window); });
  EXPECT_NE(shown.find("Script errors detected"), std::string::npos);
  EXPECT_EQ(window->LastChild(), nullptr);
  EXPECT_TRUE(context.StateFlags & kStateErrorReported);
  EXPECT_FALSE(Quitting()) << "closed without pressing \"Quit\"";
  Shown("0", [&] { context.ReportError(Log().c_str(), window); });
  EXPECT_EQ(context.postedQuitCode, 1);
  TreeNode::Free(window);
}

}  // namespace
