#include "engine/app/error_reports.h"

#include <cstdio>
#include <cstdlib>

#include "engine/script/error_log.h"

namespace {

constexpr const char* kExceptionText[] = {
    "An unhandled run-time exception is detected in ScriptY scripts. You may click the ",
    "ignore",
    " button to continue, or click the ",
    "quit",
    " button to exit.",
};

// The button the WYM_DIALOG_ANSWER test hook presses; none when unset.
int HookAnswer() {
  const char* answer = std::getenv("WYM_DIALOG_ANSWER");
  return answer ? std::atoi(answer) : -1;
}

void PrintReport(const ReportPage& page) {
  std::string text = page.caption + ":";
  for (const std::string& line : page.lines) text += "\n" + line;
  text += "\n";
  for (const ReportButton& button : page.buttons) text += "[" + button.text + (button.enabled ? "] " : " (disabled)] ");
  std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace

ReportAction ShowReportPage(const ReportPage& page, DrawingComposite*) {
  PrintReport(page);
  const int hook = HookAnswer();
  const size_t chosen = hook < 0 ? 0 : size_t(hook);
  if (chosen >= page.buttons.size() || !page.buttons[chosen].enabled) return kReportCloseIgnore;
  return page.buttons[chosen].action;
}

ReportPage ScriptErrorReportPage(const char* systemPath, const std::vector<std::string>& lines, bool runTime,
                                 bool quitEnabled) {
  ReportPage page;
  page.caption = runTime ? "Run-Time Script Error Report" : "Script Error Report";
  page.lines = {"Script errors detected", "Errors are recorded in " + ErrorLogPath(systemPath)};
  page.lines.insert(page.lines.end(), lines.begin(), lines.end());
  if (runTime)
    page.buttons = {{"Quit", kReportCloseQuit, quitEnabled}, {"Ignore", kReportCloseIgnore}};
  else
    page.buttons = {{"Quit", kReportQuitNow}};
  return page;
}

ReportPage ExceptionReportPage(bool withObject) {
  ReportPage page;
  page.caption = "Run-time Script Exception Report";
  std::string text;
  for (const char* run : kExceptionText) text += run;
  page.lines = {"WYM Exception Report", text};
  page.buttons = {{"ignore", kReportCloseIgnore}, {"ignoreall", kReportCloseIgnoreForever}};
  if (!withObject) page.buttons.push_back({"quit", kReportQuitNow});
  return page;
}
