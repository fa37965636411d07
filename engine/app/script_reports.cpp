// The application's reports of script failures: a failed statement at run
// time, and the errors of script text compiled while the application runs.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/message_box.h"
#include "engine/core/text_utils.h"
#include "engine/script/objects/named_object.h"

namespace {

constexpr const char* kExceptionText =
    "An unhandled run-time exception is detected in ScriptY scripts. You may click the ignore button to "
    "continue, or click the quit button to exit.";

// The lines a report shows of a file: empty lines skipped, at most 38 lines
// of up to 1023 characters.
std::string ReportLines(const char* path) {
  constexpr int kShownLines = 38;
  constexpr int kLineLength = 1023;
  std::string shown;
  // A null path or a file that can't be opened gives an empty string, so the caller can append the
  // result unchecked.
  FILE* file = path ? std::fopen(path, "r") : nullptr;
  if (!file) return shown;
  char line[kLineLength + 1];
  // fgets stops at a newline or after 1023 characters, so a longer line comes back in pieces and
  // each piece counts: a line of 2000 characters uses up two of the 38. The count rises only in
  // the body, so skipped empty lines cost nothing.
  for (int count = 0; count < kShownLines && std::fgets(line, sizeof line, file);) {
    std::string text(line);
    const bool ended = !text.empty() && text.back() == '\n';
    if (ended) text.pop_back();
    if (text.empty()) continue;
    shown += text + "\n";
    ++count;
  }
  std::fclose(file);
  return shown;
}

std::mutex reportMutex;

}  // namespace

void AppContext::ReportException(NamedObject* object) {
  // Once quitting has begun or ignoreAllExceptions is set, a failure reaches neither the log nor
  // the box.
  if ((StateFlags & kStateQuit) || ignoreAllExceptions) return;
  std::string text = kExceptionText;
  if (object && !object->IsAnonymous()) text += std::string(" (in \"") + object->Name() + "\")";
  const char* root = SystemPath();
  if (root && root[0]) {
    // Held for the folder and the log line only: the block ends before the message box opens, so
    // an open box doesn't hold up another thread's report.
    std::lock_guard<std::mutex> lock(reportMutex);
    const std::string work = JoinPath(root, "work");
    std::error_code ignored;
    std::filesystem::create_directories(work, ignored);
    std::ofstream log(JoinPath(work, "error.log"), std::ios::app);
    log << "Run-time Script Exception Report: " << text << "\n";
  }
  const bool answered = std::getenv("WYM_DIALOG_ANSWER") != nullptr;
  const int answer = ShowMessageBox(text.c_str(), "Run-time Script Exception Report", MessageIcon::Error);
  // The box's answer counts only while WYM_DIALOG_ANSWER is set; otherwise the report is shown and
  // the application goes on.
  if (!answered) return;
  if (answer == 1) ignoreAllExceptions = true;
  if (answer == 2) QuitApp(1);
}

void AppContext::DynamicReportError(const char* path, NamedObject*) {
  // Opened only to see that it can be read: without a readable file no box appears.
  FILE* file = path ? std::fopen(path, "r") : nullptr;
  if (!file) return;
  std::fclose(file);
  std::string text = "Script errors detected\n";
  const char* root = SystemPath();
  text += std::string("Errors are recorded in ") + (root ? root : "") + "/work/error.log\n" + ReportLines(path);
  const bool answered = std::getenv("WYM_DIALOG_ANSWER") != nullptr;
  const int answer = ShowMessageBox(text.c_str(), "Run-Time Script Error Report", MessageIcon::Error);
  // Here 0 is the answer that quits, unlike the 2 in ReportException, and with appMode 2 no answer
  // does.
  if (answered && answer == 0 && appMode != 2) QuitApp(1);
}
