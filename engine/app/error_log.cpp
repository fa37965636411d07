// The error log: one entry per source whose compilation reported errors or
// warnings, in "work/error.log" of the system folder.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/message_box.h"
#include "engine/app/system_folder.h"
#include "engine/core/named_object.h"
#include "engine/script/compiler/error_list.h"
#include "engine/script/compiler/lexica.h"

namespace {

// Sources with names of this length or longer aren't held back as already logged, so each of their
// reports is written.
constexpr size_t kLoggedOnceNameLength = 256;
constexpr int kSummarySteps = 80;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The one-line name of a script text: runs of blanks, tabs and line feeds
// become one blank, cut after 80 characters with "...".
std::string SummariseScript(const char* text) {
  std::string summary;
  if (!text) return summary;
  while (IsBlank(*text)) ++text;
  // A step is one character that isn't blank; the single blank kept for a run isn't counted. "a \t
  // b" takes two steps and gives "a b".
  for (int step = 0; *text && step < kSummarySteps; ++step) {
    summary += *text++;
    if (IsBlank(*text)) {
      summary += ' ';
      while (IsBlank(*text)) ++text;
    }
  }
  if (*text) summary += "...";
  return summary;
}

// Counted(1, "error") gives "1 error" and Counted(3, "error") gives "3 errors".
std::string Counted(int count, const char* noun) {
  if (count == 1) return std::string("1 ") + noun;
  return std::to_string(count) + " " + noun + "s";
}

std::string LogEntry(Lexica& lexer, const std::string& name) {
  ErrorList& list = *lexer.Errors();
  std::string entry = lexer.IsFileSource() ? "In File \"" : "In Script \"";
  entry += name + "\": ";
  // Two errors and one warning read "2 errors and 1 warning"; a count of zero is left out together
  // with the "and".
  if (list.Errors() > 0) entry += Counted(list.Errors(), "error");
  if (list.Errors() > 0 && list.Warnings() > 0) entry += " and ";
  if (list.Warnings() > 0) entry += Counted(list.Warnings(), "warning");
  entry += "\n";
  ErrorNode* head = list.Entries();
  ErrorNode* node = head;
  std::string line;
  // The entries form a ring, so the walk ends when it is back at the head. It needs at least one
  // entry, which LogErrors ensures by returning early when the total is 0.
  do {
    node->WriteErrorMessage(line);
    entry += line;
    node = node->Next();
  } while (node != head);
  return entry + "\n\n\n";
}

std::string WorkFolder(const char* systemPath) { return JoinPath(systemPath, "work"); }

void WriteFile(const std::string& path, const char* mode, const std::string& text) {
  FILE* file = std::fopen(path.c_str(), mode);
  // A file that can't be opened is passed over silently: failing to log must not disturb the
  // caller.
  if (!file) return;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

// The lines a report shows of a file: empty lines skipped, the tab that
// starts an error line dropped, at most 38 lines of up to 1023 characters.
std::string ReportLines(const char* path) {
  constexpr int kShownLines = 38;
  constexpr int kLineLength = 1023;
  std::string shown;
  FILE* file = path ? std::fopen(path, "r") : nullptr;
  if (!file) return shown;
  char line[kLineLength + 1];
  // A line longer than the buffer arrives in pieces, and each piece counts as one of the shown
  // lines.
  for (int count = 0; count < kShownLines && std::fgets(line, sizeof line, file);) {
    std::string text(line);
    const bool ended = !text.empty() && text.back() == '\n';
    if (ended) text.pop_back();
    if (text.empty()) continue;
    shown += text + "\n";
    ++count;
    if (ended) std::fgetc(file);
  }
  std::fclose(file);
  return shown;
}

constexpr const char* kExceptionText =
    "An unhandled run-time exception is detected in ScriptY scripts. You may click the ignore button to "
    "continue, or click the quit button to exit.";

}  // namespace

void AppContext::ReportException(NamedObject* object) {
  // While the application is quitting, or once all exceptions are ignored, nothing is shown and
  // nothing is logged either.
  if ((StateFlags & kStateQuit) || ignoreAllExceptions) return;
  std::string text = kExceptionText;
  if (object && !object->IsAnonymous()) text += std::string(" (in \"") + object->Name() + "\")";
  const char* root = SystemPath();
  if (root && root[0]) {
    // The lock ends with this block. The message box below waits for the user, and holding the
    // mutex until then would block other reports, or lock up if one came from this same thread.
    std::lock_guard<std::mutex> lock(errorLogMutex);
    std::error_code ignored;
    std::filesystem::create_directories(WorkFolder(root), ignored);
    WriteFile(JoinPath(WorkFolder(root), "error.log"), "a", "Run-time Script Exception Report: " + text + "\n");
  }
  const bool answered = std::getenv("WYM_DIALOG_ANSWER") != nullptr;
  const int answer = ShowMessageBox(text.c_str(), "Run-time Script Exception Report", MessageIcon::Error);
  // The answer is acted on only when the environment variable is set. Then 1 silences later
  // exceptions and 2 quits; anything else just continues.
  if (!answered) return;
  if (answer == 1) ignoreAllExceptions = true;
  if (answer == 2) QuitApp(1);
}

void AppContext::DynamicReportError(const char* path, NamedObject*) {
  // Opened only to find out whether the file can be read. Without a readable file there is no
  // report at all.
  FILE* file = path ? std::fopen(path, "r") : nullptr;
  if (!file) return;
  std::fclose(file);
  std::string text = "Script errors detected\n";
  const char* root = SystemPath();
  text += std::string("Errors are recorded in ") + (root ? root : "") + "/work/error.log\n" + ReportLines(path);
  const bool answered = std::getenv("WYM_DIALOG_ANSWER") != nullptr;
  const int answer = ShowMessageBox(text.c_str(), "Run-Time Script Error Report", MessageIcon::Error);
  // Here the first button, answer 0, quits, unlike in ReportException, where it is answer 2. In
  // application mode 2 the program keeps running.
  if (answered && answer == 0 && appMode != 2) QuitApp(1);
}

void AppContext::LogErrors(Lexica* lexer) {
  const char* root = SystemPath();
  if (!root || !root[0] || !lexer || !lexer->Errors() || lexer->Errors()->Total() == 0) return;
  std::string name;
  if (lexer->IsFileSource())
    name = lexer->Source() ? lexer->Source() : "";
  else
    name = SummariseScript(lexer->SourceText());

  // Held over both the lookup and the write, so that two threads reporting the same source can't
  // both find it unlogged.
  std::lock_guard<std::mutex> lock(errorLogMutex);
  if (name.size() < kLoggedOnceNameLength && loggedErrorSources.count(name)) return;
  loggedErrorSources.insert(name);
  const std::string folder = WorkFolder(root);
  std::error_code ignored;
  // Opening a file for appending creates the file but not its folder, so the folder has to be
  // there first.
  std::filesystem::create_directories(folder, ignored);
  WriteFile(JoinPath(folder, "error.log"), "a", LogEntry(*lexer, name));
}

void AppContext::ClearErrorLog() {
  std::lock_guard<std::mutex> lock(errorLogMutex);
  const char* root = SystemPath();
  // Mode "w" with an empty text cuts the log to nothing.
  if (root && root[0]) WriteFile(JoinPath(WorkFolder(root), "error.log"), "w", "");
  // The names go too, even when there is no system path, so that sources reported before can be
  // logged again.
  loggedErrorSources.clear();
}

void AppContext::LoadErrorResources() {
  const char* root = SystemPath();
  if (!root || !root[0]) return;
  std::string definitions = JoinPath(WorkFolder(root), "error.def");
  std::error_code ignored;
  // The system path's own definitions come first; the studio path's are used only when those don't
  // exist.
  if (!std::filesystem::exists(definitions, ignored) && studioPath && studioPath[0])
    definitions = JoinPath(WorkFolder(studioPath), "error.def");
  LoadErrorDefinitions(definitions.c_str());
  std::lock_guard<std::mutex> lock(errorLogMutex);
  std::filesystem::create_directories(WorkFolder(root), ignored);
  // Each load of the resources starts with an empty log. The set of sources already logged is left
  // as it is, unlike in ClearErrorLog.
  WriteFile(JoinPath(WorkFolder(root), "error.log"), "w", "");
}
