/*
 * Two builders fill a report page with its caption, lines and buttons. ShowReportPage turns a page
 * into a message dialogue and the chosen button back into that button's action. Nothing here quits
 * or ignores by itself; carrying out the returned action is up to the caller.
 */
#include "engine/app/error_reports.h"

#include <algorithm>

#include "engine/platform/drawing_composite.h"
#include "engine/platform/message_dialogue.h"
#include "engine/platform/platform_context.h"
#include "engine/script/error_log.h"

namespace {

constexpr const char* kExceptionText[] = {
    "An unhandled run-time exception is detected in ScriptY scripts. You may click the ",
    "ignore",
    " button to continue, or click the ",
    "quit",
    " button to exit.",
};

// A report over no window shows over the application's.
DrawingComposite* ReportOwner(DrawingComposite* owner) {
  if (owner && owner->Window()) return owner;
  return g_platformContext ? dynamic_cast<DrawingComposite*>(g_platformContext->appModel) : nullptr;
}

}  // namespace

// Resolves the owner just as ShowReportPage does, so the question is put for the same window the
// report would use.
bool ReportAnsweredUnattended(DrawingComposite* owner) { return MessageAnsweredUnattended(ReportOwner(owner)); }

ReportAction ShowReportPage(const ReportPage& page, DrawingComposite* owner) {
  owner = ReportOwner(owner);
  std::string text;
  for (const std::string& line : page.lines) text += (text.empty() ? "" : "\n") + line;
  // A disabled button is not offered at all.
  std::vector<const ReportButton*> offered;
  std::string labels;
  for (const ReportButton& button : page.buttons) {
    if (!button.enabled) continue;
    // The dialogue answers with an index into the labels, so the offered buttons are kept in the
    // same order. With "Quit" disabled and "Ignore" enabled, answer 0 means "Ignore", though it is
    // the second button of the page.
    offered.push_back(&button);
    labels += (labels.empty() ? "" : ",") + button.text;
  }
  const int chosen = StartMessageDialogue(text.c_str(), page.caption.c_str(), labels.c_str(), owner, 0);
  // An answer that matches no offered button, such as a negative one, counts as ignoring.
  if (chosen < 0 || size_t(chosen) >= offered.size()) return kReportCloseIgnore;
  return offered[size_t(chosen)]->action;
}

ReportPage ScriptErrorReportPage(const char* systemPath, const std::vector<std::string>& lines, bool runTime,
                                 bool quitEnabled) {
  ReportPage page;
  // A run-time report can be ignored, and its "Quit" is offered only with quitEnabled. Any other
  // report has "Quit" alone, with the action that quits at once.
  page.caption = runTime ? "Run-Time Script Error Report" : "Script Error Report";
  page.lines = {"Script errors detected", "Errors are recorded in " + ErrorLogPath(systemPath)};
  page.lines.insert(page.lines.end(), lines.begin(), lines.end());
  if (runTime)
    page.buttons = {{"Quit", kReportCloseQuit, quitEnabled}, {"Ignore", kReportCloseIgnore}};
  else
    page.buttons = {{"Quit", kReportQuitNow}};
  return page;
}

ReportPage ExceptionReportPage(bool withObject, const std::string& cause) {
  ReportPage page;
  page.caption = "Run-time Script Exception Report";
  std::string text;
  for (const char* run : kExceptionText) text += run;
  page.lines = {"WYM Exception Report", text};
  // The cause's lines: why, then where.
  for (size_t start = 0; start < cause.size();) {
    // Without a further line feed the end is the end of the text. "a\nb" gives "a" and "b"; a
    // final line feed adds no empty line, and an empty cause adds nothing.
    const size_t end = std::min(cause.find('\n', start), cause.size());
    page.lines.push_back(cause.substr(start, end - start));
    start = end + 1;
  }
  page.buttons = {{"ignore", kReportCloseIgnore}, {"ignoreall", kReportCloseIgnoreForever}};
  // Quitting is offered only for an exception reported without an object.
  if (!withObject) page.buttons.push_back({"quit", kReportQuitNow});
  return page;
}
