// The error reports: the windows that tell the user of script errors and of
// unhandled exceptions, with the buttons that quit the application or
// ignore the error.
#pragma once

#include <string>
#include <vector>

class DrawingComposite;

// What a report button does.
enum ReportAction : int {
  kReportQuitNow = 0,             // quits the application at once
  kReportCloseQuit = 1,           // closes the report, which then quits
  kReportCloseIgnore = 2,         // closes the report; the run goes on
  kReportCloseIgnoreForever = 3,  // the same, and no more exception reports
};

struct ReportButton {
  std::string text;
  ReportAction action;
  bool enabled = true;
};

// One report: its window title, its lines (plain text) and its buttons from
// left to right.
struct ReportPage {
  std::string caption;
  std::vector<std::string> lines;
  std::vector<ReportButton> buttons;
};

// Shows the report as a modal message dialogue over `owner` (null, or
// without a window: the application's window) and answers the action of
// the button pressed; kReportCloseIgnore when the report closed otherwise.
// Disabled buttons are not offered. With the WYM_DIALOG_ANSWER test hook
// set, or without a window to show it over, nothing opens: the report goes
// to standard error and the hook's button (else the first) is pressed.
ReportAction ShowReportPage(const ReportPage& page, DrawingComposite* owner);
// True when a report over `owner` would be answered at once, with no one to
// answer it.
bool ReportAnsweredUnattended(DrawingComposite* owner);

// The report of an error log (or any report file) `lines`: "Script errors
// detected", where the log lies, then the lines. `runTime` gives the modal
// run-time report with "Quit" (enabled as asked) and "Ignore"; otherwise the
// load report with "Quit" alone.
ReportPage ScriptErrorReportPage(const char* systemPath, const std::vector<std::string>& lines, bool runTime,
                                 bool quitEnabled);
// The report of an unhandled exception: "ignore" and "ignoreall", and
// "quit" when no object is named; the cause (where and why), when known, on
// a line of its own.
ReportPage ExceptionReportPage(bool withObject, const std::string& cause = {});
